// The screen "KODY DOCHAZKY" and the code picker.
#include "screens/registers/code_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/codes.h"
#include "screens/registers/register_view.h"
#include "screens/registers/worker_list.h"
#include "reports/code_list.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

constexpr const char* kTableSwitchUp = "ico\\pckodyh.ico";    // terminal codes shown
constexpr const char* kTableSwitchDown = "ico\\pckodyd.ico";  // PC codes shown
constexpr const char* kPrintUp = "ico\\tlach.ico";
constexpr const char* kPrintDown = "ico\\tlacd.ico";
constexpr const char* kCloseIcon = "ico\\oknie.ico";

constexpr const char* kSaveQuestion = "CHCETE ZAPSAT DO ARCH. ?";

constexpr int kBandTop = 145, kBandBottom = 184;
constexpr int kRowTop = 210, kRowHeight = 15;

int table_base() { return screen_ctx.code_screen_table == 5 ? kTerminalCodes : 0; }
int row_y(int r) { return kRowTop + kRowHeight * r; }

void whole_screen() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }

// The title's cell starts at the band's top edge; the capitals stand in the
// middle of the band.
void draw_title(const char* title, int x) {
    draw_text_styled(static_cast<std::int16_t>(x), kBandTop, 15, 4, gfx::TRIPLEX_FONT, title);
}

void draw_lock_icon() {
    bottom(password_unlocked == 'U' ? kPadlockOpenIcon : kPadlockShutIcon, 500, 66, kRaised);
}

void draw_screen() {
    whole_screen();
    draw_frame(25, 117, 620, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, kBandTop, 605, kBandBottom, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    draw_title("KODY DOCHAZKY", 180);
    gfx::set_color(0);
    gfx::line(28, 204, 618, 204);
    gfx::line(28, 206, 618, 206);
    struct Head {
        int x;
        const char* text;
    };
    static const Head heads[] = {
        {29, "KOD"},  {60, "PLNY NAZEV"},  {185, "ZKRAT."}, {235, "TYP"}, {265, "REP"}, {295, "OML"},
        {327, "KOD"}, {360, "PLNY NAZEV"}, {485, "ZKRAT."}, {535, "TYP"}, {565, "REP"}, {595, "OML"},
    };
    for (const Head& h : heads) draw_text_styled(static_cast<std::int16_t>(h.x), 193, 0, 1, gfx::DEFAULT_FONT, h.text);
}

void draw_column_lines() {
    gfx::set_color(0);
    for (int x : {55, 181, 230, 260, 290, 320, 321, 322, 355, 481, 530, 560, 590}) gfx::line(x, 188, x, 447);
}

void draw_row(int index) {
    // index 0..23 within the shown table: 0..15 left half, 16..23 right half.
    const code_entry& c = code_table[table_base() + index];
    const bool left = index < 16;
    const int y = row_y(left ? index : index - 16);
    const int dx = left ? 0 : 300;
    char buf[32];
    std::snprintf(buf, sizeof buf, left ? "%2d." : "%3d.", table_base() + index + 1);
    const auto Y = static_cast<std::int16_t>(y);
    draw_text_styled(static_cast<std::int16_t>(30 + dx), Y, 0, 4, gfx::SMALL_FONT, buf);
    std::snprintf(buf, sizeof buf, "%.20s", c.full_name);
    draw_text_styled(static_cast<std::int16_t>(60 + dx), Y, 0, 4, gfx::SMALL_FONT, buf);
    std::snprintf(buf, sizeof buf, "%.5s", c.abbrev);
    draw_text_styled(static_cast<std::int16_t>(184 + dx), Y, 0, 4, gfx::SMALL_FONT, buf);
    draw_text_styled(static_cast<std::int16_t>(245 + dx), Y, 0, 4, gfx::SMALL_FONT, std::string(1, c.kind));
    draw_text_styled(static_cast<std::int16_t>(275 + dx), Y, 0, 4, gfx::SMALL_FONT, std::string(1, c.repeat));
    draw_text_styled(static_cast<std::int16_t>(305 + dx), Y, 0, 4, gfx::SMALL_FONT, std::string(1, c.excuse_class));
}

// ---- cell editing ----

enum class Cell { None, FullName, Abbrev, Kind, Repeat, Excuse };

struct CellSpot {
    Cell cell = Cell::None;
    int index = -1;       // within the shown table
    int x1 = 0, x2 = 0;   // the hit bounds (exclusive), painted inside
    int text_x = 0;
};

CellSpot cell_at(int x, int y) {
    CellSpot s;
    if (!(y > 210 && y < 450)) return s;
    const int r = (y - kRowTop) / kRowHeight;
    struct Range {
        Cell cell;
        int x1, x2, text_x;
    };
    // Left half, then right half (x2 of the right OML cell is inclusive 619).
    static const Range left[] = {{Cell::FullName, 56, 180, 60},
                                 {Cell::Abbrev, 182, 229, 184},
                                 {Cell::Kind, 230, 260, 245},
                                 {Cell::Repeat, 261, 289, 275},
                                 {Cell::Excuse, 291, 319, 305}};
    static const Range right[] = {{Cell::FullName, 356, 480, 360},
                                  {Cell::Abbrev, 482, 529, 484},
                                  {Cell::Kind, 531, 559, 545},
                                  {Cell::Repeat, 561, 589, 575},
                                  {Cell::Excuse, 591, 620, 605}};
    for (const Range& g : left)
        if (x > g.x1 && x < g.x2 && r <= 15) return CellSpot{g.cell, r, g.x1, g.x2, g.text_x};
    for (const Range& g : right)
        if (x > g.x1 && x < g.x2 && r <= 7) return CellSpot{g.cell, 16 + r, g.x1, g.x2, g.text_x};
    return s;
}

void paint_cell(const CellSpot& s, int colour) {
    const int r = s.index < 16 ? s.index : s.index - 16;
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(s.x1 + 1, row_y(r), s.x2 - 1, row_y(r) + 12);
}

void store_text(char* field, std::size_t cap, const std::string& text) {
    std::memset(field, 0, cap);
    std::memcpy(field, text.data(), text.size() < cap - 1 ? text.size() : cap - 1);
}

// Edits the text cell of s and, on Tab or Shift-Tab, the same cell of the
// next or previous row of the same half.
void edit_text_cell(CellSpot s) {
    for (;;) {
        code_entry& c = code_table[table_base() + s.index];
        const bool full = s.cell == Cell::FullName;
        const int len = full ? 20 : 5;
        char* field = full ? c.full_name : c.abbrev;
        const std::size_t cap = full ? sizeof c.full_name : sizeof c.abbrev;
        const int r = s.index < 16 ? s.index : s.index - 16;

        mouse_buttons = 0;
        hide_mouse();
        paint_cell(s, 15);
        show_mouse();
        std::string text(field, strnlen(field, static_cast<std::size_t>(len)));
        const std::int16_t how = edit_text_field(static_cast<std::int16_t>(s.text_x), static_cast<std::int16_t>(row_y(r)),
                                                 text, static_cast<std::int16_t>(len), gfx::SMALL_FONT, 4, 0, 15, 'N',
                                                 'Z');
        if (how == 1 || how == 2 || how == 3) {
            store_text(field, cap, text.substr(0, static_cast<std::size_t>(len)));
            screen_ctx.settings_changed = 'U';
        }
        plat::delay_ms(100);
        mouse_buttons = 0;
        whole_screen();
        hide_mouse();
        paint_cell(s, 7);
        char buf[32];
        std::snprintf(buf, sizeof buf, full ? "%.20s" : "%.5s", field);
        draw_text_styled(static_cast<std::int16_t>(s.text_x), static_cast<std::int16_t>(row_y(r)), 14, 4,
                         gfx::SMALL_FONT, buf);
        show_mouse();

        const int last_row = s.index < 16 ? 15 : 23;
        const int first_row = s.index < 16 ? 0 : 16;
        if (how == 2 && s.index < last_row) {
            ++s.index;
        } else if (how == 3 && s.index > first_row) {
            --s.index;
        } else {
            return;
        }
    }
}

void change_attribute(const CellSpot& s) {
    code_entry& c = code_table[table_base() + s.index];
    char* value = nullptr;
    switch (s.cell) {
        case Cell::Kind:
            value = &c.kind;
            *value = *value == 'O' ? 'P' : *value == 'P' ? '-' : *value == '-' ? 'O' : 'P';
            break;
        case Cell::Repeat:
            value = &c.repeat;
            *value = *value == 'R' ? '-' : 'R';
            break;
        case Cell::Excuse:
            value = &c.excuse_class;
            *value = *value == '-' ? 'Z' : *value == 'Z' ? 'S' : '-';
            // The terminal arrival and departure that the record editor gives
            // its own records never carry an excuse class.
            if (screen_ctx.code_screen_table == 0 && (s.index == 14 || s.index == 15)) *value = '-';
            break;
        default:
            return;
    }
    mouse_buttons = 0;
    const int r = s.index < 16 ? s.index : s.index - 16;
    hide_mouse();
    paint_cell(s, 15);
    draw_text_styled(static_cast<std::int16_t>(s.text_x), static_cast<std::int16_t>(row_y(r)), 1, 4, gfx::SMALL_FONT,
                     std::string(1, *value));
    show_mouse();
    screen_ctx.settings_changed = 'U';
    plat::delay_ms(200);
}

void redraw_list() {
    hide_mouse();
    draw_code_list(0);
    show_mouse();
}

void write_title(const char* title) {
    hide_mouse();
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(40, 148, 520, 181);
    draw_title(title, 160);
    show_mouse();
}

void switch_table() {
    if (screen_ctx.code_screen_table == 0 && data_source == kSourceProgramDir) {
        if (screen_ctx.settings_changed != 0 && ask_yes_no(kSaveQuestion) == 1) write_kodydpc_file();
        screen_ctx.settings_changed = 0;
        hide_mouse();
        bottom(kTableSwitchDown, 530, 155, kPressed);
        show_mouse();
        write_title("PC-KODY DOCHAZKY");
        screen_ctx.code_screen_table = 5;
        // Unsaved attribute changes are dropped here.
        if (read_kodydpc_file() == -1) screen_ctx.settings_changed = 'U';
    } else {
        if (data_source == kSourceProgramDir && screen_ctx.settings_changed != 0 && ask_yes_no(kSaveQuestion) == 1) write_kodydpc_file();
        screen_ctx.settings_changed = 0;
        hide_mouse();
        bottom(kTableSwitchUp, 530, 155, kRaised);
        show_mouse();
        write_title("   KODY DOCHAZKY");
        screen_ctx.code_screen_table = 0;
        read_kodyd_file();
    }
    redraw_list();
    mouse_buttons = 0;
    plat::delay_ms(200);
}

void close_picker(SavedArea& under) {
    hide_mouse();
    restore_area(under);
    show_mouse();
}

}  // namespace

void draw_code_list(std::int16_t first) {
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(28, 207, 617, 447);
    for (int k = 0; k < 16; ++k) {
        gfx::set_color(8);
        gfx::line(28, row_y(k) + 14, 319, row_y(k) + 14);
    }
    for (int i = first < 0 ? 0 : first; i < kTerminalCodes; ++i) draw_row(i);
    draw_column_lines();
}

void edit_code_cell() {
    if (password_unlocked != 'U' || mouse_buttons != 1) return;
    const CellSpot s = cell_at(mouse_x, mouse_y);
    if (s.cell == Cell::None) return;
    // The terminal codes' full names belong to the code register.
    if (s.cell == Cell::FullName && screen_ctx.code_screen_table != 5) return;
    if (s.cell == Cell::FullName || s.cell == Cell::Abbrev)
        edit_text_cell(s);
    else
        change_attribute(s);
}

void edit_attendance_codes() {
    data_source = kSourceMonth;
    screen_ctx.code_screen_table = 0;
    mouse_buttons = 0;
    // The list position shared with the worker list and the passage browser
    // starts again from the top.
    screen_ctx.list_top = 0;

    hide_mouse();
    draw_screen();
    show_mouse();
    show_memory_status();
    draw_period_bar();
    hide_mouse();
    bottom(kStopIcon, 595, 66, kRaised);
    bottom(kTableSwitchUp, 530, 155, kRaised);
    draw_lock_icon();
    draw_register_source_icon();
    show_mouse();

    screen_ctx.settings_changed = 0;
    if (read_kodydpc_file() == -1) screen_ctx.settings_changed = 'U';
    read_kodyd_file();
    redraw_list();

    for (;;) {
        update_clock();
        poll_events();

        if (data_source == kSourceProgramDir && left_click_in(Rect{501, 66, 525, 87}.inner())) {
            frame_outer_outline = 0;
            hide_mouse();
            bottom(kPadlockPressedIcon, 500, 66, kPressed);
            show_mouse();
            if (unlock_with_password() == 1) password_unlocked = 'U';
            hide_mouse();
            draw_lock_icon();
            show_mouse();
            mouse_buttons = 0;
        }

        if (left_click_in(Rect{530, 155, 570, 173}.inner())) switch_table();

        const std::int16_t periods = data_source != kSourceProgramDir ? 1 : 0;
        if (handle_period_selectors(periods, periods, 0) >= 0) {
            read_kodyd_file();
            redraw_list();
        }

        if (left_click_in(Rect{567, 66, 593, 87}.inner())) {
            data_source = data_source == kSourceProgramDir ? kSourceMonth : kSourceProgramDir;
            password_unlocked = 0;
            hide_mouse();
            draw_register_source_icon();
            draw_lock_icon();
            show_mouse();
            read_kodyd_file();
            redraw_list();
            mouse_buttons = 0;
            last_key = 0;
            plat::delay_ms(200);
        }

        if (left_click_in(Rect{101, 5, 125, 26}.inner())) {
            frame_outer_outline = 1;
            hide_mouse();
            bottom(kPrintDown, 101, 5, kPressed);
            show_mouse();
            tlac_kody_doch();
            hide_mouse();
            bottom(kPrintUp, 101, 5, kRaised);
            show_mouse();
            frame_outer_outline = 0;
            mouse_buttons = 0;
        }

        if (mouse_buttons == 2 || last_key == plat::key::kEsc || left_click_in(Rect{595, 66, 620, 87}.inner())) {
            hide_mouse();
            bottom(kStopIcon, 595, 66, kPressed);
            show_mouse();
            mouse_buttons = 0;
            last_key = 0;
            if (screen_ctx.settings_changed != 0 && data_source == kSourceProgramDir) {
                const std::int16_t answer = ask_yes_no(kSaveQuestion);
                if (answer == 2) {
                    hide_mouse();
                    bottom(kStopIcon, 595, 66, kRaised);
                    show_mouse();
                    plat::delay_ms(200);
                    continue;
                }
                if (answer == 1)
                    write_kodydpc_file();
                else
                    read_kodyd_file();
                screen_ctx.settings_changed = 0;
            }
            hide_mouse();
            bottom(kStopIcon, 595, 66, kRaised);
            show_mouse();
            plat::delay_ms(200);
            screen_ctx.settings_changed = 0;
            show_memory_status();
            frame_outer_outline = 1;
            frame_inner_outline = 0;
            hide_mouse();
            whole_screen();
            draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
            show_mouse();
            draw_period_bar();
            password_unlocked = 0;
            return;
        }

        if (data_source == kSourceProgramDir) edit_code_cell();
    }
}

void draw_code_popup_rows(std::int16_t table) {
    const int base = table == 5 ? kTerminalCodes : 0;
    whole_screen();
    gfx::set_color(0);
    gfx::line(375, 207, 375, 448);
    char buf[48];
    for (int i = 0; i < kTerminalCodes; ++i) {
        const bool left = i < 16;
        const int y = row_y(left ? i : i - 16);
        std::snprintf(buf, sizeof buf, "%2d-%s", base + i + 1, code_table[base + i].full_name);
        draw_text_styled(static_cast<std::int16_t>(left ? 208 : 378), static_cast<std::int16_t>(y), 0, 4,
                         gfx::SMALL_FONT, buf);
        if (left) {
            gfx::set_color(8);
            gfx::line(205, y + 14, 542, y + 14);
        }
    }
}

std::int16_t pick_attendance_code(std::int16_t table) {
    SavedArea under;
    if (!save_area(190, 180, 550, 455, under)) return -2;

    hide_mouse();
    whole_screen();
    draw_frame(201, 185, 549, 453, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(204, 188, 546, 205);
    frame_inner_outline = 0;
    draw_frame(204, 207, 545, 450, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_text_styled(410, 190, 14, 4, gfx::SMALL_FONT, "KODY DOCHAZKY");
    frame_outer_outline = 0;
    bottom(kCloseIcon, 533, 190, kRaised);
    draw_code_popup_rows(table);
    show_mouse();
    show_memory_status();

    for (;;) {
        poll_events();
        if (left_click_in(Rect{205, 207, 544, 447}.inner())) {
            int index = (mouse_y - kRowTop) / kRowHeight;
            if (mouse_x > 374) index += 16;
            if (index < kTerminalCodes) {
                mouse_buttons = 0;
                last_key = 0;
                close_picker(under);
                return static_cast<std::int16_t>(index);
            }
        }
        if (mouse_buttons == 2 || last_key == plat::key::kEsc || left_click_in(Rect{533, 190, 544, 201}.inner())) {
            plat::delay_ms(200);
            mouse_buttons = 0;
            last_key = 0;
            close_picker(under);
            return -2;
        }
    }
}
