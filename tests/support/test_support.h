// Shared helpers of the tests: temporary program directories, running the
// program headless through its real main loop, and reading snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/demogen.h"
#include "month/sums.h"
#include "platform/codec.h"
#include "ui/messages.h"

namespace testing_support {

// A fresh directory under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

// Runs a test inside a temporary program directory (the current directory is
// switched to it and back), with fault injection reset and every error box
// recorded in boxes instead of drawn.
class ProgramDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the demo program directory here (all steps but those skipped).
    void generate(const demogen::Options& options = {});
    std::string path(const std::string& rel) const { return dir_.file(rel); }

    TempDir dir_;
    std::vector<ErrorBoxShown> boxes;

private:
    std::string old_cwd_;
};

// The switches of the operator's session as start-up leaves them: centre 1,
// the month copies as the data source (kSourceMonth), no month scope, the
// password lock closed, every switch of the screens as reset_screen_state
// leaves it (the record editor's lock closed, nothing changed, the worker
// list closed, no closing highlight), edit fields keeping their text, the
// default message texts. Screen tests set it before their own switches and
// leave it behind them.
void reset_program_state();

struct RunResult {
    int exit_code = -1;
    std::string out, err;
};
// Runs the dochazka executable headless in dir with the given script, the
// virtual clock starting at clock ("YYYY-MM-DD HH:MM:SS") and snapshots
// written into snapshot_dir (empty: dir), and the further platform settings
// ("NAME=VALUE") given in env.
RunResult run_headless(const std::string& dir, const std::string& script, const std::string& clock = "2026-12-27 10:00:00",
                       const std::string& snapshot_dir = "", const std::vector<std::string>& env = {});

// An indexed PNG snapshot as 640 x 480 palette indexes, with the file's bit
// depth, colour type and palette (0xRRGGBB).
struct Snapshot {
    int width = 0, height = 0;
    int bit_depth = 0, colour_type = -1;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool read_snapshot(const std::string& path, Snapshot& out);

std::vector<std::uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The sums record at a position of a month's sums file.
inline suma_rec sums_record(const std::vector<std::uint8_t>& file, int position) {
    suma_rec s;
    codec::Reader in(file.data() + sums_record_offset(position), kSumaRecSize);
    decode_suma_rec(in, s);
    return s;
}

// Each picture of the main screen's icon bar (an icon's image from (x + 3, 8))
// and each logo at its corner shows in the snapshot, pixel for pixel, as the
// icon file of the program directory dir holds it.
inline void expect_main_bar_pictures(const Snapshot& s, const std::string& dir) {
    const struct {
        const char* file;
        int x, y;
    } pics[] = {{"ico/menoh.ico", 23, 8},    {"ico/prezerh.ico", 50, 8}, {"ico/mesacuzh.ico", 77, 8},
                {"ico/tlach.ico", 104, 8},   {"ico/dbfh.ico", 131, 8},   {"ico/stop.ico", 603, 8},
                {"ico/LOGOf1.ICO", 490, 13}, {"ico/LOGOf2.ICO", 526, 13}};
    for (const auto& p : pics) {
        SCOPED_TRACE(p.file);
        const std::vector<std::uint8_t> bytes = read_bytes(dir + "/" + p.file);
        ASSERT_GT(bytes.size(), 10u);
        codec::Reader rd(bytes);
        rd.skip(6);
        const int w = rd.u16(), h = rd.u16();
        int differ = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (s.at(p.x + x, p.y + y) != bytes[10 + y * w + x] && differ++ == 0) first_x = x, first_y = y;
        EXPECT_EQ(differ, 0) << "first at " << first_x << "," << first_y;
    }
}

// Script lines of the headless program: the clicks on the unlock keypad
// typing the digits (0..4 in the upper row, 5..9 in the lower one).
inline std::string click_code(const std::string& digits) {
    std::string s;
    for (char c : digits) {
        const int d = c - '0';
        s += "click " + std::to_string(60 + 20 * (d % 5)) + " " + std::to_string(d < 5 ? 280 : 300) + "\n";
    }
    return s;
}
// The H key and the demo directory's default password typed on the keypad.
inline std::string demo_unlock() {
    return "key h\nwait 300\n" + click_code(std::to_string(demogen::kDemoDefaultPassword)) + "wait 300\n";
}
// The month list of the main screen's period bar, the month-th month picked.
inline std::string pick_month(int month) {
    return "key m\nwait 300\nclick 196 " + std::to_string(79 + 10 * month) + "\nwait 300\n";
}

}  // namespace testing_support
