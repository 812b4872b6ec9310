// The record editor: the page of one worker's records, its loop with every
// key and click, the saving rules, and the loader of a worker's month for
// printing and export.
#include "screens/month/record_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "evaluation/evaluation.h"
#include "export/vema.h"
#include "screens/evaluation/sums_view.h"
#include "month/centre_records.h"
#include "month/passage_carry.h"
#include "month/record_list_ops.h"
#include "screens/month/record_dialogs.h"
#include "screens/month/record_editor_text.h"
#include "month/sums.h"
#include "month/worker_block.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "screens/reports/print_control.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "screens/settings/settings_panels.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

// month/closing_state.h and settings/settings_record.h both define kCentres,
// so the one function needed from the closing state is declared here.
bool centre_is_closed(int centre);

using record_text::fill_box;
using record_text::hours_minutes;

namespace {

// Each row is 13 pixels high from y 132, so the last of the 23 rows starts at 132 + 13 * 22 = 418.
// The click area, the row drawing and the scrolling all count on this number.
constexpr int kRows = 23;
// With top at 597 the last row shows record 619, the end of the table. A larger top would leave
// rows without a record.
constexpr int kLastTop = kMonthRecords - kRows;  // 597

// Keys of the editor (full BIOS codes).

const char* const kWeekdays[7] = {"Ne", "Po", "Ut", "St", "Ct", "Pa", "So"};

// Callers may pass k - 1 or k + 1 without a test of their own, because the helpers below check the
// index here first.
bool valid_index(int k) { return k >= 0 && k < kMonthRecords; }

// An index outside the table gives '-', which matches no kind tested in this file.
char kind_of(int k) { return valid_index(k) ? code_of(month_records[k].code).kind : '-'; }

// A position outside the centre's list counts as single shift, so worker_settings is not read out
// of its range.
bool single_shift(std::int16_t w) {
    if (w < 0 || w >= kMaxCentreWorkers) return true;
    return worker_settings[w].shift_len2 == 0 && worker_settings[w].shift_len3 == 0;
}

// A missing neighbour counts as no change of day, so the first and last records of the table can
// be asked about both sides.
bool other_day(int a, int b) { return valid_index(a) && valid_index(b) && month_records[a].day != month_records[b].day; }

// The record closes a day: its balance is shown and a line drawn under it.
bool record_closes_day(int k, std::int16_t w) {
    // With one shift length the last record of a day closes it: for days 4, 4, 5 that is the
    // second 4. With more shift lengths a record of kind 'O' closes when the day changes after it
    // or just before it, so a shift that runs over midnight closes on the first record of the next
    // day.
    const sx_entry& r = month_records[k];
    if (single_shift(w)) return r.day != 0 && other_day(k, k + 1);
    if (kind_of(k) != 'O') return false;
    return other_day(k, k + 1) || (r.day != 0 && other_day(k, k - 1));
}

// A holiday wins over a weekend. is_holiday counts days from 0 and get_day_of_week from 1, hence
// the - 1 in one call and not in the other.
int day_colour(const sx_entry& r) {
    if (is_holiday(static_cast<std::int16_t>(r.day - 1)) == 1) return 7;
    const int wd = get_day_of_week(r.day);
    if (wd == 6 || wd == 0) return 11;
    return 15;
}

// Minutes as the excused and balance columns show them: " -0:MM" for
// -59..-1, "%3d:%2d" otherwise (minutes without sign).
std::string signed_duration(std::int16_t v) {
    // Here v / 60 is 0 and would lose the sign, so the minus stands in the format: -45 gives "
    // -0:45". Below that the hours carry it: -125 gives hours -2 and minutes |-125 + 120| = 5,
    // shown as " -2:05".
    if (v >= -59 && v <= -1) return hours_minutes(" -%1d:%2d", 0, -v);
    const int hours = v / 60;
    return hours_minutes("%3d:%2d", hours, std::abs(v - 60 * hours));
}

// A text longer than the field is cut and still ends with a zero, so the fixed arrays of
// record_row_texts cannot be overrun.
void copy_text(char* dst, std::size_t cap, const std::string& s) {
    std::snprintf(dst, cap, "%s", s.c_str());
}

// The icon buttons of the editor's second row.
void icon(const char* path, int x, char state) { bottom(path, static_cast<std::int16_t>(x), 66, state); }

// The state of one visit to the editor. The records themselves are in the shared month_records and
// the view, lock and change marks in screen_ctx, so the dialogs and the drawing functions see the
// same data without being passed this object.
struct Editor {
    // Position in the worker list counted from 0; store_old_passage takes it counted from 1, hence
    // the w + 1 in its calls.
    std::int16_t w = 0;
    // -1 means not open. The editor runs without days_fd, but not without the other two.
    int sx_fd = -1, sums_fd = -1, days_fd = -1;
    // top is the first record on the page and cur the one under the cursor, kept between top and
    // top + 22. prev is the record whose row redraw_cursor_rows repaints as the former cursor row.
    std::int16_t top = 0, cur = 0, prev = 0;

    std::int16_t month() const { return static_cast<std::int16_t>(selected_month()); }
    std::int16_t year() const { return static_cast<std::int16_t>(selected_year()); }
    bool centre_closed() const { return centre_is_closed(current_centre); }
    bool lock_open() const { return screen_ctx.records_unlocked == 'U'; }
    // Called before a record is changed. A closed centre refuses without a question; otherwise
    // ask_cancel_closing has to return 1 for the edit to go on.
    bool gate() const { return !centre_closed() && ask_cancel_closing(w) == 1; }

    void redraw() {
        // Leaves the evaluated view, so after an edit or a page move the times appear as recorded.
        // Actions that should keep the view call draw_record_page directly.
        screen_ctx.evaluated_view = 0;
        draw_record_page(top, cur, w);
    }
    void evaluate() { evaluate_edited_worker(w); }
    void compact_panel() {
        hide_mouse();
        draw_compact_settings_panel();
        draw_compact_settings_values(w);
        show_mouse();
    }
    // The insertion carry replaces the block by the one rebuilt from the
    // sorted passage file, where the records may stand at other places: the
    // cursor goes back to the record it was on, found by what makes it a
    // passage (day, time, code and station), so that a following Delete
    // removes that passage and no other.
    void after_insert_carry() {
        // Must be a copy and not a reference: the carry below replaces the contents of
        // month_records.
        const sx_entry was = month_records[cur];
        // Any result but 1 ends here, with the cursor and the page left as they are.
        if (carry_record_insertion(sx_fd, w) != 1) return;
        // The first record that agrees in all five fields is taken. When none agrees, cur keeps
        // its old index.
        for (int k = 0; k < kMonthRecords; ++k) {
            const sx_entry& r = month_records[k];
            if (r.day == was.day && r.hour == was.hour && r.minute == was.minute && r.code == was.code &&
                r.station == was.station) {
                cur = static_cast<std::int16_t>(k);
                break;
            }
        }
        // The page moves just far enough to show the cursor. With top 10 and cur 50 the new top is
        // 50 - 22 = 28, which puts the record on the last row.
        if (cur < top) top = cur;
        if (cur > top + kRows - 1) top = static_cast<std::int16_t>(std::min<int>(cur - (kRows - 1), kLastTop));
        prev = cur;
        evaluate();
        redraw();
    }

    void print() {
        // The icon stays pressed for as long as tlactab runs and is raised when it returns.
        bottom("ico\\tlacd.ico", 101, 5, kPressed);
        tlactab(1, w, 55);
        bottom("ico\\tlach.ico", 101, 5, kRaised);
    }

    void enter_action() {
        if (!gate()) return;
        // Has to come before edit_record, which changes the record in place; afterwards the old
        // passage could no longer be read from the table.
        store_old_passage(static_cast<std::int16_t>(w + 1), cur, month(), year());
        edit_record(top, cur);
        evaluate();
        redraw();
        compact_panel();
        carry_record_change(cur, month(), year());
        plat::delay_ms(200);
    }

    // Worked and excused times are not part of a passage, so unlike enter_action nothing is
    // remembered or carried into the passage file here.
    void tab_action() {
        if (!gate()) return;
        edit_worked_excused(top, cur);
        evaluate();
        redraw();
        plat::delay_ms(200);
    }

    void remove() {
        if (ask_yes_no("CHCETE SMAZAT ZAZNAM ?") != 1) return;
        // The passage is remembered while the record is still in the table. carry_record_removal
        // at the end gets no index, since by then cur points at another record.
        store_old_passage(static_cast<std::int16_t>(w + 1), cur, month(), year());
        remove_record(cur);
        evaluate();
        screen_ctx.records_modified = 'U';
        // The cursor goes to the record before the removed one. On the first row of a later page
        // the page moves with it: top 10 and cur 10 become 9 and 9. Record 0 has nothing before
        // it, so there cur stays.
        if (top == 0) {
            if (cur != 0) prev = --cur;
        } else if (cur == top) {
            --top;
            --cur;
        } else {
            prev = --cur;
        }
        redraw();
        carry_record_removal();
    }

    // After a new record was typed (r != -1) or given up (r == -1, already
    // taken out again): the month evaluated anew, the page and panel shown,
    // the record remembered as it stood and, when kept, carried into the
    // passage file.
    void finish_insertion(std::int16_t r) {
        evaluate();
        redraw();
        compact_panel();
        // Must run before after_insert_carry, which can rebuild the block and move cur.
        store_old_passage(static_cast<std::int16_t>(w + 1), cur, month(), year());
        if (r != -1) after_insert_carry();
    }

    void insert_before() {
        // The new record takes index cur and the old one moves down behind it, so cur needs no
        // change before the typing.
        insert_record_before(month(), year(), cur);
        evaluate();
        screen_ctx.records_modified = 'U';
        redraw();
        const std::int16_t r = edit_record(top, cur);
        // -1 means the typing was given up. The empty record is taken out again, and the record
        // that stood here before is back under the cursor.
        if (r == -1) {
            remove_record(cur);
            prev = cur;
        }
        finish_insertion(r);
    }

    void insert_after() {
        // After the last record of the table there is no place for a new one.
        if (cur >= kMonthRecords - 1) return;
        // From the last row the page moves up by one first, so that the new record has a row to be
        // typed in. At top 597 the last row is record 619, which the return above has already
        // ruled out.
        if (cur - top >= kRows - 1 && top < kLastTop) {
            ++top;
            redraw();
        }
        insert_record_after(month(), year(), cur);
        // The new record stands behind the old one, so the cursor steps onto it before the page is
        // drawn and the typing starts.
        ++cur;
        evaluate();
        screen_ctx.records_modified = 'U';
        redraw();
        prev = cur;
        const std::int16_t r = edit_record(top, cur);
        // When the typing is given up the cursor returns to the record it started from.
        if (r == -1) {
            remove_record(cur);
            prev = --cur;
        }
        finish_insertion(r);
    }

    void split() {
        if (cur - top >= kRows - 1 && top < kLastTop) {
            ++top;
            redraw();
        }
        // A refused split ends here, before the evaluation and before the month is marked as
        // changed.
        if (!split_shift_pair(month(), year(), cur)) return;
        // The cursor row is checked again after the split: if the cursor is below the page, top =
        // cur - 22 puts it on the last row.
        if (cur - top > kRows - 1) top = static_cast<std::int16_t>(cur - (kRows - 1));
        prev = cur;
        evaluate();
        screen_ctx.records_modified = 'U';
        redraw();
        const std::int16_t r = edit_record(top, cur);
        // Giving up undoes the whole split and not just one record, and the page follows if the
        // cursor ends above it.
        if (r == -1) {
            undo_shift_split(cur);
            if (cur < top) top = cur;
            prev = cur;
        }
        finish_insertion(r);
    }

    void close_worker() {
        icon("ico\\mesacuzd.ico", 566, kPressed);
        // A worker already marked 'A' is not closed a second time, and no question is shown for
        // him.
        if (worker_settings[w].close_flag != 'A' && ask_yes_no("CHCETE VYKONAT UZAVERKU ?") == 1) {
            // The editor does not evaluate on opening: what is saved here
            // (and carried into the next month) must be the evaluated month,
            // not the sums as they stood.
            evaluate();
            redraw();
            // A worker is closed only on a month that reached the files
            // whole, together with his closing mark: after a failed save (its
            // box shown) he stays open, and the closing flag is kept in
            // memory only when it is on the disk.
            if (close_worker_month(static_cast<std::int16_t>(sx_fd), static_cast<std::int16_t>(sums_fd),
                                   static_cast<std::int16_t>(days_fd), w) >= 0)
                screen_ctx.records_modified = 0;
        }
        plat::delay_ms(200);
        icon("ico\\mesacuzh.ico", 566, kRaised);
    }

    void save_all() {
        // A failure shows its box and ends the save there; the files keep
        // their whole old content.
        if (save_worker_records(static_cast<std::int16_t>(sx_fd), w) &&
            save_worker_sums(static_cast<std::int16_t>(sums_fd), w))
            save_worker_days(static_cast<std::int16_t>(days_fd), w);
        screen_ctx.records_modified = 0;
    }

    // true when the editor is left.
    bool leave() {
        icon(kStopIcon, 595, kPressed);
        screen_ctx.worker_list_mode = 0;
        // 0 means nothing was asked, 1 saves, 2 stays in the editor; any other answer leaves
        // without saving.
        std::int16_t answer = 0;
        if (!centre_closed() && screen_ctx.records_modified == 'U') {
            // In the running month changes are saved without a question; for other months the
            // operator decides.
            answer = is_running_month() ? 1 : ask_yes_no("SPLATNIT ZMENY V ZAZNAMECH ?");
            if (answer == 1) save_all();
        }
        plat::delay_ms(200);
        last_key = 0;
        // A right click also leads here and is not consumed by an area test, so it is cleared by
        // hand. Otherwise it would still stand for the next reader of mouse_buttons, which after
        // answer 2 is this same loop.
        mouse_buttons = 0;
        if (answer == 2) return false;
        screen_ctx.records_modified = 0;
        close_files();
        hide_mouse();
        fill_box(15, 95, 626, 460, 1);
        show_mouse();
        hide_mouse();
        draw_settings_panel();
        show_mouse();
        return true;
    }

    void close_files() {
        // Works with any mix of open and unopened files, as the early returns of
        // edit_centre_records need. Each descriptor goes back to -1, so a second call closes
        // nothing twice.
        for (int* fd : {&sx_fd, &sums_fd, &days_fd}) {
            if (*fd >= 0) plat::file_close(*fd);
            *fd = -1;
        }
    }

    void unlock() {
        icon(kPadlockPressedIcon, 538, kPressed);
        // A refused password leaves the mark as it was, so a lock that is already open stays open
        // and the icon below shows the true state.
        if (unlock_with_password() == 1) screen_ctx.records_unlocked = 'U';
        icon(lock_open() ? kPadlockOpenIcon : kPadlockShutIcon, 538, kRaised);
    }

    void row_click(int x, int y) {
        // The click area runs from y 130 to 430. 130 gives -2 / 13 = 0, the first row, and 430
        // gives 298 / 13 = 22, the last one.
        const int row = (y - 132) / 13;
        const int k = top + row;
        // Rows without a code are empty and cannot be selected.
        if (!valid_index(k) || month_records[k].code == 0) return;
        // The first click on a row selects it; a click on the row already selected edits it, if
        // the lock is open. The left columns open the record itself, the right ones the worked and
        // excused times.
        if (k == cur && lock_open() && x < 280) {
            enter_action();
        } else if (k == cur && lock_open() && x > 280) {
            tab_action();
        } else {
            cur = static_cast<std::int16_t>(k);
            redraw();
            prev = cur;
            plat::delay_ms(100);
        }
    }

    // One pass of the loop; false when the editor was left.
    bool pass() {
        update_clock();
        poll_events();
        // Key and mouse are copied once, because the actions below run dialogs that read and
        // change the same globals.
        const std::uint16_t key = last_key;
        const bool left = mouse_buttons == 1;
        const bool right = mouse_buttons == 2;
        const int x = mouse_x, y = mouse_y;
        // A click in an area is consumed by the row that tests it.
        auto in = [&](int x1, int x2, int y1, int y2) {
            // The arguments come as x1, x2, y1, y2, while Rect wants x1, y1, x2, y2. Keep the
            // order in mind when adding an area.
            const bool hit = left && Rect{x1, y1, x2, y2}.contains(x, y);
            // Clearing the button keeps one click from starting the same action again on the next
            // pass.
            if (hit) mouse_buttons = 0;
            return hit;
        };
        // With one argument b stays 0xFFFF, which stands for no second key.
        auto is = [&](std::uint16_t a, std::uint16_t b = 0xFFFF) { return key == a || key == b; };
        // Enter, Tab and V do nothing on a record with day 0.
        const bool has_day = month_records[cur].day != 0;

        // Every key of this pass is consumed here, acted on or not, so a key
        // pressed while it does nothing (the lock closed) never fires later.
        last_key = 0;

        // The first branch that matches wins and the later ones are not tested, so one pass
        // carries out at most one action.
        if (is(plat::key::of('t'), plat::key::of('T')) || in(102, 126, 6, 26)) {
            print();
        } else if (is(plat::key::kEsc) || right || in(596, 619, 67, 86)) {
            if (leave()) return false;
        } else if (is(plat::key::of('P'), plat::key::of('p'))) {
            // Any value but 0 means on. redraw() would switch the view straight off again, so the
            // page is drawn directly.
            screen_ctx.evaluated_view = screen_ctx.evaluated_view ? 0 : 55;
            draw_record_page(top, cur, w);
        } else if (is(plat::key::of('='))) {
            screen_ctx.negative_excused_view = screen_ctx.negative_excused_view ? 0 : 55;
            draw_record_page(top, cur, w);
        } else if (is(plat::key::kHome) || in(406, 428, 67, 86)) {
            icon("ico\\vlavod.ico", 405, kPressed);
            top = cur = prev = 0;
            redraw();
            icon("ico\\vlavoh.ico", 405, kRaised);
        } else if (is(plat::key::kEnd) || in(481, 503, 67, 86)) {
            icon("ico\\vpravod.ico", 480, kPressed);
            // The search runs backwards to the last filled record and puts it on the bottom row,
            // with the cursor on the top row. k = 40 gives top 40 - 22 = 18; k = 10 is raised to
            // 22 first and gives 0.
            int k = 0;
            for (int i = kLastTop; i >= 1; --i)
                if (month_records[i].code != 0) {
                    k = i;
                    break;
                }
            top = cur = prev = static_cast<std::int16_t>(k == 0 ? 0 : std::max(k, kRows - 1) - (kRows - 1));
            redraw();
            plat::delay_ms(100);
            icon("ico\\vpravoh.ico", 480, kRaised);
        } else if (is(plat::key::kPgDn) || in(456, 478, 67, 86)) {
            icon("ico\\vpravo1d.ico", 455, kPressed);
            // The first test holds the index top + 23 at 599 or less, inside the table, and the
            // second wants a filled record there. From top 576 the step would give 599, so min
            // holds it at 597.
            if (top + 22 <= 598 && month_records[top + 23].code != 0) {
                top = static_cast<std::int16_t>(std::min(top + 23, kLastTop));
                cur = prev = top;
                redraw();
            }
            icon("ico\\vpravo1h.ico", 455, kRaised);
        } else if (is(plat::key::kPgUp) || in(431, 453, 67, 86)) {
            icon("ico\\vlavo1d.ico", 430, kPressed);
            // Remembered so that the page is not redrawn when it is already at the start. Top 30
            // goes to 7, and 7 goes to 0.
            const std::int16_t before = top;
            if (top >= 23) top = static_cast<std::int16_t>(top - 23);
            else if (top > 0) top = 0;
            if (top != before) {
                cur = prev = top;
                redraw();
            }
            icon("ico\\vlavo1h.ico", 430, kRaised);
        } else if (is(plat::key::kDown)) {
            // The cursor does not go past the last filled record or the end of the table.
            if (cur + 1 < kMonthRecords && month_records[cur + 1].code != 0) {
                if (cur - top < kRows - 1) {
                    ++cur;
                    // Within the page two rows are repainted instead of all 23. prev must still
                    // hold the old row here, so it is set after the call.
                    redraw_cursor_rows(top, cur, prev, w);
                } else if (top < kLastTop) {
                    ++top;
                    ++cur;
                    redraw();
                }
                prev = cur;
            }
        } else if (is(plat::key::kUp)) {
            // On the first row the whole page scrolls by one record; elsewhere just the two rows
            // concerned are repainted.
            if (cur == top) {
                if (top > 0) {
                    --top;
                    --cur;
                    redraw();
                    prev = cur;
                }
            } else if (cur > top) {
                --cur;
                redraw_cursor_rows(top, cur, prev, w);
                prev = cur;
            }
        } else if (is(plat::key::kF9) || is(plat::key::kF10)) {
            if (lock_open()) {
                if (gate()) {
                    // Tests the copy of the key, since last_key is already 0 by now.
                    if (key == plat::key::kF9) {
                        month_records[cur].split_mark = ' ';
                        month_records[cur].worked_lock = ' ';
                    } else {
                        month_records[cur].excused_lock = ' ';
                    }
                    redraw();
                }
                plat::delay_ms(200);
            }
        } else if (is(plat::key::kEnter)) {
            if (lock_open() && has_day) enter_action();
        } else if (is(plat::key::of('S'), plat::key::of('s'))) {
            // The sums are computed before they are drawn. The page is then drawn directly, so the
            // evaluated view stays on if it was on.
            compute_month_sums(w);
            draw_month_sums(w);
            show_code_sums();
            draw_record_page(top, cur, w);
        } else if (is(plat::key::kTab)) {
            if (lock_open() && has_day) tab_action();
        } else if (is(plat::key::of('V'), plat::key::of('v'))) {
            if (lock_open() && has_day && gate()) {
                evaluate();
                screen_ctx.records_modified = 'U';
                redraw();
                plat::delay_ms(200);
            }
        } else if (is(plat::key::of('O'), plat::key::of('o')) || in(359, 462, 440, 451)) {
            if (lock_open() && gate()) {
                // The balance carried into the month enters its evaluation, so the month is
                // evaluated again after the edit.
                edit_carried_balance(w);
                evaluate();
                screen_ctx.records_modified = 'U';
                redraw();
                plat::delay_ms(200);
            }
        } else if (is(plat::key::of('K'), plat::key::of('k'))) {
            if (lock_open() && gate()) {
                fill_missing_days(month(), year(), w);
                evaluate();
                screen_ctx.records_modified = 'U';
                redraw();
                plat::delay_ms(200);
            }
        } else if (is(plat::key::kDel)) {
            if (lock_open() && gate()) remove();
        } else if (is(plat::key::kIns)) {
            if (lock_open() && gate()) {
                insert_before();
                plat::delay_ms(200);
            }
        } else if (is(plat::key::of('I'), plat::key::of('i'))) {
            if (lock_open() && gate()) {
                insert_after();
                plat::delay_ms(200);
            }
        } else if (is(plat::key::of('D'), plat::key::of('d'))) {
            // Splitting needs a second shift length. gate() comes last so that its question does
            // not appear when the split is not possible anyway.
            if (lock_open() && worker_settings[w].shift_len2 != 0 && gate()) {
                split();
                plat::delay_ms(200);
            }
        } else if (is(plat::key::of('H'), plat::key::of('h')) || in(540, 562, 67, 84)) {
            unlock();
        } else if (is(plat::key::of('Z'), plat::key::of('z')) || in(567, 593, 67, 84)) {
            // No gate() here: that asks about cancelling a closing, and this action makes one.
            if (lock_open()) close_worker();
        } else if (in(21, 379, 130, 430)) {
            // On a closed centre a click in the table does nothing, not even move the cursor.
            if (!centre_closed()) row_click(x, y);
        }
        return true;
    }
};

// The day, time, code and station texts of row j (the left part).
void draw_row_left_texts(const record_row_texts& t, int y, bool is_cursor) {
    const int fg = is_cursor ? 14 : 0;
    if (t.day[0]) small_text(25, y, fg, t.day);
    if (t.time[0]) small_text(75, y, fg, t.time);
    if (t.code[0]) small_text(125, y, fg, t.code);
    if (t.station[0]) small_text(250, y, fg, t.station);
}

// Row j of the page. A row's background reaches the first pixel line of the
// row below, which the next row paints over (the row after the cursor starts
// a line lower and leaves that line to the cursor). whole false: the left
// part only, leaving it as the whole page would: the line shared with the row
// below and that row's texts are put back, the separator line drawn again.
void draw_row(std::int16_t top, std::int16_t j, std::int16_t cur, std::int16_t w, bool whole) {
    const int k = top + j;
    if (!valid_index(k)) return;
    const sx_entry& r = month_records[k];
    // Row 0 covers y 132 to 144, row 1 starts at 145. A background drawn to y + 13 therefore
    // touches the next row.
    const int y = 132 + 13 * j;
    const bool is_cursor = k == cur;
    const int y1 = (k - 1 == cur) ? y + 1 : y;
    const int colour = day_colour(r);
    // The cursor colour covers the left part only; the right part keeps the colour of the day.
    // This is why a cursor move can leave the right part alone.
    fill_box(25, y1, 275, y + 13, is_cursor ? 9 : colour);
    if (whole) fill_box(276, y1, 460, y + 13, colour);
    const record_row_texts t = record_row_of(static_cast<std::int16_t>(k), w);
    draw_row_left_texts(t, y, is_cursor);
    if (!whole) {
        if (t.closes_day) {
            // The fill above has wiped the left piece of the separator line. The piece right of
            // 275 is untouched and needs no redrawing.
            gfx::set_color(0);
            gfx::line(25, y + 12, 275, y + 12);
        }
        if (j + 1 < kRows && valid_index(k + 1)) {
            const bool next_is_cursor = k + 1 == cur;
            // This row's fill has put its own colour on the first line of the next row, so that
            // line gets the next row's colour back. Below the cursor row the line stays in the
            // cursor's colour.
            if (!is_cursor) fill_box(25, y + 13, 275, y + 13, next_is_cursor ? 9 : day_colour(month_records[k + 1]));
            draw_row_left_texts(record_row_of(static_cast<std::int16_t>(k + 1), w), y + 13, next_is_cursor);
        }
        return;
    }
    if (t.worked[0]) small_text(274, y, 0, t.worked);
    if (t.excused[0]) small_text(321, y, t.excused_negative ? 4 : 0, t.excused);
    if (t.balance[0]) small_text(369, y, 0, t.balance);
    if (t.split[0]) small_text(435, y, 0, t.split);
    if (t.mark[0]) small_text(445, y, 0, t.mark);
    if (t.closes_day) {
        gfx::set_color(0);
        gfx::line(25, y + 12, 460, y + 12);
    }
}

}  // namespace

record_row_texts record_row_of(std::int16_t k, std::int16_t w) {
    record_row_texts t;
    // Outside the table all texts stay empty, so nothing is drawn from them.
    if (!valid_index(k)) return t;
    const sx_entry& r = month_records[k];
    const bool has_code = r.code != 0;
    const bool evaluated = screen_ctx.evaluated_view != 0;
    if (has_code) {
        const int wd = get_day_of_week(r.day);
        // A weekday outside 0 to 6 takes the first name instead of reading past the array.
        std::snprintf(t.day, sizeof t.day, "%3d %s", r.day, kWeekdays[wd >= 0 && wd <= 6 ? wd : 0]);
        // evaluated_time is in minutes: 435 gives hour 7 and minute 15, shown as " 7:15".
        const int hour = evaluated ? r.evaluated_time / 60 : r.hour;
        const int minute = evaluated ? r.evaluated_time % 60 : r.minute;
        copy_text(t.time, sizeof t.time,
                  hours_minutes(r.time_flag != 'N' ? "%2d:%2d *" : "%2d:%2d  ", hour, minute));
        const code_entry& c = code_of(r.code);
        char buf[64];
        // A kind of 0 is printed as a blank, because a zero character would end the text right
        // there.
        std::snprintf(buf, sizeof buf, "%c-%2d-%s", c.kind ? c.kind : ' ', r.code, c.full_name);
        std::string code = buf;
        // Cut to 18 characters before the star is added, so a long name cannot push the star out.
        // The longest text is 20 characters and fits the field.
        if (code.size() > 18) code.resize(18);
        if (r.code_flag != 'N') code += " *";
        copy_text(t.code, sizeof t.code, code);
        // Stations are stored from 0 and shown from 1. The evaluated view adds the shift number
        // when there is one.
        const char star = r.station_flag != 'N' ? '*' : ' ';
        if (evaluated && r.shift != 0)
            std::snprintf(t.station, sizeof t.station, "%2d%c%1d", r.station + 1, star, r.shift);
        else
            std::snprintf(t.station, sizeof t.station, "%2d%c", r.station + 1, star);
        // With no worked time the lock mark is still shown, in the same column as behind a time.
        // 510 minutes with a blank mark give "  8:30  ".
        if (r.worked == 0) {
            std::snprintf(t.worked, sizeof t.worked, "        %c", r.worked_lock);
        } else {
            const int hours = r.worked / 60;
            copy_text(t.worked, sizeof t.worked,
                      hours_minutes("%3d:%2d %c", hours, std::abs(r.worked - 60 * hours), r.worked_lock));
        }
    }
    // Excused time, every row.
    const bool hidden = (r.excused < 0 && screen_ctx.negative_excused_view == 0) || (!has_code && screen_ctx.negative_excused_view == 0);
    // Negative excused time, and any excused time on a row without a code, is shown just in the
    // view switched by '='. The lock mark appears either way.
    if (r.excused == 0 || hidden) {
        std::snprintf(t.excused, sizeof t.excused, "       %c", r.excused_lock);
    } else {
        copy_text(t.excused, sizeof t.excused, signed_duration(r.excused) + " " + r.excused_lock);
        t.excused_negative = r.excused < 0;
    }
    if (has_code) {
        t.closes_day = record_closes_day(k, w);
        // The normal view shows the balance on the record that closes the day; the evaluated view
        // shows it on every coded record where it is not 0.
        if (r.balance != 0 && (evaluated || t.closes_day)) copy_text(t.balance, sizeof t.balance, signed_duration(r.balance));
    }
    // A mark of 0 becomes a blank, so this text has one character for any record inside the table.
    t.split[0] = r.split_mark ? r.split_mark : ' ';
    if (has_code && r.day != 0) {
        // The longest of these marks has three letters and with its ending zero just fills the
        // four characters of the field.
        if (r.error_mark == 'E') std::strcpy(t.mark, "Er");
        if (r.error_mark == 'T') std::strcpy(t.mark, "Tim");
        if (r.error_mark == 'P') std::strcpy(t.mark, "Pri");
    }
    return t;
}

void draw_record_header(std::int16_t w) {
    hide_mouse();
    fill_box(15, 95, 605, 456, 1);
    draw_frame(15, 96, 470, 458, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(20, 129, 465, 435, 2, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    draw_frame(98, 437, 465, 454, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    fill_box(19, 100, 465, 113, 14);
    // For a position outside the register the frame and the column head are drawn without a name.
    if (w >= 0 && w < kWorkerSlots) {
        const worker_entry& e = worker_table[w];
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s %s - %7.0f", worker_first_name(e).c_str(), worker_surname(e).c_str(),
                      static_cast<double>(e.personal_number));
        draw_text_styled(30, 103, 0, 1, gfx::DEFAULT_FONT, buf);
    }
    gfx::set_color(8);
    gfx::line(20, 114, 465, 114);
    small_text(25, 115, 0, "Den      HH:MM    KOD                 STA OdprF9. Oml.F10.  Saldo       Er");
    show_mouse();
    bottom(kStopIcon, 595, 66, kRaised);
}

void draw_record_page(std::int16_t top, std::int16_t cur, std::int16_t w) {
    // Limits top so that all 23 rows have a record behind them, whatever the caller passes.
    top = static_cast<std::int16_t>(std::clamp<int>(top, 0, kLastTop));
    hide_mouse();
    // The rows must go from top to bottom: each background reaches into the row below, which then
    // paints over it.
    for (std::int16_t j = 0; j < kRows; ++j) draw_row(top, j, cur, w, true);
    fill_box(18, 436, 97, 452, 7);
    char buf[16];
    // Records are counted from 1 for the operator, so index 0 shows as 1.
    std::snprintf(buf, sizeof buf, "%3d", cur + 1);
    small_text(25, 438, 0, buf);
    show_mouse();
}

void redraw_cursor_rows(std::int16_t top, std::int16_t cur, std::int16_t prev, std::int16_t w) {
    // In the evaluated view every row shows evaluated times, so switching it off changes the whole
    // page and two rows would not be enough.
    if (screen_ctx.evaluated_view != 0) {
        screen_ctx.evaluated_view = 0;
        draw_record_page(top, cur, w);
        return;
    }
    hide_mouse();
    // The old row first: its background reaches the first pixel line of the
    // row below it, which belongs to the cursor row when the cursor moved down.
    for (std::int16_t k : {prev, cur}) {
        // A record that is not on the page is skipped.
        const int j = k - top;
        if (j >= 0 && j < kRows) draw_row(top, static_cast<std::int16_t>(j), cur, w, false);
    }
    fill_box(18, 436, 97, 452, 7);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", cur + 1);
    small_text(25, 438, 0, buf);
    show_mouse();
}

void evaluate_edited_worker(std::int16_t w) {
    // A position without a place in the sums is left alone: no evaluation, no drawing, no file.
    if (w < 0 || w >= kSumsWorkers) return;
    evaluate_worker_month(w);
    // The evaluation can also run with no graphics open; then just the drawing is left out.
    if (gfx::graphics_open()) draw_month_sums(w);
    write_vema_worker_file(w);
}

void edit_centre_records(std::int16_t slot) {
    // The change mark and both views start afresh for each worker. The lock records_unlocked is
    // not reset here, so it keeps its state from one worker to the next.
    screen_ctx.records_modified = 0;
    screen_ctx.evaluated_view = 0;
    screen_ctx.negative_excused_view = 0;
    Editor ed;
    // slot counts from 1 and the editor from 0. A slot outside the list returns before a file is
    // opened.
    ed.w = static_cast<std::int16_t>(slot - 1);
    if (ed.w < 0 || ed.w >= kMaxCentreWorkers) return;

    const std::string sx_path =
        month_directory().empty() ? "" : centre_record_path(selected_year(), selected_month(), current_centre);
    ed.sx_fd = sx_path.empty() ? -1 : plat::file_open(sx_path, plat::OpenMode::read_write);
    if (ed.sx_fd < 0) {
        report_error("SOUBOR STREDISKOVYCH ZAZNAMU", "        NEEXISTUJE", "STLACTE LIB. KLAVESU", "DSPLSX89");
        return;
    }
    const std::string sums_path = month_sums_path();
    ed.sums_fd = sums_path.empty() ? -1 : plat::file_open(sums_path, plat::OpenMode::read_write);
    if (ed.sums_fd < 0) {
        report_error("STREDISKOVYCH SOUCTU.", "     NEEXISTUJE", "STLACTE LIB. KLAVESU", "DSPLSX118");
        // The records file is already open at this point and has to be closed before returning.
        ed.close_files();
        return;
    }
    const std::string days_path = worked_days_path();
    ed.days_fd = days_path.empty() ? -1 : plat::file_open(days_path, plat::OpenMode::read_write);
    // A missing days file does not stop the editor. The worked days of all workers are set to 0,
    // so no numbers from an earlier month remain in memory.
    if (ed.days_fd < 0)
        for (sums_entry& s : worker_sums) s.worked_days = 0;

    icon(screen_ctx.records_unlocked == 'U' ? kPadlockOpenIcon : kPadlockShutIcon, 538, kRaised);
    for (sx_entry& r : month_records) r.split_mark = ' ';
    draw_record_header(ed.w);
    ed.compact_panel();
    load_worker_records(static_cast<std::int16_t>(ed.sx_fd), ed.w);
    read_worker_code_sums(ed.w);
    // Drops the click that may have opened the editor, so that the first pass does not take it for
    // a click on a row or an icon.
    mouse_buttons = 0;
    draw_month_sums(ed.w);
    draw_record_page(0, 0, ed.w);
    draw_centre_field();
    // pass() returns false just after leave() has closed the files and repainted the screen, so
    // nothing is left to do after the loop.
    while (ed.pass()) {
    }
}
