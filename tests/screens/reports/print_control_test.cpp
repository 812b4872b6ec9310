// The print control dialog and the print run, through the dialog's own loop
// with scripted input: default names, scope, pause, landscape, the name
// field, the printer, cancelling, and the failures of loading and writing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "month/centre_records.h"
#include "month/passages.h"
#include "month/sums.h"
#include "evaluation/evaluation.h"
#include "platform/fault_injection.h"
#include "platform/printer.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "screens/month/record_editor.h"
#include "screens/reports/print_control.h"
#include "reports/printer_channel.h"
#include "reports/worksheet.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "ui/period.h"
#include "ui/widget_test_support.h"

namespace {

using widget_test::WidgetTest;

constexpr const char* kStart = "key 0x1F53\n";
constexpr const char* kCancel = "key 0x314E\n";
// Empties the name field: a blank typed first, then Enter.
constexpr const char* kEmptyName = "click 400 305\nkey 0x3920\nkey enter\n";

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PrintControl : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_EQ(plat::make_directory("2026"), 0);
        ASSERT_EQ(plat::make_directory("2026\\03"), 0);
        select_period(2026, 3, 3);
        data_source = kSourceClosing;
        fund_calendar = fund_calendar_record{};
        fund_calendar.first_weekday = 4;
        std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);
        for (auto& c : code_table_copy) c = code_entry{};
        code_table_copy[0].kind = 'P';
        std::strcpy(code_table_copy[0].abbrev, "Prich");
        code_table_copy[4].kind = 'O';
        std::strcpy(code_table_copy[4].abbrev, "Odcho");
        const char* names[2] = {"Novak", "Svoboda"};
        for (int i = 0; i < 2; ++i) {
            worker_table[i] = worker_entry{};
            std::strcpy(worker_table[i].first_name, "Jan");
            std::strcpy(worker_table[i].surname, names[i]);
            worker_table[i].personal_number = i == 0 ? 1234 : 55;
            worker_table[i].ordinal_number = static_cast<std::int16_t>(7 + i);
            worker_settings[i] = settings_entry{};
            worker_settings[i].shift_len1 = 480;
            worker_sums[i] = sums_entry{};
        }
        worker_count = 2;
        for (auto& r : month_records) r = empty_sx_entry();
        output_control = output_job{};
        output_control.fd = -1;
        plat::printer_simulate({[] { return plat::kPrinterReady; }, [this](char c) { printed += c; }});
    }
    void TearDown() override {
        plat::printer_stop_simulation();
        plat::printer_observe_status(nullptr);
        plat::printer_use_device("");
        start_output_job();
        output_control = output_job{};
        WidgetTest::TearDown();
    }

    // The centre record file: worker i has an arrival and a departure on day
    // 2 + i; the sums file with a code sum for each.
    void write_month_files() {
        std::vector<std::uint8_t> bytes;
        codec::Writer out(bytes);
        for (int i = 0; i < 2; ++i) {
            sx_entry e = empty_sx_entry();
            e.ordinal_number = static_cast<std::uint16_t>(7 + i);
            e.day = static_cast<std::uint8_t>(2 + i);
            e.hour = 7, e.code = 1;
            encode_sx_rec(sx_rec_from_entry(e, 3, 26), out);
            e.hour = 15, e.code = 5, e.worked = 480;
            encode_sx_rec(sx_rec_from_entry(e, 3, 26), out);
            for (int k = 2; k < kMonthRecords; ++k) encode_sx_rec(empty_sx_rec(), out);
        }
        testing_support::write_bytes(path("2026/03/s03.DAT"), bytes);
        std::vector<std::uint8_t> sums(kSumsFileSize, 0);
        testing_support::write_bytes(path("2026/03/suma03.DAT"), sums);
    }
    std::string file(const std::string& name) {
        std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/03/" + name));
        return std::string(b.begin(), b.end());
    }
    void expect_left_clean() {
        EXPECT_EQ(output_control.fd, -1);
        EXPECT_EQ(output_control.file_name[0], 0);
        EXPECT_EQ(last_key, 0);
        EXPECT_EQ(mouse_buttons, 0);
    }
    // The dialog first waits for the button that opened it to be released.
    void run(const std::string& input) { script("wait 100\n" + input + "wait 2000\n"); }
    std::string printed;
};

TEST(JobFileNames, Defaults) {
    struct Case {
        std::int32_t number;
        const char* want;
    } workers[] = {{1234, "t0001234.txt"}, {123, "t0000123.txt"}, {7654321, "t7654321.txt"}, {123456789, "t123456789.t"}};
    for (const Case& c : workers) EXPECT_EQ(worker_job_file_name(c.number), c.want) << c.number;
    EXPECT_EQ(centre_job_file_name(7), "ts7.txt");
    EXPECT_EQ(centre_job_file_name(12), "ts12.txt");
}

TEST(JobFileNames, KeptAsTheNameWithoutItsPadding) {
    struct Case {
        const char* set;
        const char* want;
    } cases[] = {
        {"ts3.txt", "ts3.txt"},
        {"ts3.txt     ", "ts3.txt"},          // the edit field's padding
        {"abcdefghijklmnop", "abcdefghijkl"},  // the first 12 characters
        {"abcdefghijk  x", "abcdefghijk"},     // cut first, then unpadded
        {"  x.txt", ""},                       // a leading blank: no name, the printer
        {"", ""},
    };
    for (const Case& c : cases) {
        set_output_job_name(c.set);
        EXPECT_EQ(output_job_name(), c.want) << '"' << c.set << '"';
        EXPECT_STREQ(output_control.file_name, c.want) << '"' << c.set << '"';
    }
    set_output_job_name("");
}

TEST_F(PrintControl, StartPrintsTheEditorsWorkerAsHeldInMemory) {
    month_records[0].day = 2, month_records[0].hour = 7, month_records[0].code = 1;
    month_records[1].day = 2, month_records[1].hour = 16, month_records[1].code = 5;
    month_records[1].worked = 540;
    run(std::string("snap dialog\n") + kStart);
    const auto before = widget_test::frame_copy();
    tlactab(1, 0, 55);
    const std::string sheet = file("t0001234.txt");
    EXPECT_EQ(count(sheet, "Pracovni list zamestnance"), 1);
    EXPECT_NE(sheet.find(" 2 Po    7:00 Prich    16:00 Odcho    "), std::string::npos);
    EXPECT_EQ(sheet.substr(sheet.size() - 3), "\r\n\f");
    EXPECT_TRUE(printed.empty());
    expect_left_clean();
    const testing_support::Snapshot s = snapshot("dialog");
    EXPECT_EQ(s.at(400, 210), 9);   // title bar
    EXPECT_EQ(s.at(300, 260), 7);   // grey panel
    EXPECT_EQ(s.at(258, 248), 15);  // pause box, empty
    int marks = 0;
    for (int y = 236; y <= 249; ++y)
        for (int x = 366; x <= 379; ++x) marks += s.at(x, y) == 0;
    EXPECT_GT(marks, 0) << "the current worker is ticked";
    for (int y = 200; y <= 350; ++y)
        for (int x = 240; x <= 540; ++x) ASSERT_EQ(gfx::get_pixel(x, y), before[y * gfx::kWidth + x]) << x << "," << y;
}

// The first worker's month as the builder left it, never evaluated: the
// closing screen's run and the record editor's print give his sheet as V
// evaluates the month, and leave the month in memory as it was; a closed
// worker's sheet is his month as stored.
TEST_F(PrintControl, AMonthNeverEvaluatedIsPrintedAsItEvaluates) {
    write_month_files();
    worker_settings[0].start_fixed1 = 360;
    worker_settings[0].end_fixed1 = 14 * 60 + 30;
    worker_settings[0].start_step = worker_settings[0].end_step = 15;
    worker_sums[0].carried_balance = 95;
    // The sheets of the month as stored and as evaluated, printed directly.
    auto sheet_of_loaded = [&](bool evaluate, const char* name) {
        EXPECT_EQ(edit_sx(0), 1);
        const sums_entry sums = worker_sums[0];
        if (evaluate) evaluate_edited_worker(0);
        start_output_job();
        set_output_job_name(name);
        EXPECT_EQ(print_worksheet(0), 1);
        EXPECT_EQ(close_output_job_file(true), 1);
        worker_sums[0] = sums;
        return file(name);
    };
    const std::string stored = sheet_of_loaded(false, "stored.txt"), evaluated = sheet_of_loaded(true, "v.txt");
    ASSERT_NE(stored, evaluated);
    const struct {
        const char* what;
        char close_flag;
        std::int16_t preloaded;
        const std::string& want;
    } cases[] = {
        {"from the closing screen", 'N', 0, evaluated},
        {"from the record editor", 'N', 55, evaluated},
        {"a closed worker", 'A', 0, stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        worker_settings[0].close_flag = c.close_flag;
        ASSERT_EQ(edit_sx(0), 1);
        std::vector<sx_entry> records(std::begin(month_records), std::end(month_records));
        const sums_entry sums = worker_sums[0];
        run(kStart);
        tlactab(c.preloaded != 0 ? 1 : 0, 0, c.preloaded);
        const std::string sheet = file("t0001234.txt");
        EXPECT_EQ(sheet.substr(0, sheet.size() - 1), c.want);  // and the run's form feed
        for (int k = 0; k < kMonthRecords; ++k) ASSERT_EQ(month_records[k].error_mark, records[k].error_mark) << k;
        EXPECT_EQ(worker_sums[0].worked, sums.worked);
        EXPECT_EQ(worker_sums[0].balance, sums.balance);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(PrintControl, AllWorkersLoadedOneByOneIntoTheCentreFile) {
    write_month_files();
    run(std::string("click 370 277\n") + kStart);
    tlactab(0, 0, 0);
    const std::string text = file("ts3.txt");
    EXPECT_EQ(count(text, "Pracovni list zamestnance"), 2);
    EXPECT_EQ(count(text, "\f"), 2);  // between the sheets and after the last
    EXPECT_NE(text.find("Novak"), std::string::npos);
    EXPECT_NE(text.find(" 3 Ut    7:00 Prich    15:00 Odcho"), std::string::npos);
    EXPECT_LT(text.find("Novak"), text.find("Svoboda"));
    EXPECT_EQ(month_records[0].day, 3);  // the last printed worker stays loaded
    EXPECT_TRUE(boxes.empty());
    expect_left_clean();
}

TEST_F(PrintControl, LockedDialogKeepsTheScopeAndPauseButTakesLandscape) {
    run(std::string("click 370 277\nclick 262 242\nclick 370 258\n") + kStart);
    tlactab(1, 0, 55);
    EXPECT_FALSE(plat::file_exists("2026\\03\\ts3.txt"));
    const std::string text = file("t0001234.txt");
    EXPECT_EQ(count(text, "Pracovni list zamestnance"), 2);  // landscape: two pages
    EXPECT_EQ(count(text, "\f"), 1);                         // and no form feed after the last
    EXPECT_EQ(output_control.landscape, 1);
    EXPECT_EQ(output_control.pause, 0);
    output_control.landscape = 0;
}

TEST_F(PrintControl, LandscapeAlwaysGoesToAFile) {
    // Landscape switched on over an empty name, then the name emptied while it
    // is on: both times the default name comes back.
    run(std::string(kEmptyName) + "click 370 258\n" + kEmptyName + kStart);
    tlactab(0, 0, 55);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(count(file("t0001234.txt"), "Pracovni list zamestnance"), 2);
    output_control.landscape = 0;
}

TEST_F(PrintControl, ScopeBoxesReplaceATypedName) {
    edit_keep_text = 0;
    run(std::string("click 400 305\ntext abc.txt\nkey enter\nclick 370 277\nclick 370 242\n") + kStart);
    tlactab(0, 0, 55);
    EXPECT_FALSE(plat::file_exists("2026\\03\\abc.txt"));
    EXPECT_TRUE(plat::file_exists("2026\\03\\t0001234.txt"));
}

TEST_F(PrintControl, ATypedNameIsTheJobFile) {
    edit_keep_text = 0;
    run(std::string("click 400 305\ntext abc.txt\nkey enter\n") + kStart);
    tlactab(0, 0, 55);
    EXPECT_TRUE(plat::file_exists("2026\\03\\abc.txt"));
    EXPECT_FALSE(plat::file_exists("2026\\03\\t0001234.txt"));
}

TEST_F(PrintControl, EmptyNamePrintsOnThePrinterAfterThePaperPause) {
    run(std::string(kEmptyName) + "click 262 242\n" + kStart + "snap paper\nkey f1\n");
    tlactab(0, 0, 55);
    EXPECT_EQ(count(printed, "Pracovni list zamestnance"), 1);
    EXPECT_EQ(printed.back(), '\f');
    EXPECT_EQ(note_text1, "Zaloz novy papir !");
    EXPECT_EQ(note_title, "tlactab()");
    EXPECT_EQ(output_control.pause, 1);
    EXPECT_TRUE(plat::find_files("2026\\03\\*.*", 0).empty());
    expect_left_clean();
}

TEST_F(PrintControl, CancelPrintsNothing) {
    const char* cancels[] = {kCancel, "key esc\n", "click 340 310\n", "rclick 100 100\n"};
    for (const char* c : cancels) {
        SCOPED_TRACE(c);
        run(std::string("click 370 277\n") + c);
        tlactab(0, 0, 55);
        EXPECT_TRUE(printed.empty());
        EXPECT_TRUE(plat::find_files("2026\\03\\*.*", 0).empty());
        expect_left_clean();
    }
}

TEST_F(PrintControl, WithoutMemoryNothingIsShownOrPrinted) {
    run(kStart);
    fail_next_area_allocations(1);
    const auto before = widget_test::frame_copy();
    tlactab(0, 0, 55);
    EXPECT_TRUE(plat::find_files("2026\\03\\*.*", 0).empty());
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(output_control.file_name[0], 0);
    for (int y = 200; y <= 350; ++y)
        for (int x = 240; x <= 540; ++x) ASSERT_EQ(gfx::get_pixel(x, y), before[y * gfx::kWidth + x]);
}

TEST_F(PrintControl, WorkersWhoseRecordsCannotBeReadGiveOneBoxForTheRun) {
    // No centre record file and no passage file to build it from: the
    // builder's box, then one box for both workers left out.
    run(std::string("click 370 277\n") + kEmptyName + kStart);
    tlactab(0, 0, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].func, "OVLSX71");
    EXPECT_EQ(boxes[1].text1, "NELZE NACIST STREDISKOVE ZAZNAMY");
    EXPECT_EQ(boxes[1].text2, "VYNECHANO PRACOVNIKU: 2");
    EXPECT_EQ(boxes[1].func, "edit_sx()");
    EXPECT_EQ(printed, "\f\f");

    // A file that holds the first worker's block only: the second is left out.
    write_month_files();
    std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/03/s03.DAT"));
    b.resize(static_cast<std::size_t>(kSxBlockSize));
    testing_support::write_bytes(path("2026/03/s03.DAT"), b);
    boxes.clear();
    run(std::string("click 370 277\n") + kStart);
    tlactab(0, 0, 0);
    EXPECT_EQ(count(file("ts3.txt"), "Pracovni list zamestnance"), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text2, "VYNECHANO PRACOVNIKU: 1");
}

TEST_F(PrintControl, AMissingCentreFileIsBuiltFromThePassagesBeforePrinting) {
    // Nobody's records opened yet: only the passage file is there.
    std::vector<mz_entry> passages;
    for (int i = 0; i < 2; ++i) {
        passages.push_back({0, static_cast<std::uint16_t>(7 + i), 1, 0, 6, static_cast<std::uint8_t>(4 + i), 3, 26});
        passages.push_back({0, static_cast<std::uint16_t>(7 + i), 5, 30, 14, static_cast<std::uint8_t>(4 + i), 3, 26});
    }
    testing_support::write_bytes(path("2026/03/mz032026.dat"), encode_mz_records(passages));
    run(std::string("click 370 277\n") + kStart);
    tlactab(0, 0, 0);
    const std::string text = file("ts3.txt");
    EXPECT_EQ(count(text, "Pracovni list zamestnance"), 2);
    EXPECT_NE(text.find(" 5 Ct    6:00 Prich    14:30 Odcho"), std::string::npos) << text;
    EXPECT_TRUE(plat::file_exists(centre_record_path(2026, 3, 3)));
    EXPECT_TRUE(boxes.empty());

    // An existing file is read as it stands, never rebuilt: the passages
    // gone, the sheets still come from it.
    ASSERT_EQ(plat::file_delete("2026\\03\\mz032026.dat"), 0);
    run(std::string("click 370 277\n") + kStart);
    tlactab(0, 0, 0);
    EXPECT_EQ(count(file("ts3.txt"), "Pracovni list zamestnance"), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintControl, NoWorkersOnlyTheLastFormFeed) {
    worker_count = 0;
    run(std::string("click 370 277\n") + kEmptyName + kStart);
    tlactab(0, 0, 0);
    EXPECT_EQ(printed, "\f");
}

TEST_F(PrintControl, AJobFileThatCannotBeWrittenWholeIsNotLeftAndIsReported) {
    write_month_files();
    const struct {
        const char* what;
        void (*fault)();
    } faults[] = {{"a full disk", [] { plat::fault_limit_bytes(3000); }},
                  {"the file cannot take the old one's place", [] { plat::fault_fail_renames(true); }},
                  {"its flush fails", [] { plat::fault_fail_nth_flush(1); }}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        boxes.clear();
        testing_support::write_bytes(path("2026/03/ts3.txt"), {'o', 'l', 'd'});
        run(std::string("click 370 277\n") + kStart);
        f.fault();
        tlactab(0, 0, 0);
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "Chyba zapisu do souboru.");
        EXPECT_EQ(boxes[0].text2, "SOUBOR ts3.txt NEBYL ZAPSAN.");
        EXPECT_EQ(boxes[0].func, "tlactab()");
        EXPECT_FALSE(plat::file_exists("2026\\03\\ts3.txt")) << "last run's sheets would pass for this run's";
        EXPECT_EQ(plat::find_files("2026\\03\\*.$$$", 0).size(), 0u);
        expect_left_clean();
    }
}

// A write that fails at any point of a run into the name of an older file:
// afterwards the name holds this run's sheets whole or nothing, never the
// older file, and the box says the file was not written.
TEST_F(PrintControl, AWriteFaultAnywhereLeavesTheWholeRunOrNoFile) {
    write_month_files();
    run(std::string("click 370 277\n") + kStart);
    tlactab(0, 0, 0);
    const std::string whole = file("ts3.txt");
    ASSERT_NE(whole.find("Svoboda"), std::string::npos);
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        testing_support::write_bytes(path("2026/03/ts3.txt"), {'o', 'l', 'd'});
        boxes.clear();
        run(std::string("click 370 277\n") + kStart);
        plat::fault_fail_nth_write(n);
        tlactab(0, 0, 0);
        const bool hit = plat::fault_write_calls() >= n;
        plat::fault_reset();
        if (plat::file_exists("2026\\03\\ts3.txt")) {
            EXPECT_EQ(file("ts3.txt"), whole);
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text2, "SOUBOR ts3.txt NEBYL ZAPSAN.");
        }
        EXPECT_EQ(hit, !boxes.empty());
        expect_left_clean();
        if (!hit) break;
    }
    EXPECT_GT(n, 1);
}

TEST_F(PrintControl, ANameThatIsAPathIsRefusedAndTheDialogStaysOpen) {
    edit_keep_text = 0;
    // The box at START; the operator then types a name of the month.
    run(std::string("click 400 305\ntext ..\\x.txt\nkey enter\n") + kStart + "wait 300\n" +
        "click 400 305\ntext y.txt\nkey enter\n" + kStart);
    tlactab(0, 0, 55);
    EXPECT_FALSE(plat::file_exists("2026\\x.txt"));
    EXPECT_TRUE(plat::file_exists("2026\\03\\y.txt"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "NEPOVOLENE JMENO SOUBORU");
    EXPECT_EQ(boxes[0].text2, " JMENO NESMI MIT CESTU.");
    EXPECT_EQ(boxes[0].func, "tlactab()");
    expect_left_clean();
}

// A FIFO standing for the printer: without a reader it is not ready (the
// program is not held in opening it); a reader that goes away mid-sheet is a
// failed write (the program is not ended by it). Either way the operator is
// asked and KONEC gives the run up.
TEST_F(PrintControl, AFifoWithoutAReaderAsksAndTheRunGivesUp) {
    const std::string fifo = path("lp.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    plat::printer_stop_simulation();
    plat::printer_use_device(fifo);
    run(std::string(kEmptyName) + kStart + "snap asked\nkey 0x256B\nkey 0x256B\n");
    tlactab(0, 0, 55);
    const testing_support::Snapshot s = snapshot("asked");
    EXPECT_EQ(s.at(300, 212), 4);  // the printer question
    expect_left_clean();
}

TEST_F(PrintControl, AReaderThatEndsMidSheetAsksAndTheRunGivesUp) {
    const std::string fifo = path("lp.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    plat::printer_stop_simulation();
    plat::printer_use_device(fifo);
    std::string got;
    int ready = 0;
    plat::printer_observe_status([&](int status) {
        if (status != plat::kPrinterReady || ++ready != 2 || reader < 0) return;
        // The reader takes the first block and goes away.
        char buf[8192];
        ssize_t n;
        while ((n = ::read(reader, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
        ::close(reader);
        reader = -1;
    });
    // A long sheet: a record on every day.
    for (int d = 0; d < 31; ++d) {
        month_records[2 * d].day = static_cast<std::uint8_t>(d + 1), month_records[2 * d].hour = 7;
        month_records[2 * d].code = 1;
        month_records[2 * d + 1].day = static_cast<std::uint8_t>(d + 1), month_records[2 * d + 1].hour = 15;
        month_records[2 * d + 1].code = 5;
    }
    run(std::string(kEmptyName) + kStart + "snap asked\nkey 0x256B\nkey 0x256B\n");
    tlactab(0, 0, 55);
    EXPECT_EQ(reader, -1);
    EXPECT_EQ(got.size(), 4096u);
    EXPECT_EQ(got.rfind("Pracovni list zamestnance", 0), 0u);
    const testing_support::Snapshot s = snapshot("asked");
    EXPECT_EQ(s.at(300, 212), 4);
    expect_left_clean();
}

TEST_F(PrintControl, AJobThePrintServiceRefusesIsReported) {
    plat::printer_simulate({[] { return plat::kPrinterReady; }, [this](char c) { printed += c; }, [] { return false; }});
    run(std::string(kEmptyName) + kStart);
    tlactab(0, 0, 55);
    EXPECT_EQ(count(printed, "Pracovni list zamestnance"), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "TISKARNA ODMITLA ULOHU");
    EXPECT_EQ(boxes[0].func, "tlactab()");
    expect_left_clean();
}

}  // namespace
