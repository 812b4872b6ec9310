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
#include "screens/month/closing_screen.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "support/screen_test_support.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "screens/ui/period_bar.h"
#include "ui/save_area.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

extern char closing_states[32];

namespace closing_test {

using testing_support::screen::frame_copy;
using testing_support::screen::ScriptEnded;

// Compares the box (x1,y1)-(x2,y2) of pixels with the text drawn at (tx,ty)
// in the given font and size, colour fg over a plain bg.
inline ::testing::AssertionResult shows_text(const testing_support::Snapshot& s, int x1, int y1, int x2, int y2,
                                             int tx, int ty, const std::string& text, int fg, int bg,
                                             int font = gfx::SMALL_FONT, int size = 4) {
    return testing_support::screen::text_matches([&s](int x, int y) { return s.at(x, y); }, x1, y1, x2, y2, tx, ty,
                                                 text, fg, bg, font, size);
}

class ClosingScreenTest : public testing_support::screen::ScreenTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"passages"};
        generate(o);
        start_screen(3);
        testing_support::reset_program_state();
        month_mode_on(2026, 12, 1);
    }
    void TearDown() override {
        stop_screen();
        testing_support::reset_program_state();
        ProgramDirTest::TearDown();
    }
    // The period as the pickers leave it and the switches the closing action
    // of the main screen sets (month 0: no month selected).
    void month_mode_on(int year, int month, int centre) {
        select_period(year, month);
        current_centre = static_cast<std::int16_t>(centre);
        month_scope = 'U';
        data_source = kSourceClosing;
        screen_ctx.worker_list_mode = 0;
    }
    // The worker list's settings-only use on the program directory.
    void settings_only_on(int centre) {
        month_scope = 0;
        data_source = kSourceProgramDir;
        screen_ctx.worker_list_mode = 5;
        current_centre = static_cast<std::int16_t>(centre);
    }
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
