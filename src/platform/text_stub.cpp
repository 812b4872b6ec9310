// Placeholder text renderer (8 px a character); replaced by the font code.
#include "platform/gfx_internal.h"

namespace gfx {
int load_fonts() { return 0; }
void set_text_style(int font, int direction, int size) { g_state.text.font = font; g_state.text.direction = direction; g_state.text.size = size; }
TextSettings get_text_settings() { return g_state.text; }
void set_text_justify(int h, int v) { g_state.text.horiz = h; g_state.text.vert = v; }
void out_text_xy(int, int, const std::string&) {}
int text_width(const std::string& t) { return 8 * static_cast<int>(t.size()); }
int text_height(const std::string&) { return 8; }
}  // namespace gfx
