#include "settings/settings_record.h"

#include <algorithm>

#include "platform/dosfs.h"
#include "registers/register_file.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/messages.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

settings_entry centre_settings[kCentreSettingsEntries];

// The fields from the month fund to the shift-work switch stand in the same
// order in the global and the individual settings records.
namespace {

template <class Codec, class Entry>
void settings_body_fields(Codec& c, Entry& e) {
    c.i16(e.month_fund);
    c.ch(e.month_fund_flag);
    c.i16(e.shift_len1);
    c.ch(e.shift_len1_flag);
    c.i16(e.start_fixed1);
    c.ch(e.start_fixed1_flag);
    c.i16(e.start_fixed2);
    c.ch(e.start_fixed2_flag);
    c.i16(e.start_fixed3);
    c.ch(e.start_fixed3_flag);
    c.ch(e.start_now);
    c.ch(e.start_now_flag);
    c.u8(e.start_step);  // the low byte
    c.u8(e.fund_type);
    c.ch(e.start_step_flag);
    c.i16(e.end_fixed1);
    c.ch(e.end_fixed1_flag);
    c.i16(e.end_fixed2);
    c.ch(e.end_fixed2_flag);
    c.i16(e.end_fixed3);
    c.ch(e.end_fixed3_flag);
    c.ch(e.end_now);
    c.ch(e.end_now_flag);
    c.i16(e.end_step);
    c.ch(e.end_step_flag);
    c.ch(e.arrival_overtime);
    c.ch(e.departure_overtime);
    c.i16(e.shift_len2);
    c.i16(e.shift_len3);
    c.i16(e.start_flex1);
    c.i16(e.start_flex2);
    c.i16(e.start_flex3);
    c.ch(e.shift_work);
}

}  // namespace

void encode_settings_body(const settings_entry& e, codec::Writer& w) { settings_body_fields(w, e); }

void decode_settings_body(codec::Reader& r, settings_entry& e) { settings_body_fields(r, e); }

void encode_global_rec(const settings_entry& e, codec::Writer& w) {
    w.ch(e.set_kind);
    encode_settings_body(e, w);
    // The last byte carries the weekend rule in its low seven bits and the
    // zero-balance switch in bit 7.
    std::uint8_t last = static_cast<std::uint8_t>(e.allow_weekend) & 0x7F;
    if (e.zero_balance == 'A') last |= 0x80;
    w.u8(last);
}

void decode_global_rec(codec::Reader& r, settings_entry& e) {
    e.set_kind = r.ch();
    decode_settings_body(r, e);
    std::uint8_t last = r.u8();
    e.allow_weekend = static_cast<char>(last & 0x7F);
    e.zero_balance = (last & 0x80) ? 'A' : '-';
}

void clear_value_flags(settings_entry& e) {
    e.month_fund_flag = 'N';
    e.shift_len1_flag = 'N';
    e.start_fixed1_flag = 'N';
    e.start_fixed2_flag = 'N';
    e.start_fixed3_flag = 'N';
    e.start_now_flag = 'N';
    e.start_step_flag = 'N';
    e.end_fixed1_flag = 'N';
    e.end_fixed2_flag = 'N';
    e.end_fixed3_flag = 'N';
    e.end_now_flag = 'N';
    e.end_step_flag = 'N';
}

std::string global_file_path() {
    if (data_source == kSourceProgramDir) return "GLOBAL.DAT";
    return month_file("GLOBAL.DAT");
}

void set_default_global_settings() {
    for (settings_entry& e : centre_settings) {
        e.month_fund = 0;
        e.fund_type = 0;
        e.shift_len1 = e.shift_len2 = e.shift_len3 = 0;
        e.start_fixed1 = e.start_fixed2 = e.start_fixed3 = 0;
        e.start_flex1 = e.start_flex2 = e.start_flex3 = 0;
        e.end_fixed1 = e.end_fixed2 = e.end_fixed3 = 0;
        e.start_step = 5;
        e.end_step = 5;
        e.start_now = 'N';
        e.end_now = 'N';
        clear_value_flags(e);
        e.arrival_overtime = ' ';
        e.departure_overtime = ' ';
        e.shift_work = ' ';
        e.allow_weekend = ' ';
    }
}

std::int16_t read_global_file() {
    // Records read before the damage are not kept: a centre must never work
    // with a mixture of its own and another file's settings.
    static const register_file_rules rules{"SOUBOR GLOBALNICH NASTAVENI",
                                           {"     NEEXISTUJE. ", "  STLACTE LIB. KLAVESU", "GLOBAL56"},
                                           {"    JE NARUSENY.", "  STLACTE LIB. KLAVESU", "GLOBAL70"},
                                           set_default_global_settings,
                                           true,
                                           kGlobalFileSize};
    return load_register_file(global_file_path(), rules, [](const std::vector<std::uint8_t>& bytes, const char*&) {
        if (bytes.size() != static_cast<std::size_t>(kGlobalFileSize)) return false;
        codec::Reader r(bytes);
        for (int k = 0; k < kCentres; ++k) decode_global_rec(r, centre_settings[k]);
        return true;
    });
}

std::int16_t write_global_file() {
    show_memory_status();
    if (data_source != kSourceProgramDir) {
        const std::string dir = month_directory();
        if (dir.empty() || !plat::directory_exists(dir)) {
            report_error("V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", "GLOBAL145");
            return -1;
        }
    }
    const std::string path = global_file_path();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kGlobalFileSize);
    codec::Writer w(bytes);
    for (int k = 0; k < kCentres; ++k) {
        clear_value_flags(centre_settings[k]);
        encode_global_rec(centre_settings[k], w);
    }
    // The file is rewritten through a temporary, so a full disk leaves the
    // previous settings on disk, and the table keeps the operator's values
    // instead of being reset: a later save must not spread defaults.
    plat::ReplaceWriter out;
    if (!out.open(path, plat::ATTR_HIDDEN)) {
        report_error("CHYBA VYTVORENI SOUBORU", "GLOBALNICH NASTAVENI.", "ASI MALO MISTA NA DISKU.", "GLOBAL160");
        return -1;
    }
    if (!out.write(bytes) || !out.commit()) {
        out.abort();
        report_error("CHYBA ZAPISU  SOUBORU", "GLOBALNICH NASTAVENI.", "ASI MALO MISTA NA DISKU.", "GLOBAL173");
        return -1;
    }
    return 1;
}

void push_global_to_idsety() {
    if (current_centre < 1 || current_centre > kCentres) return;
    if (rdprac() == -1) return;
    const std::string path = live_idsety_path();
    if (!plat::file_exists(path)) return;

    std::vector<std::uint8_t> file;
    if (!plat::read_whole_file(path, file)) {
        report_error("SOUBOR INDIVIDUALNICH NASTAVENI", "      NEEXISTUJE.", "  STLACTE LIB. KLAVESU", "EDITG1760");
        return;
    }
    settings_entry rec = centre_settings[current_centre - 1];
    rec.set_kind = 'G';
    rec.close_flag = 'N';
    std::vector<std::uint8_t> image;
    codec::Writer w(image);
    encode_idsety_rec(rec, w);

    // The whole file is patched in memory and replaced at once, so a failed
    // write leaves every record as it was.
    bool changed = false;
    bool damaged = false;
    for (int i = 0; i < worker_count; ++i) {
        long off = idsety_record_offset(worker_table[i].ordinal_number);
        if (off < 0) continue;  // no record for an ordinal outside 1..2016
        if (off + kIdsetyRecSize > static_cast<long>(file.size())) {
            damaged = true;
            break;
        }
        if (file[static_cast<std::size_t>(off)] != 'G') continue;
        std::copy(image.begin(), image.end(), file.begin() + off);
        changed = true;
    }
    // Records patched before a damaged one are kept, as an in-place rewrite
    // would have kept them.
    if (changed) {
        int attr = plat::file_attributes(path);
        if (plat::replace_file(path, file, attr < 0 ? plat::ATTR_NORMAL : (attr & plat::ATTR_HIDDEN)) != 1) {
            report_error("CHYBA  ZAPISU DO SOUBORU", "INDIVIDUALNICH NAST. ", "ASI MALO MISTA NA DISKU.", "EDITG1828");
            return;
        }
    }
    if (damaged) report_error("     SOUBOR", "INDIVIDUALNICH NAST. ", "   JE NARUSENY.", "EDITG1775");
}
