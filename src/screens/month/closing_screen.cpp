// The monthly closing screen: loads the centre's month (making the month
// copies it lacks), shows the worker list with the settings and sums panels
// and runs the screen's loop.
#include "screens/month/closing_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/dbf_config.h"
#include "screens/export/export_dialog.h"
#include "month/centre_records.h"
#include "month/closing_screen_logic.h"
#include "month/closing_state.h"
#include "month/passage_carry.h"
#include "screens/month/record_editor.h"
#include "month/sums.h"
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
#include "settings/settings_record.h"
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

namespace {

// Runs the monthly closing of one centre. enter_monthly_closing loads the tables, draws the panels
// and hands over to run_closing_loop, which acts on the shared last_key and mouse state until
// leave_screen ends the visit. A Cursor in the loop holds the page and the selected worker, and
// that one position indexes worker_table, worker_settings and worker_sums alike. month_scope sets
// the mode (0 individual settings, otherwise the month) and data_source the files behind the
// tables; the loop lets settings be edited only while the two agree and the lock is open.
constexpr int kListRows = 23;

void whole_screen() { gfx::set_viewport(0, 0, 639, 479, true); }

void fill(int x1, int y1, int x2, int y2, int colour) {
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
}

void icon(const char* path, int x, std::int16_t state) {
    bottom(path, static_cast<std::int16_t>(x), 66, state);
}

void draw_lock_icon() {
    icon(password_unlocked == 'U' ? kPadlockOpenIcon : kPadlockShutIcon, 538, kRaised);
}

bool month_mode() { return month_scope != 0; }

void clear_input() {
    last_key = 0;
    mouse_buttons = 0;
}

void draw_list_title() {
    fill(29, 101, 295, 112, 7);
    char buf[40];
    std::snprintf(buf, sizeof buf, "Seznam pracovniku - %4d", worker_count);
    default_text(30, 103, 0, buf);
}

// Row j of the page for list position k.
void draw_list_row(int j, int k, bool is_current) {
    // Rows are 13 pixels apart from y 132, so row 2 starts at 158; run_closing_loop uses the same
    // figures to turn a click back into a row.
    const int y = 132 + 13 * j;
    const int fg = is_current ? 14 : 0;
    fill(25, y, 290, y + 13, is_current ? 9 : 15);
    // The row is painted before this test, so positions past the end of the list come out blank
    // and wipe what an earlier page left there.
    if (k < 0 || k >= kWorkerSlots || k >= worker_count || worker_table[k].ordinal_number == 0) return;
    const worker_entry& w = worker_table[k];
    const settings_entry& s = worker_settings[k];
    char buf[48];
    std::snprintf(buf, sizeof buf, "%7.0f", static_cast<double>(w.personal_number));
    small_text(25, y, fg, buf);
    std::snprintf(buf, sizeof buf, "%10s", worker_first_name(w).c_str());
    small_text(80, y, fg, buf);
    small_text(150, y, fg, worker_surname(w));
    // A kind of 0 would end the string at once, so a space is printed for it.
    std::snprintf(buf, sizeof buf, "%c", s.set_kind != 0 ? s.set_kind : ' ');
    if (s.set_kind == 'N') {
        fill(250, y, 265, y + 13, 4);
        small_text(255, y, 14, buf);
    } else {
        small_text(255, y, fg, buf);
    }
    small_text(270, y, fg, s.close_flag == 'N' ? "NE" : "ANO");
}

// Positions in the worker list, counted from 0: top is the first row of the page, current the
// selected worker, previous the row that carried the highlight before a move. After each move
// previous must be set to current, or the next move repaints the wrong row.
struct Cursor {
    std::int16_t top = 0, current = 0, previous = 0;
};

void show_worker(const Cursor& c) {
    draw_settings_values(c.current);
    draw_sums_values(c.current);
}

// The reload after a period change or a switch of the settings source.
// false when the new month's settings copy could not be written (its box
// shown): the screen then ends rather than work on default settings.
bool reload_tables(Cursor& c, bool centre_changed) {
    read_global_file();
    load_codes();
    rdprac();
    // Returning here leaves the cursor and the drawn page as they were; both calls in
    // run_closing_loop answer false with leave_screen.
    if (!load_month_settings()) return false;
    if (screen_ctx.worker_list_mode != 5) load_month_sums();
    if (centre_changed) c.top = c.current = c.previous = 0;
    // A smaller list of the new period leaves no cursor past its end.
    if (c.current >= worker_count && worker_count > 0) {
        // With current 30 and a new list of 12 workers, current and previous become 11, and a top
        // beyond 11 is drawn back to 11. An empty list leaves the cursor alone; has_worker then
        // blocks actions on it.
        c.current = c.previous = static_cast<std::int16_t>(worker_count - 1);
        if (c.top > c.current) c.top = c.current;
    }
    draw_worker_list_page(c.top, c.current);
    show_worker(c);
    draw_centre_field();
    return true;
}

// All three parts depend on the settings: the list shows the kind, and the colour of the sums
// depends on month_fund.
void redraw_after_settings(const Cursor& c) {
    draw_settings_values(c.current);
    draw_worker_list_page(c.top, c.current);
    draw_sums_values(c.current);
}

bool has_worker(const Cursor& c) { return c.current >= 0 && c.current < worker_count; }

// Z: close the centre when every worker is closed, or reopen it.
void close_or_reopen_centre() {
    // Centres count from 1 and closing_states from 0; a centre outside 1 to 32 changes nothing.
    const int centre = current_centre - 1;
    if (centre >= 0 && centre < 32) {
        if (closing_states[centre] == 'N') {
            if (first_open_worker() >= 0) {
                report_error("Neni mozne uzavrit stredisko", "protoze nejsou uzav.vsichni prac.", "  STLACTE LIB. KLAVESU",
                             "MESACUZ1736");
            } else if (ask_yes_no("CHCETE UZAVRIT STREDISKO ?") == 1) {
                closing_states[centre] = 'A';
                write_sprac_file();
                // Closing also shuts the lock, so a further settings edit needs the password;
                // reopening leaves the lock as it is.
                password_unlocked = 0;
                draw_lock_icon();
            }
        } else if (ask_yes_no("CHCETE ZRUSIT UZAVRENI STREDISKA ?") == 1) {
            closing_states[centre] = 'N';
            write_sprac_file();
        }
    }
    draw_centre_field();
    plat::delay_ms(200);
    clear_input();
}

void copy_from_global(const Cursor& c) {
    if (ask_yes_no("Chcete prepsat z globalniho nastaveni ?") != 1) return;
    copy_global_to_worker(c.current);
    write_idsety_file();
    redraw_after_settings(c);
}

void after_settings_edit(const Cursor& c, bool fund_type_chosen) {
    // The loop clears this mark before it opens an editor, so 'U' here comes from the edit just
    // made; without it nothing is stored.
    if (screen_ctx.settings_changed != 'U') return;
    settings_entry& s = worker_settings[c.current];
    s.set_kind = 'R';
    // After a choice of fund type the month's fund is worked out anew from that type; after F4
    // month_fund stays as the editor left it.
    if (fund_type_chosen) s.month_fund = month_fund_of_type(s.fund_type, selected_month());
    write_idsety_file();
    screen_ctx.settings_changed = 0;
    redraw_after_settings(c);
}

void open_record_editor(const Cursor& c) {
    frame_outer_outline = 0;
    icon("ico\\prezerd.ico", 510, kPressed);
    vytv_copy_sx();  // the editor reports a record file it cannot open
    clear_input();
    // The editor is given the worker counted from 1, the cursor counts from 0: position 4 is
    // passed as 5.
    edit_centre_records(static_cast<std::int16_t>(c.current + 1));
    clear_input();
    draw_worker_list_frame();
    draw_sums_panel();
    // The sums are read again before draw_sums_values shows them, because they can change in the
    // editor, the carried balance for one.
    read_month_sums();
    draw_worker_list_page(c.top, c.current);
    // The editor's own panel covered the settings panel.
    draw_settings_panel();
    draw_settings_values(c.current);
    draw_sums_values(c.current);
    password_unlocked = 0;
    draw_lock_icon();
    icon("ico\\prezerh.ico", 510, kRaised);
}

void leave_screen(const Cursor& c) {
    icon(kStopIcon, 595, kPressed);
    plat::delay_ms(300);
    clear_input();
    const int centre = current_centre - 1;
    // In the running month a centre that is not closed loses its month copies on leaving. A closed
    // centre ('A') and any other month keep theirs.
    if (is_running_month() && centre >= 0 && centre < 32 && closing_states[centre] != 'A') {
        delete_month_copies(selected_year(), selected_month(), current_centre);
    }
    draw_worker_list_page(c.top, c.current);
    password_unlocked = 0;
    screen_ctx.records_unlocked = 0;
}

void select_row(Cursor& c, std::int16_t k) {
    c.current = k;
    // previous must still name the old row during this call, so that its highlight is removed; it
    // follows only afterwards.
    move_worker_highlight(c.top, c.current, c.previous);
    c.previous = c.current;
    show_worker(c);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] logic
// ---------------------------------------------------------------------------

std::int16_t get_abs(std::int16_t v) { return static_cast<std::int16_t>(v < 0 ? -v : v); }

// The forms pad the minutes with a space, and a space after the last colon is turned into 0: 7
// hours 5 minutes in "%3d:%2d" give "  7: 5", then "  7:05".
std::string closing_time_text(const char* form, int hours, int minutes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, form, hours, minutes);
    std::string s = buf;
    const std::size_t colon = s.rfind(':');
    if (colon != std::string::npos && colon + 1 < s.size() && s[colon + 1] == ' ') s[colon + 1] = '0';
    return s;
}

namespace {

// "%3d:%2d" of a worked or excused time; -59 .. -1 keep their minus sign.
std::string duration_text(int v) {
    // Whole division turns -45 into 0 hours and would lose the sign, so the minus is part of the
    // form here: "- 0:45". From -60 down the hours carry it: -130 gives -2 and 10, " -2:10".
    if (v < 0 && v > -60) return closing_time_text("-%2d:%2d", 0, -v);
    return closing_time_text("%3d:%2d", v / 60, std::abs(v % 60));
}

}  // namespace

closing_sums_texts sums_texts_of(std::int16_t i) {
    closing_sums_texts t;
    if (i < 0 || i >= kSumsWorkers) return t;
    const sums_entry& s = worker_sums[i];
    const int w = s.worked, e = s.excused, b = s.balance;
    t.worked = duration_text(w);
    t.excused = duration_text(e);
    if (b < 0 && b > -60)
        t.balance = closing_time_text("-%3d:%2d", 0, -b);
    else
        t.balance = closing_time_text("%4d:%2d", b / 60, std::abs(b % 60));
    const int total = std::abs(w) + std::abs(e);
    t.total = closing_time_text("%4d:%2d", total / 60, total % 60);
    // True when the fund equals the sizes of all three sums, signs ignored: 9600 = 9000 + 300 +
    // 300 for a balance of -300. The total above leaves the balance out and would show 155:00.
    t.balanced = worker_settings[i].month_fund == std::abs(w) + std::abs(e) + std::abs(b);
    return t;
}

std::vector<std::string> month_copy_paths(int year, int month, int centre) {
    const std::string dir = month_directory_of(year, month) + "\\";
    const std::string k = two_digits(centre);
    // The first three names carry the centre; the last three do not and are the same files for
    // every centre of the month.
    return {dir + "S" + k + ".dat",      dir + "G" + k + ".dat",    dir + "SUMA" + k + ".dat",
            dir + "GLOBAL.dat",          dir + "IDSETY.dat",        dir + "DBF.CFG"};
}

void delete_month_copies(int year, int month, int centre) {
    for (const std::string& p : month_copy_paths(year, month, centre)) {
        // A file that was absent, was deleted or is gone despite a failed delete is passed over;
        // only one still there is reported, and the rest are still tried.
        if (!plat::file_exists(p) || plat::file_delete(p) == 0 || !plat::file_exists(p)) continue;
        // A copy that stays would be taken up again by the next entry
        // instead of being made anew.
        report_write_failure("CHYBA SMAZANI SOUBORU", p, "run_closing_loop()");
    }
}

// Keeps an edit from going into the other set of files. With month_scope 0 the operator may switch
// to the month's tables to look at them, but this then returns false and run_closing_loop refuses
// F2, F3 and F4.
bool source_fits_mode() { return (data_source == kSourceProgramDir && month_scope == 0) || (data_source > 0 && month_scope != 0); }

std::int16_t first_open_worker() {
    // Looks at no more than kSumsWorkers entries, however large worker_count is. The result -1
    // means that nobody is open, which an empty list gives too.
    for (int i = 0; i < worker_count && i < kSumsWorkers; ++i)
        if (worker_settings[i].close_flag == 'N') return static_cast<std::int16_t>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] panels
// ---------------------------------------------------------------------------

void draw_worker_list_frame() {
    hide_mouse();
    whole_screen();
    draw_frame(15, 96, 300, 455, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(20, 129, 295, 435, 2, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    char buf[40];
    std::snprintf(buf, sizeof buf, "Seznam pracovniku - %4d", worker_count);
    default_text(30, 103, 0, buf);
    gfx::set_color(8);
    gfx::line(20, 114, 295, 114);
    small_text(25, 115, 0, "Ev.c.     Jmeno       Prijmeni        Set Spr");
    small_text(25, 437, 0, "F5 - vyhodnocovani");
    show_mouse();
    bottom(kStopIcon, 595, 66, kRaised);
}

void draw_worker_list_page(std::int16_t top, std::int16_t current) {
    hide_mouse();
    whole_screen();
    for (int j = 0; j < kListRows; ++j) draw_list_row(j, top + j, top + j == current);
    draw_list_title();
    show_mouse();
}

void move_worker_highlight(std::int16_t top, std::int16_t current, std::int16_t previous) {
    hide_mouse();
    whole_screen();
    // Rows off the page are skipped, and with previous equal to current the row keeps its
    // highlight. This works only while top is unchanged; after scrolling, the whole page has to be
    // drawn instead.
    if (previous >= top && previous < top + kListRows) draw_list_row(previous - top, previous, previous == current);
    if (current >= top && current < top + kListRows) draw_list_row(current - top, current, true);
    show_mouse();
}

void draw_sums_panel() {
    if (screen_ctx.worker_list_mode == 5) return;
    hide_mouse();
    whole_screen();
    draw_frame(305, 356, 590, 455, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    default_text(320, 363, 0, "ZAKLADNI SOUCTY");
    gfx::set_color(8);
    gfx::line(307, 375, 587, 375);
    small_text(310, 385, 0, "Odpracovano :");
    small_text(310, 400, 0, "Omluveno    :");
    small_text(310, 415, 0, "Saldo       :");
    small_text(310, 430, 0, "Spolu       :");
    show_mouse();
}

void draw_sums_values(std::int16_t index) {
    if (screen_ctx.worker_list_mode == 5 || index < 0 || index >= kSumsWorkers) return;
    const closing_sums_texts t = sums_texts_of(index);
    hide_mouse();
    whole_screen();
    fill(390, 384, 440, 445, t.balanced ? 15 : 4);
    const int fg = t.balanced ? 0 : 14;
    small_text(400, 385, fg, t.worked);
    small_text(400, 400, fg, t.excused);
    small_text(394, 415, fg, t.balance);
    small_text(394, 430, fg, t.total);
    show_mouse();
}

// ---------------------------------------------------------------------------
// [SECTION] screen
// ---------------------------------------------------------------------------

std::int16_t enter_monthly_closing() {
    // Cleared first so that an early return below leaves no workers of an earlier centre in the
    // count.
    worker_count = 0;
    mouse_buttons = 0;
    if (current_centre <= 0) return 0;
    const bool month_selected = selected_year() != 0 && selected_month() != 0;
    if (!month_selected && screen_ctx.worker_list_mode != 5) return 0;
    // The fund and holiday files are loaded before any drawing here, so a failure returns without
    // the work area being wiped.
    if (load_fund_files() == -1) return 0;
    if (load_holiday_file() == -1) return 0;

    hide_mouse();
    whole_screen();
    fill(14, 94, 627, 462, 1);
    show_mouse();

    read_sprac_file();
    if (read_global_file() == -1 && data_source != kSourceProgramDir) {
        // The month has no copy of the global settings yet: the program
        // directory's (or the defaults) become it.
        data_source = kSourceProgramDir;
        read_global_file();
        // data_source has to be back on the month before the write, or the copy would go to the
        // program directory instead.
        data_source = kSourceMonth;
        write_global_file();
    }
    load_codes();
    // An empty worker list and an unreadable file end alike; the function returns 0 on every path,
    // so the caller cannot tell them apart.
    if (rdprac() <= 0) return 0;
    // Without its settings copy the month is not evaluated or closed on
    // default settings (a fund of 0).
    if (!load_month_settings()) return 0;
    if (read_dbf_cfg() == -1) vytv_copy_dbfcfg();
    if (screen_ctx.worker_list_mode != 5) load_month_sums();

    draw_worker_list_frame();
    draw_settings_panel();
    draw_sums_panel();
    if (month_mode()) {
        frame_outer_outline = 0;
        draw_nav_icons_right();
        icon("ico\\prezerh.ico", 510, kRaised);
        icon("ico\\mesacuzh.ico", 566, kRaised);
    } else {
        draw_individual_settings_toolbar();
    }
    draw_lock_icon();

    run_closing_loop();

    show_memory_status();
    draw_period_bar();
    screen_ctx.closing_highlight = 0;
    draw_centre_field();
    return 0;
}

void run_closing_loop() {
    Cursor c;
    if (selected_year() != 0 && selected_month() != 0 && screen_ctx.worker_list_mode != 5) read_month_sums();
    draw_worker_list_page(0, 0);
    show_worker(c);
    if (month_mode()) screen_ctx.closing_highlight = 55;
    draw_centre_field();

    for (;;) {
        update_clock();

        // Acting on the input of the previous pass.
        if (month_mode() && (last_key == plat::key::of('Z') || last_key == plat::key::of('z') || left_click_in({567, 67, 593, 84})))
            close_or_reopen_centre();

        if (month_mode() && data_source > 0 && (last_key == plat::key::of('t') || last_key == plat::key::of('T') || left_click_in({102, 6, 126, 26}))) {
            clear_input();
            bottom("ico\\tlacd.ico", 101, 5, kPressed);
            tlactab(0, c.current, 0);
            bottom("ico\\tlach.ico", 101, 5, kRaised);
            clear_input();
        }

        if (month_mode() && data_source > 0 && (last_key == plat::key::of('d') || last_key == plat::key::of('D') || left_click_in({129, 6, 153, 26}))) {
            // Cleared before the call because choose_export_type takes a D itself, as the choice
            // of DBF; the key that opened it would otherwise answer it at once.
            clear_input();
            bottom("ico\\dbfd.ico", 128, 5, kPressed);
            choose_export_type(c.current);
            bottom("ico\\dbfh.ico", 128, 5, kRaised);
            clear_input();
        }

        {
            const std::int16_t r =
                data_source > 0 ? handle_period_selectors(1, 1, 1) : handle_period_selectors(0, 0, 1);
            // Result 7 stands for another centre and puts the cursor back to the first worker;
            // other results from 1 up keep it, within the new list.
            if (r >= 1 && !reload_tables(c, r == 7)) {
                leave_screen(c);
                return;
            }
        }

        // In month mode the close icon lies on this spot; close_or_reopen_centre has already
        // cleared a click on it, so that click does not switch the source as well.
        if (left_click_in({568, 67, 592, 86})) {
            mouse_buttons = 0;
            if (data_source == kSourceProgramDir) {
                data_source = kSourceMonth;
                icon("ico\\setd.ico", 566, kPressed);
            } else {
                data_source = kSourceProgramDir;
                icon("ico\\seth.ico", 566, kRaised);
            }
            if (!reload_tables(c, false)) {
                leave_screen(c);
                return;
            }
        }

        // Polling in the middle of the pass splits the input: the branches below see it at once,
        // and keys they leave, such as Z, T or D, are taken at the top of the next pass. Clearing
        // the input at the end of the loop would lose them.
        poll_events();

        if (last_key == plat::key::kDown) {
            last_key = 0;
            if (c.current < worker_count - 1) {
                ++c.current;
                // The page scrolls once the cursor is more than 20 rows below top: with top 0,
                // moving to 21 makes top 1, so two rows stay visible beneath the cursor.
                if (c.current - c.top > 20) {
                    ++c.top;
                    draw_worker_list_page(c.top, c.current);
                } else {
                    move_worker_highlight(c.top, c.current, c.previous);
                }
                c.previous = c.current;
                show_worker(c);
            }
        }
        if (last_key == plat::key::kUp) {
            last_key = 0;
            if (c.current > 0) {
                --c.current;
                if (c.current < c.top) {
                    --c.top;
                    draw_worker_list_page(c.top, c.current);
                } else {
                    move_worker_highlight(c.top, c.current, c.previous);
                }
                c.previous = c.current;
                show_worker(c);
            }
        }

        // Worked out before the password branch further down, so an unlock counts from the next
        // pass. F2, F3 and F4 are cleared even when refused, so they do not stay waiting.
        const bool may_set = password_unlocked == 'U' && source_fits_mode() && has_worker(c);
        if (last_key == plat::key::kF2) {
            last_key = 0;
            if (may_set) copy_from_global(c);
        }
        if (last_key == plat::key::kF4) {
            last_key = 0;
            if (may_set) {
                screen_ctx.settings_changed = 0;
                edit_individual_settings(c.current);
                after_settings_edit(c, false);
            }
        }
        if (last_key == plat::key::kF3 || left_click_in({401, 118, 414, 131})) {
            clear_input();
            if (may_set) {
                screen_ctx.settings_changed = 0;
                choose_fund_type(c.current);
                after_settings_edit(c, true);
            }
        }

        bool open_editor = false;
        if (last_key == plat::key::kEnter || last_key == plat::key::kF5 || left_click_in({511, 67, 536, 84})) {
            clear_input();
            open_editor = true;
        }
        std::int16_t clicked_row = -1;
        if (left_click_in({21, 130, 294, 430})) {
            mouse_buttons = 0;
            // With top 5 a click at y 171 gives 5 + 39 / 13 = 8. The pixels just above y 132
            // divide to 0 and belong to the first row.
            clicked_row = static_cast<std::int16_t>(c.top + (mouse_y - 132) / 13);
            // Clicking the selected row asks for the record editor; another row is only selected,
            // at the end of the pass.
            if (clicked_row == c.current) open_editor = true;
        }
        if (open_editor && month_mode() && data_source > 0 && has_worker(c)) open_record_editor(c);

        if (last_key == plat::key::of('H') || last_key == plat::key::of('h') || left_click_in({540, 67, 562, 84})) {
            clear_input();
            icon(kPadlockPressedIcon, 538, kPressed);
            if (unlock_with_password() == 1) password_unlocked = 'U';
            draw_lock_icon();
        }

        if (last_key == plat::key::kEsc || mouse_buttons == 2 || left_click_in({596, 67, 619, 86})) {
            leave_screen(c);
            return;
        }

        // Blank rows beneath a short list give positions from worker_count on, which are ignored.
        if (clicked_row >= 0 && clicked_row != c.current && clicked_row < worker_count) {
            select_row(c, clicked_row);
            plat::delay_ms(100);
        }
    }
}
