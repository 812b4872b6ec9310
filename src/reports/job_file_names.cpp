#include "reports/job_file_names.h"

#include <cctype>
#include <regex>
#include <vector>

#include "platform/instance.h"
#include "platform/journal.h"

namespace {

// Every file of the program, in the program directory and in the year and
// month directories below it; '#' stands for one digit. Files of other
// months (their passage files, centre records, sums) live in their own
// directories, but refusing their names everywhere costs an operator nothing.
const char* const kProgramFiles[] = {
    // registers and settings of the program directory (with their month
    // copies) and of the year directories
    "KODYD.DAT", "KODYDPC.DAT", "STREDIS.DAT", "STANOV.DAT", "PRACOV.DAT", "IDSETY.DAT", "GLOBAL.DAT",
    "DBF.CFG", "CONFGV.CFG", "ZAMEK.CFG", "FPD.DAT", "FPD5.DAT", "SVATKY.DAT",
    // the month: passages, centre records and their copy, sums, worked
    // days, closing state
    "MZ######.DAT", "S##.DAT", "G##.DAT", "SUMA##.DAT", "OD##.DAT", "SPRAC.DAT",
    // temporaries: the screen save file, the browser's list, the passage
    // delete and sort files
    "SAVE.DAT", "TMP.TMP", "TMP.DAT", "TMP.TXT", "TMP2.TXT", "TMPZOST.TXT", "ZOSTATOK.TXT",
    // outputs that are not typed: the attendance-code list, the VEMA centre
    // file, the VEMA folder and its per-worker files
    "KODYDV.TXT", "VEMA##.CSV", "VEMA",
};

std::string pattern_of(const char* name) {
    std::string re;
    for (const char* p = name; *p; ++p) {
        if (*p == '#') re += "[0-9]";
        else if (std::isalnum(static_cast<unsigned char>(*p))) re += *p;
        else (re += '\\') += *p;
    }
    return re;
}

std::vector<std::regex> compile(std::vector<std::string> patterns) {
    std::vector<std::regex> out;
    for (const std::string& p : patterns) out.emplace_back(p, std::regex::icase | std::regex::optimize);
    return out;
}

const std::vector<std::regex>& own_files() {
    static const std::vector<std::regex> res = [] {
        std::vector<std::string> p;
        for (const char* n : kProgramFiles) p.push_back(pattern_of(n));
        // VEMA per-worker files: centre in two digits, list position 1..2016
        p.push_back("vm[0-9]{3,6}\\.dat");
        // the instance lock, the journal of changes in progress (and the
        // one set aside) and every temporary of a durable replace
        p.push_back(pattern_of(plat::kInstanceLockFile));
        p.push_back(pattern_of(plat::kJournalFile));
        p.push_back(pattern_of(plat::kSetAsideJournalFile));
        p.push_back(".*\\.\\$\\$\\$");
        return compile(p);
    }();
    return res;
}

// Worksheet jobs: "ts3.txt" for a centre, "t0001234.txt" for a worker (cut
// at 12 characters for personal numbers of eight digits and more).
const std::vector<std::regex>& worksheet_jobs() {
    static const std::vector<std::regex> res =
        compile({"ts[0-9]+\\.txt", "t[0-9-]{7}\\.txt", "t[0-9-]{8,11}(\\.(t|tx|txt)?)?"});
    return res;
}

// DBF jobs: "dbf7.dbf" for a centre, "dbfxx.dbf" for all centres.
const std::vector<std::regex>& dbf_jobs() {
    static const std::vector<std::regex> res = compile({"dbf[0-9]+\\.dbf", "dbfxx\\.dbf"});
    return res;
}

bool any_match(const std::vector<std::regex>& res, const std::string& name) {
    for (const std::regex& re : res)
        if (std::regex_match(name, re)) return true;
    return false;
}

}  // namespace

job_name_verdict check_job_file_name(const std::string& typed, job_kind kind) {
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return job_name_verdict::allowed;
    if (name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos) return job_name_verdict::has_path;
    if (any_match(own_files(), name)) return job_name_verdict::program_file;
    if (any_match(kind == job_kind::worksheet ? dbf_jobs() : worksheet_jobs(), name))
        return job_name_verdict::program_file;
    return job_name_verdict::allowed;
}

const char* refused_job_name_reason(job_name_verdict verdict) {
    switch (verdict) {
        case job_name_verdict::has_path: return " JMENO NESMI MIT CESTU.";
        case job_name_verdict::program_file: return " SOUBOR PATRI PROGRAMU.";
        case job_name_verdict::allowed: break;
    }
    return "";
}
