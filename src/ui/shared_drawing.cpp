/*
 * Draws the texts, icons and memory panel that several screens use, and ends the program when the
 * graphics layer reports an error. The two short text helpers go through draw_text_styled, which
 * sets colour and style anew for each text, so the style left by earlier drawing does not matter
 * to them. A failed start and a failed style change both end in graphics_failure, which does not
 * return.
 */
#include "ui/shared_drawing.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/gfx.h"
#include "platform/input.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/state.h"

namespace {

void whole_screen(bool clip) { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, clip); }

}  // namespace

void graphics_failure(int code) {
    // Graphics and backend are shut down before printing, so the message does not depend on a
    // working graphics screen.
    gfx::close_graphics();
    plat::stop_backend();
    std::printf(" Graphics System Error: %s\n", gfx::error_message(code));
    std::fflush(stdout);
    std::exit(1);
}

void init_graphics() {
    int r = gfx::init_graphics();
    // Only a negative code is a failure here, whereas the style check takes any nonzero result as
    // one.
    if (r < 0) graphics_failure(r);
}

void set_text_style_checked(std::int16_t font, std::int16_t direction, std::int16_t size) {
    // Discards the result of earlier drawing so that the check below judges this style change
    // alone; it relies on graph_result clearing the error when read.
    gfx::graph_result();
    gfx::set_text_style(font, direction, size);
    int r = gfx::graph_result();
    if (r != 0) graphics_failure(r);
}

void draw_text_styled(std::int16_t x, std::int16_t y, std::int16_t colour, std::int16_t size, std::int16_t font,
                      const std::string& text) {
    gfx::set_color(colour);
    set_text_style_checked(font, gfx::HORIZ_DIR, size);
    gfx::out_text_xy(x, y, text);
}

void small_text(int x, int y, int colour, const std::string& text) {
    // The int arguments are narrowed to 16 bits: computed coordinates need no cast at the call,
    // but must lie within -32768..32767.
    draw_text_styled(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(colour), 4,
                     gfx::SMALL_FONT, text);
}

void default_text(int x, int y, int colour, const std::string& text) {
    draw_text_styled(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(colour), 1,
                     gfx::DEFAULT_FONT, text);
}

unsigned long free_memory_bytes() {
    // The bytes waiting in the heap's free lists: what the next allocations
    // can take without asking the system for more.
    struct mallinfo2 mi = mallinfo2();
    if (mi.fordblks > 0) return static_cast<unsigned long>(mi.fordblks);
    // An allocator that keeps no such lists (as under the sanitizers): the
    // memory the system still has free.
    long pages = ::sysconf(_SC_AVPHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot give; the test keeps that from becoming a huge
    // unsigned product. 1000 free pages of 4096 bytes give 4096000.
    return pages > 0 && page > 0 ? static_cast<unsigned long>(pages) * static_cast<unsigned long>(page) : 0;
}

void show_memory_status() {
    if (memory_display_on != 'U') return;
    volatile int marker = 0;
    // The address of a local stands for the stack position, cut to its low 16 bits: 0x7ffe12345678
    // shows as 5678.
    unsigned stack_low = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&marker) & 0xFFFF);
    // These copies must be taken before the first drawing call, because the panel changes all four
    // settings and puts them back at the end.
    gfx::Viewport view = gfx::get_viewport();
    gfx::FillSettings fill = gfx::get_fill_settings();
    gfx::TextSettings text = gfx::get_text_settings();
    int colour = gfx::get_color();

    hide_mouse();
    whole_screen(true);
    gfx::set_fill_style(gfx::SOLID_FILL, 1);
    gfx::bar(473, 13, 571, 32);
    char line[48];
    gfx::set_color(14);
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    std::snprintf(line, sizeof line, "MEM %lu", free_memory_bytes());
    gfx::out_text_xy(480, 12, line);
    std::snprintf(line, sizeof line, "SP  %x", stack_low);
    gfx::out_text_xy(480, 22, line);
    show_mouse();

    gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip);
    gfx::set_fill_style(fill.pattern, fill.colour);
    gfx::set_text_style(text.font, text.direction, text.size);
    gfx::set_text_justify(text.horiz, text.vert);
    gfx::set_color(colour);
}

void draw_nav_icons_mid() {
    bottom("ico\\vlavoh.ico", 305, 66, kRaised);
    bottom("ico\\vlavo1h.ico", 330, 66, kRaised);
    bottom("ico\\vpravo1h.ico", 355, 66, kRaised);
    bottom("ico\\vpravoh.ico", 380, 66, kRaised);
}

// Icons step by 25, so this set starts one step after the middle set's last icon at 380 and the
// two can share the row.
void draw_nav_icons_right() {
    bottom("ico\\vlavoh.ico", 405, 66, kRaised);
    bottom("ico\\vlavo1h.ico", 430, 66, kRaised);
    bottom("ico\\vpravo1h.ico", 455, 66, kRaised);
    bottom("ico\\vpravoh.ico", 480, 66, kRaised);
}
