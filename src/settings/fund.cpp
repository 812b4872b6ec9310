// Fund of working time and holidays of the selected year.
#include "settings/fund.h"

#include <cstring>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "ui/messages.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

// Holds the funds and holiday marks of one year in fund_calendar and moves them between that image
// and three fixed-size files in the year directory. A load reads a whole file, checks its length
// and decodes it; a save encodes the image and replaces the file through a temporary. Both
// directions run through the same field templates, so reader and writer cannot drift apart. The
// calendar functions at the end combine the image with the currently selected month and year, so
// the files of a newly selected year must be loaded before their answers fit it.
fund_calendar_record fund_calendar;

namespace {

// The fields of FPD.DAT (the first weekday and the month funds), FPD5.DAT
// (the alternative funds) and SVATKY.DAT (the holiday marks of every day).
template <class Codec, class Fund>
void fpd_fields(Codec& c, Fund& fc) {
    // The order of these calls is the file layout: one 16-bit weekday and twelve 16-bit funds, 13
    // * 2 = 26 bytes, which must stay equal to kFpdFileSize.
    c.i16(fc.first_weekday);
    for (auto& f : fc.fund) c.i16(f);
}
template <class Codec, class Fund>
void fpd5_fields(Codec& c, Fund& fc) {
    // Fund type by fund type, twelve months each: 4 * 12 * 2 = 96 bytes.
    for (auto& row : fc.alt_fund)
        for (auto& f : row) c.i16(f);
}
template <class Codec, class Fund>
void svatky_fields(Codec& c, Fund& fc) {
    // Every month takes 31 marks, short ones too, so a day's place in the file never depends on
    // the year: 12 * 31 = 372 bytes.
    for (auto& month : fc.holidays)
        for (auto& mark : month) c.ch(mark);
}

const std::int16_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// An empty result means that there is no year directory; the loaders test for it before they touch
// the disk.
std::string year_file(const char* name) {
    const std::string dir = year_directory();
    if (dir.empty()) return "";
    return dir + "\\" + name;
}

// Writes one file of the year durably. 1 written; 0 the temporary could not
// be created; -1 the bytes could not all be written (the previous file stays).
int write_year_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    plat::ReplaceWriter out;
    if (!out.open(path, plat::ATTR_HIDDEN)) return 0;
    if (!out.write(bytes) || !out.commit()) {
        out.abort();
        return -1;
    }
    return 1;
}

// The savers ask this first, so a missing year gets its own message instead of a file creation
// error.
bool year_directory_present() {
    const std::string dir = year_directory();
    return !dir.empty() && plat::directory_exists(dir);
}

void report_no_year_data(const char* func) {
    report_error("V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", func);
}

}  // namespace

void clear_fund_months() {
    fund_calendar.first_weekday = 0;
    for (auto& f : fund_calendar.fund) f = 0;
}

void clear_alt_funds() {
    for (auto& row : fund_calendar.alt_fund)
        for (auto& f : row) f = 0;
}

// Blanks rather than zero bytes, because the image is written to the file as it stands and ' ' is
// the mark of an ordinary day.
void clear_holidays() { std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays); }

std::vector<std::uint8_t> encode_fpd_file(const fund_calendar_record& fc) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    fpd_fields(w, fc);
    return out;
}

std::vector<std::uint8_t> encode_fpd5_file(const fund_calendar_record& fc) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    fpd5_fields(w, fc);
    return out;
}

std::vector<std::uint8_t> encode_svatky_file(const fund_calendar_record& fc) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    svatky_fields(w, fc);
    return out;
}

std::int16_t load_fund_files() {
    // Cleared before anything can fail, so a year without files does not go on showing the funds
    // of the year loaded before.
    clear_fund_months();
    clear_alt_funds();
    const std::string fpd = year_file("FPD.DAT");
    if (fpd.empty() || !plat::file_exists(fpd)) return -1;

    std::vector<std::uint8_t> bytes;
    if (!plat::read_whole_file(fpd, bytes)) {
        report_error("CHYBA OTEVRENI SOUBORU", "FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD57 ");
        return -1;
    }
    // Only a short file is refused; of a longer one the first 26 bytes are decoded and the rest is
    // ignored.
    if (bytes.size() < static_cast<std::size_t>(kFpdFileSize)) {
        report_error("CHYBA NACTENI SOUBORU", "FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD70");
        clear_fund_months();
        return -1;
    }
    codec::Reader r(bytes.data(), kFpdFileSize);
    fpd_fields(r, fund_calendar);

    // A year without the alternative funds gets them (all zero) written now,
    // together with the standard funds just read; this load still fails, the
    // next one succeeds.
    const std::string fpd5 = year_file("FPD5.DAT");
    std::vector<std::uint8_t> alt;
    if (!plat::file_exists(fpd5)) {
        // The alternative funds are still zero from the clearing at the top. The standard funds
        // just read stay in memory despite the -1.
        save_fund_files();
        return -1;
    }
    // A file that is there but cannot be opened still holds the year's
    // alternative funds: it is reported as unreadable and never replaced by
    // the cleared ones.
    const bool opened = plat::read_whole_file(fpd5, alt);
    if (!opened || alt.size() < static_cast<std::size_t>(kFpd5FileSize)) {
        report_error("  CHYBA NACTENI SOUBORU", "ALTER. FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD71");
        // Only the alternative funds are dropped; first_weekday and the standard funds remain as
        // read.
        clear_alt_funds();
        return -1;
    }
    codec::Reader ra(alt.data(), kFpd5FileSize);
    fpd5_fields(ra, fund_calendar);
    return 1;
}

void save_fund_files() {
    show_memory_status();
    if (!year_directory_present()) {
        report_no_year_data("FPD94");
        return;
    }
    // The two files are replaced one after the other, and a failure here returns before FPD5.DAT
    // is touched.
    int rc = write_year_file(year_file("FPD.DAT"), encode_fpd_file(fund_calendar));
    if (rc == 0) {
        report_error("Chyba vytvoreni souboru", "fondu pracovni doby.", "ASI MALO MISTA NA DISKU", "FPD105");
        return;
    }
    if (rc < 0) {
        report_error("CHYBA ZAPISU DO SOUBORU", "FODNU PRACOVNI DOBY.", "ASI MALO MISTA NA DISKU", "FPD118");
        return;
    }
    rc = write_year_file(year_file("FPD5.DAT"), encode_fpd5_file(fund_calendar));
    if (rc == 0) {
        report_error("Chyba vytvoreni souboru", "alter. fondu pracovni doby.", "ASI MALO MISTA NA DISKU", "FPD106");
        return;
    }
    if (rc < 0) {
        report_error("CHYBA ZAPISU DO SOUBORU", "ALTER. FODNU PRACOVNI DOBY.", "ASI MALO MISTA NA DISKU", "FPD119");
        return;
    }
}

std::int16_t load_holiday_file() {
    const std::string path = year_file("SVATKY.DAT");
    if (path.empty() || !plat::file_exists(path)) {
        // Without this the marks of the previously loaded year would count as holidays of this
        // one.
        clear_holidays();
        return -1;
    }
    std::vector<std::uint8_t> bytes;
    if (!plat::read_whole_file(path, bytes)) {
        report_error("CHYBA OTEVRENI SOUBORU", "STATEM UZNANYCH SVATKU.", "ASI MALO MISTA NA DISKU", "FPD213");
        return -1;
    }
    if (bytes.size() < static_cast<std::size_t>(kSvatkyFileSize)) {
        report_error("  NARUSENY SOUBOR", "STATEM UZNANYCH SVATKU.", "  STLACTE LIB. KLAVESU", "FPD227");
        clear_holidays();
        return -1;
    }
    codec::Reader r(bytes.data(), kSvatkyFileSize);
    svatky_fields(r, fund_calendar);
    return 1;
}

void save_holiday_file() {
    show_memory_status();
    if (!year_directory_present()) {
        report_no_year_data("FPD264");
        return;
    }
    const int rc = write_year_file(year_file("SVATKY.DAT"), encode_svatky_file(fund_calendar));
    if (rc == 0) {
        report_error("CHYBA VYTVORENI SOUBORU", "STATEM UZNANYCH SVATKU.", "ASI MALO MISTA NA DISKU.", "FPD273");
        return;
    }
    if (rc < 0) {
        report_error("CHYBA ZAPISU DO SOUBORU", "STATEM UZNANYCH SVATKU.", "ASI MALO MISTA NA DISKU.", "FPD289");
        return;
    }
}

std::int16_t get_days_in_month(std::int16_t year, std::int16_t month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && year % 4 == 0) return 29;
    return kMonthDays[month - 1];
}

// The negative answer is -1, which is true in a condition, so callers have to compare the result
// with 1.
std::int16_t is_holiday(std::int16_t day0) {
    const int m = selected_month();
    if (m < 1 || m > 12 || day0 < 0 || day0 > 30) return -1;
    return fund_calendar.holidays[m - 1][day0] == 'x' ? 1 : -1;
}

// Turns the day into its number within the year and steps on from the weekday of 1 January. With
// first_weekday 1 (Monday), 1 March of a common year is n = 1 + 31 + 28 = 60, r = 4, t = 5, and
// the result is 4, Thursday.
std::int16_t get_day_of_week(std::int16_t day) {
    const int m = selected_month();
    if (m <= 0) return -1;
    const int y = selected_year();
    long n = day;
    for (int i = 1; i < m && i <= 12; ++i) n += get_days_in_month(static_cast<std::int16_t>(y), static_cast<std::int16_t>(i));
    const long r = n % 7;
    const long t = r + fund_calendar.first_weekday;
    // Reached when n is a multiple of 7 and the year starts on Sunday: 7 January gives r = 0 and t
    // = 0, a Saturday. The formula below would yield -1 here.
    if (t <= 0) return 6;
    return static_cast<std::int16_t>((t - 1) % 7);
}

std::int16_t month_fund_of_type(int type, int month) {
    if (month < 1 || month > 12) return 0;
    // Type 2 is row 0 of alt_fund, so type 3 in April reads alt_fund[1][3].
    if (type >= 2 && type <= 5) return fund_calendar.alt_fund[type - 2][month - 1];
    return fund_calendar.fund[month - 1];
}
