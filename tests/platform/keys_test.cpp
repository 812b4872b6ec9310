/*
 * Checks how keys become 16-bit BIOS codes, from a name or from a character, and how those codes
 * wait in the type-ahead buffer. A code holds the scan code in its high byte and the character in
 * its low byte, which is 0 for keys such as the arrows. The buffer is shared by the whole process,
 * so its tests empty it before and after they run.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include "platform/input.h"

using namespace plat;

namespace {

struct NamedCase {
    const char* name;
    std::uint16_t code;
    // Needed beside the code because del and shift-del both give 0x5300; the shift state alone
    // separates them.
    bool left_shift;
};

// Every key the screens compare against, as a PC BIOS gives it.
const NamedCase kNamed[] = {
    {"U", 0x1655, false},     {"u", 0x1675, false},     {"A", 0x1E41, false},     {"a", 0x1E61, false},
    {"E", 0x1245, false},     {"e", 0x1265, false},     {"R", 0x1352, false},     {"r", 0x1372, false},
    {"T", 0x1454, false},     {"t", 0x1474, false},     {"I", 0x1749, false},     {"i", 0x1769, false},
    {"O", 0x184F, false},     {"o", 0x186F, false},     {"P", 0x1950, false},     {"p", 0x1970, false},
    {"S", 0x1F53, false},     {"s", 0x1F73, false},     {"D", 0x2044, false},     {"d", 0x2064, false},
    {"F", 0x2146, false},     {"f", 0x2166, false},     {"G", 0x2247, false},     {"g", 0x2267, false},
    {"H", 0x2348, false},     {"h", 0x2368, false},     {"K", 0x254B, false},     {"k", 0x256B, false},
    {"Z", 0x2C5A, false},     {"z", 0x2C7A, false},     {"V", 0x2F56, false},     {"v", 0x2F76, false},
    {"N", 0x314E, false},     {"n", 0x316E, false},     {"M", 0x324D, false},     {"m", 0x326D, false},
    {"=", 0x0D3D, false},     {"+", 0x0D2B, false},     {"5", 0x0635, false},     {"0", 0x0B30, false},
    {"#", 0x0423, false},     {":", 0x273A, false},     {"/", 0x352F, false},     {"~", 0x297E, false},
    {"space", 0x3920, false}, {"esc", 0x011B, false},   {"ESC", 0x011B, false},   {"enter", 0x1C0D, false},
    {"backspace", 0x0E08, false}, {"tab", 0x0F09, false}, {"shift-tab", 0x0F00, true},
    {"up", 0x4800, false},    {"down", 0x5000, false},  {"left", 0x4B00, false},  {"right", 0x4D00, false},
    {"home", 0x4700, false},  {"end", 0x4F00, false},   {"pgup", 0x4900, false},  {"pgdn", 0x5100, false},
    {"ins", 0x5200, false},   {"del", 0x5300, false},   {"shift-del", 0x5300, true},
    {"f1", 0x3B00, false},    {"f2", 0x3C00, false},    {"f3", 0x3D00, false},    {"f4", 0x3E00, false},
    {"f5", 0x3F00, false},    {"f9", 0x4300, false},    {"F10", 0x4400, false},   {"shift-f1", 0x5400, true},
    {"alt-x", 0x2D00, false}, {"Alt-X", 0x2D00, false}, {"alt-1", 0x7800, false}, {"alt-0", 0x8100, false},
    {"ctrl-a", 0x1E01, false}, {"ctrl-o", 0x180F, false}, {"ctrl-Z", 0x2C1A, false},
};

}  // namespace

TEST(KeyNames, GiveTheBiosCodes) {
    for (const NamedCase& c : kNamed) {
        std::uint16_t code = 0;
        // Starts as the opposite of the expected value, so the check passes only if key_of_name
        // sets it for unshifted keys too.
        bool shift = !c.left_shift;
        ASSERT_TRUE(key_of_name(c.name, code, shift)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(shift, c.left_shift) << c.name;
    }
}

TEST(KeyNames, UnknownNamesAreRefused) {
    // Near misses: a name must match whole, a prefix needs a key it can combine with, and function
    // keys outside the known range are refused. "\x80" is negative where char is signed, which
    // would go wrong as a table index.
    for (const char* name : {"", " ", "enterr", "f13", "f0", "ctrl-", "ctrl-1", "alt-", "alt-ab", "shift-",
                             "shift-x", "shift-shift-tab", "\x80", "\t", "é"}) {
        std::uint16_t code = 0;
        bool shift = false;
        EXPECT_FALSE(key_of_name(name, code, shift)) << '"' << name << '"';
    }
}

TEST(KeyNames, EveryPrintableCharacterIsTypedWithItsOwnCharacter) {
    for (int c = 32; c < 127; ++c) {
        // Covers the space (32) to the tilde (126). 0 means that no key types the character, so it
        // cannot be a valid code.
        std::uint16_t code = key_of_char(static_cast<char>(c));
        ASSERT_NE(code, 0) << c;
        EXPECT_EQ(code & 0xFF, c);
        // Upper and lower case share the key.
        if (c >= 'a' && c <= 'z') { EXPECT_EQ(code >> 8, key_of_char(static_cast<char>(c - 32)) >> 8); }
    }
    // A newline is not turned into the enter key; the characters just outside the printable range
    // give 0.
    EXPECT_EQ(key_of_char('\n'), 0);
    EXPECT_EQ(key_of_char('\x7f'), 0);
}

class TypeAhead : public ::testing::Test {
protected:
    void SetUp() override { clear_keys(); }
    void TearDown() override { clear_keys(); }
};

TEST_F(TypeAhead, AFullBufferDropsNewKeys) {
    for (int i = 0; i < kTypeAheadKeys; ++i) EXPECT_TRUE(push_key(static_cast<std::uint16_t>(0x1E00 + i)));
    // The buffer holds 15 keys. The sixteenth is refused and the oldest stays, so the loop below
    // gets 0x1E00 to 0x1E0E in the order they were pushed.
    EXPECT_FALSE(push_key(0x2D00));
    EXPECT_EQ(keys_buffered(), 15);
    for (int i = 0; i < kTypeAheadKeys; ++i) {
        std::uint16_t k = 0;
        ASSERT_TRUE(pop_key(k));
        EXPECT_EQ(k, 0x1E00 + i);
    }
    std::uint16_t k = 0;
    // An empty buffer reports false instead of waiting for a key.
    EXPECT_FALSE(pop_key(k));
}

TEST_F(TypeAhead, KeepsOrderAcrossTheRingsEnd) {
    std::uint16_t k = 0;
    // Keys are numbered from 1 as they go in, so a lost, repeated or swapped key shows as a wrong
    // number on the way out.
    int next_in = 1, next_out = 1;
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(push_key(static_cast<std::uint16_t>(next_in++)));
        ASSERT_TRUE(push_key(static_cast<std::uint16_t>(next_in++)));
        ASSERT_TRUE(pop_key(k));
        EXPECT_EQ(k, next_out++);
        // Each round leaves one key more. In the 14th round the second push brings the count to
        // 15, exactly full, and the pop leaves 14; without draining here, the next round's second
        // push would fail.
        if (keys_buffered() >= 14) {
            while (pop_key(k)) EXPECT_EQ(k, next_out++);
        }
    }
    while (pop_key(k)) EXPECT_EQ(k, next_out++);
    // 80 keys went in and both counters end at 81; a key lost at the very end would show only
    // here.
    EXPECT_EQ(next_in, next_out);
}
