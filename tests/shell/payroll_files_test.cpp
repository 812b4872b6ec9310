// Payroll's files through the built program, headless, on the demo program
// directory: a surname with a star and non-ASCII letters through the VEMA
// centre file, and a stored time of more than two digits on the worksheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/gen_workers.h"
#include "month/centre_records.h"
#include "month/passages.h"
#include "month/sums.h"
#include "platform/gfx.h"
#include "support/screen_test_support.h"
#include "platform/codec.h"
#include "registers/workers.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::write_bytes;

std::string click_code(const std::string& digits) {
    std::string s;
    for (char c : digits) {
        const int d = c - '0';
        s += "click " + std::to_string(60 + 20 * (d % 5)) + " " + std::to_string(d < 5 ? 280 : 300) + "\n";
    }
    return s;
}
const std::string kUnlock = "key h\nwait 300\n" + click_code(std::to_string(demogen::kDemoDefaultPassword)) + "wait 300\n";
const std::string kNovember = "key m\nwait 300\nclick 196 189\nwait 300\n";

// The first demo worker of centre 1 (the first one of the closing screen).
int first_office_record() {
    for (int r = 0; r < kRdpracRecords; ++r)
        if (demogen::demo_worker_centre(r) == 1) return r;
    return -1;
}

class PayrollFiles : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
    std::string text(const std::string& rel) {
        const std::vector<std::uint8_t> b = read_bytes(path(rel));
        return std::string(b.begin(), b.end());
    }
    // Renames the worker in the worker file and in its month copies.
    void rename_worker(int record, const char* first_name, const char* surname) {
        for (const char* rel : {"PRACOV.DAT", "2026/11/PRACOV.DAT", "2026/12/PRACOV.DAT"}) {
            std::vector<std::uint8_t> b = read_bytes(path(rel));
            ASSERT_GE(b.size(), static_cast<std::size_t>((record + 1) * kPracovRecSize)) << rel;
            worker_entry w;
            codec::Reader in(b.data() + record * kPracovRecSize, kPracovRecSize);
            decode_pracov_rec(in, w);
            std::memset(w.first_name, 0, sizeof w.first_name);
            std::memset(w.surname, 0, sizeof w.surname);
            std::strncpy(w.first_name, first_name, kFirstNameLen - 1);
            std::strncpy(w.surname, surname, kSurnameLen - 1);
            std::vector<std::uint8_t> rec;
            codec::Writer out(rec);
            encode_pracov_rec(w, out);
            ASSERT_EQ(rec.size(), static_cast<std::size_t>(kPracovRecSize));
            std::copy(rec.begin(), rec.end(), b.begin() + record * kPracovRecSize);
            write_bytes(path(rel), b);
        }
    }
};

// "KONEČNÝ*A" (the letters in the screens' code page): the worker's VEMA
// file and the centre file carry the name byte for byte, the star with it.
TEST_F(PayrollFiles, StarInASurnameReachesTheVemaCentreFile) {
    const int record = first_office_record();
    ASSERT_GE(record, 0);
    const std::string surname = "KONE\xAC" "N\xED*A";
    rename_worker(record, "STANISLAV", surname.c_str());
    const std::string script = "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n" + kUnlock +
                               "key v\nwait 300\nkey esc\nwait 500\n"
                               // export choice: VEMA
                               "key d\nwait 300\nkey v\nwait 1000\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    const std::string name = "\"" + surname + " STANISLAV\"";
    const std::string worker = text("2026/12/vema/vm011.dat");
    EXPECT_NE(worker.find(name), std::string::npos) << worker;
    const std::string centre = text("2026/12/vema01.csv");
    ASSERT_FALSE(centre.empty());
    // Every line of the worker's sections is in the centre file unchanged.
    std::size_t lines = 0;
    for (std::size_t p = 0, e; (e = worker.find("\r\n", p)) != std::string::npos; p = e + 2) {
        const std::string line = worker.substr(p, e - p);
        if (line.empty() || line[0] == '*') continue;
        ++lines;
        EXPECT_NE(centre.find(line + "\r\n"), std::string::npos) << line;
    }
    EXPECT_GT(lines, 0u);
    EXPECT_NE(centre.find(name), std::string::npos);
}

// Running month, the first office worker: his code-2 passages replaced by a
// week of leave (7 to 11 December, a one-minute pair a day ending in code 2,
// "DOV", class 'Z' as the terminals deliver it). The code-sums window, the
// sums file, the worksheet and the DBF export all count five days.
TEST_F(PayrollFiles, LeaveWeekCountsDaysEverywhere) {
    const int record = first_office_record();
    ASSERT_GE(record, 0);
    const int ordinal = record + 1;
    const std::vector<std::uint8_t> before = read_bytes(path("2026/12/mz122026.dat"));
    std::vector<mz_entry> passages = decode_mz_records(before);
    ASSERT_FALSE(passages.empty());
    std::vector<mz_entry> kept;
    for (const mz_entry& e : passages) {
        const bool his = e.ordinal_number == ordinal && e.month == 12;
        if (his && (e.code == 2 || (e.day >= 7 && e.day <= 11))) continue;
        kept.push_back(e);
    }
    for (int d = 7; d <= 11; ++d) {
        for (int code : {15, 2}) {
            mz_entry e;
            e.station = 1;
            e.ordinal_number = static_cast<std::uint16_t>(ordinal);
            e.code = static_cast<std::uint8_t>(code);
            e.hour = 6;
            e.minute = static_cast<std::uint8_t>(code == 15 ? 0 : 1);
            e.day = static_cast<std::uint8_t>(d);
            e.month = 12;
            e.year = 26;
            kept.push_back(e);
        }
    }
    write_bytes(path("2026/12/mz122026.dat"), encode_mz_records(kept));

    const std::string script = "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n" + kUnlock +
                               "key v\nwait 300\nkey s\nsnap codesums\nkey esc\nwait 300\nkey esc\nwait 500\n"
                               // print control: all workers (ts1.txt), START
                               "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n"
                               // export choice: DBF, START
                               "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 3) << r.err;

    // The window: code 2 is the second row of the first column.
    testing_support::Snapshot snap;
    ASSERT_TRUE(testing_support::read_snapshot(path("codesums.png"), snap));
    ASSERT_EQ(gfx::init_graphics(), 0);
    EXPECT_TRUE(testing_support::screen::shows_text(snap.pixels.data(), 112, 148, 158, 160, 115, 148, "   5dni", 0, 11));
    gfx::close_graphics();

    // The sums file of list position 0.
    const std::vector<std::uint8_t> sums = read_bytes(path("2026/12/suma01.DAT"));
    ASSERT_EQ(sums.size(), static_cast<std::size_t>(kSumsFileSize));
    suma_rec rec;
    codec::Reader in(sums.data() + sums_record_offset(0), kSumaRecSize);
    decode_suma_rec(in, rec);
    EXPECT_EQ(rec.code_sums[1], 5);

    // The worksheet: the first sheet's ABSENCE_Z column.
    const std::string sheets = text("2026/12/ts1.txt");
    const std::size_t first_end = sheets.find('\f');
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_NE(sheets.substr(0, first_end).find("\r\nDOV:    5 dnu   "), std::string::npos) << sheets.substr(0, first_end);

    // The DBF file: field DOV_h of the first record holds 5, DOV_m 0.
    const std::vector<std::uint8_t> dbf = read_bytes(path("2026/12/dbf1.dbf"));
    ASSERT_GE(dbf.size(), 33u);
    const int header_len = dbf[8] | dbf[9] << 8;
    std::size_t offset = static_cast<std::size_t>(header_len) + 1;  // past the first record's deletion flag
    std::string dov_h, dov_m;
    for (std::size_t d = 32; d + 32 <= static_cast<std::size_t>(header_len) && dbf[d] != 0x0D; d += 32) {
        const std::string name(reinterpret_cast<const char*>(&dbf[d]), strnlen(reinterpret_cast<const char*>(&dbf[d]), 11));
        const int len = dbf[d + 16];
        const std::string value(reinterpret_cast<const char*>(&dbf[offset]), static_cast<std::size_t>(len));
        if (name == "DOV_h" || name == "DOV_H") dov_h = value;
        if (name == "DOV_m" || name == "DOV_M") dov_m = value;
        offset += static_cast<std::size_t>(len);
    }
    EXPECT_EQ(dov_h, "  5");
    EXPECT_EQ(dov_m, " 0");
}

// A record of November (closed, so its centre record file is never rebuilt)
// holding 123:04: the worksheet prints it whole.
TEST_F(PayrollFiles, StoredTimeOfThreeDigitsPrintsWhole) {
    // Opening the first worker builds November's centre record file.
    testing_support::RunResult r =
        run_headless(dir_.path(), "wait 300\n" + kNovember + "key u\nwait 500\nkey enter\nwait 500\nkey esc\nwait 500\n");
    EXPECT_EQ(r.exit_code, 3) << r.err;
    std::vector<std::uint8_t> sx = read_bytes(path("2026/11/s01.DAT"));
    ASSERT_GE(sx.size(), static_cast<std::size_t>(kSxBlockSize));
    sx_rec first;
    codec::Reader in(sx.data(), kSxRecordSize);
    decode_sx_rec(in, first);
    ASSERT_NE(first.code, 0);
    first.hour = 123;
    first.minute = 4;
    std::vector<std::uint8_t> rec;
    codec::Writer out(rec);
    encode_sx_rec(first, out);
    std::copy(rec.begin(), rec.end(), sx.begin());
    write_bytes(path("2026/11/s01.DAT"), sx);

    // Print control: all workers into ts1.txt, START.
    r = run_headless(dir_.path(), "wait 300\n" + kNovember +
                                      "key u\nwait 500\nkey t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n");
    EXPECT_EQ(r.exit_code, 3) << r.err;
    const std::string sheets = text("2026/11/ts1.txt");
    const std::size_t table = sheets.find("Pruchody");
    ASSERT_NE(table, std::string::npos);
    const std::size_t line = sheets.find("\r\n", sheets.find("\r\n", table) + 2) + 2;  // past the rule
    char label[8];
    std::snprintf(label, sizeof label, "%2d ", first.day);
    EXPECT_EQ(sheets.substr(line, 3), label);
    EXPECT_EQ(sheets.substr(line + 8, 6), "123:04") << sheets.substr(line, 125);
}

}  // namespace
