// Closing state of the centres: "SPRAC.DAT" of the month directory.
#include "month/closing_state.h"

#include <cstring>
#include <string>

#include "platform/dosfs.h"
#include "ui/messages.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

char closing_states[kCentres] = {'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N',
                                 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};

namespace {

constexpr const char* kSpracName = "SPRAC.DAT";

void all_open() { std::memset(closing_states, 'N', sizeof closing_states); }

// What the file of path holds, without creating it: 1 with the 32 bytes
// taken, -1 (all open) for a missing, unreadable or short file. Bytes behind
// the 32nd are not read.
std::int16_t load_from(const std::string& path) {
    std::uint8_t bytes[kSpracFileSize];
    const int h = path.empty() || !plat::file_exists(path) ? -1 : plat::file_open(path, plat::OpenMode::read);
    const int got = h < 0 ? -1 : plat::file_read(h, bytes, kSpracFileSize);
    if (h >= 0) plat::file_close(h);
    if (got != kSpracFileSize) {
        all_open();
        return -1;
    }
    for (int k = 0; k < kCentres; ++k) closing_states[k] = static_cast<char>(bytes[k]);
    return 1;
}

}  // namespace

bool centre_is_closed(int centre) { return centre >= 1 && centre <= kCentres && closing_states[centre - 1] == 'A'; }

std::int16_t read_sprac_file() {
    const std::string path = month_file(kSpracName);
    if (path.empty()) {
        // No year or no month selected: there is no month to read or write.
        all_open();
        return -1;
    }
    if (!plat::file_exists(path)) {
        all_open();
        write_sprac_file();
        return -1;
    }
    return load_from(path);
}

void write_sprac_file() {
    show_memory_status();
    const std::string dir = month_directory();
    if (dir.empty() || !plat::directory_exists(dir)) {
        err_text1 = "V DANEM ROKU A MESICI";
        err_text2 = " NEJSOU ZADNA DATA";
        err_text3 = "";
        err_func = "KODYD417";
        return;
    }
    const std::string path = dir + "\\" + kSpracName;
    plat::ReplaceWriter out;
    if (!out.open(path, plat::ATTR_HIDDEN)) {
        report_error("CHYBA VYTVORENI SOUBORU", "   SPRAC.DAT.", "MALO MISTA NA DISKU.", "KODYD433");
        load_from(path);
        return;
    }
    if (!out.write(closing_states, kSpracFileSize) || !out.commit()) {
        out.abort();
        report_error("CHYBA ZAPISU DO SOUBORU", "   SPRAC.DAT.", "MALO MISTA NA DISKU", "KODYD446");
        load_from(path);
    }
}
