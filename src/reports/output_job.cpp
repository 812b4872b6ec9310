// The job file of a print or export run.
#include "reports/output_job.h"

#include "platform/dosfs.h"
#include "ui/state.h"

output_job output_control;

namespace {
plat::ReplaceWriter g_job_writer;
bool g_job_failed = false;
}  // namespace

std::string output_job_path() {
    std::string dir = month_directory();
    output_control.file_name[kJobFileNameLen] = 0;
    if (dir.empty() || output_control.file_name[0] == 0) return "";
    return dir + "\\" + output_control.file_name;
}

std::int16_t open_output_job_file() {
    g_job_writer.abort();
    g_job_failed = false;
    output_control.fd = -1;
    std::string path = output_job_path();
    if (path.empty() || !g_job_writer.open(path, plat::ATTR_NORMAL)) {
        g_job_writer.abort();
        g_job_failed = true;
        return -1;
    }
    output_control.fd = static_cast<std::int16_t>(g_job_writer.handle());
    return 1;
}

std::int16_t close_output_job_file(bool keep) {
    output_control.fd = -1;
    if (g_job_writer.handle() < 0) return 0;
    if (!keep || g_job_failed) {
        g_job_writer.abort();
        return 0;
    }
    if (g_job_writer.commit()) return 1;
    g_job_failed = true;
    return -1;
}

bool output_job_file_open() { return g_job_writer.handle() >= 0 && !g_job_failed; }

void mark_output_job_failed() {
    if (g_job_writer.handle() >= 0) g_job_failed = true;
}

bool output_job_failed() { return g_job_failed; }
