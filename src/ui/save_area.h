// Screen areas kept in memory under the pop-ups (message boxes, the yes/no
// question, the number list) and put back when they close.
//
// Keeping an area needs memory; when none is free each pop-up has its own
// rule (show nothing, answer no, or end the program). Tests make the next
// allocations fail on purpose to reach those rules.
#pragma once

#include <cstdint>
#include <vector>

struct SavedArea {
    int x = 0, y = 0;  // top-left corner the block goes back to
    std::vector<std::uint8_t> block;
    bool held = false;
};

// Copies the screen area (x1,y1)-(x2,y2) (absolute screen coordinates) into
// area; false, with area left empty, when no memory is free for it.
bool save_area(int x1, int y1, int x2, int y2, SavedArea& area);
// Puts a held area back at its corner and frees it; does nothing otherwise.
void restore_area(SavedArea& area);
// Frees a held area without drawing it.
void free_area(SavedArea& area);

// Tests: the next n area allocations fail as if no memory were free.
void fail_next_area_allocations(int n = 1);
