// Shared set-up of the widget tests: a program directory with the box and
// list icons, graphics started on a patterned screen, the virtual clock, and
// the headless backend run on a script inside the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace widget_test {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

// A solid icon of one colour with a one-pixel black rim, so a test can tell
// exactly where its picture landed.
inline void write_icon(const std::string& path, int w, int h, int colour) {
    icon_file icon;
    icon.w = static_cast<std::int16_t>(w);
    icon.h = static_cast<std::int16_t>(h);
    icon.image = {static_cast<std::uint8_t>(w), 0, static_cast<std::uint8_t>(h), 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            icon.image.push_back(static_cast<std::uint8_t>((x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0 : colour));
    std::vector<std::uint8_t> bytes = encode_icon_file(icon);
    int fh = plat::file_create(path, plat::ATTR_NORMAL);
    ASSERT_GE(fh, 0);
    ASSERT_EQ(plat::file_write(fh, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    plat::file_close(fh);
}

constexpr int kHourglassColour = 13;  // the test hourglass: light magenta
constexpr int kFileIconColour = 11;

inline std::vector<std::uint8_t> frame_copy() {
    return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
}

// A screen where every pixel differs from its neighbours, so that any pixel
// a widget leaves wrong after it closes shows.
inline void paint_pattern() {
    std::uint8_t* f = gfx::frame();
    for (int y = 0; y < gfx::kHeight; ++y)
        for (int x = 0; x < gfx::kWidth; ++x) f[y * gfx::kWidth + x] = static_cast<std::uint8_t>((x * 3 + y * 5) % 16);
}

class WidgetTest : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_EQ(plat::make_directory("ico"), 0);
        write_icon("ico\\piesok.ico", 8, 8, kHourglassColour);
        write_icon("ico\\subor.ico", 8, 8, kFileIconColour);
        ASSERT_EQ(gfx::init_graphics(), 0);
        fresh_screen();
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        hint_context = 0;
        // No bubble left over from an earlier test.
        hint_shown = 0;
        for (hint_spot& spot : hint_table) spot.shown = 0;
        frame_outer_outline = frame_inner_outline = 1;
        edit_keep_text = 1;
        memory_display_on = 0;
        set_default_messages();
    }
    void TearDown() override {
        fail_next_area_allocations(0);
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        gfx::close_graphics();
        ProgramDirTest::TearDown();
    }
    virtual plat::DateTime clock_start() const {
        plat::DateTime t;
        t.year = 2026, t.month = 12, t.day = 27, t.hour = 10, t.minute = 0, t.second = 0;
        return t;
    }
    // The clock back at its start and the patterned screen. The clock box
    // redraws when its second differs from the one it drew last, which an
    // earlier test left behind: it is brought up to date before the screen
    // is painted, so that only a real tick of the clock draws.
    void fresh_screen() {
        plat::set_virtual_clock(clock_start());
        update_clock();
        paint_pattern();
    }
    // Runs the widgets on this input; snapshots go into the program directory.
    void script(const std::string& text) { plat::start_headless(text, dir_.path()); }
    testing_support::Snapshot snapshot(const std::string& name) {
        testing_support::Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
    // Tests that look at the boxes themselves want them drawn, not recorded.
    void draw_error_boxes() { set_error_box_observer(nullptr); }
};

}  // namespace widget_test
