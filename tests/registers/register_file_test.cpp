// The one shape every register file is read in: missing gives the defaults
// silently, a file that cannot be opened shows one box, short records the
// other; the rules decide whether the defaults follow a box.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/register_file.h"
#include "support/test_support.h"

namespace {

// Drives load_register_file with a made-up register. defaults counts how often the defaults were
// asked for and seen keeps the bytes handed to decode, so the tests can watch both callbacks.
class RegisterFile : public testing_support::ProgramDirTest {
protected:
    int defaults = 0;
    std::vector<std::uint8_t> seen;

    // Supplies the title, the box for a file that cannot be opened and the box for a damaged one.
    // A limit of 0 reads the whole file. The lambda captures this, so the rules must not outlive
    // the fixture.
    register_file_rules rules(bool defaults_after_box, std::size_t limit = 0) {
        return {"SOUBOR X", {"   NEEXISTUJE.", "A3", "X1"}, {"   JE NARUSENY.", "B3", "X2"},
                [this] { ++defaults; }, defaults_after_box, limit};
    }
    // Whole when the file holds at least four bytes.
    std::int16_t load(const register_file_rules& r, const char* other_place = nullptr) {
        // Decode returns whether the bytes suffice. It may point func to another place before
        // returning false; left alone, the box shows the place from the rules.
        return load_register_file("X.DAT", r, [&](const std::vector<std::uint8_t>& bytes, const char*& func) {
            seen = bytes;
            if (bytes.size() >= 4) return true;
            if (other_place) func = other_place;
            return false;
        });
    }
    // Replaces the earlier contents. The temporary stream closes at the end of the statement, so
    // the bytes are in the file before the next load.
    static void write(const std::string& text) { std::ofstream("X.DAT", std::ios::binary) << text; }
};

TEST_F(RegisterFile, MissingGivesTheDefaultsWithoutABox) {
    EXPECT_EQ(load(rules(true)), -1);
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(boxes.empty());
    // Even a decode that accepts everything gives -1, because without a path there is nothing to
    // hand to it.
    EXPECT_EQ(load_register_file("", rules(false), [](const std::vector<std::uint8_t>&, const char*&) { return true; }),
              -1);  // no month selected: no path
    EXPECT_EQ(defaults, 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RegisterFile, WholeFileIsDecodedWithoutDefaults) {
    write("ABCDEF");
    EXPECT_EQ(load(rules(true)), 1);
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "ABCDEF");
    EXPECT_EQ(defaults, 0);
    EXPECT_TRUE(boxes.empty());
}

// Two bytes are too few for decode, and the fault then makes the same file impossible to open. The
// defaults run once per failure when the rules ask for them, so the count goes 1, 2 or stays 0.
TEST_F(RegisterFile, EachFailureShowsItsBoxAndTheRulesDecideTheDefaults) {
    for (bool after : {true, false}) {
        SCOPED_TRACE(after);
        defaults = 0;
        boxes.clear();
        write("AB");
        EXPECT_EQ(load(rules(after)), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR X");
        EXPECT_EQ(boxes[0].text2, "   JE NARUSENY.");
        EXPECT_EQ(boxes[0].func, "X2");
        EXPECT_EQ(defaults, after ? 1 : 0);

        plat::fault_fail_open("X.DAT");
        EXPECT_EQ(load(rules(after)), -1);
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text2, "   NEEXISTUJE.");
        EXPECT_EQ(boxes[1].text3, "A3");
        EXPECT_EQ(boxes[1].func, "X1");
        EXPECT_EQ(defaults, after ? 2 : 0);
    }
}

TEST_F(RegisterFile, DecodeMayNameAnotherPlace) {
    write("A");
    EXPECT_EQ(load(rules(true), "X3"), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "X3");
}

// Eight bytes with a limit of 5 arrive as "ABCDE". A file shorter than the limit still goes to
// decode, which sees "ABC" and refuses it.
TEST_F(RegisterFile, ALimitReadsThatMuchAndLeavesAShortReadToDecode) {
    write("ABCDEFGH");
    EXPECT_EQ(load(rules(false, 5)), 1);
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "ABCDE");
    write("ABC");
    EXPECT_EQ(load(rules(false, 5)), -1);  // short: the damaged box, not the other
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "X2");
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "ABC");
}

}  // namespace
