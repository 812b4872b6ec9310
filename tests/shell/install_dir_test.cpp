// A program directory of the user's own, as the terminals' software and the
// old program leave it (registers, settings, a year and a month, no icons and
// no lock settings), written here field by field and not by the demo
// generator; then the install step (dochazka_demo --install) and the built
// program run headless on it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "month/passages.h"
#include "platform/codec.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "registers/stations.h"
#include "registers/workers.h"
#include "settings/settings_record.h"
#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::read_bytes;
using testing_support::read_snapshot;
using testing_support::run_headless;
using testing_support::Snapshot;
using testing_support::TempDir;

// ---- the user's program directory ----

void put(const std::string& path, const std::vector<std::uint8_t>& bytes, bool hidden = false) {
    fs::create_directories(fs::path(path).parent_path());
    testing_support::write_bytes(path, bytes);
    if (hidden) ::setxattr(path.c_str(), "user.dos.hidden", "1", 1, 0);
}

// A text field of a record: the text, then zeros up to its width.
void text(codec::Writer& w, const std::string& s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) w.u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
}

// One centre ("VYROBA", centre 1) with two workers, the arrival and
// departure codes of the terminals, one terminal, the centre's working time
// (6:00 to 14:00), the year 2026 with its fund and no holidays, and December
// with a few passages.
void write_own_directory(const std::string& root) {
    {  // KODYD.DAT: 24 codes of 37 bytes (full name 25, name 10, number)
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        for (int c = 1; c <= 24; ++c) {
            text(w, c == 1 ? "Prichod" : c == 2 ? "Odchod" : "", 25);
            text(w, c == 1 ? "PRICHOD" : c == 2 ? "ODCHOD" : "", 10);
            w.i16(static_cast<std::int16_t>(c <= 2 ? c : 0));
        }
        put(root + "/KODYD.DAT", b);
    }
    {  // STREDIS.DAT: 32 centres of 11 bytes (name 10, 'Z' in use / 'R' free)
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        for (int c = 1; c <= 32; ++c) {
            text(w, c == 1 ? "VYROBA" : "", 10);
            w.ch(c == 1 ? 'Z' : 'R');
        }
        put(root + "/STREDIS.DAT", b);
    }
    {  // STANOV.DAT: 17 stations of 34 bytes (name 29, address 2, three flags)
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        for (int s = 0; s < 17; ++s) {
            const bool used = s == 0;
            const std::string name = used ? "Vratnice" : "";
            for (int i = 0; i < 29; ++i) w.ch(i < static_cast<int>(name.size()) ? name[i] : ' ');
            text(w, used ? "01" : "00", 2);
            w.ch(used ? 'Z' : 'R');
            w.ch(used ? 'Z' : 'R');
            w.ch('V');
        }
        put(root + "/STANOV.DAT", b);
    }
    {  // PRACOV.DAT: 500 workers of 51 bytes; two in centre 1, the rest free
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        for (int k = 0; k < 500; ++k) {
            const bool used = k < 2;
            text(w, used ? (k == 0 ? "Jan" : "Eva") : "            ", 13);
            text(w, used ? (k == 0 ? "Novak" : "Dvorakova") : "                ", 17);
            for (int i = 0; i < 8; ++i) w.u8(used ? static_cast<std::uint8_t>(0x10 + k + i) : 0xFF);
            w.i32(used ? 1001 + k : 0);
            w.u8(used ? 1 : 0);
            w.u16(used ? 0x8000 : 0);
            w.u16(0);
            w.ch(used ? 'Z' : 'R');
            w.ch(' ');
            w.i16(static_cast<std::int16_t>(used ? k + 1 : 0));
        }
        put(root + "/PRACOV.DAT", b);
    }
    {  // GLOBAL.DAT (hidden): 32 settings records of 49 bytes
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        for (int c = 1; c <= 32; ++c) {
            const bool set = c == 1;
            w.ch(set ? 'R' : 'N');
            w.i16(set ? 10080 : 0), w.ch('N');                   // month fund
            w.i16(set ? 480 : 0), w.ch('N');                     // shift 1 length
            w.i16(set ? 360 : 0), w.ch('N');                     // start of shift 1
            w.i16(0), w.ch('N'), w.i16(0), w.ch('N');            // starts of shifts 2, 3
            w.ch('N'), w.ch('N');                                // arrivals as recorded
            w.u8(set ? 15 : 0), w.u8(1), w.ch('N');              // arrival step, fund type
            w.i16(set ? 840 : 0), w.ch('N');                     // end of shift 1
            w.i16(0), w.ch('N'), w.i16(0), w.ch('N');            // ends of shifts 2, 3
            w.ch('N'), w.ch('N');                                // departures as recorded
            w.i16(set ? 15 : 0), w.ch('N');                      // departure step
            w.ch('N'), w.ch('N');                                // overtime before, after
            w.i16(0), w.i16(0), w.i16(0), w.i16(0), w.i16(0);    // shifts 2, 3; flexible starts
            w.ch('-');                                           // shift work
            w.u8('-');                                           // weekends; balance carried
        }
        put(root + "/GLOBAL.DAT", b, true);
    }
    {  // 2026: first weekday of the year and the twelve funds; holidays
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        w.i16(4);  // 1 January 2026 is a Thursday
        for (int m = 0; m < 12; ++m) w.i16(static_cast<std::int16_t>(20 * 480));
        put(root + "/2026/FPD.DAT", b, true);
        put(root + "/2026/SVATKY.DAT", std::vector<std::uint8_t>(12 * 31, ' '), true);
    }
    {  // 2026/12/mz122026.dat: passages of 9 bytes
        std::vector<std::uint8_t> b;
        codec::Writer w(b);
        auto passage = [&](int ordinal, int code, int day, int hour, int minute) {
            w.u8(1);
            w.u16(static_cast<std::uint16_t>(ordinal));
            w.u8(static_cast<std::uint8_t>(code));
            w.u8(static_cast<std::uint8_t>(minute));
            w.u8(static_cast<std::uint8_t>(hour));
            w.u8(12);
            w.u8(static_cast<std::uint8_t>(day));
            w.u8(26);
        };
        for (int day = 1; day <= 4; ++day) {
            passage(1, 1, day, 5, 55);
            passage(2, 1, day, 6, 2);
            passage(1, 2, day, 14, 5);
            passage(2, 2, day, 14, 1);
        }
        put(root + "/2026/12/mz122026.dat", b);
    }
}

// ---- what a directory holds ----

struct Entry {
    bool directory = false;
    std::vector<std::uint8_t> bytes;
    bool hidden = false;
    long long mtime_ns = 0;
    bool operator==(const Entry&) const = default;
};
using Tree = std::map<std::string, Entry>;

Tree tree_of(const std::string& root) {
    Tree t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        Entry& out = t[rel];
        out.directory = e.is_directory();
        if (out.directory) continue;  // its time follows what happens inside
        out.bytes = read_bytes(e.path().string());
        char v = 0;
        out.hidden = ::getxattr(e.path().c_str(), "user.dos.hidden", &v, 1) == 1 && v == '1';
        struct stat st;
        ::stat(e.path().c_str(), &st);
        out.mtime_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return t;
}

// FNV-1a of a file's bytes, for the messages.
std::uint64_t checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ULL;
    return h;
}

// Every entry of before is in after, unchanged; returns the names after added.
std::vector<std::string> added_to(const Tree& before, const Tree& after) {
    for (const auto& [name, was] : before) {
        const auto it = after.find(name);
        if (it == after.end()) {
            ADD_FAILURE() << name << " is gone";
            continue;
        }
        EXPECT_EQ(checksum(it->second.bytes), checksum(was.bytes)) << name;
        EXPECT_TRUE(it->second == was) << name << " changed (bytes, hidden mark or time)";
    }
    std::vector<std::string> added;
    for (const auto& [name, e] : after)
        if (!before.count(name)) added.push_back(name);
    return added;
}

// ---- the install step ----

struct ToolRun {
    int exit_code = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// dochazka_demo with the arguments, its output caught outside the program
// directory.
ToolRun run_demo_tool(const std::vector<std::string>& args) {
    static TempDir logs;
    const std::string out_path = logs.file("out.txt"), err_path = logs.file("err.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv_s{DOCHAZKA_DEMO_EXE};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    ToolRun r;
    pid_t pid;
    if (posix_spawn(&pid, argv_s[0].c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    return r;
}

ToolRun install(const std::string& dir, const std::string& code = "") {
    std::vector<std::string> args{"--install", dir};
    if (!code.empty()) args.push_back(code);
    return run_demo_tool(args);
}

// The icon files the generator writes for the demo, by name ("ico/..."):
// what the install step adds.
std::map<std::string, std::vector<std::uint8_t>> demo_icons() {
    TempDir demo;
    EXPECT_EQ(run_demo_tool({demo.path()}).exit_code, 0);
    std::map<std::string, std::vector<std::uint8_t>> icons;
    for (const auto& e : fs::directory_iterator(demo.file("ico")))
        icons["ico/" + e.path().filename().string()] = read_bytes(e.path().string());
    return icons;
}

// ---- the keypad ----

using testing_support::click_code;

std::vector<std::uint8_t> single(std::uint32_t bits) {
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 24)};
}
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// 746193.0f, 246810.0f, 135790.0f, 111222.0f as the lock files hold them.
const std::vector<std::uint8_t> k746193 = single(0x49362D10), k246810 = single(0x48710680),
                                k135790 = single(0x48049B80), k111222 = single(0x47D93B00);

class OwnDirectory : public ::testing::Test {
protected:
    void SetUp() override { write_own_directory(prog.path()); }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(read_snapshot(snaps.file(name + ".png"), s)) << name;
        if (s.width != 640 || s.height != 480) {
            s.width = 640;
            s.height = 480;
            s.pixels.assign(640 * 480, 255);
        }
        return s;
    }
    // The program on the directory; the run ends with Alt-X.
    void run_program(const std::string& script) {
        const auto r = run_headless(prog.path(), script + "key alt-x\nwait 1000\n", "2026-12-27 10:00:00", snaps.path());
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    TempDir prog, snaps;
};

TEST_F(OwnDirectory, TheDirectoryReadsAsTheProgramReadsIt) {
    // The fixture is written apart from the program; its readers agree.
    code_entry codes[kTerminalCodes];
    ASSERT_EQ(decode_kodyd_records(read_bytes(prog.file("KODYD.DAT")), codes), kTerminalCodes);
    EXPECT_STREQ(codes[1].full_name, "Odchod");
    EXPECT_EQ(codes[1].number, 2);
    centre_entry centres[kCentreCount];
    ASSERT_EQ(decode_stredis_records(read_bytes(prog.file("STREDIS.DAT")), centres), kCentreCount);
    EXPECT_STREQ(centres[0].name, "VYROBA");
    EXPECT_EQ(centres[0].existence, 'Z');
    station_entry stations[kStationCount];
    ASSERT_TRUE(decode_stanov_file(read_bytes(prog.file("STANOV.DAT")), stations));
    EXPECT_STREQ(stations[0].address, "01");
    const std::vector<std::uint8_t> workers = read_bytes(prog.file("PRACOV.DAT"));
    ASSERT_EQ(workers.size(), static_cast<std::size_t>(kRdpracRecords * kPracovRecSize));
    codec::Reader wr(workers);
    worker_entry w;
    decode_pracov_rec(wr, w);
    EXPECT_EQ(worker_surname(w), "Novak");
    EXPECT_EQ(w.personal_number, 1001);
    EXPECT_EQ(w.ordinal_number, 1);
    decode_pracov_rec(wr, w);
    EXPECT_EQ(worker_first_name(w), "Eva");
    EXPECT_EQ(w.centre, 1);
    const std::vector<std::uint8_t> global = read_bytes(prog.file("GLOBAL.DAT"));
    ASSERT_EQ(global.size(), static_cast<std::size_t>(kGlobalFileSize));
    codec::Reader gr(global);
    settings_entry g;
    decode_global_rec(gr, g);
    EXPECT_EQ(g.shift_len1, 480);
    EXPECT_EQ(g.end_fixed1, 840);
    EXPECT_EQ(g.end_step, 15);
    EXPECT_EQ(g.allow_weekend, '-');
    const std::vector<mz_entry> passages = decode_mz_records(read_bytes(prog.file("2026/12/mz122026.dat")));
    ASSERT_EQ(passages.size(), 16u);
    EXPECT_EQ(passages[2].ordinal_number, 1);
    EXPECT_EQ(passages[2].code, 2);
    EXPECT_EQ(passages[2].hour, 14);
    EXPECT_EQ(passages[2].day, 1);
    EXPECT_EQ(passages[2].month, 12);
}

// The error box "ERROR" (light red) reaching to x 180 + 6 * the longest line.
bool red_box_to(const Snapshot& s, int right) {
    return s.at(300, 200) == 12 && s.at(right - 4, 200) == 12 && s.at(right + 2, 200) != 12;
}

TEST_F(OwnDirectory, BeforeTheInstallStepTheLockExplainsItself) {
    // No icons: each button is a dark square after its two-second box.
    run_program("wait 100\nsnap start\nkey e\nwait 300\nkey h\nwait 300\nsnap told\nkey space\nwait 300\n"
                "snap refused\nkey space\nwait 300\nkey esc\nwait 300\n");
    const Snapshot start = snap("start");
    EXPECT_EQ(start.at(25, 6), 8) << "the placeholder square of the menu icon";
    EXPECT_EQ(start.at(35, 20), 3) << "no button";

    // "ZAPISE HO: bash scripts/install-dir.sh ADRESAR" is the longest line:
    // 46 characters, the box ends at x 456. No keypad is offered.
    const Snapshot told = snap("told");
    EXPECT_TRUE(red_box_to(told, 456));
    EXPECT_NE(told.at(100, 260), 7) << "no keypad";
    // Then the password item's own refusal, "NEPLATNE HESLO".
    const Snapshot refused = snap("refused");
    EXPECT_TRUE(red_box_to(refused, 312));
    EXPECT_FALSE(fs::exists(prog.file("CONFGV.CFG")));
}

TEST_F(OwnDirectory, TheInstallStepAddsIconsAndLockSettingsAndTouchesNoDataFile) {
    const Tree before = tree_of(prog.path());
    const ToolRun first = install(prog.path());
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    std::vector<std::string> added = added_to(before, tree_of(prog.path()));
    const auto icons = demo_icons();
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : icons) {
        expected.push_back(name);
        EXPECT_EQ(read_bytes(prog.file(name)), bytes) << name << " as the demo has it";
    }
    expected.push_back("ZAMEK.CFG");
    expected.push_back("ico");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(added, expected);
    // One line for each, saying it was added.
    for (const std::string& name : expected) EXPECT_NE(first.out.find(name + ": added"), std::string::npos) << name;
    EXPECT_EQ(read_bytes(prog.file("ZAMEK.CFG")), k746193 + k746193);
    EXPECT_TRUE(tree_of(prog.path())["ZAMEK.CFG"].hidden);

    // A second run changes nothing, ZAMEK.CFG included.
    const Tree installed = tree_of(prog.path());
    const ToolRun second = install(prog.path());
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.out, "nothing to add\n");
    EXPECT_TRUE(tree_of(prog.path()) == installed);

    // The icons show, the master code opens the lock and a new password is set.
    run_program("wait 100\nsnap start\nkey e\nwait 300\nkey h\nwait 300\nsnap unlock\n" + click_code("746193") +
                "wait 300\nsnap new\n" + click_code("135790") + "wait 300\nkey esc\nwait 300\n");
    testing_support::expect_main_bar_pictures(snap("start"), prog.path());
    EXPECT_EQ(snap("unlock").at(100, 260), 7) << "the keypad";
    EXPECT_EQ(snap("new").at(100, 260), 7) << "the new-password keypad";
    EXPECT_EQ(read_bytes(prog.file("CONFGV.CFG")), k135790);
    added = added_to(installed, tree_of(prog.path()));
    EXPECT_NE(std::find(added.begin(), added.end(), "CONFGV.CFG"), added.end());

    // The operator's own master code: set in ZAMEK.CFG, whose default
    // password was the old master code and follows it; the stored password
    // and every other file stay.
    const Tree with_password = tree_of(prog.path());
    const ToolRun own_code = install(prog.path(), "246810");
    ASSERT_EQ(own_code.exit_code, 0) << own_code.err;
    EXPECT_EQ(own_code.out, "ZAMEK.CFG: master code set\n");
    EXPECT_EQ(read_bytes(prog.file("ZAMEK.CFG")), k246810 + k246810);
    Tree now = tree_of(prog.path());
    EXPECT_TRUE(now["ZAMEK.CFG"].hidden);
    now.erase("ZAMEK.CFG");
    Tree was = with_password;
    was.erase("ZAMEK.CFG");
    EXPECT_TRUE(now == was);
    const Tree recoded = tree_of(prog.path());
    EXPECT_EQ(install(prog.path(), "246810").out, "nothing to add\n");
    EXPECT_TRUE(tree_of(prog.path()) == recoded);

    // The new master code opens the lock; the old one is no code any more.
    run_program("key e\nwait 300\nkey h\nwait 300\n" + click_code("746193") + "wait 300\nkey space\nwait 300\n" +
                "key h\nwait 300\n" + click_code("246810") + "wait 300\n" + click_code("111222") +
                "wait 300\nkey esc\nwait 300\n");
    EXPECT_EQ(read_bytes(prog.file("CONFGV.CFG")), k111222);
}

// A master code changed before any password was set: the old code, which a
// fresh lock also takes as its default password, opens the lock no more.
TEST_F(OwnDirectory, AChangedMasterCodeEndsTheOldOneBeforeAnyPasswordIsSet) {
    ASSERT_EQ(install(prog.path()).exit_code, 0);
    const ToolRun changed = install(prog.path(), "246810");
    ASSERT_EQ(changed.exit_code, 0) << changed.err;
    EXPECT_EQ(read_bytes(prog.file("ZAMEK.CFG")), k246810 + k246810);
    run_program("key e\nwait 300\nkey h\nwait 300\n" + click_code("746193") +
                "wait 300\nsnap refused\nkey space\nwait 300\nkey h\nwait 300\n" + click_code("246810") +
                "wait 300\nsnap opened\n" + click_code("111222") + "wait 300\nkey esc\nwait 300\n");
    EXPECT_TRUE(red_box_to(snap("refused"), 312)) << "NEPLATNE HESLO for the old code";
    EXPECT_EQ(snap("opened").at(100, 260), 7) << "the new code opens the new-password keypad";
    EXPECT_EQ(read_bytes(prog.file("CONFGV.CFG")), k111222);
}

// A copy of the demo: its password file holds the published code, which a
// master code of the directory's own retires there too. A password of the
// operator's own stays, and so does everything with the published code given.
TEST_F(OwnDirectory, OnACopyOfTheDemoThePublishedCodeOpensTheLockNoMore) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> confgv;
        const char* code;
        std::vector<std::uint8_t> after;
    } cases[] = {
        {"the published code", k746193, "246810", k246810},
        {"a password of its own", k135790, "246810", k135790},
        {"the published code given", k746193, "746193", k746193},
        {"a file cut short", {0x10, 0x2D}, "246810", {0x10, 0x2D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir demo;
        ASSERT_EQ(run_demo_tool({demo.path()}).exit_code, 0);
        put(demo.file("CONFGV.CFG"), c.confgv, true);
        const ToolRun r = install(demo.path(), c.code);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(read_bytes(demo.file("CONFGV.CFG")), c.after);
        EXPECT_TRUE(tree_of(demo.path())["CONFGV.CFG"].hidden);
        const bool retired = c.after != c.confgv;
        EXPECT_EQ(r.out.find("CONFGV.CFG: the published password replaced by the master code given\n") !=
                      std::string::npos,
                  retired)
            << r.out;
        const Tree installed = tree_of(demo.path());
        EXPECT_EQ(install(demo.path(), c.code).out, "nothing to add\n");
        EXPECT_TRUE(tree_of(demo.path()) == installed);
    }

    // The demo as it is written, given a code of its own: the old code is
    // refused ("NEPLATNE HESLO"), the new one opens the new-password keypad.
    TempDir demo;
    ASSERT_EQ(run_demo_tool({demo.path()}).exit_code, 0);
    ASSERT_EQ(read_bytes(demo.file("CONFGV.CFG")), k746193);
    ASSERT_EQ(install(demo.path(), "246810").exit_code, 0);
    EXPECT_EQ(read_bytes(demo.file("ZAMEK.CFG")), k246810 + k246810);
    const auto r = run_headless(demo.path(),
                                "key e\nwait 300\nkey h\nwait 300\n" + click_code("746193") +
                                    "wait 300\nsnap refused\nkey space\nwait 300\nkey h\nwait 300\n" +
                                    click_code("246810") + "wait 300\nsnap opened\n" + click_code("111222") +
                                    "wait 300\nkey esc\nwait 300\nkey alt-x\nwait 1000\n",
                                "2026-12-27 10:00:00", snaps.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(red_box_to(snap("refused"), 312)) << "NEPLATNE HESLO for the published code";
    EXPECT_EQ(snap("opened").at(100, 260), 7) << "the new code opens the new-password keypad";
    EXPECT_EQ(read_bytes(demo.file("CONFGV.CFG")), k111222);
}

TEST_F(OwnDirectory, WhatTheDirectoryHoldsAlreadyStays) {
    // The user's own icon folder in capitals with an icon of its own, and
    // lock settings with a default password and a byte more.
    put(prog.file("ICO/MENOH.ICO"), {1, 2, 3});
    const std::vector<std::uint8_t> lock = k246810 + k135790 + std::vector<std::uint8_t>{0x77};
    put(prog.file("ZAMEK.CFG"), lock, true);
    const Tree before = tree_of(prog.path());
    const ToolRun r = install(prog.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> added = added_to(before, tree_of(prog.path()));
    EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& n) { return n.rfind("ICO/", 0) == 0; }),
              static_cast<long>(demo_icons().size()) - 1)
        << "every icon into the folder there is, but the one it has";
    EXPECT_EQ(r.out.find("ZAMEK.CFG"), std::string::npos);
    EXPECT_FALSE(fs::exists(prog.file("ico")));

    // A master code given sets only the master code.
    EXPECT_EQ(install(prog.path(), "004711").exit_code, 0);
    EXPECT_EQ(read_bytes(prog.file("ZAMEK.CFG")), single(0x45933800) + k135790 + std::vector<std::uint8_t>{0x77});

    // Lock settings cut short: the lock cannot read them. Without a master
    // code they are left for the operator to decide, and the step says so.
    put(prog.file("ZAMEK.CFG"), {0x10, 0x2D, 0x36}, true);
    const Tree cut = tree_of(prog.path());
    const ToolRun kept = install(prog.path());
    EXPECT_EQ(kept.exit_code, 1);
    EXPECT_NE(kept.err.find("ZAMEK.CFG is cut short (3 of 8 bytes)"), std::string::npos) << kept.err;
    EXPECT_TRUE(tree_of(prog.path()) == cut);
    const ToolRun anew = install(prog.path(), "246810");
    EXPECT_EQ(anew.exit_code, 0) << anew.err;
    EXPECT_EQ(read_bytes(prog.file("ZAMEK.CFG")), k246810 + k246810);
}

TEST_F(OwnDirectory, BadRequestsWriteNothing) {
    put(prog.file("PLAIN.TXT"), {'x'});
    const Tree before = tree_of(prog.path());
    const struct {
        std::vector<std::string> args;
        int exit_code;
        const char* said;
    } cases[] = {
        {{"--install", prog.file("NOWHERE")}, 2, "no program directory"},
        {{"--install", prog.file("PLAIN.TXT")}, 2, "is not a directory"},
        {{"--install", prog.path(), "74619"}, 2, "six digits"},
        {{"--install", prog.path(), "7461933"}, 2, "six digits"},
        {{"--install", prog.path(), "74a193"}, 2, "six digits"},
        {{"--install", prog.path(), "-46193"}, 2, "six digits"},
        {{"--install", prog.path(), "000000"}, 2, "not 000000"},
        {{"--install", prog.path(), ""}, 2, "six digits"},
        {{"--install", prog.path(), "746193", "x"}, 2, "usage"},
        {{"--install"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ToolRun r = run_demo_tool(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(tree_of(prog.path()) == before);
    }
    // An icons' folder that is a file.
    put(prog.file("ico"), {'x'});
    const Tree with_file = tree_of(prog.path());
    const ToolRun r = install(prog.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("is a file, where the icons' folder belongs"), std::string::npos) << r.err;
    EXPECT_TRUE(tree_of(prog.path()) == with_file);
}

}  // namespace
