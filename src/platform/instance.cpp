#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

namespace {

int g_directory_fd = -1;
int g_lock_fd = -1;

// 0 taken, 1 held by another process, -1 the file system does not lock it.
int try_lock(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return 0;
    return errno == EWOULDBLOCK ? 1 : -1;
}

// The lock file, never through a link: a symbolic link (dangling or not) in
// its place is removed and a file of the program's own made there.
int open_lock_file() {
    int fd = ::open(kInstanceLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != ELOOP) return fd;
    if (::unlink(kInstanceLockFile) != 0) return -1;
    return ::open(kInstanceLockFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool same_file(int fd, const char* name) {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::lstat(name, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void release() {
    if (g_lock_fd >= 0) ::close(g_lock_fd);
    if (g_directory_fd >= 0) ::close(g_directory_fd);
    g_lock_fd = g_directory_fd = -1;
}

}  // namespace

InstanceLock lock_program_directory() {
    if (g_lock_fd >= 0) return InstanceLock::held;
    // The directory itself is what is locked: it stays the same whatever
    // becomes of the lock file (deleted, replaced, made a link), so no second
    // instance gets in by way of a new lock file.
    g_directory_fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    switch (g_directory_fd < 0 ? -1 : try_lock(g_directory_fd)) {
        case 0: break;
        case 1: release(); return InstanceLock::busy;
        default:  // a directory that cannot be opened or locked: the file alone
            if (g_directory_fd >= 0) ::close(g_directory_fd);
            g_directory_fd = -1;
    }
    // The lock file as well, for a directory that cannot be locked. A file
    // that was replaced between its opening and its lock is not the lock any
    // longer; the new one is taken.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = open_lock_file();
        if (fd < 0) break;
        const int got = try_lock(fd);
        if (got == 0 && same_file(fd, kInstanceLockFile)) {
            g_lock_fd = fd;
            return InstanceLock::held;
        }
        ::close(fd);
        if (got == 1) {
            release();
            return InstanceLock::busy;
        }
        if (got < 0) break;
    }
    release();
    return InstanceLock::failed;
}

void unlock_program_directory() {
    release();  // closing the only descriptors lets the locks go
}

}  // namespace plat
