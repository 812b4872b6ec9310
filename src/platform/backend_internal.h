// What the input functions of input.h need from the backend that runs: the
// headless one (input script, virtual clock) or the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/script.h"

namespace plat {

class Backend {
public:
    virtual ~Backend() = default;
    // Before every read of input: take in what arrived (window events) or
    // run the script on.
    virtual void before_read(ScriptRunner::Read kind) = 0;
    // read_key found the buffer empty: wait until a key is in it. false when
    // no key can come any more (read_key then gives 0).
    virtual bool wait_for_key() = 0;
    virtual void present() {}
    // Pictures actually handed to the window (the window backend).
    virtual long frames_shown() const { return 0; }
    virtual void tone(int hz) {}
    virtual void tone_off() {}
};

// The script's end and error, through the handlers the program or a test set.
void run_script_end_handler();
void run_script_error_handler(const std::string& message);

// Pictures the window backend has handed to its window since it opened; 0
// without a window.
long window_frames_shown();

std::unique_ptr<Backend> make_headless_backend(std::vector<ScriptCommand> commands, std::string snapshot_dir);
// The window; nullptr with error filled when it cannot be opened.
std::unique_ptr<Backend> make_sdl_backend(int scale, std::string& error);

}  // namespace plat
