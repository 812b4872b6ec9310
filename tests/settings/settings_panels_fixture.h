// Shared set-up of the settings screen tests: the demo program directory
// (icons, codes, fund calendar, workers and settings), graphics on a plain
// blue screen, the virtual clock and the headless backend run on a script
// inside the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "settings/idsety.h"
#include "settings/settings_panels.h"
#include "settings/settings_record.h"
#include "shell/main_screen.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/period_bar.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace settings_screen_test {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

inline std::vector<std::uint8_t> frame_copy() {
    return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
}

// Compares the box (x1,y1)-(x2,y2) of pixels with what the text looks like
// there in the small font, size 4, colour fg drawn at (tx,ty) over a plain bg.
inline ::testing::AssertionResult shows_text(const std::uint8_t* pixels, int x1, int y1, int x2, int y2, int tx, int ty,
                                             const std::string& text, int fg, int bg) {
    const std::vector<std::uint8_t> saved = frame_copy();
    const gfx::Viewport view = gfx::get_viewport();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    gfx::set_fill_style(gfx::SOLID_FILL, bg);
    gfx::bar(x1, y1, x2, y2);
    gfx::set_color(fg);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::out_text_xy(tx, ty, text);
    int wrong = 0, first_x = -1, first_y = -1, got = 0, want = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const std::uint8_t a = pixels[y * gfx::kWidth + x], b = gfx::frame()[y * gfx::kWidth + x];
            if (a != b && wrong++ == 0) first_x = x, first_y = y, got = a, want = b;
        }
    std::memcpy(gfx::frame(), saved.data(), saved.size());
    gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip);
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\": " << wrong << " pixels differ, first at (" << first_x
                                         << "," << first_y << ") " << got << " instead of " << want;
}
inline ::testing::AssertionResult shows_text(int x1, int y1, int x2, int y2, int tx, int ty, const std::string& text,
                                             int fg, int bg) {
    const std::vector<std::uint8_t> now = frame_copy();
    return shows_text(now.data(), x1, y1, x2, y2, tx, ty, text, fg, bg);
}

// A value box's fill, read beside its text.
inline int box_fill(int x1, int y1, int y2) { return gfx::get_pixel(x1 + 2, (y1 + y2) / 2); }

// The six digits of the demo's master code on the unlock keypad.
inline std::string keypad_clicks() {
    std::string s;
    for (char c : std::to_string(demogen::kDemoMasterCode)) {
        const int d = c - '0';
        const int x = 60 + 20 * (d % 5), y = d < 5 ? 280 : 300;
        s += "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return s;
}

class SettingsScreenTest : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"passages", "sums"};
        generate(o);
        ASSERT_EQ(gfx::init_graphics(), 0);
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        update_clock();
        gfx::set_viewport(0, 0, 639, 479, true);
        gfx::set_fill_style(gfx::SOLID_FILL, 1);
        gfx::bar(0, 0, 639, 479);
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        hint_context = 0;
        frame_outer_outline = frame_inner_outline = 1;
        edit_keep_text = 1;
        memory_display_on = 0;
        closing_highlight = 0;
        worker_list_mode = 0;
        list_centre = 0;
        current_centre = 1;
        data_source = -1;
        month_scope = 0;
        password_unlocked = 0;
        settings_changed = 0;
        set_default_messages();
        select(2026, 12);
    }
    void TearDown() override {
        fail_next_area_allocations(0);
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        gfx::close_graphics();
        year_count = month_count = 0;
        selected_year_index = selected_month_index = -1;
        current_centre = 1;
        data_source = 55;
        month_scope = 0;
        password_unlocked = 0;
        settings_changed = 0;
        ProgramDirTest::TearDown();
    }
    // The years 2025 and 2026 with all their months; month 0: none selected.
    void select(int year, int month) {
        year_list[0] = 2025;
        year_list[1] = 2026;
        year_count = 2;
        selected_year_index = static_cast<std::int16_t>(year == 2025 ? 0 : year == 2026 ? 1 : -1);
        for (int m = 1; m <= 12; ++m) month_list[m - 1] = static_cast<std::int16_t>(m);
        month_count = 12;
        selected_month_index = static_cast<std::int16_t>(month >= 1 && month <= 12 ? month - 1 : -1);
    }
    void script(const std::string& text) { plat::start_headless(text, dir_.path()); }
    // Runs fn on the script; false when the script ran out before fn returned.
    template <class Fn>
    bool run(const std::string& text, Fn fn) {
        script(text);
        try {
            fn();
        } catch (const ScriptEnded&) {
            plat::stop_backend();
            return false;
        }
        plat::stop_backend();
        return true;
    }
};

}  // namespace settings_screen_test
