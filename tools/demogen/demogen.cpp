/*
 * Keeps a list of generation steps that other source files add during static initialisation, and
 * runs them by order number to fill a program directory. Steps share one failure flag: generate
 * clears it first and returns its inverse at the end, so a failed write does not stop the steps
 * after it.
 */
#include "demogen/demogen.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace demogen {

namespace {

struct Step {
    int order;
    std::string name;
    StepFn fn;
};

std::vector<Step>& registry() {
    // A local static is built on first use, so registrars in other source files can add to it in
    // whatever order their constructors run.
    static std::vector<Step> steps;
    return steps;
}

bool g_write_failed = false;

}  // namespace

StepRegistrar::StepRegistrar(int order, const char* name, StepFn fn) { registry().push_back({order, name, fn}); }

std::vector<std::string> step_names() {
    std::vector<Step> steps = registry();
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    std::vector<std::string> names;
    for (const Step& s : steps) names.push_back(s.name);
    return names;
}

void make_dirs(const std::string& path) {
    std::string cur;
    // Runs one past the end so that the last component is made too: a/b makes a, then a/b. A
    // leading slash makes nothing, and mkdir failing on an existing directory does not stop the
    // loop.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty()) ::mkdir(cur.c_str(), 0755);
        }
        if (i < path.size()) cur += path[i];
    }
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes, bool hidden) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        g_write_failed = true;
        return;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) g_write_failed = true;
    if (std::fclose(f) != 0) g_write_failed = true;
    if (hidden) ::setxattr(path.c_str(), "user.dos.hidden", "1", 1, 0);
}

Options dated(int year, int month, int day) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = month == 2 && year % 4 == 0 ? 29 : days[month - 1];
    Options o;
    o.today_year = year;
    o.today_month = month;
    o.today_day = std::min(day, last);
    o.years = {year - 1, year};
    return o;
}

void note_failure() { g_write_failed = true; }

bool generate(const std::string& dir, const Options& options) {
    g_write_failed = false;
    make_dirs(dir);
    std::vector<Step> steps = registry();
    // Steps with equal order numbers keep their order of registration.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    for (const Step& s : steps) {
        if (std::find(options.skip.begin(), options.skip.end(), s.name) != options.skip.end()) continue;
        s.fn(dir, options);
    }
    return !g_write_failed;
}

}  // namespace demogen
