// The pixel face of the small font at size 4 (see small_face.cpp).
#pragma once

#include <cstdint>

namespace gfx {

constexpr int kFaceSize = 4;      // the one size of the small font drawn from pixels
constexpr int kFaceMaxRows = 10;  // from the row above the capitals to the last descender row

struct FaceGlyph {
    int top = 0;     // row of rows[0], from the top of the capitals (-2 .. 8)
    int width = 0;   // columns of the letter, which place it in its advance
    int height = 0;  // rows used
    int x = 0;       // column of bit 7 from the letter's first; -1 when a mark reaches out to the left
    std::uint8_t rows[kFaceMaxRows] = {};  // leftmost pixel in bit 7
};

// The glyph of a character 33..126 or of an accented letter of code page
// 437 (accented_letter, fonts.h); nullptr for the blank and any other.
const FaceGlyph* small_face_glyph(unsigned char c);

}  // namespace gfx
