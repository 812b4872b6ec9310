// The running backend and the input functions the screens call. The platform
// settings are read here and nowhere else.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend_internal.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/pointer.h"

namespace plat {

namespace {

// Null before the first start, after stop_backend and after a window that failed to open; the
// functions below check for that and then work on the bare key buffer and pointer state.
std::unique_ptr<Backend> g_backend;
std::function<void()> g_end_handler;
std::function<void(const std::string&)> g_error_handler;
bool g_close_requested = false;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Runs before the new backend is made, because opening the window already presents a picture with
// the pointer in it.
void reset_devices() {
    g_close_requested = false;
    pointer_reset();
    clear_keys();
    set_shift_state(0);
}

}  // namespace

// A handler that returns hands control back to the running script; without one the process ends
// with status 3, against 2 for a script error.
void run_script_end_handler() {
    if (g_end_handler) {
        g_end_handler();
        return;
    }
    std::fprintf(stderr, "input script ended\n");
    std::fflush(nullptr);
    std::exit(3);
}

void run_script_error_handler(const std::string& message) {
    if (g_error_handler) {
        g_error_handler(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(nullptr);
    std::exit(2);
}

// An empty function brings back the default, which ends the process.
void set_script_end_handler(std::function<void()> handler) { g_end_handler = std::move(handler); }
void set_script_error_handler(std::function<void(const std::string&)> handler) {
    g_error_handler = std::move(handler);
}

void start_headless(const std::string& script_text, const std::string& snapshot_dir) {
    // The old backend goes first, since its destructor clears the delay hook that a new one may
    // need.
    stop_backend();
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parse_script(script_text, commands, error)) {
        // The error handler may return, and then the backend starts with an empty script instead
        // of the commands parsed before the error.
        commands.clear();
        run_script_error_handler(error);
    }
    // Waits of the headless program cost no real time.
    if (!clock_is_virtual()) set_virtual_clock(now());
    reset_devices();
    g_backend = make_headless_backend(std::move(commands), snapshot_dir);
}

// The settings are checked before stop_backend is reached, so a bad value leaves a running backend
// in place; a window that fails to open leaves none.
bool start_backend_from_environment() {
    std::string backend = env("DOCHAZKA_BACKEND");
    std::string clock_text = env("DOCHAZKA_CLOCK");
    std::string scale_text = env("DOCHAZKA_SCALE");
    DateTime start{};
    bool have_clock = !clock_text.empty();
    if (have_clock && !parse_date_time(clock_text, start)) {
        std::fprintf(stderr, "DOCHAZKA_CLOCK \"%s\" is not a date and time (YYYY-MM-DD HH:MM:SS)\n",
                     clock_text.c_str());
        return false;
    }
    if (backend == "headless") {
        std::string script_path = env("DOCHAZKA_SCRIPT");
        std::string text;
        if (!script_path.empty()) {
            std::vector<std::uint8_t> bytes;
            if (!read_whole_file(script_path, bytes)) {
                std::fprintf(stderr, "DOCHAZKA_SCRIPT: cannot read the input script %s\n", script_path.c_str());
                return false;
            }
            text.assign(bytes.begin(), bytes.end());
        }
        // Parsed here only to be able to return false: start_headless parses the text again but
        // has no result to report an error with.
        std::vector<ScriptCommand> check;
        std::string error;
        if (!parse_script(text, check, error)) {
            run_script_error_handler(error);
            return false;
        }
        std::string snapshots = env("DOCHAZKA_SNAPSHOTS");
        // Comes before start_headless, which sets the clock itself only when it is not yet
        // virtual.
        set_virtual_clock(have_clock ? start : now());
        start_headless(text, snapshots.empty() ? std::string(".") : snapshots);
        return true;
    }
    if (backend.empty() || backend == "sdl") {
        int scale = 2;
        if (!scale_text.empty()) {
            char* end = nullptr;
            long v = std::strtol(scale_text.c_str(), &end, 10);
            // Rejects text without a number ("abc"), a tail after it ("3x") and values outside the
            // range ("0", "9"); a number too big for long becomes the largest or smallest long and
            // fails the range too.
            if (end == scale_text.c_str() || *end != '\0' || v < 1 || v > 8) {
                std::fprintf(stderr, "DOCHAZKA_SCALE \"%s\" is not a whole factor 1..8\n", scale_text.c_str());
                return false;
            }
            scale = static_cast<int>(v);
        }
        // The old window must be destroyed before the new one opens: its destructor calls
        // SDL_Quit, which would shut SDL down under the new window.
        stop_backend();
        reset_devices();
        if (have_clock) set_clock_offset(start);
        std::string error;
        g_backend = make_sdl_backend(scale, error);
        if (!g_backend) {
            std::fprintf(stderr, "cannot open the window: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    std::fprintf(stderr, "DOCHAZKA_BACKEND \"%s\" is unknown (sdl or headless)\n", backend.c_str());
    return false;
}

// Can be called with no backend running. The clock, the pointer and the close request keep their
// state.
void stop_backend() {
    g_backend.reset();
    set_delay_hook(nullptr);
    clear_keys();
    set_shift_state(0);
}

void present() {
    if (g_backend) g_backend->present();
}

long window_frames_shown() { return g_backend ? g_backend->frames_shown() : 0; }

void mouse_read(int& x, int& y, int& buttons) {
    // Must precede the three reads below: it takes in window events or runs the script on, which
    // is what updates the pointer.
    if (g_backend) g_backend->before_read(ScriptRunner::Read::Mouse);
    x = pointer_x();
    y = pointer_y();
    buttons = pointer_buttons();
}

bool key_waiting() {
    if (g_backend) g_backend->before_read(ScriptRunner::Read::KeyWaiting);
    return keys_buffered() > 0;
}

std::uint16_t read_key() {
    if (g_backend) {
        g_backend->before_read(ScriptRunner::Read::ReadKey);
        // Waits only when the buffer is still empty after before_read; 0 tells the caller that no
        // key came.
        if (keys_buffered() == 0 && !g_backend->wait_for_key()) return 0;
    }
    std::uint16_t code = 0;
    if (!pop_key(code)) return 0;
    return code;
}

int shift_state() { return current_shift_state(); }

// Raises a flag and closes nothing; it stays set until the next start runs reset_devices.
void request_close() { g_close_requested = true; }
bool close_requested() { return g_close_requested; }

void speaker_tone(int hz) {
    // Silent in the headless backend, which inherits the empty tone.
    if (g_backend) g_backend->tone(hz);
}

void speaker_off() {
    if (g_backend) g_backend->tone_off();
}

}  // namespace plat
