/*
 * Turns characters and key names into 16-bit BIOS codes, and holds the queue of typed keys and the
 * shift byte. The character functions share one lookup in key::kMainKeys; key_of_name uses them
 * for single characters, Ctrl and Alt, and a table for the named keys. The two halves do not
 * touch: a looked-up code reaches the queue only when a caller passes it to push_key, and
 * left_shift does not alter the stored shift byte.
 */
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <cstring>

#include "platform/input.h"

namespace plat {

namespace {

struct NamedKey {
    const char* name;
    std::uint16_t code;
    std::uint16_t shifted;  // the code with Shift held
};

// Names are in lower case because key_of_name compares them with a lowered name. Rows whose two
// codes are equal, such as up, differ under Shift only through left_shift.
constexpr NamedKey kNamedKeys[] = {
    {"esc", key::kEsc, key::kEsc},
    {"enter", key::kEnter, key::kEnter},
    {"tab", key::kTab, key::kShiftTab},
    {"backspace", key::kBackspace, key::kBackspace},
    {"space", key::kSpace, key::kSpace},
    {"ins", key::kIns, key::kIns},
    {"del", key::kDel, key::kDel},
    {"home", key::kHome, key::kHome},
    {"end", key::kEnd, key::kEnd},
    {"pgup", key::kPgUp, key::kPgUp},
    {"pgdn", key::kPgDn, key::kPgDn},
    {"up", key::kUp, key::kUp},
    {"down", key::kDown, key::kDown},
    {"left", key::kLeft, key::kLeft},
    {"right", key::kRight, key::kRight},
    {"f1", key::kF1, 0x5400},
    {"f2", key::kF2, 0x5500},
    {"f3", key::kF3, 0x5600},
    {"f4", key::kF4, 0x5700},
    {"f5", key::kF5, 0x5800},
    {"f6", key::kF6, 0x5900},
    {"f7", key::kF7, 0x5A00},
    {"f8", key::kF8, 0x5B00},
    {"f9", key::kF9, 0x5C00},
    {"f10", key::kF10, 0x5D00},
    {"f11", key::kF11, 0x8700},
    {"f12", key::kF12, 0x8800},
};

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The BIOS type-ahead buffer: a ring of kTypeAheadKeys keys.
struct KeyBuffer {
    // The next free slot is (head + count) % kTypeAheadKeys; the count also tells a full ring from
    // an empty one.
    std::array<std::uint16_t, kTypeAheadKeys> keys{};
    int head = 0;
    int count = 0;
} g_buffer;

int g_shift_state = 0;

}  // namespace

int scan_code_of_char(char c) {
    for (const key::MainKey& k : key::kMainKeys)
        if (k.plain == c || k.shifted == c) return k.scan;
    return 0;
}

std::uint16_t key_of_char(char c) {
    int scan = scan_code_of_char(c);
    if (scan == 0) return 0;
    // Shift shows only in the low byte: '1' gives 0x0231 and '!' gives 0x0221.
    return static_cast<std::uint16_t>(scan << 8 | static_cast<unsigned char>(c));
}

std::uint16_t ctrl_key_of_char(char c) {
    unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
    // The low byte is the letter's place in the alphabet: 'c' has scan code 0x2E and is third, so
    // 0x2E03.
    if (u >= 'a' && u <= 'z') return static_cast<std::uint16_t>(scan_code_of_char(static_cast<char>(u)) << 8 | (u - 'a' + 1));
    switch (u) {
        case '2': return 0x0300;  // NUL
        case '6': return 0x071E;
        case '-': return 0x0C1F;
        case '[': return 0x1A1B;
        case ']': return 0x1B1D;
        case '\\': return 0x2B1C;
        default: return 0;
    }
}

std::uint16_t alt_key_of_char(char c) {
    unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
    if (u >= 'a' && u <= 'z') return static_cast<std::uint16_t>(scan_code_of_char(static_cast<char>(u)) << 8);
    // Alt digits have their own codes instead of the key's scan code: '3' gives 0x78 + 2, so
    // 0x7A00.
    if (u >= '1' && u <= '9') return static_cast<std::uint16_t>((0x78 + (u - '1')) << 8);
    if (u == '0') return 0x8100;
    if (u == '-') return 0x8200;
    if (u == '=') return 0x8300;
    return 0;
}

bool key_of_name(const std::string& name, std::uint16_t& code, bool& left_shift) {
    left_shift = false;
    // Tested before lowering, since case matters here: "U" and "u" differ. The blank is refused
    // and must be written as "space".
    if (name.size() == 1) {
        code = key_of_char(name[0]);
        return code != 0 && name[0] != ' ';
    }
    std::string n = lower(name);
    if (n == "shift-tab") {
        code = key::kShiftTab;
        left_shift = true;
        return true;
    }
    if (n.size() == 6 && n.compare(0, 5, "ctrl-") == 0 && std::isalpha(static_cast<unsigned char>(n[5]))) {
        code = ctrl_key_of_char(n[5]);
        return true;
    }
    if (n.size() == 5 && n.compare(0, 4, "alt-") == 0 && std::isalnum(static_cast<unsigned char>(n[4]))) {
        code = alt_key_of_char(n[4]);
        return true;
    }
    bool shifted = false;
    // The prefix is removed once and the rest must be in the table, so "shift-a" is unknown.
    if (n.compare(0, 6, "shift-") == 0) {
        shifted = true;
        n = n.substr(6);
    }
    for (const NamedKey& k : kNamedKeys) {
        if (n == k.name) {
            code = shifted ? k.shifted : k.code;
            left_shift = shifted;
            return true;
        }
    }
    return false;
}

bool push_key(std::uint16_t code) {
    // A full ring keeps its older keys and drops the new one.
    if (g_buffer.count >= kTypeAheadKeys) return false;
    g_buffer.keys[(g_buffer.head + g_buffer.count) % kTypeAheadKeys] = code;
    ++g_buffer.count;
    return true;
}

bool pop_key(std::uint16_t& code) {
    if (g_buffer.count == 0) return false;
    code = g_buffer.keys[g_buffer.head];
    g_buffer.head = (g_buffer.head + 1) % kTypeAheadKeys;
    --g_buffer.count;
    return true;
}

int keys_buffered() { return g_buffer.count; }

void clear_keys() {
    g_buffer.head = 0;
    g_buffer.count = 0;
}

void set_shift_state(int bits) { g_shift_state = bits & 0xFF; }
int current_shift_state() { return g_shift_state; }

}  // namespace plat
