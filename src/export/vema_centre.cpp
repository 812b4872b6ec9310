// The VEMA centre file, joined from the per-worker files of the centre.
#include "export/vema_centre.h"

#include <cstring>

#include "platform/dosfs.h"
#include "registers/workers.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

const char* const kBreak = "\r\n\r\n";

// The "vema" directory of a month, with its closing backslash.
std::string vema_dir_of(int year, int month) { return month_directory_of(year, month) + "\\vema\\"; }

void append_section(std::string& out, const char* head, const std::string& lines) {
    out += head;
    out += kBreak;
    out += lines;
}

// The section a head names, when the bytes at i are one: "*" and the three
// letters of a section at the start of a line, alone on it. The index behind
// the head and the empty line after it goes into next.
std::string* head_at(const std::vector<std::uint8_t>& source, std::size_t i, VemaSections& sections, std::size_t& next) {
    const std::size_t n = source.size();
    if (n - i < 4 || source[i] != '*') return nullptr;
    const std::string marker(reinterpret_cast<const char*>(&source[i + 1]), 3);
    std::string* section = nullptr;
    if (marker == "f60") section = &sections.f60;
    else if (marker == "f64") section = &sections.f64;
    else if (marker == "f50") section = &sections.f50;
    else if (marker == "f13") section = &sections.f13;
    if (!section) return nullptr;
    auto line_break_at = [&](std::size_t j) { return n - j >= 2 && source[j] == '\r' && source[j + 1] == '\n'; };
    std::size_t j = i + 4;
    if (j != n && !line_break_at(j)) return nullptr;  // more text on the line: not a head
    if (j != n) j += 2;
    if (line_break_at(j)) j += 2;
    next = j;
    return section;
}

// Who a per-worker file stands for, to tell the operator whose lines the
// centre file lacks: the worker at the list position that the name carries
// behind "vm" and the centre ("vm0312.dat" is position 12), or, when the
// position holds no worker now, the position itself.
std::string worker_of_file(const std::string& name) {
    int position = 0;
    for (std::size_t i = 4; i < name.size() && name[i] >= '0' && name[i] <= '9' && position < 1000; ++i)
        position = position * 10 + (name[i] - '0');
    if (position < 1 || position > worker_count || position > kWorkerSlots) return "PORADI " + std::to_string(position);
    const worker_entry& w = worker_table[position - 1];
    std::string who = std::to_string(w.personal_number);
    for (const std::string& part : {worker_surname(w), worker_first_name(w)}) {
        std::string text = part;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) who += " " + text;
    }
    return who;
}

}  // namespace

std::string vema_centre_file_path_of(int year, int month, int centre) {
    return month_directory_of(year, month) + "\\vema" + two_digits(centre) + ".csv";
}

std::string vema_worker_pattern_of(int year, int month, int centre) {
    return vema_dir_of(year, month) + "vm" + two_digits(centre) + "????.dat";
}

void split_vema_sections(const std::vector<std::uint8_t>& source, VemaSections& sections) {
    // Only a line that is a section head changes the section; every other
    // byte belongs to the lines (a "*" in a name among them).
    std::string* current = nullptr;
    const std::size_t n = source.size();
    std::size_t i = 0;
    bool line_start = true;
    while (i < n) {
        std::size_t next = 0;
        if (line_start) {
            if (std::string* section = head_at(source, i, sections, next)) {
                current = section;
                i = next;
                continue;
            }
        }
        const char b = static_cast<char>(source[i++]);
        if (current) current->push_back(b);
        line_start = b == '\n';
    }
}

void append_vema_section_f60(std::string& out, const VemaSections& s) { append_section(out, "*f60", s.f60); }
void append_vema_section_f64(std::string& out, const VemaSections& s) { append_section(out, "*f64", s.f64); }
void append_vema_section_f50(std::string& out, const VemaSections& s) { append_section(out, "*f50", s.f50); }
void append_vema_section_f13(std::string& out, const VemaSections& s) { append_section(out, "*f13", s.f13); }

void build_vema_csv() {
    const int year = selected_year();
    const int month = selected_month();
    if (year == 0 || month == 0 || !plat::directory_exists(month_directory())) return;
    const std::string dir = vema_dir_of(year, month);
    const std::vector<plat::DirEntry> found =
        plat::directory_exists(dir) ? plat::find_files(vema_worker_pattern_of(year, month, current_centre), plat::ATTR_HIDDEN)
                                    : std::vector<plat::DirEntry>{};
    const std::string path = vema_centre_file_path_of(year, month, current_centre);
    const std::string centre_name = path.substr(path.find_last_of('\\') + 1);
    VemaSections sections;
    bool any = false;
    for (const plat::DirEntry& e : found) {
        if (e.attr & plat::ATTR_DIRECTORY) continue;
        any = true;
        std::vector<std::uint8_t> bytes;
        // A worker's file that cannot be read is named to the operator with
        // the worker whose lines the centre file goes without; the other
        // workers' lines still reach it.
        if (!plat::read_whole_file(dir + e.name, bytes)) {
            report_error("CHYBA OTEVRENI SOUBORU", "   vema\\" + e.name,
                         "VE " + centre_name + " CHYBI: " + worker_of_file(e.name), "VEMACSV77");
            continue;
        }
        split_vema_sections(bytes, sections);
    }
    std::string out;
    if (any) {
        append_vema_section_f60(out, sections);
        append_vema_section_f64(out, sections);
        append_vema_section_f50(out, sections);
        append_vema_section_f13(out, sections);
    }
    // The whole file replaces the previous one only when all of it was written.
    if (plat::replace_file(path, std::vector<std::uint8_t>(out.begin(), out.end()), plat::ATTR_NORMAL) == 1) return;
    // An older centre file must not stand for this one.
    const plat::FileError why = plat::last_file_error();
    if (plat::file_exists(path)) plat::file_delete(path);
    plat::note_file_error(why);
    report_write_failure("CHYBA ZAPISU DO SOUBORU", centre_name, "build_vema_csv()");
}
