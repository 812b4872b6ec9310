// Shared set-up of the screen tests that run a screen's own loop inside the
// test process: graphics on a plain desktop, the virtual clock on 27 December
// 2026 (the running month), the headless backend on a script whose end throws
// ScriptEnded, the period pickers' lists, snapshots and the text comparison
// of a box of pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "screens/ui/period_bar.h"
#include "ui/period.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace testing_support::screen {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

inline std::vector<std::uint8_t> frame_copy() {
    return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
}

// Compares the box (x1,y1)-(x2,y2) of pixels (read through pixel_at(x, y))
// with what the text looks like there drawn at (tx,ty) in the given font and
// size, colour fg over a plain bg. The frame and viewport are left as found.
template <class PixelAt>
::testing::AssertionResult text_matches(PixelAt pixel_at, int x1, int y1, int x2, int y2, int tx, int ty,
                                        const std::string& text, int fg, int bg, int font, int size) {
    const std::vector<std::uint8_t> saved = frame_copy();
    const gfx::Viewport view = gfx::get_viewport();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    gfx::set_fill_style(gfx::SOLID_FILL, bg);
    gfx::bar(x1, y1, x2, y2);
    gfx::set_color(fg);
    gfx::set_text_style(font, gfx::HORIZ_DIR, size);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::out_text_xy(tx, ty, text);
    int wrong = 0, first_x = -1, first_y = -1, got = 0, want = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const std::uint8_t a = pixel_at(x, y), b = gfx::frame()[y * gfx::kWidth + x];
            if (a != b && wrong++ == 0) first_x = x, first_y = y, got = a, want = b;
        }
    std::memcpy(gfx::frame(), saved.data(), saved.size());
    gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip);
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\": " << wrong << " pixels differ, first at (" << first_x
                                         << "," << first_y << ") " << got << " instead of " << want;
}

// Compares the box (x1,y1)-(x2,y2) of pixels with what the text looks like
// there in the small font, size 4, colour fg drawn at (tx,ty) over a plain bg.
inline ::testing::AssertionResult shows_text(const std::uint8_t* pixels, int x1, int y1, int x2, int y2, int tx, int ty,
                                             const std::string& text, int fg, int bg) {
    return text_matches([pixels](int x, int y) { return pixels[y * gfx::kWidth + x]; }, x1, y1, x2, y2, tx, ty, text,
                        fg, bg, gfx::SMALL_FONT, 4);
}
inline ::testing::AssertionResult shows_text(int x1, int y1, int x2, int y2, int tx, int ty, const std::string& text,
                                             int fg, int bg) {
    const std::vector<std::uint8_t> now = frame_copy();
    return shows_text(now.data(), x1, y1, x2, y2, tx, ty, text, fg, bg);
}

// The clicks of the unlock keypad for a six-digit code.
inline std::string keypad_clicks(std::int32_t code) {
    std::string digits = std::to_string(code);
    while (digits.size() < 6) digits.insert(digits.begin(), '0');
    std::string s;
    for (char c : digits) {
        const int d = c - '0';
        const int x = 60 + 20 * (d % 5);
        const int y = d < 5 ? 280 : 300;
        s += "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return s;
}

class ScreenTest : public ProgramDirTest {
protected:
    // Graphics on a desktop of the given colour, the virtual clock, a script
    // end that throws ScriptEnded, no input held and the frames and memory
    // display as the program starts them. Call after the program directory
    // is written.
    void start_screen(int desktop) {
        ASSERT_EQ(gfx::init_graphics(), 0);
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        update_clock();
        gfx::set_viewport(0, 0, 639, 479, true);
        gfx::set_fill_style(gfx::SOLID_FILL, desktop);
        gfx::bar(0, 0, 639, 479);
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        hint_context = 0;
        frame_outer_outline = frame_inner_outline = 1;
        memory_display_on = 0;
    }
    // Undoes start_screen and empties the period lists.
    void stop_screen() {
        fail_next_area_allocations(0);
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        gfx::close_graphics();
        ::select_period(0, 0, current_centre);
    }
    // The period as the pickers would leave it: the years 2025 and 2026 and
    // the twelve months of the year (month 0: none selected).
    static void select_period(int year, int month) {
        year_list[0] = 2025;
        year_list[1] = 2026;
        year_count = 2;
        selected_year_index = static_cast<std::int16_t>(year == 2025 ? 0 : year == 2026 ? 1 : -1);
        for (int m = 1; m <= 12; ++m) month_list[m - 1] = static_cast<std::int16_t>(m);
        month_count = 12;
        selected_month_index = static_cast<std::int16_t>(month >= 1 && month <= 12 ? month - 1 : -1);
    }
    void script(const std::string& text) { plat::start_headless(text, dir_.path()); }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
};

}  // namespace testing_support::screen
