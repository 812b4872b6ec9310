// Attendance codes: loaders, defaults, the attribute-file writer and the
// working copy.
#include "registers/codes.h"

#include <cstring>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "registers/register_file.h"
#include "ui/messages.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

code_entry code_table[kCodeCount];
code_entry code_table_copy[kCodeCount];

namespace {

const code_entry& make_empty() {
    static code_entry e = [] {
        code_entry c;
        c.number = 0;
        c.kind = '-';
        c.repeat = '-';
        c.excuse_class = '-';
        return c;
    }();
    return e;
}

void fill_text(char* dst, std::size_t cap, char c, std::size_t n) {
    std::memset(dst, 0, cap);
    std::memset(dst, c, n < cap ? n : cap - 1);
}

// Path of the code register for the current data_source; "" while the month
// copy is asked for and no month is selected (there is then no month file).
std::string kodyd_path() {
    if (data_source == kSourceProgramDir) return "KODYD.DAT";
    return month_file("KODYD.DAT");
}

// A code's name fields: a record of KODYD.DAT, and the front of a PC code's
// record in KODYDPC.DAT.
template <class Codec, class Entry>
void name_fields(Codec& c, Entry& e) {
    c.text(e.full_name, 25, sizeof e.full_name);
    c.text(e.name, 10, sizeof e.name);
    c.i16(e.number);
}

// A code's attributes in KODYDPC.DAT.
template <class Codec, class Entry>
void attribute_fields(Codec& c, Entry& e) {
    c.ch(e.kind);
    c.ch(e.repeat);
    c.ch(e.excuse_class);
    c.text(e.abbrev, 5, sizeof e.abbrev);
}

}  // namespace

const code_entry& empty_code_entry() { return make_empty(); }

const code_entry& code_of(int code) {
    if (code < 1 || code > kCodeCount) return make_empty();
    return code_table_copy[code - 1];
}

const code_entry& register_code_of(int code) {
    if (code < 1 || code > kCodeCount) return make_empty();
    return code_table[code - 1];
}

std::vector<std::uint8_t> encode_kodyd_file(const code_entry* table) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int i = 0; i < kTerminalCodes; ++i) name_fields(w, table[i]);
    return out;
}

int decode_kodyd_records(const std::vector<std::uint8_t>& bytes, code_entry* table) {
    codec::Reader r(bytes);
    int count = 0;
    while (count < kTerminalCodes && r.remaining() >= static_cast<std::size_t>(kKodydRecordSize)) {
        name_fields(r, table[count]);
        ++count;
    }
    return count;
}

std::vector<std::uint8_t> encode_kodydpc_file(const code_entry* table) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int i = 0; i < kTerminalCodes; ++i) attribute_fields(w, table[i]);
    for (int i = kTerminalCodes; i < kCodeCount; ++i) {
        name_fields(w, table[i]);
        attribute_fields(w, table[i]);
    }
    return out;
}

bool decode_kodydpc_file(const std::vector<std::uint8_t>& bytes, code_entry* table) {
    if (bytes.size() < static_cast<std::size_t>(kKodydpcFileSize)) return false;
    codec::Reader r(bytes.data(), kKodydpcFileSize);
    code_entry tmp[kCodeCount];
    std::memcpy(static_cast<void*>(tmp), static_cast<const void*>(table), sizeof tmp);
    for (int i = 0; i < kTerminalCodes; ++i) attribute_fields(r, tmp[i]);
    for (int i = kTerminalCodes; i < kCodeCount; ++i) {
        name_fields(r, tmp[i]);
        attribute_fields(r, tmp[i]);
    }
    if (!r.ok()) return false;
    std::memcpy(static_cast<void*>(table), static_cast<const void*>(tmp), sizeof tmp);
    return true;
}

std::int16_t read_kodyd_file() {
    static const register_file_rules rules{"SOUBOR KODU DOCHAZKY",
                                           {"   NEEXISTUJE.", "ASI MALO MISTA NA DISKU", "KODYD56"},
                                           {"   JE NARUSENY.", "  STLACTE LIB. KLAVESU", "KODYD68"},
                                           [] {
                                               for (int i = 0; i < kTerminalCodes; ++i) {
                                                   fill_text(code_table[i].full_name, sizeof code_table[i].full_name,
                                                             ' ', 25);
                                                   fill_text(code_table[i].name, sizeof code_table[i].name, ' ', 9);
                                                   code_table[i].number = 0;
                                               }
                                           },
                                           false};
    // Whole records only: a record cut short by the end of the file keeps
    // what it held before, like the records behind it.
    return load_register_file(kodyd_path(), rules, [](const std::vector<std::uint8_t>& bytes, const char*&) {
        return decode_kodyd_records(bytes, code_table) >= kTerminalCodes;
    });
}

std::int16_t read_kodydpc_file() {
    static const register_file_rules rules{"SOUBOR KODU DOCHAZKY",
                                           {"   NEEXISTUJE.", "  STLACTE LIB. KLAVESU", "KODYD205"},
                                           {"   JE NARUSENY.", "  STLACTE LIB. KLAVESU", "KODYD217"},
                                           set_default_code_attributes};
    return load_register_file("KODYDPC.DAT", rules, [](const std::vector<std::uint8_t>& bytes, const char*& func) {
        if (decode_kodydpc_file(bytes, code_table)) return true;
        // The file is read part 1 then part 2 field by field; only a cut
        // inside a PC code's full name reports the other line.
        if (bytes.size() >= static_cast<std::size_t>(kKodydpcPart2Offset)) {
            const std::size_t in_record = (bytes.size() - kKodydpcPart2Offset) % kKodydpcRecordSize;
            if (in_record < 25) func = "KODYD233";
        }
        return false;
    });
}

void write_kodydpc_file() {
    // The file goes to a temporary beside it and replaces the old one only
    // when all of it was written: a full disk leaves the previous attributes
    // on disk and the operator's edits in memory, still unsaved.
    show_memory_status();
    const std::vector<std::uint8_t> bytes = encode_kodydpc_file(code_table);
    plat::ReplaceWriter out;
    if (!out.open("KODYDPC.DAT", plat::ATTR_HIDDEN)) {
        report_error("CHYBA VYTVORENI SOUBORU", " KODU DOCHAZKY.", "MALO MISTA NA DISKU.", "KODYD261");
        return;
    }
    if (!out.write(bytes) || !out.commit()) {
        out.abort();
        report_error("CHYBA ZAPISU DO SOUBORU", "KODU DOCHAZKY.", "ASI MALO MISTA NA DISKU.", "KODYD274");
        return;
    }
}

void set_default_code_attributes() {
    for (int i = kTerminalCodes; i < kCodeCount; ++i) {
        code_entry& e = code_table[i];
        fill_text(e.full_name, sizeof e.full_name, ' ', 25);
        fill_text(e.name, sizeof e.name, ' ', 10);
        e.number = static_cast<std::int16_t>(i + 1);
    }
    for (int i = 0; i < kCodeCount; ++i) {
        code_entry& e = code_table[i];
        e.kind = 'O';
        e.repeat = '-';
        e.excuse_class = '-';
        fill_text(e.abbrev, sizeof e.abbrev, ' ', 5);
    }
    struct Preset {
        int code;
        char kind, repeat, excuse_class;
    };
    static const Preset presets[] = {
        {1, 'O', 'R', 'Z'}, {2, 'O', 'R', 'Z'}, {3, 'O', 'R', 'Z'}, {4, 'O', '-', 'S'},
        {5, 'O', 'R', 'Z'}, {6, 'O', '-', 'Z'}, {7, 'O', 'R', 'Z'}, {8, 'O', 'R', 'S'},
        {9, 'O', '-', 'Z'}, {10, 'O', 'R', 'Z'}, {15, 'P', '-', '-'}, {17, 'P', '-', '-'},
        {47, 'P', '-', '-'},
    };
    for (const Preset& p : presets) {
        code_entry& e = code_table[p.code - 1];
        e.kind = p.kind;
        e.repeat = p.repeat;
        e.excuse_class = p.excuse_class;
    }
}

void copy_code_table() {
    for (int i = 0; i < kCodeCount; ++i) code_table_copy[i] = code_table[i];
}

std::int16_t load_codes() {
    const std::int16_t attributes = read_kodydpc_file();
    read_kodyd_file();
    copy_code_table();
    return attributes;
}
