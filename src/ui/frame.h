// Frames, icon buttons and the icon files.
//
// Every box, panel, button and field is a draw_frame: a bevelled filled
// rectangle that looks raised or sunken. An icon button (bottom) reads its
// picture from an icon file each time it is drawn and frames it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Raised (light top and right edges) and pressed / sunken looks.
constexpr std::int16_t kRaised = 'H';
constexpr std::int16_t kPressed = 'D';

// Draws the frame (x1,y1)-(x2,y2) with a bevel of the given width in the
// light and dark colours ('H' raised; any other style sunken), filled with
// (pattern, fill) inside the bevel, and black outlines on the outer and inner
// edges of the bevel as frame_outer_outline / frame_inner_outline ask.
// Leaves the colour black and the fill style (pattern, fill) in force.
void draw_frame(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t bevel,
                std::int16_t light, std::int16_t dark, std::int16_t pattern, std::int16_t fill, std::int16_t style);

// The icon file: w, h (int16) the extent of the button face, n (uint16) the
// byte count of the image block that follows (2 bytes width, 2 bytes height,
// then the pixels, as gfx::get_image makes it).
struct icon_file {
    std::int16_t w = 0;
    std::int16_t h = 0;
    std::uint16_t n = 0;
    std::vector<std::uint8_t> image;
};
constexpr int kIconHeaderBytes = 6;

enum : std::int16_t {
    ICON_READ = 1,
    ICON_CANNOT_OPEN = -1,  // missing or not readable
    ICON_DAMAGED = -2,      // shorter than its header or its byte count
};
// Reads an icon file through the file services; ICON_READ, ICON_CANNOT_OPEN or ICON_DAMAGED.
std::int16_t read_icon_file(const std::string& path, icon_file& out);
// The bytes of an icon file (the demo generator writes the icons with it).
std::vector<std::uint8_t> encode_icon_file(const icon_file& icon);

// Draws the icon of the file at path as a button with its top-left corner at
// (x, y): state 'D' pressed, anything else raised. The button spans
// (x, y)-(x + w + 4, y + h + 4), the picture starts at (x + 3, y + 3). A
// missing or damaged file shows the icon error box for 2 seconds and leaves a
// small dark grey square at (x + 1, y + 1)-(x + 10, y + 10).
// Leaves frame_inner_outline 0.
void bottom(const std::string& path, std::int16_t x, std::int16_t y, std::int16_t state);

// Puts the picture of an icon file at (x, y) without a frame (the logos). A
// missing or damaged file leaves the place as it was, silently.
void draw_logo_file(const std::string& path, std::int16_t x, std::int16_t y);
