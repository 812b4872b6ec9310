// The lock's files of the demo program directory: the installed lock
// settings "ZAMEK.CFG" (master code and default password) and the password
// file, holding the default password, so that the demo opens with the same
// code as a fresh install.
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/demogen.h"
#include "ui/password.h"

namespace demogen {

DEMO_STEP(12, "password") {
    lock_settings settings;
    settings.master_code = static_cast<float>(kDemoMasterCode);
    settings.default_password = static_cast<float>(kDemoDefaultPassword);
    const auto lock = encode_zamek_file(settings);
    write_file(dir + "/" + kLockSettingsFile, std::vector<std::uint8_t>(lock.begin(), lock.end()), true);
    const auto bytes = encode_confgv_file(static_cast<float>(kDemoDefaultPassword));
    write_file(dir + "/" + kPasswordFile, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), true);
}

}  // namespace demogen
