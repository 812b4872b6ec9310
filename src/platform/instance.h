// One running instance per program directory.
//
// Two instances on one program directory would interleave their writes of
// the same month files, so the program holds a lock on the program directory
// (the current directory) itself and on "DOCHAZKA.LCK" in it for the whole
// run; what becomes of the file while it runs does not let a second instance
// in. The locks belong to the open directory and file: the system lets them
// go when the process ends in any way, a kill included, so a crashed instance
// never blocks the next one.
#pragma once

#include <string>

namespace plat {

inline constexpr const char* kInstanceLockFile = "DOCHAZKA.LCK";

enum class InstanceLock { held, busy, failed };

// Takes the lock; busy when another running instance holds it, failed when
// the lock file cannot be opened. Taking it again while held is a no-op.
InstanceLock lock_program_directory();
// Lets the lock go (the file stays; removing it would race a starting instance).
void unlock_program_directory();

}  // namespace plat
