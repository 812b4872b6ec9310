// The README's first steps, followed key by key and click by click through
// the built program, headless, on a demo program directory written the way
// scripts/run-demo.sh writes it: every screen they name opens, the worker
// and the centre end closed, and each output file appears where the README
// says. The evidence is snapshots, the files left behind and the exit code,
// never the demo's minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demogen/gen_workers.h"
#include "month/passages.h"
#include "platform/codec.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_bytes;
using testing_support::read_snapshot;
using testing_support::run_headless;
using testing_support::Snapshot;
using testing_support::TempDir;

constexpr const char* kToday = "2026-12-27 10:00:00";

std::string text_of(const std::string& path) {
    const std::vector<std::uint8_t> b = read_bytes(path);
    return std::string(b.begin(), b.end());
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// Pixels of one colour in a rectangle (corners inclusive).
int pixels_of(const Snapshot& s, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += s.at(x, y) == colour;
    return n;
}

class FirstSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // As run-demo.sh does it: the generator on a directory of its own,
        // dated by the same clock as the program.
        const std::string command = std::string("DOCHAZKA_CLOCK='") + kToday + "' '" + DOCHAZKA_DEMO_EXE + "' '" +
                                    demo.path() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        for (const worker_entry& w : demogen::demo_workers(12345))
            if (w.ordinal_number > 0 && demogen::demo_worker_centre(w.ordinal_number - 1) == 1) office.push_back(w);
        ASSERT_GT(office.size(), 1u);
    }
    std::string month_file(const std::string& name) const { return demo.file("2026/12/" + name); }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(read_snapshot(snaps.file(name + ".png"), s)) << name;
        if (s.width != 640 || s.height != 480) {
            s.width = 640;
            s.height = 480;
            s.pixels.assign(640 * 480, 255);
        }
        return s;
    }
    // The line of the running month in the month list, which shows the
    // months of the year that have a directory, in order.
    int running_month_line() const {
        std::vector<int> months;
        for (const auto& e : fs::directory_iterator(demo.file("2026")))
            if (e.is_directory()) months.push_back(std::atoi(e.path().filename().c_str()));
        std::sort(months.begin(), months.end());
        return static_cast<int>(std::find(months.begin(), months.end(), 12) - months.begin());
    }

    TempDir demo, snaps, printer;
    std::vector<worker_entry> office;  // centre 1 in list order
};

TEST_F(FirstSteps, TheReadmesKeysDoWhatItSays) {
    const std::vector<std::uint8_t> passages_before = read_bytes(month_file("mz122026.dat"));
    ASSERT_FALSE(passages_before.empty());

    std::string script = "wait 300\n";
    // 1. Period: M and the running month's line, S and centre 1's row.
    script += "key m\nwait 300\nclick 196 " + std::to_string(90 + 10 * running_month_line()) + "\nwait 300\n";
    script += "key s\nwait 300\nclick 450 215\nwait 300\n";
    // 2. U: the closing screen.
    script += "key u\nwait 500\nsnap closing\n";
    // 3. Enter: the first worker's records; H and the code on the keypad.
    script += "key enter\nwait 500\n" + testing_support::demo_unlock() + "snap editor\n";
    // 4. The first passage: Enter, 0611 and Enter, Enter, Enter, A.
    script += "key enter\nwait 300\ntext 0611\nkey enter\nwait 300\nkey enter\nwait 300\nkey enter\nwait 300\n"
              "key a\nwait 500\n";
    // 5. V.
    script += "key v\nwait 300\n";
    // 6. Z, A, Esc; then every other worker: Down, Enter, Z, A, Esc.
    script += "key z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n";
    for (std::size_t i = 1; i < office.size(); ++i)
        script += "key down\nwait 100\nkey enter\nwait 500\nkey z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n";
    // 7. Z, A on the closing screen.
    script += "key z\nwait 200\nkey a\nwait 300\nsnap centre-closed\n";
    // 8. T, S (the highlighted worker into his file); T, Vsechno, S (the
    // centre); T, the name field, Shift-Del, Enter, S (the printer).
    script += "key t\nwait 300\nsnap print\nkey s\nwait 1000\n";
    script += "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n";
    script += "key t\nwait 300\nclick 430 308\nwait 300\nkey shift-del\nkey enter\nwait 300\nkey s\nwait 1000\n";
    // 9. D, D, S (DBF); D, V (VEMA).
    script += "key d\nwait 300\nsnap export\nkey d\nwait 300\nsnap dbf\nkey s\nwait 1000\n";
    script += "key d\nwait 300\nkey v\nwait 1000\n";
    // 10. Esc, Alt-X.
    script += "key esc\nwait 500\nkey alt-x\nwait 1000\n";

    const std::string printer_file = printer.file("lp.txt");
    const testing_support::RunResult r =
        run_headless(demo.path(), script, kToday, snaps.path(), {"DOCHAZKA_PRINTER=" + printer_file});
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The screens opened: the closing screen's worker list (white rows), the
    // record editor's yellow title bar, the print dialog "RIZENI TISKU", the
    // export choice and the DBF dialog (their light blue title bars).
    EXPECT_EQ(snap("closing").at(200, 420), 15);
    EXPECT_EQ(snap("editor").at(460, 106), 14);
    EXPECT_EQ(snap("print").at(530, 210), 9);
    EXPECT_EQ(snap("export").at(250, 208), 1);
    EXPECT_EQ(snap("dbf").at(530, 210), 9);
    // The closed centre's number on red in the period bar.
    EXPECT_GT(pixels_of(snap("centre-closed"), 332, 69, 358, 82, 4), 100);

    // 4. The correction, in the month's passage file: the same passages but
    // the first worker's first one, now at 6:11.
    const std::vector<std::uint8_t> passages_after = read_bytes(month_file("mz122026.dat"));
    ASSERT_EQ(passages_after.size(), passages_before.size());
    const std::vector<mz_entry> before = decode_mz_records(passages_before), after = decode_mz_records(passages_after);
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (std::vector<std::uint8_t>(passages_after.begin() + i * kMzRecordSize,
                                      passages_after.begin() + (i + 1) * kMzRecordSize) !=
            std::vector<std::uint8_t>(passages_before.begin() + i * kMzRecordSize,
                                      passages_before.begin() + (i + 1) * kMzRecordSize))
            changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u);
    const mz_entry& was = before[changed[0]];
    const mz_entry& now = after[changed[0]];
    EXPECT_EQ(now.ordinal_number, office[0].ordinal_number);
    EXPECT_EQ(std::vector<int>({now.hour, now.minute}), std::vector<int>({6, 11}));
    EXPECT_EQ(std::vector<int>({now.day, now.code, now.station}), std::vector<int>({was.day, was.code, was.station}));

    // 5. The first worker's month evaluated: his VEMA file, and worked
    // minutes in his sums, saved when he was closed.
    EXPECT_TRUE(fs::exists(month_file("vema/vm011.dat")));
    EXPECT_GT(testing_support::sums_record(read_bytes(month_file("suma01.DAT")), 0).worked, 0);

    // 6, 7. Every worker and the centre closed.
    const std::vector<std::uint8_t> idsety = read_bytes(month_file("IDSETY.DAT"));
    ASSERT_EQ(idsety.size(), static_cast<std::size_t>(kIdsetyFileSize));
    for (const worker_entry& w : office) {
        settings_entry e;
        codec::Reader rd(idsety.data() + idsety_record_offset(w.ordinal_number), kIdsetyRecSize);
        decode_idsety_rec(rd, e);
        EXPECT_EQ(e.close_flag, 'A') << w.personal_number;
    }
    const std::vector<std::uint8_t> sprac = read_bytes(month_file("SPRAC.DAT"));
    ASSERT_FALSE(sprac.empty());
    EXPECT_EQ(sprac[0], 'A');

    // 8. The highlighted (last) worker's sheet in tNNNNNNN.txt, the centre's
    // in ts1.txt, and the last one on the printer.
    const worker_entry& last = office.back();
    char sheet_name[16];
    std::snprintf(sheet_name, sizeof sheet_name, "t%07d.txt", last.personal_number);
    const std::string own = text_of(month_file(sheet_name));
    EXPECT_NE(own.find(worker_surname(last)), std::string::npos) << sheet_name;
    const std::string centre = text_of(month_file("ts1.txt"));
    EXPECT_EQ(count_of(centre, "\f"), static_cast<int>(office.size()));
    for (const worker_entry& w : office) EXPECT_NE(centre.find(worker_surname(w)), std::string::npos) << w.surname;
    const std::string paper = text_of(printer_file);
    EXPECT_EQ(count_of(paper, "Osobni cislo:"), 1) << "one sheet";
    EXPECT_NE(paper.find(std::to_string(last.personal_number)), std::string::npos);

    // 9. dbf1.dbf with a record per worker; vema01.csv beginning with its
    // first section.
    const std::vector<std::uint8_t> dbf = read_bytes(month_file("dbf1.dbf"));
    ASSERT_GE(dbf.size(), 33u);
    EXPECT_EQ(dbf[4] | dbf[5] << 8, static_cast<int>(office.size()));
    EXPECT_EQ(text_of(month_file("vema01.csv")).rfind("*f60\r\n", 0), 0u);
}

}  // namespace
