/*
 * Checks the platform layer from the pointer rules up to the complete program run without a
 * screen. A headless script supplies keys, moves, waits and snapshots; its steps are carried out
 * as the code under test asks for input, so the order of read_key, mouse_read and key_waiting
 * calls decides what has happened so far. Pointer, handlers, clock and environment variables are
 * shared by the whole process, and the Backend fixture therefore restores them after each test.
 * The last test starts the real program as a separate run and looks at its exit code and error
 * output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "support/test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// The arrow the program sets, screen masks then cursor masks.
const std::uint16_t kArrow[32] = {
    0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF,
    0x007F, 0x003F, 0x01FF, 0x01FF, 0x20FF, 0x60FF, 0xF07F, 0xF07F,
    0x0000, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00,
    0x7F00, 0x7800, 0x7C00, 0x5C00, 0x0E00, 0x0E00, 0x0700, 0x0000,
};

// Its own type lets a test tell the normal end of a script from a script error, which arrives as a
// plain runtime_error.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};

class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        pointer_reset();
        // Throwing returns control to the test at the exact call that met the end of the script or
        // a bad line.
        set_script_end_handler([] { throw ScriptEnded(); });
        set_script_error_handler([](const std::string& m) { throw std::runtime_error(m); });
    }
    void TearDown() override {
        // The backend is stopped before the handlers are removed, so it cannot run on without
        // them.
        stop_backend();
        pointer_reset();
        set_script_end_handler(nullptr);
        set_script_error_handler(nullptr);
        set_real_clock();
        // Environment variables outlive the test that sets them, and one left behind would change
        // how a later test starts its backend.
        for (const char* v : {"DOCHAZKA_BACKEND", "DOCHAZKA_SCRIPT", "DOCHAZKA_SNAPSHOTS", "DOCHAZKA_CLOCK",
                              "DOCHAZKA_SCALE"})
            unsetenv(v);
    }
};

}  // namespace

// Behaves like a counter that starts at -1, shows the pointer at 0 and never rises above 0. So
// "ssh" gives 0, 0, -1 and is hidden, while "shhs" gives 0, -1, -2, -1 and still needs one more
// show.
TEST_F(Backend, ShowAndHideNestAsTheMouseDriversDo) {
    const struct {
        const char* calls;  // s = show, h = hide
        bool visible;
    } cases[] = {
        {"", false},     {"s", true},      {"sh", false},   {"ss", true},   {"ssh", false},
        {"hs", false},   {"hss", true},    {"shs", true},   {"shhss", true}, {"shhs", false},
    };
    for (const auto& c : cases) {
        pointer_reset();
        for (const char* p = c.calls; *p; ++p) *p == 's' ? mouse_show() : mouse_hide();
        EXPECT_EQ(mouse_visible(), c.visible) << c.calls;
    }
}

TEST_F(Backend, RangeClampsThePointer) {
    // Starting the backend resets the driver; the program sets its range after it.
    start_headless("key a\nmove 639 479\nkey b\nmove 0 0\nkey c\n");
    // These limits are narrower than the 640 x 480 screen, so the scripted move to 639, 479 has to
    // be cut on both axes.
    mouse_set_range_x(0, 630);
    mouse_set_range_y(0, 466);
    int x, y, b;
    mouse_read(x, y, b);
    EXPECT_EQ(x, 320);  // not moved yet: the driver starts in the middle
    EXPECT_EQ(y, 240);
    // The first move stands after key a in the script, so it takes effect only once that key has
    // been taken.
    read_key();
    mouse_read(x, y, b);
    EXPECT_EQ(x, 630);
    EXPECT_EQ(y, 466);
    // A range given backwards is taken the right way round, and pulls the pointer in.
    mouse_set_range_x(200, 100);
    mouse_set_range_y(300, 250);
    mouse_read(x, y, b);
    // The limits become 100..200 and 250..300. The pointer at 630, 466 is pulled to the nearest
    // corner at once, without a new move.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 300);
    read_key();
    mouse_read(x, y, b);
    // The move to 0, 0 after key b now stops at the lower limits, which shows that the swapped
    // range also holds for later moves.
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 250);
}

TEST_F(Backend, PointerShapeIsLaidOverTheFrameOnly) {
    std::vector<std::uint8_t> frame(static_cast<size_t>(gfx::kWidth) * gfx::kHeight, 3);
    std::vector<std::uint8_t> out(frame.size());
    // The hot spot at 0, 0 puts the shape's top left corner on the pointer position, so the
    // offsets in the table below are columns and rows of the masks.
    mouse_set_pointer(kArrow, 0, 0);
    pointer_move_to(100, 50);
    compose_pointer(frame.data(), out.data());
    EXPECT_EQ(out, frame) << "drawn while hidden";

    mouse_show();
    compose_pointer(frame.data(), out.data());
    auto at = [&](int x, int y) { return out[static_cast<size_t>(y) * gfx::kWidth + x]; };
    // A pixel is the frame ANDed with the screen mask, then XORed with the cursor mask, with the
    // highest bit as column 0. Row 2 has masks 0x1FFF and 0x4000: columns 0 to 2 are cleared,
    // column 1 turns white, and column 3 keeps the frame's colour 3.
    const struct {
        int dx, dy, colour;
    } cases[] = {
        {0, 0, 0},    // row 0: the tip, screen mask clears it
        {1, 0, 3},    // row 0 beyond the tip: frame shows through
        {1, 2, 15},   // row 2: cursor mask turns it white
        {0, 2, 0},    // row 2: outline
        {3, 2, 3},
        {7, 8, 15},   // row 8: widest white row 0x7F00
        {9, 8, 3},
        {2, 12, 3},   // row 12: 0x20FF keeps column 2
        {4, 12, 15},
        {0, 14, 3},   // row 14: 0xF07F keeps columns 0..3
        {5, 14, 15},
        {15, 15, 3},
        {16, 0, 3},   // outside the 16 x 16 shape
    };
    for (const auto& c : cases) EXPECT_EQ(at(100 + c.dx, 50 + c.dy), c.colour) << c.dx << "," << c.dy;

    // The hot spot moves the shape; at the screen's edge it is clipped.
    mouse_set_pointer(kArrow, 1, 2);
    compose_pointer(frame.data(), out.data());
    // With hot spot 1, 2 the shape starts at 99, 48, so the pointer position itself falls on
    // column 1 of row 2, a white pixel.
    EXPECT_EQ(at(100, 50), 15);
    pointer_move_to(639, 479);
    compose_pointer(frame.data(), out.data());
    // The shape starts at 638, 477 and only two columns and three rows fit; the rest must be
    // dropped, not wrapped to the next line or written past the buffer.
    EXPECT_EQ(at(638, 477), 0);
}

TEST_F(Backend, PointerNeverAppearsInTheFrameOrASnapshot) {
    ASSERT_EQ(gfx::init_graphics(), 0);
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(0, 0, 639, 479);
    mouse_set_pointer(kArrow, 0, 0);
    mouse_show();
    // A copy is needed because gfx::frame() points to the live frame, which the calls below could
    // change.
    std::vector<std::uint8_t> before(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
    std::vector<std::uint8_t> block;
    TempDir dir;
    start_headless("move 10 10\nsnap pointer\nkey a\n", dir.path());
    int x, y, b;
    mouse_read(x, y, b);
    present();
    gfx::get_image(0, 0, 40, 40, block);
    EXPECT_EQ(std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight), before);
    // The pixels of the block begin at byte 4; the bytes before them are not compared.
    for (size_t i = 4; i < block.size(); ++i) ASSERT_EQ(block[i], 7) << i;
    testing_support::Snapshot snap;
    ASSERT_TRUE(testing_support::read_snapshot(dir.file("pointer.png"), snap));
    ASSERT_EQ(snap.width, 640);
    EXPECT_EQ(snap.pixels, before);
    gfx::close_graphics();
}

TEST_F(Backend, HeadlessFromTheSettings) {
    TempDir dir;
    // The script reads: wait 1500, key x, snap end.
    testing_support::write_bytes(dir.file("s.txt"), {'w', 'a', 'i', 't', ' ', '1', '5', '0', '0', '\n', 'k', 'e', 'y',
                                                      ' ', 'x', '\n', 's', 'n', 'a', 'p', ' ', 'e', 'n', 'd', '\n'});
    setenv("DOCHAZKA_BACKEND", "headless", 1);
    setenv("DOCHAZKA_SCRIPT", dir.file("s.txt").c_str(), 1);
    setenv("DOCHAZKA_SNAPSHOTS", dir.path().c_str(), 1);
    setenv("DOCHAZKA_CLOCK", "2026-02-28 23:59:59", 1);
    ASSERT_TRUE(start_backend_from_environment());
    EXPECT_TRUE(clock_is_virtual());
    // The scan code 0x2D is in the high byte and the character 'x', 0x78, in the low byte.
    // Reaching this key also runs the wait before it.
    EXPECT_EQ(read_key(), 0x2D78);
    DateTime t = now();
    // The wait adds 1.5 seconds to 23:59:59 on 28 February. 2026 is not a leap year, so the clock
    // must roll over to 1 March, 00:00:00.50.
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 50);
    EXPECT_FALSE(key_waiting());  // runs the snap
    EXPECT_TRUE(testing_support::read_bytes(dir.file("end.png")).size() > 0);
    // The call that ran the last step still answered normally; only the next request for input
    // finds the script used up.
    EXPECT_THROW(key_waiting(), ScriptEnded);
}

TEST_F(Backend, BadSettingsAreRefusedWithAMessage) {
    TempDir dir;
    testing_support::write_bytes(dir.file("bad.txt"), {'k', 'e', 'y', ' ', 'f', '9', '9', '\n'});
    // A null entry means the variable is unset. The last case leaves the backend name empty and
    // shows that the scale is checked even then.
    const struct {
        const char* backend;
        const char* script;
        const char* clock;
        const char* scale;
        const char* message;
    } cases[] = {
        {"vga", nullptr, nullptr, nullptr, "DOCHAZKA_BACKEND \"vga\" is unknown"},
        {"headless", "/nonexistent/script.txt", nullptr, nullptr, "cannot read the input script"},
        {"headless", nullptr, "2026-13-01 10:00:00", nullptr, "DOCHAZKA_CLOCK"},
        {"headless", nullptr, "tomorrow", nullptr, "DOCHAZKA_CLOCK"},
        {"sdl", nullptr, nullptr, "0", "DOCHAZKA_SCALE"},
        {"", nullptr, nullptr, "2x", "DOCHAZKA_SCALE"},
    };
    for (const auto& c : cases) {
        setenv("DOCHAZKA_BACKEND", c.backend, 1);
        // Unsetting matters as much as setting: a bad value left from the case before could be
        // refused first and give the wrong message.
        c.script ? setenv("DOCHAZKA_SCRIPT", c.script, 1) : unsetenv("DOCHAZKA_SCRIPT");
        c.clock ? setenv("DOCHAZKA_CLOCK", c.clock, 1) : unsetenv("DOCHAZKA_CLOCK");
        c.scale ? setenv("DOCHAZKA_SCALE", c.scale, 1) : unsetenv("DOCHAZKA_SCALE");
        ::testing::internal::CaptureStderr();
        bool ok = start_backend_from_environment();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << c.backend;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // A malformed script goes to the error handler with its line.
    setenv("DOCHAZKA_BACKEND", "headless", 1);
    // The key name f99 does not exist. The exception comes out of the start itself, so a script is
    // checked before its first step is run.
    setenv("DOCHAZKA_SCRIPT", dir.file("bad.txt").c_str(), 1);
    unsetenv("DOCHAZKA_CLOCK");
    unsetenv("DOCHAZKA_SCALE");
    EXPECT_THROW(start_backend_from_environment(), std::runtime_error);
}

// The real program, started headless through its settings.
class HeadlessProgram : public testing_support::ProgramDirTest {};

TEST_F(HeadlessProgram, ExitCodesOfTheScriptsEnd) {
    generate();
    // Three ways to finish: the program quits by itself with 0, the script runs out with 3, or a
    // script line is refused with 2. In the last, X = 700 lies outside 0..639.
    const struct {
        const char* script;
        int exit_code;
        const char* err;
    } cases[] = {
        {"wait 400\nkey alt-x\n", 0, ""},
        {"wait 400\n", 3, "input script ended\n"},
        {"wait 400\nkey alt-q\nclick 700 3\n", 2, "input script line 3: bad position (X 0..639, Y 0..479): click 700 3\n"},
    };
    for (const auto& c : cases) {
        testing_support::RunResult r = testing_support::run_headless(dir_.path(), c.script);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.script;
        // The whole error output is compared, so a normal exit must print nothing at all.
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}
