// Placeholder closing-state loader; replaced by the closing-state file code.
#include "month/closing_state.h"

char closing_states[kCentres];
std::int16_t read_sprac_file() { return -1; }
