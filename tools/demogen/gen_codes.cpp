// Demo attendance codes and stations: the code register "KODYD.DAT", the
// attribute file "KODYDPC.DAT" and the station register "STANOV.DAT" in the
// program directory, and the copies of the two registers that the
// data-collection side delivers into every month directory.
#include <cstdio>
#include <cstring>

#include "demogen/demogen.h"
#include "registers/codes.h"
#include "registers/stations.h"

namespace {

// One row of the code tables below, which fill turns into a register entry. A text longer than its
// target field allows is cut without any report, so the lengths noted here must hold.
struct DemoCode {
    int number;
    const char* name;       // up to 10 characters
    const char* full_name;  // up to 25 characters
    char kind, repeat, excuse_class;
    const char* abbrev;     // up to 5 characters
};

// Terminal codes 1..24 as the terminals are programmed. Each code's kind and
// excuse class fit what the payroll export makes of its number: the lunch is
// code 4 (unpaid, the time away neither credited nor exported), code 11 the
// unpaid days that the payroll takes as a run of days of absence.
const DemoCode kTerminal[kTerminalCodes] = {
    {1, "Lekar", "Navsteva lekare", 'O', 'R', 'Z', "LEK"},
    {2, "Dovolena", "Dovolena na zotavenou", 'O', 'R', 'Z', "DOV"},
    {3, "Nemoc", "Pracovni neschopnost", 'O', 'R', 'Z', "NEM"},
    {4, "Obed", "Prestavka na obed", 'O', '-', '-', "OBED"},
    {5, "OCR", "Osetrovani clena rodiny", 'O', 'R', 'Z', "OCR"},
    {6, "Sluzebne", "Sluzebni cesta", 'O', '-', 'Z', "SC"},
    {7, "Skoleni", "Skoleni a kurzy", 'O', 'R', 'Z', "SKOL"},
    {8, "Neplac.v.", "Neplacene volno", 'O', 'R', 'S', "NV"},
    {9, "Uredne", "Navsteva uradu", 'O', '-', 'Z', "URAD"},
    {10, "Nahr.volno", "Nahradni volno", 'O', 'R', 'Z', "NAHR"},
    {11, "Neplac.den", "Neplacene volno - dny", 'O', 'R', 'S', "NVD"},
    {12, "Prestavka", "Bezpecnostni prestavka", 'O', '-', '-', "PRES"},
    {13, "Darce krve", "Darovani krve", 'O', '-', 'Z', "KREV"},
    {14, "Pohreb", "Ucast na pohrbu", 'O', '-', 'Z', "POHR"},
    {15, "Prichod", "Prichod do prace", 'P', '-', '-', "PRI"},
    {16, "Odchod", "Odchod z prace", 'O', '-', '-', "ODCH"},
    {17, "Pr.z obeda", "Prichod z obeda", 'P', '-', '-', "POB"},
    {18, "Svatba", "Vlastni svatba", 'O', '-', 'Z', "SVAT"},
    {19, "Stehovani", "Stehovani", 'O', '-', 'Z', "STEH"},
    {20, "Odbory", "Odborova cinnost", 'O', '-', 'Z', "ODB"},
    {21, "Hasici", "Zasah hasicskeho sboru", 'O', '-', 'Z', "HAS"},
    {22, "Soud", "Predvolani k soudu", 'O', '-', 'Z', "SOUD"},
    {23, "Rezerva", "Rezerva", '-', '-', '-', ""},
    {24, "Servis", "Servisni pruchod", '-', '-', '-', ""},
};

// PC codes 25..48, entered by the operator only.
const DemoCode kPc[kPcCodes] = {
    {25, "Dov.pul", "Dovolena pulden", 'O', '-', 'Z', "DOVP"},
    {26, "Nem.pul", "Nemoc pulden", 'O', '-', 'Z', "NEMP"},
    {27, "Absence", "Neomluvena absence", 'O', '-', '-', "ABS"},
    {28, "Prekazky", "Prekazky na str.zamest.", 'O', 'R', 'Z', "PREK"},
    {29, "Karantena", "Karantena", 'O', 'R', 'Z', "KAR"},
    {30, "Mat.dov.", "Materska dovolena", 'O', 'R', 'Z', "MD"},
    {31, "Rod.dov.", "Rodicovska dovolena", 'O', 'R', 'Z', "RD"},
    {32, "Home off.", "Prace z domova", 'O', '-', 'Z', "HO"},
    {33, "Sluz.pul", "Sluzebni cesta pulden", 'O', '-', 'Z', "SCP"},
    {34, "Vojna", "Vojenske cviceni", 'O', 'R', 'Z', "VOJ"},
    {35, "Volno", "Volno bez nahrady", 'O', 'R', 'S', "VOL"},
    {36, "Studium", "Studijni volno", 'O', 'R', 'Z', "STUD"},
    {37, "Zkouska", "Zkouska a prijimacky", 'O', '-', 'Z', "ZKOU"},
    {38, "Nahrada", "Nahradni volno za prescas", 'O', '-', 'Z', "NAHV"},
    {39, "Lekar dop.", "Doprovod k lekari", 'O', '-', 'Z', "DOPR"},
    {40, "Preruseni", "Preruseni prace", 'O', '-', 'S', "PRER"},
    {41, "Stavka", "Stavka", 'O', '-', '-', "STAV"},
    {42, "Pohot.", "Pracovni pohotovost", 'O', '-', 'Z', "POHO"},
    {43, "Rezerva 43", "Rezerva", 'O', '-', '-', ""},
    {44, "Rezerva 44", "Rezerva", 'O', '-', '-', ""},
    {45, "Rezerva 45", "Rezerva", 'O', '-', '-', ""},
    {46, "Rezerva 46", "Rezerva", 'O', '-', '-', ""},
    {47, "Prichod PC", "Prichod zadany na PC", 'P', '-', '-', "PRPC"},
    {48, "Odchod PC", "Odchod zadany na PC", 'O', '-', '-', "ODPC"},
};

// Clears the whole field first, then copies at most cap - 1 characters, so the last byte stays
// zero and the bytes behind a short text are the same on every run. With a cap of 6, "LEK" gives
// three letters and three zeros. A cap of 0 is not allowed, since cap - 1 would wrap round.
void set_text(char* dst, std::size_t cap, const char* src) {
    std::memset(dst, 0, cap);
    std::strncpy(dst, src, cap - 1);
}

// The sizes passed on are right only while the text fields are arrays inside the entry; for a
// pointer, sizeof would give the pointer's own size.
void fill(code_entry& e, const DemoCode& d) {
    e.number = static_cast<std::int16_t>(d.number);
    set_text(e.name, sizeof e.name, d.name);
    set_text(e.full_name, sizeof e.full_name, d.full_name);
    e.kind = d.kind;
    e.repeat = d.repeat;
    e.excuse_class = d.excuse_class;
    set_text(e.abbrev, sizeof e.abbrev, d.abbrev);
}

// An empty name selects the blank-filled form of the name in the step below. The address is text,
// so its leading zero is kept.
struct DemoStation {
    const char* name;
    const char* address;
    char existence;
};

// The passages step refers to the first rows by position: 0 and 1 are the gates, 2 the hall, 4 the
// administrative building. Moving those rows would put its passages at other stations.
const DemoStation kStations[kStationCount] = {
    {"Vratnice - hlavni vchod", "01", 'A'},
    {"Vratnice - brana sklad", "02", 'A'},
    {"Dilna montaz", "03", 'A'},
    {"Lakovna", "04", 'A'},
    {"Administrativni budova", "05", 'A'},
    {"Jidelna", "06", 'A'},
    {"Expedice", "07", 'A'},
    {"", "00", 'R'}, {"", "00", 'R'}, {"", "00", 'R'}, {"", "00", 'R'},
    {"", "00", 'R'}, {"", "00", 'R'}, {"", "00", 'R'}, {"", "00", 'R'}, {"", "00", 'R'},
    {"Evidencni stanice PC", "99", 'A'},
};

// Pads year and month with zeros: "demo", 2026 and 3 give "demo/2026/03". The fund and passages
// steps build their paths in the same form, so their files for a month land in the same directory.
std::string month_dir(const std::string& dir, int year, int month) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "/%04d/%02d", year, month);
    return dir + buf;
}

}  // namespace

using demogen::Options;

// Each register is encoded once and the same bytes go to the program directory and to every month
// directory, so the copies cannot differ from the original.
DEMO_STEP(20, "codes") {
    code_entry table[kCodeCount];
    for (int i = 0; i < kTerminalCodes; ++i) fill(table[i], kTerminal[i]);
    // The PC codes follow straight after the terminal codes, which puts code n at index n - 1:
    // code 25 is kPc[0] and goes to table[24].
    for (int i = 0; i < kPcCodes; ++i) fill(table[kTerminalCodes + i], kPc[i]);

    station_entry stations[kStationCount];
    for (int s = 0; s < kStationCount; ++s) {
        // Unused terminals keep a blank name of the full width, as the
        // data-collection side writes them.
        std::memset(stations[s].name, 0, sizeof stations[s].name);
        if (kStations[s].name[0])
            set_text(stations[s].name, sizeof stations[s].name, kStations[s].name);
        else
            std::memset(stations[s].name, ' ', 29);
        set_text(stations[s].address, sizeof stations[s].address, kStations[s].address);
        stations[s].flag1 = 'R';
        // Of the three one-letter marks only this one varies: 'A' for the named stations, 'R' for
        // the unnamed ones.
        stations[s].existence = kStations[s].existence;
        stations[s].flag3 = 'V';
    }

    const std::vector<std::uint8_t> kodyd = encode_kodyd_file(table);
    const std::vector<std::uint8_t> stanov = encode_stanov_file(stations);
    demogen::write_file(dir + "/KODYD.DAT", kodyd);
    // Made from the same table as the code register, so a change to a code row reaches both files.
    // Of the three files written here, this one alone is hidden.
    demogen::write_file(dir + "/KODYDPC.DAT", encode_kodydpc_file(table), true);
    demogen::write_file(dir + "/STANOV.DAT", stanov);

    for (int year : options.years) {
        if (year > options.today_year) continue;
        // Earlier years get all twelve months and the running year stops at today's month. With
        // today in March 2026, 2025 gets 01 to 12 and 2026 gets 01 to 03; a later year was skipped
        // above.
        const int last = year < options.today_year ? 12 : options.today_month;
        for (int m = 1; m <= last; ++m) {
            const std::string md = month_dir(dir, year, m);
            // Must come before the writes: write_file does not create directories, and a file it
            // cannot open marks the whole generation failed. The fund step, which also makes month
            // directories, has the higher order number and runs after this one.
            demogen::make_dirs(md);
            demogen::write_file(md + "/KODYD.DAT", kodyd);
            demogen::write_file(md + "/STANOV.DAT", stanov);
        }
    }
}
