// The password lock: the two digit keypads and the password file.
#include "ui/password.h"

#include <bit>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

constexpr int kBoxX = 40, kBoxY = 240;

// Seconds of the day on the program's clock; the keypads count their limits
// in these, across midnight too.
long second_of_day() {
    const plat::DateTime t = plat::now();
    return t.hour * 3600L + t.minute * 60L + t.second;
}

long seconds_since(long start) {
    long d = second_of_day() - start;
    if (d < 0) d += 24L * 3600L;
    return d;
}

void wait_for_release() {
    do poll_events();
    while (mouse_buttons != 0);
}

// The digit under a left click on the keypad, or -1.
int clicked_digit() {
    if (mouse_buttons != 1 || mouse_x < 50 || mouse_x > 149) return -1;
    if (mouse_y >= 270 && mouse_y <= 290) return (mouse_x - 50) / 20;
    if (mouse_y >= 291 && mouse_y <= 310) return 5 + (mouse_x - 50) / 20;
    return -1;
}

// Opens the keypad box with its title; false when no memory is free to keep
// the screen under it (nothing is drawn then).
bool open_keypad(const char* title, SavedArea& under) {
    hide_mouse();
    show_memory_status();
    frame_inner_outline = 1;
    wait_for_release();
    if (!save_area(kBoxX, kBoxY, 160, 320, under)) {
        show_mouse();
        return false;
    }
    draw_frame(kBoxX, kBoxY, 160, 320, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_text_styled(50, 245, 0, 1, gfx::SANS_SERIF_FONT, title);
    draw_keypad(kBoxX, kBoxY);
    show_mouse();
    return true;
}

void close_keypad(SavedArea& under) {
    hide_mouse();
    restore_area(under);
    show_mouse();
    show_memory_status();
}

// Six clicked digits as a decimal number, or -1 when the time limit ran out
// first. Keys, Esc and the right button do nothing here.
long read_six_digits(int limit_seconds) {
    const long start = second_of_day();
    long number = 0;
    int count = 0;
    while (count < 6) {
        update_clock();
        if (seconds_since(start) > limit_seconds) return -1;
        poll_events();
        const int digit = clicked_digit();
        if (digit >= 0) {
            number = number * 10 + digit;
            ++count;
            // One press is one digit, however long it is held.
            while (mouse_buttons != 0) poll_events();
        }
    }
    return number;
}

// A program directory without the lock's settings (one the install step has
// not been run on) has no master code: the operator is told so, and what
// writes them, rather than seeing every code refused.
void explain_missing_lock_settings() {
    report_error("ZAMEK NEMA NASTAVENI (SOUBOR ZAMEK.CFG).", "ZAPISE HO: bash scripts/install-dir.sh ADRESAR",
                 "STLACTE LIB. KLAVESU", "unlock_with_password()");
}

}  // namespace

std::array<std::uint8_t, kPasswordFileSize> encode_confgv_file(float password) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    w.u32(std::bit_cast<std::uint32_t>(password));
    std::array<std::uint8_t, kPasswordFileSize> out{};
    for (int i = 0; i < kPasswordFileSize; ++i) out[i] = bytes[i];
    return out;
}

std::array<std::uint8_t, kLockSettingsFileSize> encode_zamek_file(const lock_settings& settings) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    w.u32(std::bit_cast<std::uint32_t>(settings.master_code));
    w.u32(std::bit_cast<std::uint32_t>(settings.default_password));
    std::array<std::uint8_t, kLockSettingsFileSize> out{};
    for (int i = 0; i < kLockSettingsFileSize; ++i) out[i] = bytes[i];
    return out;
}

bool decode_zamek_file(const std::vector<std::uint8_t>& bytes, lock_settings& out) {
    if (bytes.size() < static_cast<std::size_t>(kLockSettingsFileSize)) return false;
    codec::Reader r(bytes);
    lock_settings s;
    s.master_code = std::bit_cast<float>(r.u32());
    s.default_password = std::bit_cast<float>(r.u32());
    out = s;
    return true;
}

std::optional<lock_settings> read_lock_settings() {
    // Only the whole file counts: a part of it would leave a master code
    // nobody set.
    if (!plat::file_exists(kLockSettingsFile)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    lock_settings s;
    if (!plat::read_whole_file(kLockSettingsFile, bytes) || !decode_zamek_file(bytes, s)) return std::nullopt;
    return s;
}

std::optional<float> read_stored_password() {
    // A file that is missing, cannot be read or is cut short stands for no
    // password file at all.
    std::vector<std::uint8_t> bytes;
    if (plat::file_exists(kPasswordFile) && plat::read_whole_file(kPasswordFile, bytes) &&
        bytes.size() >= static_cast<std::size_t>(kPasswordFileSize)) {
        codec::Reader r(bytes);
        return std::bit_cast<float>(r.u32());
    }
    if (const auto settings = read_lock_settings()) return settings->default_password;
    return std::nullopt;
}

void draw_keypad(std::int16_t x, std::int16_t y) {
    frame_inner_outline = 1;
    for (int digit = 0; digit < 10; ++digit) {
        const int k = digit < 5 ? digit : digit - 5;
        const int top = digit < 5 ? y + 30 : y + 50;
        frame_inner_outline = 1;
        draw_frame(static_cast<std::int16_t>(x + 10 + 20 * k), static_cast<std::int16_t>(top),
                   static_cast<std::int16_t>(x + 30 + 20 * k), static_cast<std::int16_t>(top + 20), 2, 15, 8,
                   gfx::SOLID_FILL, 15, kRaised);
        draw_text_styled(static_cast<std::int16_t>(x + 17 + 20 * k), static_cast<std::int16_t>(top + 4), 0, 4,
                         gfx::SMALL_FONT, std::string(1, static_cast<char>('0' + digit)));
    }
    frame_inner_outline = 1;
}

std::int16_t unlock_with_password() {
    const auto settings = read_lock_settings();
    if (!settings) {
        // Without the settings only a stored password opens the lock; with
        // none (or 000000) no code would, so the keypad is not offered.
        const auto stored = read_stored_password();
        if (!stored || *stored == 0.0f) {
            explain_missing_lock_settings();
            password_unlocked = 0;
            mouse_buttons = 0;
            return -1;
        }
    }
    SavedArea under;
    if (!open_keypad("ODEMKNUTI", under)) return -1;
    const long number = read_six_digits(kUnlockSeconds);
    close_keypad(under);
    if (number < 0) return -1;

    const float typed = static_cast<float>(number);
    if (number != 0 && settings && typed == settings->master_code) return 1;
    const auto stored = read_stored_password();
    if (!stored || *stored != typed) {
        password_unlocked = 0;
        mouse_buttons = 0;
        plat::delay_ms(300);
        // The operator may be trying the master code, which is not there.
        if (!settings) explain_missing_lock_settings();
        return -1;
    }
    // 000000 never opens the lock, even when it is the stored password or
    // the master code.
    return number == 0 ? -1 : 1;
}

void set_new_password() {
    SavedArea under;
    if (!open_keypad("NOVE HESLO", under)) return;
    const long number = read_six_digits(kNewPasswordSeconds);
    close_keypad(under);
    if (number < 0) return;

    const auto bytes = encode_confgv_file(static_cast<float>(number));
    // Written beside the old file and renamed over it, so a failed write keeps
    // the old password; the operator is told, since the new one is not set.
    if (plat::replace_file(kPasswordFile, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), plat::ATTR_HIDDEN) !=
        1)
        report_error("CHYBA ZAPISU DO SOUBORU", "HESLA.", "ASI MALO MISTA NA DISKU.", "set_new_password()");
    password_unlocked = 0;
    show_memory_status();
}
