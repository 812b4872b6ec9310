// The job file of a print or export run.
#include "reports/output_job.h"

#include <cstring>

#include "platform/dosfs.h"
#include "reports/printer_channel.h"
#include "ui/state.h"

// fd starts at 0, while print_worksheet creates the job file only when it finds -1, so
// start_output_job has to run before the first sheet.
output_job output_control;

namespace {
// The handle and g_state are kept apart: after a failed write the handle is still open while the
// state is write_failed, and closing then drops the temporary instead of keeping it.
plat::ReplaceWriter g_job_writer;
job_file_state g_state = job_file_state::none;

bool bare_file_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string::npos;
}

// A job that did not end whole leaves no file under its name: one from an
// earlier run would pass for this run's output. What the failed step ran
// into stays the reason the box gives.
void remove_namesake() {
    const std::string path = output_job_path();
    if (path.empty() || !plat::file_exists(path)) return;
    const plat::FileError why = plat::last_file_error();
    (void)plat::file_delete(path);
    plat::note_file_error(why);
}
}  // namespace

void set_output_job_name(const std::string& name) {
    std::string kept = name.substr(0, kJobFileNameLen);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    if (!kept.empty() && kept[0] == ' ') kept.clear();
    // The whole array is cleared first and at most 12 bytes are copied into its 13, so the name
    // stays terminated.
    std::memset(output_control.file_name, 0, sizeof output_control.file_name);
    std::memcpy(output_control.file_name, kept.data(), kept.size());
}

std::string output_job_name() {
    // Other code can write file_name directly; ending it at its last byte keeps the string built
    // below inside the array.
    output_control.file_name[kJobFileNameLen] = 0;
    std::string name(output_control.file_name);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string output_job_path() {
    const std::string dir = month_directory();
    const std::string name = output_job_name();
    if (dir.empty() || !bare_file_name(name)) return "";
    return dir + "\\" + name;
}

std::int16_t open_output_job_file() {
    discard_output();
    g_job_writer.abort();
    output_control.fd = -1;
    std::string path = output_job_path();
    if (path.empty() || !g_job_writer.open(path, plat::ATTR_NORMAL)) {
        g_job_writer.abort();
        g_state = job_file_state::create_failed;
        remove_namesake();
        return -1;
    }
    g_state = job_file_state::open;
    output_control.fd = static_cast<std::int16_t>(g_job_writer.handle());
    return 1;
}

std::int16_t close_output_job_file(bool keep) {
    // The sheets' last block goes into the file before it takes its place.
    if (keep && g_state == job_file_state::open && output_control.fd >= 0) (void)flush_output();
    discard_output();
    output_control.fd = -1;
    // After a failed creation no writer is open: the state stays create_failed, and
    // open_output_job_file has already removed the namesake.
    if (g_job_writer.handle() < 0) return 0;
    // A failed flush above has turned the state from open to write_failed, so a job that was to be
    // kept can still end in this branch.
    if (!keep || g_state != job_file_state::open) {
        g_job_writer.abort();
        // Only a job without an error becomes dropped; write_failed stays, so output_job_failed
        // still reports it after the close.
        if (g_state == job_file_state::open) g_state = job_file_state::dropped;
        remove_namesake();
        return 0;
    }
    if (g_job_writer.commit()) {
        g_state = job_file_state::kept;
        return 1;
    }
    g_state = job_file_state::place_failed;
    remove_namesake();
    return -1;
}

void drop_output_job_namesake() { remove_namesake(); }

bool output_job_file_open() { return g_job_writer.handle() >= 0 && g_state == job_file_state::open; }

void mark_output_job_failed() {
    if (g_job_writer.handle() >= 0 && g_state == job_file_state::open) g_state = job_file_state::write_failed;
}

bool output_job_failed() {
    return g_state == job_file_state::create_failed || g_state == job_file_state::write_failed ||
           g_state == job_file_state::place_failed;
}

job_file_state output_job_state() { return g_state; }

void start_output_job() {
    discard_output();
    g_job_writer.abort();
    g_state = job_file_state::none;
    output_control.fd = -1;
}
