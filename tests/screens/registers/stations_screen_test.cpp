// The screen "STANICE" and the station picker, run headless on scripted
// input inside the test, checked on the pixels at their coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "screens/registers/station_screen.h"
#include "registers/stations.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/save_area.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::Snapshot;

namespace {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

// Black (text) pixels in the rectangle (x1,y1)-(x2,y2) of a frame.
int black_in(const std::uint8_t* f, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += f[y * gfx::kWidth + x] == 0;
    return n;
}
int black_in(const Snapshot& s, int x1, int y1, int x2, int y2) { return black_in(s.pixels.data(), x1, y1, x2, y2); }
int black_now(int x1, int y1, int x2, int y2) { return black_in(gfx::frame(), x1, y1, x2, y2); }

std::vector<std::uint8_t> frame_copy() { return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight); }

void set_station(station_entry* t, int s, const char* name, char existence, const char* address = "01") {
    std::memset(t[s].name, 0, sizeof t[s].name);
    std::memcpy(t[s].name, name, strnlen(name, 29));
    std::memcpy(t[s].address, address, strnlen(address, 2));
    t[s].existence = existence;
    t[s].flag1 = 'R';
    t[s].flag3 = 'V';
}

class StationScreenTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"workers", "passages", "settings"};
        generate(o);
        ASSERT_EQ(gfx::init_graphics(), 0);
        gfx::set_fill_style(gfx::SOLID_FILL, 3);
        gfx::bar(0, 0, 639, 479);
        plat::DateTime t;
        t.year = 2026, t.month = 12, t.day = 27, t.hour = 10;
        plat::set_virtual_clock(t);
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        frame_outer_outline = frame_inner_outline = 1;
        memory_display_on = 0;
        set_default_messages();
        select_period(2026, 12, current_centre);
        data_source = kSourceProgramDir;
    }
    void TearDown() override {
        fail_next_area_allocations(0);
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        gfx::close_graphics();
        data_source = kSourceProgramDir;
        ::select_period(0, 0, current_centre);
        ProgramDirTest::TearDown();
    }
    void script(const std::string& text) { plat::start_headless(text, dir_.path()); }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
    // Program register: station 1 in use with a 29-character name; the month
    // copy of 2026/12: station 11 in use too, station 1 renamed.
    void write_registers() {
        station_entry t[kStationCount];
        for (int s = 0; s < kStationCount; ++s) set_station(t, s, "", 'R', "00");
        set_station(t, 0, "Vratnice hlavni vchod - sever", 'A', "01");
        set_station(t, 16, "Pocitac", 'A', "99");
        testing_support::write_bytes(path("STANOV.DAT"), encode_stanov_file(t));
        set_station(t, 10, "Sklad", 'A', "11");
        testing_support::write_bytes(path("2026/12/STANOV.DAT"), encode_stanov_file(t));
    }
};

constexpr int kRow0 = 210;
int row_y(int k) { return kRow0 + 15 * k; }

}  // namespace

TEST_F(StationScreenTest, ShowsTheMonthCopyFirstAndTogglesToTheProgramRegister) {
    write_registers();
    script("snap month\n"
           "click 580 76\n"
           "snap program\n"
           "click 580 76\n"
           "snap month2\n"
           "key esc\n");
    EXPECT_EQ(show_station_register(1), 1);
    EXPECT_EQ(data_source, kSourceMonth);  // left as it was at the end
    EXPECT_EQ(hint_context, 11);
    EXPECT_TRUE(boxes.empty());

    const Snapshot month = snap("month"), program = snap("program"), month2 = snap("month2");
    // Layout: frame, title band, the double line under the heads, column lines.
    EXPECT_EQ(month.at(25, 300), 0);    // outer outline of the raised frame
    EXPECT_EQ(month.at(100, 130), 7);   // grey frame face
    EXPECT_EQ(month.at(40, 170), 9);    // light-blue title band
    EXPECT_EQ(month.at(100, 206), 0);
    EXPECT_EQ(month.at(100, 207), 7);
    EXPECT_EQ(month.at(100, 208), 0);
    for (int x : {38, 255, 325, 525}) {
        EXPECT_EQ(month.at(x, 190), 8) << x;
        EXPECT_EQ(month.at(x, 300), 8) << x;
        EXPECT_EQ(month.at(x, 447), 8) << x;
    }
    EXPECT_EQ(month.at(100, row_y(3) + 14), 8);  // row separator
    EXPECT_EQ(month.at(100, row_y(3) + 5), 7);   // row bar
    int white = 0;
    for (int y = 150; y < 182; ++y)
        for (int x = 250; x < 400; ++x) white += month.at(x, y) == 15;
    EXPECT_GT(white, 50);  // "STANICE" in white
    EXPECT_EQ(month.at(245, 165), 9);
    EXPECT_GT(black_in(month, 27, 193, 60, 201), 0);    // "ST."

    // Station 11 ("Sklad", in use) only in the month copy.
    const int y10 = row_y(10);
    EXPECT_GT(black_in(month, 31, y10, 37, y10 + 13), 0);       // "x"
    EXPECT_GT(black_in(month, 67, y10, 250, y10 + 13), 0);      // its name
    EXPECT_EQ(black_in(program, 31, y10, 37, y10 + 13), 0);
    EXPECT_EQ(black_in(program, 67, y10, 250, y10 + 13), 0);
    EXPECT_GT(black_in(program, 40, y10, 60, y10 + 13), 0);     // "11." stays
    EXPECT_GT(black_in(program, 260, y10, 300, y10 + 13), 0);   // address "00"
    EXPECT_EQ(month2.pixels, month.pixels);

    // The source icon: pressed for the month copy, raised for the program's.
    EXPECT_NE(month.at(567, 67), program.at(567, 67));
    // The evidence station in the right half of the first row.
    EXPECT_GT(black_in(month, 330, kRow0, 355, kRow0 + 13), 0);
    EXPECT_GT(black_in(month, 360, kRow0, 470, kRow0 + 13), 0);
    EXPECT_GT(black_in(month, 530, kRow0, 560, kRow0 + 13), 0);
}

TEST_F(StationScreenTest, EveryWayOutLeaves) {
    for (const char* leave : {"key esc\n", "rclick 300 300\n", "click 607 76\n"}) {
        SCOPED_TRACE(leave);
        script(leave);
        data_source = kSourceProgramDir;
        EXPECT_EQ(show_station_register(1), 1);
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_EQ(last_key, 0);
        plat::stop_backend();
    }
}

TEST_F(StationScreenTest, NoRegisterShowsBlankStationsWithAddressZero) {
    plat::file_delete("STANOV.DAT");
    plat::file_delete("2026\\12\\STANOV.DAT");
    script("key esc\n");
    show_station_register(1);
    EXPECT_TRUE(boxes.empty());
    for (int k = 0; k < 16; ++k) {
        const int y = row_y(k);
        EXPECT_EQ(black_now(31, y, 37, y + 13), 0) << k;              // no "x"
        EXPECT_EQ(black_now(67, y, 250, y + 13), 0) << k;             // blank name
        EXPECT_GT(black_now(260, y, 300, y + 13), 0) << k;            // "00"
        EXPECT_GT(black_now(40, y, 60, y + 13), 0) << k;              // number
    }
    EXPECT_GT(black_now(360, kRow0, 470, kRow0 + 13), 0);  // "EV. STANICA"
    EXPECT_GT(black_now(530, kRow0, 560, kRow0 + 13), 0);  // "00"
}

TEST_F(StationScreenTest, LongNameWholeOnTheScreenCutInThePicker) {
    write_registers();
    data_source = kSourceProgramDir;
    script("key esc\n");
    show_station_register(1);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    const int cut = gfx::text_width("Vratnice hl");
    const int whole = gfx::text_width("Vratnice hlavni vchod - sever");
    ASSERT_LT(67 + cut + 4, 67 + whole);
    EXPECT_GT(black_now(67 + cut + 4, kRow0, 67 + whole, kRow0 + 13), 0);

    plat::stop_backend();
    script("snap picker\nkey esc\n");
    read_stanov_file();
    EXPECT_EQ(pick_station(), -2);
    const Snapshot p = snap("picker");
    EXPECT_GT(black_in(p, 435, kRow0, 435 + cut, kRow0 + 13), 0);
    EXPECT_EQ(black_in(p, 435 + cut + 3, kRow0, 541, kRow0 + 12), 0);
    EXPECT_GT(black_in(p, 420, kRow0, 432, kRow0 + 12), 0);  // the existence mark 'A'
}

TEST_F(StationScreenTest, PickerReturnsTheClickedRowAndPutsTheScreenBack) {
    write_registers();
    data_source = kSourceProgramDir;
    read_stanov_file();
    // A patterned screen shows any pixel the picker leaves behind.
    for (int y = 0; y < gfx::kHeight; ++y)
        for (int x = 0; x < gfx::kWidth; ++x) gfx::frame()[y * gfx::kWidth + x] = static_cast<std::uint8_t>((x * 3 + y * 5) % 16);
    const std::vector<std::uint8_t> before = frame_copy();

    struct Case {
        const char* input;
        int result;
    };
    const Case cases[] = {
        {"click 400 212\n", 0},  {"click 400 209\n", 0},   // above the first row's top still row 0
        {"click 543 224\n", 0},  {"click 400 225\n", 1},
        {"click 400 446\n", 15}, // the last row; the evidence station is not offered
        {"key esc\n", -2},       {"rclick 400 300\n", -2},
        // A click outside the list does nothing; then Esc.
        {"click 600 300\nclick 400 448\nkey esc\n", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        frame_outer_outline = frame_inner_outline = 1;
        script(c.input);
        EXPECT_EQ(pick_station(), c.result);
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_TRUE(frame_copy() == before);
        plat::stop_backend();
    }
    EXPECT_EQ(frame_outer_outline, 0);
    EXPECT_EQ(frame_inner_outline, 0);

    // No memory for the area under the pop-up: nothing is shown.
    fail_next_area_allocations(1);
    script("click 400 212\n");
    EXPECT_EQ(pick_station(), -2);
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(StationScreenTest, PickerLayout) {
    write_registers();
    data_source = kSourceProgramDir;
    read_stanov_file();
    script("snap picker\nkey esc\n");
    EXPECT_EQ(pick_station(), -2);
    const Snapshot p = snap("picker");
    EXPECT_EQ(p.at(381, 300), 0);  // raised frame's outline
    EXPECT_EQ(p.at(450, 188), 9);  // light-blue strip
    EXPECT_EQ(p.at(384, 188), 9);
    EXPECT_EQ(p.at(546, 205), 9);
    bool yellow = false;
    for (int y = 190; y < 205; ++y)
        for (int x = 390; x < 500; ++x) yellow = yellow || p.at(x, y) == 14;
    EXPECT_TRUE(yellow);  // "S T A N I C E"
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(p.at(450, row_y(k) + 14), 8) << k;
        EXPECT_GT(black_in(p, 390, row_y(k), 418, row_y(k) + 12), 0) << k;  // "%2d -"
    }
}
