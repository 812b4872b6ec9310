// The ERROR box, the OZNAM notice box and the yes/no question.
//
// [SECTION] shared helpers
// [SECTION] ERROR box
// [SECTION] OZNAM notice box
// [SECTION] yes/no question
#include "ui/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/journal.h"
#include "platform/keys.h"
#include "ui/box_text.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

// ---------------------------------------------------------------------------
// [SECTION] shared helpers
// ---------------------------------------------------------------------------

namespace {

std::function<void(const ErrorBoxShown&)> g_observer;

// The saved screen areas: the error box's (shared with other pop-ups in the
// old program, kept apart here), the notice box's and the question's.
SavedArea g_box_save_area;
SavedArea g_notice_save_area;
bool g_notice_open = false;

constexpr int kRightmost = gfx::kWidth - 1;

// A box is 6 pixels per character of its longest line wider than its frame
// margin; a box that would reach past the screen ends at the screen's edge
// and its texts are cut there.
int box_right(std::size_t longest, int left_part) {
    long right = left_part + 6L * static_cast<long>(longest);
    return static_cast<int>(std::min<long>(right, kRightmost));
}

void set_box_text(int colour, int font, int size) {
    gfx::set_color(colour);
    set_text_style_checked(static_cast<std::int16_t>(font), gfx::HORIZ_DIR, static_cast<std::int16_t>(size));
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
}

[[noreturn]] void end_without_memory_for_notice() {
    gfx::close_graphics();
    std::fputs("Chyba2: malo mista v pamati pro SAVE_SCREEN. \n", stdout);
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace

void set_error_box_observer(std::function<void(const ErrorBoxShown&)> observer) { g_observer = std::move(observer); }
std::function<void(const ErrorBoxShown&)> error_box_observer() { return g_observer; }

// ---------------------------------------------------------------------------
// [SECTION] ERROR box
// ---------------------------------------------------------------------------

void show_error_box(const std::string& icon_path, std::int16_t seconds) {
    if (g_observer) {
        g_observer({err_text1, err_text2, err_text3, err_func, icon_path, seconds});
        return;
    }
    std::size_t longest = std::max({err_text1.size(), err_text2.size(), err_text3.size(), err_func.size()});
    const int right = box_right(longest, 180);

    if (!save_area(150, 150, right, 250, g_box_save_area)) return;  // the failure goes unreported
    {
        gfx::KeepDrawingState keep(false);
        hide_mouse();
        draw_frame(150, 150, static_cast<std::int16_t>(right), 250, 3, 15, 8, gfx::SOLID_FILL, 12, kRaised);
        const int cx1 = 153, cy1 = 153, cx2 = right - 3, cy2 = 247;  // inside the bevel
        set_box_text(14, gfx::TRIPLEX_FONT, 3);
        out_text_in_box(200, 160, "ERROR", cx1, cy1, cx2, cy2);
        set_box_text(14, gfx::SMALL_FONT, 4);
        out_text_in_box(170, 185, err_func, cx1, cy1, cx2, cy2);
        out_text_in_box(170, 200, err_text1, cx1, cy1, cx2, cy2);
        out_text_in_box(170, 215, err_text2, cx1, cy1, cx2, cy2);
        out_text_in_box(170, 230, err_text3, cx1, cy1, cx2, cy2);
        draw_logo_file(icon_path, 160, 156);
        show_mouse();
    }
    plat::present();

    // No poll while the box is up: the clock stands still and a mouse click
    // stays for the next poll. A key is taken straight from the keyboard so
    // that it closes the box and nothing else.
    if (seconds > 0)
        plat::delay_seconds(seconds);
    else
        (void)plat::read_key();

    {
        gfx::KeepDrawingState keep(false);
        hide_mouse();
        restore_area(g_box_save_area);
        show_memory_status();
        show_mouse();
    }
    set_arrow_cursor();
    plat::present();
}

void report_error(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& func,
                  std::int16_t seconds) {
    err_text1 = t1;
    err_text2 = t2;
    err_text3 = t3;
    err_func = func;
    show_error_box(kHourglassIcon, seconds);
}

std::string write_failure_hint() {
    switch (plat::last_file_error()) {
        case plat::FileError::no_space: return "ASI MALO MISTA NA DISKU.";
        case plat::FileError::denied: return "ZAPIS DO SOUBORU ODMITNUT.";
        default: return "STLACTE LIB. KLAVESU";
    }
}

void report_write_failure(const std::string& text1, const std::string& text2, const std::string& func) {
    report_error(text1, text2, write_failure_hint(), func);
    // A save that an unfinished change held up says which.
    report_journal_problems();
}

void report_journal_problems() {
    const std::vector<plat::JournalProblem> problems = plat::journal_problems();
    plat::clear_journal_problems();
    auto what_to_do = [](plat::FileError why) {
        switch (why) {
            case plat::FileError::no_space: return "UVOLNETE MISTO A SPUSTTE ZNOVU";
            case plat::FileError::denied: return "POVOLTE ZAPIS A SPUSTTE ZNOVU";
            default: return "OPRAVTE SOUBOR A SPUSTTE ZNOVU";
        }
    };
    for (const plat::JournalProblem& p : problems) {
        switch (p.kind) {
            case plat::JournalProblemKind::set_aside:
                report_error("NEPLATNY ZURNAL ZMEN ODLOZEN", "DO SOUBORU ZURNAL.ODL", "ZADNY SOUBOR NEBYL ZMENEN",
                             "zurnal.dat");
                break;
            case plat::JournalProblemKind::changed_since:
                report_error("SOUBOR SE ZMENIL PO PRERUSENI", p.place, "ZMENA VYNECHANA, SOUBOR PONECHAN",
                             "zurnal.dat");
                break;
            case plat::JournalProblemKind::cannot_complete:
                report_error("NEDOKONCENA ZMENA SOUBORU", p.place, what_to_do(p.why), "zurnal.dat");
                break;
            case plat::JournalProblemKind::held_up:
                report_error("ZAPIS CEKA NA NEDOKONCENOU ZMENU", p.place, what_to_do(p.why), "zurnal.dat");
                break;
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] OZNAM notice box
// ---------------------------------------------------------------------------

void show_notice_box(const std::string& icon_path) {
    // The title is not counted: a long title is cut at the box's edge.
    std::size_t longest = std::max({note_text1.size(), note_text2.size(), note_text3.size()});
    const int right = box_right(longest, 180);
    {
        gfx::KeepDrawingState keep(false);
        hide_mouse();
        close_notice_box();
        if (!save_area(150, 350, right, 450, g_notice_save_area)) end_without_memory_for_notice();
        g_notice_open = true;
        draw_frame(150, 350, static_cast<std::int16_t>(right), 450, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
        draw_logo_file(icon_path, 160, 360);
        const int cx1 = 152, cy1 = 352, cx2 = right - 2, cy2 = 448;  // inside the bevel
        set_box_text(0, gfx::TRIPLEX_FONT, 3);
        out_text_in_box(200, 360, "OZNAM", cx1, cy1, cx2, cy2);
        set_box_text(0, gfx::SMALL_FONT, 4);
        out_text_in_box(200, 385, note_title, cx1, cy1, cx2, cy2);
        out_text_in_box(170, 400, note_text1, cx1, cy1, cx2, cy2);
        out_text_in_box(170, 415, note_text2, cx1, cy1, cx2, cy2);
        out_text_in_box(170, 430, note_text3, cx1, cy1, cx2, cy2);
        show_mouse();
    }
    set_arrow_cursor();
    show_memory_status();
    plat::present();
}

void close_notice_box() {
    if (!g_notice_open) return;
    gfx::KeepDrawingState keep(false);
    hide_mouse();
    restore_area(g_notice_save_area);
    g_notice_open = false;
    show_mouse();
}

// ---------------------------------------------------------------------------
// [SECTION] yes/no question
// ---------------------------------------------------------------------------

std::int16_t ask_yes_no(const std::string& question) {
    // The click that asked the question must not answer it.
    do poll_events();
    while (mouse_buttons != 0);

    // The box is as wide as the question in the style the caller left in
    // force; a question too wide for the screen is cut at its edge.
    const int w = std::min(gfx::text_width(question), kRightmost - 260);
    const int right = 260 + w;

    SavedArea saved;
    const bool have_area = save_area(240, 200, right, 280, saved);
    frame_inner_outline = 0;  // the question's frames have no inner outline, shown or not
    if (!have_area) {
        plat::delay_ms(200);
        return 0;
    }
    {
        gfx::KeepDrawingState keep(false);
        hide_mouse();
        draw_frame(240, 200, static_cast<std::int16_t>(right), 250, 2, 15, 8, gfx::SOLID_FILL, 4, kRaised);
        draw_frame(243, 220, static_cast<std::int16_t>(w + 257), 247, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
        draw_frame(260, 227, 300, 242, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
        draw_frame(310, 227, 350, 242, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
        set_box_text(14, gfx::SMALL_FONT, 4);
        out_text_in_box(250, 205, question, 242, 202, right - 2, 248);
        set_box_text(0, gfx::SMALL_FONT, 4);
        gfx::out_text_xy(270, 229, "ANO");
        gfx::out_text_xy(320, 229, "NE");
        show_mouse();
    }
    last_key = 0;

    std::int16_t answer = -1;
    while (answer < 0) {
        update_clock();
        poll_events();
        if (last_key == plat::key::of('A') || last_key == plat::key::of('a') || left_click_in({260, 227, 300, 242})) {
            answer = 1;
            mouse_buttons = 0;
        }
        if (last_key == plat::key::of('N') || last_key == plat::key::of('n') || left_click_in({310, 227, 350, 242})) {
            answer = 0;
            mouse_buttons = 0;
        }
        if (mouse_buttons == 2 || last_key == plat::key::kEsc) {
            answer = 2;
            mouse_buttons = 0;
        }
    }

    mouse_buttons = 0;
    last_key = 0;
    {
        gfx::KeepDrawingState keep(false);
        hide_mouse();
        restore_area(saved);
        show_mouse();
    }
    plat::delay_ms(200);
    return answer;
}
