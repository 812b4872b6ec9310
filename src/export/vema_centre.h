// The VEMA centre file: the per-worker VEMA files of the current centre in
// the month's "vema" directory joined into one import file of the month
// directory, "vema" + the centre in two digits + ".csv" ("2026\12\vema03.csv").
//
// The lines of the per-worker files are grouped by section and written in the
// order "*f60", "*f64", "*f50", "*f13", each head followed by CR LF CR LF and
// written also when its section is empty; within a section the lines keep the
// order of the files (as the directory search returns them) and their order
// inside each file, byte for byte. When the centre has no per-worker file the
// centre file is empty (0 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The four sections gathered from the per-worker files.
struct VemaSections {
    std::string f60, f64, f13, f50;
};

// Paths of any year, month and centre: the centre file and the search pattern
// of the centre's per-worker files ("2026\12\vema\vm03????.dat").
std::string vema_centre_file_path_of(int year, int month, int centre);
std::string vema_worker_pattern_of(int year, int month, int centre);

// Writes the centre file of the selected month and current_centre. The file
// is replaced whole (normal attribute), so a failure leaves the previous file
// as it was. A per-worker file that cannot be read is named in an error box,
// with the worker (or the list position) whose lines the centre file then
// goes without, and left out; the others are joined. Does nothing while no month is
// selected.
void build_vema_csv();

// Distributes the bytes of one per-worker file into the sections: a line
// that is "*f60", "*f64", "*f50" or "*f13" alone makes its section current
// and is dropped with the empty line behind it; every other byte (a "*" in a
// name too) goes to the current section (dropped while none is).
void split_vema_sections(const std::vector<std::uint8_t>& source, VemaSections& sections);

// Each appends its head, CR LF CR LF and the gathered section to out.
void append_vema_section_f60(std::string& out, const VemaSections& sections);
void append_vema_section_f64(std::string& out, const VemaSections& sections);
void append_vema_section_f50(std::string& out, const VemaSections& sections);
void append_vema_section_f13(std::string& out, const VemaSections& sections);
