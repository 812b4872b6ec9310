// The parts that the view-only register screens and the register pop-ups share.
#include "screens/registers/register_view.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

constexpr const char* kSourceMonthIcon = "ico\\setd.ico";    // the month copy is shown
constexpr const char* kSourceProgramIcon = "ico\\seth.ico";  // the program directory's register
constexpr const char* kCloseIcon = "ico\\oknie.ico";
constexpr const char* kPageIcon = "ico\\krok.ico";

constexpr int kBandTop = 145, kBandBottom = 184;

void whole_screen() { gfx::set_viewport(0, 0, 639, 479, true); }

}  // namespace

void draw_register_source_icon() {
    if (data_source == kSourceProgramDir)
        bottom(kSourceProgramIcon, 566, 66, kRaised);
    else
        bottom(kSourceMonthIcon, 566, 66, kPressed);
}

void draw_register_view_frame(const char* title, int title_x) {
    whole_screen();
    draw_frame(25, 117, 610, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, kBandTop, 605, kBandBottom, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    // The title's cell starts at the band's top edge; the capitals stand in
    // the middle of the band.
    draw_text_styled(static_cast<std::int16_t>(title_x), kBandTop, 15, 4, gfx::TRIPLEX_FONT, title);
    // The double line under the column heads.
    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    bottom(kStopIcon, 595, 66, kRaised);
    draw_register_source_icon();
}

void run_register_view(const std::function<void()>& reload) {
    for (;;) {
        update_clock();
        poll_events();
        const std::int16_t periods = data_source != kSourceProgramDir ? 1 : 0;
        if (handle_period_selectors(periods, periods, 0) >= 0) reload();

        if (left_click_in(Rect{567, 66, 593, 87}.inner())) {
            data_source = data_source == kSourceProgramDir ? kSourceMonth : kSourceProgramDir;
            hide_mouse();
            draw_register_source_icon();
            show_mouse();
            reload();
            mouse_buttons = 0;
            last_key = 0;
            plat::delay_ms(200);
        }

        if (mouse_buttons == 2 || last_key == plat::key::kEsc || left_click_in(Rect{595, 66, 620, 87}.inner())) {
            mouse_buttons = 0;
            last_key = 0;
            return;
        }
    }
}

void draw_register_popup_frame(const char* title, int title_x, bool icons) {
    whole_screen();
    draw_frame(381, 185, 549, 453, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(384, 188, 546, 205);
    frame_inner_outline = 0;
    draw_frame(385, 207, 545, 450, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_text_styled(static_cast<std::int16_t>(title_x), 190, 14, 4, gfx::SMALL_FONT, title);
    frame_outer_outline = 0;
    if (icons) {
        bottom(kCloseIcon, 533, 190, kRaised);
        bottom(kPageIcon, 387, 190, kRaised);
    }
}

void clear_register_popup_list() {
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(387, 209, 543, 448);
}

void draw_register_popup_row(int k, int number, char mark, const std::string& name, bool picked) {
    if (k < 0 || k > 15) return;
    whole_screen();
    const int y = 210 + 15 * k;
    const int colour = picked ? 14 : 0;
    // The picked bar fills the row between its lines, so that the whole
    // height of the text stands on it.
    gfx::set_fill_style(gfx::SOLID_FILL, picked ? 9 : 7);
    gfx::bar(388, y, 542, y + 13);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d -", number);
    const auto text = [&](int x, const std::string& s) {
        draw_text_styled(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(colour),
                         4, gfx::SMALL_FONT, s);
    };
    text(390, buf);
    text(420, std::string(1, mark));
    text(435, name);
    gfx::set_color(8);
    gfx::line(387, y + 14, 542, y + 14);
}

std::int16_t register_popup_row_at(int y) { return static_cast<std::int16_t>((y - 210) / 15); }
