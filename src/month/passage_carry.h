// Carrying the record editor's corrections of the running month into the
// monthly passage file, which is the master copy of the running month: the
// centre record file is rebuilt from it each time a worker is opened. Also
// the reopening of a closed worker that every edit passes through first.
//
// The carries use only the passage file functions of month/passages.h, which
// never leave the file half written; outside the running month nothing is
// carried and nothing is asked.
#pragma once

#include <cstdint>
#include <string>

#include "month/passages.h"

// true when today's year and month are the selected ones.
bool is_running_month();

// old_passage := record k of month_records seen as a passage (station,
// code, time and day of the record, the given month and the year's last two
// digits), with the ordinal number of worker_table[slot - 1] (slot = list
// position + 1). A slot or index out of range leaves old_passage all zero,
// which matches no passage.
void store_old_passage(std::int16_t slot, std::int16_t k, std::int16_t month, std::int16_t year);
// new_passage := record k seen as a passage, with the record's own number.
void store_new_passage(std::int16_t k, std::int16_t month, std::int16_t year);
// -1 when record k equals old_passage in station, ordinal number, code,
// minute, hour and day; 1 when any of them differs. A record whose number is
// still 0 (made from an empty record and not yet saved) belongs to the open
// worker: its number is not compared.
std::int16_t record_differs_from_old(std::int16_t k);
// 1 when read_passage equals old_passage in the same six fields, else -1.
std::int16_t read_matches_old();

// 1 when the records of worker w (list position) may be edited: a closed
// worker is reopened after "CHCETE ZRUSIT UZAVERKU ?" (close_flag 'N' and
// the month's individual settings written); -1 when the operator keeps him
// closed. last_key and mouse_buttons are cleared in every case.
std::int16_t ask_cancel_closing(std::int16_t w);

// |v| (helper of the editor's drawing).
std::int16_t abs_value_dsplsx(std::int16_t v);
// The decimal number at the start of the text (leading blanks and a sign
// allowed), 0 when there is none.
std::int32_t text_to_number_dsplsx(const std::string& text);

// ---- the carries (each does nothing outside the running month) ----
// Results: 1 carried, 0 not carried (nothing to carry, or answered no), -1
// the passage file operation failed (its box was shown).

// After the record dialog (old_passage taken from the record before it):
// when record k now differs, "CHCETE ZMENIT TAKE V ORIGINALU ?"; on yes the
// first equal passage gets the record's station, code, time and day.
std::int16_t carry_record_change(std::int16_t k, std::int16_t month, std::int16_t year);
// After a record was removed (old_passage taken from it before): a record
// the PC entered this month (station 17) leaves the passage file at once,
// any other after "CHCETE ZRUSIT ZAZNAM V ORIGINALU ?".
std::int16_t carry_record_removal();
// After an insertion kept by the record dialog (old_passage taken from the
// new record): "CHCETE VLOZIT TAKE DO ORIGINALU ?"; on yes the passage is
// appended and the file sorted, then the centre record file (open as
// centre_fd, read-write) is closed, rebuilt from the passage file, opened
// again into centre_fd (-1 when that fails) and worker w's block reloaded
// into month_records. The caller then evaluates and redraws.
std::int16_t carry_record_insertion(int& centre_fd, std::int16_t w);
