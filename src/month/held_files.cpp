/*
 * Keeps one program-wide list of open handles, shared by every HeldMonthFiles through a depth
 * count. While the depth is above zero, an open or a query first compares the stored count of name
 * changes with the current one and empties the list when they differ, then searches it by path.
 * done_with_held goes by whether the handle is in the list, not by the depth.
 */
#include "month/held_files.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dosfs.h"

namespace {

struct Held {
    int depth = 0;
    std::uint64_t name_changes = 0;
    std::vector<std::pair<std::string, int>> files;  // program path, handle
} g_held;

void close_all() {
    for (const auto& f : g_held.files) plat::file_close(f.second);
    g_held.files.clear();
}

// Drops every handle opened before a name on the disk changed.
void check_names() {
    if (g_held.name_changes == plat::name_changes()) return;
    close_all();
    g_held.name_changes = plat::name_changes();
}

}  // namespace

// Only the outermost object starts with an empty list; a nested one shares the handles already
// held.
HeldMonthFiles::HeldMonthFiles() {
    if (g_held.depth++ == 0) {
        close_all();
        g_held.name_changes = plat::name_changes();
    }
}

HeldMonthFiles::~HeldMonthFiles() {
    if (--g_held.depth == 0) close_all();
}

bool held_for_reading(const std::string& path) {
    if (g_held.depth == 0) return false;
    check_names();
    for (const auto& f : g_held.files)
        if (f.first == path) return true;
    return false;
}

int open_held_for_reading(const std::string& path) {
    if (g_held.depth == 0) return plat::file_open(path, plat::OpenMode::read);
    check_names();
    for (const auto& f : g_held.files)
        if (f.first == path) return f.second;
    const int fd = plat::file_open(path, plat::OpenMode::read);
    // A failed open is not remembered, so the next call for the path tries the disk again.
    if (fd >= 0) g_held.files.emplace_back(path, fd);
    return fd;
}

void done_with_held(int fd) {
    if (fd < 0) return;
    for (const auto& f : g_held.files)
        if (f.second == fd) return;
    plat::file_close(fd);
}
