#include "shell/main_screen.h"
#include "shell/register_dispatch.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "export/dbf_config.h"
#include "month/closing_state.h"
#include "screens/month/closing_screen.h"
#include "screens/month/passage_browser.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/journal.h"
#include "platform/keys.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/period.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "screens/ui/register_menu.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

std::function<void(const char*)> g_action_observer;

// Does nothing while no observer is set. The actions call it just before they enter their screen,
// so the observer runs with the icon already drawn pressed.
void reached(const char* action) {
    if (g_action_observer) g_action_observer(action);
}

void whole_screen(bool clip) { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, clip); }

// ---- the icon bar ----
constexpr const char* kMenuUp = "ico\\menoh.ico";
constexpr const char* kMenuDown = "ico\\menod.ico";
constexpr const char* kBrowseUp = "ico\\prezerh.ico";
constexpr const char* kBrowseDown = "ico\\prezerd.ico";
constexpr const char* kClosingUp = "ico\\mesacuzh.ico";
constexpr const char* kClosingDown = "ico\\mesacuzd.ico";
constexpr const char* kPrintUp = "ico\\tlach.ico";
constexpr const char* kDbfUp = "ico\\dbfh.ico";

// The register menu; its items' screens are opened by open_register_screen.
std::int16_t open_register_menu() {
    reached("menu");
    return show_register_menu();
}

void monthly_closing_action() {
    month_scope = 'U';
    data_source = kSourceClosing;
    last_key = 0;
    mouse_buttons = 0;
    frame_outer_outline = 1;
    bottom(kClosingDown, 74, 5, kPressed);
    reached("closing");
    enter_monthly_closing();
    frame_outer_outline = 1;
    bottom(kClosingUp, 74, 5, kRaised);
    clear_work_area();
    hint_context = 0;
    draw_period_bar();
}

void register_menu_action() {
    last_key = 0;
    frame_outer_outline = 1;
    bottom(kMenuDown, 20, 5, kPressed);
    month_scope = 0;
    for (;;) {
        clear_work_area();
        hint_context = -5;
        screen_ctx.last_menu_choice = open_register_menu();
        hint_context = 1;
        if (screen_ctx.last_menu_choice == -1) break;
        open_register_screen(screen_ctx.last_menu_choice);
    }
    month_scope = 'U';
    password_unlocked = 0;
    frame_outer_outline = 1;
    bottom(kMenuUp, 20, 5, kRaised);
    clear_work_area();
    hint_context = 0;
    draw_period_bar();
}

// Unlike the other two actions, this one leaves month_scope as it finds it and does not clear the
// work area itself.
void browse_action() {
    hint_context = 4;
    last_key = 0;
    bottom(kBrowseDown, 47, 5, kPressed);
    reached("browse");
    run_browse_screen();
    frame_outer_outline = 1;
    bottom(kBrowseUp, 47, 5, kRaised);
    plat::delay_ms(100);
    hint_context = 0;
    draw_period_bar();
}

// Ends only the graphics. The backend and the directory lock are released by run_program once the
// loop has returned.
void shutdown() {
    bottom(kStopIcon, 600, 5, kPressed);
    memory_display_on = 0;
    note_title = "Main";
    note_text1 = "         DEKUJI";
    note_text2 = "    Ukoncuji program    ";
    note_text3 = "";
    show_notice_box(kHourglassIcon);
    plat::delay_ms(300);
    close_notice_box();
    gfx::close_graphics();
}

// memory_display_on holds 'U' for on and 0 for off. Both branches zero mouse_buttons, so the click
// that switched the display is not taken for another one.
void toggle_memory_display() {
    if (memory_display_on != 'U') {
        mouse_buttons = 0;
        memory_display_on = 'U';
        show_memory_status();
        plat::delay_ms(100);
    } else {
        mouse_buttons = 0;
        memory_display_on = 0;
        hide_mouse();
        gfx::set_fill_style(gfx::SOLID_FILL, 3);
        // From row 12: the tops of the "MEM" line's letters stand there, above
        // the blue box, and would stay on the desktop otherwise.
        gfx::bar(473, 12, 571, 32);
        show_mouse();
        // The bar above has wiped columns 473 to 571, where both logos stand, and also the right
        // edge of the top panel at x = 473. The panel's grey fill in turn covers its contents, so
        // the date, time and period boxes must come after it.
        draw_logo_file(kLogo1, 490, 13);
        draw_logo_file(kLogo2, 526, 13);
        draw_top_panel();
        draw_date_time_panel();
        draw_period_info_box();
        plat::delay_ms(50);
    }
}

}  // namespace

void set_main_action_observer(std::function<void(const char*)> observer) { g_action_observer = std::move(observer); }

void note_main_action(const char* action) { reached(action); }

// ---- graphics and text ----

std::int16_t ignore_critical_error() { return 0; }

void set_palette() {
    struct Entry {
        int reg, r, g, b;
    };
    // Components run from 0 to 63. In the standard VGA 16-colour mapping colours 1 to 5 and 7 use
    // the register of the same number, colour 6 uses 20 and colours 8 to 15 use 56 to 63; colour
    // 14, for example, is changed through register 62. Colour 0 is not in the table and keeps its
    // value.
    static const Entry table[15] = {
        {1, 0, 0, 42},   {2, 0, 42, 0},   {3, 0, 42, 58},   {4, 52, 0, 21},   {5, 42, 0, 42},
        {20, 60, 31, 0}, {7, 42, 42, 42}, {56, 27, 27, 27}, {57, 6, 6, 63},   {58, 0, 53, 0},
        {59, 21, 63, 63}, {60, 63, 16, 16}, {61, 48, 48, 63}, {62, 63, 63, 0}, {63, 57, 57, 57},
    };
    for (const Entry& e : table) gfx::set_dac_register(e.reg, e.r, e.g, e.b);
}

// ---- the main screen ----

void draw_top_panel() {
    frame_inner_outline = 0;
    frame_outer_outline = 1;
    hide_mouse();
    draw_frame(247, 5, 473, 54, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(400, 8, 470, 48, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(405, 13, 465, 43);
    show_mouse();
    // Nothing more is drawn here: fill, font and colour stay in force for whatever the caller
    // draws next. The two outline switches set at the top also keep their values.
    gfx::set_fill_style(gfx::SOLID_FILL, 1);
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_color(15);
}

void draw_desktop() {
    hide_mouse();
    whole_screen(false);
    frame_inner_outline = 1;
    draw_frame(10, 60, 630, 465, 3, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    draw_top_panel();
    frame_inner_outline = 0;
    // The grey strip lies on the top rows of the large panel, so it has to be drawn after it.
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    show_mouse();
}

void draw_main_icon_bar() {
    whole_screen(true);
    bottom(kMenuUp, 20, 5, kRaised);
    bottom(kBrowseUp, 47, 5, kRaised);
    bottom(kClosingUp, 74, 5, kRaised);
    bottom(kPrintUp, 101, 5, kRaised);
    bottom(kDbfUp, 128, 5, kRaised);
    bottom(kStopIcon, 600, 5, kRaised);
}

void clear_work_area() {
    hide_mouse();
    gfx::set_fill_style(gfx::SOLID_FILL, 1);
    // Starts one row below the grey strip, which ends at 93, and stays inside the desktop's frame,
    // so neither needs redrawing. The colour is the desktop's own fill.
    gfx::bar(14, 94, 627, 462);
    show_mouse();
}

// The grey screen in its raised frame, the two logos and the desktop: the
// ground both the start-up and every redraw of the main screen lay first.
static void draw_main_ground() {
    whole_screen(true);
    hide_mouse();
    gfx::set_fill_style(gfx::SOLID_FILL, 8);
    gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    frame_inner_outline = 0;
    frame_outer_outline = 1;
    draw_frame(0, 0, 639, 479, 2, 15, 8, gfx::SOLID_FILL, 3, kRaised);
    show_mouse();
    draw_logo_file(kLogo1, 490, 13);
    draw_logo_file(kLogo2, 526, 13);
    draw_desktop();
}

// A complete repaint that keeps the period selection, whereas start_main_screen initialises it.
void draw_main_screen() {
    draw_main_ground();
    draw_date_time_panel();
    gfx::set_color(14);
    draw_main_icon_bar();
    draw_period_info_box();
    draw_period_bar();
}

// ---- start-up, loop, shutdown ----

void start_main_screen() {
    worker_scan_limit = 2016;
    workers_loaded = 2016;
    current_centre = 1;
    screen_ctx.last_menu_choice = -1;
    // Ctrl-Break checking: the host has no break key of DOS's kind.
    mouse_buttons = 0;
    frame_inner_outline = 1;
    frame_outer_outline = 1;
    hint_context = 0;
    memory_display_on = 0;
    show_mouse();
    set_mouse_range();
    set_palette();
    set_default_messages();

    draw_main_ground();
    show_mouse();
    set_mouse_range();
    set_arrow_cursor();
    draw_date_time_panel();
    // The critical-error handler: every file service reports its failure to
    // its caller (ignore_critical_error's answer), nothing prompts.

    gfx::set_color(14);
    draw_main_icon_bar();

    hint_context = 0;
    init_period_selection();
    draw_period_info_box();
    draw_period_bar();

    month_scope = 0;
    read_dbf_cfg();  // the program directory's field configuration (register mode)
    read_sprac_file();
}

int main_loop_pass() {
    update_clock();
    poll_events();
    handle_period_selectors(1, 1, 1);

    if (last_key == plat::key::of('U') || last_key == plat::key::of('u') || left_click_in({75, 6, 98, 25})) monthly_closing_action();
    if (last_key == plat::key::of('E') || last_key == plat::key::of('e') || left_click_in({21, 6, 44, 25})) register_menu_action();
    if (last_key == plat::key::of('Z') || last_key == plat::key::of('z') || left_click_in({48, 6, 71, 25})) browse_action();
    // A window closed while another screen was open ends the program here,
    // once the operator is back: only the main screen ends it.
    if (last_key == plat::key::kAltX || left_click_in({600, 5, 628, 26}) || plat::close_requested()) {
        mouse_buttons = 0;
        shutdown();
        return 0;
    }
    if (mouse_buttons == 1 && mouse_x == 0 && mouse_y == 0) toggle_memory_display();
    return 1;
}

int run_main_loop() {
    while (main_loop_pass() != 0) {
    }
    return 0;
}

int run_program() {
    // Before anything is drawn or written: a second instance on the same
    // program directory would interleave its writes with this one's.
    switch (plat::lock_program_directory()) {
        case plat::InstanceLock::held: break;
        case plat::InstanceLock::busy:
            std::fprintf(stderr,
                         "dochazka: another instance is already running in this program directory (%s is locked)\n",
                         plat::kInstanceLockFile);
            return 1;
        case plat::InstanceLock::failed:
            std::fprintf(stderr, "dochazka: cannot open the lock file %s in the program directory\n",
                         plat::kInstanceLockFile);
            return 1;
    }
    // No other instance runs here, so every temporary of a durable replace
    // still on disk was left by one that was killed midway.
    (void)plat::remove_stale_temporaries();
    if (!plat::start_backend_from_environment()) graphics_failure(-2);
    // A change that a kill or power cut interrupted is completed before
    // anything reads the files it touched.
    if (plat::recover_journal() < 0)
        std::fprintf(stderr, "dochazka: the unfinished change in %s could not be completed; it is tried again at the next start\n",
                     plat::kJournalFile);
    init_graphics();
    start_main_screen();
    // What that completion could not do is told once the screen stands.
    report_journal_problems();
    int code = run_main_loop();
    plat::stop_backend();
    plat::unlock_program_directory();
    return code;
}
