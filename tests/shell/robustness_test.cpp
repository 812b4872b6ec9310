// Damaged data files never crash the program: every file the program reads
// is fed to its loader in a fixed set of damaged forms (empty, one byte, cut
// at a record boundary and inside a record, one byte too long, all 0x00, all
// 0xFF, pseudo-random bytes of the right and of a wrong size), and the month
// files also go through the real screens of the built program. The loader
// must give its failure status whenever the form is shorter than what it
// needs, one of its statuses otherwise; the program must end with the
// script's code, never a signal (the sanitizer build runs these too, so an
// out-of-range access fails there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "export/dbf_config.h"
#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/passages.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "registers/stations.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/test_support.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "ui/period.h"
#include "ui/state.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::write_bytes;

struct Form {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> filled(std::size_t n, std::uint8_t value) { return std::vector<std::uint8_t>(n, value); }
std::vector<std::uint8_t> random_bytes(std::size_t n, std::uint32_t seed) {
    demogen::Rng rng(seed);
    std::vector<std::uint8_t> out(n);
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(rng.next() >> 24);
    return out;
}
std::vector<std::uint8_t> cut(const std::vector<std::uint8_t>& good, std::size_t n) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(std::min(n, good.size())));
}

// The damaged forms of a good file whose records are record bytes long.
std::vector<Form> damaged_forms(const std::vector<std::uint8_t>& good, std::size_t record) {
    const std::size_t n = good.size();
    std::vector<Form> f;
    f.push_back({"empty", {}});
    f.push_back({"one byte", cut(good, 1)});
    if (record < n) f.push_back({"first record only", cut(good, record)});
    if (record > 1 && record + record / 2 < n) f.push_back({"cut inside the second record", cut(good, record + record / 2)});
    if (record < n) f.push_back({"last record missing", cut(good, n - record)});
    if (n > 2) f.push_back({"last byte missing", cut(good, n - 1)});
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0x5A);
    f.push_back({"one byte too long", longer});
    f.push_back({"all 0x00", filled(n, 0x00)});
    f.push_back({"all 0xFF", filled(n, 0xFF)});
    f.push_back({"random, right size", random_bytes(n, 0xC0FFEEu + static_cast<std::uint32_t>(n))});
    f.push_back({"random, wrong size", random_bytes(n / 3 + 7, 0xBADu + static_cast<std::uint32_t>(n))});
    return f;
}

void select_period(int year, int month) {
    year_list[0] = 2025;
    year_list[1] = 2026;
    year_count = 2;
    selected_year_index = static_cast<std::int16_t>(year - 2025);
    for (int m = 1; m <= 12; ++m) month_list[m - 1] = static_cast<std::int16_t>(m);
    month_count = 12;
    selected_month_index = static_cast<std::int16_t>(month - 1);
}

// One file kind: where the demo keeps it, its record length, how many bytes
// its loader needs for success, the loader and its statuses.
struct Kind {
    const char* file;
    std::size_t record;
    std::function<long()> needed;
    std::function<int()> load;
    int failure;
    std::vector<int> statuses;
};

long max_idsety_end() {
    long end = 0;
    for (int i = 0; i < worker_count; ++i)
        end = std::max(end, idsety_record_offset(worker_table[i].ordinal_number) + kIdsetyRecSize);
    return end;
}

class LoaderSweep : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
    void TearDown() override {
        ::select_period(0, 0, current_centre);
        data_source = kSourceProgramDir;
        worker_count = 0;
        ProgramDirTest::TearDown();
    }
    // Back to the period and centre every loader of the table reads for.
    static void prepare() {
        select_period(2026, 12);
        current_centre = 1;
        data_source = kSourceProgramDir;
        rdprac();
    }
};

TEST_F(LoaderSweep, EveryDamagedFormGivesTheLoadersStatus) {
    const long whole = 1L << 30;  // loaders that need the whole file
    const std::vector<Kind> kinds = {
        {"KODYD.DAT", kKodydRecordSize, [&] { return long{kKodydFileSize}; }, [] { return int{read_kodyd_file()}; }, -1, {1, -1}},
        {"KODYDPC.DAT", kKodydpcRecordSize, [&] { return long{kKodydpcFileSize}; }, [] { return int{read_kodydpc_file()}; }, -1, {1, -1}},
        {"STREDIS.DAT", kStredisRecordSize, [&] { return long{kStredisFileSize}; }, [] { return int{read_stredis_file()}; }, -1, {1, -1}},
        {"STANOV.DAT", kStanovRecordSize, [&] { return long{kStanovFileSize}; }, [] { return int{read_stanov_file()}; }, -1, {1, -1}},
        {"2026/FPD.DAT", 2, [&] { return long{kFpdFileSize}; }, [] { return int{load_fund_files()}; }, -1, {1, -1}},
        {"2026/FPD5.DAT", 2, [&] { return long{kFpd5FileSize}; }, [] { return int{load_fund_files()}; }, -1, {1, -1}},
        {"2026/SVATKY.DAT", 31, [&] { return long{kSvatkyFileSize}; }, [] { return int{load_holiday_file()}; }, -1, {1, -1}},
        {"PRACOV.DAT", kPracovRecSize, [&] { return long{kPracovRecSize} * kRdpracRecords; },
         [] { const int n = rdprac(); return n < 0 ? -1 : 1; }, -1, {1, -1}},
        {"IDSETY.DAT", kIdsetyRecSize, [&] { return max_idsety_end(); }, [] { return int{read_idsety_file()}; }, -1, {1, -1}},
        {"GLOBAL.DAT", kGlobalRecSize, [&] { return long{kGlobalFileSize}; }, [] { return int{read_global_file()}; }, -1, {1, -1}},
        {"2026/12/SPRAC.DAT", 1, [&] { return long{kSpracFileSize}; }, [] { return int{read_sprac_file()}; }, -1, {1, -1}},
        {"ZAMEK.CFG", 4, [&] { return long{kLockSettingsFileSize}; },
         [] { return read_lock_settings() ? 1 : -1; }, -1, {1, -1}},
        // A damaged password file falls back on the lock's default password.
        {"CONFGV.CFG", 4, [&] { return 0L; }, [] { return read_stored_password() ? 1 : -1; }, -1, {1}},
        {"ico/piesok.ico", 64, [&] { return whole; },
         [] { icon_file icon; return int{read_icon_file(kHourglassIcon, icon)}; }, ICON_DAMAGED, {ICON_READ, ICON_DAMAGED}},
        {"2026/12/mz122026.dat", kMzRecordSize, [&] { return 0L; },
         [] {
             const int h = open_mz_file(2026, 12);
             if (h < 0) return -1;
             plat::file_close(static_cast<std::int16_t>(h));
             return mz_record_count >= 0 ? 1 : -1;
         },
         -1, {1}},
    };
    for (const Kind& k : kinds) {
        prepare();
        const std::vector<std::uint8_t> good = read_bytes(path(k.file));
        ASSERT_FALSE(good.empty()) << k.file;
        const long needed = k.needed();
        for (const Form& f : damaged_forms(good, k.record)) {
            write_bytes(path(k.file), f.bytes);
            boxes.clear();
            const int status = k.load();
            if (static_cast<long>(f.bytes.size()) < needed && needed < whole)
                EXPECT_EQ(status, k.failure) << k.file << ": " << f.name;
            else if (needed == whole && f.bytes.size() < good.size())
                EXPECT_EQ(status, k.failure) << k.file << ": " << f.name;
            else
                EXPECT_NE(std::find(k.statuses.begin(), k.statuses.end(), status), k.statuses.end())
                    << k.file << ": " << f.name << " gave " << status;
            write_bytes(path(k.file), good);
            prepare();
        }
    }
}

// The decoders of the passage file and the whole-file decoders of the
// registers take any bytes.
TEST(DecoderSweep, AnyBytesDecodeWithinTheirTables) {
    for (std::size_t n : {0u, 1u, 8u, 9u, 10u, 17u, 888u, 1272u, 4200u, 4201u}) {
        for (std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            const std::vector<std::uint8_t> plain = filled(n, fill), noise = random_bytes(n, static_cast<std::uint32_t>(n) + fill);
            for (const auto* bytes : {&plain, &noise}) {
                EXPECT_EQ(decode_mz_records(*bytes).size(), n / kMzRecordSize) << n;
                code_entry codes[kCodeCount];
                const int read = decode_kodyd_records(*bytes, codes);
                EXPECT_LE(read, kTerminalCodes) << n;
                EXPECT_GE(read, 0) << n;
                (void)decode_kodydpc_file(*bytes, codes);
                centre_entry centres[kCentreCount];
                EXPECT_LE(decode_stredis_records(*bytes, centres), kCentreCount) << n;
                station_entry stations[kStationCount];
                (void)decode_stanov_file(*bytes, stations);
                dbf_field fields[kDbfFieldCount];
                EXPECT_EQ(decode_dbf_cfg(*bytes, fields), n >= static_cast<std::size_t>(kDbfCfgFileSize)) << n;
                lock_settings lock;
                EXPECT_EQ(decode_zamek_file(*bytes, lock), n >= static_cast<std::size_t>(kLockSettingsFileSize)) << n;
            }
        }
    }
}

// ---- the month files through the real screens ----

namespace fs = std::filesystem;

using testing_support::click_code;
const std::string kUnlock = testing_support::demo_unlock();
using testing_support::pick_month;

// The passage browser paged and left, then the closing screen: the first
// worker opened in the record editor, evaluated and left, the centre's
// worksheets printed into a file, the DBF (its end box names the open centre
// and is closed with a key) and the VEMA centre file written. The script
// ends inside the closing screen (exit code 3).
std::string month_road(int month, bool reopen) {
    return "wait 300\n" + pick_month(month) + "key z\nwait 500\nkey pgdn\nwait 100\nkey end\nwait 100\nkey esc\nwait 500\n" +
           "key u\nwait 500\n" + (reopen ? "key z\nwait 200\nkey a\nwait 300\n" : "") + "key enter\nwait 500\n" + kUnlock +
           // A closed month's worker is closed too: V first reopens him.
           "key v\nwait 300\n" + (reopen ? "key a\nwait 300\n" : "") + "key esc\nwait 500\n" +
           // Outside the running month leaving the editor asks whether to save.
           (reopen ? "key a\nwait 500\n" : "") +
           "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n"
           "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\nkey space\nwait 300\n"
           "key d\nwait 300\nkey v\nwait 1000\n";
}

using Tree = std::map<std::string, std::vector<std::uint8_t>>;
Tree month_tree(const std::string& dir) {
    Tree t;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) t[fs::relative(e.path(), dir).string()] = read_bytes(e.path().string());
    return t;
}
void restore_tree(const std::string& dir, const Tree& t) {
    std::vector<fs::path> extra;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && !t.count(fs::relative(e.path(), dir).string())) extra.push_back(e.path());
    for (const fs::path& p : extra) fs::remove(p);
    for (const auto& [rel, bytes] : t) {
        fs::create_directories(fs::path(dir + "/" + rel).parent_path());
        write_bytes(dir + "/" + rel, bytes);
    }
}

class MonthFileRoads : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
};

TEST_F(MonthFileRoads, DamagedMonthFilesEndWithTheScriptNeverASignal) {
    // The month copies (centre records, sums, worked days, settings, DBF
    // configuration, VEMA files) are made by a first road through each
    // month; the running month's road leaves its copies while the script
    // ends inside the closing screen.
    const testing_support::RunResult first = run_headless(dir_.path(), month_road(12, false));
    ASSERT_EQ(first.exit_code, 3) << first.err;
    // The road reaches every screen: the worksheets, the DBF and the VEMA centre file are there.
    for (const char* made : {"2026/12/ts1.txt", "2026/12/dbf1.dbf", "2026/12/vema01.csv", "2026/12/suma01.DAT"})
        ASSERT_TRUE(fs::exists(path(made))) << made;
    const testing_support::RunResult second = run_headless(dir_.path(), month_road(11, true));
    ASSERT_EQ(second.exit_code, 3) << second.err;
    for (const char* made : {"2026/11/s01.DAT", "2026/11/ts1.txt", "2026/11/dbf1.dbf"})
        ASSERT_TRUE(fs::exists(path(made))) << made;
    const std::string nov = path("2026/11"), dec = path("2026/12");
    const Tree nov_tree = month_tree(nov), dec_tree = month_tree(dec);

    struct Case {
        int month;
        const char* file;
        std::size_t record;
    };
    const std::vector<Case> cases = {
        {12, "mz122026.dat", kMzRecordSize},
        {12, "suma01.DAT", kSumaRecSize},
        {12, "od01.DAT", kOdRecSize},
        {12, "IDSETY.DAT", kIdsetyRecSize},
        {12, "GLOBAL.DAT", kGlobalRecSize},
        {12, "DBF.CFG", kDbfCfgRecSize},
        {12, "SPRAC.DAT", 1},
        {12, "vema/vm011.dat", 16},
        // Outside the running month the centre record file is the month's own.
        {11, "mz112026.dat", kMzRecordSize},
        {11, "s01.DAT", kSxRecordSize},
        {11, "suma01.DAT", kSumaRecSize},
    };
    // A bounded choice of the forms: each damage class once.
    const std::vector<std::string> chosen = {"empty", "cut inside the second record", "one byte too long", "all 0xFF",
                                             "random, wrong size"};
    for (const Case& c : cases) {
        const std::string dir = c.month == 11 ? nov : dec;
        const Tree& tree = c.month == 11 ? nov_tree : dec_tree;
        const auto it = tree.find(c.file);
        ASSERT_NE(it, tree.end()) << c.file << " was not made by the first road";
        for (const Form& f : damaged_forms(it->second, c.record)) {
            if (std::find(chosen.begin(), chosen.end(), f.name) == chosen.end()) continue;
            write_bytes(dir + "/" + c.file, f.bytes);
            const testing_support::RunResult r = run_headless(dir_.path(), month_road(c.month, c.month == 11));
            EXPECT_EQ(r.exit_code, 3) << c.file << ": " << f.name << "\n" << r.err;
            restore_tree(nov, nov_tree);
            restore_tree(dec, dec_tree);
        }
    }
}

}  // namespace
