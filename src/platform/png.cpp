// Snapshots of the frame as 8-bit indexed PNG files: the palette holds the 16
// colours as the DAC registers currently set them, each pixel its index.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"

namespace plat {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void no_flush(png_structp) {}

// Encodes into out; false when libpng fails. Kept free of objects with
// destructors between setjmp and the end, as libpng's longjmp needs.
bool encode(std::vector<std::uint8_t>& out, png_color* palette, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_IHDR(png, info, gfx::kWidth, gfx::kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string& path) {
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        std::uint32_t rgb = gfx::palette_rgb(i);
        palette[i].red = static_cast<png_byte>(rgb >> 16);
        palette[i].green = static_cast<png_byte>(rgb >> 8);
        palette[i].blue = static_cast<png_byte>(rgb);
    }
    std::vector<png_bytep> rows(gfx::kHeight);
    for (int y = 0; y < gfx::kHeight; ++y) rows[y] = gfx::frame() + static_cast<size_t>(y) * gfx::kWidth;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(64 * 1024);
    if (!encode(bytes, palette, rows.data())) return false;
    // Written beside and renamed over, so a failed write keeps an older snapshot whole.
    return replace_file(path, bytes, ATTR_NORMAL) == 1;
}

}  // namespace plat
