// The input script of the headless backend: parsing, and the runner that
// feeds the scripted input to the program at the moments it reads input.
//
// Synchronisation: the script advances only when the program reads input
// (mouse_read, key_waiting, read_key). At each read, commands run until one
// yields:
// - key/text put their keys into the type-ahead buffer (as many as fit; the
//   rest follow as the program takes keys) and yield until the program has
//   taken all of them; the script goes on at the next read after that.
// - click/rclick set the position and the button; the mouse_read that runs
//   the command (or else the next mouse_read) reports the press, the
//   mouse_read after it reports the release, and the script goes on from the
//   read after that.
// - press/rpress/release change the buttons and yield until a mouse_read has
//   reported them; the script goes on from the read after that.
// - wait MS yields until the program's clock has moved MS milliseconds.
// - close asks the program to end as closing the window does; it, move and
//   snap never yield.
// When the script is used up, the next read that finds nothing pending runs
// the end handler (a read that has just run the last commands is answered).
// read_key with an empty buffer runs the script on until a key arrives: a
// pending wait is served by advancing the clock at once, and mouse commands
// take effect without waiting to be seen (a click then goes unseen).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct ScriptCommand {
    enum Kind { Key, Text, Move, Click, RClick, Press, RPress, Release, Wait, Snap, Close };
    Kind kind = Key;
    int line = 0;              // 1-based line of the script
    std::string source;        // the line as written
    std::vector<std::uint16_t> keys;  // Key, Text
    bool left_shift = false;   // Key: typed with the left Shift held
    int x = 0, y = 0;          // Move, Click, RClick, Press, RPress
    long ms = 0;               // Wait
    std::string name;          // Snap (without ".png")
};

// Parses a whole script. On the first malformed line returns false with
// error naming the line number and its text.
bool parse_script(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Runs a parsed script against the keyboard buffer, the mouse driver state
// and the clock.
class ScriptRunner {
public:
    enum class Read { Mouse, KeyWaiting, ReadKey };

    // snapshot_dir: where snap writes; empty means the current directory.
    // on_end runs when the script is used up and the program reads input with
    // nothing pending (it may throw or exit; when it returns, the read goes on
    // with no input).
    ScriptRunner(std::vector<ScriptCommand> commands, std::string snapshot_dir, std::function<void()> on_end);

    // Called by every read of input before it is answered.
    void before_read(Read kind);
    // Called by read_key while the buffer is empty: runs the script on until a
    // key is in the buffer (true) or the script ended (false).
    bool run_until_key();

    // The line of the command the script stands on (0 when none).
    int current_line() const;
    bool ended() const { return pc_ >= commands_.size() && yield_ == Yield::None; }

private:
    enum class Yield { None, Keys, MouseSeen, ClickPress, ClickRelease, MouseDone, Wait };

    void execute(const ScriptCommand& c);
    void top_up_keys();
    void finish_keys();
    void snap(const std::string& name);
    void stalled();

    std::vector<ScriptCommand> commands_;
    std::string snapshot_dir_;
    std::function<void()> on_end_;
    size_t pc_ = 0;
    Yield yield_ = Yield::None;
    int yield_line_ = 0;
    std::vector<std::uint16_t> pending_;  // keys of the running command not yet in the buffer
    size_t pending_pos_ = 0;
    bool shift_held_ = false;
    int click_bit_ = 1;
    std::int64_t wait_until_ = 0;
    std::int64_t last_clock_ = 0;
    long idle_reads_ = 0;  // reads during one yield with no progress
    int last_buffered_ = 0;
};

}  // namespace plat
