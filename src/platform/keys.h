// The BIOS keyboard: key codes as a PC BIOS gives them on a US keyboard
// (scan code * 256 + character, character 0 for extended keys), the
// type-ahead buffer the backends fill and the shift state.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

namespace key {

// One key of the main block of a US keyboard: its scan code and the
// characters it gives without and with Shift.
struct MainKey {
    int scan;
    char plain, shifted;
};
inline constexpr MainKey kMainKeys[] = {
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

// The code a printable character is typed as, known when the program is
// built: of('S') 0x1F53, of('s') 0x1F73, of('=') 0x0D3D. A character no key
// gives does not compile.
consteval std::uint16_t of(char c) {
    for (const MainKey& k : kMainKeys)
        if (k.plain == c || k.shifted == c) return static_cast<std::uint16_t>(k.scan << 8 | static_cast<unsigned char>(c));
    throw "no key gives this character";
}

constexpr std::uint16_t kEsc = 0x011B;
constexpr std::uint16_t kEnter = 0x1C0D;
constexpr std::uint16_t kBackspace = 0x0E08;
constexpr std::uint16_t kTab = 0x0F09;
constexpr std::uint16_t kShiftTab = 0x0F00;
constexpr std::uint16_t kSpace = 0x3920;
constexpr std::uint16_t kUp = 0x4800;
constexpr std::uint16_t kDown = 0x5000;
constexpr std::uint16_t kLeft = 0x4B00;
constexpr std::uint16_t kRight = 0x4D00;
constexpr std::uint16_t kHome = 0x4700;
constexpr std::uint16_t kEnd = 0x4F00;
constexpr std::uint16_t kPgUp = 0x4900;
constexpr std::uint16_t kPgDn = 0x5100;
constexpr std::uint16_t kIns = 0x5200;
constexpr std::uint16_t kDel = 0x5300;
constexpr std::uint16_t kF1 = 0x3B00;
constexpr std::uint16_t kF2 = 0x3C00;
constexpr std::uint16_t kF3 = 0x3D00;
constexpr std::uint16_t kF4 = 0x3E00;
constexpr std::uint16_t kF5 = 0x3F00;
constexpr std::uint16_t kF6 = 0x4000;
constexpr std::uint16_t kF7 = 0x4100;
constexpr std::uint16_t kF8 = 0x4200;
constexpr std::uint16_t kF9 = 0x4300;
constexpr std::uint16_t kF10 = 0x4400;
constexpr std::uint16_t kF11 = 0x8500;
constexpr std::uint16_t kF12 = 0x8600;
constexpr std::uint16_t kAltX = 0x2D00;
}  // namespace key

// Shift state bits (BIOS data area 0040:0017).
namespace shift {
constexpr int kRightShift = 0x01;
constexpr int kLeftShift = 0x02;
constexpr int kCtrl = 0x04;
constexpr int kAlt = 0x08;
constexpr int kScrollLock = 0x10;
constexpr int kNumLock = 0x20;
constexpr int kCapsLock = 0x40;
constexpr int kInsert = 0x80;
}  // namespace shift

// The scan code of the key that carries a printable character (32..126) on a
// US keyboard, shifted or not; 0 for any other character.
int scan_code_of_char(char c);
// The BIOS code a printable character is typed as (0x1655 for 'U', 0x3920 for
// the blank); 0 when the character cannot be typed.
std::uint16_t key_of_char(char c);
// Ctrl and Alt with a letter or digit, as the BIOS gives them (Ctrl-A 0x1E01,
// Alt-X 0x2D00, Alt-1 0x7800); 0 when the BIOS gives nothing.
std::uint16_t ctrl_key_of_char(char c);
std::uint16_t alt_key_of_char(char c);

// A key of the input script by name: a single printable character ("U", "5",
// "="), or a name (case does not matter): esc, enter, tab, shift-tab,
// backspace, space, ins, del, home, end, pgup, pgdn, up, down, left, right,
// f1..f12, ctrl-LETTER, alt-LETTER, alt-DIGIT, and shift-NAME for a named key
// (Shift-F1..F10 have their own codes; the others keep theirs). left_shift
// tells whether the key is typed with the left Shift key held (shift-tab and
// every shift-NAME). False for an unknown name.
bool key_of_name(const std::string& name, std::uint16_t& code, bool& left_shift);

// ---- the type-ahead buffer ----
// Puts a key at the end; false (and the key is lost) when the buffer already
// holds kTypeAheadKeys keys, as with the BIOS.
bool push_key(std::uint16_t code);
// Takes the first key; false when the buffer is empty.
bool pop_key(std::uint16_t& code);
int keys_buffered();
void clear_keys();

// The shift state the backend last saw (bits above).
void set_shift_state(int bits);
int current_shift_state();

}  // namespace plat
