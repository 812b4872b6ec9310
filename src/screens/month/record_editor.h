// The record editor: one worker's records of the selected month, one record
// per row, with every correction the operator makes to them, the evaluation
// after each one, the worker's closing and the worksheet print.
#pragma once

#include <cstdint>

// records_modified, evaluated_view, negative_excused_view and the editor's
// own lock records_unlocked live in screens/ui/screen_state.h.

// The editor on the worker at list position slot - 1 of the selected month
// and current_centre; returns when the operator leaves it.
void edit_centre_records(std::int16_t slot);

// One evaluation of worker w as every edit runs it: the engine
// (evaluate_worker_month), then the sums line while graphics are open, last
// the worker's VEMA file from the results in memory.
void evaluate_edited_worker(std::int16_t w);

// The frame, the title with the worker's name and the column head.
void draw_record_header(std::int16_t w);
// The 23 rows from record top and the record-number box.
void draw_record_page(std::int16_t top, std::int16_t cur, std::int16_t w);
// The left part of rows cur and prev only; in the evaluated view the view is
// switched off and the whole page drawn.
void redraw_cursor_rows(std::int16_t top, std::int16_t cur, std::int16_t prev, std::int16_t w);

// (edit_sx, the loader of a worker's month before printing and export, is
// declared in screens/reports/print_control.h.)

// ---- row texts (drawn by the page, kept apart so they can be checked) ----
// The texts of one row of record k as the page draws them; empty texts are
// not drawn. excused_negative: the excused text is drawn red.
struct record_row_texts {
    char day[8] = {};
    char time[12] = {};
    char code[32] = {};
    char station[16] = {};
    char worked[16] = {};
    char excused[16] = {};
    bool excused_negative = false;
    char balance[12] = {};
    bool closes_day = false;  // the balance is shown and a line drawn under the row
    char split[2] = {};
    char mark[4] = {};
};
record_row_texts record_row_of(std::int16_t k, std::int16_t w);
