// Graphics: one 640 x 480 frame of palette indexes 0..15 and the drawing
// operations the screens use. The frame is plain memory; a backend only shows
// it. The mouse pointer is never drawn into the frame (see input.h).
//
// Coordinates are screen pixels; every operation is clipped to the screen,
// and, when clipping is on, to the viewport. Drawing positions are relative to
// the viewport's top-left corner, as the screens expect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

enum Font : int {
    DEFAULT_FONT = 0,  // 8 x 8 bitmap
    TRIPLEX_FONT = 1,
    SMALL_FONT = 2,
    SANS_SERIF_FONT = 3,
    GOTHIC_FONT = 4,
};
enum : int { HORIZ_DIR = 0 };
enum : int { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };   // horizontal justification
enum : int { BOTTOM_TEXT = 0, VCENTER_TEXT = 1, TOP_TEXT = 2 };   // vertical justification
enum : int { EMPTY_FILL = 0, SOLID_FILL = 1 };

// Starts graphics: clears the frame, resets every drawing setting, loads the
// fonts. Returns 0, or a negative error code (see error_message).
int init_graphics();
void close_graphics();
bool graphics_open();
// The last error code (0 none) and clears it, as the graphics library did.
int graph_result();
const char* error_message(int code);

// The frame itself (kWidth * kHeight bytes, row 0 first).
std::uint8_t* frame();
std::uint8_t get_pixel(int x, int y);   // absolute screen coordinates; 0 outside
void put_pixel(int x, int y, int colour);  // viewport-relative, clipped

void set_viewport(int x1, int y1, int x2, int y2, bool clip);
struct Viewport {
    int x1, y1, x2, y2;
    bool clip;
};
Viewport get_viewport();

void set_color(int colour);
int get_color();
void set_fill_style(int pattern, int colour);
struct FillSettings {
    int pattern;
    int colour;
};
FillSettings get_fill_settings();

void line(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);  // filled with the fill style, corners inclusive, no outline
void clear_device();

// Text.
void set_text_style(int font, int direction, int size);
struct TextSettings {
    int font, direction, size, horiz, vert;
};
TextSettings get_text_settings();
void set_text_justify(int horiz, int vert);
void out_text_xy(int x, int y, const std::string& text);
int text_width(const std::string& text);
int text_height(const std::string& text);

// Image blocks: our own format, 2 bytes width, 2 bytes height (little-endian),
// then width * height palette indexes, row by row.
unsigned image_size(int x1, int y1, int x2, int y2);
void get_image(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& block);
void put_image(int x, int y, const std::vector<std::uint8_t>& block);  // copy mode
void put_image(int x, int y, const std::uint8_t* block, std::size_t size);

// Keeps the caller's viewport, colour, fill and text style while a pop-up or
// the poll draws in the middle of another screen's drawing, and puts them
// back when it goes. The drawing itself is done on the whole screen.
class KeepDrawingState {
public:
    explicit KeepDrawingState(bool clip)
        : view_(get_viewport()), colour_(get_color()), fill_(get_fill_settings()), text_(get_text_settings()) {
        set_viewport(0, 0, kWidth - 1, kHeight - 1, clip);
    }
    ~KeepDrawingState() {
        set_viewport(view_.x1, view_.y1, view_.x2, view_.y2, view_.clip);
        set_color(colour_);
        set_fill_style(fill_.pattern, fill_.colour);
        set_text_style(text_.font, text_.direction, text_.size);
        set_text_justify(text_.horiz, text_.vert);
    }
    KeepDrawingState(const KeepDrawingState&) = delete;
    KeepDrawingState& operator=(const KeepDrawingState&) = delete;

private:
    Viewport view_;
    int colour_;
    FillSettings fill_;
    TextSettings text_;
};

// The drawing log, a diagnostic for the legibility and layout checks: when
// the environment variable DOCHAZKA_DRAW_LOG names a file at init_graphics,
// every text, line, rectangle and bar drawn is appended to it, one a line,
// in screen coordinates:
//   text X Y W H FONT SIZE COLOUR IX IY IW IH MASK|STRING
//     (X,Y) W x H the text's box where the justification placed it: the
//     rows of its capitals (the bitmap font: its cells; see text.cpp); (IX,IY) IW x IH
//     the box of the pixels actually set, MASK those pixels row by row, each
//     row (IW + 7) / 8 bytes in hex, leftmost pixel in the top bit ("-" when
//     no pixel was set)
//   line X1 Y1 X2 Y2 COLOUR CX1 CY1 CX2 CY2   (the clip box the line was drawn in)
//   rect X1 Y1 X2 Y2 COLOUR CX1 CY1 CX2 CY2
//   bar X1 Y1 X2 Y2 COLOUR                    (already clipped)
//   image X1 Y1 X2 Y2                         (a block put back, not clipped)
// Lines that draw the strokes of a text are part of the text, not logged.
bool draw_log_open();

// The palette: 16 entries of 6-bit DAC intensities as the video BIOS had them.
void set_dac_register(int reg, int red, int green, int blue);
// The 8-bit RGB of palette index i (after set_dac_register), 0xRRGGBB.
std::uint32_t palette_rgb(int index);
// The 6-bit to 8-bit rule: v * 255 / 63, rounded to nearest.
inline int dac_to_8bit(int v) { return (v * 255 + 31) / 63; }

}  // namespace gfx
