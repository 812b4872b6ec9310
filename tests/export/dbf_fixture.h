// A program directory for the DBF tests: a small code register with its
// attribute file, and a selected month with its directory.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "export/dbf_config.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

namespace dbf_test {

// Builds the state the DBF tests start from, partly on disk and partly in the globals of the
// program. One code table is filled in memory and encoded into two register files, written under
// relative names, so the current directory must already be the test's own. The fixture class
// prepares its directory first, then clears the globals, writes the files and selects a month
// whose directory it creates. Tests read results back as raw bytes.
inline void set_chars(char* dst, std::size_t cap, const char* text) {
    std::memset(dst, 0, cap);
    std::strncpy(dst, text, cap - 1);
}

// Code 1 arrival "PRI", code 2 departure "ODCH", code 3 "DOV" (holiday),
// code 4 abbreviation "N M" with a blank, code 5 without abbreviation, code 6
// an arrival "P2"; the rest departures with abbreviation "c<n>".
inline void write_code_files() {
    code_entry table[kCodeCount] = {};
    for (int c = 1; c <= kCodeCount; ++c) {
        code_entry& e = table[c - 1];
        e.number = static_cast<std::int16_t>(c);
        e.kind = 'O';
        e.repeat = '-';
        e.excuse_class = '-';
        std::string abbrev = "c" + std::to_string(c);
        set_chars(e.abbrev, sizeof e.abbrev, abbrev.c_str());
        set_chars(e.name, sizeof e.name, ("KOD " + std::to_string(c)).c_str());
        set_chars(e.full_name, sizeof e.full_name, ("Kod cislo " + std::to_string(c)).c_str());
    }
    // Code c sits at index c - 1, so table[0] is code 1 and table[5] is code 6. These lines
    // override the loop's defaults, so they must come after it.
    table[0].kind = 'P';
    set_chars(table[0].abbrev, sizeof table[0].abbrev, "PRI");
    set_chars(table[1].abbrev, sizeof table[1].abbrev, "ODCH");
    set_chars(table[2].abbrev, sizeof table[2].abbrev, "DOV");
    set_chars(table[3].abbrev, sizeof table[3].abbrev, "N M");
    set_chars(table[4].abbrev, sizeof table[4].abbrev, "");
    table[5].kind = 'P';
    set_chars(table[5].abbrev, sizeof table[5].abbrev, "P2");
    testing_support::write_bytes("KODYD.DAT", encode_kodyd_file(table));
    testing_support::write_bytes("KODYDPC.DAT", encode_kodydpc_file(table));
}

inline void select_month(int year, int month, int centre) {
    select_period(year, month, centre);
}

inline void no_month() { select_period(0, 0, current_centre); }

class DbfDirTest : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        reset_dbf_fields();
        data_source = kSourceProgramDir;
        month_scope = 0;
        write_code_files();
        select_month(2026, 3, 3);
        plat::make_directory("2026");
        plat::make_directory("2026\\03");
    }
    void TearDown() override {
        month_scope = 0;
        reset_dbf_fields();
        ProgramDirTest::TearDown();
    }
    static std::vector<std::uint8_t> bytes_of(const std::string& program_path) {
        return testing_support::read_bytes(plat::host_path(program_path));
    }
    static bool hidden(const std::string& program_path) {
        int attr = plat::file_attributes(program_path);
        return attr >= 0 && (attr & plat::ATTR_HIDDEN) != 0;
    }
};

}  // namespace dbf_test
