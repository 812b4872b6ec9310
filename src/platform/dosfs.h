// DOS file services over the host file system.
//
// Paths are written as the program always wrote them ("2026\12\mz122026.dat"):
// a backslash is a directory separator, and every component is resolved
// case-insensitively against what is on disk, so "PRACOV.DAT" and
// "pracov.dat" reach the same file and an existing file keeps its name when
// it is rewritten. Relative paths are relative to the current directory,
// which is the program directory.
//
// The hidden attribute is kept as an extended attribute where the file system
// allows it; a file system without them never makes a create fail.
//
// Every write of the program goes through file_write, which carries the fault
// injection the tests use ("the n-th write fails", "writes past n bytes are
// cut short"); its switches are declared in platform/fault_injection.h, which
// only the tests and the fuzz targets include.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum : int {
    ATTR_NORMAL = 0x00,
    ATTR_READONLY = 0x01,
    ATTR_HIDDEN = 0x02,
    ATTR_DIRECTORY = 0x10,
};

enum class OpenMode { read, write, read_write };

// The host path of a program path: '\' mapped to '/', existing components
// matched case-insensitively. Components that do not exist are kept as given.
std::string host_path(const std::string& path);

// Creates (or truncates) a file with the given attribute; returns a handle or
// -1. A link in the file's place (symbolic, or a second name of another file)
// is replaced by a new file, never written through.
int file_create(const std::string& path, int attr);
// Opens an existing file; returns a handle or -1. Opened to be written, it is
// never reached through a symbolic link (refused as access denied).
int file_open(const std::string& path, OpenMode mode);
// Returns the bytes moved (less than n at end of file or on a failed write), or -1.
int file_read(int handle, void* buf, int n);
// The same from offset, leaving the handle's position where it was.
int file_read_at(int handle, long offset, void* buf, int n);
int file_write(int handle, const void* buf, int n);
// The same at offset, leaving the handle's position where it was.
int file_write_at(int handle, long offset, const void* buf, int n);
// whence: SEEK_SET, SEEK_CUR, SEEK_END. Returns the new position or -1.
long file_seek(int handle, long offset, int whence);
long file_tell(int handle);
long file_length(int handle);
// The host path of an open file ("" when it cannot be told), so that a change
// through a handle can be journaled under the file's name.
std::string file_path_of(int handle);
// Cuts the file back to length bytes; 0 on success, -1 on failure.
int file_truncate(int handle, long length);
// Flushes the file to the disk; 0 on success, -1 on failure.
int file_flush(int handle);
int file_close(int handle);

// 0 on success, -1 on failure.
int file_delete(const std::string& path);
int file_rename(const std::string& from, const std::string& to);
int make_directory(const std::string& path);

// Directory search that includes hidden files (and directories).
bool file_exists(const std::string& path);
bool directory_exists(const std::string& path);
// Size in bytes, -1 when missing.
long file_size(const std::string& path);
// The DOS attribute of an existing file or directory, -1 when missing.
int file_attributes(const std::string& path);

struct DirEntry {
    std::string name;  // as on disk
    int attr = 0;
    long size = 0;
};
// Directory search by pattern ("2026\*.*", "*.dat"; '*' and '?' wildcards,
// case-insensitive; "*.*" matches every name). Hidden files and directories
// are listed only when attr_mask holds ATTR_HIDDEN / ATTR_DIRECTORY, as DOS
// does. Entries come sorted by name, so results never depend on the order of
// the host file system. "." and ".." are never listed.
std::vector<DirEntry> find_files(const std::string& pattern, int attr_mask);

// What the last failed create, open, write, cut, flush, delete or rename of
// this layer ran into, so that a message can say what failed: the file is
// missing, the disk is full (a write that moved fewer bytes than asked counts
// so), access is refused, or another fault.
enum class FileError { none, missing, no_space, denied, other };
FileError last_file_error();
// Sets what last_file_error reports (a caller that went on after the failure
// keeps its reason).
void note_file_error(FileError e);

// Forces the entries of a directory (a file created, renamed or removed in
// it) to the disk.
void flush_directory(const std::string& path);

// What tells one state of a file from another: which file stands under the
// name, its size and when it was last written or changed. Equal stamps mean
// the bytes read before are the file's bytes still.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1, modified_ns = 0, changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
// false when there is no file of that name.
bool file_stamp(const std::string& path, FileStamp& out);
// The stamp of the file an open handle reads: the file that stood under its
// name when it was opened, as long as no name changed since (name_changes).
bool file_stamp_of(int handle, FileStamp& out);

// Counts the creates, deletes, renames and new directories of this layer: a
// handle opened or a name found before is still what the name stands for
// while the count is unchanged.
std::uint64_t name_changes();

// Reads a whole file; false when it cannot be opened or read.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& out);

// Rewrites a whole file durably: the bytes go to a temporary beside the file,
// are flushed, and the temporary is renamed over the file only when all of it
// was written. The new file keeps the old one's mode, owner and group; a
// link in the file's place is replaced, never written through. On failure the previous file is left as it was and -1 is
// returned; 1 on success.
int replace_file(const std::string& path, const std::vector<std::uint8_t>& data, int attr);

// The same for a file written piece by piece: open(), write() as often as
// needed, then commit(). Destroying an uncommitted writer removes the
// temporary and leaves the previous file untouched.
class ReplaceWriter {
public:
    ReplaceWriter() = default;
    ~ReplaceWriter();
    ReplaceWriter(const ReplaceWriter&) = delete;
    ReplaceWriter& operator=(const ReplaceWriter&) = delete;

    // false when the temporary cannot be created.
    bool open(const std::string& path, int attr);
    // false when the bytes could not all be written; the writer then stays
    // failed and commit() refuses.
    bool write(const void* data, int n);
    bool write(const std::vector<std::uint8_t>& data) {
        return write(data.data(), static_cast<int>(data.size()));
    }
    // Flushes and renames over the target; false (previous file intact) on failure.
    bool commit();
    // Renames over the target without forcing the bytes to the disk first:
    // only for a file that is made anew from another file every time it is
    // used, so a crash can cost nothing that the next use does not rebuild.
    // A failure still leaves the previous file intact.
    bool commit_rebuilt();
    void abort();
    bool failed() const { return failed_; }
    int handle() const { return handle_; }

private:
    bool finish(bool to_disk);
    void keep_access_of_target();

    std::string target_;
    std::string temp_;
    int attr_ = 0;
    int handle_ = -1;
    bool failed_ = false;
};

// True for the name (no directory) of a temporary of the durable replace:
// "MZ122026.DAT.4711-3.$$$", the name of the file it replaces, the number of
// the process that wrote it and its running count.
bool is_replace_temporary(const std::string& name);
// Removes the temporaries of the durable replace that a killed instance left
// in the program directory and the directories below it (year, month, VEMA);
// returns how many. Only while this instance holds the program directory, so
// that the temporaries of a running instance are never touched.
int remove_stale_temporaries();

}  // namespace plat
