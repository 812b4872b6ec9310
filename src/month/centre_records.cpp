#include "month/centre_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "month/passages.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "ui/messages.h"
#include "ui/state.h"

sx_entry month_records[kMonthRecords];

// ---- records ----

namespace {

template <class Codec, class Rec>
void sx_fields(Codec& c, Rec& r) {
    c.u8(r.station);
    c.u16(r.ordinal_raw);
    c.u8(r.code);
    c.u8(r.minute);
    c.u8(r.hour);
    c.u8(r.month);
    c.u8(r.day);
    c.u8(r.year);
    c.ch(r.time_flag);
    c.ch(r.code_flag);
    c.ch(r.station_flag);
    c.ch(r.error_mark);
    c.ch(r.worked_lock);
    c.ch(r.excused_lock);
    c.i16(r.worked);
    c.i16(r.excused);
    c.i16(r.balance);
    c.u8(r.spare);
    c.i16(r.evaluated_time);
    c.u8(r.shift);
}

}  // namespace

void encode_sx_rec(const sx_rec& r, codec::Writer& w) { sx_fields(w, r); }

bool decode_sx_rec(codec::Reader& r, sx_rec& out) {
    if (r.remaining() < static_cast<std::size_t>(kSxRecordSize)) return false;
    sx_fields(r, out);
    return r.ok();
}

sx_rec empty_sx_rec() {
    sx_rec r;  // the defaults are the builder's empty record
    r.shift = 0;
    return r;
}

sx_entry empty_sx_entry() {
    sx_entry e;  // the defaults are the loader's empty record
    e.shift = 1;
    e.split_mark = ' ';
    return e;
}

sx_entry sx_entry_from_rec(const sx_rec& r) {
    sx_entry e;
    e.spare = r.spare;
    e.error_mark = r.error_mark;
    e.station = r.station;
    e.ordinal_number = static_cast<std::uint16_t>(r.ordinal_raw & ~kSplitBit);
    e.code = r.code;
    e.day = r.day;
    e.hour = r.hour;
    e.minute = r.minute;
    e.time_flag = r.time_flag;
    e.code_flag = r.code_flag;
    e.station_flag = r.station_flag;
    e.worked_lock = r.worked_lock;
    e.excused_lock = r.excused_lock;
    e.worked = r.worked;
    e.excused = r.excused;
    e.balance = r.balance;
    e.evaluated_time = r.evaluated_time;
    e.shift = r.shift;
    e.split_mark = (r.ordinal_raw & kSplitBit) ? 'D' : ' ';
    return e;
}

sx_rec sx_rec_from_entry(const sx_entry& e, std::uint8_t month, std::uint8_t year) {
    sx_rec r;
    r.station = e.station;
    r.ordinal_raw = static_cast<std::uint16_t>((e.ordinal_number & ~kSplitBit) | (e.split_mark == 'D' ? kSplitBit : 0));
    r.code = e.code;
    r.minute = e.minute;
    r.hour = e.hour;
    r.month = month;
    r.day = e.day;
    r.year = year;
    r.time_flag = e.time_flag;
    r.code_flag = e.code_flag;
    r.station_flag = e.station_flag;
    r.error_mark = e.error_mark;
    r.worked_lock = e.worked_lock;
    r.excused_lock = e.excused_lock;
    r.worked = e.worked;
    r.excused = e.excused;
    r.balance = e.balance;
    r.spare = e.spare;
    r.evaluated_time = e.evaluated_time;
    r.shift = static_cast<std::uint8_t>(e.shift & 0xFF);
    return r;
}

std::string centre_record_path(int year, int month, int centre) {
    // Centres and months below 10 carry a leading zero; the small centres of
    // the small months are spelled in lower case, the rest in upper case (the
    // file system treats them alike).
    const char* ext = (month < 10 && centre < 10) ? "dat" : "DAT";
    char name[32];
    std::snprintf(name, sizeof name, "s%s.%s", two_digits(centre).c_str(), ext);
    return month_directory_of(year, month) + "\\" + name;
}

// ---- builder ----

namespace {


void close_and_fail(const char* t1, const char* t2, const char* t3, const char* func) {
    report_error(t1, t2, t3, func);
    close_notice_box();
}

}  // namespace

std::int16_t vytv_copy_sx() {
    note_text1 = "      C E K E J T E  ";
    note_text2 = "   aktualizuji soubor";
    note_text3 = "zaznamu vybraneho strediska";
    note_title = "vytv_copy_sx()";
    show_notice_box(kFileIcon);

    const int year = selected_year(), month = selected_month();
    const bool selected = !month_directory().empty();
    std::string mz_path = selected ? mz_file_path(year, month, false) : "";
    if (!selected || !plat::file_exists(mz_path)) {
        close_and_fail(" NEEXISTUJE SOUBOR", " MESICNICH ZAZNAMU.", "STLACTE LIB. KLAVESU", "OVLSX71");
        return -1;
    }
    std::string sx_path = centre_record_path(year, month, current_centre);
    plat::DateTime today = plat::now();
    bool running = today.year == year && today.month == month;
    if (plat::file_exists(sx_path) && !running) {
        close_notice_box();
        return 1;
    }

    // The passage file is read once; each worker's passages are then found by
    // his ordinal number. The buffers stay for the next build: in the running
    // month the file is built again whenever a worker is opened.
    static std::vector<std::uint8_t> bytes;
    if (!plat::read_whole_file(mz_path, bytes)) {
        close_and_fail("NEEXISTUJE SOUBOR", "MESICNICH ZAZNAMU.", "STLACTE LIB. KLAVESU", "OVLSX86");
        return -1;
    }
    const std::size_t n = bytes.size() / kMzRecordSize;
    const std::uint8_t* rec = bytes.data();
    // Which codes are taken: a code of kind '-' is not evaluated, and a code
    // outside 1..48 reads as such.
    bool taken_code[256];
    for (int c = 0; c < 256; ++c) taken_code[c] = code_of(c).kind != '-';
    // Passages taken into a block, grouped by ordinal number in file order.
    // A worker's number is 1..2016: a passage with any other number (bit 15
    // included, which the record file keeps for the split mark) belongs to no
    // worker.
    auto ordinal_of = [&](std::size_t i) -> int {
        const std::uint8_t* r = rec + i * kMzRecordSize;
        int o = r[mz_offset::ordinal] | (r[mz_offset::ordinal + 1] << 8);
        return (o >= 1 && o <= kMaxOrdinal && taken_code[r[mz_offset::code]]) ? o : 0;
    };
    static std::vector<std::uint32_t> start, taken;
    start.assign(kMaxOrdinal + 2, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (int o = ordinal_of(i)) ++start[static_cast<std::size_t>(o) + 1];
    for (int o = 1; o <= kMaxOrdinal + 1; ++o) start[o] += start[o - 1];
    taken.resize(start[kMaxOrdinal + 1]);
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (int o = ordinal_of(i)) taken[fill[static_cast<std::size_t>(o)]++] = static_cast<std::uint32_t>(i);
    }
    // The collection side delivers one station after another, so a worker's
    // passages come in any order, while the evaluation reads his block as a
    // day-by-day walk. Each worker's passages are put in time order (year,
    // month, day, hour, minute; the same time keeps file order), before the
    // block's limit of 620 applies. Years 1981..1999 stand as 81..99 and
    // 2000 on as 0..80, so December 1999 comes before January 2000.
    auto time_of = [&](std::uint32_t i) -> std::uint64_t {
        const std::uint8_t* r = rec + static_cast<std::size_t>(i) * kMzRecordSize;
        namespace at = mz_offset;
        const std::uint64_t year = r[at::year] >= 81 ? r[at::year] : r[at::year] + 256u;
        return year << 32 | std::uint64_t{r[at::month]} << 24 | std::uint64_t{r[at::day]} << 16 |
               std::uint64_t{r[at::hour]} << 8 | r[at::minute];
    };
    auto by_time = [&](std::uint32_t a, std::uint32_t b) { return time_of(a) < time_of(b); };

    // The new file is written beside the old one and replaces it only when
    // complete, so the editor never opens a short file.
    plat::ReplaceWriter out;
    if (!out.open(sx_path, plat::ATTR_HIDDEN)) {
        close_and_fail("CHYBA VYTVORENI SOUBORU", " STREDISKOVYCH ZAZNAMU.", " MALO MISTA NA DISKU.", "OVLSX97");
        return -1;
    }
    // A block of empty records, the tail of every worker's block.
    static std::vector<std::uint8_t> empty_block;
    if (empty_block.empty()) {
        codec::Writer w(empty_block);
        for (int k = 0; k < kMonthRecords; ++k) encode_sx_rec(empty_sx_rec(), w);
    }
    // A taken passage: its 9 bytes, then the flags and zeros of a fresh record.
    static std::vector<std::uint8_t> block(static_cast<std::size_t>(kSxBlockSize));
    bool ok = true;
    const int workers = std::clamp<int>(worker_count, 0, kWorkerSlots);
    for (int i = 0; i < workers && ok; ++i) {
        const int ordinal = worker_table[i].ordinal_number;
        std::size_t written = 0;
        if (ordinal >= 1 && ordinal <= kMaxOrdinal) {
            std::uint32_t first = start[static_cast<std::size_t>(ordinal)];
            std::uint32_t end = start[static_cast<std::size_t>(ordinal) + 1];
            if (!std::is_sorted(taken.begin() + first, taken.begin() + end, by_time))
                std::stable_sort(taken.begin() + first, taken.begin() + end, by_time);
            std::uint32_t last = std::min<std::uint32_t>(end, first + kMonthRecords);
            for (std::uint32_t k = first; k < last; ++k, ++written) {
                const std::uint8_t* p = rec + static_cast<std::size_t>(taken[k]) * kMzRecordSize;
                std::uint8_t* r = block.data() + written * kSxRecordSize;
                std::memcpy(r, p, kMzRecordSize);
                const std::uint8_t flag = p[mz_offset::station] == 17 ? 'A' : 'N';
                r[sx_offset::time_flag] = r[sx_offset::code_flag] = r[sx_offset::station_flag] = flag;
                r[sx_offset::error_mark] = 'N';
                r[sx_offset::worked_lock] = r[sx_offset::excused_lock] = ' ';
                std::memset(r + sx_offset::values, 0, kSxRecordSize - sx_offset::values);
            }
        }
        std::memcpy(block.data() + written * kSxRecordSize, empty_block.data() + written * kSxRecordSize,
                    (kMonthRecords - written) * kSxRecordSize);
        ok = out.write(block);
    }
    // In the running month the file is only a view of the passage file, made
    // again whenever a worker is opened: it is not forced to the disk, which
    // would cost the operator more than the whole build. A file built for a
    // past month stays and takes the corrections, so it is written durably.
    if (!ok || !(running ? out.commit_rebuilt() : out.commit())) {
        out.abort();
        close_and_fail("CHYBA VYTVORENI SOUBORU", " STREDISKOVYCH ZAZNAMU.", " MALO MISTA NA DISKU.", "OVLSX97");
        return -1;
    }
    close_notice_box();
    return 1;
}
