// Shared pieces of the passage file and centre record file tests: a program
// directory with a selected period and small builders of passages.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "month/passages.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "support/test_support.h"
#include "ui/state.h"

namespace passages_test {

// A passage: station, ordinal, code, hour:minute, day.month.year (two digits).
inline mz_entry P(int station, int ordinal, int code, int hour, int minute, int day, int month, int year) {
    // The casts narrow without a check, so the year must already be two digits: 26 stays 26, while
    // 2026 would wrap to 234. Only the ordinal has 16 bits.
    mz_entry e;
    e.station = static_cast<std::uint8_t>(station);
    e.ordinal_number = static_cast<std::uint16_t>(ordinal);
    e.code = static_cast<std::uint8_t>(code);
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    e.day = static_cast<std::uint8_t>(day);
    e.month = static_cast<std::uint8_t>(month);
    e.year = static_cast<std::uint8_t>(year);
    return e;
}

// Two passages are equal when their stored bytes are, so the comparison covers what a record keeps
// on disk.
inline bool same(const mz_entry& a, const mz_entry& b) {
    return encode_mz_rec(a) == encode_mz_rec(b);
}

inline std::string show(const std::vector<mz_entry>& v) {
    std::string s;
    char buf[64];
    for (const mz_entry& e : v) {
        std::snprintf(buf, sizeof buf, "[st%d o%d c%d %02d:%02d %d.%d.%d] ", e.station, e.ordinal_number, e.code, e.hour,
                      e.minute, e.day, e.month, e.year);
        s += buf;
    }
    return s;
}

// Records have a fixed length, so a different count or order of passages also makes the encodings
// differ.
inline bool same(const std::vector<mz_entry>& a, const std::vector<mz_entry>& b) {
    return encode_mz_records(a) == encode_mz_records(b);
}

// Selects one year and month and makes their month directory.
inline void select_period(int year, int month) {
    // Only the in-memory lists and indexes change here; a test that needs the directory on disk
    // also calls make_month_dir.
    year_count = 1;
    year_list[0] = static_cast<std::int16_t>(year);
    month_count = 1;
    month_list[0] = static_cast<std::int16_t>(month);
    selected_year_index = 0;
    selected_month_index = 0;
}

// The year directory comes first because the month directory lies inside it. Results are ignored,
// so a year directory that already exists does not stop a test.
inline void make_month_dir(int year, int month) {
    char y[8];
    std::snprintf(y, sizeof y, "%4d", year);
    plat::make_directory(y);
    plat::make_directory(month_directory_of(year, month));
}

inline void write_passages(const std::string& path, const std::vector<mz_entry>& v) {
    int h = plat::file_create(path, plat::ATTR_NORMAL);
    ASSERT_GE(h, 0) << path;
    std::vector<std::uint8_t> bytes = encode_mz_records(v);
    // An empty list still leaves a file of zero length, which is a different case from a missing
    // file.
    if (!bytes.empty()) {
        ASSERT_EQ(plat::file_write(h, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    plat::file_close(h);
}

// The result of the read is dropped, so a test that must tell a missing file from an empty one
// asks plat::file_exists.
inline std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    plat::read_whole_file(path, bytes);
    return bytes;
}

// Stray bytes after the last whole record do not show up here; tests that care about them look at
// file_bytes.
inline std::vector<mz_entry> read_passages(const std::string& path) { return decode_mz_records(file_bytes(path)); }

// Files of a directory, names as on disk (temporaries of a replace included).
inline std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> out;
    for (const plat::DirEntry& e : plat::find_files(dir + "\\*.*", plat::ATTR_HIDDEN)) out.push_back(e.name);
    return out;
}

inline void set_today(int year, int month, int day) {
    plat::DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = 10;
    plat::set_virtual_clock(t);
}

}  // namespace passages_test
