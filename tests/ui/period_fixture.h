// Shared set-up of the period, centre and closing-state screen tests: the
// demo program directory (icons, centre register, years 2025 and 2026 with
// their months and closing states), graphics on a plain desktop, the
// virtual clock and the headless backend run on a script in this process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "month/closing_state.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/centres.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/period_bar.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace period_test {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

inline std::vector<std::uint8_t> frame_copy() {
    return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
}

// Compares the box (x1,y1)-(x2,y2) of pixels with what text looks like there
// in the small font, size 4, colour fg drawn at (tx,ty) over a plain bg.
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

inline void set_centre(centre_entry* t, int centre, const char* name, char existence) {
    std::memset(t[centre - 1].name, 0, sizeof t[centre - 1].name);
    std::strncpy(t[centre - 1].name, name, 10);
    t[centre - 1].existence = existence;
}

class PeriodScreenTest : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"workers", "passages", "settings", "codes"};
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
        data_source = 55;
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
        closing_highlight = 0;
        worker_list_mode = 0;
        list_centre = 0;
        current_centre = 1;
        data_source = 55;
        ProgramDirTest::TearDown();
    }
    // The period as the pickers would leave it: the years 2025 and 2026 and
    // the twelve months of the year (0 for none).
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
    testing_support::Snapshot snap(const std::string& name) {
        testing_support::Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
};

}  // namespace period_test
