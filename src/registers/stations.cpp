// Station register: loader and defaults.
#include "registers/stations.h"

#include <cstring>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "registers/register_file.h"
#include "ui/messages.h"
#include "ui/state.h"

station_entry station_table[kStationCount];

namespace {

std::string stanov_path() {
    if (data_source == kSourceProgramDir) return "STANOV.DAT";
    return month_file("STANOV.DAT");
}

// Field order is that of the 34-byte record (29 + 2 + 1 + 1 + 1), not of the struct, where address
// comes first. The spare bytes are not stored in the file.
template <class Codec, class Entry>
void stanov_fields(Codec& c, Entry& e) {
    c.text(e.name, 29, sizeof e.name);
    c.text(e.address, 2, sizeof e.address);
    c.ch(e.flag1);
    c.ch(e.existence);
    c.ch(e.flag3);
}

}  // namespace

void set_default_stations() {
    for (station_entry& s : station_table) {
        std::memset(s.name, 0, sizeof s.name);
        // Blanks 29 of the 30 bytes; the last keeps the zero set just before as terminator.
        std::memset(s.name, ' ', 29);
        // Three bytes, so the terminator is copied too.
        std::memcpy(s.address, "00", 3);
        s.flag1 = 'R';
        s.existence = 'R';
        s.flag3 = 'V';
    }
}

std::vector<std::uint8_t> encode_stanov_file(const station_entry* table) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int s = 0; s < kStationCount; ++s) stanov_fields(w, table[s]);
    return out;
}

bool decode_stanov_file(const std::vector<std::uint8_t>& bytes, station_entry* table) {
    // Checked before the first field is written: an image of 577 bytes leaves table as it was,
    // while bytes beyond 578 are ignored.
    if (bytes.size() < static_cast<std::size_t>(kStanovFileSize)) return false;
    codec::Reader r(bytes.data(), kStanovFileSize);
    for (int s = 0; s < kStationCount; ++s) stanov_fields(r, table[s]);
    return r.ok();
}

std::int16_t read_stanov_file() {
    static const register_file_rules rules{"SOUBOR EVIDENCE STANIC",
                                           {"   NEEXISTUJE.", "  STLACTE LIB. KLAVESU", "STANOV55"},
                                           {"   JE NARUSENY.", " STLACTE LIB. KLAVESU", "STANOV68"},
                                           set_default_stations};
    // Unlike the centre register, these rules keep defaults_after_box at true, so a damaged file
    // leaves no mixture of old and new stations.
    return load_register_file(stanov_path(), rules, [](const std::vector<std::uint8_t>& bytes, const char*&) {
        return decode_stanov_file(bytes, station_table);
    });
}
