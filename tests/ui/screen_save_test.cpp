// The screen save file: tiles written for an area and put back from the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "platform/gfx.h"
#include "ui/screen_save.h"
#include "ui/widget_test_support.h"

using widget_test::frame_copy;
using widget_test::paint_pattern;

namespace {

// save_screen and restore_screen share nothing with these tests but save.dat in the test's
// directory and the frame buffer. A test saves an area, then reads the file's bytes or paints the
// frame over and restores it. Message boxes raised on the way are collected in boxes.
class ScreenSave : public widget_test::WidgetTest {
protected:
    std::vector<std::uint8_t> save_file() { return testing_support::read_bytes(path("save.dat")); }
    // Positions of the tiles of the file, in file order.
    std::vector<std::pair<int, int>> tile_corners(const std::vector<std::uint8_t>& bytes) {
        // Steps by whole records, so an incomplete one at the end is left out. The corner is the
        // first two 16-bit values of each record.
        std::vector<std::pair<int, int>> out;
        for (size_t at = 0; at + kTileRecordBytes <= bytes.size(); at += kTileRecordBytes) {
            codec::Reader r(bytes.data() + at, kTileRecordBytes);
            const int x = r.i16();
            const int y = r.i16();
            out.emplace_back(x, y);
        }
        return out;
    }
    void paint_solid(int colour) {
        // The frame holds one byte per pixel, so memset fills it whatever viewport is set. Tests
        // use it to wipe the picture, so that only what a restore draws can match the old one.
        std::memset(gfx::frame(), colour, gfx::kWidth * gfx::kHeight);
    }
};

TEST_F(ScreenSave, PopUpAreaIsOneTileOfTheScreenAtItsCorner) {
    gfx::set_viewport(100, 100, 300, 300, true);  // the caller's viewport does not move the tiles
    // The area is 55 by 96 pixels, less than one tile, yet a full tile of 128 by 100 is written
    // from its corner: x 110 to 237, y 337 to 436.
    save_screen(110, 337, 164, 432);
    const std::vector<std::uint8_t> bytes = save_file();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kTileRecordBytes));
    // A record is the corner (two 16-bit values), the block's width and height (two more), then
    // 12800 picture bytes, 12808 in all.
    EXPECT_EQ(kTileRecordBytes, 4 + 4 + 128 * 100);
    EXPECT_EQ(plat::file_attributes("save.dat") & plat::ATTR_HIDDEN, plat::ATTR_HIDDEN);
    codec::Reader r(bytes);
    EXPECT_EQ(r.i16(), 110);
    EXPECT_EQ(r.i16(), 337);
    EXPECT_EQ(r.u16(), 128);
    EXPECT_EQ(r.u16(), 100);
    const std::uint8_t* f = gfx::frame();
    int wrong = 0;
    // The picture starts at byte 8 and runs row by row, 128 bytes a row, so tile pixel (x, y) is
    // byte 8 + y * 128 + x and belongs to screen pixel (110 + x, 337 + y).
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 128; ++x) wrong += bytes[8 + y * 128 + x] != f[(337 + y) * gfx::kWidth + 110 + x];
    EXPECT_EQ(wrong, 0);
    // The viewport set by the caller must be in force again after the save.
    const gfx::Viewport v = gfx::get_viewport();
    EXPECT_EQ(v.x1, 100);
    EXPECT_EQ(v.y2, 300);
}

TEST_F(ScreenSave, WholeScreenIsTwentyFiveTilesRowByRow) {
    save_screen(0, 0, 639, 480);
    const std::vector<std::uint8_t> bytes = save_file();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(25 * kTileRecordBytes));
    std::vector<std::pair<int, int>> want;
    // Five columns of 128 cover x 0 to 639 exactly, and five rows of 100 starting at 0 to 400
    // cover y up to 480. The x loop is the inner one because the file goes across before it goes
    // down.
    for (int y : {0, 100, 200, 300, 400})
        for (int x : {0, 128, 256, 384, 512}) want.emplace_back(x, y);
    EXPECT_EQ(tile_corners(bytes), want);
    // The last row reaches y 499: the rows below the screen carry no picture.
    const size_t last = 24 * kTileRecordBytes + 8;
    // Row 79 of the last tile is screen row 479, the bottom one. Rows 80 to 99 would be 480 to
    // 499, past the end of the frame, and are written as zeros.
    EXPECT_EQ(bytes[last + 79 * 128 + 5], gfx::frame()[479 * gfx::kWidth + 512 + 5]);
    for (int y = 80; y < 100; ++y) EXPECT_EQ(bytes[last + y * 128], 0) << y;
}

TEST_F(ScreenSave, RestoreDrawsEveryTileBackAnyNumberOfTimes) {
    const std::vector<std::uint8_t> before = frame_copy();
    save_screen(0, 0, 639, 480);
    const std::vector<std::uint8_t> file = save_file();
    // The second round shows that a restore does not use up the file; the comparison after the
    // loop shows that it does not change it either.
    for (int round = 0; round < 2; ++round) {
        paint_solid(4);
        restore_screen();
        EXPECT_TRUE(frame_copy() == before) << round;
    }
    EXPECT_EQ(save_file(), file);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenSave, RestoreOfTheFundPopUpLeavesTheRestOfTheScreen) {
    const std::vector<std::uint8_t> before = frame_copy();
    save_screen(110, 337, 164, 432);
    paint_solid(4);
    restore_screen();
    const std::uint8_t* f = gfx::frame();
    // The first two points are opposite corners of the tile, (110,337) and (237,436). The other
    // three lie one pixel outside it and must keep the painted colour.
    EXPECT_EQ(f[337 * gfx::kWidth + 110], before[337 * gfx::kWidth + 110]);
    EXPECT_EQ(f[436 * gfx::kWidth + 237], before[436 * gfx::kWidth + 237]);
    EXPECT_EQ(f[336 * gfx::kWidth + 110], 4);  // above the tile
    EXPECT_EQ(f[337 * gfx::kWidth + 238], 4);  // right of it
    EXPECT_EQ(f[437 * gfx::kWidth + 110], 4);  // below it
}

TEST_F(ScreenSave, EachSaveReplacesThePreviousFile) {
    // The large save comes first: if the file were not cut to its new length, 24 old tiles would
    // stay behind the new one and a restore would draw them too.
    save_screen(0, 0, 639, 480);
    save_screen(110, 337, 164, 432);
    EXPECT_EQ(save_file().size(), static_cast<size_t>(kTileRecordBytes));
}

// A file cut inside a tile (a short write or a damaged file) restores the
// complete tiles before the cut and nothing of the cut one.
TEST_F(ScreenSave, CutFileRestoresTheCompleteTilesBeforeTheCut) {
    // With 12808 bytes a record the cuts fall at 26116, 25619 and 25616 bytes. The last is a clean
    // end between two records, and all three must restore the same two tiles.
    struct Case {
        const char* what;
        long cut;  // bytes the disk takes
    } cases[] = {
        {"inside the third tile's picture", 2 * kTileRecordBytes + 500},
        {"inside the third tile's corner", 2 * kTileRecordBytes + 3},
        {"right after the second tile", 2 * kTileRecordBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left most of the frame in colour 4, so the picture is renewed before it
        // is copied for comparison.
        fresh_screen();
        const std::vector<std::uint8_t> before = frame_copy();
        plat::fault_limit_bytes(c.cut);
        save_screen(0, 0, 639, 480);
        // The limit is lifted once the save is done, so it affects neither the restore nor the
        // next case.
        plat::fault_reset();
        EXPECT_EQ(static_cast<long>(save_file().size()), c.cut);
        paint_solid(4);
        restore_screen();
        const std::uint8_t* f = gfx::frame();
        EXPECT_EQ(f[50 * gfx::kWidth + 10], before[50 * gfx::kWidth + 10]);    // tile 1
        EXPECT_EQ(f[99 * gfx::kWidth + 255], before[99 * gfx::kWidth + 255]);  // tile 2
        EXPECT_EQ(f[50 * gfx::kWidth + 300], 4);                                // tile 3
        EXPECT_EQ(f[450 * gfx::kWidth + 10], 4);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ScreenSave, TileOfAnotherSizeStopsTheRestore) {
    // 256 by 100 pixels are exactly two tiles, one at x 0 and one at x 128.
    save_screen(0, 0, 255, 99);  // two tiles
    std::vector<std::uint8_t> bytes = save_file();
    // Offset 4 skips the tile's corner and lands on its width, normally 128. The first tile is
    // still drawn; the restore stops at the second, so (200,10) keeps the painted colour.
    bytes[kTileRecordBytes + 4] = 200;  // second tile's block claims 200 pixels width
    testing_support::write_bytes(path("save.dat"), bytes);
    const std::vector<std::uint8_t> before = frame_copy();
    paint_solid(4);
    restore_screen();
    EXPECT_EQ(gfx::frame()[10 * gfx::kWidth + 10], before[10 * gfx::kWidth + 10]);
    EXPECT_EQ(gfx::frame()[10 * gfx::kWidth + 200], 4);
}

TEST_F(ScreenSave, NoFileShowsTheRestoreBoxAndDrawsNothing) {
    const std::vector<std::uint8_t> before = frame_copy();
    // The count has to balance on the failing path as well, or the pointer would stay hidden after
    // the message box.
    const int shown = mouse_show_count;
    restore_screen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "CHYBA OBNOVENI POZADI");
    EXPECT_EQ(boxes[0].text2, "NELZE OTEVRIT SOUBOR");
    EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
    EXPECT_EQ(boxes[0].func, "POZADI83");
    EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
    EXPECT_EQ(boxes[0].seconds, 0);
    EXPECT_TRUE(frame_copy() == before);
    EXPECT_EQ(mouse_show_count, shown);
}

TEST_F(ScreenSave, FileThatCannotBeCreatedSkipsTheSaveSilently) {
    // A directory holds the name, so creating the file fails. Unlike a restore without a file, the
    // save raises no box and just returns.
    ASSERT_EQ(plat::make_directory("save.dat"), 0);  // nothing can be created under that name
    const int shown = mouse_show_count;
    save_screen(0, 0, 639, 480);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(mouse_show_count, shown);
}

TEST_F(ScreenSave, PointerIsHiddenWhileTilesMoveAndShownAgain) {
    // Hiding is counted, so an equal count after each call means that each hide inside it was
    // matched by a show.
    const int shown = mouse_show_count;
    save_screen(110, 337, 164, 432);
    EXPECT_EQ(mouse_show_count, shown);
    restore_screen();
    EXPECT_EQ(mouse_show_count, shown);
}

TEST_F(ScreenSave, NoMemoryForTheTileBufferEndsTheProgram) {
    for (bool restoring : {false, true}) {
        SCOPED_TRACE(restoring ? "restore" : "save");
        // This save still gets its buffer, so in the restoring case there is a file to read and
        // the failure can only come from the buffer.
        save_screen(110, 337, 164, 432);
        const std::string out = path("stdout.txt");
        // The block runs in a child process, since the program is expected to end with code 1. The
        // macro matches only stderr, so the child sends stdout to a file that is read afterwards.
        // If the call returned, _Exit(0) would end the child with the wrong code.
        EXPECT_EXIT(
            {
                if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(9);
                std::atexit([] {
                    // Runs while the child exits and adds the graphics state behind the message.
                    // "[graphics closed]" at the end of the text therefore shows that graphics was
                    // shut down before this handler ran.
                    std::fputs(gfx::graphics_open() ? "[graphics open]" : "[graphics closed]", stdout);
                    std::fflush(stdout);
                });
                fail_next_tile_buffers(1);
                if (restoring)
                    restore_screen();
                else
                    save_screen(0, 0, 639, 480);
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), "");
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "Chyba1: malo mista v pamati pro SAVE_SCREEN. \n[graphics closed]");
    }
}

}  // namespace
