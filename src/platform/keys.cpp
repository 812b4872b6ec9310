#include "platform/keys.h"

#include <array>
#include <cctype>
#include <cstring>

#include "platform/input.h"

namespace plat {

namespace {

// One key of the main block: its scan code and the characters it gives
// without and with Shift.
struct MainKey {
    int scan;
    char plain, shifted;
};

constexpr MainKey kMainKeys[] = {
    {0x02, '1', '!'},  {0x03, '2', '@'},  {0x04, '3', '#'},  {0x05, '4', '$'},  {0x06, '5', '%'},
    {0x07, '6', '^'},  {0x08, '7', '&'},  {0x09, '8', '*'},  {0x0A, '9', '('},  {0x0B, '0', ')'},
    {0x0C, '-', '_'},  {0x0D, '=', '+'},  {0x10, 'q', 'Q'},  {0x11, 'w', 'W'},  {0x12, 'e', 'E'},
    {0x13, 'r', 'R'},  {0x14, 't', 'T'},  {0x15, 'y', 'Y'},  {0x16, 'u', 'U'},  {0x17, 'i', 'I'},
    {0x18, 'o', 'O'},  {0x19, 'p', 'P'},  {0x1A, '[', '{'},  {0x1B, ']', '}'},  {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'},  {0x20, 'd', 'D'},  {0x21, 'f', 'F'},  {0x22, 'g', 'G'},  {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},  {0x25, 'k', 'K'},  {0x26, 'l', 'L'},  {0x27, ';', ':'},  {0x28, '\'', '"'},
    {0x29, '`', '~'},  {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},  {0x2D, 'x', 'X'},  {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'},  {0x31, 'n', 'N'},  {0x32, 'm', 'M'},  {0x33, ',', '<'},
    {0x34, '.', '>'},  {0x35, '/', '?'},  {0x39, ' ', ' '},
};

struct NamedKey {
    const char* name;
    std::uint16_t code;
    std::uint16_t shifted;  // the code with Shift held
};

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
    {"f1", 0x3B00, 0x5400},
    {"f2", 0x3C00, 0x5500},
    {"f3", 0x3D00, 0x5600},
    {"f4", 0x3E00, 0x5700},
    {"f5", 0x3F00, 0x5800},
    {"f6", 0x4000, 0x5900},
    {"f7", 0x4100, 0x5A00},
    {"f8", 0x4200, 0x5B00},
    {"f9", 0x4300, 0x5C00},
    {"f10", 0x4400, 0x5D00},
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
    std::array<std::uint16_t, kTypeAheadKeys> keys{};
    int head = 0;
    int count = 0;
} g_buffer;

int g_shift_state = 0;

}  // namespace

int scan_code_of_char(char c) {
    for (const MainKey& k : kMainKeys)
        if (k.plain == c || k.shifted == c) return k.scan;
    return 0;
}

std::uint16_t key_of_char(char c) {
    int scan = scan_code_of_char(c);
    if (scan == 0) return 0;
    return static_cast<std::uint16_t>(scan << 8 | static_cast<unsigned char>(c));
}

std::uint16_t ctrl_key_of_char(char c) {
    unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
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
    if (u >= '1' && u <= '9') return static_cast<std::uint16_t>((0x78 + (u - '1')) << 8);
    if (u == '0') return 0x8100;
    if (u == '-') return 0x8200;
    if (u == '=') return 0x8300;
    return 0;
}

bool key_of_name(const std::string& name, std::uint16_t& code, bool& left_shift) {
    left_shift = false;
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
