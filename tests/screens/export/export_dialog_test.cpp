// The export choice and the DBF export dialog: default names, the export of
// one centre and of all centres, the empty name, and the pop-ups through
// their real loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "ui/widget_test_support.h"
#include "export/closing_month.h"
#include "demogen/gen_workers.h"
#include "export/dbf_config.h"
#include "export/dbf_writer.h"
#include "export/vema.h"
#include "screens/export/export_dialog.h"
#include "screens/month/record_editor.h"
#include "export/vema_centre.h"
#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/sums.h"
#include "month/worker_block.h"
#include "evaluation/evaluation.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "platform/gfx.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "screens/ui/period_bar.h"
#include "ui/state.h"

namespace {

// The demo month of November 2026 before its evaluation, as the closing
// screen leaves it: the month copies made, the centre record files and sums
// of centres 1 and 2 built anew, every centre and worker open. The month's
// worker file has the workers of centre 3 moved to centre 4, so centre 3 has
// none.
class ExportDialog : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        generate();
        std::vector<std::uint8_t> workers;
        codec::Writer w(workers);
        for (worker_entry e : demogen::demo_workers(12345)) {
            if (e.centre == 3) e.centre = 4;
            encode_pracov_rec(e, w);
        }
        testing_support::write_bytes("2026/11/PRACOV.DAT", workers);
        // What the demo's evaluation and closing of November left: the
        // evaluated blocks, sums and worked days of every centre, the closed
        // workers' settings and VEMA files. The settings copy is made again
        // from the live file, every worker open.
        for (const char* f : {"s01.DAT", "suma01.DAT", "od01.DAT", "s02.DAT", "suma02.DAT", "od02.DAT", "s03.DAT",
                              "suma03.DAT", "od03.DAT", "IDSETY.DAT"})
            std::remove((std::string("2026/11/") + f).c_str());
        std::filesystem::remove_all("2026/11/vema");
        ASSERT_NO_FATAL_FAILURE(export_test::open_closing_month());
        // Every centre open.
        std::fill(std::begin(closing_states), std::end(closing_states), 'N');
        write_sprac_file();
        boxes.clear();
        current_centre = 2;
        reload_export_centre_tables();
    }
    void TearDown() override {
        abort_dbf_file();
        month_scope = 0;
        data_source = kSourceProgramDir;
        WidgetTest::TearDown();
    }
    static std::vector<std::uint8_t> month_bytes(const std::string& name) {
        return testing_support::read_bytes(plat::host_path("2026\\11\\" + name));
    }
    // The end box of an export whose centres are open (none of them is
    // closed in this month), naming them; taken out of boxes.
    void take_open_centres_box(const std::string& centres) {
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().func, "tlacdbf()");
        EXPECT_EQ(boxes.back().text1, "EXPORT OBSAHUJE NEUZAVRENA STREDISKA");
        EXPECT_EQ(boxes.back().text2, centres);
        EXPECT_EQ(boxes.back().text3, "STLACTE LIB. KLAVESU");
        boxes.pop_back();
    }
    static std::uint32_t record_count(const std::vector<std::uint8_t>& f) {
        return f[4] | (f[5] << 8) | (f[6] << 16) | (static_cast<std::uint32_t>(f[7]) << 24);
    }
    // The centre ("str") of every record of a file with all fields exported.
    static std::vector<int> record_centres(const std::vector<std::uint8_t>& f) {
        std::vector<int> out;
        const std::size_t header = f[8] | (f[9] << 8), length = f[10] | (f[11] << 8);
        for (std::size_t r = header; r + length <= f.size(); r += length)
            out.push_back(std::stoi(std::string(f.begin() + static_cast<long>(r) + 54, f.begin() + static_cast<long>(r) + 56)));
        return out;
    }
};

TEST_F(ExportDialog, DefaultNames) {
    struct Case {
        int centre;
        std::int16_t scope;
        const char* want;
    } cases[] = {{7, 0, "dbf7.dbf"}, {12, 0, "dbf12.dbf"}, {32, 0, "dbf32.dbf"}, {7, 99, "dbfxx.dbf"}};
    for (const Case& c : cases) {
        current_centre = static_cast<std::int16_t>(c.centre);
        EXPECT_EQ(dbf_default_file_name(c.scope), c.want);
    }
}

TEST_F(ExportDialog, AllCentresPassOverACentreWithoutWorkers) {
    // Centre 3 has none; centres 1, 2 and 4 are written in centre order.
    EXPECT_EQ(run_dbf_export(99, "dbfxx.dbf"), 500);
    std::vector<std::uint8_t> f = month_bytes("dbfxx.dbf");
    ASSERT_GT(f.size(), 4834u);
    EXPECT_EQ(record_count(f), 500u);
    const std::size_t header = f[8] | (f[9] << 8), length = f[10] | (f[11] << 8);
    EXPECT_EQ(f.size(), header + 500 * length + 1);
    // The arrival codes' fields are not exported.
    EXPECT_LT(header, 4834u);
    std::vector<int> want(13, 1);
    want.insert(want.end(), 12, 2);
    want.insert(want.end(), 475, 4);
    EXPECT_EQ(record_centres(f), want);
    // Centre 4's record file was made for the export; no file for centre 3.
    EXPECT_TRUE(plat::file_exists(centre_record_path(2026, 11, 4)));
    EXPECT_FALSE(plat::file_exists(centre_record_path(2026, 11, 3)));
    // The centre and its tables are back as before.
    EXPECT_EQ(current_centre, 2);
    EXPECT_EQ(worker_count, 12);
    for (int i = 0; i < worker_count; ++i) EXPECT_EQ(worker_table[i].centre, 2);
    take_open_centres_box("STREDISKA: 1 2 4");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportDialog, CurrentCentreAndCentreWithoutWorkers) {
    EXPECT_EQ(run_dbf_export(0, "dbf2.dbf"), 12);
    std::vector<std::uint8_t> f = month_bytes("dbf2.dbf");
    EXPECT_EQ(record_centres(f), std::vector<int>(12, 2));
    take_open_centres_box("STREDISKA: 2");

    current_centre = 3;
    reload_export_centre_tables();
    ASSERT_EQ(worker_count, 0);
    EXPECT_EQ(run_dbf_export(0, "dbf3.dbf"), 0);
    EXPECT_FALSE(plat::file_exists("2026\\11\\dbf3.dbf"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportDialog, AMissingRecordFileIsBuiltAndAnExistingOneKept) {
    // Centre 1's file is missing (no worker opened yet); centre 2's holds a
    // correction: the first worker's first record typed to 77 worked minutes.
    ASSERT_EQ(plat::file_delete(centre_record_path(2026, 11, 1)), 0);
    const std::string c2 = plat::host_path(centre_record_path(2026, 11, 2));
    std::vector<std::uint8_t> corrected = testing_support::read_bytes(c2);
    ASSERT_GE(corrected.size(), 25u);
    corrected[15] = 77;
    corrected[16] = 0;
    testing_support::write_bytes(c2, corrected);
    EXPECT_EQ(run_dbf_export(0, "dbf2.dbf"), 12);
    EXPECT_EQ(testing_support::read_bytes(c2), corrected);
    take_open_centres_box("STREDISKA: 2");
    EXPECT_EQ(run_dbf_export(99, "dbfxx.dbf"), 500);
    EXPECT_EQ(testing_support::read_bytes(c2), corrected);
    take_open_centres_box("STREDISKA: 1 2 4");
    EXPECT_TRUE(plat::file_exists(centre_record_path(2026, 11, 1)));
    std::vector<int> centres = record_centres(month_bytes("dbfxx.dbf"));
    EXPECT_EQ(std::count(centres.begin(), centres.end(), 1), 13);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportDialog, WorkersThatCannotBeReadGiveOneBoxForTheRun) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::vector<std::string> funcs;  // the boxes, in order, before the end box
        int written;
        const char* left_out;
        const char* open_centres;  // the end box; "" none
    } cases[] = {
        // Centre 1's file holds the blocks of its first 5 workers only.
        {"short file",
         [] {
             const std::string p = plat::host_path(centre_record_path(2026, 11, 1));
             std::vector<std::uint8_t> b = testing_support::read_bytes(p);
             b.resize(5 * kSxBlockSize);
             testing_support::write_bytes(p, b);
         },
         {"edit_sx()"},
         5 + 12 + 475, "VYNECHANO PRACOVNIKU: 8", "STREDISKA: 1 2 4"},
        // No file for centre 1 and no passage file to build it from.
        {"no passage file",
         [] {
             for (int centre : {1, 2, 4}) plat::file_delete(centre_record_path(2026, 11, centre));
             ASSERT_EQ(plat::file_delete("2026\\11\\mz112026.dat"), 0);
         },
         {"OVLSX71", "OVLSX71", "OVLSX71", "edit_sx()"},
         0, "VYNECHANO PRACOVNIKU: 500", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        boxes.clear();
        EXPECT_EQ(run_dbf_export(99, "dbfxx.dbf"), c.written);
        if (*c.open_centres) take_open_centres_box(c.open_centres);
        std::vector<std::string> funcs;
        for (const ErrorBoxShown& b : boxes) funcs.push_back(b.func);
        EXPECT_EQ(funcs, c.funcs);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text1, "NELZE NACIST STREDISKOVE ZAZNAMY");
        EXPECT_EQ(boxes.back().text2, c.left_out);
        EXPECT_EQ(boxes.back().text3, "STLACTE LIB. KLAVESU");
    }
}

// A write that fails at any point of an export into the name of an older
// file: afterwards the name holds this export whole or nothing, never the
// older file, and the box says the file was not written.
TEST_F(ExportDialog, AWriteFaultAnywhereLeavesTheWholeExportOrNoFile) {
    const std::vector<std::uint8_t> older = {'o', 'l', 'd'};
    ASSERT_EQ(run_dbf_export(0, "dbf2.dbf"), 12);
    const std::vector<std::uint8_t> whole = month_bytes("dbf2.dbf");
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        testing_support::write_bytes(plat::host_path("2026\\11\\dbf2.dbf"), older);
        boxes.clear();
        plat::fault_fail_nth_write(n);
        const int written = run_dbf_export(0, "dbf2.dbf");
        const bool hit = plat::fault_write_calls() >= n;
        const bool in_job = plat::fault_failed_write_path().find("dbf2.dbf") != std::string::npos;
        plat::fault_reset();
        if (plat::file_exists("2026\\11\\dbf2.dbf")) {
            EXPECT_EQ(month_bytes("dbf2.dbf"), whole);
            EXPECT_EQ(written, 12);
        } else {
            EXPECT_EQ(written, 0);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back().func, "PRINTDBF261");
            EXPECT_EQ(boxes.back().text2, "SOUBOR dbf2.dbf NEBYL ZAPSAN.");
        }
        if (in_job) {
            EXPECT_FALSE(plat::file_exists("2026\\11\\dbf2.dbf"));
        }
        if (!hit) break;
    }
    EXPECT_GT(n, 12);
}

// The records of a file, each as its bytes stand.
std::vector<std::string> dbf_records(const std::vector<std::uint8_t>& f) {
    std::vector<std::string> out;
    const std::size_t header = f[8] | (f[9] << 8), length = f[10] | (f[11] << 8);
    for (std::size_t r = header; r + length <= f.size(); r += length)
        out.emplace_back(f.begin() + static_cast<long>(r), f.begin() + static_cast<long>(r + length));
    return out;
}

// A field of a record, by its descriptor name.
std::string dbf_field(const std::vector<std::uint8_t>& f, const std::string& record, const std::string& name) {
    const std::size_t header = f[8] | (f[9] << 8);
    std::size_t at = 1;
    for (std::size_t d = 32; d + 32 <= header; d += 32) {
        if (std::string(reinterpret_cast<const char*>(&f[d])) == name) return record.substr(at, f[d + 16]);
        at += f[d + 16];
    }
    return "?";
}

// All centres exported after centre 1 was closed, one worker of centre 2
// closed too. The open workers' months, never evaluated since their record
// files were built, go out as the record editor's V evaluates them: the file
// is the one the export gives after V and a save of each of them. The closed
// workers go out as their months are stored, and the export changes none of
// the month's files. The end box names the open centres.
TEST_F(ExportDialog, AllCentresAfterClosingOneCarryWhatTheEvaluationGives) {
    closing_states[0] = 'A';
    worker_settings[0].close_flag = 'A';  // centre 2, list position 0
    ASSERT_EQ(write_idsety_file(), 1);
    const std::vector<std::string> stored = {"s01.DAT", "suma01.DAT", "od01.DAT", "s02.DAT", "suma02.DAT", "od02.DAT"};
    std::vector<std::vector<std::uint8_t>> before;
    for (const std::string& name : stored) before.push_back(month_bytes(name));

    ASSERT_EQ(run_dbf_export(99, "dbfxx.dbf"), 500);
    take_open_centres_box("STREDISKA: 2 4");
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::uint8_t> exported = month_bytes("dbfxx.dbf");
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(month_bytes(stored[i]), before[i]) << stored[i];
    const std::vector<std::string> records = dbf_records(exported);
    ASSERT_EQ(records.size(), 500u);
    // The evaluation gave the open workers their hours; the closed ones
    // keep what is stored: nothing credited.
    int credited = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const bool closed = r <= 13;  // centre 1's 13, then centre 2's first
        const std::string h = dbf_field(exported, records[r], "zapocte_h"), m = dbf_field(exported, records[r], "zapocte_m");
        if (closed) EXPECT_EQ(h + m, "  0 0") << r;
        else credited += h != "  0";
    }
    EXPECT_GT(credited, 400);

    // V and a save for every open worker, as the record editor does them.
    for (int centre : {2, 4}) {
        current_centre = static_cast<std::int16_t>(centre);
        reload_export_centre_tables();
        const int sx = plat::file_open(centre_record_path(2026, 11, centre), plat::OpenMode::read_write);
        const int sums = plat::file_open(month_sums_path(), plat::OpenMode::read_write);
        const int days = plat::file_open(worked_days_path(), plat::OpenMode::read_write);
        ASSERT_GE(sx, 0);
        ASSERT_GE(sums, 0);
        ASSERT_GE(days, 0);
        for (std::int16_t j = 0; j < worker_count; ++j) {
            if (worker_settings[j].close_flag == 'A') continue;
            load_worker_records(static_cast<std::int16_t>(sx), j);
            read_worker_code_sums(j);
            evaluate_edited_worker(j);
            EXPECT_TRUE(save_worker_records(static_cast<std::int16_t>(sx), j));
            EXPECT_TRUE(save_worker_sums(static_cast<std::int16_t>(sums), j));
            EXPECT_TRUE(save_worker_days(static_cast<std::int16_t>(days), j));
        }
        for (int fd : {sx, sums, days}) plat::file_close(fd);
    }
    current_centre = 2;
    reload_export_centre_tables();
    boxes.clear();
    ASSERT_EQ(run_dbf_export(99, "dbfxx.dbf"), 500);
    take_open_centres_box("STREDISKA: 2 4");
    const std::vector<std::string> after_v = dbf_records(month_bytes("dbfxx.dbf"));
    ASSERT_EQ(after_v.size(), records.size());
    for (std::size_t r = 0; r < records.size(); ++r) EXPECT_EQ(after_v[r], records[r]) << "record " << r;
}

TEST_F(ExportDialog, NumbersTooWideAreStarredAndReported) {
    // Three workers of centre 2: 1092 hours credited (3 characters hold 999
    // at most), 100 minutes short of the carried balance (-1 and -40 fit
    // their 4 and 3 characters) and a personal number too wide.
    worker_sums[3].worked = 32767;
    worker_sums[3].excused = 32767;
    worker_sums[5].carried_balance = -100;
    // A personal number of eight digits in the seven characters of ev_c.
    worker_table[4].personal_number = 12345678;
    // The centre is closed: its workers are exported as their sums stand.
    closing_states[1] = 'A';
    EXPECT_EQ(run_dbf_export(0, "dbf2.dbf"), 12);
    closing_states[1] = 'N';
    const std::vector<std::uint8_t> f = month_bytes("dbf2.dbf");
    const std::size_t header = f[8] | (f[9] << 8), length = f[10] | (f[11] << 8);
    // The offset of a field in the record, from the descriptors.
    auto field = [&](int record, const std::string& name) {
        std::size_t at = header + static_cast<std::size_t>(record) * length + 1;
        for (std::size_t d = 32; d + 32 <= header; d += 32) {
            const std::string n(reinterpret_cast<const char*>(&f[d]));
            if (n == name) return std::string(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at + f[d + 16]));
            at += f[d + 16];
        }
        return std::string("?");
    };
    EXPECT_EQ(field(3, "zapocte_h"), "***");
    EXPECT_EQ(field(3, "zapocte_m"), "14");
    EXPECT_EQ(field(5, "pre_min_h"), "  -1");
    EXPECT_EQ(field(5, "pre_min_m"), "-40");
    EXPECT_EQ(field(4, "ev_c."), "*******");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "write_dbf_record()");
    EXPECT_EQ(boxes[0].text1, "CISLA NEVESLA DO POLI (*): 2 PRAC.");
    EXPECT_EQ(boxes[0].text2, "POLE: zapocte_h ev_c.");
    EXPECT_EQ(boxes[0].text3, "EV.C.: " + std::to_string(worker_table[3].personal_number) + " 12345678");
}

TEST_F(ExportDialog, ChoiceNeRestoresTheScreen) {
    const std::vector<std::uint8_t> before = widget_test::frame_copy();
    script("wait 100\nsnap choice\nkey 0x316E\n");
    choose_export_type(0);
    testing_support::Snapshot s = snapshot("choice");
    EXPECT_EQ(s.at(250, 208), 1);   // title bar
    EXPECT_EQ(s.at(285, 265), 7);   // DBF button
    EXPECT_EQ(s.at(300, 240), 7);   // frame
    const std::vector<std::uint8_t> after = widget_test::frame_copy();
    for (int y = 200; y <= 300; ++y)
        for (int x = 240; x <= 440; ++x) ASSERT_EQ(after[y * gfx::kWidth + x], before[y * gfx::kWidth + x]) << x << "," << y;
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(mouse_buttons, 0);
    EXPECT_EQ(current_centre, 2);
    EXPECT_EQ(worker_count, 12);
}

// The centre's months were never evaluated since their record files were
// built: the VEMA export evaluates each open worker's month for it, which
// writes his file as V would; a closed worker gets none, and the month's
// record and sums files stay as they are.
TEST_F(ExportDialog, ChoiceVemaBuildsTheCentreFileFromEveryOpenWorkersMonth) {
    worker_settings[0].close_flag = 'A';
    ASSERT_EQ(write_idsety_file(), 1);
    const std::vector<std::uint8_t> records = month_bytes("s02.DAT"), sums = month_bytes("suma02.DAT");
    script("wait 100\nclick 345 260\nwait 300\n");
    choose_export_type(0);
    EXPECT_TRUE(plat::file_exists(vema_centre_file_path_of(2026, 11, 2)));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(month_bytes("s02.DAT"), records);
    EXPECT_EQ(month_bytes("suma02.DAT"), sums);
    ASSERT_EQ(worker_count, 12);
    EXPECT_FALSE(plat::file_exists(vema_worker_file_path(0)));
    std::vector<std::vector<std::uint8_t>> exported(12);
    for (int p = 1; p < 12; ++p) {
        ASSERT_TRUE(plat::file_exists(vema_worker_file_path(p))) << p;
        ASSERT_TRUE(plat::read_whole_file(vema_worker_file_path(p), exported[p]));
    }
    // V on each of them writes the same file.
    const int fd = plat::file_open(centre_record_path(2026, 11, 2), plat::OpenMode::read);
    ASSERT_GE(fd, 0);
    for (std::int16_t p = 1; p < 12; ++p) {
        ASSERT_EQ(plat::file_delete(vema_worker_file_path(p)), 0);
        load_worker_records(static_cast<std::int16_t>(fd), p);
        read_worker_code_sums(p);
        evaluate_edited_worker(p);
        std::vector<std::uint8_t> by_v;
        ASSERT_TRUE(plat::read_whole_file(vema_worker_file_path(p), by_v));
        EXPECT_EQ(by_v, exported[static_cast<std::size_t>(p)]) << p;
    }
    plat::file_close(fd);
}

TEST_F(ExportDialog, DialogDrawsAndStartsTheExport) {
    // DBF, look at the dialog, START with the default name.
    script("wait 100\nkey 0x2044\nwait 100\nsnap dialog\nkey 0x1F73\n");
    choose_export_type(0);
    testing_support::Snapshot s = snapshot("dialog");
    EXPECT_EQ(s.at(260, 212), 9);     // title bar
    EXPECT_EQ(s.at(300, 245), 7);     // set-Dbf button
    EXPECT_EQ(s.at(367, 248), 15);    // current-centre box
    EXPECT_EQ(s.at(480, 300), 15);    // name field
    std::vector<std::uint8_t> f = month_bytes("dbf2.dbf");
    EXPECT_EQ(record_count(f), 12u);
    EXPECT_EQ(output_control.file_name[0], 0);
    EXPECT_EQ(output_control.fd, -1);
    EXPECT_EQ(current_centre, 2);
    take_open_centres_box("STREDISKA: 2");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportDialog, AllCentresWithEmptyNameAsksForOne) {
    edit_keep_text = 0;
    // All centres, then blank the name (a leading blank empties it), START:
    // the box, the dialog stays; NE leaves it.
    script(
        "wait 100\nkey 0x2044\nwait 100\n"
        "click 372 277\nwait 100\n"
        "click 420 308\nkey 0x3920\nkey enter\n"
        "key 0x1F53\nwait 300\n"
        "snap still\n"
        "key 0x314E\n");
    choose_export_type(0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "TLACDBF194");
    EXPECT_EQ(boxes[0].text1, "NENI ZADANE JMENO SOUBORU");
    EXPECT_EQ(boxes[0].text2, " ");
    EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
    EXPECT_EQ(snapshot("still").at(260, 212), 9);
    EXPECT_EQ(output_control.scope, 99);
    EXPECT_EQ(current_centre, 2);
    EXPECT_TRUE(plat::find_files("2026\\11\\*.dbf", plat::ATTR_HIDDEN).empty());
}

TEST_F(ExportDialog, ScopeBoxesAndNamesFollowTheClicks) {
    script(
        "wait 100\nkey 0x2044\nwait 100\n"
        "click 372 277\nwait 100\nsnap all\n"
        "click 372 242\nwait 100\nsnap current\n"
        "rclick 300 300\n");
    choose_export_type(0);
    // The mark moves: a black pixel of the "X" in the box of the choice.
    auto has_mark = [](const testing_support::Snapshot& s, int y) {
        for (int yy = y; yy < y + 12; ++yy)
            for (int x = 367; x < 379; ++x)
                if (s.at(x, yy) == 0) return true;
        return false;
    };
    testing_support::Snapshot all = snapshot("all"), current = snapshot("current");
    EXPECT_TRUE(has_mark(all, 272));
    EXPECT_FALSE(has_mark(all, 237));
    EXPECT_TRUE(has_mark(current, 237));
    EXPECT_FALSE(has_mark(current, 272));
    EXPECT_EQ(output_control.scope, 0);
    EXPECT_EQ(output_control.file_name[0], 0);  // cleared when the dialog ends
    EXPECT_TRUE(plat::find_files("2026\\11\\*.dbf", plat::ATTR_HIDDEN).empty());
}

}  // namespace
