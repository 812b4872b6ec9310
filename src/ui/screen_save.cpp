#include "ui/screen_save.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "ui/messages.h"
#include "ui/poll.h"

namespace {

int g_buffer_failures = 0;

// The tiles are taken and put back in screen coordinates whatever viewport
// the caller left set.
struct WholeScreenViewport {
    gfx::Viewport view = gfx::get_viewport();
    WholeScreenViewport() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }
    ~WholeScreenViewport() { gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip); }
};

[[noreturn]] void end_without_memory_for_tiles() {
    gfx::close_graphics();
    std::fputs("Chyba1: malo mista v pamati pro SAVE_SCREEN. \n", stdout);
    std::fflush(stdout);
    std::exit(1);
}

// The one tile buffer of a save or restore; a program without the memory
// for it cannot go on.
void allocate_tile_buffer(std::vector<std::uint8_t>& buffer) {
    if (g_buffer_failures > 0) {
        --g_buffer_failures;
        end_without_memory_for_tiles();
    }
    try {
        buffer.assign(kTileRecordBytes, 0);
    } catch (const std::bad_alloc&) {
        end_without_memory_for_tiles();
    }
}

}  // namespace

void fail_next_tile_buffers(int n) { g_buffer_failures = n < 0 ? 0 : n; }

void save_screen(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    // The save is scratch: written straight into the file, so a disk that
    // fills midway leaves the tiles taken so far, and a restore puts those
    // back and stops at the cut one.
    const int fh = plat::file_create(kScreenSaveFile, plat::ATTR_HIDDEN);
    if (fh < 0) return;

    std::vector<std::uint8_t> record;
    allocate_tile_buffer(record);
    std::vector<std::uint8_t> block;

    hide_mouse();
    {
        WholeScreenViewport whole;
        int x = left, y = top;
        do {
            gfx::get_image(x, y, x + kTileWidth - 1, y + kTileHeight - 1, block);
            record.clear();
            codec::Writer w(record);
            w.i16(static_cast<std::int16_t>(x));
            w.i16(static_cast<std::int16_t>(y));
            record.insert(record.end(), block.begin(), block.end());
            plat::file_write(fh, record.data(), static_cast<int>(record.size()));
            x += kTileWidth;
            if (x > right) {
                x = left;
                y += kTileHeight;
            }
        } while (y <= bottom);
    }
    plat::file_close(fh);
    show_mouse();
}

void restore_screen() {
    const int fh = plat::file_open(kScreenSaveFile, plat::OpenMode::read);
    if (fh < 0) {
        report_error("CHYBA OBNOVENI POZADI", "NELZE OTEVRIT SOUBOR", "STLACTE LIB. KLAVESU", "POZADI83");
        return;
    }
    std::vector<std::uint8_t> record;
    allocate_tile_buffer(record);

    hide_mouse();
    {
        WholeScreenViewport whole;
        for (;;) {
            if (plat::file_read(fh, record.data(), kTileRecordBytes) != kTileRecordBytes) break;
            codec::Reader r(record.data(), record.size());
            const int x = r.i16();
            const int y = r.i16();
            const int w = r.u16();
            const int h = r.u16();
            // A block of any other size is not a tile of this file.
            if (w != kTileWidth || h != kTileHeight) break;
            gfx::put_image(x, y, record.data() + 4, kTileImageBytes);
        }
    }
    plat::file_close(fh);
    show_mouse();
}
