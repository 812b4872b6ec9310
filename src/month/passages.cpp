#include "month/passages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/dosfs.h"
#include "platform/journal.h"
#include "ui/messages.h"
#include "ui/state.h"

mz_entry old_passage;
mz_entry new_passage;
mz_entry read_passage;
std::int32_t mz_record_count = 0;

namespace {

// Temporaries of the sort, in the program directory. The sort keeps them as a
// trace of what it moved to the previous month.
constexpr const char* kRemainderIndexFile = "tmpzost.txt";
constexpr const char* kRemainderFile = "zostatok.txt";
// The sort's key and sorted files. The sort works in memory and never writes
// them; every sort deletes them at its end, so that a pair left behind in the
// program directory does not linger.
constexpr const char* kSortKeyFile = "tmp.txt";
constexpr const char* kSortedFile = "tmp2.txt";

// Large writes go out in pieces of this size.
constexpr int kChunk = 64 * 1024;

void set_notice(const char* t1, const char* t2, const char* t3, const char* title) {
    note_text1 = t1;
    note_text2 = t2;
    note_text3 = t3;
    note_title = title;
}

void show_update_box() {
    set_notice("  C E K E J T E  ", "aktualizuji soubor", "mesicnich zaznamu", "vytv_copy_sx()");
    show_notice_box(kFileIcon);
}

// Writes all bytes in pieces; false at the first piece that moves less.
bool write_all(int handle, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        int n = static_cast<int>(std::min<std::size_t>(kChunk, size - done));
        if (plat::file_write(handle, data + done, n) != n) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(plat::ReplaceWriter& w, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        int n = static_cast<int>(std::min<std::size_t>(kChunk, bytes.size() - done));
        if (!w.write(bytes.data() + done, n)) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The name of a file as it stands on the disk ("mz122026.dat"), for a box.
std::string disk_name(const std::string& path) {
    const std::string host = plat::host_path(path);
    const std::size_t cut = host.find_last_of('/');
    return cut == std::string::npos ? host : host.substr(cut + 1);
}

// A delete or sort that could not change the file: the box names the file
// (what is "MESICNICH ZAZNAMU " for a passage file) and what the file layer
// met; the wait box is closed. The result is the operation's -1.
std::int16_t tell_write_failure(const std::string& what, const std::string& path, const char* func) {
    report_write_failure("CHYBA ZAPISU DO SOUBORU", what + disk_name(path), func);
    close_notice_box();
    return -1;
}

std::int16_t tell_read_failure(const std::string& path, const char* func) {
    report_error("CHYBA NACTENI SOUBORU", "MESICNICH ZAZNAMU " + disk_name(path), "STLACTE LIB. KLAVESU", func);
    close_notice_box();
    return -1;
}

// A plain file of the program directory, created anew with the normal attribute.
bool write_plain_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int h = plat::file_create(path, plat::ATTR_NORMAL);
    if (h < 0) return false;
    bool ok = write_all(h, bytes.data(), bytes.size());
    return plat::file_close(h) == 0 && ok;
}

// What an append changed, to take it back.
struct AppendUndo {
    long boundary = 0;    // where the new records began
    long old_length = 0;  // the file's length before
    std::vector<std::uint8_t> tail;  // a stray partial record that stood at the end
};

// Puts the file back as it was before the append.
void undo_append(int handle, const AppendUndo& undo) {
    plat::file_truncate(handle, undo.boundary);
    if (!undo.tail.empty() && plat::file_seek(handle, undo.boundary, SEEK_SET) == undo.boundary)
        plat::file_write(handle, undo.tail.data(), static_cast<int>(undo.tail.size()));
    plat::file_truncate(handle, undo.old_length);
}

// Appends whole records to an open passage file. The records land behind the
// last whole record; when a write comes up short the file is put back as it
// was, so no record after it would ever be misaligned. A stray partial record
// at the end of a damaged file is kept behind the new records.
bool append_records(int handle, const std::vector<std::uint8_t>& records, AppendUndo& undo) {
    undo = AppendUndo{};
    undo.old_length = plat::file_length(handle);
    if (undo.old_length < 0) return false;
    undo.boundary = undo.old_length - undo.old_length % kMzRecordSize;
    undo.tail.resize(static_cast<std::size_t>(undo.old_length - undo.boundary));
    if (!undo.tail.empty() &&
        (plat::file_seek(handle, undo.boundary, SEEK_SET) != undo.boundary ||
         plat::file_read(handle, undo.tail.data(), static_cast<int>(undo.tail.size())) !=
             static_cast<int>(undo.tail.size())))
        return false;
    std::vector<std::uint8_t> out = records;
    out.insert(out.end(), undo.tail.begin(), undo.tail.end());
    if (plat::file_seek(handle, undo.boundary, SEEK_SET) != undo.boundary) return false;
    if (write_all(handle, out.data(), out.size())) return true;
    undo_append(handle, undo);
    return false;
}


// The month before a year and month: December of the year before for January.
void previous_month(int year, int month, int& py, int& pm) {
    if (month <= 1) {
        py = year - 1;
        pm = 12;
    } else {
        py = year;
        pm = month - 1;
    }
}

}  // namespace

// ---- records ----

namespace {

template <class Codec, class Entry>
void mz_fields(Codec& c, Entry& e) {
    c.u8(e.station);
    c.u16(e.ordinal_number);
    c.u8(e.code);
    c.u8(e.minute);
    c.u8(e.hour);
    c.u8(e.month);
    c.u8(e.day);
    c.u8(e.year);
}

}  // namespace

void encode_mz_rec(const mz_entry& e, codec::Writer& w) { mz_fields(w, e); }

std::vector<std::uint8_t> encode_mz_rec(const mz_entry& e) {
    std::vector<std::uint8_t> out;
    out.reserve(kMzRecordSize);
    codec::Writer w(out);
    encode_mz_rec(e, w);
    return out;
}

bool decode_mz_rec(codec::Reader& r, mz_entry& e) {
    if (r.remaining() < static_cast<std::size_t>(kMzRecordSize)) return false;
    mz_fields(r, e);
    return r.ok();
}

std::vector<mz_entry> decode_mz_records(const std::vector<std::uint8_t>& bytes) {
    std::vector<mz_entry> out;
    std::size_t n = bytes.size() / kMzRecordSize;
    out.resize(n);
    codec::Reader r(bytes.data(), n * kMzRecordSize);
    for (std::size_t i = 0; i < n; ++i) decode_mz_rec(r, out[i]);
    return out;
}

std::vector<std::uint8_t> encode_mz_records(const std::vector<mz_entry>& records) {
    std::vector<std::uint8_t> out;
    out.reserve(records.size() * kMzRecordSize);
    codec::Writer w(out);
    for (const mz_entry& e : records) encode_mz_rec(e, w);
    return out;
}

std::uint8_t mz_year_byte(int year) { return static_cast<std::uint8_t>(year >= 2000 ? year - 2000 : year - 1900); }

std::int32_t passage_sort_key(const mz_entry& e) {
    return static_cast<std::int32_t>(e.month) * 46080 + static_cast<std::int32_t>(e.day) * 1440 +
           static_cast<std::int32_t>(e.hour) * 60 + e.minute;
}

bool passage_matches(const mz_entry& a, const mz_entry& b) {
    return a.station == b.station && a.ordinal_number == b.ordinal_number && a.code == b.code &&
           a.minute == b.minute && a.hour == b.hour && a.day == b.day;
}

std::string mz_file_path(int year, int month, bool upper) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%s%4d.dat", upper ? "MZ" : "mz", two_digits(month).c_str(), year);
    return month_directory_of(year, month) + "\\" + name;
}

void sort_passage_image(const std::vector<std::uint8_t>& image, int year, int month, sorted_passages& out) {
    const std::size_t n = image.size() / kMzRecordSize;
    const std::uint8_t ybyte = mz_year_byte(year);
    const std::uint8_t* rec = image.data();
    // Within one month the key orders by day, hour and minute; every byte
    // value of a damaged record still has its own key, so the order is the
    // one the key of the file sort gives. The records are counted out by key
    // (only the range of keys present is counted).
    // Kept between sorts: a month's file is sorted again after every append.
    static std::vector<std::uint32_t> keys;
    keys.clear();
    keys.reserve(n);
    std::uint32_t lo = UINT32_MAX, hi = 0;
    std::size_t others = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* r = rec + i * kMzRecordSize;
        if (r[mz_offset::month] == month && r[mz_offset::year] == ybyte) {
            std::uint32_t k = r[mz_offset::day] * 1440u + r[mz_offset::hour] * 60u + r[mz_offset::minute];
            keys.push_back(k);
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        } else {
            ++others;
        }
    }
    static std::vector<std::uint32_t> start;
    start.assign(keys.empty() ? 1 : hi - lo + 2, 0);
    for (std::uint32_t& k : keys) {
        k -= lo;
        ++start[k + 1];
    }
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    out.own.resize(keys.size() * kMzRecordSize);
    out.others.clear();
    out.others.reserve(others * kMzRecordSize);
    out.other_index.clear();
    out.other_index.reserve(others * 4);
    codec::Writer index(out.other_index);
    // Placing the records in file order keeps equal times in file order.
    std::size_t own_seen = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* r = rec + i * kMzRecordSize;
        if (r[mz_offset::month] == month && r[mz_offset::year] == ybyte) {
            std::uint32_t at = start[keys[own_seen++]]++;
            std::memcpy(out.own.data() + static_cast<std::size_t>(at) * kMzRecordSize, r, kMzRecordSize);
        } else {
            out.others.insert(out.others.end(), r, r + kMzRecordSize);
            index.i32(static_cast<std::int32_t>(i));
        }
    }
}

void split_and_sort_passages(const std::vector<mz_entry>& all, int year, int month, std::vector<mz_entry>& own,
                             std::vector<mz_entry>& others) {
    sorted_passages sorted;
    sort_passage_image(encode_mz_records(all), year, month, sorted);
    own = decode_mz_records(sorted.own);
    others = decode_mz_records(sorted.others);
}

// ---- operations ----

std::int16_t open_mz_file(std::int16_t year, std::int16_t month) {
    std::string path = mz_file_path(year, month, true);
    mz_record_count = 0;
    // The browser's search sees normal files only.
    std::vector<plat::DirEntry> found = plat::find_files(path, plat::ATTR_NORMAL);
    if (!found.empty()) mz_record_count = static_cast<std::int32_t>(found.front().size / kMzRecordSize);
    int h = plat::file_open(path, plat::OpenMode::read_write);
    return static_cast<std::int16_t>(h < 0 ? -1 : h);
}

std::int16_t append_passage() {
    show_update_box();
    auto fail = [](const char* t1, const char* t2, const std::string& t3, const char* func) -> std::int16_t {
        report_error(t1, t2, t3, func);
        close_notice_box();
        return -1;
    };
    std::string dir = month_directory();
    std::string path = dir.empty() ? "" : mz_file_path(selected_year(), selected_month(), false);
    if (path.empty() || !plat::file_exists(path))
        return fail(" NEEXISTUJE SOUBOR", " MESICNICH ZAZNAMU.", "STLACTE LIB. KLAVESU", "OVLSX234");
    int h = plat::file_open(path, plat::OpenMode::read_write);
    // The file is there: one that may not be written is no missing file.
    if (h < 0 && plat::last_file_error() != plat::FileError::missing)
        return fail("CHYBA ZAPISU DO SOUBOR", " MESICNICH ZAZNAMU.", write_failure_hint(), "OVLSX246");
    if (h < 0) return fail("NEEXISTUJE SOUBOR", "MESICNICH ZAZNAMU.", "STLACTE LIB. KLAVESU", "OVLSX246");
    AppendUndo undo;
    bool ok = append_records(h, encode_mz_rec(old_passage), undo);
    plat::file_close(h);
    if (!ok) return fail("CHYBA ZAPISU DO SOUBOR", " MESICNICH ZAZNAMU.", "ASI MALO MISTA NA DISKU.", "OVLSX258");
    close_notice_box();
    // A sort that failed has told why; the passage stands appended.
    return sortuj() == 1 ? 1 : -1;
}

std::int16_t rewrite_passage() {
    show_update_box();
    auto fail = [](int h, const char* t1, const char* t2, const char* func) -> std::int16_t {
        if (h >= 0) plat::file_close(h);
        report_error(t1, t2, "STLACTE LIB. KLAVESU", func);
        close_notice_box();
        return -1;
    };
    std::string path = month_directory().empty() ? "" : mz_file_path(selected_year(), selected_month(), false);
    if (path.empty() || !plat::file_exists(path))
        return fail(-1, " NEEXISTUJE SOUBOR", " MESICNICH ZAZNAMU.", "OVLSX316");
    // Opened for writing, so a file that may not be written is refused here,
    // and told as the write it refuses, not as a missing file.
    int h = plat::file_open(path, plat::OpenMode::read_write);
    if (h < 0 && plat::last_file_error() != plat::FileError::missing) {
        report_error("CHYBA ZAPISU DO SOUBOR", " MESICNICH ZAZNAMU.", write_failure_hint(), "OVLSX328");
        close_notice_box();
        return -1;
    }
    if (h < 0) return fail(-1, "NEEXISTUJE SOUBOR", "MESICNICH ZAZNAMU.", "OVLSX328");
    // The whole file, stray bytes at its end included: they are kept.
    std::vector<std::uint8_t> bytes;
    long size = plat::file_length(h);
    if (size < 0) return fail(h, "NEEXISTUJE SOUBOR", "MESICNICH ZAZNAMU.", "OVLSX328");
    bytes.resize(static_cast<std::size_t>(size));
    if (!bytes.empty() && plat::file_read(h, bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return fail(h, "NEEXISTUJE SOUBOR", "MESICNICH ZAZNAMU.", "OVLSX328");
    plat::file_close(h);
    const long count = size / kMzRecordSize;
    codec::Reader r(bytes.data(), static_cast<std::size_t>(count) * kMzRecordSize);
    for (long i = 0; i < count; ++i) {
        decode_mz_rec(r, read_passage);
        if (!passage_matches(read_passage, old_passage)) continue;
        mz_entry out = read_passage;  // keeps the stored ordinal number, month and year
        out.station = new_passage.station;
        out.code = new_passage.code;
        out.minute = new_passage.minute;
        out.hour = new_passage.hour;
        out.day = new_passage.day;
        std::vector<std::uint8_t> rec = encode_mz_rec(out);
        std::copy(rec.begin(), rec.end(), bytes.begin() + i * kMzRecordSize);
        // The changed file goes beside the old one and replaces it only when
        // complete: a write cut short on a full disk cannot leave a record
        // half old and half new, which writing back the old record in place
        // could not undo there either.
        const int was = plat::file_attributes(path);
        const int attr = (was >= 0 && (was & plat::ATTR_HIDDEN)) ? plat::ATTR_HIDDEN : plat::ATTR_NORMAL;
        plat::ReplaceWriter w;
        if (!(w.open(path, attr) && write_all(w, bytes) && w.commit())) {
            // The file is there: a write the disk did not take is no missing file.
            report_error("CHYBA ZAPISU DO SOUBOR", " MESICNICH ZAZNAMU.", write_failure_hint(), "OVLSX328");
            close_notice_box();
            return -1;
        }
        break;
    }
    close_notice_box();
    return 1;
}

std::int16_t delrec() {
    set_notice("Probiha vyrazeni zaznamu", "    ---------------", "", "delrec()");
    show_notice_box(kHourglassIcon);
    std::string path = month_directory().empty() ? "" : mz_file_path(selected_year(), selected_month(), false);
    if (path.empty() || !plat::file_exists(path)) {
        close_notice_box();
        return 1;
    }
    mz_record_count = static_cast<std::int32_t>(plat::file_size(path) / kMzRecordSize);
    std::vector<std::uint8_t> bytes;
    if (!plat::read_whole_file(path, bytes)) return tell_read_failure(path, "delrec()");
    std::size_t count = bytes.size() / kMzRecordSize;
    codec::Reader r(bytes);
    std::size_t hit = count;
    for (std::size_t i = 0; i < count; ++i) {
        decode_mz_rec(r, read_passage);
        if (passage_matches(read_passage, old_passage)) {
            hit = i;
            break;
        }
    }
    if (hit < count) {
        // The kept records go to a new file beside the old one, which is
        // replaced only when all of them are written.
        std::vector<std::uint8_t> kept;
        kept.reserve((count - 1) * kMzRecordSize);
        kept.insert(kept.end(), bytes.begin(), bytes.begin() + static_cast<long>(hit * kMzRecordSize));
        kept.insert(kept.end(), bytes.begin() + static_cast<long>((hit + 1) * kMzRecordSize),
                    bytes.begin() + static_cast<long>(count * kMzRecordSize));
        bool ok = false;
        {
            plat::ReplaceWriter w;
            ok = w.open(path, plat::ATTR_NORMAL) && write_all(w, kept) && w.commit();
        }
        // The passage stays in the file, and the next opening of the worker
        // in the running month brings it back: the operator must know.
        if (!ok) return tell_write_failure("MESICNICH ZAZNAMU ", path, "delrec()");
    }
    close_notice_box();
    return 1;
}

namespace {

// The place behind the last whole record of another month's passage file
// where moved records go, as a journal entry: the records, then a stray
// partial record that stood at the end of a damaged file, and the way back
// (the stray bytes and the old length). Passages the terminals append to
// that file meanwhile stay behind the moved ones. false when the file cannot
// be read.
bool append_entry(const std::string& path, const std::vector<std::uint8_t>& records, plat::JournalEntry& e) {
    std::vector<std::uint8_t> bytes;
    if (!plat::read_whole_file(path, bytes)) return false;
    const long old_length = static_cast<long>(bytes.size());
    const long boundary = old_length - old_length % kMzRecordSize;
    e = plat::JournalEntry{};
    e.path = path;
    e.offset = static_cast<std::int32_t>(boundary);
    e.undo_data.assign(bytes.begin() + boundary, bytes.end());
    e.undo_length = static_cast<std::int32_t>(old_length);
    e.data = records;
    e.data.insert(e.data.end(), e.undo_data.begin(), e.undo_data.end());
    e.new_length = static_cast<std::int32_t>(boundary + static_cast<long>(e.data.size()));
    e.base_length = static_cast<std::int32_t>(old_length);
    e.base_crc = plat::place_checksum(e.undo_data.data(), e.undo_data.size());
    e.keeps_growth = true;
    return true;
}

// The month's own file rewritten whole (through the durable replace) from
// the bytes the sort read: passages the terminals append while the sort runs,
// or while the program is down after a kill in it, stay behind the sorted
// ones.
plat::JournalEntry own_file_entry(const std::string& path, const std::vector<std::uint8_t>& content,
                                  const std::vector<std::uint8_t>& sorted_from) {
    plat::JournalEntry e;
    e.path = path;
    e.whole = true;
    e.attr = plat::ATTR_NORMAL;
    e.data = content;
    e.new_length = static_cast<std::int32_t>(content.size());
    e.base_length = static_cast<std::int32_t>(sorted_from.size());
    e.base_crc = plat::place_checksum(sorted_from.data(), sorted_from.size());
    e.keeps_growth = true;
    return e;
}

}  // namespace

std::int16_t sortuj() {
    set_notice("Probiha trideni zaznamu", "  ktere muze trvat", "i nekoli desitek vterin.", "sortuj()");
    show_notice_box(kHourglassIcon);
    const int year = selected_year(), month = selected_month();
    std::string path = month_directory().empty() ? "" : mz_file_path(year, month, false);
    if (path.empty() || !plat::file_exists(path)) {
        close_notice_box();
        return 1;
    }
    mz_record_count = static_cast<std::int32_t>(plat::file_size(path) / kMzRecordSize);
    // The buffers stay between sorts: a month's file is sorted again after
    // every append, and its size hardly changes.
    static std::vector<std::uint8_t> bytes;
    static sorted_passages sorted;
    if (!plat::read_whole_file(path, bytes)) return tell_read_failure(path, "sortuj()");
    sort_passage_image(bytes, year, month, sorted);
    const std::vector<std::uint8_t>& remainder = sorted.others;

    // The trace of the other months' passages: their indexes and the records.
    if (!write_plain_file(kRemainderIndexFile, sorted.other_index))
        return tell_write_failure("", kRemainderIndexFile, "sortuj()");
    if (!write_plain_file(kRemainderFile, remainder)) return tell_write_failure("", kRemainderFile, "sortuj()");

    // The other months' passages move to the end of the previous month's
    // file and this month's file is rewritten without them. The two changes
    // go through the journal, so a sort stopped at any instant leaves every
    // passage in exactly one of the files once the program has started
    // again. When the previous month's file cannot be opened the passages
    // stay at the end of this month's file, which is then the only change.
    std::vector<std::uint8_t>& content = sorted.own;
    // A record the terminals' side has only half delivered when the file was
    // read stays behind the sorted ones as it stood, so that the rest of it,
    // arriving behind what was read, completes it in its place.
    const std::size_t whole_records = bytes.size() - bytes.size() % kMzRecordSize;
    auto keep_partial = [&] { content.insert(content.end(), bytes.begin() + static_cast<long>(whole_records), bytes.end()); };
    int py = 0, pm = 0;
    previous_month(year, month, py, pm);
    const std::string own_path = mz_file_path(year, month, true);
    std::vector<plat::JournalEntry> entries;
    bool ok = false;
    if (!remainder.empty()) {
        const std::string prev_path = mz_file_path(py, pm, true);
        plat::JournalEntry prev;
        int probe = plat::file_open(prev_path, plat::OpenMode::read_write);
        if (probe >= 0) {
            plat::file_close(probe);
            if (!append_entry(prev_path, remainder, prev)) return tell_read_failure(prev_path, "sortuj()");
            entries.push_back(std::move(prev));
            keep_partial();
            entries.push_back(own_file_entry(own_path, content, bytes));
            ok = plat::apply_journaled(entries);
        } else {
            content.insert(content.end(), remainder.begin(), remainder.end());
        }
    }
    if (entries.empty()) {
        keep_partial();
        ok = plat::apply_entries({own_file_entry(own_path, content, bytes)});
    }
    // Both files are as they were (or the journal completes the change at
    // the next start); the box names the month's file, whose sort failed.
    if (!ok) return tell_write_failure("MESICNICH ZAZNAMU ", own_path, "sortuj()");
    mz_record_count = static_cast<std::int32_t>(plat::file_size(own_path) / kMzRecordSize);
    plat::file_delete(kSortKeyFile);
    plat::file_delete(kSortedFile);
    close_notice_box();
    return 1;
}

void append_remainder_to_previous_month(std::int16_t year, std::int16_t month, std::int32_t count) {
    if (count <= 0) return;
    std::vector<std::uint8_t> bytes;
    plat::read_whole_file(kRemainderFile, bytes);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), bytes.size() / kMzRecordSize);
    if (n == 0) return;
    bytes.resize(n * kMzRecordSize);
    // The records are never dropped: without the previous month's file they
    // stay at the end of the selected month's file.
    std::string target = mz_file_path(year, month, true);
    int probe = plat::file_open(target, plat::OpenMode::read_write);
    if (probe < 0) {
        if (month_directory().empty()) return;
        target = mz_file_path(selected_year(), selected_month(), true);
        probe = plat::file_open(target, plat::OpenMode::read_write);
        if (probe < 0) return;
    }
    plat::file_close(probe);
    plat::JournalEntry e;
    if (append_entry(target, bytes, e)) plat::apply_journaled({e});
}
