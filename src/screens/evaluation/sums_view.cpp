/*
 * Turns the stored month sums into a one-line summary and a full window of code sums. For the
 * line, a worker's entry is first copied into a plain value struct together with a check value,
 * then turned into positioned texts, and only then drawn, so values and texts can be had without
 * touching the screen. The window reads the code sums directly. Both drawing paths set viewport,
 * text style and frame outline globals themselves before using them.
 */
#include "screens/evaluation/sums_view.h"

#include <cstdio>

#include "evaluation/evaluation.h"
#include "export/vema.h"
#include "month/sums.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/codes.h"
#include "settings/idsety.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/state.h"

namespace {

std::int16_t w16(int v) { return static_cast<std::int16_t>(v); }

// "%Nd:%2d" and the like; a blank tens-of-minutes digit at index tens
// becomes '0' (tens < 0: printed as it comes).
std::string hours_minutes(const char* format, int hours, int minutes, int tens) {
    // The tens index counts from the start of the finished string, so it must move with the
    // format: in "%4d:%2d" it is 5, in "%3d:%2d" it is 4. 65 minutes through the former gives "
    // 1: 5", then "   1:05".
    char buf[48];
    std::snprintf(buf, sizeof buf, format, hours, minutes);
    std::string s = buf;
    if (tens >= 0 && tens < static_cast<int>(s.size()) && s[tens] == ' ') s[tens] = '0';
    return s;
}

}  // namespace

std::string format_balance_column(std::int16_t minutes) {
    const int hours = minutes / 60;
    int rest = minutes % 60;
    if (rest < 0) rest = -rest;
    // Integer division gives 0 hours here, which would lose the sign, so the minus is written by
    // hand: -30 becomes "  -0:30". At -90 the hours are -1 and carry it themselves.
    if (minutes >= -59 && minutes <= -1) return hours_minutes("  -%1d:%2d", 0, rest, 5);
    return hours_minutes("%4d:%2d", hours, rest, 5);
}

std::string format_code_sum(int slot, std::int16_t value) {
    char buf[32];
    if (slot == 1) {
        std::snprintf(buf, sizeof buf, "%4ddni", value);
        return buf;
    }
    return hours_minutes("%4d:%2d", value / 60, value % 60, 5);
}

sums_line_values sums_line_of(std::int16_t w) {
    sums_line_values v;
    // An index out of range yields all zeros, and so a check of 0.
    if (w < 0 || w >= kSumsWorkers) return v;
    const sums_entry& s = worker_sums[w];
    v.worked_days = s.worked_days;
    v.month_fund = worker_settings[w].month_fund;
    v.worked = s.worked;
    v.excused = s.excused;
    v.balance = s.balance;
    v.carried_balance = s.carried_balance;
    v.total = w16(abs_value(s.worked) + abs_value(s.excused));
    // With the month's own balance, as the month sums compute it.
    v.check = w16(v.total - v.month_fund - w16(s.balance - s.carried_balance));
    return v;
}

std::vector<sums_line_text> sums_line_texts(const sums_line_values& v) {
    std::vector<sums_line_text> out;
    char buf[32];
    std::snprintf(buf, sizeof buf, "OD=%2d", v.worked_days);
    out.push_back({105, buf});
    // The fund keeps its blank tens digit: 9600 prints as "160: 0".
    out.push_back({160, hours_minutes("%3d:%2d", v.month_fund / 60, v.month_fund % 60, -1)});
    out.push_back({222, hours_minutes("%4d:%2d=", v.total / 60, v.total % 60, 5)});
    out.push_back({274, hours_minutes("%3d:%2d+", v.worked / 60, v.worked % 60, 4)});
    out.push_back({320, hours_minutes("%3d:%2d", v.excused / 60, v.excused % 60, 4)});
    out.push_back({363, format_balance_column(v.balance)});
    out.push_back({420, format_balance_column(v.carried_balance)});
    return out;
}

void draw_sums_line(const sums_line_values& v) {
    const bool agrees = v.check == 0;
    hide_mouse();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    frame_outer_outline = 0;
    frame_inner_outline = 0;
    draw_frame(98, 437, 465, 454, 2, 15, 8, gfx::SOLID_FILL, agrees ? 15 : 4, kPressed);
    for (int x : {140, 220, 357, 410}) gfx::line(x, 437, x, 454);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(agrees ? 0 : 14);
    for (const auto& t : sums_line_texts(v)) gfx::out_text_xy(t.x, 440, t.text);
    show_mouse();
}

void draw_month_sums(std::int16_t w) {
    if (w < 0 || w >= kSumsWorkers) return;
    draw_sums_line(sums_line_of(w));
}

void draw_code_sums_window() {
    // The mouse stays hidden on return; show_code_sums shows it again after the key.
    hide_mouse();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    frame_outer_outline = 1;
    frame_inner_outline = 1;
    draw_frame(20, 129, 465, 435, 2, 15, 8, gfx::SOLID_FILL, 11, kPressed);
    gfx::set_color(0);
    gfx::line(160, 131, 160, 432);
    gfx::line(310, 131, 310, 432);
    for (int slot = 0; slot < kCodeCount; ++slot) {
        // Twenty slots fill a column before the next starts: slot 47 lands in column 2, row 7, at
        // x = 325, y = 238.
        const int x = 25 + 150 * (slot / 20);
        const int y = 133 + 15 * (slot % 20);
        char name[16];
        // Cut to 12 characters, which fits the buffer and limits how far the name runs towards the
        // sum at x + 90.
        std::snprintf(name, sizeof name, "%.12s", code_table_copy[slot].full_name);
        gfx::out_text_xy(x, y, name);
        gfx::out_text_xy(x + 90, y, format_code_sum(slot, code_sums[slot]));
    }
}

void show_code_sums() {
    draw_code_sums_window();
    plat::read_key();
    show_mouse();
}

