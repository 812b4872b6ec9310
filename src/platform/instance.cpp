/*
 * Holds an exclusive, non-blocking flock through one descriptor kept in g_lock_fd, which is -1
 * whenever this process does not hold the lock.
 */
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

namespace {
int g_lock_fd = -1;
}

InstanceLock lock_program_directory() {
    if (g_lock_fd >= 0) return InstanceLock::held;
    const int fd = ::open(kInstanceLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return InstanceLock::failed;
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before the close, which may overwrite errno and so turn busy into failed.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? InstanceLock::busy : InstanceLock::failed;
    }
    g_lock_fd = fd;
    return InstanceLock::held;
}

void unlock_program_directory() {
    if (g_lock_fd < 0) return;
    ::close(g_lock_fd);  // closing the only descriptor releases the lock
    g_lock_fd = -1;
}

}  // namespace plat
