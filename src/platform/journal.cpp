#include "platform/journal.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "platform/codec.h"
#include "platform/dosfs.h"

namespace plat {

const char* const kJournalFile = "zurnal.dat";
const char* const kSetAsideJournalFile = "zurnal.odl";

namespace {

constexpr char kMagic[4] = {'Z', 'U', 'R', 'N'};
constexpr std::uint16_t kVersion = 2;
// Large places go out in pieces of this size.
constexpr int kChunk = 64 * 1024;
// Longer than any month file's program path ("2026\12\mz122026.dat").
constexpr std::size_t kLongestPlace = 64;

// The journal holds changes one after the other: normally one, more only
// while an earlier one cannot be completed.
using Change = std::vector<JournalEntry>;

std::vector<JournalProblem> g_problems;

std::uint32_t checksum(const std::uint8_t* data, std::size_t n) {
    return static_cast<std::uint32_t>(::crc32(0L, data, static_cast<uInt>(n)));
}

// Makes the journal's removal from the program directory durable.
void sync_program_directory() { flush_directory("."); }

// ---- places ----

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// name against a pattern in which '#' stands for a digit, case ignored.
bool name_like(const std::string& name, const char* pattern) {
    std::size_t i = 0;
    for (; pattern[i]; ++i) {
        if (i >= name.size()) return false;
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (pattern[i] == '#' ? !std::isdigit(c) : std::tolower(c) != pattern[i]) return false;
    }
    return i == name.size();
}

// The files the program journals, all of them in a month directory
// "YYYY\MM": the passage file of that month, and a centre's record file,
// month sums, worked days and the month's individual settings.
bool is_program_place(const std::string& path) {
    if (path.empty() || path.size() > kLongestPlace) return false;
    const std::vector<std::string> parts = components(path);
    // The individual settings of the program directory, which a worker's
    // closing patches in place while the closing screen works on them.
    if (parts.size() == 1) return name_like(parts[0], "idsety.dat");
    if (parts.size() != 3 || !name_like(parts[0], "####") || !name_like(parts[1], "##")) return false;
    const std::string& name = parts[2];
    if (name_like(name, "mz######.dat"))
        return name.compare(2, 2, parts[1]) == 0 && name.compare(4, 4, parts[0]) == 0;
    for (const char* kept : {"s##.dat", "suma##.dat", "od##.dat", "idsety.dat"})
        if (name_like(name, kept)) return true;
    return false;
}

// The shape of a place the program writes: inside its file (never beyond
// its end, which would leave a hole), cut no further than its data or the
// file reaches.
bool is_sound_entry(const JournalEntry& e) {
    if (!is_program_place(e.path) || e.offset < 0 || e.base_length < -1) return false;
    const long end = static_cast<long>(e.offset) + static_cast<long>(e.data.size());
    if (end > std::numeric_limits<std::int32_t>::max()) return false;
    if (e.whole) return e.offset == 0 && (e.new_length < 0 || e.new_length == end);
    // The program directory's settings file is only ever patched record by
    // record, its length kept or grown, with the old bytes to put back.
    if (components(e.path).size() == 1 &&
        (e.new_length < e.base_length || e.undo_length != e.base_length || e.base_length < 0))
        return false;
    if (e.offset > std::max<std::int32_t>(e.base_length, 0)) return false;
    // A length kept past the data (a record patched in its file) never
    // reaches beyond the file's own end either.
    if (e.new_length >= 0 && (e.new_length < e.offset || e.new_length > std::max<long>(end, e.base_length)))
        return false;
    return e.undo_length < std::max<long>(e.base_length, e.offset + static_cast<long>(e.undo_data.size())) + 1;
}

// Two program paths of one file.
std::string same_file_key(const std::string& path) {
    std::string k = host_path(path);
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// A place as the operator reads it: "2026\12\s01.DAT".
std::string place_name(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

void add_problem(JournalProblemKind kind, const std::string& place, FileError why) {
    g_problems.push_back(JournalProblem{kind, place_name(place), why});
}

// ---- reading and writing a place ----

// Bytes from..to of a file (fewer at its end); false when it cannot be read.
bool read_range(const std::string& path, long from, long to, std::vector<std::uint8_t>& out) {
    out.clear();
    const int h = file_open(path, OpenMode::read);
    if (h < 0) return false;
    const long len = file_length(h);
    to = std::min(to, len);
    bool ok = len >= 0;
    if (ok && to > from) {
        out.resize(static_cast<std::size_t>(to - from));
        ok = file_seek(h, from, SEEK_SET) == from &&
             file_read(h, out.data(), static_cast<int>(out.size())) == static_cast<int>(out.size());
    }
    file_close(h);
    return ok;
}

bool write_at(int h, std::int32_t offset, const std::vector<std::uint8_t>& data, std::int32_t length) {
    if (file_seek(h, offset, SEEK_SET) != offset) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        int n = static_cast<int>(std::min<std::size_t>(kChunk, data.size() - done));
        if (file_write(h, data.data() + done, n) != n) return false;
        done += static_cast<std::size_t>(n);
    }
    return length < 0 || file_length(h) == length || file_truncate(h, length) == 0;
}

bool replace_whole(const std::string& path, const std::vector<std::uint8_t>& data, int attr) {
    ReplaceWriter w;
    if (!w.open(path, attr)) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        int n = static_cast<int>(std::min<std::size_t>(kChunk, data.size() - done));
        if (!w.write(data.data() + done, n)) return false;
        done += static_cast<std::size_t>(n);
    }
    return w.commit();
}

// The files of the places written in place, each opened once and flushed
// once after all its places are written: the journal already holds the
// change, so nothing needs to be on the disk before the last place is
// written, and everything must be before the journal goes.
class PlaceFiles {
public:
    PlaceFiles() = default;
    PlaceFiles(const PlaceFiles&) = delete;
    PlaceFiles& operator=(const PlaceFiles&) = delete;
    ~PlaceFiles() {
        for (const auto& f : files_) file_close(f.second);
    }
    // The open handle of the place's file (created when missing), -1 when
    // it cannot be had.
    int handle(const std::string& path) {
        for (const auto& f : files_)
            if (f.first == path) return f.second;
        int h = file_open(path, OpenMode::read_write);
        if (h < 0 && !file_exists(path)) h = file_create(path, ATTR_NORMAL);
        if (h >= 0) files_.emplace_back(path, h);
        return h;
    }
    // Flushes and closes every file; true when all of them reached the disk.
    bool flush_all() {
        bool ok = true;
        FileError why = FileError::none;
        for (const auto& f : files_) {
            if (file_flush(f.second) != 0 && ok) {
                ok = false;
                why = last_file_error();
            }
            if (file_close(f.second) != 0) ok = false;
        }
        files_.clear();
        if (why != FileError::none) note_file_error(why);
        return ok;
    }

private:
    std::vector<std::pair<std::string, int>> files_;
};

bool write_place(PlaceFiles& files, const std::string& path, std::int32_t offset,
                 const std::vector<std::uint8_t>& data, std::int32_t length) {
    const int h = files.handle(path);
    return h >= 0 && write_at(h, offset, data, length);
}

int hidden_attr_of(const std::string& path) {
    const int was = file_attributes(path);
    return was >= 0 && (was & ATTR_HIDDEN) ? ATTR_HIDDEN : ATTR_NORMAL;
}

// A place whose directory is gone (a month directory removed since) has
// nothing left to complete; it must not hold up every later change.
bool directory_gone(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return false;
    const std::string dir = cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
    return !file_exists(path) && !directory_exists(dir);
}

// Where the bytes that an in-place change rewrites end, in a file of length
// len: a cut rewrites everything behind the offset.
long rewritten_end(const JournalEntry& e, long len) {
    if (e.new_length >= 0) return len;
    return std::min<long>(len, static_cast<long>(e.offset) + static_cast<long>(e.data.size()));
}

void measure(JournalEntry& e) {
    const long len = file_size(e.path);
    e.base_length = static_cast<std::int32_t>(len);
    e.base_crc = 0;
    if (len < 0) return;
    std::vector<std::uint8_t> bytes;
    const long from = e.whole ? 0 : e.offset;
    if (read_range(e.path, from, e.whole ? len : rewritten_end(e, len), bytes))
        e.base_crc = checksum(bytes.data(), bytes.size());
}

// ---- what a place needs ----

// unreadable: the place cannot be read now, so neither its state nor the
// change can be told; it is tried again later.
enum class Plan { nothing, write, write_keeping, changed, unreadable };

struct Step {
    Plan plan = Plan::nothing;
    // write_keeping: the file's whole new content, the change's bytes with
    // what arrived since kept behind them.
    std::vector<std::uint8_t> content;
};

std::size_t common_prefix(const std::vector<std::uint8_t>& a, std::size_t from, const std::vector<std::uint8_t>& b) {
    std::size_t k = 0;
    while (from + k < a.size() && k < b.size() && a[from + k] == b[k]) ++k;
    return k;
}

// A place rewritten whole: it holds what the change began from (the new
// content then goes in, keeping what grew behind it), or what the change
// made already, or something else.
Step plan_whole(const JournalEntry& e) {
    Step s;
    long len = file_size(e.path);
    const long base = e.base_length;
    if (base == kUnmeasured) return Step{Plan::write, {}};
    std::vector<std::uint8_t> now;
    if (len >= 0 && !read_range(e.path, 0, len, now)) return Step{Plan::unreadable, {}};
    if (len >= 0) len = static_cast<long>(now.size());  // as read, should it have changed meanwhile
    if (len < 0) {
        s.plan = base < 0 ? Plan::write : Plan::changed;
        return s;
    }
    const bool grew = e.keeps_growth && len > base;
    if (base >= 0 && (len == base || grew) && checksum(now.data(), static_cast<std::size_t>(base)) == e.base_crc) {
        if (!grew) return Step{Plan::write, {}};
        s.plan = Plan::write_keeping;
        s.content = e.data;
        s.content.insert(s.content.end(), now.begin() + base, now.end());
        return s;
    }
    const std::size_t made = e.data.size();
    if ((now.size() == made || (e.keeps_growth && now.size() > made)) && common_prefix(now, 0, e.data) == made)
        return s;  // done
    s.plan = Plan::changed;
    return s;
}

// A place written at an offset: done when its data stands there; otherwise
// the bytes behind the offset are the change's data as far as a cut write
// took it and what the change began from after that (the undo data, where
// the change kept it), then what others appended (a place that grows).
Step plan_in_place(const JournalEntry& e) {
    Step s;
    const long base = e.base_length;
    if (base == kUnmeasured) return Step{Plan::write, {}};
    const long len = file_size(e.path);
    const long at = e.offset;
    const long data_end = at + static_cast<long>(e.data.size());
    if (len < 0) {
        s.plan = base < 0 ? Plan::write : Plan::changed;
        return s;
    }
    const long base_end = base < 0 ? at : rewritten_end(e, base);
    std::vector<std::uint8_t> now;  // from the offset
    if (!read_range(e.path, at, e.keeps_growth ? len : std::max(data_end, base_end), now) ||
        (e.keeps_growth && static_cast<long>(now.size()) != std::max(0L, len - at)))
        return Step{Plan::unreadable, {}};
    const std::size_t k = common_prefix(now, 0, e.data);
    const long made_length = e.new_length >= 0 ? e.new_length : std::max(data_end, base);
    if (k == e.data.size() && (e.keeps_growth ? len >= data_end : len == made_length)) return s;  // done

    const bool has_undo = e.undo_length >= 0 && base >= 0 && static_cast<long>(e.undo_data.size()) == base_end - at;
    long late_from = base;
    if (has_undo && e.keeps_growth) {
        // A file that others fill is only ever replaced whole, so it holds
        // either what the change began from, with what arrived behind it, or
        // the change's data. Bytes that arrived may well begin like the
        // data (a passage of the same station and worker): they are never
        // taken for a part of it already written.
        const bool as_begun = len >= base && now.size() >= e.undo_data.size() &&
                              std::equal(e.undo_data.begin(), e.undo_data.end(), now.begin());
        if (as_begun) {
            late_from = base;
        } else if (len == at + static_cast<long>(k) && len >= base) {
            // Only a write cut in place leaves the data's first part with
            // nothing behind it.
            late_from = len;
        } else {
            return Step{Plan::changed, {}};
        }
    } else if (!has_undo) {
        // Without the old bytes a cut write cannot be told from a change by
        // others; a file only this program writes is written again.
        std::vector<std::uint8_t> old;
        if (base >= 0 && !read_range(e.path, at, base_end, old)) return Step{Plan::unreadable, {}};
        const bool as_begun = base >= 0 && len >= base && (len == base || e.keeps_growth) &&
                              checksum(old.data(), old.size()) == e.base_crc;
        if (e.keeps_growth && !as_begun) return Step{Plan::changed, {}};
        if (!e.keeps_growth) return Step{Plan::write, {}};
    } else {
        // The old bytes behind the part already written.
        for (long i = at + static_cast<long>(k); i < base_end; ++i) {
            const std::size_t j = static_cast<std::size_t>(i - at);
            if (j >= now.size() || now[j] != e.undo_data[j]) return Step{Plan::changed, {}};
        }
        if (len < base) return Step{Plan::changed, {}};
        late_from = std::max(base, at + static_cast<long>(k));
        if (len <= late_from) return Step{Plan::write, {}};
        // Bytes behind what the change began from and wrote: a file that
        // others fill keeps them; in any other file they are not the
        // change's, and the place changed.
        if (!e.keeps_growth) return Step{Plan::changed, {}};
    }
    // The file ahead of the offset, the change's data, then what arrived,
    // as one replace: a file that others fill is never left with the data
    // cut short, which could not be told from bytes that arrived.
    late_from = std::min(std::max(late_from, at), std::max(len, at));
    std::vector<std::uint8_t> ahead;
    if (!read_range(e.path, 0, at, ahead) || static_cast<long>(ahead.size()) != at) return Step{Plan::unreadable, {}};
    s.plan = Plan::write_keeping;
    s.content = std::move(ahead);
    s.content.insert(s.content.end(), e.data.begin(), e.data.end());
    s.content.insert(s.content.end(), now.begin() + (late_from - at), now.end());
    return s;
}

Step plan_of(const JournalEntry& e) {
    if (directory_gone(e.path)) return Step{};
    return e.whole ? plan_whole(e) : plan_in_place(e);
}

bool carry_out(PlaceFiles& files, const JournalEntry& e, const Step& s) {
    switch (s.plan) {
        case Plan::nothing: return true;
        case Plan::write:
            return e.whole ? replace_whole(e.path, e.data, e.attr)
                           : write_place(files, e.path, e.offset, e.data, e.new_length);
        case Plan::write_keeping:
            return replace_whole(e.path, s.content, e.whole ? e.attr : hidden_attr_of(e.path));
        case Plan::changed:
        case Plan::unreadable: break;
    }
    return false;
}

bool can_undo(const JournalEntry& e) { return e.undo_length >= 0; }

bool undo_entry(PlaceFiles& files, const JournalEntry& e) {
    if (e.whole) return replace_whole(e.path, e.undo_data, e.attr);
    if (e.keeps_growth) {
        // What arrived behind the change's data stays behind the old bytes.
        std::vector<std::uint8_t> now;
        const long data_end = e.offset + static_cast<long>(e.data.size());
        const long len = file_size(e.path);
        if (len < 0 || !read_range(e.path, 0, len, now)) return false;
        const bool data_there = len >= data_end && common_prefix(now, e.offset, e.data) == e.data.size();
        if (data_there && len > data_end) {
            std::vector<std::uint8_t> back(now.begin(), now.begin() + e.offset);
            back.insert(back.end(), e.undo_data.begin(), e.undo_data.end());
            back.insert(back.end(), now.begin() + data_end, now.end());
            return replace_whole(e.path, back, hidden_attr_of(e.path));
        }
        // Its replace failed whole: the file is as the change began, and
        // what arrived behind that stays.
        if (!data_there && len >= e.undo_length && len - e.offset >= static_cast<long>(e.undo_data.size()) &&
            std::equal(e.undo_data.begin(), e.undo_data.end(), now.begin() + e.offset))
            return true;
    }
    return write_place(files, e.path, e.offset, e.undo_data, e.undo_length);
}

// ---- the journal file ----

void encode_entry(codec::Writer& w, const JournalEntry& e) {
    w.u16(static_cast<std::uint16_t>(e.path.size()));
    w.bytes(e.path.data(), e.path.size());
    w.u8(e.whole ? 1 : 0);
    w.u8(static_cast<std::uint8_t>(e.attr));
    w.i32(e.offset);
    w.i32(e.new_length);
    w.u32(static_cast<std::uint32_t>(e.data.size()));
    w.bytes(e.data.data(), e.data.size());
    w.i32(e.undo_length);
    w.u32(static_cast<std::uint32_t>(e.undo_data.size()));
    w.bytes(e.undo_data.data(), e.undo_data.size());
    w.i32(e.base_length);
    w.u32(e.base_crc);
    w.u8(e.keeps_growth ? 1 : 0);
}

std::vector<std::uint8_t> encode_changes(const std::vector<Change>& changes) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    w.bytes(kMagic, sizeof kMagic);
    w.u16(kVersion);
    w.u16(static_cast<std::uint16_t>(changes.size()));
    for (const Change& c : changes) {
        w.u16(static_cast<std::uint16_t>(c.size()));
        for (const JournalEntry& e : c) encode_entry(w, e);
    }
    w.u32(checksum(out.data(), out.size()));
    return out;
}

enum class Decoded { whole, torn, foreign };

Decoded decode_changes(const std::vector<std::uint8_t>& bytes, std::vector<Change>& changes) {
    changes.clear();
    if (bytes.size() < sizeof kMagic + 8) return Decoded::torn;
    const std::size_t body = bytes.size() - 4;
    codec::Reader tail(bytes.data() + body, 4);
    if (tail.u32() != checksum(bytes.data(), body)) return Decoded::torn;
    // Whole as it was written: from here on, what does not fit is a journal
    // of another kind or one made up, never one torn by a kill.
    codec::Reader r(bytes.data(), body);
    char magic[4];
    r.bytes(magic, sizeof magic);
    if (!std::equal(magic, magic + 4, kMagic) || r.u16() != kVersion) return Decoded::foreign;
    // Each field is checked against what is left before it is taken, so a
    // length in a damaged journal never reaches past its end.
    auto left = [&] { return r.remaining(); };
    const std::uint16_t change_count = r.u16();
    for (std::uint16_t c = 0; c < change_count && r.ok(); ++c) {
        const std::uint16_t count = r.u16();
        Change change;
        for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
            JournalEntry e;
            const std::uint16_t plen = r.u16();
            if (plen > left()) return Decoded::foreign;
            e.path.resize(plen);
            r.bytes(e.path.data(), plen);
            e.whole = r.u8() != 0;
            e.attr = r.u8();
            e.offset = r.i32();
            e.new_length = r.i32();
            const std::uint32_t dlen = r.u32();
            if (!r.ok() || dlen > left()) return Decoded::foreign;
            e.data.resize(dlen);
            r.bytes(e.data.data(), dlen);
            e.undo_length = r.i32();
            const std::uint32_t ulen = r.u32();
            if (!r.ok() || ulen > left()) return Decoded::foreign;
            e.undo_data.resize(ulen);
            r.bytes(e.undo_data.data(), ulen);
            e.base_length = r.i32();
            e.base_crc = r.u32();
            e.keeps_growth = r.u8() != 0;
            if (!r.ok() || !is_sound_entry(e)) return Decoded::foreign;
            change.push_back(std::move(e));
        }
        if (change.size() != count) return Decoded::foreign;
        changes.push_back(std::move(change));
    }
    return r.ok() && left() == 0 && changes.size() == change_count ? Decoded::whole : Decoded::foreign;
}

void remove_journal() {
    file_delete(kJournalFile);
    sync_program_directory();
}

// The journal holding these changes, or none when there are none.
bool write_journal(const std::vector<Change>& changes) {
    if (changes.empty()) {
        remove_journal();
        return true;
    }
    // The durable replace flushes the journal and the program directory
    // that now names it.
    return replace_file(kJournalFile, encode_changes(changes), ATTR_NORMAL) == 1;
}

// A copy for the one who looks into what happened; the last one set aside
// gives way to it.
void set_aside(const std::vector<std::uint8_t>& bytes) { (void)replace_file(kSetAsideJournalFile, bytes, ATTR_NORMAL); }

// A change's places: 1 all written (or there already), 0 a place changed
// since the change began (nothing written, each such place reported), -1 a
// place could not be written (failed: its index), -2 a place could not be
// read (failed: its index; nothing written), -3 every place was written but
// a flush of their files failed (failed: the last place).
int complete(const Change& change, std::size_t& failed) {
    std::vector<Step> steps;
    steps.reserve(change.size());
    bool changed = false;
    for (const JournalEntry& e : change) {
        steps.push_back(plan_of(e));
        if (steps.back().plan == Plan::unreadable) {
            failed = steps.size() - 1;
            return -2;
        }
        if (steps.back().plan == Plan::changed) {
            changed = true;
            add_problem(JournalProblemKind::changed_since, e.path, FileError::none);
        }
    }
    if (changed) return 0;
    PlaceFiles files;
    for (failed = 0; failed < change.size(); ++failed)
        if (!carry_out(files, change[failed], steps[failed])) return -1;
    if (!files.flush_all()) {
        // Only a flush failed: every place was written but may not be on
        // the disk.
        failed = change.empty() ? 0 : change.size() - 1;
        return -3;
    }
    return 1;
}

struct Pending {
    Change change;
    std::string failing_place;
    FileError why = FileError::none;
};

// The journal on the disk completed as far as it can be: the changes that
// still cannot be completed are left in it (and in pending). 1 no journal,
// 2 completed, -1 something stays (or the journal cannot be read).
int recover(std::vector<Pending>& pending) {
    pending.clear();
    if (!file_exists(kJournalFile)) return 1;
    std::vector<std::uint8_t> bytes;
    std::vector<Change> changes;
    if (!read_whole_file(kJournalFile, bytes)) {
        add_problem(JournalProblemKind::cannot_complete, kJournalFile, last_file_error());
        pending.push_back(Pending{{}, kJournalFile, last_file_error()});
        return -1;
    }
    switch (decode_changes(bytes, changes)) {
        case Decoded::torn:
            // Not a journal this program wrote whole; no change has relied on it.
            remove_journal();
            return 1;
        case Decoded::foreign:
            set_aside(bytes);
            remove_journal();
            add_problem(JournalProblemKind::set_aside, "", FileError::none);
            return 1;
        case Decoded::whole: break;
    }
    bool any_changed = false;
    for (const Change& c : changes) {
        std::size_t failed = 0;
        const int done = complete(c, failed);
        if (done == 0) any_changed = true;
        if (done < 0) {
            const FileError why = last_file_error();
            add_problem(JournalProblemKind::cannot_complete, c[failed].path, why);
            pending.push_back(Pending{c, c[failed].path, why});
        }
    }
    if (any_changed) set_aside(bytes);
    if (pending.size() < changes.size() || changes.empty()) {
        std::vector<Change> left;
        for (const Pending& p : pending) left.push_back(p.change);
        write_journal(left);
    }
    if (!pending.empty()) return -1;
    return any_changed ? 1 : 2;
}

// The pending change that shares a place with the new one, or null.
const Pending* sharing_place(const std::vector<Pending>& pending, const Change& change) {
    for (const Pending& p : pending) {
        if (p.change.empty()) return &p;  // a journal that cannot be read holds up everything
        for (const JournalEntry& a : p.change)
            for (const JournalEntry& b : change)
                if (same_file_key(a.path) == same_file_key(b.path)) return &p;
    }
    return nullptr;
}

}  // namespace

std::uint32_t place_checksum(const std::uint8_t* data, std::size_t n) { return checksum(data, n); }

const std::vector<JournalProblem>& journal_problems() { return g_problems; }
void clear_journal_problems() { g_problems.clear(); }

std::vector<std::uint8_t> encode_journal(const std::vector<JournalEntry>& entries) { return encode_changes({entries}); }

bool decode_journal(const std::vector<std::uint8_t>& bytes, std::vector<JournalEntry>& entries) {
    entries.clear();
    std::vector<Change> changes;
    if (decode_changes(bytes, changes) != Decoded::whole) return false;
    for (Change& c : changes)
        for (JournalEntry& e : c) entries.push_back(std::move(e));
    return true;
}

bool apply_entries(const std::vector<JournalEntry>& entries) {
    PlaceFiles files;
    for (const JournalEntry& e : entries)
        if (!carry_out(files, e, plan_of(e))) return false;
    return files.flush_all();
}

bool apply_journaled(const std::vector<JournalEntry>& new_entries) {
    std::size_t failed = 0;
    return apply_journaled(new_entries, failed);
}

bool apply_journaled(const std::vector<JournalEntry>& new_entries, std::size_t& failed) {
    failed = 0;
    g_problems.clear();
    std::vector<Pending> pending;
    if (recover(pending) < 0) {
        if (const Pending* p = sharing_place(pending, new_entries)) {
            g_problems.clear();
            add_problem(JournalProblemKind::held_up, p->failing_place, p->why);
            note_file_error(p->why == FileError::none ? FileError::other : p->why);
            return false;
        }
    }
    // The earlier changes that stay are told when they hold a change up.
    g_problems.clear();
    Change entries = new_entries;
    for (JournalEntry& e : entries)
        if (e.base_length == kUnmeasured) measure(e);
    // A change that the start after a kill would set aside instead of
    // completing is never begun.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (is_sound_entry(entries[i])) continue;
        failed = i;
        note_file_error(FileError::other);
        return false;
    }
    std::vector<Change> journal;
    for (const Pending& p : pending) journal.push_back(p.change);
    journal.push_back(entries);
    if (!write_journal(journal)) return false;
    journal.pop_back();
    const int done = complete(entries, failed);
    if (done == 1) {
        write_journal(journal);
        return true;
    }
    if (done == 0 || done == -2) {
        // A place changed between its reading and now, or cannot be read:
        // nothing written.
        const FileError why = done == 0 ? FileError::other : last_file_error();
        write_journal(journal);
        note_file_error(why);
        return false;
    }
    const FileError why = last_file_error();
    // Back to the old content: the failed place (unless a whole replace,
    // which failed without a trace) and every place before it.
    // After a failed flush every place was written, the last one too.
    bool back = true;
    {
        PlaceFiles files;
        for (std::size_t i = failed + 1; i-- > 0;) {
            const JournalEntry& e = entries[i];
            if (i == failed && e.whole && done != -3) continue;
            if (!can_undo(e) || !undo_entry(files, e)) {
                back = false;
                break;
            }
        }
        back = files.flush_all() && back;
    }
    if (back) {
        write_journal(journal);
    } else if (apply_entries(entries)) {
        // The old content could not be put back, but the new one went in
        // whole at the second try.
        write_journal(journal);
        return true;
    }
    // Otherwise the journal stays: the next start completes the change.
    // The message names what failed first, not what the way back met.
    note_file_error(why);
    return false;
}

int recover_journal() {
    g_problems.clear();
    std::vector<Pending> pending;
    return recover(pending);
}

}  // namespace plat
