// Centre register: loader and defaults.
#include "registers/centres.h"

#include <cstring>
#include <string>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "registers/register_file.h"
#include "ui/messages.h"
#include "ui/state.h"

centre_entry centre_table[kCentreCount];

namespace {

// An empty path from month_file means no month is selected; the loader then takes the defaults
// without a box.
std::string stredis_path() {
    if (data_source == kSourceProgramDir) return "STREDIS.DAT";
    return month_file("STREDIS.DAT");
}

// The one description of the 11-byte record. Writer and Reader both pass through it, so the order
// of these calls is the file layout and a change here alters reading and writing together.
template <class Codec, class Entry>
void stredis_fields(Codec& c, Entry& e) {
    c.text(e.name, 10, sizeof e.name);
    c.ch(e.existence);
}

}  // namespace

void set_default_centres() {
    for (centre_entry& c : centre_table) {
        // Clears all 12 bytes, so no part of a longer earlier name survives.
        std::memset(c.name, 0, sizeof c.name);
        c.existence = 'R';
    }
}

std::vector<std::uint8_t> encode_stredis_file(const centre_entry* table) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int c = 0; c < kCentreCount; ++c) stredis_fields(w, table[c]);
    return out;
}

int decode_stredis_records(const std::vector<std::uint8_t>& bytes, centre_entry* table) {
    // Integer division drops a cut record: 100 bytes give 100 / 11 = 9 records, and the last byte
    // is ignored.
    const int complete = static_cast<int>(bytes.size() / kStredisRecordSize);
    const int n = complete < kCentreCount ? complete : kCentreCount;
    codec::Reader r(bytes.data(), static_cast<std::size_t>(n) * kStredisRecordSize);
    for (int c = 0; c < n; ++c) stredis_fields(r, table[c]);
    return n;
}

std::int16_t read_stredis_file() {
    // Only the 32 records are read; a read that comes back short is a damaged
    // register, and the records before it are kept.
    static const register_file_rules rules{"SOUBOR EVIDENCE STREDISK",
                                           {"   NEEXISTUJE.", "ASI MALO MISTA NA DISKU.", "STREDIS52"},
                                           {"   JE NARUSENY.", "  STLACTE LIB. KLAVESU", "STREDIS64"},
                                           set_default_centres,
                                           false,
                                           kStredisFileSize};
    return load_register_file(stredis_path(), rules, [](const std::vector<std::uint8_t>& bytes, const char*&) {
        // Decodes straight into centre_table, so after a false answer the records already taken
        // stay there. This works only because the rules switch off the defaults after a box.
        return decode_stredis_records(bytes, centre_table) >= kCentreCount;
    });
}
