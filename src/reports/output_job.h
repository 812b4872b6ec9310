// The output job of the print control and the DBF export dialogs: which
// channel the run writes to, what it covers and the job file it writes.
#pragma once

#include <cstdint>
#include <string>

constexpr int kJobFileNameLen = 12;

struct output_job {
    std::int16_t fd = 0;           // handle of the open job file; -1 none
    std::int16_t scope = 0;        // 0 the current worker (centre); 99 every worker (centre)
    std::int16_t pause = 0;        // 1: wait for new paper before each printed sheet
    std::int16_t start_count = 0;  // marker of the DBF dialog
    std::int16_t landscape = 0;    // 1: every sheet as two pages into a file; kept for the whole run
    char file_name[kJobFileNameLen + 1] = {};  // job file in the month directory; "" = the printer
};

extern output_job output_control;

// Sets the job file's name: its first kJobFileNameLen characters without the
// trailing blanks (an edit field hands back all its positions); a name that
// starts with a blank is no name. "" = the printer.
void set_output_job_name(const std::string& name);
// The job file's name without trailing blanks; "" = the printer.
std::string output_job_name();

// The job file of the selected month directory ("2026\12\ts3.txt"), "" when
// no month is selected or no name is set, or when the name is not a bare
// file name (a path would write outside the month directory). Trailing
// blanks of the typed name are not part of it.
std::string output_job_path();

// Creates the job file and sets output_control.fd to its handle; 1, or -1
// with fd -1 when it cannot be created (no month directory, no name, no
// room). The bytes go to a temporary beside the file: the file itself
// appears (or replaces an older one) only when the job is closed whole, so a
// run that failed midway never leaves a cut file that looks complete. A job
// file that cannot be created, dropped or put in place takes an older file
// of its name with it: nothing under that name passes for this run's output.
std::int16_t open_output_job_file();
// Ends the job file and sets fd to -1. keep: the job is complete, so the
// file takes its place (1 when that worked, -1 when it could not be put in
// place and an older file of that name was removed); otherwise the temporary
// is dropped with any older file of that name (0). Also when no job file is
// open: 0.
std::int16_t close_output_job_file(bool keep);
// A run that failed before its job file was created: an older file of the
// job's name is removed all the same.
void drop_output_job_namesake();
// True while the job file is open; false once a write to it has failed.
bool output_job_file_open();
// Marks the open job as failed: closing it then never keeps it.
void mark_output_job_failed();
// True when the job opened last failed (creation, a write or putting it in
// place), until start_output_job.
bool output_job_failed();
// How the job file opened last fared.
enum class job_file_state { none, open, create_failed, write_failed, place_failed, kept, dropped };
job_file_state output_job_state();
// Begins a run: drops a job file left open, fd := -1, the state none.
void start_output_job();
