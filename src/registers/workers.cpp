/*
 * Loads the workers of one centre from the worker file into worker_table, which both loaders
 * share, so each load replaces the result of the one before. Either loader reads the records in
 * one go, then decodes them one by one into the next free slot and moves on only when the centre
 * matches, which packs the matches at the front. rdprac takes its centre from current_centre and
 * sets worker_count; editprac is given the centre and sets workers_loaded. data_source must be set
 * before either call, as it selects the file.
 */
#include "registers/workers.h"

#include <cstring>
#include <vector>

#include "platform/dosfs.h"
#include "ui/messages.h"
#include "ui/state.h"

worker_entry worker_table[kWorkerSlots];
// Set by rdprac alone; editprac leaves it as it was.
std::int16_t worker_count = 0;

namespace {

// The fields of a PRACOV.DAT record. Decoding, text() clears the whole array
// first, so the byte behind the file field stays 0 even when the name fills
// the field.
template <class Codec, class Entry>
void pracov_fields(Codec& c, Entry& w) {
    // The order of these calls is the record layout for both directions, so it must stay in step
    // with kPracovRecSize.
    c.text(w.first_name, kFirstNameLen, sizeof w.first_name);
    c.text(w.surname, kSurnameLen, sizeof w.surname);
    c.bytes(w.personal_code, kPersonalCodeLen);
    c.i32(w.personal_number);
    c.u8(w.centre);
    c.u16(w.station_mask);
    c.u16(w.second_station_mask);
    c.ch(w.status);
    c.ch(w.mark);
    c.i16(w.ordinal_number);
}

}  // namespace

void encode_pracov_rec(const worker_entry& w, codec::Writer& out) { pracov_fields(out, w); }

void decode_pracov_rec(codec::Reader& in, worker_entry& w) { pracov_fields(in, w); }

// Stops at the first zero byte or after n characters, so a name that fills its field needs no
// terminator.
static std::string bounded_text(const char* s, std::size_t n) {
    std::size_t len = 0;
    while (len < n && s[len] != '\0') ++len;
    return std::string(s, len);
}

std::string worker_first_name(const worker_entry& w) { return bounded_text(w.first_name, kFirstNameLen); }
std::string worker_surname(const worker_entry& w) { return bounded_text(w.surname, kSurnameLen); }

// Blank names are one character shorter than their fields. The ordinal tells the uses apart: 0
// from rdprac, -1 from editprac, and 1 upwards from editprac's fallback.
worker_entry empty_worker_entry(std::int16_t ordinal) {
    worker_entry e;
    std::memset(e.first_name, ' ', kFirstNameLen - 1);
    std::memset(e.surname, ' ', kSurnameLen - 1);
    std::memset(e.personal_code, 0xFF, kPersonalCodeLen);
    e.status = 'R';
    e.mark = ' ';
    e.ordinal_number = ordinal;
    return e;
}

std::string rdprac_path() {
    if (data_source == kSourceProgramDir) return "PRACOV.DAT";
    return month_file("PRACOV.DAT");
}

// Only kSourceMonth leads to the month copy here, whereas rdprac_path goes there for every source
// but kSourceProgramDir.
std::string editprac_path() {
    if (data_source == kSourceMonth) return month_file("pracov.dat");
    return "pracov.dat";
}

// Reads up to records whole records from the start of an open file; returns
// the bytes read (a short count means a short file).
static int read_records(int handle, int records, std::vector<std::uint8_t>& buf) {
    buf.assign(static_cast<std::size_t>(records) * kPracovRecSize, 0);
    if (buf.empty()) return 0;
    return plat::file_read(handle, buf.data(), static_cast<int>(buf.size()));
}

// Shared exit for a missing, unopenable or short file. It blanks the whole table, so workers
// decoded before the damage are dropped as well.
static std::int16_t rdprac_failed() {
    for (worker_entry& w : worker_table) w = empty_worker_entry(0);
    close_notice_box();
    worker_count = 0;
    return -1;
}

std::int16_t rdprac() {
    note_title = "rdprac()";
    note_text1 = "   Cekejte !";
    note_text2 = "Aktualizuji databanku";
    note_text3 = "";
    show_notice_box(kHourglassIcon);

    // Marks the slots of the previous load as unfilled; their other fields stay until a record is
    // decoded over them.
    for (worker_entry& w : worker_table) w.ordinal_number = 0;

    const std::string path = rdprac_path();
    if (path.empty() || !plat::file_exists(path)) return rdprac_failed();
    int h = plat::file_open(path, plat::OpenMode::read);
    if (h < 0) {
        report_error("NEEXISTUJE SOUBOR", "DAT PRACOVNIKU.", "STLACTE LIB. KLAVESU", "RDPRAC78");
        return rdprac_failed();
    }
    std::vector<std::uint8_t> buf;
    int got = read_records(h, kRdpracRecords, buf);
    plat::file_close(h);
    // A failed read counts as no bytes, so the first pass of the loop reports the damaged file.
    if (got < 0) got = 0;
    const int whole = got / kPracovRecSize;

    int j = 0;
    for (int r = 0; r < kRdpracRecords; ++r) {
        // The file must hold all kRdpracRecords records, whatever their centre; a shortage shows
        // only when the loop reaches the first record that is not whole.
        if (r >= whole) {
            report_error("SOUBOR DAT PRACOVNIKU", "   JE  PORUSEN.", "  STLACTE LIB. KLAVESU", "RDPRAC91");
            return rdprac_failed();
        }
        codec::Reader in(buf.data() + static_cast<std::size_t>(r) * kPracovRecSize, kPracovRecSize);
        decode_pracov_rec(in, worker_table[j]);
        if (worker_table[j].centre == current_centre) {
            // Only 499 workers of a centre have a place in the month's
            // tables; the 500th stays in the last slot, uncounted.
            if (j == kMaxCentreWorkers) break;
            ++j;
        } else {
            // j stays put, so the next record is decoded into this same slot.
            worker_table[j] = empty_worker_entry(0);
        }
    }
    worker_count = static_cast<std::int16_t>(j);
    close_notice_box();
    return worker_count;
}

// Gives blank workers numbered from 1 to kWorkerSlots instead of an empty list.
static void editprac_fallback() {
    for (int i = 0; i < kWorkerSlots; ++i) worker_table[i] = empty_worker_entry(static_cast<std::int16_t>(i + 1));
    close_notice_box();
}

void editprac(std::uint8_t centre) {
    note_title = "editprac()";
    note_text1 = "   Cekejte !";
    note_text2 = "Aktualizuji databanku";
    note_text3 = "";
    show_notice_box(kHourglassIcon);

    for (worker_entry& w : worker_table) w = empty_worker_entry(-1);

    const std::string path = editprac_path();
    if (path.empty() || !plat::file_exists(path)) return editprac_fallback();
    int h = plat::file_open(path, plat::OpenMode::read);
    if (h < 0) {
        close_notice_box();
        report_error("SOUBOR DAT PRACOVNIKU", "   NEEXISTUJE.", "  STLACTE LIB. KLAVESU", "HLID200");
        return editprac_fallback();
    }
    // Keeps the number of records to read within 0..kMaxOrdinal. With 0 nothing is read, the loop
    // is skipped and workers_loaded becomes 0.
    int limit = worker_scan_limit;
    if (limit < 0) limit = 0;
    if (limit > kMaxOrdinal) limit = kMaxOrdinal;
    std::vector<std::uint8_t> buf;
    int got = read_records(h, limit, buf);
    plat::file_close(h);
    if (got < 0) got = 0;
    const int whole = got / kPracovRecSize;

    int j = 0;
    for (int i = 0; i < limit && j < kWorkerSlots; ++i) {
        if (i >= whole) {
            close_notice_box();
            report_error("SOUBOR DAT PRACOVNIKU", "   JE NARUSENY.", "  STLACTE LIB. KLAVESU", "HLID217");
            return editprac_fallback();
        }
        codec::Reader in(buf.data() + static_cast<std::size_t>(i) * kPracovRecSize, kPracovRecSize);
        decode_pracov_rec(in, worker_table[j]);
        // With centres 3, 5, 3 in the file and 3 wanted, the second record lands in slot 1 and is
        // overwritten by the third, leaving j at 2.
        if (worker_table[j].centre == centre) ++j;
    }
    // The last record decoded may belong to another centre and still occupy slot j, so it is
    // blanked. The bound comes first because a full table has no slot j.
    if (j < kWorkerSlots && worker_table[j].centre != centre) worker_table[j] = empty_worker_entry(-1);
    workers_loaded = static_cast<std::int16_t>(j);
    close_notice_box();
}
