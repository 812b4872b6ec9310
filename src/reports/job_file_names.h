// Which names a typed job file may have.
//
// The print control and the DBF export dialogs write their job file under a
// name the operator types, in the month directory. That name must never be
// one of the files the program keeps for itself: a worksheet written over
// the month's passage file or the worker file destroys them for good. Names
// are compared as the file system resolves them, without regard to case.
#pragma once

#include <string>

// What a job writes: the worksheets of the print control dialog, or the DBF
// export. A job may replace an older file of its own kind (the default names
// of the other kind are refused: they are the other job's output).
enum class job_kind { worksheet, dbf };

enum class job_name_verdict {
    allowed,       // a plain name of the month directory (empty included: no file)
    has_path,      // names a directory or another place ("..\x.txt", "a/b", "c:x")
    program_file,  // the name of one of the program's own files
};

// Trailing blanks are no part of the name. Device names of DOS ("CON",
// "NUL", "PRN") are plain names here.
job_name_verdict check_job_file_name(const std::string& name, job_kind kind);

// The second line of the box that refuses such a name ("NEPOVOLENE JMENO
// SOUBORU"); empty for an allowed name.
const char* refused_job_name_reason(job_name_verdict verdict);
