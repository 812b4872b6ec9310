// The demo installation's lock settings: the values the generator writes into
// "ZAMEK.CFG" and "CONFGV.CFG", and that the tests type on the keypad of a
// generated program directory. They live here, not in the program: the
// program reads them from its files.
#pragma once

#include <cstdint>

namespace demogen {

// The lock's default master code: the one an installed program directory
// gets when the operator names none.
constexpr std::int32_t kDefaultMasterCode = 746193;

constexpr std::int32_t kDemoMasterCode = kDefaultMasterCode;
constexpr std::int32_t kDemoDefaultPassword = 746193;

}  // namespace demogen
