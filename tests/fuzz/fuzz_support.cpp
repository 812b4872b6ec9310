/*
 * Prepares one process for a fuzz target and then feeds it input after input. setup() builds the
 * demo directory, sets a virtual clock, starts headless graphics and loads the month through
 * open_month(). After that put() stores the bytes in g_input and, for a file target, in the
 * loader's file, and run() calls the loader. Nothing is reset between inputs, so tables and files
 * that a loader changed stay for the next one.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "demogen/demogen.h"
#include "export/dbf_config.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "registers/stations.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "ui/messages.h"
#include "screens/ui/period_bar.h"
#include "ui/period.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace fuzz {

namespace {

// Unwinds from a loader waiting for input back to run().
struct ScriptEnded {};

std::string g_dir;
std::vector<std::uint8_t> g_input;

// Runs from atexit, where an escaping exception would end the process abruptly, hence the error
// codes.
void remove_dir() {
    if (g_dir.empty()) return;
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(g_dir, ec);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz set-up: %s\n", what);
    std::exit(1);
}

// The tables of the month as the closing screen has them for centre 1, and
// the month copies it makes.
void open_month() {
    select_period(2026, 11, 1);
    data_source = kSourceProgramDir;
    month_scope = 0;
    read_kodydpc_file();
    read_kodyd_file();
    copy_code_table();
    read_stredis_file();
    read_stanov_file();
    read_global_file();
    load_fund_files();
    load_holiday_file();
    // From here the reads go to the month's own copies; the registers above came from the program
    // directory.
    data_source = kSourceClosing;
    month_scope = 'U';
    screen_ctx.worker_list_mode = 0;
    // The centre record file gets one block for each listed worker, so an empty list would leave
    // it empty.
    if (rdprac() <= 0) fail("the demo month has no workers in centre 1");
    // On -1 archmain() makes the month copy, and the second read loads it.
    if (read_idsety_file() == -1) {
        archmain();
        read_idsety_file();
    }
    if (vytv_copy_sx() != 1) fail("the centre record file of the demo month cannot be built");
    create_month_sums();
    read_month_sums();
    vytv_copy_dbfcfg();
    read_dbf_cfg();
}

}  // namespace

void setup(const char* file, SeedMaker seed) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dochazka-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) fail("no temporary folder");
    // mkdtemp has put the final name into tmpl in place, so it is taken only now.
    g_dir = tmpl;
    // Registered before the steps that can fail: exit() runs it, so a failed set-up also removes
    // the folder.
    std::atexit(remove_dir);
    if (!demogen::generate(g_dir)) fail("the demo program directory cannot be written");
    std::filesystem::current_path(g_dir);
    set_error_box_observer([](const ErrorBoxShown&) {});
    plat::DateTime t;
    t.year = 2026, t.month = 12, t.day = 27, t.hour = 10;
    plat::set_virtual_clock(t);
    if (gfx::init_graphics() != 0) fail("no graphics");
    plat::start_headless("", g_dir);
    plat::set_script_end_handler([] { throw ScriptEnded(); });
    open_month();

    // Stands after open_month(), so the seed can be a file which that call has just built.
    if (const char* out = std::getenv("DOCHAZKA_FUZZ_SEED_DIR")) {
        std::vector<std::uint8_t> bytes;
        if (seed) bytes = seed();
        else if (!file || !plat::read_whole_file(file, bytes)) fail("the demo has no such file");
        std::filesystem::create_directories(out);
        std::ofstream(std::string(out) + "/seed", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::exit(0);
    }
}

void put(const char* file, const std::uint8_t* data, std::size_t size) {
    g_input.assign(data, data + size);
    if (!file) return;  // parsed from memory
    const std::string host = plat::host_path(file);
    const std::filesystem::path parent = std::filesystem::path(host).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) std::filesystem::create_directories(parent, ec);
    // Written over and then cut to its length: a file emptied first and
    // written again is flushed to the disk at its close, which would cost
    // more than the loader itself.
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked, so each round goes on at done.
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    (void)::ftruncate(fd, static_cast<off_t>(size));
    ::close(fd);
}

void run(void (*loader)()) {
    // Only the end of the script is caught; another exception escapes to the fuzzer as a finding.
    try {
        loader();
    } catch (const ScriptEnded&) {
    }
}

const std::vector<std::uint8_t>& input() { return g_input; }

std::vector<std::uint8_t> demo_file_head(const char* file, std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    plat::read_whole_file(file, bytes);
    // A limit that is a multiple of the record size keeps whole records.
    if (bytes.size() > limit) bytes.resize(limit);
    return bytes;
}

std::vector<std::uint8_t> host_file(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace fuzz
