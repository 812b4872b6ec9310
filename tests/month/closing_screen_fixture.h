// Shared set-up of the monthly closing screen tests: the demo program
// directory without passages, graphics on a blue desktop, the virtual clock
// on 27 December 2026 (the running month) and the headless backend run on a
// script inside the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "demogen/gen_workers.h"
#include "month/closing_screen.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/period_bar.h"
#include "ui/save_area.h"
#include "ui/state.h"

extern char closing_states[32];

namespace closing_test {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

inline std::vector<std::uint8_t> frame_copy() {
    return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
}

// Compares the box (x1,y1)-(x2,y2) of pixels with the text drawn at (tx,ty)
// in the given font and size, colour fg over a plain bg.
inline ::testing::AssertionResult shows_text(const testing_support::Snapshot& s, int x1, int y1, int x2, int y2,
                                             int tx, int ty, const std::string& text, int fg, int bg,
                                             int font = gfx::SMALL_FONT, int size = 4) {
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
            const std::uint8_t a = s.at(x, y), b = gfx::frame()[y * gfx::kWidth + x];
            if (a != b && wrong++ == 0) first_x = x, first_y = y, got = a, want = b;
        }
    std::memcpy(gfx::frame(), saved.data(), saved.size());
    gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip);
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\": " << wrong << " pixels differ, first at (" << first_x
                                         << "," << first_y << ") " << got << " instead of " << want;
}

class ClosingScreenTest : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"passages"};
        generate(o);
        ASSERT_EQ(gfx::init_graphics(), 0);
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        update_clock();
        gfx::set_viewport(0, 0, 639, 479, true);
        gfx::set_fill_style(gfx::SOLID_FILL, 3);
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
        password_unlocked = 0;
        records_unlocked = 0;
        settings_changed = 0;
        set_default_messages();
        month_mode_on(2026, 12, 1);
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
        month_scope = 0;
        password_unlocked = 0;
        records_unlocked = 0;
        ProgramDirTest::TearDown();
    }
    // The period as the pickers leave it and the switches the closing action
    // of the main screen sets (month 0: no month selected).
    void month_mode_on(int year, int month, int centre) {
        year_list[0] = 2025;
        year_list[1] = 2026;
        year_count = 2;
        selected_year_index = static_cast<std::int16_t>(year == 2025 ? 0 : year == 2026 ? 1 : -1);
        for (int m = 1; m <= 12; ++m) month_list[m - 1] = static_cast<std::int16_t>(m);
        month_count = 12;
        selected_month_index = static_cast<std::int16_t>(month >= 1 && month <= 12 ? month - 1 : -1);
        current_centre = static_cast<std::int16_t>(centre);
        month_scope = 'U';
        data_source = 1;
        worker_list_mode = 0;
    }
    // The worker list's settings-only use on the program directory.
    void settings_only_on(int centre) {
        month_scope = 0;
        data_source = -1;
        worker_list_mode = 5;
        current_centre = static_cast<std::int16_t>(centre);
    }
    void script(const std::string& text) { plat::start_headless(text, dir_.path()); }
    // Runs the screen on the script; false when the script ran out while the
    // screen still waited for input.
    bool run(const std::string& input) {
        script(input);
        try {
            enter_monthly_closing();
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
    testing_support::Snapshot snap(const std::string& name) {
        testing_support::Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
    // The demo workers of a centre in list order (the first 500 records).
    static std::vector<worker_entry> centre_workers(int centre) {
        std::vector<worker_entry> out;
        const std::vector<worker_entry> all = demogen::demo_workers(12345);
        for (int r = 0; r < kRdpracRecords; ++r)
            if (demogen::demo_worker_centre(r) == centre) out.push_back(all[r]);
        return out;
    }
    // A month copy of the individual settings: the live file with the close
    // flag of every worker of the centre set as given, and the month fund of
    // each worker's fund type.
    void write_month_idsety(const std::string& month_dir, int centre, char close_flag) {
        std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("IDSETY.DAT"));
        ASSERT_EQ(bytes.size(), static_cast<size_t>(kIdsetyFileSize));
        for (const worker_entry& w : centre_workers(centre)) {
            const long off = idsety_record_offset(w.ordinal_number);
            codec::Reader r(bytes.data() + off, kIdsetyRecSize);
            settings_entry e;
            decode_idsety_rec(r, e);
            e.close_flag = close_flag;
            std::vector<std::uint8_t> rec;
            codec::Writer wr(rec);
            encode_idsety_rec(e, wr);
            std::copy(rec.begin(), rec.end(), bytes.begin() + off);
        }
        testing_support::write_bytes(path(month_dir + "/IDSETY.DAT"), bytes);
    }
    settings_entry month_settings_of(const std::string& file, int ordinal) {
        const std::vector<std::uint8_t> bytes = testing_support::read_bytes(path(file));
        settings_entry e;
        const long off = idsety_record_offset(ordinal);
        if (off < 0 || off + kIdsetyRecSize > static_cast<long>(bytes.size())) {
            ADD_FAILURE() << "no record " << ordinal << " in " << file;
            return e;
        }
        codec::Reader r(bytes.data() + off, kIdsetyRecSize);
        decode_idsety_rec(r, e);
        return e;
    }
    bool exists(const std::string& rel) { return plat::file_exists(rel); }
    // A file of the program directory by its DOS path (names in any case).
    static std::vector<std::uint8_t> bytes_of(const std::string& dos_path) {
        std::vector<std::uint8_t> out;
        plat::read_whole_file(dos_path, out);
        return out;
    }
};

}  // namespace closing_test
