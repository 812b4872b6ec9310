/*
 * Turns the text of an input script into a list of commands and plays it into the key buffer, the
 * shift state and the pointer. parse_script checks the lines before anything runs, so the runner
 * gets only commands with known keys and positions on the screen. ScriptRunner has no loop of its
 * own: the program's reads drive it through before_read, or through run_until_key where a key is
 * needed. Both take the next command at pc_, and execute starts it and leaves in yield_ what must
 * still happen before the following one. A command that the program does not take within a set
 * number of reads ends the script.
 */
#include "platform/script.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/pointer.h"

namespace plat {

namespace {

// Reads without progress before the script gives up on a command the
// program never takes (a loop that reads the mouse only while keys wait).
constexpr long kStallReads = 100000;
// Reads during a wait with the clock standing still before the wait is
// counted as over (a loop that reads input without ever waiting).
constexpr long kFrozenClockReads = 1000;
// The longest wait a script may ask for: a month.
constexpr long kMaxWaitMs = 31L * 24 * 3600 * 1000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// No word in the result is empty, so parse_script can look at args[i][0] without a check.
std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// The whole string must be the number: "12x" and "+5" fail, and so does a value too large for a
// long. "-5" passes, so callers check the range themselves. After a failure out may still have
// been changed, as "12x" leaves 12 in it.
bool parse_int(const std::string& s, long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

bool parse_hex_key(const std::string& s, std::uint16_t& out) {
    // Three to six characters are 0x with one to four digits, so "0x1C0D" passes and "0x11C0D"
    // does not. Zero is refused further down, and out is set only on success.
    if (s.size() < 3 || s.size() > 6 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    unsigned v = 0;
    const char* b = s.data() + 2;
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, v, 16);
    if (ec != std::errc() || p != e || v == 0 || v > 0xFFFF) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
}

// With no slash allowed and "." and ".." refused, the name cannot lead to another directory than
// the one snap puts in front of it.
bool valid_snap_name(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Stops at the first bad line and returns false, with the line's number, the reason and its text
// in error. out then still holds the commands of the lines before it, so a caller must look at the
// result before using them.
bool parse_script(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    error.clear();
    // A script saved by an editor that marks UTF-8 files.
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line_no = 0;
    // The end is found by the breaks below: without a further newline nl stands at text.size(),
    // which marks the last line. An empty text passes through once as one blank line.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        if (first == line.size() || line[first] == '#') {
            if (nl == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = "input script line " + std::to_string(line_no) + ": " + why + ": " + line;
            return false;
        };
        size_t word_end = first;
        while (word_end < line.size() && !is_blank(line[word_end])) ++word_end;
        // Only the command word is lowered. The arguments keep their case, since "key U" and "key
        // u" are different codes.
        std::string word = lower(line.substr(first, word_end - first));

        ScriptCommand c;
        c.line = line_no;
        c.source = line;
        // Handled before the line is split, so that blanks and '#' stay part of the text: "text a
        // #b" gives four keys, for 'a', the blank, '#' and 'b'.
        if (word == "text") {
            // The rest of the line after one separating blank, typed as it stands.
            if (word_end >= line.size()) return fail("text needs the characters to type");
            std::string chars = line.substr(word_end + 1);
            if (chars.empty()) return fail("text needs the characters to type");
            for (char ch : chars) {
                std::uint16_t k = key_of_char(ch);
                if (k == 0) return fail("cannot type this character");
                c.keys.push_back(k);
            }
            c.kind = ScriptCommand::Text;
            out.push_back(std::move(c));
            if (nl == text.size()) break;
            continue;
        }

        std::vector<std::string> args = split_words(line.substr(word_end));
        // A word starting with '#' after the arguments begins a comment; the
        // key name '#' itself is the first argument of key and is kept.
        size_t keep = word == "key" && !args.empty() ? 1 : 0;
        // "wait 100 # pause" keeps only "100", while "wait #100" is left with no argument and
        // fails the count below.
        for (size_t i = keep; i < args.size(); ++i) {
            if (args[i][0] == '#') {
                args.resize(i);
                break;
            }
        }
        auto want = [&](size_t n) { return args.size() == n; };
        // Reads args[0] and args[1] unchecked, so want(2) must have passed first. The range is
        // tested on the long values before they are narrowed, and x and y change only when both
        // are good.
        auto coords = [&](int& x, int& y) {
            long lx, ly;
            if (!parse_int(args[0], lx) || !parse_int(args[1], ly)) return false;
            if (lx < 0 || lx >= gfx::kWidth || ly < 0 || ly >= gfx::kHeight) return false;
            x = static_cast<int>(lx);
            y = static_cast<int>(ly);
            return true;
        };

        if (word == "key") {
            if (!want(1)) return fail("key needs one key name or code");
            std::uint16_t code = 0;
            bool shift = false;
            // Anything longer than "0x" that starts so is taken as a code and is not tried as a
            // name, so a mistyped code gets its own message. A plain "0" is still the digit key.
            if (args[0].size() > 2 && args[0][0] == '0' && (args[0][1] == 'x' || args[0][1] == 'X')) {
                if (!parse_hex_key(args[0], code)) return fail("bad key code (0x0001..0xFFFF)");
            } else if (!key_of_name(args[0], code, shift)) {
                return fail("unknown key name \"" + args[0] + "\"");
            }
            c.kind = ScriptCommand::Key;
            c.keys.push_back(code);
            c.left_shift = shift;
        } else if (word == "move" || word == "click" || word == "rclick" || word == "press" || word == "rpress") {
            if (!want(2)) return fail(word + " needs X and Y");
            if (!coords(c.x, c.y)) return fail("bad position (X 0..639, Y 0..479)");
            c.kind = word == "move"     ? ScriptCommand::Move
                     : word == "click"  ? ScriptCommand::Click
                     : word == "rclick" ? ScriptCommand::RClick
                     : word == "press"  ? ScriptCommand::Press
                                        : ScriptCommand::RPress;
        } else if (word == "release") {
            if (!want(0)) return fail("release takes nothing");
            c.kind = ScriptCommand::Release;
        } else if (word == "close") {
            if (!want(0)) return fail("close takes nothing");
            c.kind = ScriptCommand::Close;
        } else if (word == "wait") {
            if (!want(1)) return fail("wait needs milliseconds");
            long ms;
            if (!parse_int(args[0], ms) || ms < 0 || ms > kMaxWaitMs) return fail("bad number of milliseconds");
            c.kind = ScriptCommand::Wait;
            c.ms = ms;
        } else if (word == "snap") {
            if (!want(1)) return fail("snap needs a name");
            std::string name = args[0];
            // snap adds the extension itself, so "shot.PNG" and "shot" both end up as shot.png.
            if (name.size() > 4 && lower(name.substr(name.size() - 4)) == ".png") name.resize(name.size() - 4);
            if (!valid_snap_name(name)) return fail("bad snapshot name (letters, digits, _ - .)");
            c.kind = ScriptCommand::Snap;
            c.name = name;
        } else {
            return fail("unknown command \"" + line.substr(first, word_end - first) + "\"");
        }
        out.push_back(std::move(c));
        if (nl == text.size()) break;
    }
    return true;
}

// ---- the runner ----

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string snapshot_dir,
                           std::function<void()> on_end)
    : commands_(std::move(commands)), snapshot_dir_(std::move(snapshot_dir)), on_end_(std::move(on_end)) {}

// pc_ already points past a command that is still waiting to be taken, so its line comes from
// yield_line_. The result is 0 once the script has run out.
int ScriptRunner::current_line() const {
    if (yield_ != Yield::None) return yield_line_;
    return pc_ < commands_.size() ? commands_[pc_].line : 0;
}

// push_key refuses a key when the buffer is full. pending_pos_ then stays on that key and the next
// call tries it again, so a long text goes in by portions without losing any.
void ScriptRunner::top_up_keys() {
    while (pending_pos_ < pending_.size() && push_key(pending_[pending_pos_])) ++pending_pos_;
}

// Lets go of the left Shift only if the script pressed it, so a shift state set from elsewhere
// stays as it is.
void ScriptRunner::finish_keys() {
    if (shift_held_) set_shift_state(current_shift_state() & ~shift::kLeftShift);
    shift_held_ = false;
    pending_.clear();
    pending_pos_ = 0;
}

// A snapshot that fails is only reported; the script goes on with its next command.
void ScriptRunner::snap(const std::string& name) {
    std::string file = name + ".png";
    std::string path = snapshot_dir_.empty() ? file : snapshot_dir_ + "/" + file;
    if (!write_png(path)) std::fprintf(stderr, "snapshot %s could not be written\n", path.c_str());
}

// Takes back what the waiting command still holds, then sets pc_ to the end so that the rest of
// the script is skipped, and calls on_end_ at once.
void ScriptRunner::stalled() {
    std::fprintf(stderr, "input script line %d: the program does not take this input\n", yield_line_);
    if (yield_ == Yield::Keys) {
        finish_keys();
    } else if (yield_ == Yield::ClickPress || yield_ == Yield::ClickRelease) {
        pointer_set_buttons(pointer_buttons() & ~click_bit_);
    }
    yield_ = Yield::None;
    idle_reads_ = 0;
    pc_ = commands_.size();
    if (on_end_) on_end_();
}

// Move, snap and close are done when this returns and leave yield_ at None, so the next command
// can follow within the same read. The other kinds set yield_ and hold the script there.
void ScriptRunner::execute(const ScriptCommand& c) {
    idle_reads_ = 0;
    yield_line_ = c.line;
    switch (c.kind) {
        case ScriptCommand::Key:
        case ScriptCommand::Text:
            pending_ = c.keys;
            pending_pos_ = 0;
            if (c.left_shift) {
                set_shift_state(current_shift_state() | shift::kLeftShift);
                shift_held_ = true;
            }
            top_up_keys();
            // The starting point for before_read, which sees progress when the count falls below
            // this.
            last_buffered_ = keys_buffered();
            yield_ = Yield::Keys;
            break;
        case ScriptCommand::Move: pointer_move_to(c.x, c.y); break;
        case ScriptCommand::Click:
        case ScriptCommand::RClick:
            pointer_move_to(c.x, c.y);
            click_bit_ = c.kind == ScriptCommand::Click ? 1 : 2;
            // The bit is added to buttons already down and later only that bit is cleared: with 1
            // held by an earlier press, rclick gives 3 and then 1 again.
            pointer_set_buttons(pointer_buttons() | click_bit_);
            yield_ = Yield::ClickPress;
            break;
        case ScriptCommand::Press:
        case ScriptCommand::RPress:
            pointer_move_to(c.x, c.y);
            pointer_set_buttons(pointer_buttons() | (c.kind == ScriptCommand::Press ? 1 : 2));
            yield_ = Yield::MouseSeen;
            break;
        case ScriptCommand::Release:
            pointer_set_buttons(0);
            yield_ = Yield::MouseSeen;
            break;
        case ScriptCommand::Wait:
            wait_until_ = clock_ms() + c.ms;
            last_clock_ = clock_ms();
            yield_ = Yield::Wait;
            break;
        case ScriptCommand::Snap: snap(c.name); break;
        case ScriptCommand::Close: request_close(); break;
    }
}

// A step that returns lets the program do its read with the state as it stands; a step that
// continues goes on to the next state within the same read.
void ScriptRunner::before_read(Read kind) {
    bool ran = false;  // a read that ran commands is answered; the end comes at the next one
    for (;;) {
        switch (yield_) {
            case Yield::Keys: {
                // Progress is a key taken since the last read.
                if (keys_buffered() < last_buffered_) idle_reads_ = 0;
                // Must follow the comparison above. When the program takes one key from a full
                // buffer, the top-up brings the count straight back, and comparing afterwards
                // would miss the progress.
                top_up_keys();
                // The keys are done only when the last one has left the buffer, so Shift stays
                // held until the read after that.
                if (keys_buffered() == 0 && pending_pos_ >= pending_.size()) {
                    finish_keys();
                    yield_ = Yield::None;
                    continue;
                }
                last_buffered_ = keys_buffered();
                if (++idle_reads_ > kStallReads) stalled();
                return;
            }
            case Yield::MouseSeen:
                // The mouse read that follows sees the new buttons. MouseDone keeps them for that
                // read, and the next read of either kind moves the script on.
                if (kind == Read::Mouse) yield_ = Yield::MouseDone;
                else if (++idle_reads_ > kStallReads) stalled();
                return;
            case Yield::ClickPress:
                if (kind == Read::Mouse) yield_ = Yield::ClickRelease;
                else if (++idle_reads_ > kStallReads) stalled();
                return;
            case Yield::ClickRelease:
                // A click takes two mouse reads: the first sees the button down, the second sees
                // it up. Other reads in between only count towards the stall.
                if (kind == Read::Mouse) {
                    pointer_set_buttons(pointer_buttons() & ~click_bit_);
                    yield_ = Yield::MouseDone;
                } else if (++idle_reads_ > kStallReads) {
                    stalled();
                }
                return;
            case Yield::MouseDone: yield_ = Yield::None; continue;
            case Yield::Wait: {
                std::int64_t now = clock_ms();
                if (now >= wait_until_) {
                    yield_ = Yield::None;
                    continue;
                }
                // Any movement of the clock starts the count again, so only a clock that stands
                // still leads to the delay below, which passes the rest of the wait in one go.
                if (now != last_clock_) {
                    last_clock_ = now;
                    idle_reads_ = 0;
                } else if (++idle_reads_ > kFrozenClockReads) {
                    delay_ms(static_cast<long>(wait_until_ - now));
                    yield_ = Yield::None;
                    continue;
                }
                return;
            }
            case Yield::None:
                if (pc_ >= commands_.size()) {
                    // After a closing snap, the read that ran it returns first and the next one
                    // calls on_end_. Every further read calls it again, so on_end_ must bear being
                    // repeated.
                    if (!ran && on_end_) on_end_();
                    return;
                }
                execute(commands_[pc_++]);
                ran = true;
                continue;
        }
    }
}

// Runs the script on until a key is buffered, without waiting for mouse reads or counting stalls.
// False means the script ended and left no key.
bool ScriptRunner::run_until_key() {
    for (;;) {
        if (keys_buffered() > 0) return true;
        switch (yield_) {
            case Yield::Keys:
                // The buffer is empty here, so either more pending keys go in or the command is
                // finished.
                top_up_keys();
                if (keys_buffered() > 0) return true;
                finish_keys();
                yield_ = Yield::None;
                continue;
            case Yield::ClickPress:
            case Yield::ClickRelease:
                // The click ends at once, even if the program has not read the mouse while the
                // button was down.
                pointer_set_buttons(pointer_buttons() & ~click_bit_);
                yield_ = Yield::None;
                continue;
            case Yield::MouseSeen:
            case Yield::MouseDone: yield_ = Yield::None; continue;
            case Yield::Wait: {
                std::int64_t now = clock_ms();
                if (now < wait_until_) delay_ms(static_cast<long>(wait_until_ - now));
                yield_ = Yield::None;
                continue;
            }
            case Yield::None:
                if (pc_ >= commands_.size()) {
                    if (on_end_) on_end_();
                    // Asked again because on_end_ may itself have put a key into the buffer.
                    return keys_buffered() > 0;
                }
                execute(commands_[pc_++]);
                continue;
        }
    }
}

}  // namespace plat
