// The worker list "PRACOVNICI" with its search bar.
#include "screens/registers/worker_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screens/month/closing_screen.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/centres.h"
#include "registers/workers.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"


namespace {

// Lists the workers of the current centre and finds them by first name, surname or number.
// show_worker_list resets the search, loads worker_table and loops over the period selectors, the
// event poll, the settings, the code or mask switch, leaving, paging and the search bar. These
// steps share screen_ctx: they change the page start, mode, patterns and highlight there, and the
// drawing functions read most of their state from it. Keys and clicks arrive in last_key and
// mouse_buttons, and a step that takes one normally clears it so that later steps do not act on it
// again.
constexpr int kRows = 16;
constexpr int kFirstNameField = 12, kSurnameField = 16;

void whole_screen() { gfx::set_viewport(0, 0, 639, 479, true); }

void fill(int x1, int y1, int x2, int y2, int colour) {
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
}

void sunken_box(int x1, int y1, int x2, int y2) {
    draw_frame(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
               static_cast<std::int16_t>(y2), 1, 15, 8, gfx::SOLID_FILL, 15, kPressed);
}

// A slot holds a worker when its ordinal number is at least 1. The range test comes first, so a
// position outside the table gives false instead of a bad read.
bool used(int p) { return p >= 0 && p < kWorkerSlots && worker_table[p].ordinal_number >= 1; }

// Modes 2, 3 and 4 search by first name, surname and number. Mode 5 is the plain list and 0 is set
// on leaving, so neither shows a highlight.
bool searching() { return screen_ctx.worker_list_mode >= 2 && screen_ctx.worker_list_mode <= 4; }

// An empty pattern is a full field of blanks with a closing zero, not a zero-length string;
// draw_worker_filters copies the whole width and relies on this. The buffers therefore need 13 and
// 17 bytes.
void blank_names() {
    std::memset(screen_ctx.first_name_pattern, ' ', kFirstNameField);
    screen_ctx.first_name_pattern[kFirstNameField] = 0;
    std::memset(screen_ctx.surname_pattern, ' ', kSurnameField);
    screen_ctx.surname_pattern[kSurnameField] = 0;
}

// Longer text is cut to the field and shorter text is padded: "JAN" in the 12-character field
// becomes JAN and nine blanks. pattern_text later looks for the first of those blanks.
void set_pattern(char* pattern, int field, const std::string& text) {
    std::memset(pattern, ' ', static_cast<std::size_t>(field));
    std::memcpy(pattern, text.data(), text.size() < static_cast<std::size_t>(field) ? text.size() : field);
    pattern[field] = 0;
}

void redraw_rows() {
    hide_mouse();
    draw_worker_rows(screen_ctx.list_top, screen_ctx.worker_code_view);
    show_mouse();
}

void redraw_rows_and_filters() {
    redraw_rows();
    draw_worker_filters();
}

// The centre and the count are stored with the list they belong to, because paging and the count
// box work from list_worker_count and the filter bar from list_centre.
void load_list() {
    screen_ctx.list_centre = static_cast<std::uint8_t>(current_centre);
    editprac(static_cast<std::uint8_t>(current_centre));
    read_stredis_file();
    screen_ctx.list_worker_count = workers_loaded;
}

// Step 1 of the loop and the return from the individual settings.
void reload_list() {
    last_key = 0;
    mouse_buttons = 0;
    load_list();
    // The new list may be shorter than the old one, so a page start kept from before could lie
    // past its end.
    screen_ctx.list_top = 0;
    redraw_rows_and_filters();
}

// The name a matcher compares: the pattern up to its first blank after the
// first character, or the whole field.
std::string pattern_text(const char* pattern, int field) {
    int n = field;
    // The scan starts at 1 so that the text is never empty: comparing zero characters would match
    // every slot. An all-blank pattern gives a single blank, and "DE MOL" is cut to "DE".
    for (int k = 1; k < field; ++k)
        if (pattern[k] == ' ') {
            n = k;
            break;
        }
    return std::string(pattern, pattern + n);
}

// Compares only the length of the typed text, with case significant, so "JAN" finds both "JAN" and
// "JANA". The scan runs over all slots of the table, not just the loaded count, and a negative
// start is taken as 0.
std::int16_t find_by_name(std::int16_t from, const char* pattern, int field, bool first) {
    if (from < 0) from = 0;
    const std::string text = pattern_text(pattern, field);
    for (int p = from; p < kWorkerSlots; ++p) {
        const char* name = first ? worker_table[p].first_name : worker_table[p].surname;
        if (std::strncmp(name, text.c_str(), text.size()) == 0) return static_cast<std::int16_t>(p);
    }
    return -1;
}

// The mode decides which pattern counts, so it has to be set before this is called. Outside the
// three search modes there is no hit.
std::int16_t find_in_mode(std::int16_t from) {
    switch (screen_ctx.worker_list_mode) {
        case 2: return find_worker_by_first_name(from);
        case 3: return find_worker_by_surname(from);
        case 4: return find_worker_by_number(from);
        default: return -1;
    }
}

void show_search_result(std::int16_t hit) {
    // The highlight is stored as position plus one, so a miss (-1) becomes 0, which matches no
    // row.
    screen_ctx.search_highlight = static_cast<std::int16_t>(hit + 1);
    if (hit >= 0) {
        screen_ctx.search_last_found = hit;
        // Rounds down to the start of the page that holds the hit: position 37 gives 37 / 16 = 2
        // and a page start of 32, with the hit in the sixth row. After a miss the page stays where
        // it is.
        screen_ctx.list_top = (hit / kRows) * kRows;
    }
    redraw_rows_and_filters();
}

void icon_press(const char* pressed, const char* raised, int x, int y) {
    bottom(pressed, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kPressed);
    plat::delay_ms(100);
    bottom(raised, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kRaised);
}

// One of the four page icons; true when the list should be redrawn.
bool handle_paging() {
    // Home and End return true even when the page stays the same; the single-page steps return
    // false at the ends of the list and so save a redraw. The icon moves in either case, as an
    // answer to the key or click.
    if (last_key == plat::key::kHome || left_click_in({406, 67, 428, 86})) {
        last_key = 0;
        mouse_buttons = 0;
        icon_press("ico\\vlavod.ico", "ico\\vlavoh.ico", 405, 66);
        screen_ctx.list_top = 0;
        return true;
    }
    if (last_key == plat::key::kEnd || left_click_in({481, 67, 503, 86})) {
        last_key = 0;
        mouse_buttons = 0;
        icon_press("ico\\vpravod.ico", "ico\\vpravoh.ico", 480, 66);
        // The 1 is taken off first so that a full last page is not followed by an empty one: 32
        // workers give 31 / 16 = 1 and start 16, while 40 workers give start 32. An empty list
        // stays at 0.
        screen_ctx.list_top = screen_ctx.list_worker_count > 0 ? ((screen_ctx.list_worker_count - 1) / kRows) * kRows : 0;
        return true;
    }
    if (last_key == plat::key::kPgDn || left_click_in({456, 67, 478, 86})) {
        last_key = 0;
        mouse_buttons = 0;
        icon_press("ico\\vpravo1d.ico", "ico\\vpravo1h.ico", 455, 66);
        // Goes on only if the next page has at least one worker: with 32 workers and start 16, 32
        // < 32 fails and the page stays.
        if (screen_ctx.list_top + kRows < screen_ctx.list_worker_count) {
            screen_ctx.list_top += kRows;
            return true;
        }
        return false;
    }
    if (last_key == plat::key::kPgUp || left_click_in({431, 67, 453, 86})) {
        last_key = 0;
        mouse_buttons = 0;
        icon_press("ico\\vlavo1d.ico", "ico\\vlavo1h.ico", 430, 66);
        if (screen_ctx.list_top >= kRows) {
            screen_ctx.list_top -= kRows;
            return true;
        }
        return false;
    }
    return false;
}

void open_individual_settings() {
    last_key = 0;
    mouse_buttons = 0;
    frame_outer_outline = 0;
    bottom("ico\\idsetd.ico", 510, 66, kPressed);
    data_source = kSourceProgramDir;
    // The settings open on the program directory whatever search is active;
    // the search comes back afterwards.
    const std::int16_t mode = screen_ctx.worker_list_mode;
    screen_ctx.worker_list_mode = 5;
    enter_monthly_closing();
    screen_ctx.worker_list_mode = mode;
    // The month copy is selected again before reload_list reads the register, and the screen is
    // painted before the rows are put on it. The operator comes back to the first page in the code
    // view, since draw_worker_screen resets both.
    data_source = kSourceMonth;
    draw_worker_screen();
    reload_list();
}

// Resets the mode and the centre of the list but leaves the patterns and the highlight;
// show_worker_list clears those on the next entry. The toolbar frame is painted over before the
// period bar is drawn on it.
void leave_list() {
    last_key = 0;
    mouse_buttons = 0;
    bottom(kStopIcon, 595, 66, kPressed);
    screen_ctx.worker_list_mode = 0;
    screen_ctx.list_centre = 0;
    screen_ctx.settings_changed = 0;
    plat::delay_ms(200);
    bottom(kStopIcon, 595, 66, kRaised);
    hide_mouse();
    whole_screen();
    frame_inner_outline = 0;
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    show_mouse();
    show_memory_status();
    draw_period_bar();
    data_source = kSourceMonth;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] matchers
// ---------------------------------------------------------------------------

std::int16_t find_worker_by_first_name(std::int16_t from) {
    return find_by_name(from, screen_ctx.first_name_pattern, kFirstNameField, true);
}

std::int16_t find_worker_by_surname(std::int16_t from) {
    return find_by_name(from, screen_ctx.surname_pattern, kSurnameField, false);
}

// Needs an exact match, unlike the name searches. A pattern of 0 means no number filter, and the
// search bar does not enter mode 4 with it, as 0 would match any slot whose number is 0.
std::int16_t find_worker_by_number(std::int16_t from) {
    if (from < 0) from = 0;
    for (int p = from; p < kWorkerSlots; ++p)
        if (worker_table[p].personal_number == screen_ctx.number_pattern) return static_cast<std::int16_t>(p);
    return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] drawing
// ---------------------------------------------------------------------------

void draw_worker_screen() {
    // The code view goes with the raised kmh icon drawn at the end, so the switch and its icon
    // agree whenever the screen is built.
    screen_ctx.worker_code_view = -1;
    edit_keep_text = 0;
    hide_mouse();
    whole_screen();
    fill(14, 94, 627, 462, 1);
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(25, 117, 610, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, 145, 605, 184, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    draw_text_styled(160, 145, 15, 4, gfx::TRIPLEX_FONT, "PRACOVNICI");
    // The x positions belong with the column lines and the row texts in draw_worker_rows; a column
    // that is moved has to be changed in all of them.
    static const struct {
        int x;
        const char* text;
    } heads[] = {{29, "V"},      {42, "P.C."}, {80, "JMENO"}, {170, "PRIJMENI"},  {285, "EV.C."},
                 {345, "St"},    {365, "G"},   {400, "KOD/MASKA"}, {565, "CHYBA"}};
    for (const auto& hd : heads) default_text(hd.x, 193, 0, hd.text);
    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    show_mouse();
    screen_ctx.list_top = 0;
    draw_worker_list_toolbar();
    hide_mouse();
    whole_screen();
    sunken_box(77, 121, 162, 142);
    sunken_box(165, 121, 277, 142);
    sunken_box(280, 121, 337, 142);
    sunken_box(340, 121, 360, 142);
    show_mouse();
    frame_outer_outline = 1;
    bottom("ico\\kmh.ico", 365, 121, kRaised);
    bottom("ico\\nulh.ico", 395, 121, kRaised);
    bottom("ico\\vh.ico", 28, 121, kRaised);
    bottom("ico\\hladajh.ico", 425, 121, kRaised);
}

// Paints the whole page: the fill also wipes the column lines and touches the double line under
// the heads, so both are drawn again before the rows. The marks, the code column and the count are
// then added by their own functions, which hide and show the pointer themselves.
void draw_worker_rows(std::int32_t top, std::int16_t view) {
    hide_mouse();
    whole_screen();
    fill(28, 207, 607, 447, 7);
    gfx::set_color(8);
    for (int x : {38, 75, 165, 280, 340, 360, 375, 560}) gfx::line(x, 188, x, 447);
    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    char buf[32];
    for (int k = 0; k < kRows; ++k) {
        const std::int32_t p = top + k;
        const int y = 210 + 15 * k;
        if (p >= 0 && p < kWorkerSlots && used(static_cast<int>(p))) {
            const worker_entry& w = worker_table[p];
            // The highlight counts from 1, so position 0 is marked by the value 1. It is ignored
            // outside a search, which lets an old value stay in screen_ctx without effect.
            const int fg = searching() && screen_ctx.search_highlight == p + 1 ? 4 : 0;
            std::snprintf(buf, sizeof buf, "%4d.", w.ordinal_number);
            small_text(43, y, fg, buf);
            small_text(80, y, fg, worker_first_name(w).substr(0, kFirstNameField));
            small_text(170, y, fg, worker_surname(w).substr(0, kSurnameField));
            std::snprintf(buf, sizeof buf, "%7.0f", static_cast<double>(w.personal_number));
            small_text(285, y, fg, buf);
            std::snprintf(buf, sizeof buf, "%2d", w.centre);
            small_text(345, y, fg, buf);
            small_text(365, y, fg, "X");
            int cell = 7, text = 0;
            switch (w.status) {
                case 'N': case 'C': case 'Z': case 'K': cell = 4, text = 14; break;
                case 'V': cell = 2, text = 14; break;
                default: break;  // 'R', ' ' and any unknown status: grey, black
            }
            fill(561, y, 605, y + 13, cell);
            std::snprintf(buf, sizeof buf, "%c", w.status != 0 ? w.status : ' ');
            small_text(580, y, text, buf);
        }
        gfx::set_color(8);
        gfx::line(25, y + 14, 608, y + 14);
    }
    show_mouse();
    draw_worker_marks(top);
    draw_worker_code_column(top, view);
    draw_worker_count();
}

// Clears just the narrow mark cell, so it can be called without redrawing the page. Marks are
// drawn for unused slots too, as there is no test of the ordinal number here.
void draw_worker_marks(std::int32_t top) {
    hide_mouse();
    whole_screen();
    char buf[4];
    for (int k = 0; k < kRows; ++k) {
        const std::int32_t p = top + k;
        if (p < 0 || p >= kWorkerSlots) continue;
        const int y = 210 + 15 * k;
        fill(28, y, 37, y + 12, 7);
        std::snprintf(buf, sizeof buf, "%c", worker_table[p].mark != 0 ? worker_table[p].mark : ' ');
        small_text(30, y, 0, buf);
    }
    show_mouse();
}

// Clears its own column first, so switching between code and mask needs no redraw of the other
// columns. A negative view shows the code bytes, any other value the station mask. An unused slot
// is left blank.
void draw_worker_code_column(std::int32_t top, std::int16_t view) {
    hide_mouse();
    whole_screen();
    char buf[8];
    for (int k = 0; k < kRows; ++k) {
        const std::int32_t p = top + k;
        if (p < 0 || p >= kWorkerSlots) continue;
        const int y = 210 + 15 * k;
        fill(382, y, 550, y + 13, 7);
        if (!used(static_cast<int>(p))) continue;
        const worker_entry& w = worker_table[p];
        if (view < 0) {
            for (int j = 0; j < kPersonalCodeLen; ++j) {
                const unsigned b = w.personal_code[j];
                // Bytes up to 15 get a leading zero so that each takes two digits and the columns
                // line up: 10 prints as "-0a" and 171 as "-ab".
                std::snprintf(buf, sizeof buf, b > 15 ? "-%x" : "-0%x", b);
                small_text(400 + 18 * j, y, 0, buf);
            }
        } else {
            for (int j = 0; j < 16; ++j) {
                // Leaves one free place after every four marks for the slash. For j = 4 the place
                // is 5, so the slash goes to x 432 and the mark to x 440.
                const int place = j + j / 4;
                if (j > 0 && j % 4 == 0) small_text(400 + 8 * (place - 1), y, 0, "/");
                // The leftmost mark is bit 15 and the rightmost bit 0. The two masks are
                // independent: station_mask chooses between X and dash, second_station_mask the
                // colour, so a bit set only in the second mask shows a red dash.
                const std::uint16_t bit = static_cast<std::uint16_t>(1u << (15 - j));
                const int colour = (w.second_station_mask & bit) ? 4 : 0;
                small_text(400 + 8 * place, y, colour, (w.station_mask & bit) ? "X" : "-");
            }
        }
    }
    show_mouse();
}

void draw_worker_count() {
    hide_mouse();
    whole_screen();
    draw_frame(35, 149, 140, 180, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    char buf[16];
    small_text(40, 153, 0, "Pracovniku");
    std::snprintf(buf, sizeof buf, "= %4d", screen_ctx.list_worker_count);
    small_text(100, 153, 0, buf);
    small_text(40, 165, 0, "Maximum");
    std::snprintf(buf, sizeof buf, "= %4d", kWorkerSlots);
    small_text(100, 165, 0, buf);
    show_mouse();
}

// Drawing the sunken boxes again is what removes the old filter text. A number pattern of 0 leaves
// its box empty instead of showing a zero.
void draw_worker_filters() {
    hide_mouse();
    whole_screen();
    sunken_box(77, 121, 162, 142);
    sunken_box(165, 121, 277, 142);
    sunken_box(280, 121, 337, 142);
    sunken_box(340, 121, 360, 142);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", screen_ctx.list_centre);
    small_text(346, 126, 0, buf);
    small_text(83, 126, 0, std::string(screen_ctx.first_name_pattern, kFirstNameField));
    small_text(170, 126, 0, std::string(screen_ctx.surname_pattern, kSurnameField));
    if (screen_ctx.number_pattern != 0) {
        std::snprintf(buf, sizeof buf, "%7.0f", static_cast<double>(screen_ctx.number_pattern));
        small_text(285, 126, 0, buf);
    }
    show_mouse();
}

// ---------------------------------------------------------------------------
// [SECTION] search bar
// ---------------------------------------------------------------------------

std::int16_t search_next_worker(std::int16_t from) {
    // A click that finds nothing must differ from no click at all: the caller stores -1 as the new
    // last position but ignores -5.
    if (!left_click_in({426, 122, 451, 142})) return -5;
    mouse_buttons = 0;
    if (!searching()) return -1;
    bottom("ico\\hladajd.ico", 425, 121, kPressed);
    const std::int16_t hit = find_in_mode(from);
    screen_ctx.search_highlight = static_cast<std::int16_t>(hit + 1);
    // A miss returns to the first page, and the stored -1 makes the next click start from 0, so
    // the search goes round. With matches at 5 and 20, clicks after the first hit give 20, then no
    // hit, then 5 again.
    screen_ctx.list_top = hit >= 0 ? (hit / kRows) * kRows : 0;
    redraw_rows();
    bottom("ico\\hladajh.ico", 425, 121, kRaised);
    return hit;
}

void handle_worker_search_bar() {
    if (left_click_in({397, 122, 419, 142})) {
        // The click is left for the others: the reset is the same again.
        bottom("ico\\nulh.ico", 395, 121, kPressed);
        // Leaving search mode before the rows are redrawn is what removes the highlight, since
        // search_highlight itself keeps its value.
        screen_ctx.worker_list_mode = 5;
        blank_names();
        screen_ctx.number_pattern = 0;
        draw_worker_filters();
        screen_ctx.list_top = 0;
        redraw_rows();
        bottom("ico\\nulh.ico", 395, 121, kRaised);
        return;
    }

    const bool first = left_click_in({78, 122, 161, 142}), surname = left_click_in({166, 122, 276, 142});
    if (first || surname) {
        mouse_buttons = 0;
        // A new name starts a new search, so the next-hit icon must not go on from a hit of the
        // previous one.
        screen_ctx.search_last_found = -1;
        char* pattern = first ? screen_ctx.first_name_pattern : screen_ctx.surname_pattern;
        const int field = first ? kFirstNameField : kSurnameField;
        hide_mouse();
        whole_screen();
        if (first)
            fill(79, 123, 160, 140, 15);
        else
            fill(167, 123, 275, 140, 15);
        show_mouse();
        set_pattern(pattern, field, "");
        std::string text(static_cast<std::size_t>(field), ' ');
        const std::int16_t r = edit_text_field(first ? 83 : 170, 127, text, static_cast<std::int16_t>(field),
                                               gfx::SMALL_FONT, 4, 0, 15, 'M', 'Z');
        // Just one filter is active at a time, so both names and the number are cleared before the
        // typed name is written back. Done after set_pattern below, this would erase the new name.
        blank_names();
        screen_ctx.number_pattern = 0;
        if (r == -1) {
            screen_ctx.worker_list_mode = 5;
            redraw_rows_and_filters();
            return;
        }
        set_pattern(pattern, field, text);
        screen_ctx.worker_list_mode = static_cast<std::int16_t>(first ? 2 : 3);
        // The pattern and the mode must both be in place here, because find_in_mode picks its
        // matcher by the mode and the matcher reads the pattern.
        show_search_result(find_in_mode(0));
        return;
    }

    if (left_click_in({281, 122, 336, 142})) {
        mouse_buttons = 0;
        hide_mouse();
        whole_screen();
        fill(282, 123, 335, 140, 15);
        show_mouse();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%7.0f", static_cast<double>(screen_ctx.number_pattern));
        std::string text = buf;
        screen_ctx.list_top = 0;
        blank_names();
        const std::int16_t r = edit_text_field(285, 127, text, 7, gfx::SMALL_FONT, 4, 0, 15, 'N', 'C');
        // strtol skips the leading blanks of the right-aligned field, so "   1234" gives 1234, and
        // text without digits gives 0. An entry of 0 is treated like a cancelled edit and returns
        // to the plain list. Seven characters cannot exceed the 32-bit pattern.
        const long value = r == -1 ? 0 : std::strtol(text.c_str(), nullptr, 10);
        if (r == -1 || value == 0) {
            screen_ctx.worker_list_mode = 5;
            screen_ctx.number_pattern = 0;
            screen_ctx.search_last_found = -1;
            redraw_rows_and_filters();
            return;
        }
        screen_ctx.number_pattern = static_cast<std::int32_t>(value);
        screen_ctx.worker_list_mode = 4;
        show_search_result(find_in_mode(0));
        return;
    }

    // Starts one past the last hit so that the same worker is not found again; after a miss or a
    // reset to -1 that is position 0.
    const std::int16_t r = search_next_worker(static_cast<std::int16_t>(screen_ctx.search_last_found + 1));
    if (r != -5) screen_ctx.search_last_found = r;
}

// ---------------------------------------------------------------------------
// [SECTION] screen
// ---------------------------------------------------------------------------

void show_worker_list(std::int16_t) {
    month_scope = 0;
    data_source = kSourceMonth;
    show_memory_status();
    // The search state is set before anything is drawn, because the rows and the filter bar read
    // it. list_top and the code view are left to draw_worker_screen, which therefore has to run
    // before redraw_rows.
    screen_ctx.search_last_found = -1;
    screen_ctx.search_highlight = 0;
    screen_ctx.worker_list_mode = 5;
    blank_names();
    screen_ctx.number_pattern = 0;
    load_list();

    draw_worker_screen();
    redraw_rows();
    worker_scan_limit = 2016;
    draw_worker_filters();

    for (;;) {
        update_clock();
        if (handle_period_selectors(1, 1, 1) >= 5) reload_list();

        poll_events();

        if (last_key == plat::key::of('S') || last_key == plat::key::of('s') || left_click_in({511, 67, 536, 86})) {
            // In a search the settings open only while the list has a centre other than 0; the
            // plain list opens them regardless.
            if (screen_ctx.worker_list_mode == 5 || screen_ctx.list_centre != 0) open_individual_settings();
            last_key = 0;
            mouse_buttons = 0;
        }

        const bool toggle = left_click_in({366, 122, 388, 142});
        if (toggle || last_key == plat::key::of('K') || last_key == plat::key::of('k') || last_key == plat::key::of('M') || last_key == plat::key::of('m')) {
            // The icon flips the current view, while the keys name one: K is the code and M the
            // mask, so pressing the same key twice changes nothing.
            const bool mask = toggle ? screen_ctx.worker_code_view < 0 : (last_key == plat::key::of('M') || last_key == plat::key::of('m'));
            last_key = 0;
            mouse_buttons = 0;
            screen_ctx.worker_code_view = static_cast<std::int16_t>(mask ? 1 : -1);
            frame_outer_outline = 1;
            if (mask)
                bottom("ico\\kmd.ico", 365, 121, kPressed);
            else
                bottom("ico\\kmh.ico", 365, 121, kRaised);
            draw_worker_code_column(screen_ctx.list_top, screen_ctx.worker_code_view);
            plat::delay_ms(100);
        }

        // Tested before paging and the search bar, and it returns at once, so nothing of the list
        // is drawn over the screen that leave_list has restored.
        if (last_key == plat::key::kEsc || mouse_buttons == 2 || left_click_in({596, 67, 619, 86})) {
            leave_list();
            return;
        }

        if (handle_paging()) redraw_rows();

        handle_worker_search_bar();
    }
}
