// One worker's month between the files of the month directory and memory.
#include "month/worker_block.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/journal.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

std::string file_name_of(int fd, const std::string& fallback);

// The program path of the open file: its name in the selected month's
// directory when it is that file there, as the program opened it, so that
// a month or year directory kept elsewhere (a link to another volume) is
// journaled under the name the start after a kill completes it by.
// Otherwise the path relative to the program directory when it lies in it.
std::string program_path_of(int fd) {
    const std::string host = plat::file_path_of(fd);
    if (host.empty()) return host;
    const std::string dir = month_directory();
    if (!dir.empty()) {
        const std::string program = dir + "\\" + host.substr(host.find_last_of('/') + 1);
        struct stat open_file {}, named {};
        if (::fstat(fd, &open_file) == 0 && ::stat(plat::host_path(program).c_str(), &named) == 0 &&
            open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino)
            return program;
    }
    std::string path = host;
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) {
        const std::string base = std::string(cwd) + "/";
        if (path.compare(0, base.size(), base) == 0) path = path.substr(base.size());
    }
    return path;
}

// The place of bytes at offset of the open file as a journal entry, with
// the old content to put back; false when the file cannot be told or read.
bool place_of(int fd, long offset, const std::vector<std::uint8_t>& bytes, plat::JournalEntry& e) {
    const std::string path = program_path_of(fd);
    const long old_length = plat::file_length(fd);
    if (path.empty() || old_length < 0) return false;
    e = plat::JournalEntry{};
    e.path = path;
    e.offset = static_cast<std::int32_t>(offset);
    e.data = bytes;
    e.undo_length = static_cast<std::int32_t>(old_length);
    if (offset < old_length) {
        e.undo_data.resize(static_cast<std::size_t>(std::min<long>(old_length - offset, static_cast<long>(bytes.size()))));
        if (plat::file_seek(fd, offset, SEEK_SET) != offset ||
            plat::file_read(fd, e.undo_data.data(), static_cast<int>(e.undo_data.size())) !=
                static_cast<int>(e.undo_data.size()))
            return false;
    }
    return true;
}

// Writes bytes at offset of the open file through the journal: the place
// ends with either its whole old or its whole new content, also when the
// program is stopped midway (the next start completes the write) and when
// the disk takes only part of it (the old bytes are put back and a file the
// write made longer is cut back). false when the new content did not go in.
bool write_in_place(int fd, long offset, const std::vector<std::uint8_t>& bytes) {
    plat::JournalEntry e;
    return place_of(fd, offset, bytes, e) && plat::apply_journaled({e});
}

std::vector<std::uint8_t> block_bytes(std::int16_t w) {
    const std::uint16_t number = static_cast<std::uint16_t>(worker_table[w].ordinal_number);
    const auto month = static_cast<std::uint8_t>(selected_month());
    const auto year = static_cast<std::uint8_t>(selected_year() % 100);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(kSxBlockSize));
    codec::Writer out(bytes);
    for (sx_entry& e : month_records) {
        e.ordinal_number = number;
        encode_sx_rec(sx_rec_from_entry(e, month, year), out);
    }
    return bytes;
}

std::vector<std::uint8_t> sums_bytes(std::int16_t s) {
    std::vector<std::uint8_t> bytes;
    codec::Writer out(bytes);
    encode_suma_rec(suma_rec_of(worker_sums[s], code_sums), out);
    return bytes;
}

std::vector<std::uint8_t> days_bytes(std::int16_t s) {
    std::vector<std::uint8_t> bytes;
    codec::Writer out(bytes);
    encode_od_rec(od_rec{worker_sums[s].worked_days}, out);
    return bytes;
}

void block_write_failed(int fd) {
    report_write_failure("CHYBA ZAPISU DO SOUBORU", "ZAZNAMU " + file_name_of(fd, "STREDISKA"), "save_worker_records()");
}
void sums_write_failed(int fd) {
    // The sums were found; the disk did not take them.
    report_write_failure("CHYBA ZAPISU DO SOUBORU", "SOUCTU " + file_name_of(fd, ""), "DSPLSX1227");
}
void days_write_failed(int fd) {
    // The days stay as evaluated in memory; the file keeps its old word.
    report_write_failure("CHYBA ZAPISU DO SOUBORU", "ODPRACOVANYCH DNU " + file_name_of(fd, ""), "save_worker_days()");
}

// The file's own name for a box ("s01.DAT"), or the name it was opened under.
std::string file_name_of(int fd, const std::string& fallback) {
    const std::string p = plat::file_path_of(fd);
    const std::size_t cut = p.find_last_of('/');
    return p.empty() ? fallback : p.substr(cut == std::string::npos ? 0 : cut + 1);
}

void no_records_box(const char* func) {
    report_error("NENASEL SEM ZAZNAMY  ", "VYBRANEHO PRACOVNIKA.", "STLACTE LIB. KLAVESU", func);
}

}  // namespace

std::int16_t worker_slot(std::int16_t w) {
    const int workers = std::clamp<int>(worker_count, 0, kMaxCentreWorkers);
    if (w < 0 || w >= workers) return -1;
    const std::int16_t number = worker_table[w].ordinal_number;
    for (int s = 0; s < workers; ++s)
        if (worker_table[s].ordinal_number == number) return static_cast<std::int16_t>(s);
    return -1;
}

void load_worker_records(std::int16_t fd, std::int16_t w) {
    const std::int16_t s = worker_slot(w);
    if (s < 0) {
        no_records_box("DSPLSX1027");
        return;
    }
    const long at = static_cast<long>(s) * kSxBlockSize;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kSxBlockSize));
    int got = 0;
    if (plat::file_seek(fd, at, SEEK_SET) == at) {
        got = plat::file_read(fd, block.data(), static_cast<int>(block.size()));
        if (got < 0) got = 0;
    }
    const std::uint16_t number = static_cast<std::uint16_t>(worker_table[w].ordinal_number) & ~kSplitBit;
    codec::Reader in(block.data(), static_cast<std::size_t>(got));
    int n = 0;
    while (n < kMonthRecords) {
        sx_rec r;
        if (!decode_sx_rec(in, r)) break;  // a short read ends the worker's records
        if ((r.ordinal_raw & ~kSplitBit) != number) break;
        month_records[n++] = sx_entry_from_rec(r);
    }
    for (; n < kMonthRecords; ++n) month_records[n] = empty_sx_entry();
}

bool save_worker_records(std::int16_t fd, std::int16_t w) {
    const std::int16_t s = worker_slot(w);
    if (s < 0) {
        no_records_box("DSPLSX1156");
        return false;
    }
    if (write_in_place(fd, static_cast<long>(s) * kSxBlockSize, block_bytes(w))) return true;
    block_write_failed(fd);
    return false;
}

bool save_worker_sums(std::int16_t fd, std::int16_t w) {
    const std::int16_t s = worker_slot(w);
    if (s < 0) {
        report_error("NENASEL SEM SOUCTY   ", "VYBRANEHO PRACOVNIKA.", "STLACTE LIB. KLAVESU", "DSPLSX1227");
        return false;
    }
    if (write_in_place(fd, sums_record_offset(s), sums_bytes(s))) return true;
    sums_write_failed(fd);
    return false;
}

bool save_worker_days(std::int16_t fd, std::int16_t w) {
    const std::int16_t s = worker_slot(w);
    if (s < 0) return true;
    if (write_in_place(fd, worked_days_offset(s), days_bytes(s))) return true;
    days_write_failed(fd);
    return false;
}

int close_worker_month(std::int16_t sx_fd, std::int16_t sums_fd, std::int16_t days_fd, std::int16_t w) {
    const std::int16_t s = worker_slot(w);
    if (s < 0) {
        no_records_box("DSPLSX1156");
        return -1;
    }
    std::vector<plat::JournalEntry> entries(3);
    if (!place_of(sx_fd, static_cast<long>(s) * kSxBlockSize, block_bytes(w), entries[0])) {
        block_write_failed(sx_fd);
        return -1;
    }
    if (!place_of(sums_fd, sums_record_offset(s), sums_bytes(s), entries[1])) {
        sums_write_failed(sums_fd);
        return -1;
    }
    if (!place_of(days_fd, worked_days_offset(s), days_bytes(s), entries[2])) {
        days_write_failed(days_fd);
        return -1;
    }
    // The closing mark goes in with the month it closes.
    const char was = worker_settings[w].close_flag;
    worker_settings[w].close_flag = 'A';
    const bool settings_in = idsety_file_change(entries) >= 0;
    std::size_t failed = 0;
    const bool written = plat::apply_journaled(entries, failed);
    if (written && settings_in) return 1;
    worker_settings[w].close_flag = was;
    if (written) return 0;  // the box of the settings file is shown; the month itself went in
    switch (failed) {
        case 1: sums_write_failed(sums_fd); break;
        case 2: days_write_failed(days_fd); break;
        case 3: report_error("CHYBA ZAPISU  SOUBORU", "INDIVIDUAL. NASTAVENI", "ASI JE MALO MISTA NA DISKU", "IDSETY167"); break;
        default: block_write_failed(sx_fd); break;
    }
    return -1;
}
