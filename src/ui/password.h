// The password lock: the keypads "ODEMKNUTI" (unlock) and "NOVE HESLO" (set
// a new password), and the password file "CONFGV.CFG".
//
// Changes to registers, settings and records need the lock opened; each
// screen keeps its own unlocked flag and sets it to 'U' when
// unlock_with_password returns 1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The padlock icon of the screens that a password unlocks: shut, pressed
// while the keypad is open, and open.
constexpr const char* kPadlockShutIcon = "ico\\hesloh.ico";
constexpr const char* kPadlockPressedIcon = "ico\\heslod.ico";
constexpr const char* kPadlockOpenIcon = "ico\\heslohok.ico";

// The password file of the program directory (hidden): the six digits read
// as a decimal number, stored as a little-endian IEEE 754 single.
inline constexpr const char* kPasswordFile = "CONFGV.CFG";
constexpr int kPasswordFileSize = 4;

// The lock's settings file of the program directory (hidden, written by the
// install step, scripts/install-dir.sh; the program only reads it): the
// master code that always opens the lock, then the default password that
// stands for the stored one while "CONFGV.CFG" does not exist (or is shorter
// than its 4 bytes). Each is a single in the same form as "CONFGV.CFG".
// Without the whole file there is neither: only a stored password opens the
// lock then. Neither value is ever shown or logged.
inline constexpr const char* kLockSettingsFile = "ZAMEK.CFG";
constexpr int kLockSettingsFileSize = 8;

struct lock_settings {
    float master_code = 0.0f;
    float default_password = 0.0f;
};

// Seconds the keypads stay open.
constexpr int kUnlockSeconds = 10;
constexpr int kNewPasswordSeconds = 20;

// 1 when six clicked digits equal the master code or the stored password
// (never for 000000, whatever the files hold); -1 otherwise, on the time-out or with no memory for
// the keypad. A wrong code sets password_unlocked and mouse_buttons to 0 and
// waits 300 ms. Without the lock settings the error box says so and names the
// install step: instead of the keypad when no stored password could open the
// lock either, else after a wrong code.
std::int16_t unlock_with_password();
// Six clicked digits within 20 seconds become the new password in
// "CONFGV.CFG" (written durably; the old password stays when it cannot be
// written). Ends with password_unlocked := 0 once six digits were clicked.
void set_new_password();
// The ten digit keys relative to (x, y) (the keypad box's corner).
void draw_keypad(std::int16_t x, std::int16_t y);

// ---- the files (the lock, the demo generator and the tests) ----
std::array<std::uint8_t, kPasswordFileSize> encode_confgv_file(float password);
// The stored password; when "CONFGV.CFG" is missing, cannot be read or is
// shorter than 4 bytes, the default password of "ZAMEK.CFG"; nothing when
// that is not to be had either.
std::optional<float> read_stored_password();

std::array<std::uint8_t, kLockSettingsFileSize> encode_zamek_file(const lock_settings& settings);
// False when bytes are shorter than the 8 of the file (out is left alone);
// bytes past the 8 do not count.
bool decode_zamek_file(const std::vector<std::uint8_t>& bytes, lock_settings& out);
// The lock's settings, or nothing when "ZAMEK.CFG" is missing, cannot be
// read or is cut short.
std::optional<lock_settings> read_lock_settings();
