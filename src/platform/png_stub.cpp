// Placeholder snapshot writer; replaced by the PNG code.
#include "platform/input.h"

namespace plat {
bool write_png(const std::string&) { return false; }
}  // namespace plat
