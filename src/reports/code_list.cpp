// The listing of the attendance codes "kodydv.txt".
#include "reports/code_list.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

constexpr const char* kCodeListFile = "kodydv.txt";

void add(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void add_line(std::vector<std::uint8_t>& out, const std::string& text) {
    add(out, text);
    add(out, "\r\n");
}

// A text of the table up to its terminator, never past its array.
template <std::size_t N>
std::string field_text(const char (&field)[N]) {
    // The bound is tested before the character, so an array filled to its end without a NUL yields
    // all N characters and no read beyond them.
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string(field, n);
}

// Text already at or over the width comes back whole, not cut; a longer name would push the
// columns after it to the right.
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Prints the kTerminalCodes entries starting at index first, so table must reach first +
// kTerminalCodes entries. The second block starts where the first one ends.
void add_block(std::vector<std::uint8_t>& out, const char* title, const code_entry* table, int first) {
    add_line(out, "");
    add_line(out, title);
    add_line(out, std::string(81, '='));
    add_line(out, "Kod.    Nazev           Plny nazev                       TYP  REPETE  OMLUVENO   ");
    add_line(out, std::string(81, '-'));
    for (int i = first; i < first + kTerminalCodes; ++i) {
        const code_entry& c = table[i];
        char number[16];
        // Number, point and blanks: the eight columns before the name.
        std::snprintf(number, sizeof number, "%4d . ", c.number);
        // Code 7 gives "   7 . ", seven characters, and the added blank makes eight. Counted from
        // 0, the name then starts at column 8, the full name at 21, kind is at 58, repeat at 65
        // and excuse_class at 72.
        std::string line = std::string(number) + ' ';
        line += padded(field_text(c.name), 11);
        line += "  ";
        line += padded(field_text(c.full_name), 26);
        line += std::string(11, ' ');
        line += c.kind;
        line += std::string(6, ' ');
        line += c.repeat;
        line += std::string(6, ' ');
        line += c.excuse_class;
        add_line(out, line);
    }
}

// Closes the notice that tlac_kody_doch opened, so its failure paths can return straight after
// this call.
void fail(const char* what) {
    report_error(what, "MALO MISTA NA DISKU ", "  Rusim funkci tisku !!!", "TLACZ173", 2);
    close_notice_box();
}

}  // namespace

std::vector<std::uint8_t> code_list_text(const code_entry* table) {
    std::vector<std::uint8_t> out;
    add_block(out, "SEZNAM KODU DOCHAZKY", table, 0);
    add_block(out, "SEZNAM KODU DOCHAZKY - PC", table, kTerminalCodes);
    out.push_back(0x0C);
    return out;
}

void tlac_kody_doch() {
    note_text1 = " ";
    note_text2 = "Probiha tlac kodu dochazky !";
    note_text3 = " ";
    note_title = "tlac_kody_doch()";
    show_notice_box(kHourglassIcon);

    // The listing replaces an older one only when it is complete: a full disk
    // leaves the previous listing as it was.
    plat::ReplaceWriter out;
    if (!out.open(kCodeListFile, plat::ATTR_NORMAL)) return fail("Chyba vytvoreni souboru.");
    // The order matters: commit is reached only after the whole text was written, and it is the
    // step that replaces the older listing.
    if (!out.write(code_list_text(code_table)) || !out.commit()) return fail("Chyba zapisu do souboru.");
    close_notice_box();

    // The note texts are globals shared by the notice boxes, so they are set anew after the first
    // box is closed. The program waits out the 2 seconds here.
    note_text1 = "Tisk do souboru je ukoncena !";
    note_text2 = " ";
    note_text3 = "  Za 2 vteriny pokracuji !!!";
    note_title = "tlac_kody_doch()";
    show_notice_box(kHourglassIcon);
    plat::delay_seconds(2);
    close_notice_box();
}
