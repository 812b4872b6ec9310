#include "platform/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <cctype>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/fault_injection.h"

namespace plat {

namespace {

const char kHiddenXattr[] = "user.dos.hidden";

struct Faults {
    int fail_nth = 0;      // countdown to the failing write, 0 = off
    long byte_limit = -1;  // -1 = off
    long bytes_written = 0;
    int write_calls = 0;
    bool fail_renames = false;
    int fail_nth_flush = 0;  // countdown to the failing flush, 0 = off
    std::vector<std::string> fail_opens;    // host paths
    std::vector<std::string> fail_creates;  // host paths
    int exit_nth = 0;  // countdown to the change that ends the process, 0 = off
    int exit_code = 0;
    int change_calls = 0;
    std::string failed_path;  // the file of the write that fail_nth cut
    bool log_writes = false;
    std::vector<std::string> written_paths;  // one per file_write while logging
    int flush_calls = 0;  // files and directories forced to the disk
} g_faults;

// Counts every change of the names on the disk made here (a create, delete,
// rename or new directory), so that what was found under a name (a resolved
// directory, an open handle) is trusted only while nothing was renamed,
// created or removed since.
std::uint64_t g_name_changes = 0;
void names_changed() { ++g_name_changes; }

// Forces a directory's entries to the disk, so that a file that appeared,
// was renamed or went away in it stays so after a power cut.
void sync_directory_of(const std::string& host_target) {
    const std::size_t cut = host_target.find_last_of('/');
    std::string dir = cut == std::string::npos ? "." : host_target.substr(0, cut);
    if (dir.empty()) dir = "/";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ++g_faults.flush_calls;
    ::fsync(dfd);
    ::close(dfd);
}

bool create_refused(const std::string& host) {
    return std::find(g_faults.fail_creates.begin(), g_faults.fail_creates.end(), host) != g_faults.fail_creates.end();
}

// The flush the test has asked to fail fails as a disk that cannot write the
// bytes back (EIO).
bool flush_refused() {
    if (g_faults.fail_nth_flush <= 0 || --g_faults.fail_nth_flush != 0) return false;
    errno = EIO;
    return true;
}

// Every durable replace writes a temporary of its own: the process number
// and a running count keep two writes (of this instance or of one that was
// killed and left its temporary behind) from ever sharing a name. It stays
// in the target's directory so that the final rename cannot cross devices.
constexpr char kTempSuffix[] = ".$$$";
unsigned long g_temp_counter = 0;

std::string next_temporary_name(const std::string& target) {
    return target + "." + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++g_temp_counter) +
           kTempSuffix;
}

// Among the calls taking a path or handle, file_create, file_open and file_write clear this on
// success; flush, cut, delete and rename set it only on failure. Reads, seeks and closes leave it
// alone, so it is meaningful only right after a failed call that sets it.
FileError g_last_error = FileError::none;

FileError error_of_errno(int e) {
    switch (e) {
        case 0: return FileError::none;
        case ENOENT:
        case ENOTDIR: return FileError::missing;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return FileError::no_space;
        case ELOOP:  // a link where the program keeps a file of its own
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case ETXTBSY: return FileError::denied;
        default: return FileError::other;
    }
}

// Must directly follow the failed system call, since a later one may overwrite errno.
void set_error_from_errno() { g_last_error = error_of_errno(errno); }

// Every change of the disk (create, write, cut, rename, delete) passes here.
// When the test has asked for the process to end at this change, it ends at
// once, as a kill would; a write then goes half out first, as one torn by the
// kill.
void change_point(int handle = -1, const void* buf = nullptr, int n = 0, long at = -1) {
    ++g_faults.change_calls;
    if (g_faults.exit_nth <= 0 || --g_faults.exit_nth != 0) return;
    if (handle >= 0 && n > 1) {
        ssize_t w = at < 0 ? ::write(handle, buf, static_cast<size_t>(n / 2))
                           : ::pwrite(handle, buf, static_cast<size_t>(n / 2), static_cast<off_t>(at));
        (void)w;
    }
    ::_exit(g_faults.exit_code);
}

// Empty parts are kept: "\A\B" gives "", "A", "B". There is at least one part even for an empty
// path, and host_path decides which empty ones matter.
std::vector<std::string> split_components(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// Finds the on-disk spelling of name in dir (exact first, then case-insensitive).
bool match_in_dir(const std::string& dir, const std::string& name, std::string& found) {
    std::string probe = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    struct stat st;
    // lstat looks at the name itself, so a symbolic link whose target is gone still counts as
    // found.
    if (::lstat(probe.c_str(), &st) == 0) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    // Of several spellings on disk the first by name is taken: one answer
    // whatever the directory order.
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
        // Byte order decides: with "Data" and "DATA" on disk, a search for "data" gives "DATA", as
        // capitals sort first.
        if (!any || found.compare(e->d_name) > 0) found = e->d_name;
        any = true;
    }
    ::closedir(d);
    return any;
}

// A missing attribute, a file system without such attributes and a value longer than one byte all
// make the call fail or differ from '1', and so read as not hidden.
bool is_hidden(const std::string& host) {
    char v = 0;
    ssize_t n = ::getxattr(host.c_str(), kHiddenXattr, &v, 1);
    return n == 1 && v == '1';
}

// On the open file, so that the mark never lands on what a link points at.
void set_hidden(int fd, bool hidden) {
    if (hidden) {
        ::fsetxattr(fd, kHiddenXattr, "1", 1, 0);  // best effort
    } else {
        ::fremovexattr(fd, kHiddenXattr);
    }
}

// Opens a file of the program's own for writing, created when missing and
// never through a link: a symbolic link in its place, or a second name of
// another file (whose content a cut would destroy), is removed and a new file
// made under the name. The content is not touched here.
int open_own_file(const std::string& host) {
    int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink <= 1) return fd;
        ::close(fd);
    } else if (errno != ELOOP) {
        return -1;
    }
    if (::unlink(host.c_str()) != 0) return -1;
    return ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// One part (name or extension) of a DOS wildcard: '*' takes the rest of the
// part, '?' takes one character or, at the end of the part, nothing, so
// "vm03????" finds "vm031" as well as "vm0312".
bool match_part(const char* p, const char* s) {
    for (;; ++p) {
        if (*p == '\0') return *s == '\0';
        if (*p == '*') {
            // Tries each tail of s, down to the empty one, against what follows the star. For
            // "a*c" on "abc" the tail "bc" fails and "c" matches.
            for (const char* t = s;; ++t) {
                if (match_part(p + 1, t)) return true;
                if (*t == '\0') return false;
            }
        }
        if (*p == '?') {
            if (*s != '\0') ++s;
            continue;
        }
        if (*s == '\0' || ::tolower(static_cast<unsigned char>(*p)) != ::tolower(static_cast<unsigned char>(*s)))
            return false;
        ++s;
    }
}

// Both sides are split at their last dot and the halves compared separately. "*.dat" takes
// "a.b.dat", and "foo.*" takes a plain "foo" because a missing extension counts as empty.
bool wildcard_match(const std::string& pattern, const std::string& name) {
    // A lone "*" has an empty extension and would otherwise miss each name that has one.
    if (pattern == "*.*" || pattern == "*") return true;
    size_t pd = pattern.rfind('.');
    size_t nd = name.rfind('.');
    std::string pn = pd == std::string::npos ? pattern : pattern.substr(0, pd);
    std::string pe = pd == std::string::npos ? "" : pattern.substr(pd + 1);
    std::string nn = nd == std::string::npos ? name : name.substr(0, nd);
    std::string ne = nd == std::string::npos ? "" : name.substr(nd + 1);
    return match_part(pn.c_str(), nn.c_str()) && match_part(pe.c_str(), ne.c_str());
}

// The host directories of the program paths of directories resolved whole
// ("2025\12" to "2025/12"): a month's files are reached again and again,
// and each component found costs a look at the disk. Trusted only while the
// current directory is the one they were found in and no name was created,
// renamed or removed since; a file looked for in one that is not found there
// is looked for afresh from the start.
struct ResolvedDirectories {
    std::string cwd;
    std::uint64_t name_changes = 0;
    std::vector<std::pair<std::string, std::string>> dirs;  // program path, host path
} g_resolved;

constexpr std::size_t kResolvedDirectories = 16;

bool resolved_current() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) {
        g_resolved.dirs.clear();
        return false;
    }
    if (g_resolved.name_changes != g_name_changes || g_resolved.cwd != buf) {
        g_resolved.dirs.clear();
        g_resolved.cwd = buf;
        g_resolved.name_changes = g_name_changes;
    }
    return true;
}

const std::string* resolved_directory(const std::string& dir) {
    for (const auto& [program, host] : g_resolved.dirs)
        if (program == dir) return &host;
    return nullptr;
}

void remember_directory(const std::string& dir, const std::string& host) {
    for (auto& [program, found] : g_resolved.dirs)
        if (program == dir) {
            found = host;  // found afresh after the one kept no longer held the file
            return;
        }
    if (g_resolved.dirs.size() >= kResolvedDirectories) g_resolved.dirs.erase(g_resolved.dirs.begin());
    g_resolved.dirs.emplace_back(dir, host);
}

std::string resolve_components(const std::string& path, std::size_t dir_end) {
    std::vector<std::string> parts = split_components(path);
    std::string out;
    bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    bool resolving = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Every component of the directory found: the directory is kept.
        if (i + 1 == parts.size() && dir_end != std::string::npos && resolving && !out.empty() && out != "/")
            remember_directory(path.substr(0, dir_end), out);
        const std::string& p = parts[i];
        if (i == 0 && absolute) {
            out = "/";
            continue;
        }
        if (p.empty()) continue;
        std::string comp = p;
        if (resolving && p != "." && p != "..") {
            std::string found;
            if (match_in_dir(out, p, found))
                comp = found;
            else
                resolving = false;
        }
        if (out.empty())
            out = comp;
        else if (out == "/")
            out += comp;
        else
            out += "/" + comp;
    }
    return out.empty() ? std::string(".") : out;
}

}  // namespace

std::string host_path(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    const bool relative_dir = cut != std::string::npos && cut > 0 && path[0] != '\\' && path[0] != '/';
    if (!relative_dir || !resolved_current()) return resolve_components(path, std::string::npos);
    const std::string name = path.substr(cut + 1);
    if (const std::string* dir = resolved_directory(path.substr(0, cut));
        dir != nullptr && !name.empty() && name != "." && name != "..") {
        std::string found;
        if (match_in_dir(*dir, name, found)) return *dir + "/" + found;
    }
    return resolve_components(path, cut);
}

int file_create(const std::string& path, int attr) {
    std::string host = host_path(path);
    if (create_refused(host)) {
        g_last_error = FileError::denied;
        return -1;
    }
    change_point();
    names_changed();
    int fd = open_own_file(host);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) {
        set_error_from_errno();
        if (fd >= 0) ::close(fd);
        return -1;
    }
    g_last_error = FileError::none;
    set_hidden(fd, (attr & ATTR_HIDDEN) != 0);
    return fd;
}

int file_open(const std::string& path, OpenMode mode) {
    std::string host = host_path(path);
    if (std::find(g_faults.fail_opens.begin(), g_faults.fail_opens.end(), host) != g_faults.fail_opens.end()) {
        g_last_error = FileError::denied;
        return -1;
    }
    int flags = O_CLOEXEC;
    switch (mode) {
        case OpenMode::read: flags |= O_RDONLY; break;
        case OpenMode::write: flags |= O_WRONLY; break;
        case OpenMode::read_write: flags |= O_RDWR; break;
    }
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) {
        set_error_from_errno();
        return -1;
    }
    if (S_ISDIR(st.st_mode)) {
        g_last_error = FileError::denied;
        return -1;
    }
    // A file opened to be written is never reached through a link.
    if (mode != OpenMode::read) flags |= O_NOFOLLOW;
    int fd = ::open(host.c_str(), flags);
    if (fd < 0)
        set_error_from_errno();
    else
        g_last_error = FileError::none;
    return fd;
}

// Repeats short reads, so a count below n means the end of the file or an error after some data.
// An error before the first byte gives -1.
int file_read(int handle, void* buf, int n) {
    if (handle < 0 || n < 0) return -1;
    int total = 0;
    auto* p = static_cast<char*>(buf);
    while (total < n) {
        ssize_t r = ::read(handle, p + total, static_cast<size_t>(n - total));
        if (r < 0) {
            if (errno == EINTR) continue;
            return total > 0 ? total : -1;
        }
        if (r == 0) break;
        total += static_cast<int>(r);
    }
    return total;
}

int file_read_at(int handle, long offset, void* buf, int n) {
    if (handle < 0 || n < 0 || offset < 0) return -1;
    int total = 0;
    auto* p = static_cast<char*>(buf);
    while (total < n) {
        ssize_t r = ::pread(handle, p + total, static_cast<size_t>(n - total), static_cast<off_t>(offset + total));
        if (r < 0) {
            if (errno == EINTR) continue;
            return total > 0 ? total : -1;
        }
        if (r == 0) break;
        total += static_cast<int>(r);
    }
    return total;
}

namespace {

// A write at the handle's position (at < 0) or at the offset at, which then
// leaves the position where it was.
int write_through(int handle, const void* buf, int n, long at) {
    if (handle < 0 || n < 0) return -1;
    change_point(handle, buf, n, at);
    ++g_faults.write_calls;
    if (g_faults.log_writes) g_faults.written_paths.push_back(file_path_of(handle));
    int allowed = n;
    if (g_faults.fail_nth > 0 && --g_faults.fail_nth == 0) {
        allowed = n / 2;
        g_faults.failed_path = file_path_of(handle);
    }
    if (g_faults.byte_limit >= 0) {
        long room = g_faults.byte_limit - g_faults.bytes_written;
        if (room < 0) room = 0;
        if (room < allowed) allowed = static_cast<int>(room);
    }
    int total = 0;
    auto* p = static_cast<const char*>(buf);
    g_last_error = FileError::none;
    while (total < allowed) {
        ssize_t w = at < 0 ? ::write(handle, p + total, static_cast<size_t>(allowed - total))
                           : ::pwrite(handle, p + total, static_cast<size_t>(allowed - total),
                                      static_cast<off_t>(at + total));
        if (w < 0) {
            if (errno == EINTR) continue;
            set_error_from_errno();
            break;
        }
        if (w == 0) {
            g_last_error = FileError::no_space;
            break;
        }
        total += static_cast<int>(w);
    }
    // A write the injected fault cut short stands for a full disk.
    if (total < n && g_last_error == FileError::none) g_last_error = FileError::no_space;
    g_faults.bytes_written += total;
    if (total == 0 && n > 0) return allowed < n ? 0 : -1;
    return total;
}

}  // namespace

int file_write(int handle, const void* buf, int n) { return write_through(handle, buf, n, -1); }

int file_write_at(int handle, long offset, const void* buf, int n) {
    if (offset < 0) return -1;
    return write_through(handle, buf, n, offset);
}

long file_seek(int handle, long offset, int whence) {
    if (handle < 0) return -1;
    off_t r = ::lseek(handle, offset, whence);
    return r < 0 ? -1 : static_cast<long>(r);
}

long file_tell(int handle) { return file_seek(handle, 0, SEEK_CUR); }

long file_length(int handle) {
    struct stat st;
    if (handle < 0 || ::fstat(handle, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// Asks Linux's /proc for the name behind the descriptor, so it gives the file's present path even
// after a rename. An empty string means no usable name.
std::string file_path_of(int handle) {
    if (handle < 0) return "";
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    char buf[4096];
    ssize_t n = ::readlink(link, buf, sizeof buf - 1);
    if (n <= 0) return "";
    // readlink doesn't terminate its result; one byte of buf was held back for this.
    buf[n] = '\0';
    std::string p(buf, static_cast<std::size_t>(n));
    // A file deleted while open has no name to write it under again.
    if (p.size() > 10 && p.compare(p.size() - 10, 10, " (deleted)") == 0) return "";
    return p;
}

int file_truncate(int handle, long length) {
    if (handle < 0 || length < 0) return -1;
    change_point();
    if (::ftruncate(handle, length) == 0) return 0;
    set_error_from_errno();
    return -1;
}

int file_flush(int handle) {
    if (handle < 0) return -1;
    ++g_faults.flush_calls;
    if (!flush_refused() && ::fsync(handle) == 0) return 0;
    set_error_from_errno();
    return -1;
}

int file_close(int handle) {
    if (handle < 0) return -1;
    return ::close(handle) == 0 ? 0 : -1;
}

int file_delete(const std::string& path) {
    std::string host = host_path(path);
    change_point();
    names_changed();
    if (::unlink(host.c_str()) == 0) return 0;
    set_error_from_errno();
    return -1;
}

int file_rename(const std::string& from, const std::string& to) {
    if (g_faults.fail_renames) {
        g_last_error = FileError::denied;
        return -1;
    }
    std::string a = host_path(from);
    std::string b = host_path(to);
    change_point();
    names_changed();
    if (::rename(a.c_str(), b.c_str()) == 0) return 0;
    set_error_from_errno();
    return -1;
}

int make_directory(const std::string& path) {
    std::string host = host_path(path);
    names_changed();
    return ::mkdir(host.c_str(), 0755) == 0 ? 0 : -1;
}

bool file_exists(const std::string& path) {
    struct stat st;
    std::string host = host_path(path);
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directory_exists(const std::string& path) {
    struct stat st;
    std::string host = host_path(path);
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long file_size(const std::string& path) {
    struct stat st;
    std::string host = host_path(path);
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

int file_attributes(const std::string& path) {
    struct stat st;
    std::string host = host_path(path);
    if (::stat(host.c_str(), &st) != 0) return -1;
    int attr = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : ATTR_NORMAL;
    if (is_hidden(host)) attr |= ATTR_HIDDEN;
    return attr;
}

std::vector<DirEntry> find_files(const std::string& pattern, int attr_mask) {
    std::vector<DirEntry> out;
    std::string dir, pat = pattern;
    size_t cut = pattern.find_last_of("\\/");
    if (cut != std::string::npos) {
        dir = pattern.substr(0, cut);
        pat = pattern.substr(cut + 1);
        // A pattern such as "\*.DAT" has nothing before its separator and means the root, not the
        // current directory.
        if (dir.empty()) dir = "/";
    }
    std::string host_dir = dir.empty() ? "." : host_path(dir);
    DIR* d = ::opendir(host_dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!wildcard_match(pat, name)) continue;
        std::string full = host_dir == "." ? name : host_dir + "/" + name;
        struct stat st;
        // An entry that has vanished since it was listed, or a link to nothing, is left out.
        if (::stat(full.c_str(), &st) != 0) continue;
        DirEntry de;
        de.name = name;
        de.attr = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : ATTR_NORMAL;
        if (is_hidden(full)) de.attr |= ATTR_HIDDEN;
        de.size = static_cast<long>(st.st_size);
        // The mask only adds kinds: ordinary files are listed whatever it holds, while a hidden
        // directory needs both bits.
        if ((de.attr & ATTR_DIRECTORY) && !(attr_mask & ATTR_DIRECTORY)) continue;
        if ((de.attr & ATTR_HIDDEN) && !(attr_mask & ATTR_HIDDEN)) continue;
        out.push_back(de);
    }
    ::closedir(d);
    // Directory order is arbitrary on the host; sorting by name gives callers a repeatable list.
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    int h = file_open(path, OpenMode::read);
    if (h < 0) return false;
    long len = file_length(h);
    if (len < 0) {
        file_close(h);
        return false;
    }
    out.resize(static_cast<size_t>(len));
    int got = len > 0 ? file_read(h, out.data(), static_cast<int>(len)) : 0;
    file_close(h);
    // A short read returns false but leaves in out the bytes that did arrive. When the open fails,
    // out is empty.
    if (got != len) {
        out.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return false;
    }
    return true;
}

// ---- durable replace ----

ReplaceWriter::~ReplaceWriter() { abort(); }

bool ReplaceWriter::open(const std::string& path, int attr) {
    abort();
    target_ = host_path(path);
    attr_ = attr;
    failed_ = false;
    if (create_refused(target_)) {
        g_last_error = FileError::denied;
        failed_ = true;
        return false;
    }
    // O_EXCL: a name still on disk (a process number used again after a
    // kill) is passed over, never written into.
    change_point();
    names_changed();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = next_temporary_name(target_);
        handle_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (handle_ >= 0 || errno != EEXIST) break;
    }
    if (handle_ < 0) {
        set_error_from_errno();
        temp_.clear();
        failed_ = true;
        return false;
    }
    keep_access_of_target();
    return true;
}

// The new file takes the place of the old one with its access: the same
// mode, owner and group, so that the account that delivers or reads the file
// keeps its rights over it. A link in the target's place has no access of
// its own to keep; it is replaced by a file with the usual mode. An owner
// that this process may not give a file to is kept as far as the system
// lets it (the group alone).
void ReplaceWriter::keep_access_of_target() {
    struct stat old;
    if (::lstat(target_.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    struct stat now;
    if (::fstat(handle_, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(handle_, old.st_uid, old.st_gid) != 0)
        (void)::fchown(handle_, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(handle_, old.st_mode & 07777);
}

// One short write sets failed_ for good: later writes are refused and commit gives up, so a
// partial temporary can't replace the target.
bool ReplaceWriter::write(const void* data, int n) {
    if (handle_ < 0 || failed_) return false;
    if (n == 0) return true;
    if (file_write(handle_, data, n) != n) failed_ = true;
    return !failed_;
}

bool ReplaceWriter::commit() { return finish(true); }

// Skips both syncs, of the content and of the directory. The rename still swaps old for new in one
// step if the process is killed, but a power failure may lose the new content.
bool ReplaceWriter::commit_rebuilt() { return finish(false); }

bool ReplaceWriter::finish(bool to_disk) {
    if (handle_ < 0 || failed_) {
        abort();
        return false;
    }
    set_hidden(handle_, (attr_ & ATTR_HIDDEN) != 0);
    bool ok = !to_disk || file_flush(handle_) == 0;
    ok = (::close(handle_) == 0) && ok;
    handle_ = -1;
    if (!ok) set_error_from_errno();
    if (ok && !g_faults.fail_renames) {
        change_point();
        names_changed();
        ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
        if (!ok) set_error_from_errno();
    } else if (ok) {
        g_last_error = FileError::denied;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    // Make the rename itself durable.
    if (to_disk) sync_directory_of(target_);
    return true;
}

void ReplaceWriter::abort() {
    if (handle_ >= 0) {
        ::close(handle_);
        handle_ = -1;
    }
    if (!temp_.empty()) {
        names_changed();
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

// Gives 1 on success and -1 on failure; on an early return the writer's destructor removes the
// temporary.
int replace_file(const std::string& path, const std::vector<std::uint8_t>& data, int attr) {
    ReplaceWriter w;
    if (!w.open(path, attr)) return -1;
    if (!w.write(data)) return -1;
    return w.commit() ? 1 : -1;
}

// "DATA.DAT.1234-7.$$$" passes: without the suffix, the text after the last dot is "1234-7".
// "OLD.$$$" fails for want of a second dot, and "A.12-.$$$" because a number is missing.
bool is_replace_temporary(const std::string& name) {
    // NAME.PID-N.$$$ with both numbers made of digits only.
    const std::size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) return false;
    const std::string stem = name.substr(0, name.size() - suffix);
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string numbers = stem.substr(dot + 1);
    const std::size_t dash = numbers.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == numbers.size()) return false;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(numbers[i]))) return false;
    return true;
}

namespace {

int remove_temporaries_in(const std::string& dir, int depth) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    std::vector<std::string> subdirs;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string full = dir == "." ? name : dir + "/" + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0) subdirs.push_back(full);
        } else if (S_ISREG(st.st_mode) && is_replace_temporary(name) && ::unlink(full.c_str()) == 0) {
            names_changed();
            ++removed;
        }
    }
    ::closedir(d);
    for (const std::string& sub : subdirs) removed += remove_temporaries_in(sub, depth - 1);
    return removed;
}

}  // namespace

// Goes by name alone and doesn't ask whether the process in the name still runs, so it must be
// called while no replacement is under way in this tree.
int remove_stale_temporaries() {
    // The program directory, its year directories, their month directories
    // and the folders of those (the VEMA files): every place a file is
    // rewritten.
    return remove_temporaries_in(".", 3);
}

void flush_directory(const std::string& path) { sync_directory_of(host_path(path) + "/."); }

namespace {
void stamp_of(const struct stat& st, FileStamp& out) {
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.inode = static_cast<std::uint64_t>(st.st_ino);
    out.size = static_cast<std::int64_t>(st.st_size);
    out.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out.changed_ns = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}
}  // namespace

bool file_stamp(const std::string& path, FileStamp& out) {
    struct stat st;
    const std::string host = host_path(path);
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp_of(st, out);
    return true;
}

bool file_stamp_of(int handle, FileStamp& out) {
    struct stat st;
    if (handle < 0 || ::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp_of(st, out);
    return true;
}

std::uint64_t name_changes() { return g_name_changes; }

// ---- fault injection ----

void fault_fail_nth_write(int n) { g_faults.fail_nth = n; }
void fault_limit_bytes(long limit) {
    g_faults.byte_limit = limit;
    g_faults.bytes_written = 0;
}
void fault_fail_renames(bool on) { g_faults.fail_renames = on; }
void fault_fail_nth_flush(int n) { g_faults.fail_nth_flush = n; }
void fault_fail_open(const std::string& path) { g_faults.fail_opens.push_back(host_path(path)); }
void fault_fail_create(const std::string& path) { g_faults.fail_creates.push_back(host_path(path)); }
void fault_exit_at_nth_change(int n, int code) {
    g_faults.exit_nth = n;
    g_faults.exit_code = code;
}
void fault_reset() { g_faults = Faults{}; }
int fault_write_calls() { return g_faults.write_calls; }
int fault_change_calls() { return g_faults.change_calls; }
int fault_flush_calls() { return g_faults.flush_calls; }
std::string fault_failed_write_path() { return g_faults.failed_path; }
void fault_log_writes(bool on) { g_faults.log_writes = on; }
const std::vector<std::string>& fault_written_paths() { return g_faults.written_paths; }

FileError last_file_error() { return g_last_error; }
void note_file_error(FileError e) { g_last_error = e; }

}  // namespace plat
