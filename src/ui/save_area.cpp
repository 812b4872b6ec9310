#include "ui/save_area.h"

#include <new>

#include "platform/gfx.h"

namespace {
int g_failures_pending = 0;

// The pop-ups give absolute screen coordinates; the graphics calls take them
// relative to the viewport, so the whole screen is made the viewport for the
// copy and the caller's viewport is put back after it.
struct WholeScreenViewport {
    gfx::Viewport view = gfx::get_viewport();
    WholeScreenViewport() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }
    ~WholeScreenViewport() { gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip); }
};
}  // namespace

void fail_next_area_allocations(int n) { g_failures_pending = n < 0 ? 0 : n; }

bool save_area(int x1, int y1, int x2, int y2, SavedArea& area) {
    free_area(area);
    if (g_failures_pending > 0) {
        --g_failures_pending;
        return false;
    }
    try {
        WholeScreenViewport whole;
        gfx::get_image(x1, y1, x2, y2, area.block);
    } catch (const std::bad_alloc&) {
        free_area(area);
        return false;
    }
    area.x = x1 < x2 ? x1 : x2;
    area.y = y1 < y2 ? y1 : y2;
    area.held = true;
    return true;
}

void restore_area(SavedArea& area) {
    if (!area.held) return;
    {
        WholeScreenViewport whole;
        gfx::put_image(area.x, area.y, area.block);
    }
    free_area(area);
}

void free_area(SavedArea& area) {
    area.block.clear();
    area.block.shrink_to_fit();
    area.held = false;
}
