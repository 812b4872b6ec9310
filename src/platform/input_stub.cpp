// Placeholder input layer; replaced by the backends.
#include "platform/input.h"

namespace plat {
bool start_backend_from_environment() { return true; }
void start_headless(const std::string&, const std::string&) {}
void stop_backend() {}
void present() {}
void set_script_end_handler(std::function<void()>) {}
void set_script_error_handler(std::function<void(const std::string&)>) {}
// Starting at -1 means hidden. Shows and hides nest: one show brings the count to 0 and the
// pointer counts as visible, but after two further hides it stands at -2 and takes two shows to
// become visible again.
static int g_count = -1;
void mouse_show() { ++g_count; }
void mouse_hide() { --g_count; }
bool mouse_visible() { return g_count >= 0; }
void mouse_read(int& x, int& y, int& b) { x = y = b = 0; }
void mouse_set_range_x(int, int) {}
void mouse_set_range_y(int, int) {}
void mouse_set_pointer(const std::uint16_t*, int, int) {}
bool key_waiting() { return false; }
std::uint16_t read_key() { return 0; }
int shift_state() { return 0; }
void speaker_tone(int) {}
void speaker_off() {}
}  // namespace plat
