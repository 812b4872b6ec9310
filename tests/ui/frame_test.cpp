// Frames, icon buttons, logos and the icon files.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "demogen/icons.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "support/test_support.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::write_bytes;

// The screen region (x1..x2, y1..y2) as rows of palette digits.
std::vector<std::string> region(int x1, int y1, int x2, int y2) {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
        std::string r;
        // Both bounds are inclusive, so region(9, 9, 21, 21) gives 13 rows of 13 characters. The
        // pixel value indexes the 16 digits directly, which relies on colours staying within
        // 0..15.
        for (int x = x1; x <= x2; ++x) r += "0123456789abcdef"[gfx::get_pixel(x, y)];
        rows.push_back(r);
    }
    return rows;
}

// Reinitialises graphics and paints all 640 x 480 pixels in one colour; the default 3 is the cyan
// that the expected tables show as '3'. A failed ASSERT returns from this helper alone, so the
// calling test carries on. The solid fill style stays set to the given colour.
void fresh_screen(int colour = 3) {
    ASSERT_EQ(gfx::init_graphics(), 0);
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(0, 0, 639, 479);
}

// Derives the sunken tables from the raised ones. The rows come in by value, so the shared
// constants keep their contents.
std::vector<std::string> swap_light_dark(std::vector<std::string> rows) {
    for (std::string& r : rows)
        for (char& c : r) c = c == 'f' ? '8' : c == '8' ? 'f' : c;
    return rows;
}

// The frame (10,10)-(20,20), bevel 2, grey, with the cyan screen around it:
// the region (9,9)-(21,21).
const std::vector<std::string> kRaisedOutlined = {
    "3333333333333",
    "3000000000003",
    "308ffffffff03",
    "3080000000f03",
    "3080777770f03",
    "3080777770f03",
    "3080777770f03",
    "3080777770f03",
    "3080777770f03",
    "3080000000f03",
    "3088888888803",
    "3000000000003",
    "3333333333333",
};
// The same frame without outlines. The bevel takes two rings (x 10-11 and 19-20) and the face is x
// 12..18. In the outlined table above, the outer outline covers the outermost bevel ring and the
// inner outline takes the first ring of the face, x 12 and 18, leaving 13..17 grey.
const std::vector<std::string> kRaisedBare = {
    "3333333333333",
    "38ffffffffff3",
    "388fffffffff3",
    "3887777777ff3",
    "3887777777ff3",
    "3887777777ff3",
    "3887777777ff3",
    "3887777777ff3",
    "3887777777ff3",
    "3887777777ff3",
    "38888888888f3",
    "3888888888883",
    "3333333333333",
};

// Compares whole regions, including a one-pixel margin, so a pixel drawn outside the frame fails
// as well. The 'X' row pins down that a style other than 'H' gets the sunken bevel.
TEST(DrawFrame, BevelOutlinesAndFillPixelForPixel) {
    struct Case {
        const char* name;
        std::int16_t outer, inner, style;
        std::vector<std::string> expected;
    } cases[] = {
        {"raised, both outlines", 1, 1, 'H', kRaisedOutlined},
        {"raised, no outlines", 0, 0, 'H', kRaisedBare},
        {"sunken, both outlines", 1, 1, 'D', swap_light_dark(kRaisedOutlined)},
        {"any other style is sunken", 0, 0, 'X', swap_light_dark(kRaisedBare)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_screen();
        frame_outer_outline = c.outer;
        frame_inner_outline = c.inner;
        draw_frame(10, 10, 20, 20, 2, 15, 8, gfx::SOLID_FILL, 7, c.style);
        EXPECT_EQ(region(9, 9, 21, 21), c.expected);
        // The drawing state left behind is part of what is checked: colour 0 and fill 7 hold even
        // in the cases where both outlines are off.
        EXPECT_EQ(gfx::get_color(), 0);
        EXPECT_EQ(gfx::get_fill_settings().colour, 7);
    }
    // The outline switches are globals shared by the whole test program, so they go back to 1 for
    // the tests that run afterwards.
    frame_outer_outline = frame_inner_outline = 1;
}

TEST(DrawFrame, OutlinesApartFromEachOtherAndBevelZero) {
    fresh_screen();
    frame_outer_outline = 0;
    frame_inner_outline = 1;
    draw_frame(10, 10, 20, 20, 2, 15, 8, gfx::SOLID_FILL, 7, 'H');
    EXPECT_EQ(gfx::get_pixel(10, 15), 8);  // no outer outline: bevel shows
    // With bevel 2 the inner outline stands at x = 10 + 2 = 12, whether or not the outer one is
    // drawn.
    EXPECT_EQ(gfx::get_pixel(12, 15), 0);  // inner outline
    fresh_screen();
    frame_outer_outline = 0;
    frame_inner_outline = 0;
    // With bevel 0 and no outlines, the fill reaches the frame's own edges: eleven 9s from x = 10
    // to x = 20, starting already in row 10.
    draw_frame(10, 10, 20, 20, 0, 15, 8, gfx::SOLID_FILL, 9, 'H');
    EXPECT_EQ(region(9, 9, 21, 9), std::vector<std::string>{"3333333333333"});
    EXPECT_EQ(region(9, 10, 21, 10), std::vector<std::string>{"3999999999993"});
    frame_outer_outline = frame_inner_outline = 1;
}

// Gives each icon test an empty "ico" directory, a cyan screen and both outlines switched on.
// Tests either place small made-up icons there with put_icon or fill the directory with
// generate().
class IconTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        plat::make_directory("ico");
        fresh_screen();
        frame_outer_outline = 1;
        frame_inner_outline = 1;
    }
    void TearDown() override {
        // Calling bottom leaves frame_inner_outline at 0, so without this reset the tests that run
        // later would start with that outline off.
        frame_outer_outline = frame_inner_outline = 1;
        ProgramDirTest::TearDown();
    }
    void put_icon(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        write_bytes(path("ico/" + name), bytes);
    }
    // The w and h given here are the icon's recorded size and are independent of the size inside
    // the image block; the logo test uses 34 x 38 around a 6 x 4 picture.
    static std::vector<std::uint8_t> icon_bytes(int w, int h, const std::vector<std::uint8_t>& image) {
        icon_file icon;
        icon.w = static_cast<std::int16_t>(w);
        icon.h = static_cast<std::int16_t>(h);
        icon.image = image;
        return encode_icon_file(icon);
    }
    // A picture of w x h pixels: colour c with 5 at its top-left and 13 at
    // its bottom-right pixel, so both its position and its extent show.
    static std::vector<std::uint8_t> picture(int w, int h, int c) {
        std::vector<std::uint8_t> block;
        codec::Writer wr(block);
        wr.u16(static_cast<std::uint16_t>(w));
        wr.u16(static_cast<std::uint16_t>(h));
        // After the two 16-bit sizes comes one byte per pixel, row by row. For a single-pixel
        // picture the 5 wins over the 13, because i == 0 is tested first.
        for (int i = 0; i < w * h; ++i) wr.u8(i == 0 ? 5 : i == w * h - 1 ? 13 : static_cast<std::uint8_t>(c));
        return block;
    }
};

// For a 21 x 21 icon at (20,5) the frame ends at 20 + 21 + 4 = 45 and 5 + 21 + 4 = 30. The picture
// starts 3 pixels in, at (23,8), and its 20 pixels end at (42,27).
TEST_F(IconTest, ButtonOf21By21At20_5CoversItsFrameWithThePictureFrom23_8) {
    put_icon("t.ico", icon_bytes(21, 21, picture(20, 20, 10)));
    bottom("ico\\t.ico", 20, 5, 'H');
    EXPECT_TRUE(boxes.empty());
    // Outer outline on the frame's edge (20,5)-(45,30), cyan just outside.
    for (int x = 20; x <= 45; ++x) {
        EXPECT_EQ(gfx::get_pixel(x, 5), 0) << x;
        EXPECT_EQ(gfx::get_pixel(x, 30), 0) << x;
        EXPECT_EQ(gfx::get_pixel(x, 4), 3) << x;
        EXPECT_EQ(gfx::get_pixel(x, 31), 3) << x;
    }
    EXPECT_EQ(gfx::get_pixel(19, 15), 3);
    EXPECT_EQ(gfx::get_pixel(46, 15), 3);
    // Raised bevel: light top and right, dark bottom and left; no inner outline.
    EXPECT_EQ(gfx::get_pixel(30, 6), 15);
    EXPECT_EQ(gfx::get_pixel(44, 15), 15);
    EXPECT_EQ(gfx::get_pixel(30, 29), 8);
    EXPECT_EQ(gfx::get_pixel(21, 15), 8);
    // The outline covers x = 20 and the one bevel column left visible is x = 21, so the face
    // begins at 22.
    EXPECT_EQ(gfx::get_pixel(22, 15), 7);
    EXPECT_EQ(gfx::get_pixel(23, 7), 7);
    // The picture: (23,8)..(42,27).
    EXPECT_EQ(gfx::get_pixel(23, 8), 5);
    EXPECT_EQ(gfx::get_pixel(30, 15), 10);
    EXPECT_EQ(gfx::get_pixel(42, 27), 13);
    EXPECT_EQ(gfx::get_pixel(43, 28), 7);
    // The switch stays off after the call, so a later draw_frame has no inner outline until
    // something sets it again.
    EXPECT_EQ(frame_inner_outline, 0);
}

TEST_F(IconTest, PressedSwapsTheBevelAndOuterOutlineFollowsTheSwitch) {
    put_icon("t.ico", icon_bytes(21, 21, picture(20, 20, 10)));
    frame_outer_outline = 0;
    bottom("ico\\t.ico", 20, 5, 'D');
    // Without the outer outline both bevel rings show, so the edge pixels themselves carry the
    // bevel colours.
    EXPECT_EQ(gfx::get_pixel(30, 5), 8);   // top edge dark, no outline
    EXPECT_EQ(gfx::get_pixel(30, 30), 15);  // bottom edge light
    EXPECT_EQ(gfx::get_pixel(20, 15), 15);
    EXPECT_EQ(gfx::get_pixel(45, 15), 8);
    // The picture keeps its place in the pressed style; the shift seen on a pressed button comes
    // from the separate pressed icon file.
    EXPECT_EQ(gfx::get_pixel(23, 8), 5);
}

TEST_F(IconTest, MissingOrDamagedFileShowsTheTwoSecondBoxAndLeavesThePlaceholder) {
    struct Case {
        const char* name;
        bool write;
        std::vector<std::uint8_t> bytes;
        const char* text1;
    };
    std::vector<std::uint8_t> whole = icon_bytes(21, 21, picture(20, 20, 10));
    // The record's count still names the full image, but the last byte is gone, so the read comes
    // up one byte short.
    std::vector<std::uint8_t> short_body(whole.begin(), whole.end() - 1);
    const Case cases[] = {
        {"missing", false, {}, "Nemozem otvorit subor ikony:"},
        {"empty", true, {}, "Chyba citania suboru ikony:"},
        {"header cut", true, {21, 0, 21}, "Chyba citania suboru ikony:"},
        {"image cut", true, short_body, "Chyba citania suboru ikony:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_screen();
        boxes.clear();
        // Removes the file left by the previous row. The result is ignored because the first row
        // has nothing to delete.
        plat::file_delete("ico\\t.ico");
        if (c.write) put_icon("t.ico", c.bytes);
        bottom("ico\\t.ico", 100, 200, 'H');
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, c.text1);
        EXPECT_EQ(boxes[0].text2, "ico\\t.ico");
        EXPECT_EQ(boxes[0].text3, "Za 2 sekundy pokracujem !");
        EXPECT_EQ(boxes[0].func, "bottom()");
        EXPECT_EQ(boxes[0].icon, kHourglassIcon);
        EXPECT_EQ(boxes[0].seconds, 2);
        // The dark grey square (101,201)-(110,210) and nothing else.
        EXPECT_EQ(gfx::get_pixel(101, 201), 8);
        EXPECT_EQ(gfx::get_pixel(110, 210), 8);
        EXPECT_EQ(gfx::get_pixel(105, 201), 8);
        // The middle is still cyan, so the placeholder is the outline of a square and not a filled
        // one.
        EXPECT_EQ(gfx::get_pixel(105, 205), 3);
        EXPECT_EQ(gfx::get_pixel(100, 200), 3);
        // A 21 x 21 button at (100,200) would reach (125,225), so cyan here and at (100,200) shows
        // that no frame was drawn.
        EXPECT_EQ(gfx::get_pixel(120, 215), 3);
    }
}

TEST_F(IconTest, AMissingHourglassInsideTheErrorBoxIsReportedOnce) {
    // The box draws its hourglass with bottom; a missing hourglass must not
    // open a box from inside the box without end.
    int depth = 0;
    set_error_box_observer([&](const ErrorBoxShown& b) {
        boxes.push_back(b);
        // The depth limit makes a broken guard end in a failed count instead of endless recursion.
        // The nested call must add no entry to boxes.
        if (++depth < 5) bottom(kHourglassIcon, 160, 156, 'H');
    });
    bottom("ico\\missing.ico", 20, 5, 'H');
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text2, "ico\\missing.ico");
    // The next failure is reported again.
    bottom("ico\\missing.ico", 20, 5, 'H');
    EXPECT_EQ(boxes.size(), 2u);
}

// Rewrites the same name with another colour between two draws; a picture kept in memory from the
// first call would still show 10.
TEST_F(IconTest, IconsAreReadFromTheirFilesEveryTime) {
    put_icon("t.ico", icon_bytes(21, 21, picture(20, 20, 10)));
    bottom("ico\\t.ico", 20, 5, 'H');
    EXPECT_EQ(gfx::get_pixel(30, 15), 10);
    put_icon("t.ico", icon_bytes(21, 21, picture(20, 20, 12)));
    bottom("ico\\t.ico", 20, 5, 'H');
    EXPECT_EQ(gfx::get_pixel(30, 15), 12);
}

TEST_F(IconTest, LogoIsThePictureAloneAndABadLogoLeavesItsPlaceSilently) {
    put_icon("LOGOf1.ICO", icon_bytes(34, 38, picture(6, 4, 9)));
    draw_logo_file("ico\\logof1.ico", 490, 13);  // names resolve in any case
    EXPECT_EQ(gfx::get_pixel(489, 13), 3);
    EXPECT_EQ(gfx::get_pixel(490, 13), 5);
    EXPECT_EQ(gfx::get_pixel(492, 14), 9);
    // The 6 x 4 picture spans (490,13)-(495,16) exactly, with no frame or margin, although the
    // record gives 34 x 38.
    EXPECT_EQ(gfx::get_pixel(495, 16), 13);
    EXPECT_EQ(gfx::get_pixel(496, 16), 3);
    EXPECT_EQ(gfx::get_pixel(495, 17), 3);

    std::vector<std::uint8_t> cut = icon_bytes(34, 38, picture(6, 4, 9));
    cut.resize(cut.size() - 3);
    put_icon("LOGOf2.ICO", cut);
    fresh_screen();
    draw_logo_file("ico\\LOGOf2.ICO", 526, 13);
    draw_logo_file("ico\\nothing.ico", 526, 13);
    EXPECT_TRUE(boxes.empty());
    // The scanned area is wider than the recorded 34 x 38 at (526,13), so a frame, placeholder or
    // partial picture would be caught.
    for (int y = 12; y < 60; ++y)
        for (int x = 520; x < 600; ++x) ASSERT_EQ(gfx::get_pixel(x, y), 3) << x << "," << y;
}

TEST_F(IconTest, ImageBlockDisagreeingWithItsCountDrawsNoPicture) {
    // n bytes are all there, but the block claims more pixels than it holds:
    // the frame is drawn, the picture is not, nothing is read beyond the block.
    std::vector<std::uint8_t> block = picture(20, 20, 10);
    // This is the low byte of the block's width: the block now claims 200 x 20 = 4000 pixels but
    // holds 400. The record's own count still matches the file, so no error box opens.
    block[0] = 200;
    put_icon("t.ico", icon_bytes(21, 21, block));
    bottom("ico\\t.ico", 20, 5, 'H');
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gfx::get_pixel(20, 5), 0);
    EXPECT_EQ(gfx::get_pixel(23, 8), 7);
}

TEST(IconFile, RecordLayoutIsLittleEndianWidthHeightCountImage) {
    icon_file icon;
    icon.w = 21;
    icon.h = 0x0102;
    icon.image = {2, 0, 1, 0, 9, 10};
    std::vector<std::uint8_t> bytes = encode_icon_file(icon);
    // The height 0x0102 is stored as 2, 1. The test leaves icon.n alone, yet the count comes out
    // as 6, the length of the image.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{21, 0, 2, 1, 6, 0, 2, 0, 1, 0, 9, 10}));
}

// Every icon and logo the program's screens name exists in the generated
// program directory, reads back, and its picture fits the button face.
TEST_F(IconTest, GeneratedProgramDirectoryHoldsEveryIconTheScreensName) {
    generate();
    const char* names[] = {
        "menoh", "menod", "prezerh", "prezerd", "mesacuzh", "mesacuzd", "tlach", "tlacd", "dbfh", "dbfd", "stop",
        "vlavoh", "vlavod", "vlavo1h", "vlavo1d", "vpravo1h", "vpravo1d", "vpravoh", "vpravod", "seth", "setd",
        "idseth", "idsetd", "hesloh", "heslod", "heslohok", "kmh", "kmd", "nulh", "vh", "hladajh", "hladajd",
        "archwrh", "archwrd", "roloh", "rolod", "pckodyh", "pckodyd", "oknie", "krok", "minihore", "minidole",
        "piesok", "subor", "LOGOf1", "LOGOf2",
    };
    for (const char* n : names) {
        SCOPED_TRACE(n);
        icon_file icon;
        ASSERT_EQ(read_icon_file(std::string("ico\\") + n + ".ico", icon), ICON_READ);
        // ASSERT and not EXPECT, because the next line indexes the four header bytes.
        ASSERT_GE(icon.image.size(), 4u);
        int bw = icon.image[0] | (icon.image[1] << 8), bh = icon.image[2] | (icon.image[3] << 8);
        EXPECT_EQ(icon.n, icon.image.size());
        EXPECT_EQ(icon.image.size(), 4u + static_cast<size_t>(bw) * bh);
        EXPECT_LE(bw, icon.w);
        EXPECT_LE(bh, icon.h);
        // Pixels start after the four-byte header, and each must be a palette index from 0 to 15.
        for (size_t i = 4; i < icon.image.size(); ++i) ASSERT_LT(icon.image[i], 16);
    }
    // The sizes the screens' click areas were laid out for.
    struct Size {
        const char* name;
        int w, h;
    } sizes[] = {{"menoh", 21, 21}, {"stop", 24, 21}, {"vlavoh", 21, 21}, {"seth", 21, 21},  {"roloh", 18, 13},
                 {"pckodyh", 36, 14}, {"oknie", 8, 8}, {"minihore", 9, 9}, {"kmh", 21, 21}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        icon_file icon;
        ASSERT_EQ(read_icon_file(std::string("ico\\") + s.name + ".ico", icon), ICON_READ);
        EXPECT_EQ(icon.w, s.w);
        EXPECT_EQ(icon.h, s.h);
    }
}

TEST_F(IconTest, PressedFormIsThePictureMovedOnePixelRightAndDown) {
    generate();
    icon_file up, down;
    ASSERT_EQ(read_icon_file("ico\\menoh.ico", up), ICON_READ);
    ASSERT_EQ(read_icon_file("ico\\menod.ico", down), ICON_READ);
    ASSERT_EQ(up.image.size(), down.image.size());
    int w = up.image[0] | (up.image[1] << 8), h = up.image[2] | (up.image[3] << 8);
    // Starts at 1 because row 0 and column 0 of the pressed picture have no source pixel; the
    // corner exposed there is checked to be face grey, 7. The unpressed picture's last row and
    // column drop out.
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x)
            ASSERT_EQ(down.image[4 + y * w + x], up.image[4 + (y - 1) * w + (x - 1)]) << x << "," << y;
    EXPECT_EQ(down.image[4], 7);
}

TEST(IconSource, MalformedTextIsRefusedNamingTheLine) {
    const char* bad[] = {
        "size 3 3\npicture\n..\n...\n",  // rows of two lengths
        "size 3 3\npicture\n.x.\n",      // not a colour
        "picture\n...\n",                // no size
        "size 3 3\n",                    // no picture
        "size 3 3\nshape round\npicture\n...\n",
    };
    for (const char* text : bad) EXPECT_THROW(demogen::parse_icon_source("t", text), std::runtime_error) << text;
    demogen::IconSource ok = demogen::parse_icon_source("t", "# a comment\nsize 4 3\npressed td\npicture\n0a.\nF9.\n");
    EXPECT_EQ(ok.w, 4);
    EXPECT_EQ(ok.h, 3);
    EXPECT_EQ(ok.pressed, "td");
    std::vector<std::uint8_t> bytes = demogen::icon_file_bytes(ok, false);
    // The count 10 is 4 header bytes plus 3 x 2 pixels. In the rows "0a." and "F9." a dot becomes
    // 7 and hex digits are taken in either case, giving 0, 10, 7 and 15, 9, 7.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{4, 0, 3, 0, 10, 0, 3, 0, 2, 0, 0, 10, 7, 15, 9, 7}));
}

}  // namespace
