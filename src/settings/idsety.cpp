#include "settings/idsety.h"

#include <algorithm>
#include <vector>

#include "platform/dosfs.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "ui/messages.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

settings_entry worker_settings[499];

void encode_idsety_rec(const settings_entry& e, codec::Writer& w) {
    w.ch(e.set_kind);
    w.ch(e.close_flag);
    encode_settings_body(e, w);
    w.ch(e.allow_weekend);
    w.ch(e.zero_balance);
}

void decode_idsety_rec(codec::Reader& r, settings_entry& e) {
    r.ch(e.set_kind);
    r.ch(e.close_flag);
    decode_settings_body(r, e);
    r.ch(e.allow_weekend);
    r.ch(e.zero_balance);
}

long idsety_record_offset(int ordinal_number) {
    if (ordinal_number < 1 || ordinal_number > kIdsetyRecords) return -1;
    return static_cast<long>(ordinal_number - 1) * kIdsetyRecSize;
}

settings_entry default_worker_settings() {
    settings_entry e;
    e.set_kind = 'N';
    e.close_flag = 'N';
    e.month_fund = 0;
    e.shift_len1 = e.shift_len2 = e.shift_len3 = 510;
    e.start_fixed1 = 360;
    e.start_fixed2 = e.start_fixed3 = 0;
    e.start_flex1 = e.start_flex2 = e.start_flex3 = 570;
    e.start_now = 'N';
    e.start_step = 5;
    e.fund_type = 1;
    e.end_fixed1 = 840;
    e.end_fixed2 = e.end_fixed3 = 0;
    e.end_now = 'N';
    e.end_step = 5;
    clear_value_flags(e);
    e.arrival_overtime = ' ';
    e.departure_overtime = ' ';
    e.shift_work = ' ';
    e.allow_weekend = ' ';
    e.zero_balance = 'N';
    return e;
}

std::string live_idsety_path() { return "IDSETY.DAT"; }
std::string month_idsety_path() { return month_file("IDSETY.DAT"); }

static std::string idsety_path() { return data_source == kSourceProgramDir ? live_idsety_path() : month_idsety_path(); }

void reset_idsety_table() {
    const settings_entry d = default_worker_settings();
    for (settings_entry& e : worker_settings) e = d;
}

static int loaded_workers() {
    int n = worker_count;
    if (n < 0) n = 0;
    if (n > 499) n = 499;
    return n;
}

std::int16_t read_idsety_file() {
    const std::string path = idsety_path();
    if (path.empty() || !plat::file_exists(path)) {
        reset_idsety_table();
        return -1;
    }
    int h = plat::file_open(path, plat::OpenMode::read);
    if (h < 0) {
        report_error("NEEXISTUJE SOUBOR", "INDIVIDUAL. NASTAVENI.", "  STLACTE LIB. KLAVESU", "IDSETY62");
        reset_idsety_table();
        return -1;
    }
    reset_idsety_table();
    const int n = loaded_workers();
    // The whole file in one read; the workers' records are taken from it.
    const long length = plat::file_length(h);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length > 0 ? length : 0));
    const long held = length <= 0                              ? 0
                      : plat::file_seek(h, 0, SEEK_SET) != 0 ? -1
                                                               : plat::file_read(h, bytes.data(), static_cast<int>(length));
    for (int i = 0; i < n; ++i) {
        // A worker whose ordinal number has no record keeps the defaults.
        const long off = idsety_record_offset(worker_table[i].ordinal_number);
        if (off < 0) continue;
        if (held < 0 || off + kIdsetyRecSize > held) {
            plat::file_close(h);
            report_error("JE NARUSEN SOUBORU", "INDIVIDUALNICH NAST. ", "  STLACTE LIB. KLAVESU", "IDSETY78");
            reset_idsety_table();
            return -1;
        }
        codec::Reader r(bytes.data() + off, kIdsetyRecSize);
        decode_idsety_rec(r, worker_settings[i]);
    }
    plat::file_close(h);
    return 1;
}

static void append_default_records(std::vector<std::uint8_t>& bytes, int count) {
    const settings_entry d = default_worker_settings();
    codec::Writer w(bytes);
    for (int k = 0; k < count; ++k) encode_idsety_rec(d, w);
}

namespace {

// The file of the current scope with the settings of the loaded workers
// patched into its records; false (the box IDSETY152 shown) when the file is
// not there to be read.
bool idsety_file_image(std::string& path, std::vector<std::uint8_t>& old_file, std::vector<std::uint8_t>& file) {
    path = idsety_path();
    // The file must be there already: the live file is delivered, the month
    // copy made by archmain; neither is created here.
    if (path.empty() || !plat::file_exists(path) || !plat::read_whole_file(path, old_file)) {
        report_error("SOUBOR IDSETY.DAT NEEXISTUJE.", "ASI JE MALO MISTA NA DISKU.", "  STLACTE LIB. KLAVESU",
                     "IDSETY152");
        return false;
    }
    file = old_file;
    const int n = loaded_workers();
    for (int i = 0; i < n; ++i) {
        const long off = idsety_record_offset(worker_table[i].ordinal_number);
        if (off < 0) continue;
        if (off + kIdsetyRecSize > static_cast<long>(file.size())) {
            // A short file grows to the record; the records between get the
            // default settings instead of whatever the disk held.
            file.resize(static_cast<std::size_t>(file.size() / kIdsetyRecSize) * kIdsetyRecSize);
            append_default_records(file, static_cast<int>((off - static_cast<long>(file.size())) / kIdsetyRecSize) + 1);
        }
        std::vector<std::uint8_t> rec;
        codec::Writer w(rec);
        encode_idsety_rec(worker_settings[i], w);
        std::copy(rec.begin(), rec.end(), file.begin() + off);
    }
    return true;
}

}  // namespace

std::int16_t write_idsety_file() {
    show_memory_status();
    std::string path;
    std::vector<std::uint8_t> old_file, file;
    if (!idsety_file_image(path, old_file, file)) return -1;
    // The records are patched into an image of the whole file, which then
    // replaces the file at once: a failed write leaves every record on disk
    // as it was and the settings in memory as the operator made them.
    const int attr = plat::file_attributes(path);
    if (plat::replace_file(path, file, attr < 0 ? plat::ATTR_NORMAL : (attr & plat::ATTR_HIDDEN)) != 1) {
        report_error("CHYBA ZAPISU  SOUBORU", "INDIVIDUAL. NASTAVENI", "ASI JE MALO MISTA NA DISKU", "IDSETY167");
        return -1;
    }
    return 1;
}

std::int16_t idsety_file_change(std::vector<plat::JournalEntry>& entries) {
    show_memory_status();
    std::string path;
    std::vector<std::uint8_t> old_file, file;
    if (!idsety_file_image(path, old_file, file)) return -1;
    // Only the bytes that differ go into the change, with the old ones to put
    // back; a file that already holds the settings needs no change at all.
    std::size_t first = 0;
    const std::size_t common = std::min(old_file.size(), file.size());
    while (first < common && old_file[first] == file[first]) ++first;
    if (first == common && old_file.size() == file.size()) return 0;
    std::size_t end = file.size();
    if (old_file.size() == file.size())
        while (end > first && old_file[end - 1] == file[end - 1]) --end;
    plat::JournalEntry e;
    e.path = path;
    e.offset = static_cast<std::int32_t>(first);
    e.data.assign(file.begin() + static_cast<long>(first), file.begin() + static_cast<long>(end));
    e.new_length = static_cast<std::int32_t>(file.size());
    const std::size_t old_end = std::min(old_file.size(), end);
    if (first < old_end) e.undo_data.assign(old_file.begin() + static_cast<long>(first), old_file.begin() + static_cast<long>(old_end));
    e.undo_length = static_cast<std::int32_t>(old_file.size());
    entries.push_back(std::move(e));
    return 1;
}

// The month copy of default records; false when it could not be written
// (its box shown).
static bool make_default_month_copy() {
    show_memory_status();
    const std::string dir = month_directory();
    if (dir.empty() || !plat::directory_exists(dir)) {
        report_error("V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", "IDSETY277");
        return true;  // nothing to write into
    }
    plat::ReplaceWriter out;
    if (!out.open(month_idsety_path(), plat::ATTR_HIDDEN)) {
        report_error("CHYBA VYTVORENI SOUBORU", "   IDSETY.DAT.", "ASI MALO MISTA NA DISKU.", "IDSETY278");
        reset_idsety_table();
        return false;
    }
    reset_idsety_table();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(kIdsetyFileSize));
    append_default_records(bytes, kIdsetyRecords);
    if (!out.write(bytes) || !out.commit()) {
        out.abort();
        report_error("CHYBA ZAPISU  SOUBORU", "INDIVIDUAL. NASTAVENI.", "ASI MALO MISTA NA DISKU.", "IDSETY292");
        return false;
    }
    return true;
}

void create_month_idsety_file() { make_default_month_copy(); }

void copy_global_to_worker(int position) {
    if (position < 0 || position >= 499 || current_centre < 1 || current_centre > kCentres) return;
    settings_entry e = centre_settings[current_centre - 1];
    clear_value_flags(e);
    e.set_kind = 'G';
    e.close_flag = 'N';
    const int month = selected_month();
    e.month_fund = month == 0 ? 0 : month_fund_of_type(e.fund_type, month);
    worker_settings[position] = e;
}

// The month copy of the live file: whole records, every worker reopened and
// the month's fund set from the fund calendar by each record's fund type.
enum class CopyResult { copied, unreadable, unwritten };
static CopyResult copy_live_into_month(const std::string& month_path) {
    std::vector<std::uint8_t> live;
    if (!plat::read_whole_file(live_idsety_path(), live)) return CopyResult::unreadable;
    if (static_cast<long>(live.size()) < kIdsetyFileSize) return CopyResult::unreadable;
    live.resize(static_cast<std::size_t>(kIdsetyFileSize));
    const int month = selected_month();
    for (int i = 0; i < kIdsetyRecords; ++i) {
        std::uint8_t* rec = live.data() + static_cast<std::size_t>(i) * kIdsetyRecSize;
        rec[1] = 'N';
        const int type = rec[20];
        if (is_valid_fund_type(type)) {
            const auto fund = static_cast<std::uint16_t>(month_fund_of_type(type, month));
            rec[2] = static_cast<std::uint8_t>(fund & 0xFF);
            rec[3] = static_cast<std::uint8_t>(fund >> 8);
        }
    }
    return plat::replace_file(month_path, live, plat::ATTR_HIDDEN) == 1 ? CopyResult::copied : CopyResult::unwritten;
}

std::int16_t archmain() {
    note_title = "archmain()";
    note_text1 = "      C E K E J T E  ";
    note_text2 = "   aktualizuji soubor";
    note_text3 = "individualnich nastaveni";
    show_notice_box(kFileIcon);

    bool written = true;
    const std::string month_path = month_idsety_path();
    if (month_path.empty()) {
        create_month_idsety_file();  // reports that the month has no data
    } else if (!plat::file_exists(live_idsety_path())) {
        if (!plat::file_exists(month_path)) written = make_default_month_copy();
    } else if (!plat::file_exists(month_path)) {
        // A live file that cannot be copied whole (unreadable or short)
        // leaves the month with default settings rather than a partial copy.
        // A copy that the disk does not take is no reason for defaults: the
        // month would be evaluated and closed with a fund of 0 in place of
        // the workers' own settings.
        switch (copy_live_into_month(month_path)) {
            case CopyResult::copied: break;
            case CopyResult::unreadable: written = make_default_month_copy(); break;
            case CopyResult::unwritten:
                report_error("CHYBA ZAPISU  SOUBORU", "INDIVIDUAL. NASTAVENI.",
                             plat::last_file_error() == plat::FileError::denied ? "ZAPIS DO SOUBORU ODMITNUT."
                                                                                : "ASI MALO MISTA NA DISKU.",
                             "IDSETY292");
                written = false;
                break;
        }
    }
    close_notice_box();
    return written ? 1 : -1;
}

bool load_month_settings() {
    if (read_idsety_file() != -1) return true;
    if (archmain() == -1) return false;
    read_idsety_file();
    return true;
}
