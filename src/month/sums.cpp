#include "month/sums.h"

#include <cstdio>
#include <vector>

#include "month/held_files.h"
#include "platform/dosfs.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/messages.h"
#include "ui/state.h"

sums_entry worker_sums[kSumsWorkers];
std::int16_t code_sums[kCodeSums];

// ---- records ----

namespace {

template <class Codec, class Rec>
void suma_fields(Codec& c, Rec& r) {
    c.i16(r.carried_balance);
    c.i16(r.worked);
    c.i16(r.excused);
    c.i16(r.balance);
    for (auto& sum : r.code_sums) c.i16(sum);
}

}  // namespace

void encode_suma_rec(const suma_rec& r, codec::Writer& w) { suma_fields(w, r); }

bool decode_suma_rec(codec::Reader& in, suma_rec& r) {
    if (in.remaining() < static_cast<std::size_t>(kSumaRecSize)) {
        r = suma_rec{};
        in.skip(in.remaining() + 1);  // leaves the reader failed, as every short read does
        return false;
    }
    suma_fields(in, r);
    return true;
}

void encode_od_rec(const od_rec& r, codec::Writer& w) { w.i16(r.worked_days); }

bool decode_od_rec(codec::Reader& in, od_rec& r) {
    r.worked_days = in.i16();
    return in.ok();
}

suma_rec suma_rec_of(const sums_entry& sums, const std::int16_t* codes) {
    suma_rec r;
    r.carried_balance = sums.carried_balance;
    r.worked = sums.worked;
    r.excused = sums.excused;
    r.balance = sums.balance;
    for (int c = 0; c < kCodeSums; ++c) r.code_sums[c] = codes[c];
    return r;
}

// ---- paths ----

namespace {

// The four spellings of a per-month file of the centre: lower case while
// month and centre are both below 10, upper-case extension otherwise. The
// file system takes them all alike; they are kept so that a file made here
// has the name every other place of the program gives it.
std::string centre_month_file(int year, int month, int centre, const char* stem) {
    const char* ext = (month < 10 && centre < 10) ? ".dat" : ".DAT";
    return month_directory_of(year, month) + "\\" + stem + two_digits(centre) + ext;
}

}  // namespace

std::string month_sums_path_of(int year, int month, int centre) {
    return centre_month_file(year, month, centre, "suma");
}
std::string worked_days_path_of(int year, int month, int centre) {
    return centre_month_file(year, month, centre, "od");
}

std::string month_sums_path() {
    if (month_directory().empty()) return "";
    return month_sums_path_of(selected_year(), selected_month(), current_centre);
}
std::string worked_days_path() {
    if (month_directory().empty()) return "";
    return worked_days_path_of(selected_year(), selected_month(), current_centre);
}

// ---- tables ----

void clear_month_sums() {
    for (sums_entry& s : worker_sums) s = sums_entry{};
    for (std::int16_t& c : code_sums) c = 0;
}

namespace {

int loaded_positions() {
    int n = worker_count;
    if (n < 0) n = 0;
    if (n > kSumsWorkers) n = kSumsWorkers;
    return n;
}

// Reads n bytes at offset; false on a failed seek or a short read.
bool read_at(int h, long offset, std::uint8_t* buf, int n) {
    return plat::file_seek(h, offset, SEEK_SET) == offset && plat::file_read(h, buf, n) == n;
}

// The carried balance of every position from the previous month's sums file.
// false when that file is missing, unreadable or ends before the balance of
// position 498: the new month then starts from zero for everyone, so no
// position ever takes a balance from past the end of the file.
bool carried_balances(int year, int month, int centre, std::int16_t* carried) {
    const int prev_year = month > 1 ? year : year - 1;
    const int prev_month = month > 1 ? month - 1 : 12;
    const std::string prev = month_sums_path_of(prev_year, prev_month, centre);
    if (!plat::file_exists(prev)) return false;
    std::vector<std::uint8_t> bytes;
    if (!plat::read_whole_file(prev, bytes)) return false;
    for (int i = 0; i < kSumsWorkers; ++i) {
        // Words 0..3 of record i must be there; word 3 is the balance.
        const long off = sums_record_offset(i);
        if (off + 8 > static_cast<long>(bytes.size())) return false;
        codec::Reader r(bytes.data() + off, 8);
        r.skip(6);
        const std::int16_t balance = r.i16();
        carried[i] = worker_settings[i].zero_balance == 'A' ? 0 : balance;
    }
    return true;
}

void report_sums_create_failure() {
    report_error("CHYBA VYTVORENI SOUBORU", " STREDISKOVYCH SOUCTU .", "ASI MALO MISTA NA DISKU.", "IDSETY451");
}

}  // namespace

void create_month_sums() {
    note_title = "archmain()";
    note_text1 = "      C E K E J T E  ";
    note_text2 = "   aktualizuji soubor";
    note_text3 = "individualnich souctu.  ";
    show_notice_box(kFileIcon);

    const std::string dir = month_directory();
    if (dir.empty() || !plat::directory_exists(dir)) {
        report_error("V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", "IDSETY210");
        close_notice_box();
        return;
    }

    const std::string sums_path = month_sums_path();
    if (!plat::file_exists(sums_path)) {
        std::int16_t carried[kSumsWorkers] = {};
        if (!carried_balances(selected_year(), selected_month(), current_centre, carried)) {
            for (std::int16_t& c : carried) c = 0;
        }
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(kSumsFileSize));
        codec::Writer w(bytes);
        for (int i = 0; i < kSumsWorkers; ++i) {
            suma_rec r;
            r.carried_balance = carried[i];
            encode_suma_rec(r, w);
        }
        // Written whole through a temporary: the record editor later rewrites
        // single records of this file in place, so it must never be short.
        if (plat::replace_file(sums_path, bytes, plat::ATTR_HIDDEN) != 1) {
            report_sums_create_failure();
            close_notice_box();
            return;  // the worked-days file is not made either
        }
    }

    const std::string days_path = worked_days_path();
    if (!plat::file_exists(days_path)) {
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kWorkedDaysFileSize), 0);
        if (plat::replace_file(days_path, zeros, plat::ATTR_HIDDEN) != 1) {
            // Without this file the worked days of the month are lost at
            // every save: the operator must know.
            report_error("CHYBA VYTVORENI SOUBORU", " ODPRACOVANYCH DNU .", "ASI MALO MISTA NA DISKU.", "IDSETY470");
        }
    }
    close_notice_box();
}

std::int16_t read_month_sums() {
    clear_month_sums();
    const std::string sums_path = month_sums_path();
    if (sums_path.empty() || !plat::file_exists(sums_path)) return -1;
    int h = plat::file_open(sums_path, plat::OpenMode::read);
    if (h < 0) {
        report_error("CHYBA OTEVRENI SOUBORU", "INDIVIDUAL. SOUCTU   .", "ASI MALO MISTA NA DISKU.", "IDSETY567");
        return -1;
    }
    const int n = loaded_positions();
    std::uint8_t buf[kSumaRecSize];
    for (int i = 0; i < n; ++i) {
        const long off = sums_record_offset(i);
        const int got = plat::file_seek(h, off, SEEK_SET) == off ? plat::file_read(h, buf, kSumaRecSize) : -1;
        // The record's words are taken one by one as far as the file holds
        // them: a record cut short keeps the words before the cut, and no
        // word is ever taken from past the end.
        const int words = got > 0 ? got / 2 : 0;
        codec::Reader r(buf, static_cast<std::size_t>(words) * 2);
        sums_entry& s = worker_sums[i];
        std::int16_t* const head[] = {&s.carried_balance, &s.worked, &s.excused, &s.balance};
        for (int k = 0; k < words && k < 4; ++k) *head[k] = r.i16();
        for (int c = 0; c < kCodeSums && 4 + c < words; ++c) code_sums[c] = r.i16();
        if (got != kSumaRecSize) {
            plat::file_close(h);
            report_error("SOUBOR INDIVIDUAL.SOUCTU", "JE PORUSENY", " STLACTE LIB. KLAVESU ", "IDSETY581");
            return -1;
        }
    }
    plat::file_close(h);

    const std::string days_path = worked_days_path();
    if (!plat::file_exists(days_path)) return -1;
    h = plat::file_open(days_path, plat::OpenMode::read);
    if (h < 0) {
        for (int i = 0; i < n; ++i) worker_sums[i].worked_days = 0;
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        std::uint8_t word[kOdRecSize];
        if (!read_at(h, worked_days_offset(i), word, kOdRecSize)) {
            plat::file_close(h);
            return -1;
        }
        codec::Reader r(word, kOdRecSize);
        od_rec od;
        decode_od_rec(r, od);
        worker_sums[i].worked_days = od.worked_days;
    }
    plat::file_close(h);
    return 1;
}

std::int16_t read_worker_code_sums(std::int16_t index) {
    const std::string sums_path = month_sums_path();
    if (sums_path.empty() || (!held_for_reading(sums_path) && !plat::file_exists(sums_path))) {
        for (std::int16_t& c : code_sums) c = 0;
        return -1;
    }
    int h = open_held_for_reading(sums_path);
    if (h < 0) {
        for (std::int16_t& c : code_sums) c = 0;
        report_error("SOUBOR INDIVIDUAL. SOUCTU", "     NEEXISTUJE.", "ASI MALO MISTA NA DISKU.", "IDSETY636");
        return -1;
    }
    std::uint8_t buf[kSumaRecSize];
    if (index < 0 || !read_at(h, sums_record_offset(index), buf, kSumaRecSize)) {
        done_with_held(h);
        for (std::int16_t& c : code_sums) c = 0;
        report_error("SOUBOR INDIVIDUAL.SOUCTU", "   JE PORUSENY.", " STLACTE LIB. KLAVESU ", "IDSETY648");
        return -1;
    }
    done_with_held(h);
    codec::Reader r(buf, kSumaRecSize);
    suma_rec rec;
    decode_suma_rec(r, rec);
    for (int c = 0; c < kCodeSums; ++c) code_sums[c] = rec.code_sums[c];
    return 1;
}

void load_month_sums() {
    if (read_month_sums() != -1) return;
    create_month_sums();
    read_month_sums();
}
