// Fault injection of the file layer, for the tests and the fuzz targets
// only: the program never includes this header. The switches act inside
// platform/dosfs.cpp (file_write, the opens, creates, flushes, renames and
// every change of the disk) and stay off until a test sets them.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The n-th call of file_write from now (1 = the next one) moves only half of
// its bytes and reports the short count; later writes work again.
void fault_fail_nth_write(int n);
// Every write that would take the total of bytes written from now past limit
// is cut at the limit (as on a full disk); writes after it move nothing.
void fault_limit_bytes(long limit);
// Every rename fails (a replace then leaves the old file in place).
void fault_fail_renames(bool on);
// The n-th flush from now (1 = the next one: file_flush or the durable
// replace's own before its rename) fails as on a disk that cannot write the
// bytes back; later flushes work again.
void fault_fail_nth_flush(int n);
// Opening this file (any spelling of its name) fails, as for a file that
// exists but cannot be opened (sharing or access error).
void fault_fail_open(const std::string& path);
// Creating this file, or the temporary that replaces it, fails (any spelling),
// as for a directory without room or write permission.
void fault_fail_create(const std::string& path);
// The n-th change of the disk from now (1 = the next one: a create, write,
// cut, rename or delete, the durable replace's own steps included) ends the
// process at once with _exit(code), as a kill at that instant would; a write
// goes half out first.
void fault_exit_at_nth_change(int n, int code);
void fault_reset();
// Number of file_write calls since the last fault_reset.
int fault_write_calls();
// Number of changes of the disk since the last fault_reset.
int fault_change_calls();
// Number of flushes of files and directories to the disk since the last
// fault_reset.
int fault_flush_calls();
// The host path of the file whose write fault_fail_nth_write cut ("" before).
std::string fault_failed_write_path();
// While on, the host path of the file of every file_write is kept, in order.
void fault_log_writes(bool on);
const std::vector<std::string>& fault_written_paths();

}  // namespace plat
