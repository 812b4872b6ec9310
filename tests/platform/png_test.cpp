#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "support/test_support.h"

using testing_support::TempDir;

namespace {

struct PngHeader {
    int width = 0, height = 0, depth = 0, colour_type = -1;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
};

bool read_header(const std::string& path, PngHeader& h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    h.width = static_cast<int>(png_get_image_width(png, info));
    h.height = static_cast<int>(png_get_image_height(png, info));
    h.depth = png_get_bit_depth(png, info);
    h.colour_type = png_get_color_type(png, info);
    png_colorp pal = nullptr;
    int n = 0;
    if (png_get_PLTE(png, info, &pal, &n))
        for (int i = 0; i < n; ++i)
            h.palette.push_back((static_cast<std::uint32_t>(pal[i].red) << 16) | (pal[i].green << 8) | pal[i].blue);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// A frame that uses every index, with lines and text over it.
void draw_sample() {
    gfx::init_graphics();
    for (int i = 0; i < 16; ++i) {
        gfx::set_fill_style(gfx::SOLID_FILL, i);
        gfx::bar(i * 40, 0, i * 40 + 39, 479);
    }
    gfx::set_color(15);
    gfx::line(0, 0, 639, 479);
    gfx::set_color(0);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::out_text_xy(100, 200, "CHCETE VYKONAT UZAVERKU ?");
    gfx::put_pixel(639, 479, 9);
    gfx::put_pixel(0, 479, 1);
}

}  // namespace

TEST(Snapshot, RoundTripKeepsIndexesAndPalette) {
    TempDir dir;
    draw_sample();
    // A changed DAC register shows in the palette of the snapshot.
    gfx::set_dac_register(1, 63, 32, 0);
    const std::string path = dir.file("snap.png");
    ASSERT_TRUE(plat::write_png(path));

    testing_support::Snapshot snap;
    ASSERT_TRUE(testing_support::read_snapshot(path, snap));
    ASSERT_EQ(snap.width, 640);
    ASSERT_EQ(snap.height, 480);
    EXPECT_TRUE(std::equal(snap.pixels.begin(), snap.pixels.end(), gfx::frame()));
    EXPECT_EQ(snap.at(639, 479), 9);
    EXPECT_EQ(snap.at(0, 479), 1);

    PngHeader h;
    ASSERT_TRUE(read_header(path, h));
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(h.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h.palette[i], gfx::palette_rgb(i)) << i;
    EXPECT_EQ(h.palette[1], 0xFF8200u);  // 63 -> 255, 32 -> 130, 0 -> 0
    EXPECT_EQ(h.palette[15], 0xFFFFFFu);
    gfx::init_graphics();  // the standard colours again for the other tests
}

TEST(Snapshot, FailedWriteKeepsTheOlderSnapshot) {
    TempDir dir;
    draw_sample();
    const std::string path = dir.file("snap.png");
    ASSERT_TRUE(plat::write_png(path));
    auto before = testing_support::read_bytes(path);

    gfx::clear_device();
    plat::fault_fail_renames(true);
    EXPECT_FALSE(plat::write_png(path));
    plat::fault_reset();
    plat::fault_limit_bytes(100);
    EXPECT_FALSE(plat::write_png(path));
    plat::fault_reset();
    EXPECT_EQ(testing_support::read_bytes(path), before);

    EXPECT_FALSE(plat::write_png(dir.file("no-such-folder/snap.png")));
}
