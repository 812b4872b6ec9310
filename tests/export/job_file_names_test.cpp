// Typed job file names of the print control and the DBF export dialogs: the
// names of the program's own files (in any case) and names with a path are
// refused with a box and the dialog stays open; every file of the program
// directory is byte for byte as before. Job files of the dialog's own kind
// and plain names ("CON" among them) are written as before.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../ui/widget_test_support.h"
#include "closing_month.h"
#include "export/dbf_config.h"
#include "export/dbf_writer.h"
#include "screens/export/export_dialog.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "screens/ui/period_bar.h"
#include "registers/workers.h"
#include "reports/job_file_names.h"
#include "reports/output_job.h"
#include "screens/reports/print_control.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/state.h"

namespace {

TEST(JobFileNames, WhichNamesAJobMayHave) {
    using V = job_name_verdict;
    const struct {
        const char* name;
        V worksheet, dbf;
    } cases[] = {
        // the month's files
        {"MZ112026.DAT", V::program_file, V::program_file},
        {"mz122026.dat", V::program_file, V::program_file},
        {"Mz011999.Dat", V::program_file, V::program_file},
        {"s01.DAT", V::program_file, V::program_file},
        {"S32.dat", V::program_file, V::program_file},
        {"G03.dat", V::program_file, V::program_file},
        {"suma01.DAT", V::program_file, V::program_file},
        {"od01.DAT", V::program_file, V::program_file},
        {"SPRAC.DAT", V::program_file, V::program_file},
        {"vema03.csv", V::program_file, V::program_file},
        {"VEMA", V::program_file, V::program_file},
        {"vm031.dat", V::program_file, V::program_file},
        {"vm0317.dat", V::program_file, V::program_file},
        {"VM032016.DAT", V::program_file, V::program_file},
        // registers and settings, also as month copies
        {"IDSETY.DAT", V::program_file, V::program_file},
        {"global.dat", V::program_file, V::program_file},
        {"PRACOV.DAT", V::program_file, V::program_file},
        {"KODYD.DAT", V::program_file, V::program_file},
        {"kodydpc.dat", V::program_file, V::program_file},
        {"STANOV.DAT", V::program_file, V::program_file},
        {"Stredis.Dat", V::program_file, V::program_file},
        {"DBF.CFG", V::program_file, V::program_file},
        {"CONFGV.CFG", V::program_file, V::program_file},
        {"ZAMEK.CFG", V::program_file, V::program_file},
        {"FPD.DAT", V::program_file, V::program_file},
        {"FPD5.DAT", V::program_file, V::program_file},
        {"SVATKY.DAT", V::program_file, V::program_file},
        // temporaries, the lock, the code list
        {"save.dat", V::program_file, V::program_file},
        {"TMP.TMP", V::program_file, V::program_file},
        {"tmp.dat", V::program_file, V::program_file},
        {"tmp.txt", V::program_file, V::program_file},
        {"TMP2.TXT", V::program_file, V::program_file},
        {"tmpzost.txt", V::program_file, V::program_file},
        {"zostatok.txt", V::program_file, V::program_file},
        {"x.1-2.$$$", V::program_file, V::program_file},
        {"dochazka.lck", V::program_file, V::program_file},
        {"ZURNAL.DAT", V::program_file, V::program_file},
        {"kodydv.txt", V::program_file, V::program_file},
        // each dialog's own default names, and the other's
        {"t0001234.txt", V::allowed, V::program_file},
        {"T123456789.T", V::allowed, V::program_file},
        {"t12345678901", V::allowed, V::program_file},
        {"ts3.txt", V::allowed, V::program_file},
        {"TS12.TXT", V::allowed, V::program_file},
        {"dbf7.dbf", V::program_file, V::allowed},
        {"DBFXX.DBF", V::program_file, V::allowed},
        // paths
        {"..\\x.txt", V::has_path, V::has_path},
        {"..", V::has_path, V::has_path},
        {".", V::has_path, V::has_path},
        {"vema\\vm031.d", V::has_path, V::has_path},
        {"/tmp/x.txt", V::has_path, V::has_path},
        {"c:x.txt", V::has_path, V::has_path},
        // plain names, DOS devices among them, and near misses
        {"", V::allowed, V::allowed},
        {"CON", V::allowed, V::allowed},
        {"nul", V::allowed, V::allowed},
        {"PRN.TXT", V::allowed, V::allowed},
        {"tisk.txt", V::allowed, V::allowed},
        {"mz1120.dat", V::allowed, V::allowed},
        {"s1.dat", V::allowed, V::allowed},
        {"PRACOV.TXT", V::allowed, V::allowed},
        {"GLOBAL", V::allowed, V::allowed},
        {"sumy.dbf", V::allowed, V::allowed},
        {"export.txt", V::allowed, V::allowed},
        {"PRACOV.DAT  ", V::program_file, V::program_file},  // trailing blanks are no part of it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check_job_file_name(c.name, job_kind::worksheet), c.worksheet) << c.name << " (worksheet)";
        EXPECT_EQ(check_job_file_name(c.name, job_kind::dbf), c.dbf) << c.name << " (dbf)";
    }
}

// The demo month of November 2026 as the closing screen leaves it, with the
// month copies and the records and sums of centres 1 and 2.
class JobNameDialogs : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        generate();
        ASSERT_NO_FATAL_FAILURE(export_test::open_closing_month());
        current_centre = 2;
        reload_export_centre_tables();
        edit_keep_text = 0;
        output_control = output_job{};
        output_control.fd = -1;
        boxes.clear();
    }
    void TearDown() override {
        abort_dbf_file();
        start_output_job();
        output_control = output_job{};
        month_scope = 0;
        data_source = kSourceProgramDir;
        WidgetTest::TearDown();
    }

    // Every file below the program directory and its bytes, less what the
    // test itself leaves (snapshots).
    std::map<std::string, std::vector<std::uint8_t>> all_files() const {
        std::map<std::string, std::vector<std::uint8_t>> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!e.is_regular_file() || e.path().extension() == ".png") continue;
            out[e.path().lexically_relative(dir_.path()).string()] = testing_support::read_bytes(e.path().string());
        }
        return out;
    }

    // Types the name into the open dialog, starts, looks at the screen after
    // the box and leaves with NE.
    static std::string type_and_start(const std::string& name) {
        return "click 420 308\ntext " + name + "\nkey enter\nkey 0x1F53\nwait 300\nsnap still\nkey 0x314E\n";
    }
public:
    void run_print(const std::string& name) {
        script("wait 100\n" + type_and_start(name) + "wait 2000\n");
        tlactab(0, 0, 0);
    }
    void run_dbf(const std::string& name) {
        script("wait 100\nkey 0x2044\nwait 100\n" + type_and_start(name));
        choose_export_type(0);
    }
    void expect_all_refused(void (JobNameDialogs::*run)(const std::string&), const char* func, const char* other_kind);
};

// The name as given, upper case, lower case and alternating.
std::vector<std::string> case_variants(const std::string& name) {
    std::string upper = name, lower = name, mixed = name;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        upper[i] = static_cast<char>(std::toupper(c));
        lower[i] = static_cast<char>(std::tolower(c));
        mixed[i] = static_cast<char>(i % 2 ? std::tolower(c) : std::toupper(c));
    }
    return {name, upper, lower, mixed};
}

// Every name of the program's files in four spellings, the other dialog's
// default name, and names with a path: each refused at START with the box,
// the dialog still on the screen, and every file as it was.
void JobNameDialogs::expect_all_refused(void (JobNameDialogs::*run)(const std::string&), const char* func,
                                        const char* other_kind) {
    const std::vector<std::string> names = {
        "MZ112026.DAT", "s01.DAT",   "s02.dat",    "suma01.DAT",  "od01.DAT",     "IDSETY.DAT", "GLOBAL.DAT",
        "SPRAC.DAT",    "PRACOV.DAT", "KODYD.DAT", "STANOV.DAT",  "STREDIS.DAT",  "DBF.CFG",    "KODYDPC.DAT",
        "CONFGV.CFG",   "ZAMEK.CFG", "FPD.DAT",    "TMP.TMP",     "zostatok.txt", "vema02.csv", "vema",
        "save.dat",     "DOCHAZKA.LCK", "zurnal.dat", "zurnal.odl", other_kind,
    };
    const std::vector<std::string> paths = {"..\\PRACOV.DAT", "..\\..\\x.txt", "..", "vema\\vm021.dat", "/tmp/x.txt",
                                            "c:x.txt"};
    const auto before = all_files();
    ASSERT_TRUE(before.count("2026/11/s01.DAT") && before.count("2026/11/DBF.CFG") && before.count("2026/11/SPRAC.DAT"));
    std::vector<std::pair<std::string, const char*>> refused;
    for (const std::string& n : names)
        for (const std::string& v : case_variants(n)) refused.emplace_back(v, " SOUBOR PATRI PROGRAMU.");
    for (const std::string& p : paths) refused.emplace_back(p, " JMENO NESMI MIT CESTU.");
    for (const auto& [name, reason] : refused) {
        SCOPED_TRACE(name);
        boxes.clear();
        (this->*run)(name);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "NEPOVOLENE JMENO SOUBORU");
        EXPECT_EQ(boxes[0].text2, reason);
        EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
        EXPECT_EQ(boxes[0].func, func);
        EXPECT_EQ(snapshot("still").at(500, 212), 9) << "the dialog is still open";
        EXPECT_EQ(output_control.file_name[0], 0);
        ASSERT_TRUE(all_files() == before) << "a file changed";
    }
}

TEST_F(JobNameDialogs, PrintDialogRefusesOwnFilesAndPaths) {
    expect_all_refused(&JobNameDialogs::run_print, "tlactab()", "dbf2.dbf");
}

TEST_F(JobNameDialogs, DbfDialogRefusesOwnFilesAndPaths) {
    expect_all_refused(&JobNameDialogs::run_dbf, "tlacdbf()", "ts2.txt");
}

TEST_F(JobNameDialogs, JobFilesOfTheirOwnKindAndPlainNamesAreWritten) {
    testing_support::write_bytes(path("2026/11/ts2.txt"), {'o', 'l', 'd'});
    testing_support::write_bytes(path("2026/11/dbf2.dbf"), {'o', 'l', 'd'});
    // All workers of the centre into ts2.txt over the old one.
    script("wait 100\nclick 370 277\nkey 0x1F53\nwait 2000\n");
    tlactab(0, 0, 0);
    // The DBF export over dbf2.dbf, then into a file named CON.
    script("wait 100\nkey 0x2044\nwait 100\nkey 0x1F53\n");
    choose_export_type(0);
    script("wait 100\nkey 0x2044\nwait 100\nclick 420 308\ntext CON\nkey enter\nkey 0x1F53\n");
    choose_export_type(0);
    // A worksheet into NUL.
    script("wait 100\nclick 420 308\ntext NUL\nkey enter\nkey 0x1F53\nwait 2000\n");
    tlactab(0, 0, 0);
    // No box: centre 2 is closed in the demo's November, so the exports do
    // not end on the box of open centres either.
    EXPECT_TRUE(boxes.empty());
    const auto ts = testing_support::read_bytes(path("2026/11/ts2.txt"));
    const auto dbf = testing_support::read_bytes(path("2026/11/dbf2.dbf"));
    EXPECT_GT(ts.size(), 100u);
    EXPECT_GT(dbf.size(), 100u);
    EXPECT_EQ(testing_support::read_bytes(path("2026/11/CON")), dbf);
    EXPECT_GT(testing_support::read_bytes(path("2026/11/NUL")).size(), 100u);
}

}  // namespace
