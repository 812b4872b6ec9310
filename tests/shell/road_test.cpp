// Whole roads through the built program, headless, on the demo program
// directory: a centre's month corrected, evaluated and closed worker by
// worker, the centre closed and its balances carried into the next month,
// worksheets printed and the exports written, and every register screen
// opened from the menu and left. The evidence is the files the program
// leaves behind and its exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/gen_workers.h"
#include "month/centre_records.h"
#include "month/passages.h"
#include "month/sums.h"
#include "platform/codec.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;

using testing_support::click_code;
const std::string kUnlock = testing_support::demo_unlock();
using testing_support::pick_month;

std::vector<worker_entry> centre_workers(int centre) {
    std::vector<worker_entry> out;
    const std::vector<worker_entry> all = demogen::demo_workers(12345);
    for (int r = 0; r < kRdpracRecords; ++r)
        if (demogen::demo_worker_centre(r) == centre) out.push_back(all[r]);
    return out;
}

using testing_support::sums_record;

settings_entry settings_of(const std::vector<std::uint8_t>& file, int ordinal) {
    settings_entry e;
    codec::Reader r(file.data() + idsety_record_offset(ordinal), kIdsetyRecSize);
    decode_idsety_rec(r, e);
    return e;
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

class RoadTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
    std::vector<std::uint8_t> bytes(const std::string& rel) { return read_bytes(path(rel)); }
    std::string text(const std::string& rel) {
        const std::vector<std::uint8_t> b = bytes(rel);
        return std::string(b.begin(), b.end());
    }
};

// Running month, first worker of the office: the first arrival moved from
// 7:16 to 6:10 and carried into the passage file, the month evaluated and
// the worker closed. The script ends inside the closing screen, so that the
// month copies that leaving the running month deletes are still there.
TEST_F(RoadTest, CorrectingEvaluatingAndClosingAWorkerOfTheRunningMonth) {
    const std::vector<std::uint8_t> passages_before = bytes("2026/12/mz122026.dat");
    const worker_entry first = centre_workers(1).front();

    const std::string script = "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n" + kUnlock +
                               // the time field of the first record, then the code and station menus
                               "key enter\nwait 300\ntext  610\nkey enter\nwait 300\nkey enter\nwait 300\n"
                               "key enter\nwait 300\n"
                               // "CHCETE ZMENIT TAKE V ORIGINALU ?"
                               "key a\nwait 500\n"
                               "key v\nwait 300\n"
                               // "CHCETE VYKONAT UZAVERKU ?"
                               "key z\nwait 200\nkey a\nwait 300\n"
                               "key esc\nwait 500\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 3) << r.err;  // the script used up in the closing screen

    // The passage file: the same number of passages, the old arrival replaced
    // by the new one and nothing else touched.
    const std::vector<std::uint8_t> passages_after = bytes("2026/12/mz122026.dat");
    ASSERT_EQ(passages_after.size(), passages_before.size());
    std::map<std::vector<std::uint8_t>, int> diff;
    for (std::size_t i = 0; i + kMzRecordSize <= passages_after.size(); i += kMzRecordSize) {
        ++diff[std::vector<std::uint8_t>(passages_after.begin() + i, passages_after.begin() + i + kMzRecordSize)];
        --diff[std::vector<std::uint8_t>(passages_before.begin() + i, passages_before.begin() + i + kMzRecordSize)];
    }
    std::vector<mz_entry> added, removed;
    for (const auto& [rec, n] : diff) {
        mz_entry e;
        codec::Reader rd(rec.data(), kMzRecordSize);
        decode_mz_rec(rd, e);
        if (n > 0) added.push_back(e);
        if (n < 0) removed.push_back(e);
    }
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(added[0].ordinal_number, first.ordinal_number);
    EXPECT_EQ(removed[0].ordinal_number, first.ordinal_number);
    EXPECT_EQ(std::vector<int>({added[0].day, added[0].hour, added[0].minute, added[0].code}),
              std::vector<int>({1, 6, 10, 15}));
    EXPECT_EQ(std::vector<int>({removed[0].day, removed[0].hour, removed[0].minute, removed[0].code}),
              std::vector<int>({1, 7, 16, 15}));

    // The worker's block of the centre record file: the corrected arrival
    // and the evaluated day (arrival, lunch out and back, departure).
    const std::vector<std::uint8_t> sx = bytes("2026/12/s01.DAT");
    ASSERT_GE(sx.size(), static_cast<std::size_t>(kSxBlockSize));
    sx_rec arrival, departure;
    {
        codec::Reader rd(sx.data(), kSxRecordSize);
        decode_sx_rec(rd, arrival);
        codec::Reader rd2(sx.data() + 3 * kSxRecordSize, kSxRecordSize);
        decode_sx_rec(rd2, departure);
    }
    EXPECT_EQ(departure.code, 16);
    EXPECT_EQ(arrival.ordinal_raw, first.ordinal_number);
    EXPECT_EQ(std::vector<int>({arrival.day, arrival.hour, arrival.minute, arrival.code}),
              std::vector<int>({1, 6, 10, 15}));
    EXPECT_EQ(arrival.time_flag, 'A');
    EXPECT_EQ(arrival.worked, 334);     // 6:10 to the lunch at 11:44
    EXPECT_EQ(departure.balance, 65);   // 8 h 65 min of work

    // The sums record and the worked days of list position 0.
    const suma_rec sums = sums_record(bytes("2026/12/suma01.DAT"), 0);
    EXPECT_EQ(sums.worked, 8448);
    EXPECT_EQ(sums.excused, 75);   // the doctor's visit on the 14th
    EXPECT_EQ(sums.balance, 999);  // November's 636 carried
    const std::vector<std::uint8_t> od = bytes("2026/12/od01.DAT");
    ASSERT_EQ(od.size(), static_cast<std::size_t>(kWorkedDaysFileSize));
    EXPECT_EQ(od[0] | od[1] << 8, 17);

    // The month's individual settings: this worker closed, the next one not.
    const std::vector<std::uint8_t> idsety = bytes("2026/12/IDSETY.DAT");
    ASSERT_EQ(idsety.size(), static_cast<std::size_t>(kIdsetyFileSize));
    EXPECT_EQ(settings_of(idsety, first.ordinal_number).close_flag, 'A');
    EXPECT_EQ(settings_of(idsety, centre_workers(1)[1].ordinal_number).close_flag, 'N');

    // The worker's VEMA file with its four section heads.
    const std::string vema = text("2026/12/vema/vm011.dat");
    for (const char* head : {"*f64\r\n\r\n", "*f60\r\n\r\n", "*f13\r\n\r\n", "*f50\r\n\r\n"})
        EXPECT_EQ(count_of(vema, head), 1) << head;
    EXPECT_NE(vema.find("110005,0,"), std::string::npos);
}

// November (closed in the demo) reopened, every worker of the office
// evaluated and closed, the centre closed again; then December opened: its
// new sums carry November's balances position by position.
TEST_F(RoadTest, ClosingAnEarlierMonthCarriesItsBalancesIntoTheNext) {
    const std::vector<worker_entry> workers = centre_workers(1);
    ASSERT_FALSE(workers.empty());
    std::string script = "wait 300\n" + pick_month(11) + "key u\nwait 500\n" +
                         // the demo's November is closed: "reopen" first
                         "key z\nwait 200\nkey a\nwait 300\n" + "key enter\nwait 500\n" + kUnlock;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        if (i > 0) script += "key down\nwait 100\nkey enter\nwait 500\n";
        // The demo closed each worker too: V first asks "CHCETE ZRUSIT UZAVERKU ?".
        script += "key v\nwait 300\nkey a\nwait 300\nkey z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n";
    }
    // "CHCETE UZAVRIT STREDISKO ?", then December.
    script += "key z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n" + pick_month(12) + "key u\nwait 500\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 3) << r.err;

    const std::vector<std::uint8_t> sprac = bytes("2026/11/SPRAC.DAT");
    ASSERT_EQ(sprac.size(), 32u);
    EXPECT_EQ(sprac[0], 'A');
    EXPECT_EQ(sprac[2], 'N');  // the plant has not closed November

    const std::vector<std::uint8_t> idsety = bytes("2026/11/IDSETY.DAT");
    ASSERT_EQ(idsety.size(), static_cast<std::size_t>(kIdsetyFileSize));
    for (const worker_entry& w : workers) EXPECT_EQ(settings_of(idsety, w.ordinal_number).close_flag, 'A');

    const std::vector<std::uint8_t> nov = bytes("2026/11/suma01.DAT"), dec = bytes("2026/12/suma01.DAT");
    ASSERT_EQ(nov.size(), static_cast<std::size_t>(kSumsFileSize));
    ASSERT_EQ(dec.size(), static_cast<std::size_t>(kSumsFileSize));
    int evaluated = 0;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        const suma_rec n = sums_record(nov, static_cast<int>(i)), d = sums_record(dec, static_cast<int>(i));
        evaluated += n.worked != 0;
        EXPECT_EQ(d.carried_balance, n.balance) << "position " << i;
        EXPECT_EQ(d.worked, 0) << "position " << i;
    }
    EXPECT_EQ(evaluated, static_cast<int>(workers.size()));  // every worker's month was saved evaluated
    // One worker by value: the first one's November balance.
    EXPECT_EQ(sums_record(nov, 0).balance, 636);
    EXPECT_EQ(sums_record(dec, 0).carried_balance, 636);
}

// From the closing screen, after the first worker was evaluated: the
// worksheets of the whole centre into a file, the DBF of the centre and the
// VEMA centre file.
TEST_F(RoadTest, WorksheetsAndExportsOfTheCentre) {
    const std::size_t worker_count = centre_workers(1).size();
    const std::string script = "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n" + kUnlock +
                               "key v\nwait 300\nkey esc\nwait 500\n"
                               // print control: all workers (ts1.txt), START
                               "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n"
                               // export choice: DBF, START; the end box names the open centre
                               "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\nkey space\nwait 300\n"
                               // export choice: VEMA
                               "key d\nwait 300\nkey v\nwait 1000\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 3) << r.err;

    // Worksheets: CR LF lines only, one form feed after every sheet.
    const std::string sheets = text("2026/12/ts1.txt");
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(count_of(sheets, "\n"), count_of(sheets, "\r\n"));
    EXPECT_EQ(count_of(sheets, "\f"), static_cast<int>(worker_count));
    EXPECT_EQ(sheets.back(), '\f');
    for (const worker_entry& w : centre_workers(1)) EXPECT_NE(sheets.find(w.surname), std::string::npos) << w.surname;

    // DBF: header consistent with the file, one record per worker, 0x1A at the end.
    const std::vector<std::uint8_t> dbf = bytes("2026/12/dbf1.dbf");
    ASSERT_GE(dbf.size(), 33u);
    EXPECT_EQ(dbf[0], 0x03);
    const std::uint32_t records = dbf[4] | dbf[5] << 8 | dbf[6] << 16 | static_cast<std::uint32_t>(dbf[7]) << 24;
    const int header_len = dbf[8] | dbf[9] << 8, record_len = dbf[10] | dbf[11] << 8;
    EXPECT_EQ(records, worker_count);
    // 32 bytes, a descriptor of 32 bytes per field, then 0x0D 0x00.
    ASSERT_GE(header_len, 34);
    EXPECT_EQ((header_len - 34) % 32, 0);
    EXPECT_EQ(dbf[static_cast<std::size_t>(header_len) - 2], 0x0D);
    EXPECT_EQ(dbf[static_cast<std::size_t>(header_len) - 1], 0x00);
    EXPECT_EQ(dbf[32 + 11], 'N');  // the first field, the year, is numeric
    EXPECT_EQ(dbf.size(), static_cast<std::size_t>(header_len) + records * record_len + 1);
    EXPECT_EQ(dbf.back(), 0x1A);

    // VEMA centre file: the four heads in their order, the evaluated worker's lines.
    const std::string vema = text("2026/12/vema01.csv");
    const std::size_t f60 = vema.find("*f60\r\n\r\n"), f64 = vema.find("*f64\r\n\r\n"), f50 = vema.find("*f50\r\n\r\n"),
                      f13 = vema.find("*f13\r\n\r\n");
    ASSERT_NE(f60, std::string::npos);
    EXPECT_EQ(f60, 0u);
    EXPECT_LT(f60, f64);
    EXPECT_LT(f64, f50);
    EXPECT_LT(f50, f13);
    EXPECT_NE(f13, std::string::npos);
    EXPECT_NE(vema.find("110005,0,"), std::string::npos);
}

// The register menu: every item opened and left, the menu back after each,
// NE, and Alt-X ends the program normally.
TEST_F(RoadTest, EveryRegisterScreenOpensAndReturnsToTheMenu) {
    std::string script = "wait 300\nkey e\nwait 300\n";
    for (const char* item : {"g", "d", "t", "e"}) script += std::string("key ") + item + "\nwait 500\nkey esc\nwait 500\n";
    // Heslo: the keypad runs out after 10 seconds, "NEPLATNE HESLO" waits for a key.
    script += "key h\nwait 500\nwait 11000\nkey space\nwait 300\n";
    for (const char* item : {"p", "f", "k"}) script += std::string("key ") + item + "\nwait 500\nkey esc\nwait 500\n";
    script += "wait 300\nsnap menu\nclick 345 345\nwait 300\nsnap closed\nkey alt-x\nwait 500\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 0) << r.err;

    testing_support::Snapshot menu, closed;
    ASSERT_TRUE(testing_support::read_snapshot(path("menu.png"), menu));
    ASSERT_TRUE(testing_support::read_snapshot(path("closed.png"), closed));
    EXPECT_EQ(menu.at(300, 160), 9);    // the menu's title bar: it is open again after the last screen
    EXPECT_EQ(closed.at(300, 160), 1);  // NE: the work area again
}

}  // namespace
