/*
 * Checks the input script in three stages: parsing lines into ScriptCommand values, running them
 * against the real mouse, key and clock functions, and the process exit when no handler is set.
 * The script moves on inside the program's own input calls, so the tests count calls to see when a
 * command takes effect. ScriptSync sets a virtual clock and throwing handlers, which are global
 * state, before each test and takes them out afterwards. Its run_polls plays the program's waiting
 * loop and records what each pass saw.
 */
#include "platform/script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "support/test_support.h"

using namespace plat;
using Kind = ScriptCommand::Kind;

// ---- parsing ----

namespace {

// One script line and the command it must give. Fields the command does not use are expected as
// zero or empty, so a value set by mistake fails as well.
struct ParseCase {
    const char* line;
    Kind kind;
    std::vector<std::uint16_t> keys;
    bool shift;
    int x, y;
    long ms;
    const char* name;
};

}  // namespace

// The low byte of a key code is the character, or 0 for a key without one: U is 0x1655 with 0x55
// for the letter, alt-x is 0x2D00. A # after the argument starts a comment, but as the argument
// itself it is a key. In text one space separates and the rest is typed, so two spaces before #x
// give a space key first.
TEST(ScriptParse, EachCommandAndItsArguments) {
    const ParseCase cases[] = {
        {"key U", Kind::Key, {0x1655}, false, 0, 0, 0, ""},
        {"key alt-x", Kind::Key, {0x2D00}, false, 0, 0, 0, ""},
        {"key shift-tab", Kind::Key, {0x0F00}, true, 0, 0, 0, ""},
        {"key 0x3c00", Kind::Key, {0x3C00}, false, 0, 0, 0, ""},
        {"key #", Kind::Key, {0x0423}, false, 0, 0, 0, ""},
        {"   key   enter   # confirm", Kind::Key, {0x1C0D}, false, 0, 0, 0, ""},
        {"text Ab 1", Kind::Text, {0x1E41, 0x3062, 0x3920, 0x0231}, false, 0, 0, 0, ""},
        {"text  #x", Kind::Text, {0x3920, 0x0423, 0x2D78}, false, 0, 0, 0, ""},
        {"move 630 466", Kind::Move, {}, false, 630, 466, 0, ""},
        {"click 0 0", Kind::Click, {}, false, 0, 0, 0, ""},
        {"rclick 639 479", Kind::RClick, {}, false, 639, 479, 0, ""},
        {"press 21 6", Kind::Press, {}, false, 21, 6, 0, ""},
        {"release", Kind::Release, {}, false, 0, 0, 0, ""},
        {"close # the window's close button", Kind::Close, {}, false, 0, 0, 0, ""},
        {"wait 0", Kind::Wait, {}, false, 0, 0, 0, ""},
        {"wait 300 # notice", Kind::Wait, {}, false, 0, 0, 300, ""},
        {"snap main-1", Kind::Snap, {}, false, 0, 0, 0, "main-1"},
        {"snap after.png", Kind::Snap, {}, false, 0, 0, 0, "after"},
        {"KEY esc", Kind::Key, {0x011B}, false, 0, 0, 0, ""},
    };
    for (const ParseCase& c : cases) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        ASSERT_TRUE(parse_script(c.line, cmds, error)) << c.line << ": " << error;
        // cmds[0] is read next, so a wrong count must stop the test here.
        ASSERT_EQ(cmds.size(), 1u) << c.line;
        const ScriptCommand& s = cmds[0];
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.keys, c.keys) << c.line;
        EXPECT_EQ(s.left_shift, c.shift) << c.line;
        EXPECT_EQ(s.x, c.x) << c.line;
        EXPECT_EQ(s.y, c.y) << c.line;
        EXPECT_EQ(s.ms, c.ms) << c.line;
        EXPECT_EQ(s.name, c.name) << c.line;
        EXPECT_EQ(s.line, 1);
    }
}

TEST(ScriptParse, CommentsBlankLinesAndLineEndsAreSkipped) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parse_script("\xEF\xBB\xBF# start\r\n\r\n   \nkey a\r\n\t# indented comment\nwait 50\n\nsnap x", cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[0].keys, std::vector<std::uint16_t>{0x1E61});
    EXPECT_EQ(cmds[1].line, 6);
    EXPECT_EQ(cmds[2].line, 8);
    EXPECT_EQ(cmds[2].name, "x");
    // cmds still holds the three commands from above, so finding it empty shows that parsing
    // replaces the list instead of adding to it.
    ASSERT_TRUE(parse_script("", cmds, error));
    EXPECT_TRUE(cmds.empty());
}

// The whole message is compared, with the line number counted over blank lines and the text quoted
// without its carriage return. A bare 0x is reported as an unknown key name, while 0xg1, 0x0000
// and 0x10000 are bad codes.
TEST(ScriptParse, MalformedLinesNameTheLineAndItsText) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"jump 1 2", "input script line 1: unknown command \"jump\": jump 1 2"},
        {"key a\nkey enterr", "input script line 2: unknown key name \"enterr\": key enterr"},
        {"key", "input script line 1: key needs one key name or code: key"},
        {"key a b", "input script line 1: key needs one key name or code: key a b"},
        {"key 0x", "input script line 1: unknown key name \"0x\": key 0x"},
        {"key 0x10000", "input script line 1: bad key code (0x0001..0xFFFF): key 0x10000"},
        {"key 0x0000", "input script line 1: bad key code (0x0001..0xFFFF): key 0x0000"},
        {"key 0xg1", "input script line 1: bad key code (0x0001..0xFFFF): key 0xg1"},
        {"\n\nmove 10", "input script line 3: move needs X and Y: move 10"},
        {"click 10 2x", "input script line 1: bad position (X 0..639, Y 0..479): click 10 2x"},
        {"click 640 0", "input script line 1: bad position (X 0..639, Y 0..479): click 640 0"},
        {"press -1 5", "input script line 1: bad position (X 0..639, Y 0..479): press -1 5"},
        {"rclick 1 2 3", "input script line 1: rclick needs X and Y: rclick 1 2 3"},
        {"release 4", "input script line 1: release takes nothing: release 4"},
        {"close now", "input script line 1: close takes nothing: close now"},
        {"wait", "input script line 1: wait needs milliseconds: wait"},
        {"wait -5", "input script line 1: bad number of milliseconds: wait -5"},
        {"wait 1.5", "input script line 1: bad number of milliseconds: wait 1.5"},
        {"wait 99999999999999999999", "input script line 1: bad number of milliseconds: wait 99999999999999999999"},
        {"snap", "input script line 1: snap needs a name: snap"},
        {"snap ../up", "input script line 1: bad snapshot name (letters, digits, _ - .): snap ../up"},
        {"text", "input script line 1: text needs the characters to type: text"},
        {"text \xC3\xA9", "input script line 1: cannot type this character: text \xC3\xA9"},
        {"wait 10\r\nkey f13\r\n", "input script line 2: unknown key name \"f13\": key f13"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parse_script(c.script, cmds, error)) << c.script;
        EXPECT_EQ(error, c.message);
    }
}

// ---- synchronisation, through the real input functions ----

namespace {

// Thrown by the end handler to leave whichever input call reached the end of the script. It has
// its own type so that run_polls can catch it alone and let the plain runtime_error of a bad
// script through.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};

// What one poll of the program saw.
struct Seen {
    int x, y, buttons;
    std::uint16_t key;  // 0: none waiting
    bool operator==(const Seen& o) const {
        return x == o.x && y == o.y && buttons == o.buttons && key == o.key;
    }
};

// Lets a failed comparison print readable polls. The stream goes back to decimal after the key, or
// the numbers of the next Seen would come out in hex.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.x << "," << s.y << " b" << s.buttons << " key 0x" << std::hex << s.key << std::dec << "}";
}

class ScriptSync : public ::testing::Test {
protected:
    // With the virtual clock the waits cost no real time, and every run starts at the same moment,
    // 10:00:00.
    void SetUp() override {
        DateTime t;
        parse_date_time("2026-12-27 10:00:00", t);
        set_virtual_clock(t);
        set_script_end_handler([] { throw ScriptEnded(); });
        set_script_error_handler([](const std::string& m) { throw std::runtime_error(m); });
    }
    void TearDown() override {
        stop_backend();
        // A null handler brings back the default, which ends the process, so no later test meets a
        // handler that throws.
        set_script_end_handler(nullptr);
        set_script_error_handler(nullptr);
        set_real_clock();
    }

    // Passes of a waiting loop (the mouse, at most one key, 50 ms) until the
    // script ends; a pass cut short by the end keeps what it read.
    static std::vector<Seen> run_polls(int limit = 1000) {
        std::vector<Seen> seen;
        try {
            for (int i = 0; i < limit; ++i) {
                Seen s{};
                mouse_read(s.x, s.y, s.buttons);
                // Stored between the two reads on purpose. If mouse_read throws, the pass adds
                // nothing, which is how an empty script gives an empty list; if a later call
                // throws, the mouse state is already kept and key stays 0.
                seen.push_back(s);
                if (key_waiting()) seen.back().key = read_key();
                delay_ms(50);
            }
        } catch (const ScriptEnded&) {
        }
        return seen;
    }

};

}  // namespace

TEST_F(ScriptSync, PollByPoll) {
    const struct {
        const char* script;
        std::vector<Seen> polls;
    } cases[] = {
        // A key is taken by the poll that runs it; what follows waits for the next read.
        {"key U\nmove 5 6", {{320, 240, 0, 0x1655}, {5, 6, 0, 0}}},
        // Press seen by one poll, release by the next, the script goes on after that.
        {"click 10 20\nkey a", {{10, 20, 1, 0}, {10, 20, 0, 0x1E61}}},
        {"rclick 30 40\nmove 1 1\nkey z", {{30, 40, 2, 0}, {30, 40, 0, 0x2C7A}}},
        // Two clicks in a row are two separate presses.
        {"click 1 1\nclick 2 2", {{1, 1, 1, 0}, {1, 1, 0, 0}, {2, 2, 1, 0}, {2, 2, 0, 0}}},
        // press holds the button through a wait; release is seen by the poll that runs it.
        {"press 5 5\nwait 150\nrelease\nkey x",
         {{5, 5, 1, 0}, {5, 5, 1, 0}, {5, 5, 1, 0}, {5, 5, 0, 0x2D78}}},
        // wait 120 from the first poll: the polls at +50 and +100 wait, +150 goes on.
        {"wait 120\nkey enter", {{320, 240, 0, 0}, {320, 240, 0, 0}, {320, 240, 0, 0}, {320, 240, 0, 0x1C0D}}},
        // Keys of one text arrive one per poll, in order.
        {"text Ok", {{320, 240, 0, 0x184F}, {320, 240, 0, 0x256B}}},
        // move and snap never yield; an empty script ends at the first read.
        {"move 7 8\nmove 9 10\nkey esc", {{9, 10, 0, 0x011B}}},
        {"", {}},
    };
    // Each start puts the pointer back to 320,240 with no button down, whatever the case before it
    // left, so the cases do not depend on their order.
    for (const auto& c : cases) {
        start_headless(c.script, testing_support::TempDir().path());
        EXPECT_EQ(run_polls(), c.polls) << c.script;
    }
}

TEST_F(ScriptSync, LongTextIsNeverCutByTheFullBuffer) {
    const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    start_headless("text " + typed);
    // The program reads the mouse only for a while: the buffer fills to 15 and waits.
    int x, y, b;
    for (int i = 0; i < 5; ++i) mouse_read(x, y, b);
    EXPECT_EQ(keys_buffered(), kTypeAheadKeys);
    std::string got;
    // The low byte is the typed character. A pass without a key would add a zero byte, so the
    // comparison also shows that no pass came up empty before the 36 characters were through.
    for (const Seen& s : run_polls()) got += static_cast<char>(s.key & 0xFF);
    EXPECT_EQ(got, typed);
}

TEST_F(ScriptSync, ScriptWaitsUntilTheProgramTakesItsKeys) {
    start_headless("key a\nkey b\nmove 3 3");
    int x, y, b;
    // However often the mouse is read, only the first key is in the buffer: the second key command
    // does not run while the first is untaken.
    for (int i = 0; i < 3; ++i) {
        mouse_read(x, y, b);
        EXPECT_EQ(keys_buffered(), 1);
    }
    EXPECT_EQ(read_key(), 0x1E61);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), 0x3062);
    mouse_read(x, y, b);
    EXPECT_EQ(x, 3);
    // The read that ran the last command still returned its position; the end is reported by the
    // call after it.
    EXPECT_THROW(mouse_read(x, y, b), ScriptEnded);
}

TEST_F(ScriptSync, ReadKeyRunsTheScriptOnThroughWaitsAndClicks) {
    start_headless("wait 90000\nclick 3 4\npress 9 9\nkey q\nkey w");
    // Two clocks are compared: the program's must move by exactly 90000 ms, while the real one
    // shows that nobody slept through it.
    std::int64_t start = clock_ms();
    auto real_start = std::chrono::steady_clock::now();
    EXPECT_EQ(read_key(), 0x1071);
    EXPECT_EQ(clock_ms() - start, 90000);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(5));
    DateTime t = now();
    // 90 seconds after 10:00:00 is 10:01:30, or 36090 seconds into the day, so the date and time
    // move together with clock_ms.
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 10 * 3600 + 90);
    // The click went by unseen; the press stays.
    int x, y, b;
    mouse_read(x, y, b);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(read_key(), 0x1177);
    EXPECT_THROW(read_key(), ScriptEnded);
}

TEST_F(ScriptSync, ShiftIsHeldWhileAShiftedKeyIsRead) {
    start_headless("key shift-del\nkey del");
    int x, y, b;
    mouse_read(x, y, b);
    // Del has the code 0x5300 with or without Shift, so the shift state is all that tells the two
    // keys apart. It drops only when the next mouse_read runs the second key command.
    EXPECT_EQ(shift_state() & 2, 2);
    EXPECT_EQ(read_key(), 0x5300);
    EXPECT_EQ(shift_state() & 2, 2);  // the field tests Shift after taking Del
    mouse_read(x, y, b);
    EXPECT_EQ(shift_state(), 0);
    EXPECT_EQ(read_key(), 0x5300);
}

TEST_F(ScriptSync, AProgramThatNeverTakesTheKeyEndsTheScriptInsteadOfHanging) {
    start_headless("key a\nmove 1 1");
    int x, y, b;
    // The key is never taken, so the move cannot run and the script has to give up by itself. The
    // bound on the loop turns a hang into a failed test.
    EXPECT_THROW(
        for (int i = 0; i < 1000000; ++i) mouse_read(x, y, b), ScriptEnded);
}

TEST_F(ScriptSync, AWaitGoesByWhenTheProgramNeverLetsTheClockMove) {
    start_headless("wait 500\nmove 7 7");
    // x needs a value because the loop tests it before the first read. The loop never calls
    // delay_ms, so the wait has to pass through the reads alone, within 2000 of them.
    int x = 0, y, b;
    for (int i = 0; i < 2000 && x != 7; ++i) mouse_read(x, y, b);
    EXPECT_EQ(x, 7);
}

TEST_F(ScriptSync, CloseStaysRequestedUntilTheNextStart) {
    start_headless("close\nkey a\nwait 200\nmove 4 4");
    // Loading alone runs nothing; the close takes effect in the first mouse_read.
    EXPECT_FALSE(close_requested());
    int x, y, b;
    mouse_read(x, y, b);  // close never yields: the key is there at once
    EXPECT_TRUE(close_requested());
    EXPECT_EQ(read_key(), 0x1E61);
    // Runs the script to its end; what the polls saw does not matter here.
    for (const Seen& s : run_polls()) (void)s;
    EXPECT_TRUE(close_requested()) << "nothing but the end of the program takes it back";
    start_headless("key b");
    EXPECT_FALSE(close_requested());
}

TEST_F(ScriptSync, AMalformedScriptIsRefusedWhenLoaded) {
    try {
        start_headless("key a\nwait 10\nclick 5\n");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "input script line 3: click needs X and Y: click 5");
    }
    // Nothing of the bad script runs.
    EXPECT_FALSE(key_waiting());
}

// Outside the fixture, since its handlers throw instead of exiting. EXPECT_EXIT runs each block in
// a child process, so the exit does not end the test run. The codes differ: 3 when the script runs
// out, here at the second read_key, and 2 when it cannot be parsed.
TEST(ScriptDefaults, EndAndErrorExitWithTheirCodes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_script_end_handler(nullptr);
            start_headless("key a");
            read_key();
            read_key();
        },
        ::testing::ExitedWithCode(3), "input script ended");
    EXPECT_EXIT(
        {
            set_script_error_handler(nullptr);
            start_headless("wait 5\nfly away");
        },
        ::testing::ExitedWithCode(2), "input script line 2: unknown command \"fly\": fly away");
}
