// Payroll's files and the month closing through the built program, headless,
// on the demo program directory: a surname with a star and non-ASCII letters
// through the VEMA centre file, a worker's VEMA file that cannot be opened, a
// stored time of more than two digits on the worksheet, a worker closed
// without an evaluation of his own, and Delete after an insertion carried into
// the passage file.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/demogen.h"
#include "demogen/gen_workers.h"
#include "month/centre_records.h"
#include "month/passages.h"
#include "month/sums.h"
#include "screens/evaluation/sums_view.h"
#include "platform/gfx.h"
#include "support/screen_test_support.h"
#include "platform/codec.h"
#include "registers/workers.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::Snapshot;
using testing_support::write_bytes;

using testing_support::click_code;
const std::string kUnlock = testing_support::demo_unlock();
const std::string kNovember = "key m\nwait 300\nclick 196 189\nwait 300\n";
const std::string kDecember = "key m\nwait 300\nclick 196 199\nwait 300\n";
// From the main screen into the closing screen, the first worker's records
// opened and their lock opened.
const std::string kFirstWorkerUnlocked = "key u\nwait 500\nkey enter\nwait 500\n" + kUnlock;

Snapshot snapshot_of(const std::string& file) {
    Snapshot s;
    EXPECT_TRUE(testing_support::read_snapshot(file, s)) << file;
    return s;
}

// Pixels of an error box's red where its left part stands.
int error_red(const Snapshot& s) {
    int n = 0;
    for (int y = 150; y <= 250; ++y)
        for (int x = 150; x <= 300; ++x) n += s.at(x, y) == 12;
    return n;
}

using testing_support::sums_record;

// December's passages of a passage file as (ordinal, month, day, hour,
// minute, code, station), sorted.
std::vector<std::vector<int>> december(const std::vector<std::uint8_t>& file) {
    std::vector<std::vector<int>> out;
    for (const mz_entry& e : decode_mz_records(file))
        if (e.month == 12) out.push_back({e.ordinal_number, e.month, e.day, e.hour, e.minute, e.code, e.station});
    std::sort(out.begin(), out.end());
    return out;
}

// The lines of a VEMA file that are not section heads or empty.
std::vector<std::string> vema_lines(const std::string& file) {
    std::vector<std::string> out;
    for (std::size_t p = 0, e; (e = file.find("\r\n", p)) != std::string::npos; p = e + 2) {
        const std::string line = file.substr(p, e - p);
        if (!line.empty() && line[0] != '*') out.push_back(line);
    }
    return out;
}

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

// November reopened and every worker of the office closed, either with Z
// right after his records were opened (never evaluated) or with V first; the
// centre closed and December opened. Both ways December carries the same
// balance for every position, and it is the balance the editor's sums line
// shows once V has run. Right after opening, the line does not show it yet.
TEST_F(PayrollFiles, ClosingRightAfterOpeningCarriesTheRealBalanceIntoTheNextMonth) {
    int office = 0;
    for (int r = 0; r < kRdpracRecords; ++r) office += demogen::demo_worker_centre(r) == 1;
    ASSERT_GT(office, 1);
    struct Route {
        const char* name;
        std::string before_close;
    } routes[] = {{"Z right after opening", ""}, {"V, then Z", "key v\nwait 300\n"}};
    std::vector<std::vector<int>> carried;  // December's carried balances by list position, per route
    std::vector<Snapshot> before_close, closed;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        testing_support::TempDir dir;
        ASSERT_TRUE(demogen::generate(dir.path(), {}));
        // The office's November as delivered: the demo's evaluation of it
        // (record file, sums, worked days, the closed workers' settings copy)
        // taken away, so that only the closing evaluates.
        for (const char* f : {"s01.DAT", "suma01.DAT", "od01.DAT", "IDSETY.DAT"})
            ASSERT_EQ(std::remove(dir.file(std::string("2026/11/") + f).c_str()), 0) << f;
        // The demo's November is closed: "CHCETE ZRUSIT UZAVRENI STREDISKA ?" first.
        std::string script = "wait 300\n" + kNovember + "key u\nwait 500\nkey z\nwait 200\nkey a\nwait 300\n" +
                             "key enter\nwait 500\n" + kUnlock;
        for (int i = 0; i < office; ++i) {
            if (i > 0) script += "key down\nwait 100\nkey enter\nwait 500\n";
            script += route.before_close;
            if (i == 0) script += "snap before_close\n";
            // "CHCETE VYKONAT UZAVERKU ?"
            script += "key z\nwait 200\nkey a\nwait 300\n";
            if (i == 0) script += "snap closed\n";
            script += "key esc\nwait 500\n";
        }
        // "CHCETE UZAVRIT STREDISKO ?", then December's closing screen.
        script += "key z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n" + kDecember + "key u\nwait 500\n";
        const testing_support::RunResult r = run_headless(dir.path(), script);
        EXPECT_EQ(r.exit_code, 3) << r.err;

        const std::vector<std::uint8_t> sprac = read_bytes(dir.file("2026/11/SPRAC.DAT"));
        ASSERT_EQ(sprac.size(), 32u);
        EXPECT_EQ(sprac[0], 'A') << "the office closed, so every worker was";
        const std::vector<std::uint8_t> dec = read_bytes(dir.file("2026/12/suma01.DAT"));
        ASSERT_EQ(dec.size(), static_cast<std::size_t>(kSumsFileSize));
        std::vector<int> c;
        for (int i = 0; i < office; ++i) c.push_back(sums_record(dec, i).carried_balance);
        carried.push_back(c);
        before_close.push_back(snapshot_of(dir.file("before_close.png")));
        closed.push_back(snapshot_of(dir.file("closed.png")));
    }
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0], carried[1]);
    EXPECT_NE(carried[1][0], 0);

    // The balance column of the editor's sums line (the first worker).
    const std::string shown = format_balance_column(static_cast<std::int16_t>(carried[1][0]));
    ASSERT_EQ(gfx::init_graphics(), 0);
    auto shows_balance = [&](const Snapshot& s) {
        const bool agrees = s.at(100, 452) == 15;
        return testing_support::screen::shows_text(s.pixels.data(), 358, 439, 409, 452, 363, 440, shown,
                                                   agrees ? 0 : 14, agrees ? 15 : 4);
    };
    EXPECT_TRUE(shows_balance(before_close[1])) << "after V";
    EXPECT_FALSE(shows_balance(before_close[0])) << "right after opening";
    EXPECT_TRUE(shows_balance(closed[0])) << "after Z alone";
    gfx::close_graphics();
}

// Running month, the first office worker: a passage typed on the 1st at 10:00
// and carried into the passage file sorts in behind the 7:16 arrival,
// whichever row it was typed on. The Delete that follows removes that passage
// (typed on the PC: no question about the original): the passage file holds
// again exactly the terminals' passages, and so does his block. Each road is
// also run without the Delete, to show the carry took place.
TEST_F(PayrollFiles, DeleteAfterAnInsertionCarriedRemovesTheInsertedPassage) {
    const int ordinal = first_office_record() + 1;
    ASSERT_GT(ordinal, 0);
    const std::vector<int> typed = {ordinal, 12, 1, 10, 0, 1, 17};
    struct Case {
        const char* name;
        const char* to_insert;  // the cursor's way to the insertion
    } cases[] = {{"Insert before the 1st's 7:16", "key ins\nwait 300\n"},
                 {"I after the 1st's lunch", "key down\nwait 100\nkey i\nwait 300\n"}};
    // The record dialog: the 1st, 10:00, code 1 from the code menu, the station
    // menu left with Esc; "CHCETE VLOZIT TAKE DO ORIGINALU ?" ANO.
    const std::string carry = "text 1\nkey enter\nwait 300\ntext 10:00\nkey enter\nwait 300\n"
                              "key space\nwait 300\nkey esc\nwait 300\nkey a\nwait 500\n";
    // Delete, "CHCETE SMAZAT ZAZNAM ?" ANO.
    const std::string del = "key del\nwait 300\nkey a\nwait 500\n";
    for (const Case& c : cases) {
        for (const bool deleted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deleted ? ", Delete" : ""));
            testing_support::TempDir dir;
            ASSERT_TRUE(demogen::generate(dir.path(), {}));
            // December's passages (the carry's sort moves November's last
            // ones into November's file).
            std::vector<std::vector<int>> want = december(read_bytes(dir.file("2026/12/mz122026.dat")));
            // His 1st as the terminals delivered it: 7:16 arrival, 15:45 departure.
            for (const std::vector<int>& p : {std::vector<int>{ordinal, 12, 1, 7, 16, 15, 0}, {ordinal, 12, 1, 15, 45, 16, 0}})
                ASSERT_TRUE(std::binary_search(want.begin(), want.end(), p));
            if (!deleted) {
                want.push_back(typed);
                std::sort(want.begin(), want.end());
            }

            // Back to the closing screen at the end, which saves his block.
            const testing_support::RunResult r = run_headless(
                dir.path(), "wait 300\n" + kFirstWorkerUnlocked + c.to_insert + carry + (deleted ? del : "") +
                                "key esc\nwait 500\n");
            EXPECT_EQ(r.exit_code, 3) << r.err;

            EXPECT_EQ(december(read_bytes(dir.file("2026/12/mz122026.dat"))), want);
            // His block, the first of the centre record file.
            const std::vector<std::uint8_t> sx = read_bytes(dir.file("2026/12/s01.DAT"));
            ASSERT_GE(sx.size(), static_cast<std::size_t>(kSxBlockSize));
            std::vector<std::vector<int>> block;
            for (int k = 0; k < kMonthRecords; ++k) {
                sx_rec rec;
                codec::Reader in(sx.data() + k * kSxRecordSize, kSxRecordSize);
                decode_sx_rec(in, rec);
                if (rec.code == 0) break;
                block.push_back({ordinal, rec.month, rec.day, rec.hour, rec.minute, rec.code, rec.station});
            }
            std::vector<std::vector<int>> his;
            for (const std::vector<int>& p : want)
                if (p[0] == ordinal) his.push_back(p);
            std::sort(block.begin(), block.end());
            EXPECT_EQ(block, his);
        }
    }
}

// Three office workers evaluated (each V writes his VEMA file), the second
// one closed; then his file cannot be opened (a socket stands in its place).
// The VEMA export names that file and him in its box, joins the others into
// the centre file, and the program goes on: the box closes with a key, the
// closing screen is left and Alt-X ends the program normally.
TEST_F(PayrollFiles, AWorkerVemaFileThatCannotBeOpenedIsNamedAndTheOthersAreJoined) {
    std::string script = "wait 300\n" + kFirstWorkerUnlocked + "key v\nwait 300\nkey esc\nwait 500\n";
    for (int i = 1; i < 3; ++i)
        script += std::string("key down\nwait 100\nkey enter\nwait 500\nkey v\nwait 300\n") +
                  (i == 1 ? "key z\nwait 200\nkey a\nwait 300\n" : "") + "key esc\nwait 500\n";
    testing_support::RunResult r = run_headless(dir_.path(), script);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("2026/12/vema"))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    const std::string first = text("2026/12/vema/" + names[0]), second = text("2026/12/vema/" + names[1]),
                      third = text("2026/12/vema/" + names[2]);

    const std::string unreadable = path("2026/12/vema/" + names[1]);
    ASSERT_TRUE(std::filesystem::remove(unreadable));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(unreadable.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, unreadable.c_str());
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(sock);

    // The export choice: VEMA.
    r = run_headless(dir_.path(), "wait 300\nkey u\nwait 500\nkey d\nwait 300\nkey v\nwait 1000\nsnap box\n"
                                  "key space\nwait 500\nsnap after\nkey esc\nwait 500\nkey alt-x\nwait 500\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;

    const Snapshot box = snapshot_of(path("box.png")), after = snapshot_of(path("after.png"));
    ASSERT_EQ(gfx::init_graphics(), 0);
    EXPECT_TRUE(testing_support::screen::shows_text(box.pixels.data(), 165, 199, 305, 212, 170, 200,
                                                    "CHYBA OTEVRENI SOUBORU", 14, 12));
    EXPECT_TRUE(testing_support::screen::shows_text(box.pixels.data(), 165, 214, 305, 227, 170, 215,
                                                    "   vema\\" + names[1], 14, 12));
    // The worker whose lines the centre file lacks: the second of the office.
    const std::vector<worker_entry> demo = demogen::demo_workers(12345);
    const worker_entry* closed = nullptr;
    int seen = 0;
    for (const worker_entry& e : demo)
        if (e.ordinal_number != 0 && e.centre == 1 && seen++ == 1) closed = &e;
    ASSERT_NE(closed, nullptr);
    const std::string left_out = "VE vema01.csv CHYBI: " + std::to_string(closed->personal_number) + " " +
                                 worker_surname(*closed) + " " + worker_first_name(*closed);
    EXPECT_TRUE(testing_support::screen::shows_text(box.pixels.data(), 165, 229, 170 + 6 * static_cast<int>(left_out.size()),
                                                    242, 170, 230, left_out, 14, 12));
    gfx::close_graphics();
    EXPECT_EQ(error_red(after), 0);

    // The centre file: the four heads once, the lines of every other
    // worker's file (the ones never evaluated were evaluated for it), none
    // of the second's own.
    const std::string centre = text("2026/12/vema01.csv");
    for (const char* head : {"*f60\r\n\r\n", "*f64\r\n\r\n", "*f50\r\n\r\n", "*f13\r\n\r\n"})
    {
        EXPECT_NE(centre.find(head), std::string::npos) << head;
        EXPECT_EQ(centre.find(head), centre.rfind(head)) << head;
    }
    std::string others;
    for (const auto& e : std::filesystem::directory_iterator(path("2026/12/vema")))
        if (e.path().filename() != names[1]) others += text("2026/12/vema/" + e.path().filename().string());
    EXPECT_NE(others.find(first), std::string::npos);
    EXPECT_NE(others.find(third), std::string::npos);
    std::size_t lines = 0;
    for (const std::string& line : vema_lines(others)) {
        EXPECT_NE(centre.find(line + "\r\n"), std::string::npos) << line;
        ++lines;
    }
    EXPECT_EQ(vema_lines(centre).size(), lines);
    int own = 0;
    for (const std::string& line : vema_lines(second)) {
        if (others.find(line) != std::string::npos) continue;
        ++own;
        EXPECT_EQ(centre.find(line), std::string::npos) << line;
    }
    EXPECT_GT(own, 0);
}

}  // namespace
