// The screen "GLOBALNI NASTAVENI".
//
// [SECTION] layout
// [SECTION] values
// [SECTION] field editor
// [SECTION] the screen and its loop
#include "screens/settings/global_editor.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/codes.h"
#include "settings/fund.h"
#include "screens/settings/settings_panels.h"
#include "screens/settings/settings_panels_widgets.h"
#include "settings/settings_record.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

using namespace settings_widgets;

namespace {

// ---------------------------------------------------------------------------
// [SECTION] layout
// ---------------------------------------------------------------------------

constexpr const char* kWriteIcon = "ico\\archwrh.ico";
constexpr const char* kWritePressedIcon = "ico\\archwrd.ico";
constexpr const char* kLiveFileIcon = "ico\\seth.ico";
constexpr const char* kMonthCopyIcon = "ico\\setd.ico";

const Box kF5Box{270, 123, 300, 140};
// These two boxes are not in the walk of numbered fields; they open the fund type pop-up.
// edit_settings_field tests clicks against the same areas written out as numbers one pixel smaller
// on each side, so a moved box needs both places changed.
const Box kFundBox{270, 189, 320, 205};
const Box kTypeBox{360, 189, 380, 205};

// Columns 0 to 2 start at x 210, 270 and 330, one for each shift; every box is 50 wide and 16
// high.
Box column_box(int column, int y1) {
    const int x = 210 + 60 * column;
    return {x, y1, x + 50, y1 + 16};
}

// The 21 fields of the walk, in its order.
enum class Kind { Time, YesNo, Step, RightYesNo };
// The kind picks the branch in edit_walk_field, and the box serves both for drawing the value and
// for finding the clicked field.
struct Field {
    Kind kind;
    Box box;
};
// The number n is the key that ties everything together: time_of, choice_of, step_of and flag_of
// must give the member that belongs to the box returned here. A field inserted in the middle
// shifts the cases of all of them, the ranges such as n >= 19, and kWalkFields.
Field walk_field(int n) {
    switch (n) {
        case 1: case 2: case 3: return {Kind::Time, column_box(n - 1, 209)};
        case 4: case 5: case 6: return {Kind::Time, column_box(n - 4, 249)};
        case 7: case 8: case 9: return {Kind::Time, column_box(n - 7, 269)};
        case 10: return {Kind::YesNo, column_box(0, 289)};
        case 11: return {Kind::Step, column_box(0, 309)};
        case 12: return {Kind::YesNo, column_box(0, 329)};
        case 13: case 14: case 15: return {Kind::Time, column_box(n - 13, 369)};
        case 16: return {Kind::YesNo, column_box(0, 389)};
        case 17: return {Kind::Step, column_box(0, 409)};
        case 18: return {Kind::YesNo, column_box(0, 429)};
        case 19: return {Kind::RightYesNo, {550, 189, 600, 205}};
        case 20: return {Kind::RightYesNo, {550, 209, 600, 225}};
        default: return {Kind::RightYesNo, {550, 234, 600, 250}};
    }
}
constexpr int kWalkFields = 21;

// The working copy is one more slot of centre_settings. The screen shows and edits this slot, and
// the centre's own slot changes only in save or when the file is read.
settings_entry& work() { return centre_settings[kCentreSettingsWorkCopy]; }

// Gives null when field n does not hold a time; field_text relies on that to tell the kinds apart.
// The pointer leads into e, so writing through it changes the record itself.
std::int16_t* time_of(settings_entry& e, int n) {
    switch (n) {
        case 1: return &e.shift_len1;
        case 2: return &e.shift_len2;
        case 3: return &e.shift_len3;
        case 4: return &e.start_fixed1;
        case 5: return &e.start_fixed2;
        case 6: return &e.start_fixed3;
        case 7: return &e.start_flex1;
        case 8: return &e.start_flex2;
        case 9: return &e.start_flex3;
        case 13: return &e.end_fixed1;
        case 14: return &e.end_fixed2;
        case 15: return &e.end_fixed3;
        default: return nullptr;
    }
}
char* choice_of(settings_entry& e, int n) {
    switch (n) {
        case 10: return &e.start_now;
        case 12: return &e.arrival_overtime;
        case 16: return &e.end_now;
        case 18: return &e.departure_overtime;
        case 19: return &e.shift_work;
        case 20: return &e.allow_weekend;
        case 21: return &e.zero_balance;
        default: return nullptr;
    }
}
std::int16_t* step_of(settings_entry& e, int n) { return n == 11 ? &e.start_step : n == 17 ? &e.end_step : nullptr; }
// Not every field has a flag: the lengths of shifts 2 and 3, the flexible starts, the overtime
// choices and the three right-hand fields give null. Callers must test for it, except for the
// steps 11 and 17, which both have one.
char* flag_of(settings_entry& e, int n) {
    switch (n) {
        case 1: return &e.shift_len1_flag;
        case 4: return &e.start_fixed1_flag;
        case 5: return &e.start_fixed2_flag;
        case 6: return &e.start_fixed3_flag;
        case 10: return &e.start_now_flag;
        case 11: return &e.start_step_flag;
        case 13: return &e.end_fixed1_flag;
        case 14: return &e.end_fixed2_flag;
        case 15: return &e.end_fixed3_flag;
        case 16: return &e.end_now_flag;
        case 17: return &e.end_step_flag;
        default: return nullptr;
    }
}

// Tries the time, then the step, and takes what is left as a choice without a null test, so n must
// be within 1 to 21.
std::string field_text(settings_entry& e, int n) {
    if (std::int16_t* t = time_of(e, n)) return settings_time_text(*t, 2);
    if (std::int16_t* s = step_of(e, n)) return step_text(*s);
    const char v = *choice_of(e, n);
    if (n >= 19) return v == 'A' ? "ANO" : "NE";
    return yes_no_text(v);
}

// A field without a flag is shown in the plain colour 7.
int field_colour(settings_entry& e, int n) {
    const char* flag = flag_of(e, n);
    return flag ? flag_colour(*flag) : 7;
}

// Does not hide the mouse itself; each caller does so around it, which lets draw_global_values
// paint the whole set under one hide.
void draw_field(int n, int colour) {
    value_box(walk_field(n).box, colour, field_text(work(), n), 10, 2, 0);
}

// Overwrites the working copy with the centre's slot, so edits not yet saved are gone. A centre
// out of range leaves the copy untouched and keeps the index valid.
void refresh_working_copy() {
    if (current_centre >= 1 && current_centre <= kCentres) work() = centre_settings[current_centre - 1];
}

// ---------------------------------------------------------------------------
// [SECTION] field editor
// ---------------------------------------------------------------------------

void update_end(int shift) {
    settings_entry& e = work();
    std::int16_t& start = shift == 1 ? e.start_fixed1 : shift == 2 ? e.start_fixed2 : e.start_fixed3;
    std::int16_t& end = shift == 1 ? e.end_fixed1 : shift == 2 ? e.end_fixed2 : e.end_fixed3;
    const std::int16_t len = shift == 1 ? e.shift_len1 : shift == 2 ? e.shift_len2 : e.shift_len3;
    char& flag = shift == 1 ? e.end_fixed1_flag : shift == 2 ? e.end_fixed2_flag : e.end_fixed3_flag;
    // Equal start and end, such as 0 and 0, is how an undefined shift is recognised. Without this
    // test, setting a length would turn it into a defined one.
    if (time_diff(start, end) == 0) return;  // an undefined shift stays undefined
    int v = start + len;
    // Carries the end past midnight: a start of 22:00 (1320) with a length of 480 gives 1800,
    // stored as 360, which is 06:00. One subtraction is enough while start and length are each
    // below a day.
    if (v >= 1440) v -= 1440;
    end = static_cast<std::int16_t>(v);
    flag = 'N';
    hide_mouse();
    // Shifts 1 to 3 map to the fields 13 to 15, the fixed ends.
    draw_field(12 + shift, 7);
    show_mouse();
}

// Runs after a new time has been stored in the working copy, since the updates read it from there.
// A changed length or fixed start computes that shift's end anew: start 2 set to 14:00 with a
// length of 8:00 gives the end 22:00. A typed end stands only until the next such change, and the
// flexible starts 7 to 9 affect nothing else.
void apply_time_change(int n) {
    settings_entry& e = work();
    switch (n) {
        case 1:
            e.shift_len1_flag = 'N';
            e.end_fixed1_flag = e.end_fixed2_flag = e.end_fixed3_flag = 'N';
            update_shift1_end();
            break;
        case 2: update_shift2_end(); break;
        case 3: update_shift3_end(); break;
        case 4: e.start_fixed1_flag = 'N'; update_shift1_end(); break;
        case 5: e.start_fixed2_flag = 'N'; update_shift2_end(); break;
        case 6: e.start_fixed3_flag = 'N'; update_shift3_end(); break;
        case 13: e.end_fixed1_flag = 'N'; break;
        case 14: e.end_fixed2_flag = 'N'; break;
        case 15: e.end_fixed3_flag = 'N'; break;
        default: break;
    }
}

// Edits one field and returns the key code that ended it, which edit_settings_field uses to move
// on or stop. The branches call time_of, step_of and choice_of without a null test, so each
// field's kind in walk_field has to agree with them.
std::int16_t edit_walk_field(int n) {
    settings_entry& e = work();
    const Field f = walk_field(n);
    switch (f.kind) {
        case Kind::Time: {
            std::int16_t& v = *time_of(e, n);
            // The field works on a copy, so a refused entry, or one equal to the old time, neither
            // marks the settings as changed nor recomputes a shift's end.
            std::int16_t typed = v;
            bool accepted = false;
            const std::int16_t r = run_time_field(f.box, 10, 2, 2, typed, accepted);
            const bool changed = accepted && typed != v;
            if (changed) v = typed;
            hide_mouse();
            // A changed time stays in colour 14 until the values are next drawn; otherwise the
            // field returns to the colour of its flag.
            draw_field(n, changed ? 14 : field_colour(e, n));
            show_mouse();
            if (changed) {
                screen_ctx.settings_changed = 'U';
                apply_time_change(n);
            }
            return r;
        }
        case Kind::YesNo: {
            char& v = *choice_of(e, n);
            const std::int16_t r = run_choice_field(
                f.box, 10, 2, [&] { return yes_no_text(v); },
                [&](std::uint16_t) {
                    // Works on the record at once, with no copy: a choice once switched stays
                    // switched whichever key then ends the field.
                    v = v == 'A' ? 'N' : 'A';
                    // The choices 10 and 16 have a flag to reset; the overtime choices 12 and 18
                    // have none.
                    if (char* flag = flag_of(e, n)) *flag = 'N';
                    screen_ctx.settings_changed = 'U';
                });
            hide_mouse();
            draw_field(n, field_colour(e, n));
            show_mouse();
            return r;
        }
        case Kind::Step: {
            std::int16_t& s = *step_of(e, n);
            const std::int16_t r = run_choice_field(
                f.box, 10, 2, [&] { return step_text(s); },
                [&](std::uint16_t key) {
                    // Up takes the next higher step and any other key that reaches this callback
                    // the next lower one.
                    s = key == plat::key::kUp ? next_step_up(s) : next_step_down(s);
                    *flag_of(e, n) = 'N';
                    screen_ctx.settings_changed = 'U';
                });
            hide_mouse();
            draw_field(n, field_colour(e, n));
            show_mouse();
            return r;
        }
        case Kind::RightYesNo: {
            char& v = *choice_of(e, n);
            // Brings any value but 'A' to the field's own form of no: 'N' for the monthly balance
            // (21) and '-' for the fields 19 and 20.
            if (v != 'A') v = n == 21 ? 'N' : '-';
            const std::int16_t r = run_choice_field(
                f.box, 10, 2, [&] { return std::string(v == 'A' ? "ANO" : "NE"); },
                [&](std::uint16_t) {
                    v = v == 'A' ? '-' : 'A';
                    screen_ctx.settings_changed = 'U';
                });
            // The switch above writes '-' for all three fields, so the no of field 21 is turned
            // back into 'N' here, once the editing is over.
            if (n == 21 && v != 'A') v = 'N';
            if (r == kFieldEnter || r == kFieldEsc) screen_ctx.settings_changed = 'U';
            hide_mouse();
            draw_field(n, 7);
            show_mouse();
            return r;
        }
    }
    return kFieldEsc;
}

void fund_type_step() {
    // The pop-up marks whether a type was chosen in settings_changed; a
    // change made before it and not yet saved stays marked when it is
    // cancelled.
    const char before = screen_ctx.settings_changed;
    screen_ctx.settings_changed = 0;
    pick_fund_type();
    // With the mark cleared beforehand, a 'U' here can come only from a choice made in the pop-up,
    // and only then are the dependent values set.
    if (screen_ctx.settings_changed == 'U') {
        work().set_kind = 'R';
        // The fund is that of the new type in the selected month; with no month selected it is 0.
        work().month_fund = selected_month() > 0 ? month_fund_of_type(work().fund_type, selected_month()) : 0;
    } else {
        screen_ctx.settings_changed = before;
    }
    draw_global_values();
    // Drops the key or click that closed the pop-up, so that the caller does not act on it a
    // second time.
    mouse_buttons = 0;
    last_key = 0;
}

// ---------------------------------------------------------------------------
// [SECTION] the screen and its loop
// ---------------------------------------------------------------------------

bool live_file() { return data_source == kSourceProgramDir; }

void draw_lock_icon() {
    bottom(password_unlocked == 'U' ? kPadlockOpenIcon : kPadlockShutIcon, 400, 66, kRaised);
}
void draw_source_icon() {
    if (live_file())
        bottom(kLiveFileIcon, 566, 66, kRaised);
    else
        bottom(kMonthCopyIcon, 566, 66, kPressed);
}

// The order matters: the file fills the centres' slots, the working copy is taken from the current
// one, and the screen draws the working copy. It is needed whenever the centre, the period or the
// data source has changed.
void reload() {
    read_global_file();
    refresh_working_copy();
    draw_global_values();
}

void save() {
    // write_global_file takes no arguments, so the edits have to be in the centre's own slot
    // before it runs. push_global_to_idsety follows only after a write that succeeded.
    centre_settings[current_centre - 1] = work();
    if (write_global_file() == 1) push_global_to_idsety();
    screen_ctx.settings_changed = 0;
}

void draw_empty_f5_box(int colour) {
    hide_mouse();
    value_box(kF5Box, colour, "", 0, 0, 0);
    show_mouse();
}

// F5: the working copy saved also as the global settings of another centre.
void save_to_other_centre() {
    // Clears the F5 that led here, so that the text field does not begin with it.
    mouse_buttons = 0;
    last_key = 0;
    draw_empty_f5_box(15);
    char buf[8];
    // The field starts with the current centre's number, which the operator overwrites with the
    // target.
    std::snprintf(buf, sizeof buf, "%2d", current_centre);
    std::string text = buf;
    const std::int16_t r = edit_text_field(280, 126, text, 2, gfx::SMALL_FONT, 4, 0, 15, 'N', 'C');
    mouse_buttons = 0;
    last_key = 0;
    const int target = text_to_int(text);
    // The number becomes an index into centre_settings, so anything outside 1 to kCentres ends the
    // step without asking or writing.
    if (r >= 1 && target >= 1 && target <= kCentres) {
        if (ask_yes_no("CHCETE ZAPSAT DO ARCH. ?") == 1) {
            // Only the target's slot is filled. The current centre's slot and settings_changed
            // stay as they were, so edits pending for this centre still wait for their own save.
            centre_settings[target - 1] = work();
            if (write_global_file() == 1) {
                const std::int16_t own = current_centre;
                // push_global_to_idsety takes no centre number, so the target is made the current
                // centre just for this call. The old number must be put back before anything else
                // uses current_centre.
                current_centre = static_cast<std::int16_t>(target);
                push_global_to_idsety();
                current_centre = own;
            }
        } else {
            // The working copy keeps its edits.
            read_global_file();
        }
    }
    draw_empty_f5_box(7);
}

}  // namespace

// A plain signed difference with no turn at midnight: 22:00 and 06:00 give 1320 - 360 = 960.
// update_end only asks whether it is zero.
std::int16_t time_diff(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

std::int16_t text_to_int(const std::string& text) { return parse_field_int(text); }

void update_shift1_end() { update_end(1); }
void update_shift2_end() { update_end(2); }
void update_shift3_end() { update_end(3); }

void draw_settings_screen() {
    hide_mouse();
    whole_screen();
    draw_frame(25, 117, 610, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, 145, 605, 184, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    text_at(130, 145, 15, gfx::TRIPLEX_FONT, 4, "GLOBALNI NASTAVENI");

    // Each label stands four pixels below the top of its box in walk_field (label y 213, box y
    // 209), so the two tables must be changed together. The rows at 233 and 353 are headings with
    // no box.
    static const struct {
        int x, y;
        const char* text;
    } labels[] = {
        {42, 129, "F5-zapsat take do strediska:"}, {42, 193, "Fond pracovni doby-mesicne:"},
        {330, 193, "Typ"},                          {42, 213, "Delka prac.  smen  :"},
        {422, 193, "Smennost      :"},              {422, 213, "Povol So,Ne   :"},
        {422, 238, "Nul.mes.saldo :"},              {42, 233, "Zacatek prac. doby :"},
        {42, 253, "-pevny             :"},          {42, 273, "-pohyblivy         :"},
        {42, 293, "-ihned             :"},          {42, 313, "-krok zaokrouhleni :"},
        {42, 333, "Prichodovy nadcas  :"},          {42, 353, "Konec prac. doby   :"},
        {42, 373, "-pevny             :"},          {42, 393, "-ihned             :"},
        {42, 413, "-krok zaokrouhleni :"},          {42, 433, "Odchodovy nadcas   :"},
    };
    for (const auto& l : labels) text_at(l.x, l.y, 0, gfx::DEFAULT_FONT, 1, l.text);
    gfx::set_color(0);
    gfx::line(32, 230, 607, 230);
    gfx::line(32, 350, 607, 350);
    // These rows hold the left-hand choices and steps (fields 10 to 12 and 16 to 18); the two
    // signs stand either side of the box, which runs from x 210 to 260.
    for (int y : {293, 313, 333, 393, 413, 433}) {
        text_at(200, y, 0, gfx::DEFAULT_FONT, 1, "\x18");
        text_at(263, y, 0, gfx::DEFAULT_FONT, 1, "\x19");
    }
    for (int y : {193, 213, 238}) {
        text_at(540, y, 0, gfx::DEFAULT_FONT, 1, "\x18");
        text_at(600, y, 0, gfx::DEFAULT_FONT, 1, "\x19");
    }
    value_box(kF5Box, 7, "", 0, 0, 0);
    show_mouse();
    bottom(kStopIcon, 595, 66, kRaised);
}

void draw_global_values() {
    settings_entry& e = work();
    hide_mouse();
    const int month = selected_month();
    // Worked out from the fund calendar in memory, not from the stored month_fund, so the box is
    // right only after load_fund_files; with no month selected it shows 0.
    const int fund = month > 0 ? month_fund_of_type(e.fund_type, month) : 0;
    value_box(kFundBox, flag_colour(e.month_fund_flag), settings_time_text(fund, 3), 10, 2, 0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%1d", e.fund_type);
    value_box(kTypeBox, 7, buf, 5, 2, 0);
    // The fields from 19 on have no flag and are always drawn in colour 7.
    for (int n = 1; n <= kWalkFields; ++n) draw_field(n, n >= 19 ? 7 : field_colour(e, n));
    show_mouse();
}

void pick_fund_type() {
    const std::int16_t type = run_fund_type_popup();
    // 0 means that the pop-up was left without a choice. A chosen type sets the mark even when it
    // equals the old one, and fund_type_step relies on this.
    if (type == 0) return;
    work().fund_type = type;
    screen_ctx.settings_changed = 'U';
}

void edit_settings_field() {
    edit_keep_text = 0;
    // Enter with no field open goes to the fund type, which thus acts as the entry before field 1.
    if (last_key == plat::key::kEnter || left_click_in({271, 190, 319, 204}) || left_click_in({361, 190, 379, 204})) {
        fund_type_step();
        return;
    }
    int n = 0;
    if (mouse_buttons == 1)
        for (int k = 1; k <= kWalkFields && n == 0; ++k)
            if (walk_field(k).box.holds(mouse_x, mouse_y)) n = k;
    // The input is used up even when no field was hit, so the main loop has to test its icons and
    // keys before calling this.
    mouse_buttons = 0;
    last_key = 0;
    if (n == 0) return;
    // Tab and Shift-Tab walk through the fields without returning to the main loop. Tab on field
    // 21 ends the walk, Shift-Tab on field 1 steps back to the fund type, and any other ending key
    // stops it.
    for (;;) {
        const std::int16_t r = edit_walk_field(n);
        if (r == kFieldTab) {
            if (n == kWalkFields) return;
            ++n;
        } else if (r == kFieldShiftTab) {
            if (n == 1) {
                fund_type_step();
                return;
            }
            --n;
        } else {
            pause_and_clear_input(200);
            return;
        }
    }
}

// Shows the settings of the current centre and edits them in the working copy. Each pass polls
// once and then offers the input in turn to the icons, the period bar, the keys and last the
// fields. Editing and F5 need both the live file and the open lock; the month copy can only be
// looked at.
void edit_global_settings() {
    mouse_buttons = 0;
    // The centre number less one indexes centre_settings throughout this screen, so without a
    // valid centre nothing is drawn or read.
    if (current_centre <= 0 || current_centre > kCentres) return;

    draw_settings_screen();
    read_global_file();
    refresh_working_copy();
    draw_global_values();
    if (load_codes() == -1) screen_ctx.settings_changed = 'U';  // the default attributes, not yet written
    load_fund_files();
    load_holiday_file();
    // The fund box shows the fund of the calendar just loaded.
    draw_global_values();

    bottom(kWriteIcon, 450, 66, kRaised);
    draw_lock_icon();
    draw_source_icon();

    for (;;) {
        // Cleared just before polling, so each pass acts only on fresh input and a key left by an
        // earlier step is not handled twice.
        last_key = 0;
        mouse_buttons = 0;
        update_clock();
        poll_events();

        // Write icon.
        if (live_file() && left_click_in({451, 67, 473, 86}) && screen_ctx.settings_changed) {
            bottom(kWritePressedIcon, 450, 66, kPressed);
            const std::int16_t answer = ask_yes_no("CHCETE ZAPSAT DO ARCH. ?");
            if (answer == 1) save();
            else if (answer == 0) read_global_file();
            screen_ctx.settings_changed = 0;
            plat::delay_ms(200);
            bottom(kWriteIcon, 450, 66, kRaised);
            refresh_working_copy();
            draw_global_values();
            mouse_buttons = 0;
            last_key = 0;
        }

        // Period bar: only the centre on the live file.
        const std::int16_t periods = live_file() ? 0 : 1;
        const std::int16_t used = handle_period_selectors(periods, periods, 1);
        if (used == 5 || used == 6 || used == 7) reload();

        // SET: the live file or the month copy.
        if (left_click_in({568, 67, 592, 86})) {
            // The source is switched before the icon is drawn and the values are loaded, as
            // draw_source_icon looks at it. The lock shuts on a switch in either direction, so
            // returning to the live file needs the password again.
            data_source = live_file() ? kSourceMonth : kSourceProgramDir;
            password_unlocked = 0;
            draw_lock_icon();
            draw_source_icon();
            reload();
            pause_and_clear_input(200);
        }

        // Padlock.
        if (live_file() && (last_key == plat::key::of('H') || last_key == plat::key::of('h') || left_click_in({401, 67, 423, 84}))) {
            bottom(kPadlockPressedIcon, 400, 66, kPressed);
            mouse_buttons = 0;
            last_key = 0;
            // Any other result leaves the lock as it was, and the icon is then drawn to match.
            if (unlock_with_password() == 1) password_unlocked = 'U';
            draw_lock_icon();
        }

        // F5.
        if (live_file() && password_unlocked == 'U' && last_key == plat::key::kF5) save_to_other_centre();

        // Stop.
        if (mouse_buttons == 2 || last_key == plat::key::kEsc || left_click_in({596, 67, 619, 86})) {
            bottom(kStopIcon, 595, 66, kPressed);
            mouse_buttons = 0;
            last_key = 0;
            // Starts as 0, so that leaving goes ahead without a question when nothing was changed
            // or the month copy is shown.
            std::int16_t answer = 0;
            if (live_file() && screen_ctx.settings_changed) {
                answer = ask_yes_no("CHCETE ZAPSAT DO ARCH. ?");
                if (answer == 1) {
                    save();
                } else if (answer == 0) {
                    // The refused edits are only in the working copy; reading the file again makes
                    // the centres' slots match what is stored.
                    read_global_file();
                    screen_ctx.settings_changed = 0;
                }
            }
            bottom(kStopIcon, 595, 66, kRaised);
            plat::delay_ms(200);
            // 2 keeps the screen open with the edits and their mark intact; every other answer
            // leaves.
            if (answer != 2) {
                screen_ctx.settings_changed = 0;
                break;
            }
        }

        // Must stay last in the pass: it clears last_key and mouse_buttons even when no field was
        // hit, which would hide clicks on the icons and the stop key from the tests above.
        if (password_unlocked == 'U' && live_file()) edit_settings_field();
    }

    // The lock never outlasts the screen, whichever way the operator left it.
    password_unlocked = 0;
    show_memory_status();
    hide_mouse();
    whole_screen();
    // Painting the strip anew removes this screen's icons, which all lie within it, before the
    // period bar is drawn.
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    show_mouse();
    draw_period_bar();
}
