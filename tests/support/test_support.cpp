/*
 * Gives tests a scratch directory to work in, a way to run the built program there as a separate
 * process, and readers for what it leaves behind. The fixture moves the test process into its
 * directory and collects the error boxes shown in-process, while run_headless steers a child only
 * through its environment and a script file and brings back its exit code and output. The
 * fixture's SetUp and TearDown must be paired, since the working directory and the box observer
 * are process-wide.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "ui/edit_field.h"
#include "screens/ui/period_bar.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

extern char** environ;

namespace testing_support {

// mkdtemp replaces the X's in place, so it gets a writable, NUL-terminated copy of the pattern.
// Failure aborts the whole test process.
TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dochazka-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    path_ = buf.data();
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would terminate the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ProgramDirTest::SetUp() {
    old_cwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_.path());
    plat::fault_reset();
    boxes.clear();
    // The observer captures this, so TearDown has to unset it before the fixture is destroyed.
    set_error_box_observer([this](const ErrorBoxShown& b) { boxes.push_back(b); });
}

void ProgramDirTest::TearDown() {
    set_error_box_observer(nullptr);
    plat::fault_reset();
    std::filesystem::current_path(old_cwd_);
}

// These are globals that outlive a test in the same process. SetUp does not call this, so a test
// that depends on the starting values must do so itself.
void reset_program_state() {
    current_centre = 1;
    data_source = kSourceMonth;
    month_scope = 0;
    password_unlocked = 0;
    reset_screen_state();
    edit_keep_text = 1;
    set_default_messages();
}

void ProgramDirTest::generate(const demogen::Options& options) {
    // A failed ASSERT returns from this function only; the caller runs on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(demogen::generate(dir_.path(), options));
}

static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

RunResult run_headless(const std::string& dir, const std::string& script, const std::string& clock,
                       const std::string& snapshot_dir, const std::vector<std::string>& env) {
    RunResult r;
    std::string script_path = dir + "/.test-script.txt";
    {
        // The inner scope closes the stream, so the script is completely on disk before the child
        // starts.
        std::ofstream s(script_path);
        s << script;
    }
    std::string out_path = dir + "/.test-out.txt", err_path = dir + "/.test-err.txt";
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        // Inherited settings of the program are dropped, so the shell that runs the tests cannot
        // change a run.
        if (kv.rfind("DOCHAZKA_", 0) == 0) continue;
        env_strings.push_back(kv);
    }
    env_strings.push_back("DOCHAZKA_BACKEND=headless");
    env_strings.push_back("DOCHAZKA_SCRIPT=" + script_path);
    env_strings.push_back("DOCHAZKA_SNAPSHOTS=" + (snapshot_dir.empty() ? dir : snapshot_dir));
    env_strings.push_back("DOCHAZKA_CLOCK=" + clock);
    env_strings.insert(env_strings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // The pointers refer into env_strings, so they are taken only after its last insertion;
    // growing the vector later would leave them dangling.
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so the output files are opened before the child changes
    // directory.
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    std::string exe = DOCHAZKA_EXE;
    char* argv[] = {exe.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal is reported as the shell does it: SIGABRT, 6, becomes 134.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    std::remove(script_path.c_str());
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return r;
}

bool read_snapshot(const std::string& path, Snapshot& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on a fatal read error, so a damaged image yields false, with out
    // possibly partly filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.bit_depth = png_get_bit_depth(png, info);
    out.colour_type = png_get_color_type(png, info);
    out.palette.clear();
    png_colorp pal = nullptr;
    int n = 0;
    // Colours are packed as 0xRRGGBB: red 255, green 128, blue 0 becomes 0xFF8000.
    if (png_get_PLTE(png, info, &pal, &n))
        for (int i = 0; i < n; ++i)
            out.palette.push_back((static_cast<std::uint32_t>(pal[i].red) << 16) | (pal[i].green << 8) | pal[i].blue);
    // Packing spreads small pixels to one byte each without scaling, so palette indices survive:
    // the 4-bit pair 0x3A becomes 3 and 10. The pixel buffer counts on one byte per pixel.
    if (out.bit_depth < 8) png_set_packing(png);
    png_read_update_info(png, info);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    std::vector<png_bytep> rows(out.height);
    for (int y = 0; y < out.height; ++y) rows[y] = out.pixels.data() + static_cast<size_t>(y) * out.width;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
