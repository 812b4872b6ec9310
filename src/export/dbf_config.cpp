// The DBF field table, its built-in contents and the files "DBF.CFG".
#include "export/dbf_config.h"

#include <cstdio>
#include <cstring>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "ui/messages.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

// One table serves both as configuration and as the values of the record being exported. Loading,
// renaming and the export writer all change it in place, so a value stays until the next of them
// overwrites it.
dbf_field dbf_fields[kDbfFieldCount];

namespace {

const char* const kMasterName = "DBF.CFG";

void set_text(char* dst, std::size_t cap, const char* text) {
    // Zeroing the whole array first ends the text even when it is cut at cap - 1, and leaves zeros
    // behind it, which matters for names because the file stores those bytes too.
    std::memset(dst, 0, cap);
    std::strncpy(dst, text, cap - 1);
}

void set_field(int i, const char* name, char type, int length, const char* description) {
    dbf_field& f = dbf_fields[i];
    // Starts from a fresh entry so that nothing of an earlier name, value or description survives
    // a reset.
    f = dbf_field{};
    set_text(f.name, sizeof f.name, name);
    f.type = type;
    f.length = static_cast<std::int16_t>(length);
    f.decimals = 0;
    f.value = 0;
    f.flag = 'X';
    set_text(f.description, sizeof f.description, description);
}

// Writes a new name over the old one as a formatted text would: the text and
// its terminator, the bytes behind it left as they were (the file stores them).
void put_name(dbf_field& f, const std::string& name) {
    // At most 19 characters are copied, so the terminator still falls within the 20 stored bytes.
    // Writing "A_h" over "abcdefg" leaves "A_h", a 0 and then "efg".
    std::size_t n = name.size() < kDbfNameBytes - 1 ? name.size() : kDbfNameBytes - 1;
    std::memcpy(f.name, name.data(), n);
    f.name[n] = 0;
    f.name[kDbfNameBytes] = 0;
}

// The shift groups of entries 6..41: stem of the name and the description
// with "%d" for the shift.
struct ShiftGroup {
    const char* stem;
    const char* description;
};
// Six groups of three shifts with two fields each fill the 36 entries from 6 to 41. The export
// writer addresses each group by a fixed first index (6, 12, 18 and so on), so the order here must
// match those constants.
constexpr ShiftGroup kShiftGroups[] = {
    {"prac_d_", "Odprac. v pracovni dny %d.smena"},
    {"soboty_", "Odpracovano v soboty - %d.smena"},
    {"nedele_", "Odpracovano v nedele - %d.smena"},
    {"svat_o_", "Odprac.ve svatky-omluveno-%d.smena"},
    {"svat_z_", "Odprac.ve svatky-zapocteno-%d.smena"},
    {"presca_", "Prescas - %d.smena"},
};

// Creates the master (month == false) or the selected month's copy from the
// table; the file is written whole beside its name and renamed over it.
void create_dbf_cfg_file(bool month) {
    show_memory_status();
    std::string path;
    if (month) {
        std::string dir = month_directory();
        // The month directory has to exist already; it is not created here. On this and the next
        // failure the code fields are still renamed, so the table in memory follows the current
        // codes even without a file.
        if (dir.empty() || !plat::directory_exists(dir)) {
            report_error("V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", "DBFCFG210");
            set_dbf_code_field_names();
            return;
        }
        path = month_dbf_cfg_path();
    } else {
        path = master_dbf_cfg_path();
    }
    plat::ReplaceWriter out;
    if (!out.open(path, plat::ATTR_HIDDEN)) {
        report_error("CHYBA VYTVORENI SOUBORU", " KONFIGURACE  DBF", "ASI MALO MISTA NA DISKU", "DBFCFG223");
        set_dbf_code_field_names();
        return;
    }
    // Renaming has to come before encoding, or the file would store the former code names and
    // flags.
    set_dbf_code_field_names();
    std::vector<std::uint8_t> image = encode_dbf_cfg(dbf_fields);
    // Nothing replaces the old file until commit succeeds; a failure in either step drops the new
    // one. The table was renamed above, so this branch need not do it.
    if (!out.write(image) || !out.commit()) {
        out.abort();
        report_error("CHYBA ZAPISU  SOUBORU", " KONFIGURACE  DBF", "ASI MALO MISTA NA DISKU", "DBFCFG237");
    }
}

}  // namespace

void reset_dbf_fields() {
    set_field(0, "rok", 'N', 4, "Rok");
    set_field(1, "mesic", 'N', 2, "Mesic");
    set_field(2, "ev_c.", 'C', 7, "Evidencni cislo");
    set_field(3, "meno", 'C', 20, "Jmeno");
    set_field(4, "prijmeni", 'C', 20, "Prijmeni");
    set_field(5, "str", 'N', 2, "Stredisko");
    // i runs on through all groups: "prac_d_1h" is entry 6, "prac_d_1m" is 7, "prac_d_2h" is 8 and
    // "soboty_1h" is 12.
    int i = 6;
    for (const ShiftGroup& g : kShiftGroups) {
        for (int shift = 1; shift <= 3; ++shift) {
            char name[24], description[64];
            std::snprintf(name, sizeof name, "%s%dh", g.stem, shift);
            std::snprintf(description, sizeof description, g.description, shift);
            set_field(i++, name, 'N', 3, description);
            std::snprintf(name, sizeof name, "%s%dm", g.stem, shift);
            set_field(i++, name, 'N', 2, " ");
        }
    }
    set_field(42, "pr_fond_d", 'N', 2, "Pocet pracovnich dnu mesice");
    set_field(43, "pr_fond_h", 'N', 3, "Pocet hodin v mesici");
    set_field(44, "pr_fond_m", 'N', 2, "");
    set_field(45, "zapocte_h", 'N', 3, "Zapocteno celkem");
    set_field(46, "zapocte_m", 'N', 2, " ");
    // The transfer and correction pairs are one character wider than the fund pair because they
    // leave room for a minus sign: -90 minutes are stored as -1 and -30, and "-30" takes three
    // characters.
    set_field(47, "pre_min_h", 'N', 4, "Prevod z minuleho mesice");
    set_field(48, "pre_min_m", 'N', 3, " ");
    set_field(49, "pre_dal_h", 'N', 4, "Prevod do dalsiho mesice");
    set_field(50, "pre_dal_m", 'N', 3, " ");
    set_field(51, "kor_sal_h", 'N', 4, "Korekce salda");
    set_field(52, "kor_sal_m", 'N', 3, " ");
    // Code 1 takes entries 53 and 54, code 48 takes 147 and 148, right before kodp. These names
    // hold only until set_dbf_code_field_names puts in the abbreviations.
    for (int c = 1; c <= 48; ++c) {
        char name[24];
        std::snprintf(name, sizeof name, "k%dh", c);
        set_field(dbf_code_hours_field(c), name, 'N', 3, " ");
        std::snprintf(name, sizeof name, "k%dm", c);
        set_field(dbf_code_hours_field(c) + 1, name, 'N', 2, " ");
    }
    set_field(kDbfKodpField, "kodp", 'C', 24, "Osobni kod pracovnika");
}

namespace {
// The table starts with its built-in contents, as the program's static data.
const bool g_fields_initialised = (reset_dbf_fields(), true);
}  // namespace

std::string master_dbf_cfg_path() { return kMasterName; }
std::string month_dbf_cfg_path() { return month_file(kMasterName); }
std::string dbf_cfg_path() { return month_scope == 0 ? master_dbf_cfg_path() : month_dbf_cfg_path(); }

// Each entry gives 20 + 1 + 2 + 2 + 2 + 1 = 28 bytes. The description and the extra name byte stay
// out, and decode_dbf_cfg has to read the same order.
std::vector<std::uint8_t> encode_dbf_cfg(const dbf_field* table) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int i = 0; i < kDbfFieldCount; ++i) {
        const dbf_field& f = table[i];
        w.bytes(f.name, kDbfNameBytes);
        w.ch(f.type);
        w.i16(f.length);
        w.i16(f.decimals);
        w.i16(f.value);
        w.ch(f.flag);
    }
    return out;
}

// A cut can fall inside an entry. With 50 bytes, entry 0 is complete and 22 bytes remain: name and
// type of entry 1 are taken, its length keeps the former value and the result is false. Bytes
// behind the last entry are ignored.
bool decode_dbf_cfg(const std::vector<std::uint8_t>& bytes, dbf_field* table) {
    codec::Reader r(bytes);
    for (int i = 0; i < kDbfFieldCount; ++i) {
        dbf_field& f = table[i];
        // Field by field: a cut leaves every field before it with the file's value.
        if (r.remaining() < kDbfNameBytes) return false;
        r.bytes(f.name, kDbfNameBytes);
        f.name[kDbfNameBytes] = 0;
        if (r.remaining() < 1) return false;
        f.type = r.ch();
        if (r.remaining() < 2) return false;
        f.length = r.i16();
        if (r.remaining() < 2) return false;
        f.decimals = r.i16();
        if (r.remaining() < 2) return false;
        f.value = r.i16();
        if (r.remaining() < 1) return false;
        f.flag = r.ch();
    }
    return true;
}

void set_dbf_code_field_names() {
    // Has to run first, since the loop below works on the freshly loaded code_table_copy.
    load_codes();
    for (int c = 1; c <= kCodeCount; ++c) {
        // A reference, so cutting the abbreviation changes the shared working copy itself, not
        // just the name built here.
        code_entry& code = code_table_copy[c - 1];
        // Zeroing the blanks ends the text at the first one: "AB CD" becomes "AB" and gives the
        // fields "AB_h" and "AB_m".
        for (int k = 0; k < 5; ++k)
            if (code.abbrev[k] == ' ') code.abbrev[k] = 0;
        code.abbrev[5] = 0;
        const std::string abbrev = code.abbrev;
        dbf_field& hours = dbf_fields[dbf_code_hours_field(c)];
        dbf_field& minutes = dbf_fields[dbf_code_hours_field(c) + 1];
        put_name(hours, abbrev + "_h");
        put_name(minutes, abbrev + "_m");
        hours.value = 0;
        minutes.value = 0;
        // The flag is only taken away here. A code of another kind that has an abbreviation keeps
        // the flag its entry already had, such as a '-' loaded from the file.
        if (code.kind == 'P' || abbrev.empty()) {
            hours.flag = '-';
            minutes.flag = '-';
        }
    }
}

namespace {
struct HeldConfig {
    int depth = 0;
    bool valid = false;
    std::string path;
    plat::FileStamp stamp;
    std::vector<std::uint8_t> image;
} g_held_cfg;
}  // namespace

DbfConfigHeld::DbfConfigHeld() {
    if (g_held_cfg.depth++ == 0) g_held_cfg.valid = false;
}
DbfConfigHeld::~DbfConfigHeld() {
    if (--g_held_cfg.depth == 0) {
        g_held_cfg.valid = false;
        g_held_cfg.image.clear();
    }
}

std::int16_t read_dbf_cfg() {
    const std::string path = dbf_cfg_path();
    plat::FileStamp stamp;
    const bool held = g_held_cfg.depth > 0;
    if (held && !path.empty() && g_held_cfg.valid && g_held_cfg.path == path && plat::file_stamp(path, stamp) &&
        stamp == g_held_cfg.stamp && decode_dbf_cfg(g_held_cfg.image, dbf_fields))
        return 1;
    g_held_cfg.valid = false;
    if (path.empty() || !plat::file_exists(path)) {
        set_dbf_code_field_names();
        if (month_scope == 0) create_dbf_cfg();
        return -1;
    }
    int fd = plat::file_open(path, plat::OpenMode::read);
    if (fd < 0) {
        report_error("SOUBOR KONFIGURACE DATABAZE", "      NEEXISTUJE.", "STLACTE LIB. KLAVESU", "DBFCFG53");
        set_dbf_code_field_names();
        return -1;
    }
    // The stamp is taken before the bytes are read: a change while they are
    // read makes the next read go to the disk again.
    const bool stamped = held && plat::file_stamp(path, stamp);
    std::vector<std::uint8_t> image(kDbfCfgFileSize);
    int got = plat::file_read(fd, image.data(), kDbfCfgFileSize);
    plat::file_close(fd);
    image.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    if (!decode_dbf_cfg(image, dbf_fields)) {
        report_error("SOUBOR KONFIGURACE DATABAZE", "      JE NARUSENY.", "STLACTE LIB. KLAVESU", "DBFCFG67");
        set_dbf_code_field_names();
        return -1;
    }
    if (stamped) {
        g_held_cfg.valid = true;
        g_held_cfg.path = path;
        g_held_cfg.stamp = stamp;
        g_held_cfg.image = std::move(image);
    }
    return 1;
}

void write_dbf_cfg() {
    show_memory_status();
    const std::string path = dbf_cfg_path();
    // The file is never created here: it must exist and open for writing.
    int fd = path.empty() || !plat::file_exists(path) ? -1 : plat::file_open(path, plat::OpenMode::read_write);
    if (fd < 0) {
        report_error("CHYBA OTEVRENI SOUBORU", " KONFIGURACE  DBF", "  STLACTE LIB. KLAVESU", "DBFCFG111");
        set_dbf_code_field_names();
        return;
    }
    // The open was only a test that the file can be written. The handle is closed before the file
    // is replaced as a whole.
    plat::file_close(fd);
    if (plat::replace_file(path, encode_dbf_cfg(dbf_fields), plat::ATTR_HIDDEN) != 1) {
        report_error("CHYBA ZAPISU  SOUBORU", " KONFIGURACE  DBF", "  STLACTE LIB. KLAVESU", "DBFCFG124");
        set_dbf_code_field_names();
    }
}

void create_dbf_cfg() { create_dbf_cfg_file(month_scope != 0); }

void vytv_copy_dbfcfg() {
    // The notice texts are shared variables and must be set before show_notice_box.
    note_text1 = "      C E K E J T E  ";
    note_text2 = "   aktualizuji soubor";
    note_text3 = "nastaveni konfigurace DBF";
    note_title = "vytv_copy_dbfcfg()";
    show_notice_box(kFileIcon);
    const std::string master = master_dbf_cfg_path();
    const std::string copy = month_dbf_cfg_path();
    // Without a selected month there is no month directory to copy into.
    if (!copy.empty()) {
        const bool have_master = plat::file_exists(master);
        const bool have_copy = plat::file_exists(copy);
        if (!have_copy) {
            // The month copy is what is being made, whatever the scope is now.
            std::vector<std::uint8_t> image;
            // All three tests lead to creation from the table: no master, an unreadable one, or
            // one shorter than 4,200 bytes.
            if (!have_master || !plat::read_whole_file(master, image) ||
                image.size() < static_cast<std::size_t>(kDbfCfgFileSize)) {
                create_dbf_cfg_file(true);
            } else {
                // Cuts off anything behind the 150th record, so the copy has exactly the size of a
                // complete file.
                image.resize(kDbfCfgFileSize);
                // A copy the disk does not take is reported; the default
                // configuration does not stand in for the program's own, so
                // no export of the month is made on fields nobody chose.
                if (plat::replace_file(copy, image, plat::ATTR_HIDDEN) != 1)
                    report_error("CHYBA ZAPISU  SOUBORU", " KONFIGURACE  DBF",
                                 plat::last_file_error() == plat::FileError::denied ? write_failure_hint()
                                                                                    : "ASI MALO MISTA NA DISKU",
                                 "DBFCFG237");
            }
        }
    }
    // Reached on every path, so the notice box is closed even after a reported failure.
    close_notice_box();
}
