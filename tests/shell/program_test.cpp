// The built program, run headless through its real main loop: the start-up
// screen, exit codes and what the operator sees of hints and the memory lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "support/test_support.h"
#include "ui/frame.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_snapshot;
using testing_support::run_headless;
using testing_support::Snapshot;

// Fixture for running the built program as a whole. Each test gets a program directory filled with
// generated demo data, plays a script of waits, keys and clicks through run_headless, and judges
// the result from the exit code, the PNG snapshots the script took, or the data files left behind.
class ProgramTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
    // Reads the picture that a script's "snap name" left in the program directory, so the name
    // here must match the one in the script. A failed read is reported but does not end the test.
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(read_snapshot(path(name + ".png"), s)) << name;
        // Pixel reads below use fixed coordinates, so the picture must really be 640 by 480. The
        // substitute is filled with 255, a value no expected colour in these tests has, so checks
        // against a colour fail instead of reading outside the buffer.
        if (s.width != 640 || s.height != 480) {
            s.width = 640;
            s.height = 480;
            s.pixels.assign(640 * 480, 255);
        }
        return s;
    }
};

TEST_F(ProgramTest, StartUpScreenLayout) {
    testing_support::RunResult r = run_headless(dir_.path(), "wait 100\nsnap start\n");
    EXPECT_EQ(r.exit_code, 3);  // the script is used up while the loop waits
    Snapshot s = snap("start");
    // The points sit on both sides of each edge, so a shift of one pixel shows. Along y = 300 the
    // work area has its outline at x = 10, light bevel at 11 and 12, inner outline at 13, and its
    // blue begins at 14.
    struct Px {
        const char* what;
        int x, y, colour;
    } pixels[] = {
        // desktop: raised, bevel 2, cyan, black outer outline
        {"desktop outline top-left", 0, 0, 0},
        {"desktop outline bottom-right", 639, 479, 0},
        {"desktop top bevel", 300, 1, 15},
        {"desktop right bevel", 638, 240, 15},
        {"desktop bottom bevel", 300, 478, 8},
        {"desktop left bevel", 1, 240, 8},
        {"desktop corner takes the dark colour", 1, 1, 8},
        {"desktop fill", 200, 40, 3},
        {"desktop fill below the work area", 300, 470, 3},
        // work area: sunken, bevel 3, blue, inner outline
        {"work area outline", 10, 300, 0},
        {"work area outline bottom", 300, 465, 0},
        {"work area left bevel light", 11, 300, 15},
        {"work area left bevel", 12, 300, 15},
        {"work area inner outline left", 13, 300, 0},
        {"work area right bevel dark", 629, 300, 8},
        {"work area inner outline right", 627, 300, 0},
        {"work area bottom bevel light", 300, 463, 15},
        {"work area inner outline bottom", 300, 462, 0},
        {"work area", 14, 94, 1},
        {"work area", 626, 461, 1},
        // second row: raised, bevel 2, grey, no inner outline
        {"second row outline", 10, 60, 0},
        {"second row outline bottom", 300, 93, 0},
        {"second row top bevel", 450, 61, 15},
        {"second row right bevel", 629, 75, 15},
        {"second row bottom bevel", 450, 92, 8},
        {"second row left bevel", 11, 75, 8},
        {"second row, no inner outline", 12, 75, 7},
        // top panel and clock box
        {"top panel outline", 247, 5, 0},
        {"top panel outline", 473, 54, 0},
        {"top panel top bevel", 300, 6, 15},
        {"top panel left bevel", 248, 30, 8},
        {"top panel right bevel", 472, 30, 15},
        {"top panel fill", 260, 51, 7},
        {"top panel fill", 399, 30, 7},
        {"clock box outline", 400, 8, 0},
        {"clock box sunken top", 430, 9, 8},
        {"clock box sunken left", 401, 30, 15},
        {"clock box sunken bottom", 430, 47, 15},
        {"clock box fill", 403, 11, 7},
        // icon bar: outlines of the six buttons
        {"menu icon", 20, 5, 0},       {"menu icon", 45, 30, 0},     {"browse icon", 47, 5, 0},
        {"browse icon", 72, 30, 0},    {"closing icon", 74, 5, 0},   {"closing icon", 99, 30, 0},
        {"print icon", 101, 5, 0},     {"print icon", 126, 30, 0},   {"dbf icon", 128, 5, 0},
        {"dbf icon", 153, 30, 0},      {"stop icon", 600, 5, 0},     {"stop icon", 628, 30, 0},
        {"raised: top light", 30, 6, 15}, {"raised: left dark", 21, 15, 8},
        {"between icons", 46, 15, 3},  {"after the dbf icon", 154, 15, 3},
    };
    // EXPECT lets the loop report every wrong point in one run. The coordinates are printed
    // because several points share a label.
    for (const Px& p : pixels) EXPECT_EQ(s.at(p.x, p.y), p.colour) << p.what << " (" << p.x << "," << p.y << ")";

    // The pictures: each icon's image from (x + 3, 8), each logo at its corner.
    testing_support::expect_main_bar_pictures(s, dir_.path());
}

TEST_F(ProgramTest, ExitCodes) {
    // The text in out is compared only for exit code 1. The click at (614,15) falls inside the
    // stop icon, whose outline runs from (600,5) to (628,30), and must end the program just as
    // Alt-X does.
    struct Case {
        const char* script;
        const char* clock;
        int code;
        const char* out;
    } cases[] = {
        {"wait 100\nkey alt-x\n", "2026-12-27 10:00:00", 0, ""},
        {"wait 100\nclick 614 15\n", "2026-12-27 10:00:00", 0, ""},
        {"wait 100\n", "2026-12-27 10:00:00", 3, ""},
        // The display cannot be started (here: the platform refuses its settings).
        {"key alt-x\n", "not a time", 1, " Graphics System Error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testing_support::RunResult r = run_headless(dir_.path(), c.script, c.clock);
        EXPECT_EQ(r.exit_code, c.code) << r.err;
        if (c.code == 1) {
            // Searching backwards from position 0 can match only at the very start, so the output
            // has to begin with this text.
            EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
            EXPECT_EQ(r.out.back(), '\n');
        }
    }
}

// A window closed while another screen is open is kept until the operator is
// back on the main screen, which then ends the program as Alt-X does; the
// screen itself goes on meanwhile (its snapshot after the close shows it).
TEST_F(ProgramTest, AWindowCloseEndsTheProgramBackOnTheMainScreen) {
    const struct {
        const char* what;
        std::string script;
        int x, y, colour;  // a pixel of the screen still open after the close
        int code;
    } cases[] = {
        {"on the main screen", "wait 100\nclose\nwait 300\nsnap open\n", -1, -1, -1, 0},
        {"closing screen", "wait 100\nkey u\nwait 500\nclose\nwait 300\nsnap open\nkey esc\nwait 500\n", 200, 420, 15,
         0},
        // Z with open workers: "Neni mozne uzavrit stredisko" waits for a key.
        {"error box in the closing screen",
         "wait 100\nkey u\nwait 500\nkey z\nwait 300\nclose\nwait 300\nsnap open\nkey space\nwait 300\nkey esc\nwait 500\n",
         300, 200, 12, 0},
        {"print dialog in the closing screen",
         "wait 100\nkey u\nwait 500\nkey t\nwait 300\nclose\nwait 300\nsnap open\nkey n\nwait 300\nkey esc\nwait 500\n",
         530, 210, 9, 0},
        {"register menu", "wait 100\nkey e\nwait 300\nclose\nwait 300\nsnap open\nkey esc\nwait 500\n", 300, 160, 9, 0},
        // The same road without the close: the script runs out on the main screen.
        {"no close", "wait 100\nkey u\nwait 500\nkey t\nwait 300\nsnap open\nkey n\nwait 300\nkey esc\nwait 500\n", 530,
         210, 9, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)std::remove(path("open.png").c_str());
        const testing_support::RunResult r = run_headless(dir_.path(), c.script);
        EXPECT_EQ(r.exit_code, c.code) << r.err;
        if (c.code == 0) {
            EXPECT_EQ(r.err.find("input script ended"), std::string::npos) << r.err;
        }
        if (c.colour < 0) {
            Snapshot never;
            EXPECT_FALSE(read_snapshot(path("open.png"), never)) << "the main screen ends at once";
            continue;
        }
        EXPECT_EQ(snap("open").at(c.x, c.y), c.colour);
    }
}

// Tests the left border of the icon, whose outline is at x = 20: the pointer at 21 and at 20 shows
// the hint, at 19 it is gone. Each wait gives the running loop time to react before the snapshot.
TEST_F(ProgramTest, HoverHintOverTheMenuIcon) {
    testing_support::RunResult r = run_headless(
        dir_.path(), "wait 100\nsnap before\nmove 21 6\nwait 200\nsnap inside\nmove 20 6\nwait 200\nsnap edge\n"
                     "move 19 6\nwait 200\nsnap outside\nkey alt-x\n");
    EXPECT_EQ(r.exit_code, 0);
    Snapshot before = snap("before"), inside = snap("inside"), edge = snap("edge"), outside = snap("outside");
    for (const Snapshot* s : {&inside, &edge}) {
        EXPECT_EQ(s->at(20, 30), 0);   // the bubble's black edge at (20,30)
        EXPECT_EQ(s->at(21, 31), 14);  // yellow inside
        EXPECT_EQ(s->at(20, 42), 0);
        EXPECT_EQ(s->at(20, 43), 3);
    }
    // The hint's top row, 30, is also the bottom outline of the icon, so hiding it must bring back
    // part of the icon as well as the desktop. ASSERT stops at the first differing pixel instead
    // of reporting up to 1820 of them.
    for (int y = 30; y <= 42; ++y)
        for (int x = 20; x < 160; ++x) ASSERT_EQ(outside.at(x, y), before.at(x, y)) << x << "," << y;
}

// The same click in the screen's corner switches the lines on and then off again.
TEST_F(ProgramTest, FreeMemoryLinesOnAndOff) {
    testing_support::RunResult r =
        run_headless(dir_.path(), "wait 100\nsnap before\nclick 0 0\nwait 300\nsnap on\nclick 0 0\nwait 300\n"
                                  "snap off\nkey alt-x\n");
    EXPECT_EQ(r.exit_code, 0);
    Snapshot before = snap("before"), on = snap("on"), off = snap("off");
    EXPECT_EQ(on.at(473, 13), 1);
    EXPECT_EQ(on.at(571, 32), 1);
    // Counts text pixels only to show that something is written in the box; what the lines say is
    // not checked.
    int yellow = 0;
    for (int y = 13; y <= 32; ++y)
        for (int x = 480; x <= 571; ++x) yellow += on.at(x, y) == 14;
    EXPECT_GT(yellow, 20);
    // The box covers column 473, which is the top panel's right outline, so the compared area
    // takes in the panel's full height, 5 to 54, and shows that the outline is restored too.
    for (int y = 5; y <= 54; ++y)
        for (int x = 473; x <= 590; ++x) ASSERT_EQ(off.at(x, y), before.at(x, y)) << x << "," << y;
}

}  // namespace

namespace {

TEST_F(ProgramTest, AttendanceCodesEditedThroughTheRegisterMenu) {
    // Menu, codes, program directory, padlock with the demo's master code, the
    // kind of code 2 changed, leave with yes, menu closed, program ended.
    std::string keypad = "wait 60\n";
    // The keypad has two rows of five keys, 20 pixels apart: 0 to 4 at y = 280 and 5 to 9 at y =
    // 300. Digit 7 gives x = 60 + 20 * 2 = 100, y = 300.
    for (char c : std::to_string(demogen::kDemoMasterCode)) {
        const int d = c - '0';
        keypad += "click " + std::to_string(60 + 20 * (d % 5)) + " " + std::to_string(d < 5 ? 280 : 300) + "\n";
    }
    keypad += "wait 60\n";
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(plat::read_whole_file("KODYDPC.DAT", before));
    // The clicks follow the steps above in order: (580,76) program directory, (512,76) padlock,
    // then the keypad, (245,231) the kind of code 2, (607,76) leave. The code must be typed before
    // the kind is clicked, and the closing Alt-X makes the exit code 0 instead of 3.
    const testing_support::RunResult r = run_headless(
        dir_.path(), "wait 100\nkey e\nwait 300\nkey d\nwait 400\nsnap codes\nclick 580 76\nwait 300\nclick 512 76\n" +
                         keypad + "click 245 231\nwait 300\nclick 607 76\nwait 300\nkey a\nwait 400\nkey esc\nwait 300\n"
                                  "key alt-x\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const Snapshot codes = snap("codes");
    EXPECT_EQ(codes.at(40, 170), 9);
    EXPECT_EQ(codes.at(55, 300), 0);
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(plat::read_whole_file("KODYDPC.DAT", after));
    // Equal sizes are required before the loop, which indexes both buffers with the same i.
    ASSERT_EQ(after.size(), before.size());
    // Only the kind byte of code 2 (part 1, record 1, offset 0) changed.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i != 8) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    }
    const char was = static_cast<char>(before[8]);
    // One click moves the kind one step round the cycle O, P, -, and back to O; any other value
    // becomes P. The expectation is worked out from the byte read before the run, so it does not
    // depend on which kind the demo data holds.
    EXPECT_EQ(static_cast<char>(after[8]), was == 'O' ? 'P' : was == 'P' ? '-' : was == '-' ? 'O' : 'P');
}

}  // namespace
