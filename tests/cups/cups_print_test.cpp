// Worksheets printed through the print dialog to queues of a real print
// service (CUPS, started by run.sh): each queue writes its jobs as PDF
// through the service's text filter into a file. The PDF's text must be the
// sheets as the job file holds them, one page per form feed; a stopped,
// rejecting or vanished queue must bring the printer question, and giving up
// must leave no job behind.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/sums.h"
#include "platform/printer.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "screens/reports/print_control.h"
#include "reports/printer_channel.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/centre_print_test.h"
#include "ui/state.h"

namespace {

constexpr const char* kStart = "key 0x1F53\n";
constexpr const char* kAll = "click 370 277\n";
// Empties the name field: a blank typed first, then Enter.
constexpr const char* kEmptyName = "click 400 305\nkey 0x3920\nkey enter\n";
constexpr const char* kKonec = "key 0x254B\n";
constexpr const char* kOpakuj = "key 0x184F\n";

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

int sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(by, from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            return out;
        }
        out.push_back(text.substr(from, at - from));
        from = at + by.size();
    }
}

std::string rstrip(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// The pages of a text, each as its lines without trailing blanks; empty
// lines at a page's end are dropped (the PDF cannot show them).
using Pages = std::vector<std::vector<std::string>>;
Pages pages_of(const std::string& text, const std::string& line_end) {
    Pages out;
    for (const std::string& page : split(text, "\f")) {
        std::vector<std::string> lines;
        for (const std::string& l : split(page, line_end)) lines.push_back(rstrip(l));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        out.push_back(lines);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

int count(const std::string& text, char c) {
    int n = 0;
    for (char x : text) n += x == c;
    return n;
}

class CupsPrint : public testing_support::screen::CentrePrintTest {
protected:
    void SetUp() override {
        if (env("CUPS_SERVER").empty() || env("DOCHAZKA_TEST_PPD").empty())
            GTEST_SKIP() << "no print service of the tests (run through tests/cups/run.sh)";
        ASSERT_NO_FATAL_FAILURE(open_centre(1));  // the office: a dozen workers
        output_control = output_job{};
        output_control.fd = -1;

        queue = "dochazka-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        pdf = env("DOCHAZKA_TEST_PRINT_OUT") + "/" + queue + ".pdf";
        std::remove(pdf.c_str());
        ASSERT_EQ(sh("lpadmin -p " + queue + " -E -v file://" + pdf + " -P " + env("DOCHAZKA_TEST_PPD")), 0);
        plat::printer_use_queue(queue);
    }
    void TearDown() override {
        plat::printer_observe_status(nullptr);
        plat::printer_use_device("");
        if (!queue.empty()) sh("lpadmin -x " + queue);
        if (env("CUPS_SERVER").empty()) return;
        CentrePrintTest::TearDown();
    }

    // The dialog on this input; the dialog first waits for the button that
    // opened it to be released.
    void print(const std::string& input, std::int16_t w = 0) {
        script("wait 100\n" + input + "wait 2000\n");
        tlactab(0, w, 0);
    }
    std::string month_file(const std::string& name) {
        const std::vector<std::uint8_t> b = testing_support::read_bytes(path("2025/12/" + name));
        return std::string(b.begin(), b.end());
    }
    // Jobs of the queue: active (not yet printed), and printed whole.
    int jobs(int which, ipp_jstate_t state = IPP_JSTATE_PENDING) {
        cups_job_t* list = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.c_str(), 0, which);
        int k = 0;
        for (int i = 0; i < n; ++i)
            if (which == CUPS_WHICHJOBS_ACTIVE || list[i].state == state) ++k;
        cupsFreeJobs(n, list);
        return k;
    }
    // Waits (real time) until the queue has no active job; false after a minute.
    bool printed_out() {
        for (int i = 0; i < 1200; ++i) {
            if (jobs(CUPS_WHICHJOBS_ACTIVE) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int completed() { return jobs(CUPS_WHICHJOBS_COMPLETED, IPP_JSTATE_COMPLETED); }
    int pdf_pages() {
        const std::string info = capture("pdfinfo " + pdf + " 2>/dev/null");
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }

    // The text filter embeds its font without a table from glyphs back to
    // characters, so the PDF's text comes out in glyph numbers. A job of
    // every printable character, one a line behind an 'A', gives the glyph
    // of each; the sheets' text is read back through it. A glyph number that
    // falls on a control character or on the blank is lost to the text
    // extraction: such a character ('*' of a hand-typed value, '=' of a rule)
    // reads back as a blank.
    std::map<char, char> glyphs() {
        std::string text;
        for (int c = 32; c < 127; ++c) text += std::string("A") + static_cast<char>(c) + "\r\n";
        const std::string file = path("glyphs.txt");
        testing_support::write_bytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(sh("lp -d " + queue + " -o cpi=17 -o lpi=8 " + file), 0);
        EXPECT_TRUE(printed_out());
        std::string out = capture("pdftotext -layout " + pdf + " -");
        std::erase(out, '\f');
        std::map<char, char> back;
        int c = 32;
        for (const std::string& line : split(out, "\n")) {
            if (line.empty()) continue;
            if (line.size() == 2) back[line[1]] = static_cast<char>(c);
            else if (line.size() == 1) unreadable += static_cast<char>(c);
            else ADD_FAILURE() << "glyph line of " << char(c) << ": " << line;
            ++c;
        }
        EXPECT_EQ(c, 127);
        std::remove(pdf.c_str());
        return back;
    }
    // What the PDF can show of a sheet's text.
    std::string readable(std::string text) const {
        for (char& c : text)
            if (unreadable.find(c) != std::string::npos) c = ' ';
        return text;
    }
    std::string pdf_text(const std::map<char, char>& back) {
        std::string out = capture("pdftotext -layout " + pdf + " -");
        for (char& c : out)
            if (c != '\n' && c != '\f' && c != ' ') {
                auto it = back.find(c);
                c = it == back.end() ? '?' : it->second;
            }
        return out;
    }
    // The printer question was on the screen in this snapshot.
    void expect_question(const std::string& snap_name) {
        const testing_support::Snapshot s = snap(snap_name);
        EXPECT_EQ(s.at(300, 212), 4) << "the red frame of the printer question";
        EXPECT_EQ(s.at(300, 225), 9);
    }

    std::string queue, pdf;
    std::string unreadable;
};

// The same sheets into the job file and onto the queue: the PDF shows every
// line unwrapped, one page per form feed, and is printed while the program
// goes on (before anything else happens here).
TEST_F(CupsPrint, OneWorkerAndAWholeCentreAreOnPaperAsInTheirFile) {
    const std::map<char, char> back = glyphs();
    ASSERT_GT(back.size(), 80u);
    for (char c : std::string("0123456789:-.>+_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        EXPECT_EQ(unreadable.find(c), std::string::npos) << c;

    struct Run {
        const char* what;
        std::string scope;
        std::string file;
    } runs[] = {{"one worker", "", worker_job_file_name(worker_table[0].personal_number)},
                {"the whole centre", kAll, "ts1.txt"}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        print(run.scope + kStart);
        const std::string sheets = month_file(run.file);
        ASSERT_FALSE(sheets.empty());
        std::remove(pdf.c_str());
        const int before = completed();
        print(run.scope + kEmptyName + kStart);
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(printed_out());
        EXPECT_EQ(completed(), before + 1) << "one job for the run";
        EXPECT_EQ(pdf_pages(), count(sheets, '\f'));
        const Pages want = pages_of(readable(sheets), "\r\n");
        const Pages got = pages_of(pdf_text(back), "\n");
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t p = 0; p < want.size(); ++p) {
            ASSERT_EQ(got[p].size(), want[p].size()) << "page " << p;
            for (std::size_t l = 0; l < want[p].size(); ++l) ASSERT_EQ(got[p][l], want[p][l]) << "page " << p << " line " << l;
        }
    }
}

// The office's sheets go out in dozens of blocks. While the program's clock
// stands still the print service is asked for the queue's state when the
// run starts and before its last block only; once half a second has gone by
// since the last answer it is asked again.
TEST_F(CupsPrint, TheQueueIsAskedOncePerMomentNotPerBlock) {
    struct Case {
        const char* what;
        long ms_per_status;  // the program's clock moved at every status
    } cases[] = {{"the clock standing", 0}, {"half a second and more between", 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int statuses = 0;
        plat::printer_observe_status([&](int) {
            ++statuses;
            plat::delay_ms(c.ms_per_status);
        });
        const int before = plat::printer_state_requests();
        print(std::string(kAll) + kEmptyName + kStart);
        plat::printer_observe_status(nullptr);
        EXPECT_TRUE(boxes.empty());
        const int asked = plat::printer_state_requests() - before;
        EXPECT_GT(statuses, 20);
        if (c.ms_per_status == 0) EXPECT_LE(asked, 2);
        else EXPECT_EQ(asked, statuses);
        ASSERT_TRUE(printed_out());
    }
    EXPECT_EQ(completed(), 2);
}

TEST_F(CupsPrint, AStoppedQueueAsksAndOpakujPrintsOnceItIsStartedAgain) {
    ASSERT_EQ(sh("cupsdisable " + queue), 0);
    int not_ready = 0;
    plat::printer_observe_status([&](int status) {
        // Started again just before the question comes.
        if (status != plat::kPrinterReady && ++not_ready == 1001) sh("cupsenable " + queue);
    });
    print(std::string(kEmptyName) + kStart + "snap asked\n" + kOpakuj);
    expect_question("asked");
    ASSERT_TRUE(printed_out());
    EXPECT_EQ(completed(), 1);
    EXPECT_GT(pdf_pages(), 0);
}

TEST_F(CupsPrint, KonecOnAQueueStoppedDuringTheRunLeavesNoJob) {
    int ready = 0;
    plat::printer_observe_status([&](int status) {
        // Stopped once the job holds a few blocks of the sheets.
        if (status == plat::kPrinterReady && ++ready == 3) sh("cupsdisable " + queue);
    });
    print(std::string(kAll) + kEmptyName + kStart + "snap asked\n" + kKonec + kKonec + kKonec + kKonec);
    expect_question("asked");
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ACTIVE), 0);
    ASSERT_EQ(sh("cupsenable " + queue), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(printed_out());
    EXPECT_EQ(completed(), 0);
    EXPECT_EQ(::access(pdf.c_str(), F_OK), -1) << "nothing was printed";
}

TEST_F(CupsPrint, ARejectingQueueAsksAndTheProgramGoesOn) {
    ASSERT_EQ(sh("cupsreject " + queue), 0);
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline) << "a queue that refuses jobs is not ready";
    print(std::string(kEmptyName) + kStart + "snap asked\n" + kKonec + kKonec + kKonec);
    expect_question("asked");
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL, IPP_JSTATE_COMPLETED), 0);
    // Accepting again, the next run prints.
    ASSERT_EQ(sh("cupsaccept " + queue), 0);
    print(std::string(kEmptyName) + kStart);
    ASSERT_TRUE(printed_out());
    EXPECT_EQ(completed(), 1);
}

TEST_F(CupsPrint, AQueueRemovedDuringARunAsksAndTheProgramGoesOn) {
    int ready = 0;
    plat::printer_observe_status([&](int status) {
        if (status == plat::kPrinterReady && ++ready == 3) sh("lpadmin -x " + queue);
    });
    print(std::string(kAll) + kEmptyName + kStart + "snap asked\n" + kKonec + kKonec + kKonec + kKonec);
    expect_question("asked");
    plat::printer_observe_status(nullptr);
    // The queue back under its name: the next run prints on it.
    ASSERT_EQ(sh("lpadmin -p " + queue + " -E -v file://" + pdf + " -P " + env("DOCHAZKA_TEST_PPD")), 0);
    print(std::string(kEmptyName) + kStart);
    ASSERT_TRUE(printed_out());
    EXPECT_GT(pdf_pages(), 0);
}

TEST_F(CupsPrint, WithoutASettingTheDefaultDestinationPrints) {
    ASSERT_EQ(sh("lpadmin -d " + queue), 0);
    plat::printer_use_queue("");
    print(std::string(kEmptyName) + kStart);
    ASSERT_TRUE(printed_out());
    EXPECT_EQ(completed(), 1);
}

// A long upright sheet (a month with many passages a day) still fits its
// page: the upright pitch holds 80 lines on A4.
TEST_F(CupsPrint, ALongUprightSheetFitsItsPage) {
    std::string sheet;
    for (int i = 1; i <= 80; ++i) sheet += "line " + std::to_string(i) + "\r\n";
    sheet += "\f";
    start_output_job();
    for (char c : sheet) ASSERT_EQ(print_char(c), 0);
    EXPECT_TRUE(end_printer_run());
    ASSERT_TRUE(printed_out());
    EXPECT_EQ(pdf_pages(), 1);
}

// The program itself, its printer chosen by the platform setting: unset, the
// sheets go to the print service's default destination; set empty, there is
// no printer, so the printer question comes and nothing reaches the queue.
TEST_F(CupsPrint, AnEmptySettingIsNoPrinterAtAll) {
    ASSERT_EQ(sh("lpadmin -d " + queue), 0);
    const std::string script = "wait 300\nkey u\nwait 500\nkey t\nwait 300\n" + std::string(kEmptyName) + kStart +
                               "wait 2000\nsnap after\n" + kKonec + kKonec + kKonec + "wait 500\n";
    const struct {
        const char* what;
        std::vector<std::string> env;
        bool printed;
    } cases[] = {{"unset", {}, true}, {"empty", {"DOCHAZKA_PRINTER="}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = completed();
        const testing_support::RunResult r = testing_support::run_headless(dir_.path(), script, "2026-12-27 10:00:00", "", c.env);
        EXPECT_EQ(r.exit_code, 3) << r.err;
        ASSERT_TRUE(printed_out());
        EXPECT_EQ(completed(), before + (c.printed ? 1 : 0));
        testing_support::Snapshot s;
        ASSERT_TRUE(testing_support::read_snapshot(path("after.png"), s));
        EXPECT_EQ(s.at(300, 212) == 4 && s.at(300, 225) == 9, !c.printed) << "the printer question";
    }
}

// The dialog keeps landscape sheets in files; on the printer the across
// pitch still holds the sheet's 125 columns and its day table on a page.
TEST_F(CupsPrint, LandscapeSheetsFitTheirPages) {
    const std::map<char, char> back = glyphs();
    output_control.landscape = 1;
    print(kStart);  // into the worker's file
    const std::string sheets = month_file(worker_job_file_name(worker_table[0].personal_number));
    std::remove(pdf.c_str());
    start_output_job();
    for (char c : sheets) ASSERT_EQ(print_char(c), 0);
    EXPECT_TRUE(end_printer_run());
    output_control.landscape = 0;
    ASSERT_TRUE(printed_out());
    const std::string info = capture("pdfinfo " + pdf);
    EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;
    EXPECT_EQ(pdf_pages(), count(sheets, '\f') + 1);
    const Pages want = pages_of(readable(sheets), "\r\n");
    const Pages got = pages_of(pdf_text(back), "\n");
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t p = 0; p < want.size(); ++p) EXPECT_EQ(got[p], want[p]) << "page " << p;
}

}  // namespace
