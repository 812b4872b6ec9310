/*
 * Compares records of month_records with passages and carries confirmed edits into the passage
 * file. The passage file functions called here take no arguments: what they work on stands in
 * old_passage and new_passage, so old_passage has to be stored before a carry is called. Each
 * carry tests the running month before it asks the operator anything. After an insertion the data
 * also flows back, from the passage file through the rebuilt centre record file into
 * month_records.
 */
#include "month/passage_carry.h"

#include "month/centre_records.h"
#include "month/record_list_ops.h"
#include "month/worker_block.h"
#include "platform/dosfs.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/clock_panel.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

bool valid_index(int k) { return k >= 0 && k < kMonthRecords; }

// The ordinal number, month and year come from the caller, because the memory record has no month
// or year and its number may still be 0.
mz_entry passage_of(const sx_entry& r, std::uint16_t ordinal, int month, int year) {
    mz_entry e;
    e.station = r.station;
    e.ordinal_number = ordinal;
    e.code = r.code;
    e.minute = r.minute;
    e.hour = r.hour;
    e.day = r.day;
    e.month = static_cast<std::uint8_t>(month);
    e.year = mz_year_byte(year);
    return e;
}

}  // namespace

bool is_running_month() {
    const int year = selected_year(), month = selected_month();
    return year != 0 && month != 0 && get_date_time_part('R') == year && get_date_time_part('M') == month;
}

void store_old_passage(std::int16_t slot, std::int16_t k, std::int16_t month, std::int16_t year) {
    old_passage = mz_entry{};
    if (slot < 1 || slot > kWorkerSlots || !valid_index(k)) return;
    old_passage = passage_of(month_records[k], static_cast<std::uint16_t>(worker_table[slot - 1].ordinal_number),
                             month, year);
}

void store_new_passage(std::int16_t k, std::int16_t month, std::int16_t year) {
    new_passage = mz_entry{};
    if (!valid_index(k)) return;
    new_passage = passage_of(month_records[k], month_records[k].ordinal_number, month, year);
}

// An index out of range counts as differing, so carry_record_change tests the index itself before
// relying on this result.
std::int16_t record_differs_from_old(std::int16_t k) {
    if (!valid_index(k)) return 1;
    const sx_entry& r = month_records[k];
    const bool same = r.station == old_passage.station &&
                      (r.ordinal_number == 0 || r.ordinal_number == old_passage.ordinal_number) &&
                      r.code == old_passage.code && r.minute == old_passage.minute && r.hour == old_passage.hour &&
                      r.day == old_passage.day;
    return same ? -1 : 1;
}

std::int16_t read_matches_old() { return passage_matches(read_passage, old_passage) ? 1 : -1; }

// A position outside the settings table gives -1 without a question; a worker who is not closed
// gives 1, also without one.
std::int16_t ask_cancel_closing(std::int16_t w) {
    std::int16_t result = -1;
    if (w >= 0 && w < kMaxCentreWorkers) {
        if (worker_settings[w].close_flag != 'A') {
            result = 1;
        } else if (ask_yes_no("CHCETE ZRUSIT UZAVERKU ?") == 1) {
            worker_settings[w].close_flag = 'N';
            write_idsety_file();
            result = 1;
        }
    }
    last_key = 0;
    mouse_buttons = 0;
    return result;
}

std::int16_t abs_value_dsplsx(std::int16_t v) { return static_cast<std::int16_t>(v < 0 ? -v : v); }

std::int32_t text_to_number_dsplsx(const std::string& text) {
    std::size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
    std::int64_t v = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        v = v * 10 + (text[p] - '0');
        // The cap is one above the largest positive result, so that "-2147483648" keeps its value;
        // "2147483648" is lowered to 2147483647 after the sign is applied. Further digits are
        // still read but leave v at the cap.
        if (v > 2147483648LL) v = 2147483648LL;  // stays within 32 bits however long the digits run
    }
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<std::int32_t>(v);
}

std::int16_t carry_record_change(std::int16_t k, std::int16_t month, std::int16_t year) {
    if (!is_running_month() || !valid_index(k)) return 0;
    if (record_differs_from_old(k) != 1) return 0;
    if (ask_yes_no("CHCETE ZMENIT TAKE V ORIGINALU ?") != 1) return 0;
    store_new_passage(k, month, year);
    return rewrite_passage() == 1 ? 1 : -1;
}

std::int16_t carry_record_removal() {
    if (!is_running_month()) return 0;
    // The station test comes first, so a passage entered on the PC this month skips the question.
    if (old_passage.station != kPcStationRunning && ask_yes_no("CHCETE ZRUSIT ZAZNAM V ORIGINALU ?") != 1)
        return 0;
    return delrec() == 1 ? 1 : -1;
}

std::int16_t carry_record_insertion(int& centre_fd, std::int16_t w) {
    if (!is_running_month()) return 0;
    if (ask_yes_no("CHCETE VLOZIT TAKE DO ORIGINALU ?") != 1) return 0;
    if (append_passage() != 1) return -1;
    // The running month always rebuilds the centre record file from the
    // sorted passage file, and the worker's block is read back from it.
    if (centre_fd >= 0) plat::file_close(centre_fd);
    // The rebuild puts a new file in place of the old one, so the old handle is closed first and
    // the path opened anew.
    vytv_copy_sx();
    centre_fd = plat::file_open(centre_record_path(selected_year(), selected_month(), current_centre),
                                plat::OpenMode::read_write);
    if (centre_fd >= 0) {
        load_worker_records(static_cast<std::int16_t>(centre_fd), w);
    } else {
        // Without the file no record of the earlier block may stay in memory, so the whole month
        // is set to empty records.
        for (sx_entry& r : month_records) r = empty_sx_entry();
    }
    // Tells that the passage was appended, even when the reopening failed; the caller sees that
    // from centre_fd being negative.
    return 1;
}
