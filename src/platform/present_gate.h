// Whether the window must be given a new picture: the composed screen (the
// frame with the pointer over it, one palette index a pixel) and its 16
// colours differ from what the window shows, or the window lost what it
// showed (exposed, resized, restored). An idle screen then costs the
// comparison only, not a conversion and a scaled copy into the window.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

class PresentGate {
public:
    // True when this picture must go to the window; it then counts as shown.
    bool take(const std::uint8_t* pixels, std::size_t n, const std::uint32_t palette[16]) {
        if (valid_ && shown_.size() == n && std::memcmp(shown_.data(), pixels, n) == 0 &&
            std::memcmp(palette_, palette, sizeof palette_) == 0)
            return false;
        shown_.assign(pixels, pixels + n);
        std::memcpy(palette_, palette, sizeof palette_);
        valid_ = true;
        return true;
    }
    // The window must be drawn again whatever it showed.
    void invalidate() { valid_ = false; }

private:
    std::vector<std::uint8_t> shown_;
    std::uint32_t palette_[16] = {};
    bool valid_ = false;
};

}  // namespace plat
