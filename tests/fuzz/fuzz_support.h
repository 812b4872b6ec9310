// Shared set-up of the fuzz targets of the file loaders.
//
// Every target is one loader of the program run on whatever bytes the fuzzer
// makes, through the same file services the program uses: the bytes are
// written to the loader's file in a demo program directory and the loader is
// called. Error boxes are recorded, not drawn, so a damaged file costs no
// waiting; graphics run on the headless backend.
//
// A target's seed is made at run time from the demo program directory (or by
// the target's own seed maker): with DOCHAZKA_FUZZ_SEED_DIR set, the target
// writes its seed into that folder and ends, so no binary corpus is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using SeedMaker = std::vector<std::uint8_t> (*)();

// Once per process: the demo program directory in a fresh temporary folder
// made the current directory, the month 2026/11 selected (its month copies
// of centre 1 made), the registers loaded, centre 1. file is the program path
// the target feeds (null: the target parses the input from memory); seed
// makes the seed (null: the demo's own file at that path).
void setup(const char* file, SeedMaker seed);

// Replaces the file (a program path) with the bytes; a target that parses
// from memory passes no file.
void put(const char* file, const std::uint8_t* data, std::size_t size);

// Calls the loader; an input that asks the headless backend for more input
// than there is ends the call, not the process.
void run(void (*loader)());

// The first bytes of a file of the demo program directory (a program path):
// a seed of a size the fuzzer can work on quickly.
std::vector<std::uint8_t> demo_file_head(const char* file, std::size_t limit);

// Plain bytes of a file of the host (the fonts of the system).
std::vector<std::uint8_t> host_file(const std::string& path, std::size_t limit = 1 << 20);

}  // namespace fuzz

// One target: FUZZ_LOADER("2026\\11\\SPRAC.DAT", nullptr) { read_sprac_file(); }
#define FUZZ_LOADER(FILE, SEED)                                                          \
    static void fuzz_loader();                                                           \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                 \
        ::fuzz::setup(FILE, SEED);                                                       \
        return 0;                                                                        \
    }                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {  \
        ::fuzz::put(FILE, data, size);                                                   \
        ::fuzz::run(&fuzz_loader);                                                       \
        return 0;                                                                        \
    }                                                                                    \
    static void fuzz_loader()

// The bytes of the current input, for targets that parse from memory.
namespace fuzz {
const std::vector<std::uint8_t>& input();
}
