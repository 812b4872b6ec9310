// The window backend: the frame scaled by a whole factor with the pointer
// laid over it, SDL keyboard and mouse turned into BIOS key codes and mouse
// driver state, real waits that keep the window alive, and the speaker click
// as a queued square wave.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/backend_internal.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/present_gate.h"

namespace plat {

namespace {

constexpr int kAudioRate = 22050;
constexpr Uint32 kPresentEveryMs = 15;

// A US keyboard key by its SDL (physical) scancode: BIOS scan code and the
// characters without and with Shift (0 for keys without a character).
struct PcKey {
    SDL_Scancode sdl;
    int scan;
    char plain, shifted;
};

constexpr PcKey kPcKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 27, 27},
    {SDL_SCANCODE_1, 0x02, '1', '!'},  {SDL_SCANCODE_2, 0x03, '2', '@'},  {SDL_SCANCODE_3, 0x04, '3', '#'},
    {SDL_SCANCODE_4, 0x05, '4', '$'},  {SDL_SCANCODE_5, 0x06, '5', '%'},  {SDL_SCANCODE_6, 0x07, '6', '^'},
    {SDL_SCANCODE_7, 0x08, '7', '&'},  {SDL_SCANCODE_8, 0x09, '8', '*'},  {SDL_SCANCODE_9, 0x0A, '9', '('},
    {SDL_SCANCODE_0, 0x0B, '0', ')'},  {SDL_SCANCODE_MINUS, 0x0C, '-', '_'},
    {SDL_SCANCODE_EQUALS, 0x0D, '=', '+'}, {SDL_SCANCODE_BACKSPACE, 0x0E, 8, 8},
    {SDL_SCANCODE_TAB, 0x0F, 9, 0},
    {SDL_SCANCODE_Q, 0x10, 'q', 'Q'},  {SDL_SCANCODE_W, 0x11, 'w', 'W'},  {SDL_SCANCODE_E, 0x12, 'e', 'E'},
    {SDL_SCANCODE_R, 0x13, 'r', 'R'},  {SDL_SCANCODE_T, 0x14, 't', 'T'},  {SDL_SCANCODE_Y, 0x15, 'y', 'Y'},
    {SDL_SCANCODE_U, 0x16, 'u', 'U'},  {SDL_SCANCODE_I, 0x17, 'i', 'I'},  {SDL_SCANCODE_O, 0x18, 'o', 'O'},
    {SDL_SCANCODE_P, 0x19, 'p', 'P'},  {SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{'},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}'}, {SDL_SCANCODE_RETURN, 0x1C, 13, 13},
    {SDL_SCANCODE_A, 0x1E, 'a', 'A'},  {SDL_SCANCODE_S, 0x1F, 's', 'S'},  {SDL_SCANCODE_D, 0x20, 'd', 'D'},
    {SDL_SCANCODE_F, 0x21, 'f', 'F'},  {SDL_SCANCODE_G, 0x22, 'g', 'G'},  {SDL_SCANCODE_H, 0x23, 'h', 'H'},
    {SDL_SCANCODE_J, 0x24, 'j', 'J'},  {SDL_SCANCODE_K, 0x25, 'k', 'K'},  {SDL_SCANCODE_L, 0x26, 'l', 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, ';', ':'}, {SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"'},
    {SDL_SCANCODE_GRAVE, 0x29, '`', '~'}, {SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|'},
    {SDL_SCANCODE_Z, 0x2C, 'z', 'Z'},  {SDL_SCANCODE_X, 0x2D, 'x', 'X'},  {SDL_SCANCODE_C, 0x2E, 'c', 'C'},
    {SDL_SCANCODE_V, 0x2F, 'v', 'V'},  {SDL_SCANCODE_B, 0x30, 'b', 'B'},  {SDL_SCANCODE_N, 0x31, 'n', 'N'},
    {SDL_SCANCODE_M, 0x32, 'm', 'M'},  {SDL_SCANCODE_COMMA, 0x33, ',', '<'},
    {SDL_SCANCODE_PERIOD, 0x34, '.', '>'}, {SDL_SCANCODE_SLASH, 0x35, '/', '?'},
    {SDL_SCANCODE_SPACE, 0x39, ' ', ' '},
};

// Extended keys (character 0): plain, Shift, Ctrl, Alt codes.
struct ExtKey {
    SDL_Scancode sdl;
    std::uint16_t plain, shifted, ctrl, alt;
};

constexpr ExtKey kExtKeys[] = {
    {SDL_SCANCODE_F1, 0x3B00, 0x5400, 0x5E00, 0x6800},  {SDL_SCANCODE_F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {SDL_SCANCODE_F3, 0x3D00, 0x5600, 0x6000, 0x6A00},  {SDL_SCANCODE_F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {SDL_SCANCODE_F5, 0x3F00, 0x5800, 0x6200, 0x6C00},  {SDL_SCANCODE_F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {SDL_SCANCODE_F7, 0x4100, 0x5A00, 0x6400, 0x6E00},  {SDL_SCANCODE_F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {SDL_SCANCODE_F9, 0x4300, 0x5C00, 0x6600, 0x7000},  {SDL_SCANCODE_F10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {SDL_SCANCODE_F11, 0x8500, 0x8700, 0x8900, 0x8B00}, {SDL_SCANCODE_F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
    {SDL_SCANCODE_HOME, 0x4700, 0x4700, 0x7700, 0x9700}, {SDL_SCANCODE_UP, 0x4800, 0x4800, 0x8D00, 0x9800},
    {SDL_SCANCODE_PAGEUP, 0x4900, 0x4900, 0x8400, 0x9900}, {SDL_SCANCODE_LEFT, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {SDL_SCANCODE_RIGHT, 0x4D00, 0x4D00, 0x7400, 0x9D00}, {SDL_SCANCODE_END, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {SDL_SCANCODE_DOWN, 0x5000, 0x5000, 0x9100, 0xA000}, {SDL_SCANCODE_PAGEDOWN, 0x5100, 0x5100, 0x7600, 0xA100},
    {SDL_SCANCODE_INSERT, 0x5200, 0x5200, 0x9200, 0xA200}, {SDL_SCANCODE_DELETE, 0x5300, 0x5300, 0x9300, 0xA300},
};

// The numeric keypad: with Num Lock its character, else the cursor key.
struct PadKey {
    SDL_Scancode sdl;
    int scan;
    char digit;
    std::uint16_t cursor;
};

constexpr PadKey kPadKeys[] = {
    {SDL_SCANCODE_KP_7, 0x47, '7', 0x4700}, {SDL_SCANCODE_KP_8, 0x48, '8', 0x4800},
    {SDL_SCANCODE_KP_9, 0x49, '9', 0x4900}, {SDL_SCANCODE_KP_4, 0x4B, '4', 0x4B00},
    {SDL_SCANCODE_KP_5, 0x4C, '5', 0},      {SDL_SCANCODE_KP_6, 0x4D, '6', 0x4D00},
    {SDL_SCANCODE_KP_1, 0x4F, '1', 0x4F00}, {SDL_SCANCODE_KP_2, 0x50, '2', 0x5000},
    {SDL_SCANCODE_KP_3, 0x51, '3', 0x5100}, {SDL_SCANCODE_KP_0, 0x52, '0', 0x5200},
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.', 0x5300},
};

int shift_bits_of(SDL_Keymod mod) {
    int bits = 0;
    if (mod & KMOD_RSHIFT) bits |= shift::kRightShift;
    if (mod & KMOD_LSHIFT) bits |= shift::kLeftShift;
    if (mod & KMOD_CTRL) bits |= shift::kCtrl;
    if (mod & KMOD_ALT) bits |= shift::kAlt;
    if (mod & KMOD_NUM) bits |= shift::kNumLock;
    if (mod & KMOD_CAPS) bits |= shift::kCapsLock;
    return bits;
}

// The BIOS code of a key press, 0 when the BIOS gives none.
std::uint16_t bios_code(SDL_Scancode sc, SDL_Keymod mod) {
    bool shifted = (mod & KMOD_SHIFT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool alt = (mod & KMOD_ALT) != 0;
    for (const ExtKey& k : kExtKeys)
        if (k.sdl == sc) return alt ? k.alt : ctrl ? k.ctrl : shifted ? k.shifted : k.plain;
    for (const PadKey& k : kPadKeys) {
        if (k.sdl != sc) continue;
        if (alt || ctrl) return 0;
        bool digits = ((mod & KMOD_NUM) != 0) != shifted;
        if (digits) return static_cast<std::uint16_t>(k.scan << 8 | static_cast<unsigned char>(k.digit));
        return k.cursor;
    }
    switch (sc) {
        case SDL_SCANCODE_KP_ENTER: return ctrl ? 0x1C0A : alt ? 0 : key::kEnter;
        case SDL_SCANCODE_KP_PLUS: return alt || ctrl ? 0 : 0x4E2B;
        case SDL_SCANCODE_KP_MINUS: return alt || ctrl ? 0 : 0x4A2D;
        case SDL_SCANCODE_KP_MULTIPLY: return alt || ctrl ? 0 : 0x372A;
        case SDL_SCANCODE_KP_DIVIDE: return alt || ctrl ? 0 : 0x352F;
        default: break;
    }
    for (const PcKey& k : kPcKeys) {
        if (k.sdl != sc) continue;
        char plain = k.plain;
        if (alt) {
            if (std::isalnum(static_cast<unsigned char>(plain)) || plain == '-' || plain == '=')
                return alt_key_of_char(plain);
            return 0;
        }
        if (ctrl) {
            switch (sc) {
                case SDL_SCANCODE_RETURN: return 0x1C0A;
                case SDL_SCANCODE_BACKSPACE: return 0x0E7F;
                case SDL_SCANCODE_ESCAPE: return key::kEsc;
                case SDL_SCANCODE_TAB: return 0x9400;
                default: return ctrl_key_of_char(plain);
            }
        }
        if (sc == SDL_SCANCODE_TAB) return shifted ? key::kShiftTab : key::kTab;
        bool letter = plain >= 'a' && plain <= 'z';
        bool upper = shifted != (letter && (mod & KMOD_CAPS) != 0);
        char c = upper ? k.shifted : plain;
        return static_cast<std::uint16_t>(k.scan << 8 | static_cast<unsigned char>(c));
    }
    return 0;
}

class SdlBackend;
SdlBackend* g_window = nullptr;

class SdlBackend : public Backend {
public:
    ~SdlBackend() override {
        if (g_window == this) g_window = nullptr;
        set_delay_hook(nullptr);
        if (audio_) SDL_CloseAudioDevice(audio_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open(int scale, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            while (scale > 1 && (gfx::kWidth * scale > mode.w || gfx::kHeight * scale > mode.h)) --scale;
        }
        scale_ = scale;
        window_ = SDL_CreateWindow("Dochazka", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, gfx::kWidth * scale,
                                   gfx::kHeight * scale, 0);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, gfx::kWidth,
                                     gfx::kHeight);
        if (!texture_) {
            error = SDL_GetError();
            return false;
        }
        // The program draws its own pointer.
        SDL_ShowCursor(SDL_DISABLE);
        open_audio();
        g_window = this;
        set_delay_hook(&SdlBackend::delay_hook);
        present();
        return true;
    }

    void before_read(ScriptRunner::Read kind) override {
        pump();
        present_if_due();
        if (kind == ScriptRunner::Read::Mouse) {
            // A press released again before the program looked is reported
            // once, so a quick click is never lost between two polls.
            pointer_set_buttons(buttons_ | pressed_since_read_);
            pressed_since_read_ = 0;
        }
    }

    // Sleeps until the window has something to say; the pointer still moves
    // and an exposed window is drawn again while the box waits.
    bool wait_for_key() override {
        present();
        while (keys_buffered() == 0) {
            if (pump()) present_if_due();
            if (keys_buffered() == 0) SDL_WaitEventTimeout(nullptr, 100);
        }
        return true;
    }

    // Shows the screen when it differs from the picture in the window (or
    // the window lost it); otherwise only the comparison is paid.
    void present() override {
        last_present_ = SDL_GetTicks();
        compose_pointer(gfx::frame(), composed_.data());
        std::uint32_t palette[16];
        for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | gfx::palette_rgb(i);
        if (!gate_.take(composed_.data(), composed_.size(), palette)) return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
            gate_.invalidate();  // try again at the next present
            return;
        }
        for (int y = 0; y < gfx::kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            const std::uint8_t* src = composed_.data() + static_cast<size_t>(y) * gfx::kWidth;
            for (int x = 0; x < gfx::kWidth; ++x) row[x] = palette[src[x] & 15];
        }
        SDL_UnlockTexture(texture_);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        ++frames_shown_;
    }

    long frames_shown() const override { return frames_shown_; }

    void tone(int hz) override {
        if (!audio_ || hz <= 0) return;
        // A bounded stretch of square wave; speaker_off cuts it short. Queuing
        // never waits for the sound.
        SDL_ClearQueuedAudio(audio_);
        const int samples = kAudioRate / 4;
        std::vector<std::int16_t> wave(static_cast<size_t>(samples));
        int half = std::max(1, kAudioRate / (2 * hz));
        for (int i = 0; i < samples; ++i) wave[i] = (i / half) % 2 ? -6000 : 6000;
        SDL_QueueAudio(audio_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(std::int16_t)));
    }

    void tone_off() override {
        if (audio_) SDL_ClearQueuedAudio(audio_);
    }

private:
    void open_audio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 256;
        SDL_AudioSpec have{};
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_) SDL_PauseAudioDevice(audio_, 0);
    }

    // Takes in every waiting event; true when there was one.
    bool pump() {
        SDL_Event e;
        bool any = false;
        while (SDL_PollEvent(&e)) {
            any = true;
            switch (e.type) {
                case SDL_QUIT: request_close(); break;
                case SDL_KEYDOWN: {
                    SDL_Keymod mod = static_cast<SDL_Keymod>(e.key.keysym.mod);
                    set_shift_state(shift_bits_of(mod));
                    std::uint16_t code = bios_code(e.key.keysym.scancode, mod);
                    if (code) push_key(code);
                    break;
                }
                case SDL_KEYUP: set_shift_state(shift_bits_of(static_cast<SDL_Keymod>(e.key.keysym.mod))); break;
                case SDL_MOUSEMOTION: pointer_move_to(e.motion.x / scale_, e.motion.y / scale_); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
                    if (!bit) break;
                    pointer_move_to(e.button.x / scale_, e.button.y / scale_);
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        buttons_ |= bit;
                        pressed_since_read_ |= bit;
                    } else {
                        buttons_ &= ~bit;
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_RESIZED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            // The window's picture is gone or stretched: draw it whole.
                            gate_.invalidate();
                            present();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: buttons_ = 0; break;
                        default: break;
                    }
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    gate_.invalidate();
                    present();
                    break;
                default: break;
            }
        }
        // The window manager's Shift and lock keys seen without key events.
        set_shift_state(shift_bits_of(SDL_GetModState()));
        return any;
    }

    void present_if_due() {
        if (SDL_GetTicks() - last_present_ >= kPresentEveryMs) present();
    }

    // Real waits on absolute deadlines: a loop that waits 50 ms per pass runs
    // at 20 passes a second however long each pass takes, unless it falls a
    // whole wait behind, when the pace starts afresh.
    static void delay_hook(long ms) {
        SdlBackend* self = g_window;
        Uint64 now = SDL_GetTicks64();
        const Uint64 wait = static_cast<Uint64>(ms);
        Uint64 deadline = self && self->deadline_ != 0 && self->deadline_ + wait >= now ? self->deadline_ + wait
                                                                                         : now + wait;
        if (self) {
            self->deadline_ = deadline;
            // Nothing is drawn while the program waits: what it drew before
            // the wait is shown now, and again only when an event (a pointer
            // move, an expose) changed the picture.
            self->pump();
            self->present();
        }
        for (;;) {
            Uint64 t = SDL_GetTicks64();
            if (t >= deadline) break;
            if (!self) {
                SDL_Delay(static_cast<Uint32>(std::min<Uint64>(deadline - t, 5)));
                continue;
            }
            // Asleep until an event arrives or the wait is over.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(deadline - t));
            if (self->pump()) self->present_if_due();
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    int scale_ = 2;
    int buttons_ = 0;             // the buttons held now
    int pressed_since_read_ = 0;  // buttons pressed since the last mouse_read
    Uint32 last_present_ = 0;
    Uint64 deadline_ = 0;
    PresentGate gate_;
    long frames_shown_ = 0;
    std::vector<std::uint8_t> composed_ = std::vector<std::uint8_t>(static_cast<size_t>(gfx::kWidth) * gfx::kHeight);
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(int scale, std::string& error) {
    auto b = std::make_unique<SdlBackend>();
    if (!b->open(scale, error)) return nullptr;
    return b;
}

}  // namespace plat
