// The month files a run reads worker after worker (a print run, a DBF
// export: each worker's block of the centre record file, his record of the
// sums file), opened once per centre instead of once per worker.
//
// While a HeldMonthFiles lives, a file opened for reading through
// open_held_for_reading stays open when it is done with, and the next open
// of the same path gets the same handle back, as long as nothing was
// created, renamed or removed on the disk since (a record file built anew,
// a sums file made, a centre changed): then every held file is closed and
// opened afresh. Without one, open and done are a plain open and close.
// The handles are read at explicit offsets only.
#pragma once

#include <string>

class HeldMonthFiles {
public:
    HeldMonthFiles();
    ~HeldMonthFiles();
    HeldMonthFiles(const HeldMonthFiles&) = delete;
    HeldMonthFiles& operator=(const HeldMonthFiles&) = delete;
};

// A handle of the file for reading, -1 when it cannot be opened.
int open_held_for_reading(const std::string& path);
// True when a handle of the path is held now (so the file was there when
// it was opened and has not been renamed or removed by the program since).
bool held_for_reading(const std::string& path);
// The caller is done with the handle: closed unless it is held.
void done_with_held(int fd);
