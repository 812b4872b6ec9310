// The DBF export and the worksheets of the monthly closing screen through the
// built program, headless, on demo program directories changed where each
// case needs it: centres without workers between and before others, the
// centre record file missing right after the closing screen is entered,
// numbers too wide for their fields, negative minutes and names with bytes
// above 127. Every DBF file written here is also read by the dBASE readers
// payroll uses (GDAL's ogrinfo, shapelib's dbfdump, dbview, python3-dbfread):
// each must show every value as the file's bytes give it, the names as the
// screens show them, and an overflowing number as no value.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "demogen/gen_workers.h"
#include "month/centre_records.h"
#include "month/passages.h"
#include "month/sums.h"
#include "platform/codec.h"
#include "platform/fonts.h"
#include "platform/gfx.h"
#include "registers/workers.h"
#include "support/screen_test_support.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::Snapshot;

// ---- the file and its readers ----

// A value a reader shows as none (an overflowing number).
const std::string kNone = "<none>";

struct DbfTable {
    std::vector<std::string> names;
    std::vector<char> types;
    std::vector<int> lengths;
    std::vector<std::vector<std::string>> rows;
    int column(const std::string& name) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        ADD_FAILURE() << "no field " << name;
        return 0;
    }
    const std::string& at(std::size_t row, const std::string& name) const { return rows.at(row).at(column(name)); }
};

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The bytes as the screens show them (code page 437), in UTF-8.
std::string cp437_utf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        const std::uint32_t cp = c < 0x80 ? c : gfx::cp437_to_unicode(c);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool all_stars(const std::string& s) { return !s.empty() && s.find_first_not_of('*') == std::string::npos; }

// The file as its bytes give it: each field without its blanks, texts in
// UTF-8 through code page 437, a number field of '*' as no value.
DbfTable table_from_bytes(const std::vector<std::uint8_t>& f) {
    DbfTable t;
    if (f.size() < 32) return t;
    const std::uint32_t records = f[4] | f[5] << 8 | f[6] << 16 | static_cast<std::uint32_t>(f[7]) << 24;
    const std::size_t header = f[8] | f[9] << 8, length = f[10] | f[11] << 8;
    for (std::size_t d = 32; d + 32 <= header && f[d] != 0x0D; d += 32) {
        t.names.emplace_back(reinterpret_cast<const char*>(&f[d]), strnlen(reinterpret_cast<const char*>(&f[d]), 11));
        t.types.push_back(static_cast<char>(f[d + 11]));
        t.lengths.push_back(f[d + 16]);
    }
    for (std::uint32_t r = 0; r < records && header + (r + 1) * length <= f.size(); ++r) {
        std::size_t at = header + r * length + 1;
        std::vector<std::string> row;
        for (std::size_t i = 0; i < t.names.size(); ++i) {
            const std::string raw(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at + t.lengths[i]));
            at += t.lengths[i];
            row.push_back(t.types[i] == 'N' && all_stars(raw) ? kNone : trim(cp437_utf8(raw)));
        }
        t.rows.push_back(row);
    }
    return t;
}

// Runs a command; its standard output, and its exit status in status.
std::string run_command(const std::string& command, int& status) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = ::pclose(p);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = line.find(sep, at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return out;
        at = end + 1;
    }
}

struct Reader {
    const char* name;
    const char* tool;     // the program that must be installed
    const char* package;  // the Debian package that brings it
    // The records as the reader shows them, values without their blanks and
    // its mark of no value as kNone. The file's names are given for readers
    // that show no names.
    std::function<std::vector<std::vector<std::string>>(const std::string& path, const DbfTable& file)> read;
};

// ogrinfo: "OGRFeature(layer):N", then "  name (Type) = value"; "(null)".
std::vector<std::vector<std::string>> read_ogrinfo(const std::string& path, const DbfTable& file) {
    int status = 0;
    const std::string out = run_command("ogrinfo -q -al '" + path + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(out)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            rows.emplace_back();
            continue;
        }
        const std::size_t eq = line.find(") = ");
        if (rows.empty() || line.rfind("  ", 0) != 0 || eq == std::string::npos) continue;
        const std::string name = line.substr(2, line.rfind(" (", eq) - 2);
        EXPECT_EQ(name, file.names.at(rows.back().size()));
        const std::string value = line.substr(eq + 4);
        rows.back().push_back(value == "(null)" ? kNone : trim(value));
    }
    return rows;
}

// dbfdump -m: "Record: N", then "name: value" (the bytes as stored); "(NULL)".
std::vector<std::vector<std::string>> read_dbfdump(const std::string& path, const DbfTable& file) {
    int status = 0;
    const std::string out = run_command("dbfdump -m '" + path + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(out)) {
        if (line.rfind("Record: ", 0) == 0) {
            rows.emplace_back();
            continue;
        }
        if (rows.empty() || line.empty() || rows.back().size() >= file.names.size()) continue;
        const std::string head = file.names[rows.back().size()] + ":";
        EXPECT_EQ(line.rfind(head, 0), 0u) << line;
        const std::string value = trim(cp437_utf8(line.substr(std::min(line.size(), head.size()))));
        rows.back().push_back(value == "(NULL)" ? kNone : value);
    }
    return rows;
}

// dbview -b -t: one line a record, fields between tabs (the bytes as
// stored); an overflowing number shows its asterisks, the dBASE mark.
std::vector<std::vector<std::string>> read_dbview(const std::string& path, const DbfTable& file) {
    int status = 0;
    const std::string out = run_command("dbview -b -t -d \"$(printf '\\t')\" '" + path + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(out)) {
        std::vector<std::string> fields = split(line, '\t');
        if (fields.size() == file.names.size() + 1 && fields.back().empty()) fields.pop_back();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i] = trim(cp437_utf8(fields[i]));
            if (i < file.types.size() && file.types[i] == 'N' && all_stars(fields[i])) fields[i] = kNone;
        }
        rows.push_back(fields);
    }
    return rows;
}

// dbfread, with the encoding the file's language driver gives: the names,
// then one line a record; None for no value.
std::vector<std::vector<std::string>> read_dbfread(const std::string& path, const DbfTable& file) {
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1])\n"
        "print('\\t'.join(t.field_names))\n"
        "for r in t:\n"
        "    print('\\t'.join('" + kNone + "' if v is None else str(v).strip(' ') for v in r.values()))\n";
    const std::string script_path = path + ".py";
    testing_support::write_bytes(script_path, std::vector<std::uint8_t>(script.begin(), script.end()));
    int status = 0;
    const std::string out =
        run_command("PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script_path + "' '" + path + "' 2>&1", status);
    std::remove(script_path.c_str());
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> lines = lines_of(out);
    std::vector<std::vector<std::string>> rows;
    if (lines.empty()) return rows;
    EXPECT_EQ(split(lines[0], '\t'), file.names);
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(split(lines[i], '\t'));
    return rows;
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> list = {
        {"ogrinfo", "ogrinfo", "gdal-bin", read_ogrinfo},
        {"dbfdump", "dbfdump", "shapelib", read_dbfdump},
        {"dbview", "dbview", "dbview", read_dbview},
        {"dbfread", "/usr/bin/python3", "python3-dbfread", read_dbfread},
    };
    return list;
}

bool tool_present(const Reader& r) {
    int status = 0;
    if (std::string(r.name) == "dbfread") {
        run_command("/usr/bin/python3 -c 'import dbfread' 2>&1", status);
    } else {
        run_command(std::string("command -v ") + r.tool + " 2>&1", status);
    }
    return status == 0;
}

// Every reader shows the file as its bytes give it.
void expect_readers_agree(const std::string& path, const DbfTable& file) {
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(tool_present(r)) << r.name << " is missing: scripts/install-deps.sh installs the Debian package "
                                     << r.package;
        const std::vector<std::vector<std::string>> rows = r.read(path, file);
        ASSERT_EQ(rows.size(), file.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], file.rows[i]) << "record " << i;
    }
}

// ---- the program directory ----

const std::string kEnterClosing = "wait 300\nkey u\nwait 500\n";
// Export choice, DBF, all centres, START.
const std::string kExportAll = "key d\nwait 300\nkey d\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n";
// Export choice, DBF, the current centre, START.
const std::string kExportCentre = "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\n";

// Pixels of the ERROR box's red in the area where its left part stands.
int error_red(const Snapshot& s, int x1 = 150, int x2 = 300) {
    int n = 0;
    for (int y = 150; y <= 250; ++y)
        for (int x = x1; x <= x2; ++x) n += s.at(x, y) == 12;
    return n;
}

// A line of the ERROR box (text2 at y 215, text3 at y 230) shows text.
::testing::AssertionResult shows_box_line(const Snapshot& s, int y, const std::string& text) {
    if (gfx::init_graphics() != 0) return ::testing::AssertionFailure() << "no graphics";
    const ::testing::AssertionResult r = testing_support::screen::shows_text(
        s.pixels.data(), 165, y - 1, 170 + 6 * static_cast<int>(text.size()), y + 12, 170, y, text, 14, 12);
    gfx::close_graphics();
    return r;
}

class DbfExportRoad : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
        workers_ = demogen::demo_workers(12345);
    }
    // Writes the worker file of the program directory and of both months.
    void write_workers() {
        std::vector<std::uint8_t> bytes;
        codec::Writer w(bytes);
        for (const worker_entry& e : workers_) encode_pracov_rec(e, w);
        for (const char* p : {"PRACOV.DAT", "2026/11/PRACOV.DAT", "2026/12/PRACOV.DAT"})
            testing_support::write_bytes(path(p), bytes);
    }
    void move_centre(int from, int to) {
        for (worker_entry& e : workers_)
            if (e.centre == from) e.centre = static_cast<std::uint8_t>(to);
    }
    // The i-th worker (list position) of a centre.
    worker_entry& worker(int centre, int position) {
        int seen = 0;
        for (worker_entry& e : workers_)
            if (e.ordinal_number != 0 && e.centre == centre && seen++ == position) return e;
        throw std::out_of_range("no such worker");
    }
    std::vector<std::uint8_t> bytes(const std::string& rel) { return read_bytes(path(rel)); }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
    // Runs the program in the running month (December 2026).
    void run(const std::string& script) {
        const testing_support::RunResult r = run_headless(dir_.path(), script);
        EXPECT_EQ(r.exit_code, 3) << r.err;  // the script used up, nothing stuck
    }

    std::vector<worker_entry> workers_;
};

std::vector<int> column_numbers(const DbfTable& t, const std::string& name) {
    std::vector<int> out;
    for (std::size_t r = 0; r < t.rows.size(); ++r) out.push_back(std::stoi(t.at(r, name)));
    return out;
}

// ---- every centre that has workers ----

TEST_F(DbfExportRoad, AllCentresWriteEveryCentreWithWorkersInCentreOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves;   // centre from -> to
        std::vector<std::pair<int, int>> blocks;  // centre, records, in file order
    } cases[] = {
        {"centres 2 and 4 empty between others", {{2, 5}}, {{1, 13}, {3, 475}, {5, 12}}},
        {"centres 2, 4 .. 31 empty, the last centre used", {{2, 32}}, {{1, 13}, {3, 475}, {32, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workers_ = demogen::demo_workers(12345);
        for (auto [from, to] : c.moves) move_centre(from, to);
        write_workers();
        std::remove(path("2026/12/dbfxx.dbf").c_str());
        run(kEnterClosing + kExportAll + "snap told\nkey space\nwait 300\nsnap after\n");
        const std::vector<std::uint8_t> f = bytes("2026/12/dbfxx.dbf");
        const DbfTable t = table_from_bytes(f);
        ASSERT_FALSE(t.rows.empty());
        std::vector<int> want;
        std::string open_centres = "STREDISKA:";
        for (auto [centre, n] : c.blocks) {
            want.insert(want.end(), static_cast<std::size_t>(n), centre);
            open_centres += " " + std::to_string(centre);
        }
        EXPECT_EQ(column_numbers(t, "str"), want);
        // The one box, at the end: the exported centres, none of them closed.
        EXPECT_TRUE(shows_box_line(snap("told"), 215, open_centres));
        EXPECT_EQ(error_red(snap("after")), 0);
        // The running month: the record files made for the other centres
        // are not left to stand for their next runs; the own one stays.
        for (auto [centre, n] : c.blocks) {
            std::string p = centre_record_path(2026, 12, centre);
            std::replace(p.begin(), p.end(), '\\', '/');
            EXPECT_EQ(bytes(p).size(), centre == 1 ? static_cast<std::size_t>(n) * kSxBlockSize : 0u) << centre;
        }
        expect_readers_agree(path("2026/12/dbfxx.dbf"), t);
    }
}

// ---- right after entering the closing screen ----

TEST_F(DbfExportRoad, RunsRightAfterEnteringTheClosingScreenReadWhatOpeningWouldBuild) {
    write_workers();
    const std::size_t office = 13;
    // The running month: no worker opened, no centre record file yet. The
    // end box names the centre, which is open.
    run(kEnterClosing + kExportCentre + "snap told\nkey space\nwait 300\nsnap after\n");
    EXPECT_TRUE(shows_box_line(snap("told"), 215, "STREDISKA: 1"));
    EXPECT_EQ(error_red(snap("after")), 0);
    const std::string records_file = centre_record_path(2026, 12, 1);
    std::string host_records = records_file;
    std::replace(host_records.begin(), host_records.end(), '\\', '/');
    std::vector<std::uint8_t> built = bytes(host_records);
    ASSERT_EQ(built.size(), office * kSxBlockSize);
    DbfTable first = table_from_bytes(bytes("2026/12/dbf1.dbf"));
    ASSERT_EQ(first.rows.size(), office);

    // The file now there holds a correction: the first worker's first record
    // an arrival of Tuesday the 1st with 600 worked minutes in shift 1, his
    // block as the record editor saves an evaluated month (every record his,
    // none unmarked). Print and export read it as it is: neither builds it
    // anew nor evaluates it.
    sx_rec r;
    r.station = 0;
    r.ordinal_raw = static_cast<std::uint16_t>(worker(1, 0).ordinal_number);
    r.code = 15;
    r.hour = 6;
    r.day = 1;
    r.month = 12;
    r.year = 26;
    r.worked = 600;
    r.shift = 1;
    r.error_mark = ' ';
    std::vector<std::uint8_t> rec;
    codec::Writer w(rec);
    encode_sx_rec(r, w);
    std::copy(rec.begin(), rec.end(), built.begin());
    for (std::size_t k = 0; k < static_cast<std::size_t>(kMonthRecords); ++k) {
        built[k * kSxRecordSize + 1] = static_cast<std::uint8_t>(r.ordinal_raw & 0xFF);
        built[k * kSxRecordSize + 2] = static_cast<std::uint8_t>(r.ordinal_raw >> 8);
        built[k * kSxRecordSize + 12] = ' ';
    }
    testing_support::write_bytes(path(host_records), built);
    run(kEnterClosing + kExportCentre + "key space\nwait 300\n" +
        "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\nsnap after\n");
    EXPECT_EQ(bytes(host_records), built);
    const DbfTable second = table_from_bytes(bytes("2026/12/dbf1.dbf"));
    ASSERT_EQ(second.rows.size(), office);
    EXPECT_EQ(second.at(0, "prac_d_1h"), "10");
    // The month as built was never evaluated: the first export evaluated it.
    EXPECT_NE(first.at(0, "prac_d_1h"), "0");
    const std::vector<std::uint8_t> sheets = bytes("2026/12/ts1.txt");
    const std::string text(sheets.begin(), sheets.end());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), static_cast<long>(office));
    EXPECT_EQ(error_red(snap("after")), 0);

    // November, not the running month: the sheets of the whole centre.
    run("wait 300\nkey m\nwait 300\nclick 196 189\nwait 300\n" + kEnterClosing +
        "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\nsnap after\n");
    const std::vector<std::uint8_t> nov = bytes("2026/11/ts1.txt");
    EXPECT_EQ(std::count(nov.begin(), nov.end(), '\f'), static_cast<long>(office));
    for (int i = 0; i < static_cast<int>(office); ++i) {
        const std::string surname = worker_surname(worker(1, i));
        EXPECT_NE(std::search(nov.begin(), nov.end(), surname.begin(), surname.end()), nov.end()) << surname;
    }
    EXPECT_EQ(bytes("2026/11/s01.DAT").size(), office * kSxBlockSize);
    EXPECT_EQ(error_red(snap("after")), 0);
}

TEST_F(DbfExportRoad, WorkersThatCannotBeReadAreToldInOneBox) {
    // No passage file to build the centre record file from: the builder's
    // box, then one box for the whole centre, each closed by one key.
    write_workers();
    std::remove(path("2026/12/mz122026.dat").c_str());
    run(kEnterClosing + kExportCentre + "snap builder\nkey space\nwait 300\nsnap count\nkey space\nwait 300\nsnap after\n");
    // The count box is wider than the builder's: its first line is longer.
    EXPECT_GT(error_red(snap("builder")), 1000);
    EXPECT_EQ(error_red(snap("builder"), 330, 360), 0);
    EXPECT_GT(error_red(snap("count"), 330, 360), 100);
    EXPECT_EQ(error_red(snap("after")), 0);
    EXPECT_FALSE(testing_support::read_bytes(path("2026/12/dbf1.dbf")).size() > 0);
}

// ---- numbers too wide, negative minutes, names above 127 ----

TEST_F(DbfExportRoad, OverflowsNegativeMinutesAndNamesThroughEveryReader) {
    // Names in the bytes the screens show through code page 437.
    std::snprintf(worker(1, 0).surname, sizeof worker(1, 0).surname, "%s", "M\x9aLLER");
    std::snprintf(worker(1, 0).first_name, sizeof worker(1, 0).first_name, "%s", "Z\x94\x45");
    std::snprintf(worker(1, 1).surname, sizeof worker(1, 1).surname, "%s", "STRA\xE1\x45 \x8E\x99\x9A");
    write_workers();
    // The month sums as the closing screen finds them.
    std::vector<suma_rec> sums(kSumsWorkers);
    sums[0].worked = 32767, sums[0].excused = 32767;  // 1092 h 14 min credited: 3 characters hold 999
    sums[0].code_sums[2] = -100;                      // code 3 (NEM): -1 h -40 min, 2 characters hold -9
    sums[1].carried_balance = -100;                   // -1 h -40 min: both fit
    sums[1].balance = -32768;                         // -546 h -8 min: fits
    sums[2].code_sums[2] = 32767;                     // 546 h 7 min: fits
    std::vector<std::uint8_t> file;
    codec::Writer w(file);
    for (const suma_rec& s : sums) encode_suma_rec(s, w);
    testing_support::write_bytes(path("2026/12/suma01.DAT"), file);
    // The centre is closed: its workers are exported as their sums stand.
    std::vector<std::uint8_t> sprac(32, 'N');
    sprac[0] = 'A';
    testing_support::write_bytes(path("2026/12/SPRAC.DAT"), sprac);

    run(kEnterClosing + kExportCentre + "snap told\nkey space\nwait 300\nsnap after\n");
    EXPECT_GT(error_red(snap("told")), 1000);  // the overflow box at the end of the export
    EXPECT_EQ(error_red(snap("after")), 0);

    const std::vector<std::uint8_t> f = bytes("2026/12/dbf1.dbf");
    ASSERT_GT(f.size(), 32u);
    EXPECT_EQ(f[29], 0x01);  // code page 437
    const DbfTable t = table_from_bytes(f);
    ASSERT_EQ(t.rows.size(), 13u);
    struct Cell {
        int row;
        const char* field;
        const char* want;
    } cells[] = {
        {0, "zapocte_h", kNone.c_str()}, {0, "zapocte_m", "14"},  {0, "NEM_h", "-1"},
        {0, "NEM_m", kNone.c_str()},     {1, "pre_min_h", "-1"},  {1, "pre_min_m", "-40"},
        {1, "pre_dal_h", "-546"},        {1, "pre_dal_m", "-8"},  {2, "NEM_h", "546"},
        {2, "NEM_m", "7"},               {0, "prijmeni", "MÜLLER"}, {0, "meno", "ZöE"},
        {1, "prijmeni", "STRAßE ÄÖÜ"},
    };
    for (const Cell& c : cells) EXPECT_EQ(t.at(static_cast<std::size_t>(c.row), c.field), c.want) << c.row << " " << c.field;
    // Exactly those two numbers are starred in the whole file.
    int stars = 0;
    for (const auto& row : t.rows) stars += static_cast<int>(std::count(row.begin(), row.end(), kNone));
    EXPECT_EQ(stars, 2);
    expect_readers_agree(path("2026/12/dbf1.dbf"), t);
}

}  // namespace
