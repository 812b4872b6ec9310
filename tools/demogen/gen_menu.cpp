// The password file of the demo program directory: the lock's default
// password, so that the demo opens with the same code as a fresh install.
#include <vector>

#include "demogen/demogen.h"
#include "ui/password.h"

namespace demogen {

DEMO_STEP(12, "password") {
    const auto bytes = encode_confgv_file(static_cast<float>(kDefaultPassword));
    write_file(dir + "/" + kPasswordFile, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), true);
}

}  // namespace demogen
