// The screen "KODY DOCHAZKY" and the code picker, run headless on scripted
// input in this process: view only on the month copy, the three steps to
// editing, each attribute cell's cycle, text cells, the table switch, the
// questions on leaving and what reaches "KODYDPC.DAT".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "screens/registers/code_screen.h"
#include "registers/codes.h"
#include "screens/registers/worker_list.h"
#include "support/test_support.h"
#include "ui/edit_field.h"
#include "ui/password.h"
#include "ui/period.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

using testing_support::ProgramDirTest;
using testing_support::Snapshot;

namespace {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
int row_y(int r) { return 210 + 15 * r + 6; }

// Cell centres by code index in the shown table (0..23) and column.
enum Column { kFullName = 100, kAbbrev = 200, kKind = 245, kRepeat = 275, kExcuse = 305 };
std::string click_cell(int index, Column column) {
    const bool left = index < 16;
    return click(column + (left ? 0 : 300), row_y(left ? index : index - 16));
}

std::string keypad(const std::string& digits) {
    std::string s;
    for (char c : digits) {
        const int d = c - '0';
        s += click(60 + 20 * (d % 5), d < 5 ? 280 : 300);
    }
    return s;
}

const std::string kProgramSource = click(580, 76) + "wait 300\n";
const std::string kUnlock = click(512, 76) + "wait 60\n" + keypad(std::to_string(demogen::kDemoMasterCode)) + "wait 60\n";
const std::string kStop = click(607, 76);
const std::string kTableSwitch = click(550, 164) + "wait 300\n";

std::vector<std::uint8_t> bytes_of(const std::string& p) {
    std::vector<std::uint8_t> b;
    plat::read_whole_file(p, b);
    return b;
}

class CodeScreenTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"workers", "passages", "settings", "sums"};
        generate(o);
        ASSERT_EQ(gfx::init_graphics(), 0);
        gfx::set_fill_style(gfx::SOLID_FILL, 1);
        gfx::bar(0, 0, 639, 479);
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        frame_outer_outline = frame_inner_outline = 1;
        memory_display_on = 0;
        edit_keep_text = 1;
        password_unlocked = 0;
        set_default_messages();
        select_period(2026, 12, current_centre);
        original = bytes_of("KODYDPC.DAT");
        ASSERT_EQ(original.size(), static_cast<std::size_t>(kKodydpcFileSize));
        ASSERT_TRUE(decode_kodydpc_file(original, before));
    }
    void TearDown() override {
        fail_next_area_allocations(0);
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        gfx::close_graphics();
        ::select_period(0, 0, current_centre);
        data_source = kSourceMonth;
        password_unlocked = 0;
        ProgramDirTest::TearDown();
    }
    // The screen on this script; true when it returned (false: it was still
    // open when the script ended).
    bool run(const std::string& s) {
        plat::stop_backend();
        plat::start_headless("wait 60\n" + s, dir_.path());
        try {
            edit_attendance_codes();
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
    // The attribute file as it is now on the disk.
    void read_file(code_entry* table) { ASSERT_TRUE(decode_kodydpc_file(bytes_of("KODYDPC.DAT"), table)); }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
    std::vector<std::uint8_t> original;
    code_entry before[kCodeCount];
};

// The next values of each attribute cycle.
char next_kind(char c) { return c == 'O' ? 'P' : c == 'P' ? '-' : c == '-' ? 'O' : 'P'; }
char next_repeat(char c) { return c == 'R' ? '-' : 'R'; }
char next_excuse(char c) { return c == '-' ? 'Z' : c == 'Z' ? 'S' : '-'; }

TEST_F(CodeScreenTest, MonthCopyIsViewOnly) {
    // The padlock does not react while the month copy is shown, so neither
    // the cell clicks nor the keypad's digits change anything.
    EXPECT_TRUE(run(kUnlock + click_cell(0, kKind) + click_cell(3, kAbbrev) + "key esc\nwait 300\n"));
    EXPECT_EQ(password_unlocked, 0);
    EXPECT_EQ(code_table[0].kind, before[0].kind);
    EXPECT_EQ(std::memcmp(code_table[3].abbrev, before[3].abbrev, 6), 0);
    EXPECT_EQ(bytes_of("KODYDPC.DAT"), original);
    EXPECT_EQ(data_source, kSourceMonth);
    EXPECT_TRUE(boxes.empty());

    // The program directory without the lock: no edits either.
    EXPECT_TRUE(run(kProgramSource + click_cell(0, kKind) + "key esc\nwait 300\n"));
    EXPECT_EQ(code_table[0].kind, before[0].kind);
    EXPECT_EQ(data_source, kSourceProgramDir);
}

TEST_F(CodeScreenTest, AttributeCellsCycleAndAreWrittenOnYes) {
    struct Click {
        int index;
        Column column;
        int times;
    } clicks[] = {
        {14, kExcuse, 3},  // code 15: set back to '-' every time
        {15, kExcuse, 2},  // code 16 too
        {13, kExcuse, 1}, {12, kExcuse, 2}, {11, kExcuse, 3},
        {1, kKind, 1},     {2, kKind, 2},   {4, kKind, 3},
        {5, kRepeat, 1},   {6, kRepeat, 2},
        {16, kKind, 1},    {23, kExcuse, 1}, {20, kRepeat, 1},  // right half
    };
    std::string s = kProgramSource + kUnlock;
    for (const Click& c : clicks)
        for (int i = 0; i < c.times; ++i) s += click_cell(c.index, c.column) + "wait 250\n";
    s += "snap edited\n" + kStop + "wait 300\nkey a\nwait 300\n";
    EXPECT_TRUE(run(s));
    EXPECT_EQ(screen_ctx.settings_changed, 0);
    EXPECT_EQ(password_unlocked, 0);

    code_entry expected[kCodeCount];
    std::memcpy(expected, before, sizeof expected);
    for (const Click& c : clicks)
        for (int i = 0; i < c.times; ++i) {
            code_entry& e = expected[c.index];
            if (c.column == kKind) e.kind = next_kind(e.kind);
            if (c.column == kRepeat) e.repeat = next_repeat(e.repeat);
            if (c.column == kExcuse) e.excuse_class = (c.index == 14 || c.index == 15) ? '-' : next_excuse(e.excuse_class);
        }
    code_entry written[kCodeCount];
    read_file(written);
    for (int i = 0; i < kTerminalCodes; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(written[i].kind, expected[i].kind);
        EXPECT_EQ(written[i].repeat, expected[i].repeat);
        EXPECT_EQ(written[i].excuse_class, expected[i].excuse_class);
    }
    // Code 14 went '-' -> 'Z', so the cell shows it white with blue text.
    const Snapshot e = snap("edited");
    EXPECT_EQ(e.at(295, row_y(13) - 4), 15);
    int blue = 0;
    for (int y = row_y(13) - 6; y < row_y(13) + 6; ++y)
        for (int x = 300; x < 318; ++x) blue += e.at(x, y) == 1;
    EXPECT_GT(blue, 3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CodeScreenTest, LeavingQuestionNoAndCancel) {
    const std::string edit = kProgramSource + kUnlock + click_cell(1, kKind) + "wait 250\n";
    // No: nothing written, the screen left; the edit stays in memory.
    EXPECT_TRUE(run(edit + kStop + "wait 300\nkey n\nwait 300\n"));
    EXPECT_EQ(bytes_of("KODYDPC.DAT"), original);
    EXPECT_EQ(code_table[1].kind, next_kind(before[1].kind));
    EXPECT_EQ(screen_ctx.settings_changed, 0);

    // Esc on the question keeps the screen open with the change; yes then writes.
    EXPECT_TRUE(run(edit + "key esc\nwait 300\nkey esc\nwait 300\nsnap still\n" + kStop + "wait 300\nkey a\nwait 300\n"));
    code_entry written[kCodeCount];
    read_file(written);
    EXPECT_EQ(written[1].kind, next_kind(before[1].kind));
    EXPECT_EQ(snap("still").at(40, 170), 9);  // the screen was still there

    // Without changes nothing is asked.
    EXPECT_TRUE(run(kProgramSource + kUnlock + kStop + "wait 300\n"));
}

// Without the attribute file the screen shows the defaults as unsaved:
// leaving the program directory's codes offers to write them.
TEST_F(CodeScreenTest, DefaultAttributesAreOfferedForWritingOnLeaving) {
    std::filesystem::remove(path("KODYDPC.DAT"));
    EXPECT_TRUE(run(kProgramSource + kStop + "wait 300\nkey a\nwait 300\n"));
    EXPECT_EQ(screen_ctx.settings_changed, 0);
    code_entry defaults[kCodeCount];
    std::memcpy(defaults, code_table, sizeof defaults);
    set_default_code_attributes();
    EXPECT_EQ(bytes_of("KODYDPC.DAT"), encode_kodydpc_file(code_table));
    EXPECT_EQ(std::memcmp(defaults, code_table, sizeof defaults), 0) << "the defaults were on the screen";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CodeScreenTest, AbbreviationsEditedWithTabAcrossRows) {
    // Code 1's abbreviation, Tab to code 2's, Enter. Esc on a cell keeps it.
    const std::string s = kProgramSource + kUnlock + click_cell(0, kAbbrev) + "wait 100\n" +
                          "text NEM\nkey tab\nwait 150\ntext DOV\nkey enter\nwait 250\n" +
                          click_cell(5, kAbbrev) + "wait 100\ntext QQQ\nkey esc\nwait 250\n" + kStop +
                          "wait 300\nkey a\nwait 300\n";
    EXPECT_TRUE(run(s));
    code_entry written[kCodeCount];
    read_file(written);
    EXPECT_EQ(std::string(written[0].abbrev, 3), "NEM");
    EXPECT_EQ(std::string(written[1].abbrev, 3), "DOV");
    EXPECT_EQ(std::memcmp(written[5].abbrev, before[5].abbrev, 5), 0);
    // Terminal codes' full names are the register's: a click there edits nothing.
    EXPECT_EQ(std::memcmp(written[24].full_name, before[24].full_name, 25), 0);
}

TEST_F(CodeScreenTest, PcTableNamesAreEditable) {
    const std::string s = kProgramSource + kUnlock + kTableSwitch + "snap pc\n" + click_cell(0, kFullName) +
                          "wait 100\ntext Sluzebni cesta\nkey enter\nwait 250\n" + click_cell(22, kExcuse) +
                          "wait 250\n" + kStop + "wait 300\nkey a\nwait 300\n";
    EXPECT_TRUE(run(s));
    EXPECT_EQ(screen_ctx.code_screen_table, 5);
    code_entry written[kCodeCount];
    read_file(written);
    EXPECT_EQ(std::string(written[24].full_name).substr(0, 14), "Sluzebni cesta");
    EXPECT_EQ(written[46].excuse_class, next_excuse(before[46].excuse_class));  // code 47
    // The title band reads "PC-KODY DOCHAZKY", the switch icon pressed.
    const Snapshot pc = snap("pc");
    EXPECT_EQ(pc.at(40, 170), 9);
}

TEST_F(CodeScreenTest, TableSwitchAsksForUnsavedChangesAndDropsThemOnNo) {
    const std::string s = kProgramSource + kUnlock + click_cell(1, kKind) + "wait 250\n" + click(550, 164) +
                          "wait 300\nkey n\nwait 400\n" + kTableSwitch + kStop + "wait 300\n";
    EXPECT_TRUE(run(s));
    EXPECT_EQ(bytes_of("KODYDPC.DAT"), original);
    EXPECT_EQ(code_table[1].kind, before[1].kind);  // the file was loaded again
    EXPECT_EQ(screen_ctx.code_screen_table, 0);
}

TEST_F(CodeScreenTest, SwitchOnTheMonthCopyAlwaysShowsTheTerminalCodes) {
    // PC table on the program directory, then the month copy: the PC rows stay
    // (not editable); the switch then goes to the terminal table.
    EXPECT_TRUE(run(kProgramSource + kTableSwitch + kProgramSource + "snap month\n" + kTableSwitch + "key esc\nwait 300\n"));
    EXPECT_EQ(screen_ctx.code_screen_table, 0);
    EXPECT_EQ(data_source, kSourceMonth);
    EXPECT_TRUE(run(kTableSwitch + kTableSwitch + "key esc\nwait 300\n"));
    EXPECT_EQ(screen_ctx.code_screen_table, 0);
}

TEST_F(CodeScreenTest, FailedWriteShowsTheBoxAndKeepsTheFile) {
    const std::string s = kProgramSource + kUnlock + click_cell(1, kKind) + "wait 250\n" + kStop + "wait 300\nkey a\nwait 300\n";
    plat::fault_limit_bytes(100);
    EXPECT_TRUE(run(s));
    plat::fault_reset();
    EXPECT_EQ(bytes_of("KODYDPC.DAT"), original);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
}

TEST_F(CodeScreenTest, PrintIconWritesTheCodeListFromTheTable) {
    plat::file_delete("kodydv.txt");
    EXPECT_TRUE(run(click(112, 15) + "wait 3000\nkey esc\nwait 300\n"));
    EXPECT_TRUE(plat::file_exists("kodydv.txt"));
}

TEST_F(CodeScreenTest, ScreenLayout) {
    screen_ctx.list_top = 48;  // left by the worker list or the passage browser
    EXPECT_FALSE(run("snap s\n"));
    EXPECT_EQ(screen_ctx.list_top, 0);
    const Snapshot s = snap("s");
    EXPECT_EQ(s.at(40, 130), 7);    // panel
    EXPECT_EQ(s.at(40, 170), 9);    // title band
    EXPECT_EQ(s.at(100, 204), 0);   // the two heading lines
    EXPECT_EQ(s.at(100, 205), 7);
    EXPECT_EQ(s.at(100, 206), 0);
    for (int x : {55, 181, 230, 260, 290, 320, 321, 322, 355, 481, 530, 560, 590}) {
        EXPECT_EQ(s.at(x, 190), 0) << x;
        EXPECT_EQ(s.at(x, 447), 0) << x;
    }
    EXPECT_EQ(s.at(100, 210 + 14), 8);  // the line under the first row
    int white = 0;
    for (int y = 146; y < 184; ++y)
        for (int x = 180; x < 450; ++x) white += s.at(x, y) == 15;
    EXPECT_GT(white, 100);  // "KODY DOCHAZKY"
}

// ---- the picker ----

class CodePickerTest : public CodeScreenTest {
protected:
    std::int16_t pick(const std::string& s) {
        plat::stop_backend();
        plat::start_headless(s + "wait 300\nkey esc\nwait 300\n", dir_.path());
        return pick_attendance_code(0);
    }
};

TEST_F(CodePickerTest, ClickedRowIsTheCodeIndex) {
    read_kodydpc_file();
    data_source = kSourceProgramDir;
    read_kodyd_file();
    struct Case {
        int x, y;
        std::int16_t expected;
    } cases[] = {
        {250, 215, 0},  {250, 440, 15}, {374, 215, 0},  {375, 215, 16}, {450, 320, 23}, {450, 330, -2},
        {450, 446, -2}, {205, 215, -2}, {206, 215, 0},  {543, 215, 16}, {544, 215, -2},
        {538, 195, -2},  // the close icon
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(pick(click(c.x, c.y)), c.expected);
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_EQ(last_key, 0);
    }
    EXPECT_EQ(pick("rclick 300 300\n"), -2);
}

TEST_F(CodePickerTest, ScreenComesBackAndNoMemoryShowsNothing) {
    read_kodydpc_file();
    data_source = kSourceProgramDir;
    read_kodyd_file();
    const std::vector<std::uint8_t> before_frame(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
    plat::start_headless("snap open\n" + click(250, 215), dir_.path());
    EXPECT_EQ(pick_attendance_code(0), 0);
    const Snapshot open = snap("open");
    int text = 0;
    for (int y = 210; y < 223; ++y)
        for (int x = 208; x < 370; ++x) text += open.at(x, y) == 0;
    EXPECT_GT(text, 30);               // " 1-" and the first code's full name
    EXPECT_EQ(open.at(300, 195), 9);   // the light-blue strip
    EXPECT_EQ(open.at(375, 300), 0);   // the line between the columns
    const std::vector<std::uint8_t> after(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
    EXPECT_EQ(after, before_frame);

    fail_next_area_allocations(1);
    EXPECT_EQ(pick_attendance_code(0), -2);
    const std::vector<std::uint8_t> after2(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
    EXPECT_EQ(after2, before_frame);
}

}  // namespace
