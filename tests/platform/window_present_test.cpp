// The window shows a new picture only when the screen changed or the window
// lost its picture: the rule alone, and the window backend on SDL's dummy
// video driver (no display needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/backend_internal.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/present_gate.h"

using namespace plat;

namespace {

TEST(PresentGate, ShowsOnlyWhatChangedOrWasLost) {
    PresentGate gate;
    std::vector<std::uint8_t> screen(640 * 480, 3);
    std::uint32_t palette[16] = {};
    for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x111111);
    EXPECT_TRUE(gate.take(screen.data(), screen.size(), palette)) << "the first picture";
    EXPECT_FALSE(gate.take(screen.data(), screen.size(), palette)) << "the same picture again";
    screen[640 * 479 + 639] = 4;
    EXPECT_TRUE(gate.take(screen.data(), screen.size(), palette)) << "one pixel changed";
    EXPECT_FALSE(gate.take(screen.data(), screen.size(), palette));
    palette[7] = 0xFF123456u;
    EXPECT_TRUE(gate.take(screen.data(), screen.size(), palette)) << "a colour changed";
    EXPECT_FALSE(gate.take(screen.data(), screen.size(), palette));
    gate.invalidate();
    EXPECT_TRUE(gate.take(screen.data(), screen.size(), palette)) << "exposed: the same picture again";
    EXPECT_FALSE(gate.take(screen.data(), screen.size(), palette));
}

class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("DOCHAZKA_BACKEND", "sdl", 1);
        ::setenv("DOCHAZKA_SCALE", "1", 1);
        ::unsetenv("DOCHAZKA_CLOCK");
        ASSERT_TRUE(start_backend_from_environment());
        gfx::init_graphics();
        settle();
    }
    void TearDown() override {
        stop_backend();
        gfx::close_graphics();
        for (const char* v : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "DOCHAZKA_BACKEND", "DOCHAZKA_SCALE"}) ::unsetenv(v);
    }
    // Takes in the window's own first events (shown, exposed).
    static void settle() {
        key_waiting();
        present();
    }
    static void expose() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&e);
    }
};

TEST_F(DummyWindow, PresentsOnChangeAndAfterAnExpose) {
    const long start = window_frames_shown();
    EXPECT_GE(start, 1);
    // An idle screen polled again and again, with its waits: nothing shown.
    for (int i = 0; i < 5; ++i) {
        key_waiting();
        present();
        delay_ms(2);
    }
    EXPECT_EQ(window_frames_shown(), start);
    // A drawn bar is shown once.
    gfx::set_fill_style(gfx::SOLID_FILL, 12);
    gfx::bar(10, 10, 20, 20);
    present();
    EXPECT_EQ(window_frames_shown(), start + 1);
    present();
    EXPECT_EQ(window_frames_shown(), start + 1);
    // The window exposed: drawn again, unchanged, as the next input read
    // takes the event in.
    expose();
    key_waiting();
    EXPECT_EQ(window_frames_shown(), start + 2);
    present();
    EXPECT_EQ(window_frames_shown(), start + 2);
    // What is drawn right before a wait is shown while the program waits.
    gfx::bar(30, 30, 40, 40);
    delay_ms(1);
    EXPECT_EQ(window_frames_shown(), start + 3);
}

}  // namespace
