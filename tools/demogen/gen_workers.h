// The demo workers, shared by the steps that write files keyed by them.
#pragma once

#include <cstdint>
#include <vector>

#include "registers/workers.h"

namespace demogen {

// Centre (1..3) of record i of the demo worker file, 0 for an empty slot.
int demo_worker_centre(int record);
// The 2016 records of the demo worker file; record i has ordinal i + 1.
std::vector<worker_entry> demo_workers(std::uint32_t seed);

}  // namespace demogen
