// A whole month's work with every write failing in turn. The work: in the
// running month a record corrected and carried into the passage file, the
// month evaluated and the worker closed, another worker's settings taken
// from the global settings, the worksheets, the DBF and the VEMA centre file;
// then the month before reopened, every worker of the centre evaluated and
// closed, the centre closed, and the running month entered again, which
// carries the balances. The program runs in a child process (its tables are
// program-wide) on a fresh copy of the demo program directory, once without
// a fault and then once for every place where the program starts writing a
// file, with that write cut short as on a full disk. After each run: a box
// told the operator, no temporary or journal is left, and every file of the
// program directory is whole: each passage is in exactly one month's file, exactly
// once; every file of a fixed size has it; the exports are complete.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/gen_workers.h"
#include "month/centre_records.h"
#include "month/passages.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "platform/journal.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "shell/main_loop_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_bytes;

using testing_support::click_code;
const std::string kUnlock = testing_support::demo_unlock();
using testing_support::pick_month;

int office_workers() {
    int n = 0;
    for (int r = 0; r < kRdpracRecords; ++r) n += demogen::demo_worker_centre(r) == 1;
    return n;
}

std::string month_script() {
    std::string s = "wait 300\nkey u\nwait 500\n"
                    // the first worker: his first arrival moved to 6:10 and carried
                    "key enter\nwait 500\n" + kUnlock +
                    "key enter\nwait 300\ntext  610\nkey enter\nwait 300\nkey enter\nwait 300\nkey enter\nwait 300\n"
                    "key a\nwait 500\n"
                    // evaluated and closed
                    "key v\nwait 300\nkey z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n"
                    // the second worker's settings from the global ones
                    + kUnlock + "key down\nwait 100\nkey f2\nwait 200\nkey a\nwait 300\n"
                    // worksheets of all workers into ts1.txt, the DBF, the VEMA centre file
                    "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n"
                    "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\nkey space\nwait 300\n"
                    "key d\nwait 300\nkey v\nwait 1000\n"
                    "key esc\nwait 500\n"
                    // November reopened, every worker closed, the centre closed
                    + pick_month(11) + "key u\nwait 500\nkey z\nwait 200\nkey a\nwait 300\nkey enter\nwait 500\n" + kUnlock;
    for (int i = 0; i < office_workers(); ++i) {
        if (i > 0) s += "key down\nwait 100\nkey enter\nwait 500\n";
        s += "key v\nwait 300\nkey z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n";
    }
    // then December again: its sums carry November's balances
    s += "key z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n" + pick_month(12) + "key u\nwait 500\n";
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every file under dir, by its path relative to dir.
std::map<std::string, std::vector<std::uint8_t>> files_of(const std::string& dir) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = read_bytes(e.path().string());
    return out;
}

// The passages of every month's passage file, sorted: two directories hold
// the same passages, each as often, when these are equal.
using Passages = std::vector<std::array<std::uint8_t, kMzRecordSize>>;
Passages passages_of(const std::map<std::string, std::vector<std::uint8_t>>& files) {
    Passages out;
    for (const auto& [rel, bytes] : files) {
        const std::string name = lower(fs::path(rel).filename().string());
        if (name.rfind("mz", 0) != 0 || name.size() != 12) continue;
        for (std::size_t i = 0; i + kMzRecordSize <= bytes.size(); i += kMzRecordSize) {
            out.emplace_back();
            std::copy(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + kMzRecordSize),
                      out.back().begin());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What is wrong with one file, "" when it is whole. Files of a fixed size
// must have the size they have before or after the work.
std::string broken(const std::string& rel, const std::vector<std::uint8_t>& b,
                   const std::map<std::string, std::vector<std::uint8_t>>& before,
                   const std::map<std::string, std::vector<std::uint8_t>>& after) {
    const std::string name = lower(fs::path(rel).filename().string());
    const std::string text(b.begin(), b.end());
    auto ends_with = [&](const std::string& suffix) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends_with(".$$$") || name == plat::kJournalFile) return "left behind";
    if (name.rfind("mz", 0) == 0) return b.size() % kMzRecordSize ? "a partial passage" : "";
    if (name.size() == 7 && name[0] == 's' && ends_with(".dat"))
        return b.size() % kSxBlockSize ? "a partial block" : "";
    if (name.rfind("suma", 0) == 0) return b.size() == static_cast<std::size_t>(kSumsFileSize) ? "" : "size";
    if (name.rfind("od", 0) == 0 && ends_with(".dat"))
        return b.size() == static_cast<std::size_t>(kWorkedDaysFileSize) ? "" : "size";
    if (name == "idsety.dat") return b.size() == static_cast<std::size_t>(kIdsetyFileSize) ? "" : "size";
    if (ends_with(".dbf")) {
        if (b.size() < 34) return "short";
        const std::size_t records = b[4] | b[5] << 8 | b[6] << 16 | static_cast<std::size_t>(b[7]) << 24;
        const std::size_t header = b[8] | b[9] << 8, record = b[10] | b[11] << 8;
        return b.size() == header + records * record + 1 && b.back() == 0x1A ? "" : "records and size disagree";
    }
    if (name.rfind("vm", 0) == 0)
        return text.rfind("*f64\r\n\r\n", 0) == 0 && text.find("*f13\r\n\r\n") != std::string::npos ? "" : "sections";
    if (name.rfind("vema", 0) == 0 && ends_with(".csv"))
        return text.empty() || (text.rfind("*f60\r\n\r\n", 0) == 0 && text.find("*f13\r\n\r\n") != std::string::npos)
                   ? ""
                   : "sections";
    if (name.rfind("ts", 0) == 0 && ends_with(".txt")) return text.empty() || text.back() == '\f' ? "" : "a sheet cut";
    if (name == "save.dat" || name == "tmp.tmp" || name == "zostatok.txt" || name == "tmpzost.txt" ||
        name.rfind(".test", 0) == 0 || name == "dochazka.lck")
        return "";
    const auto b4 = before.find(rel), a4 = after.find(rel);
    const bool size_known = b4 != before.end() || a4 != after.end();
    if (size_known && (b4 == before.end() || b4->second.size() != b.size()) &&
        (a4 == after.end() || a4->second.size() != b.size()))
        return "a size it never has";
    return "";
}

class WriteFaultSweep : public testing_support::ProgramDirTest {
protected:
    // The runs work in a directory in memory where the system has one: the
    // program flushes every file it replaces, and a hundred runs of that on
    // a disk would take minutes.
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
        template_dir = scratch.file("template");
        log = scratch.file("run.log");
        ASSERT_EQ(std::system(("cp -a '" + dir_.path() + "/.' '" + template_dir + "'").c_str()), 0);
        before = files_of(template_dir);
        std::string tmpl = (fs::is_directory("/dev/shm") ? std::string("/dev/shm") : scratch.path()) + "/dochazka-sweep-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        work = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work, ec);
        ProgramDirTest::TearDown();
    }
    void restore() {
        for (const auto& e : fs::directory_iterator(work)) fs::remove_all(e.path());
        ASSERT_EQ(std::system(("cp -a '" + template_dir + "/.' '" + work + "'").c_str()), 0);
    }

    struct Run {
        int writes = 0;
        std::string failed_path;
        std::vector<std::string> boxes;   // "func: text1 / text2 / text3"
        std::vector<std::string> written;  // with logging
        bool ended = false;
    };
    // The month's work in a child process; fail_at 0: no fault.
    Run run(int fail_at, bool log_writes) {
        restore();
        const pid_t pid = ::fork();
        if (pid == 0) child(fail_at, log_writes);
        int status = 0;
        ::waitpid(pid, &status, 0);
        Run r;
        r.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("writes ", 0) == 0) r.writes = std::stoi(line.substr(7));
            else if (line.rfind("failed ", 0) == 0) r.failed_path = line.substr(7);
            else if (line.rfind("box ", 0) == 0) r.boxes.push_back(line.substr(4));
            else if (line.rfind("wrote ", 0) == 0) r.written.push_back(line.substr(6));
        }
        return r;
    }
    [[noreturn]] void child(int fail_at, bool log_writes) {
        if (::chdir(work.c_str()) != 0) ::_exit(2);
        std::vector<std::string> shown;
        set_error_box_observer([&](const ErrorBoxShown& b) {
            shown.push_back(b.func + ": " + b.text1 + " / " + b.text2 + " / " + b.text3);
        });
        plat::stop_backend();
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw main_loop_test::ScriptEnded(); });
        plat::set_script_error_handler([](const std::string&) { throw main_loop_test::ScriptEnded(); });
        plat::start_headless(month_script(), scratch.path());
        data_source = kSourceMonth;
        month_scope = 0;
        last_key = 0;
        mouse_buttons = 0;
        plat::fault_reset();
        plat::fault_log_writes(log_writes);
        if (fail_at > 0) plat::fault_fail_nth_write(fail_at);
        try {
            init_graphics();
            start_main_screen();
            while (main_loop_pass() != 0) {
            }
        } catch (const main_loop_test::ScriptEnded&) {
        }
        std::ofstream out(log, std::ios::trunc);
        out << "writes " << plat::fault_write_calls() << "\n";
        out << "failed " << plat::fault_failed_write_path() << "\n";
        for (const std::string& b : shown) out << "box " << b << "\n";
        for (const std::string& w : plat::fault_written_paths()) out << "wrote " << w << "\n";
        out.close();
        ::_exit(0);
    }

    testing_support::TempDir scratch;
    std::string template_dir, log, work;
    std::map<std::string, std::vector<std::uint8_t>> before;
};

TEST_F(WriteFaultSweep, EveryWriteOfAMonthsWorkFailingInTurn) {
    const Run clean = run(0, true);
    ASSERT_TRUE(clean.ended);
    // The one box of the work: the DBF export's end box, as December's
    // centre 1 is not closed.
    const std::string end_box = "tlacdbf(): EXPORT OBSAHUJE NEUZAVRENA STREDISKA / STREDISKA: 1 / STLACTE LIB. KLAVESU";
    ASSERT_EQ(clean.boxes, std::vector<std::string>{end_box});
    const auto after = files_of(work);
    for (const auto& [rel, bytes] : after) EXPECT_EQ(broken(rel, bytes, before, after), "") << rel;
    const auto passages_before = passages_of(before), passages_after = passages_of(after);
    ASSERT_NE(passages_before, passages_after) << "the correction reached the passage file";
    ASSERT_EQ(passages_before.size(), passages_after.size());
    for (const char* made : {"2026/12/ts1.txt", "2026/12/dbf1.dbf", "2026/12/vema01.csv", "2026/11/SPRAC.DAT"})
        EXPECT_TRUE(after.count(made)) << made;

    // Where the writing of a file starts (a write to another file than the
    // one before it) and where it ends. Of places that write the same kind
    // of file after the same kind (the second worker's close like the
    // first's) the first stands for the rest.
    auto kind = [](std::string p) {
        const std::size_t tmp = p.find(".$$$");
        if (tmp != std::string::npos) p = p.substr(0, p.rfind('.', tmp - 1));
        p = fs::path(p).filename().string();
        if (lower(p).rfind("vm", 0) == 0) p = "vm";  // one worker's VEMA file like another's
        return lower(p);
    };
    std::vector<int> places;
    std::set<std::string> seen;
    const auto& w = clean.written;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (i > 0 && w[i] == w[i - 1]) continue;
        std::size_t end = i;
        while (end + 1 < w.size() && w[end + 1] == w[i]) ++end;
        const std::string key = (i > 0 ? kind(w[i - 1]) : "") + " > " + kind(w[i]);
        if (!seen.insert(key).second) continue;
        places.push_back(static_cast<int>(i) + 1);
        if (end > i) places.push_back(static_cast<int>(end) + 1);
    }
    std::printf("%d writes; %zu places failed in turn\n", clean.writes, places.size());
    // The file a write reaches, relative to the program directory (a
    // temporary of a replace stands for the file it replaces).
    auto target_of = [&](std::string p) {
        const std::size_t tmp = p.find(".$$$");
        if (tmp != std::string::npos) p = p.substr(0, p.rfind('.', tmp - 1));
        return fs::relative(p, work).string();
    };
    std::map<std::string, int> writings;  // how often the work writes each file
    for (std::size_t i = 0; i < w.size(); ++i)
        if (i == 0 || w[i] != w[i - 1]) ++writings[target_of(w[i])];

    for (int n : places) {
        const std::string target = kind(w[static_cast<std::size_t>(n) - 1]);
        SCOPED_TRACE("write " + std::to_string(n) + " (" + target + ") cut short");
        const Run r = run(n, false);
        ASSERT_TRUE(r.ended);
        ASSERT_EQ(kind(r.failed_path), target);
        EXPECT_TRUE(std::any_of(r.boxes.begin(), r.boxes.end(), [&](const std::string& b) { return b != end_box; }))
            << "the operator is not told";
        const auto now = files_of(work);
        for (const auto& [rel, bytes] : now) EXPECT_EQ(broken(rel, bytes, before, after), "") << rel;
        const auto passages = passages_of(now);
        EXPECT_TRUE(passages == passages_before || passages == passages_after)
            << passages.size() << " passages, " << passages_before.size() << " in the demo";
        // A file the work writes once holds its whole old or its whole new
        // content (or none, for an export that could not be written).
        const std::string rel = target_of(r.failed_path);
        if (writings[rel] == 1 && rel != plat::kJournalFile) {
            const auto now_it = now.find(rel);
            const auto b4 = before.find(rel);
            const auto a4 = after.find(rel);
            const bool as_before = now_it == now.end() ? b4 == before.end() : b4 != before.end() && b4->second == now_it->second;
            const bool as_after = now_it == now.end() ? a4 == after.end() : a4 != after.end() && a4->second == now_it->second;
            EXPECT_TRUE(as_before || as_after || now_it == now.end()) << rel << " is neither the old nor the new file";
        }
        std::printf("  write %6d to %-12s: %zu box(es), first %s\n", n, target.c_str(), r.boxes.size(),
                    r.boxes.empty() ? "-" : r.boxes.front().c_str());
    }
}

}  // namespace
