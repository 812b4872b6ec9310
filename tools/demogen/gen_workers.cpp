// Demo worker register "PRACOV.DAT": 2016 records, one per ordinal number, as
// the data-collection side delivers it into the program directory and into
// every month directory. The first 500 records hold the workers: a small
// office (centre 1), a two-shift workshop (centre 2) and a three-shift plant
// (centre 3) with close to 499 workers; the rest are empty slots.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "demogen/gen_workers.h"
#include "registers/workers.h"

namespace {

const char* const kMaleFirst[] = {"Jan",    "Petr",    "Josef",  "Pavel",   "Jiri",  "Martin", "Tomas",
                                  "Jaroslav", "Miroslav", "Zdenek", "Vaclav", "Michal", "Frantisek", "Karel",
                                  "Milan",  "Lukas",   "David",  "Jakub",   "Ondrej", "Radek", "Roman",
                                  "Vladimir", "Ladislav", "Stanislav", "Ales", "Marek", "Libor", "Bohumil"};
const char* const kFemaleFirst[] = {"Marie", "Jana",   "Eva",   "Hana",    "Anna",   "Lenka",  "Katerina",
                                    "Lucie", "Vera",   "Alena", "Petra",   "Jaroslava", "Ludmila", "Helena",
                                    "Veronika", "Martina", "Jitka", "Tereza", "Zdenka", "Monika", "Ivana",
                                    "Michaela", "Marketa", "Barbora", "Dagmar", "Simona", "Irena", "Blanka"};
// Male surname and its female form.
const char* const kSurnames[][2] = {
    {"Novak", "Novakova"},       {"Svoboda", "Svobodova"},     {"Novotny", "Novotna"},
    {"Dvorak", "Dvorakova"},     {"Cerny", "Cerna"},           {"Prochazka", "Prochazkova"},
    {"Kucera", "Kucerova"},      {"Vesely", "Vesela"},         {"Horak", "Horakova"},
    {"Nemec", "Nemcova"},        {"Pokorny", "Pokorna"},       {"Marek", "Markova"},
    {"Pospisil", "Pospisilova"}, {"Hajek", "Hajkova"},         {"Jelinek", "Jelinkova"},
    {"Kral", "Kralova"},         {"Ruzicka", "Ruzickova"},     {"Benes", "Benesova"},
    {"Fiala", "Fialova"},        {"Sedlacek", "Sedlackova"},   {"Dolezal", "Dolezalova"},
    {"Zeman", "Zemanova"},       {"Kolar", "Kolarova"},        {"Navratil", "Navratilova"},
    {"Cermak", "Cermakova"},     {"Urban", "Urbanova"},        {"Vanek", "Vankova"},
    {"Blazek", "Blazkova"},      {"Kriz", "Krizova"},          {"Kovar", "Kovarova"},
    {"Bartos", "Bartosova"},     {"Vlcek", "Vlckova"},         {"Polak", "Polakova"},
    {"Musil", "Musilova"},       {"Kopecky", "Kopecka"},       {"Simek", "Simkova"},
    {"Konecny", "Konecna"},      {"Maly", "Mala"},             {"Holub", "Holubova"},
    {"Stepanek", "Stepankova"},  {"Kadlec", "Kadlecova"},      {"Dostal", "Dostalova"},
    {"Soukup", "Soukupova"},     {"Sykora", "Sykorova"},       {"Mares", "Maresova"},
    {"Moravec", "Moravcova"},    {"Tichy", "Ticha"},           {"Valenta", "Valentova"},
    {"Vavra", "Vavrova"},        {"Matousek", "Matouskova"},   {"Brabec", "Brabcova"},
    {"Hruska", "Hruskova"},      {"Stastny", "Stastna"},       {"Hubacek", "Hubackova"},
    {"Machala", "Machalova"},    {"Stransky", "Stranska"},     {"Vondracek", "Vondrackova"},
    {"Jandera", "Janderova"},    {"Bednarik", "Bednarikova"},  {"Koudelka", "Koudelkova"},
};

constexpr int kSurnameCount = static_cast<int>(sizeof kSurnames / sizeof kSurnames[0]);

// Station masks (bit 15 = station 1): the office uses the main gate and the
// administrative building, the workshop the gates and its hall, the plant
// the gates, the paint shop, the canteen and the dispatch.
constexpr std::uint16_t kOfficeStations = 0x8000 | 0x0800;
constexpr std::uint16_t kWorkshopStations = 0x8000 | 0x4000 | 0x2000;
constexpr std::uint16_t kPlantStations = 0x8000 | 0x4000 | 0x1000 | 0x0400 | 0x0200;

void set_text(char* dst, std::size_t field, const char* text) {
    std::memset(dst, 0, field);
    std::strncpy(dst, text, field - 1);
}

}  // namespace

namespace demogen {

// Centre of record i (0-based) of the demo worker file: 0 for an empty slot.
int demo_worker_centre(int record) {
    if (record < 0 || record >= kRdpracRecords) return 0;
    if (record % 40 == 5) return 1;
    if (record % 40 == 25) return 2;
    return 3;
}

std::vector<worker_entry> demo_workers(std::uint32_t seed) {
    Rng rng(seed ^ 0x5052u);
    std::vector<worker_entry> all;
    for (int i = 0; i < kMaxOrdinal; ++i) {
        const int centre = demo_worker_centre(i);
        worker_entry w = empty_worker_entry(static_cast<std::int16_t>(i + 1));
        if (centre == 0) {
            all.push_back(w);
            continue;
        }
        const bool female = rng.range(0, 99) < (centre == 1 ? 70 : 35);
        const char* first = female ? kFemaleFirst[rng.range(0, 27)] : kMaleFirst[rng.range(0, 27)];
        const char* surname = kSurnames[rng.range(0, kSurnameCount - 1)][female ? 1 : 0];
        set_text(w.first_name, kFirstNameLen, first);
        set_text(w.surname, kSurnameLen, surname);
        // Upper case as the terminals' register holds them.
        for (char* p = w.first_name; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        for (char* p = w.surname; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        // One worker in twenty has no chip yet.
        if (rng.range(0, 19) != 0)
            for (std::uint8_t& b : w.personal_code) b = static_cast<std::uint8_t>(rng.next() & 0xFF);
        w.personal_number = 100000 + centre * 10000 + i;
        w.centre = static_cast<std::uint8_t>(centre);
        w.station_mask = centre == 1 ? kOfficeStations : centre == 2 ? kWorkshopStations : kPlantStations;
        // A few workers may also pass the other gate of the site.
        w.second_station_mask = (rng.range(0, 9) == 0) ? 0x4000 : 0;
        w.status = ' ';
        w.mark = ' ';
        all.push_back(w);
    }
    return all;
}

}  // namespace demogen

using demogen::Options;

DEMO_STEP(30, "workers") {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    for (const worker_entry& e : demogen::demo_workers(options.seed)) encode_pracov_rec(e, w);
    demogen::write_file(dir + "/PRACOV.DAT", bytes);

    for (int year : options.years) {
        if (year > options.today_year) continue;
        const int last = year < options.today_year ? 12 : options.today_month;
        for (int m = 1; m <= last; ++m) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "/%04d/%02d", year, m);
            demogen::make_dirs(dir + buf);
            demogen::write_file(dir + buf + "/PRACOV.DAT", bytes);
        }
    }
}
