// The demo program directory generator.
//
// The generator is deterministic: the same options always give the same
// bytes. Each area of the program adds its own files through a step
// registered with DEMO_STEP in a file of its own in this folder; steps run in
// ascending order. The demo program and the tests build their program
// directories with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

struct Options {
    // Today's date as the demo sees it: the running month is this month.
    // Fixed here, so that a test's demo stays the same on any day;
    // dochazka_demo dates its demo by the program's clock (dated() below).
    int today_year = 2026;
    int today_month = 12;
    int today_day = 27;
    // Years that get a year directory with month directories.
    std::vector<int> years = {2025, 2026};
    // Steps to leave out by name (tests that want a directory without, say,
    // the passage files).
    std::vector<std::string> skip;
    std::uint32_t seed = 12345;
};

// The options of a demo whose today is the given date: that year and the
// one before it get their year directories. A day past the month's end is
// its last day.
Options dated(int year, int month, int day);

using StepFn = void (*)(const std::string& dir, const Options& options);

struct StepRegistrar {
    StepRegistrar(int order, const char* name, StepFn fn);
};

#define DEMOGEN_CAT2(a, b) a##b
#define DEMOGEN_CAT(a, b) DEMOGEN_CAT2(a, b)
// DEMO_STEP(20, "codes") { ...write files into dir... }
#define DEMO_STEP(order, name)                                                                  \
    static void DEMOGEN_CAT(demo_step_, __LINE__)(const std::string& dir, const Options& options); \
    static ::demogen::StepRegistrar DEMOGEN_CAT(demo_reg_, __LINE__)(order, name,                   \
                                                                     &DEMOGEN_CAT(demo_step_, __LINE__)); \
    static void DEMOGEN_CAT(demo_step_, __LINE__)([[maybe_unused]] const std::string& dir,          \
                                                  [[maybe_unused]] const Options& options)

// Makes dir (and its parents) and writes the whole program directory into it.
// Returns false when a file cannot be written.
bool generate(const std::string& dir, const Options& options = {});

// Names of the registered steps, in order.
std::vector<std::string> step_names();

// Helpers for the steps: plain host-side writing (the generator is not the
// program; it writes with the host's calls and sets the hidden attribute the
// way the platform layer reads it).
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes, bool hidden = false);
void make_dirs(const std::string& path);
// A step that could not write what it should marks the whole generation
// failed.
void note_failure();
// Small deterministic generator for realistic data.
struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 1) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }
};

}  // namespace demogen
