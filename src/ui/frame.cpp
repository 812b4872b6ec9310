/*
 * Draws bevelled frames and puts pictures from icon files on the screen. A file is first read
 * whole into a size and image bytes, and nothing of the picture is drawn unless that read
 * succeeds. The icon and logo routines hide the mouse around their own drawing, while draw_frame
 * leaves that to its caller.
 */
#include "ui/frame.h"

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "ui/messages.h"
#include "ui/poll.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

void draw_frame(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t bevel,
                std::int16_t light, std::int16_t dark, std::int16_t pattern, std::int16_t fill, std::int16_t style) {
    gfx::set_color(0);
    std::int16_t first = light, second = dark;
    // Any style other than kRaised swaps the two colours.
    if (style != kRaised) {
        first = dark;
        second = light;
    }
    gfx::set_color(first);
    // Line i lies i pixels further in and is i shorter at both ends, which slants the corners:
    // with bevel 2 and x from 10 to 50, the lines run 10..50 and 11..49.
    for (int i = 0; i < bevel; ++i) gfx::line(x1 + i, y1 + i, x2 - i, y1 + i);  // top
    for (int i = 0; i < bevel; ++i) gfx::line(x2 - i, y1 + i, x2 - i, y2 - i);  // right
    gfx::set_color(second);
    for (int i = 0; i < bevel; ++i) gfx::line(x1 + i, y2 - i, x2 - i, y2 - i);  // bottom
    for (int i = 0; i < bevel; ++i) gfx::line(x1 + i, y1 + i, x1 + i, y2 - i);  // left
    gfx::set_fill_style(pattern, fill);
    gfx::bar(x1 + bevel, y1 + bevel, x2 - bevel, y2 - bevel);
    gfx::set_color(0);
    if (frame_outer_outline == 1) gfx::rectangle(x1, y1, x2, y2);
    if (frame_inner_outline == 1) gfx::rectangle(x1 + bevel, y1 + bevel, x2 - bevel, y2 - bevel);
}

std::int16_t read_icon_file(const std::string& path, icon_file& out) {
    out = icon_file{};
    int h = plat::file_open(path, plat::OpenMode::read);
    if (h < 0) return ICON_CANNOT_OPEN;
    std::uint8_t head[kIconHeaderBytes];
    if (plat::file_read(h, head, kIconHeaderBytes) != kIconHeaderBytes) {
        plat::file_close(h);
        return ICON_DAMAGED;
    }
    codec::Reader r(head, sizeof head);
    out.w = r.i16();
    out.h = r.i16();
    out.n = r.u16();
    out.image.assign(out.n, 0);
    if (out.n > 0 && plat::file_read(h, out.image.data(), out.n) != out.n) {
        plat::file_close(h);
        // The size fields keep what the header said, so callers must go by the result and not by
        // them.
        out.image.clear();
        return ICON_DAMAGED;
    }
    plat::file_close(h);
    return ICON_READ;
}

std::vector<std::uint8_t> encode_icon_file(const icon_file& icon) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    w.i16(icon.w);
    w.i16(icon.h);
    // The count comes from the image, not from icon.n, and has 16 bits, so the image may hold at
    // most 65535 bytes.
    w.u16(static_cast<std::uint16_t>(icon.image.size()));
    w.bytes(icon.image.data(), icon.image.size());
    return bytes;
}

// The error box draws its hourglass with bottom too: while an icon error is
// being shown, a missing hourglass must not report itself again and again.
static bool g_reporting_icon_error = false;

void bottom(const std::string& path, std::int16_t x, std::int16_t y, std::int16_t state) {
    // The shared error texts are filled in before the file is tried, as if it could not be opened;
    // a damaged file changes only the first.
    err_text1 = "Nemozem otvorit subor ikony:";
    err_text2 = path;
    err_text3 = "Za 2 sekundy pokracujem !";
    err_func = "bottom()";

    hide_mouse();
    // This small outline holds the icon's place and is all that bottom draws there when the file
    // cannot be read.
    gfx::set_color(8);
    gfx::rectangle(x + 1, y + 1, x + 10, y + 10);
    show_mouse();

    icon_file icon;
    std::int16_t r = read_icon_file(path, icon);
    if (r != ICON_READ) {
        if (r == ICON_DAMAGED) err_text1 = "Chyba citania suboru ikony:";
        if (!g_reporting_icon_error) {
            g_reporting_icon_error = true;
            show_error_box(kHourglassIcon, 2);
            g_reporting_icon_error = false;
        }
        show_memory_status();
        return;
    }
    err_text1 = "Chyba citania suboru ikony:";

    hide_mouse();
    frame_inner_outline = 0;
    draw_frame(x, y, x + icon.w + 4, y + icon.h + 4, 2, 15, 8, gfx::SOLID_FILL, 7, state == kPressed ? kPressed : kRaised);
    // The bevel takes x and x + 1, so starting at x + 3 leaves one column of fill before the
    // image.
    gfx::put_image(x + 3, y + 3, icon.image);
    show_mouse();
    show_memory_status();
}

// A logo that cannot be read is skipped without any message, unlike an icon in bottom.
void draw_logo_file(const std::string& path, std::int16_t x, std::int16_t y) {
    icon_file icon;
    if (read_icon_file(path, icon) != ICON_READ) return;
    hide_mouse();
    gfx::put_image(x, y, icon.image);
    show_mouse();
    show_memory_status();
}
