#include "platform/journal.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "platform/codec.h"
#include "platform/dosfs.h"

namespace plat {

const char* const kJournalFile = "zurnal.dat";

namespace {

constexpr char kMagic[4] = {'Z', 'U', 'R', 'N'};
constexpr std::uint16_t kVersion = 1;
// Large places go out in pieces of this size.
constexpr int kChunk = 64 * 1024;

std::uint32_t checksum(const std::uint8_t* data, std::size_t n) {
    return static_cast<std::uint32_t>(::crc32(0L, data, static_cast<uInt>(n)));
}

// Makes the journal's removal from the program directory durable.
void sync_program_directory() { flush_directory("."); }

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

// A place whose directory is gone (a month directory removed since) has
// nothing left to complete; it must not hold up every later change.
bool directory_gone(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return false;
    const std::string dir = cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
    return !file_exists(path) && !directory_exists(dir);
}

bool apply_entry(PlaceFiles& files, const JournalEntry& e) {
    if (directory_gone(e.path)) return true;
    if (e.whole) return replace_whole(e.path, e.data, e.attr);
    return write_place(files, e.path, e.offset, e.data, e.new_length);
}

bool can_undo(const JournalEntry& e) { return e.undo_length >= 0; }

bool undo_entry(PlaceFiles& files, const JournalEntry& e) {
    if (e.whole) return replace_whole(e.path, e.undo_data, e.attr);
    return write_place(files, e.path, e.offset, e.undo_data, e.undo_length);
}

void remove_journal() {
    file_delete(kJournalFile);
    sync_program_directory();
}

// Writes every place and flushes their files; the index of the place that
// failed (the last one when only a flush failed), or entries.size().
std::size_t write_places(const std::vector<JournalEntry>& entries) {
    PlaceFiles files;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!apply_entry(files, entries[i])) return i;
    if (!files.flush_all()) return entries.empty() ? 0 : entries.size() - 1;
    return entries.size();
}

}  // namespace

std::vector<std::uint8_t> encode_journal(const std::vector<JournalEntry>& entries) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    w.bytes(kMagic, sizeof kMagic);
    w.u16(kVersion);
    w.u16(static_cast<std::uint16_t>(entries.size()));
    for (const JournalEntry& e : entries) {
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
    }
    w.u32(checksum(out.data(), out.size()));
    return out;
}

bool decode_journal(const std::vector<std::uint8_t>& bytes, std::vector<JournalEntry>& entries) {
    entries.clear();
    if (bytes.size() < sizeof kMagic + 8) return false;
    const std::size_t body = bytes.size() - 4;
    codec::Reader tail(bytes.data() + body, 4);
    if (tail.u32() != checksum(bytes.data(), body)) return false;
    codec::Reader r(bytes.data(), body);
    char magic[4];
    r.bytes(magic, sizeof magic);
    if (!std::equal(magic, magic + 4, kMagic) || r.u16() != kVersion) return false;
    const std::uint16_t count = r.u16();
    // Each field is checked against what is left before it is taken, so a
    // length in a damaged journal never reaches past its end.
    auto left = [&] { return r.remaining(); };
    for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
        JournalEntry e;
        const std::uint16_t plen = r.u16();
        if (plen > left()) return false;
        e.path.resize(plen);
        r.bytes(e.path.data(), plen);
        e.whole = r.u8() != 0;
        e.attr = r.u8();
        e.offset = r.i32();
        e.new_length = r.i32();
        const std::uint32_t dlen = r.u32();
        if (!r.ok() || dlen > left()) return false;
        e.data.resize(dlen);
        r.bytes(e.data.data(), dlen);
        e.undo_length = r.i32();
        const std::uint32_t ulen = r.u32();
        if (!r.ok() || ulen > left()) return false;
        e.undo_data.resize(ulen);
        r.bytes(e.undo_data.data(), ulen);
        if (e.path.empty() || e.offset < 0) return false;
        entries.push_back(std::move(e));
    }
    return r.ok() && left() == 0 && entries.size() == count;
}

bool apply_entries(const std::vector<JournalEntry>& entries) { return write_places(entries) == entries.size(); }

bool apply_journaled(const std::vector<JournalEntry>& entries) {
    std::size_t failed = 0;
    return apply_journaled(entries, failed);
}

bool apply_journaled(const std::vector<JournalEntry>& entries, std::size_t& failed) {
    failed = 0;
    if (recover_journal() < 0) return false;
    // The durable replace flushes the journal and the program directory
    // that now names it.
    if (replace_file(kJournalFile, encode_journal(entries), ATTR_NORMAL) != 1) return false;
    failed = write_places(entries);
    if (failed == entries.size()) {
        remove_journal();
        return true;
    }
    const FileError why = last_file_error();
    // Back to the old content: the failed place (unless a whole replace,
    // which failed without a trace) and every place before it.
    bool back = true;
    {
        PlaceFiles files;
        for (std::size_t i = failed + 1; i-- > 0;) {
            const JournalEntry& e = entries[i];
            if (i == failed && e.whole) continue;
            if (!can_undo(e) || !undo_entry(files, e)) {
                back = false;
                break;
            }
        }
        back = files.flush_all() && back;
    }
    if (back) {
        remove_journal();
    } else if (apply_entries(entries)) {
        // The old content could not be put back, but the new one went in
        // whole at the second try.
        remove_journal();
        return true;
    }
    // Otherwise the journal stays: the next start completes the change.
    // The message names what failed first, not what the way back met.
    note_file_error(why);
    return false;
}

int recover_journal() {
    if (!file_exists(kJournalFile)) return 1;
    std::vector<std::uint8_t> bytes;
    std::vector<JournalEntry> entries;
    if (!read_whole_file(kJournalFile, bytes)) return -1;
    if (!decode_journal(bytes, entries)) {
        // Not a journal this program wrote whole; no change has relied on it.
        remove_journal();
        return 1;
    }
    if (!apply_entries(entries)) return -1;
    remove_journal();
    return 2;
}

}  // namespace plat
