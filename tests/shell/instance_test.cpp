// One instance per program directory: a second one is refused at start, a
// killed one does not block the next, and the temporaries a killed instance
// left behind are cleared when the next one starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dosfs.h"
#include "platform/instance.h"
#include "support/test_support.h"

extern char** environ;

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::write_bytes;

class InstanceTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
    void TearDown() override {
        if (first_ > 0) {
            ::kill(first_, SIGKILL);
            ::waitpid(first_, nullptr, 0);
        }
        ProgramDirTest::TearDown();
    }

    // Starts an instance whose input script is a FIFO that nobody writes:
    // it takes the lock and then waits in the script's open, so it stays
    // alive, holding the directory, until it is killed.
    void start_waiting_instance() {
        const std::string fifo = path(".waiting-script");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DOCHAZKA_", 0) != 0) env.emplace_back(*e);
        env.push_back("DOCHAZKA_BACKEND=headless");
        env.push_back("DOCHAZKA_SCRIPT=" + fifo);
        env.push_back("DOCHAZKA_CLOCK=2026-12-27 10:00:00");
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&fa, dir_.path().c_str());
        std::string exe = DOCHAZKA_EXE;
        char* argv[] = {exe.data(), nullptr};
        ASSERT_EQ(posix_spawn(&first_, exe.c_str(), &fa, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
        // Until the lock file is held by somebody else.
        for (int i = 0; i < 1000 && !lock_held_elsewhere(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(lock_held_elsewhere()) << "the first instance never took the lock";
    }

    bool lock_held_elsewhere() const {
        const int fd = ::open(path(plat::kInstanceLockFile).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return busy;
    }

    void kill_first() {
        ASSERT_GT(first_, 0);
        ASSERT_EQ(::kill(first_, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(first_, &status, 0), first_);
        EXPECT_TRUE(WIFSIGNALED(status));
        first_ = -1;
    }

    // A child that begins the durable replace of a file and is killed before
    // it commits: its temporary stays on disk, as after a kill mid-write.
    std::string leave_temporary_of(const std::string& target) {
        const pid_t child = ::fork();
        if (child == 0) {
            plat::ReplaceWriter w;
            if (w.open(target, plat::ATTR_NORMAL) && w.write("half of it", 10)) ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer child did not get as far as its temporary";
        const std::string host = plat::host_path(target);
        const std::filesystem::path dir = std::filesystem::path(path(host)).parent_path();
        const std::string prefix = std::filesystem::path(host).filename().string() + ".";
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && plat::is_replace_temporary(name)) return e.path().string();
        }
        ADD_FAILURE() << "no temporary of " << target;
        return "";
    }

    pid_t first_ = -1;
};

TEST_F(InstanceTest, SecondInstanceIsRefusedUntilTheFirstIsKilled) {
    const auto passages = read_bytes(path("2026/12/mz122026.dat"));
    start_waiting_instance();

    const testing_support::RunResult second = run_headless(dir_.path(), "key alt-x\n");
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_NE(second.err.find("another instance is already running in this program directory"), std::string::npos)
        << second.err;
    EXPECT_EQ(read_bytes(path("2026/12/mz122026.dat")), passages);

    kill_first();
    const testing_support::RunResult third = run_headless(dir_.path(), "key alt-x\n");
    EXPECT_EQ(third.exit_code, 0) << third.err;
    EXPECT_EQ(third.err, "");
}

TEST_F(InstanceTest, TemporariesOfAKilledInstanceGoAtTheNextStartAndOnlyThen) {
    std::filesystem::create_directories(path("2026/12/vema"));
    auto leave_temporaries = [&] {
        return std::vector<std::string>{
            leave_temporary_of("2026\\12\\MZ122026.DAT"),
            leave_temporary_of("GLOBAL.DAT"),
            leave_temporary_of("2026\\FPD.DAT"),
            leave_temporary_of("2026\\12\\vema\\vm011.dat"),
        };
    };
    // Names that only look alike are the operator's, and stay.
    const std::vector<std::string> kept = {path("notes.$$$"), path("2026/12/ts1.txt"), path("2026/12/a.b-c.$$$"),
                                           path("2026/12/x.12-.$$$")};
    for (const std::string& k : kept) write_bytes(k, {'k'});

    const std::vector<std::string> before = leave_temporaries();
    start_waiting_instance();
    // The instance removes them right after it takes the lock; on a busy
    // machine that can be a moment after the lock is seen taken.
    auto any_left = [&] {
        for (const std::string& s : before)
            if (std::filesystem::exists(s)) return true;
        return false;
    };
    for (int i = 0; i < 500 && any_left(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const std::string& s : before) EXPECT_FALSE(std::filesystem::exists(s)) << s;

    // While that instance holds the directory, temporaries may be its writes
    // in progress: a refused start touches none of them.
    const std::vector<std::string> during = leave_temporaries();
    EXPECT_EQ(run_headless(dir_.path(), "key alt-x\n").exit_code, 1);
    for (const std::string& s : during) EXPECT_TRUE(std::filesystem::exists(s)) << s;

    kill_first();
    EXPECT_EQ(run_headless(dir_.path(), "key alt-x\n").exit_code, 0);
    for (const std::string& s : during) EXPECT_FALSE(std::filesystem::exists(s)) << s;
    for (const std::string& k : kept) EXPECT_TRUE(std::filesystem::exists(k)) << k;
}

}  // namespace

namespace {

// The running instance holds the program directory itself: deleting the lock
// file, putting a new one in its place or a link to a file elsewhere never
// lets a second instance in, and the link is never followed.
TEST_F(InstanceTest, TheLockHoldsWhateverBecomesOfItsFile) {
    testing_support::TempDir outside;
    const std::string lock = path(plat::kInstanceLockFile);
    const std::string elsewhere = outside.file("made-by-the-lock");
    start_waiting_instance();
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"deleted", [&] { std::filesystem::remove(lock); }},
        {"replaced by a new file", [&] { write_bytes(lock, {'n', 'e', 'w'}); }},
        {"a dangling link", [&] {
             std::filesystem::remove(lock);
             std::filesystem::create_symlink(elsewhere, lock);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const testing_support::RunResult second = run_headless(dir_.path(), "key alt-x\n");
        EXPECT_EQ(second.exit_code, 1) << second.err;
        EXPECT_NE(second.err.find("another instance is already running"), std::string::npos) << second.err;
        EXPECT_FALSE(std::filesystem::exists(elsewhere));
    }
}

TEST_F(InstanceTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    testing_support::TempDir outside;
    const std::string lock = path(plat::kInstanceLockFile);
    const std::string elsewhere = outside.file("made-by-the-lock");
    const auto settings = read_bytes(path("IDSETY.DAT"));
    for (const std::string& target : {elsewhere, path("IDSETY.DAT")}) {
        SCOPED_TRACE(target);
        std::filesystem::remove(lock);
        std::filesystem::create_symlink(target, lock);
        EXPECT_EQ(run_headless(dir_.path(), "key alt-x\n").exit_code, 0);
        EXPECT_FALSE(std::filesystem::exists(elsewhere));
        EXPECT_EQ(read_bytes(path("IDSETY.DAT")), settings);
        EXPECT_FALSE(std::filesystem::is_symlink(lock));
    }
}

}  // namespace
