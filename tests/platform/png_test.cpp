/*
 * Draws a frame, writes it as a PNG and reads the file back to compare its pixels, palette and
 * format with the live screen. A second test makes later writes fail and compares the file with
 * the bytes of the first good write.
 */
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

// A frame that uses every index, with lines and text over it.
void draw_sample() {
    gfx::init_graphics();
    for (int i = 0; i < 16; ++i) {
        // Sixteen bars of 40 columns fill the 640 exactly: index 15 covers x 600 to 639.
        gfx::set_fill_style(gfx::SOLID_FILL, i);
        gfx::bar(i * 40, 0, i * 40 + 39, 479);
    }
    gfx::set_color(15);
    gfx::line(0, 0, 639, 479);
    gfx::set_color(0);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::out_text_xy(100, 200, "CHCETE VYKONAT UZAVERKU ?");
    // Drawn last, so these corners hold 9 and 1 whatever the bars and the line left there.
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
    // The comparison below reads as many entries of gfx::frame() as snap.pixels has, so a wrong
    // size has to stop the test first.
    ASSERT_EQ(snap.width, 640);
    ASSERT_EQ(snap.height, 480);
    EXPECT_TRUE(std::equal(snap.pixels.begin(), snap.pixels.end(), gfx::frame()));
    EXPECT_EQ(snap.at(639, 479), 9);
    EXPECT_EQ(snap.at(0, 479), 1);

    EXPECT_EQ(snap.bit_depth, 8);
    EXPECT_EQ(snap.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(snap.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(snap.palette[i], gfx::palette_rgb(i)) << i;
    EXPECT_EQ(snap.palette[1], 0xFF8200u);  // 63 -> 255, 32 -> 130, 0 -> 0
    EXPECT_EQ(snap.palette[15], 0xFFFFFFu);
    gfx::init_graphics();  // the standard colours again for the other tests
}

TEST(Snapshot, FailedWriteKeepsTheOlderSnapshot) {
    TempDir dir;
    draw_sample();
    const std::string path = dir.file("snap.png");
    ASSERT_TRUE(plat::write_png(path));
    auto before = testing_support::read_bytes(path);

    // The screen now differs from the file, so a write that got through would change the bytes.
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
