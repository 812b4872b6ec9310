// Period selection: scans of the year and month directories, the year and
// month pickers and the start-up choice.
#include "ui/period.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/dosfs.h"
#include "ui/clock_panel.h"
#include "ui/number_list.h"
#include "ui/state.h"

namespace {

// The same bounds filter the scanned names and guard the year scan_month_directories builds its
// path from. They span 50 distinct years, so a scan can never find more than that once duplicates
// are gone.
constexpr int kFirstYear = 1981, kLastYear = 2030;

// A dot at any position counts, so the entries "." and ".." are turned away as well as names like
// "1998.OLD".
bool has_extension(const std::string& name) { return name.find('.') != std::string::npos; }

// The month number a directory name stands for: only the names the month
// paths are built from ("01".."09", "10".."12") count, so that every month
// listed has the directory its files are looked for in.
int month_of_name(const std::string& name) {
    // The length is tested first so that both index reads are valid; the casts keep isdigit
    // defined for characters above 127 where char is signed.
    if (name.size() != 2 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])))
        return 0;
    const int m = (name[0] - '0') * 10 + (name[1] - '0');
    // "07" gives 7, while "00" and "13" have the right shape but still give 0.
    return (m >= 1 && m <= 12) ? m : 0;
}

// The month the month index points at, 0 when it points at none.
int indexed_month() {
    // Callers take this value before they refill month_list, because afterwards the old index may
    // point at another month.
    if (selected_month_index < 0 || selected_month_index >= month_count || selected_month_index >= 12) return 0;
    return month_list[selected_month_index];
}

}  // namespace

// Reads in one pass without failing: "  -12AB" gives -12, and a name with no digits after the
// blanks and sign gives 0.
std::int16_t parse_dir_name(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size() && name[i] == ' ') ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    long v = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        v = v * 10 + (name[i] - '0');
        // Clamping after each digit keeps the next step small: at most 32767 * 10 + 9 = 327679,
        // which fits a long.
        if (v > 32767) v = 32767;  // no directory name of the system is that long; never overflow
    }
    return static_cast<std::int16_t>(negative ? -v : v);
}

std::int16_t scan_year_directories() {
    // The year is remembered by value, since the index loses its meaning once year_list is
    // rebuilt.
    const int kept = selected_year();
    std::vector<int> years;
    for (const plat::DirEntry& e : plat::find_files("*.*", plat::ATTR_HIDDEN | plat::ATTR_DIRECTORY)) {
        // With at most four characters, a value of 1981 or more needs four digits, so the range
        // test below also rejects names like "199A", which parses as 199.
        if (e.name.empty() || e.name.size() > 4 || has_extension(e.name)) continue;
        const int v = parse_dir_name(e.name);
        if (v >= kFirstYear && v <= kLastYear) years.push_back(v);
    }
    // Listed ascending whatever order the file system keeps.
    std::sort(years.begin(), years.end());
    // unique removes only neighbouring duplicates, so it depends on the sort before it. The cut to
    // kMaxYears then drops the latest years if there are too many for year_list.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    if (years.size() > static_cast<std::size_t>(kMaxYears)) years.resize(kMaxYears);

    std::fill(std::begin(year_list), std::end(year_list), std::int16_t{0});
    year_count = static_cast<std::int16_t>(years.size());
    for (std::size_t i = 0; i < years.size(); ++i) year_list[i] = static_cast<std::int16_t>(years[i]);

    // With no remembered year the index is left as it was; otherwise it follows the year to its
    // new place or becomes -1.
    if (kept != 0) {
        auto it = std::find(years.begin(), years.end(), kept);
        selected_year_index = it == years.end() ? -1 : static_cast<std::int16_t>(it - years.begin());
    }
    return year_count;
}

std::int16_t scan_month_directories(std::int16_t year) {
    const int kept = indexed_month();
    bool found[13] = {};
    if (year >= kFirstYear && year <= kLastYear) {
        char dir[8];
        std::snprintf(dir, sizeof dir, "%4d", year);
        for (const plat::DirEntry& e :
             plat::find_files(std::string(dir) + "\\*.*", plat::ATTR_HIDDEN | plat::ATTR_DIRECTORY)) {
            if ((e.attr & plat::ATTR_DIRECTORY) == 0) continue;
            // Names that are no month all land in found[0], which the loop from 1 to 12 below
            // never reads. The flags also give ascending order and remove duplicates without a
            // sort.
            found[month_of_name(e.name)] = true;
        }
    }
    std::fill(std::begin(month_list), std::end(month_list), std::int16_t{0});
    month_count = 0;
    for (int m = 1; m <= 12; ++m)
        if (found[m]) month_list[month_count++] = static_cast<std::int16_t>(m);

    // The month index keeps pointing at the month it pointed at, or at none
    // when the year has no such month directory.
    if (selected_month_index >= 0) {
        // With months 1, 3, 5 and index 2, a rescan that finds only 3 and 5 moves the index to 1,
        // still May.
        selected_month_index = -1;
        for (int i = 0; i < month_count; ++i)
            if (kept != 0 && month_list[i] == kept) selected_month_index = static_cast<std::int16_t>(i);
    }
    return month_count;
}

void sort_month_list() {
    const int kept = indexed_month();
    std::int16_t places[12] = {};
    int n = 0;
    const int used = std::min<int>(month_count, 12);
    // Asking for each month in turn sorts the list, and drops repeats and values outside 1..12: 5,
    // 2, 5 becomes 2, 5.
    for (int m = 1; m <= 12; ++m)
        if (std::find(month_list, month_list + used, m) != month_list + used) places[n++] = static_cast<std::int16_t>(m);
    std::copy(std::begin(places), std::end(places), std::begin(month_list));
    month_count = static_cast<std::int16_t>(n);
    if (selected_month_index >= 0) {
        selected_month_index = -1;
        for (int i = 0; i < n; ++i)
            if (kept != 0 && places[i] == kept) selected_month_index = static_cast<std::int16_t>(i);
    }
}

void pick_year() {
    const std::int16_t n = scan_year_directories();
    if (n <= 0) return;
    const std::int16_t picked = pick_number_from_list(year_list, 49, 85, 125, 225, n);
    // Any result outside 0..n-1 leaves the selection as the rescan set it.
    if (picked >= 0 && picked < n) selected_year_index = picked;
}

void pick_month() {
    if (selected_year_index < 0) return;
    const int year = selected_year();
    if (year == 0) return;
    const std::int16_t n = scan_month_directories(static_cast<std::int16_t>(year));
    sort_month_list();
    // n is still the right length after sort_month_list, because the scan already delivers each
    // month once.
    const std::int16_t picked = pick_number_from_list(month_list, 169, 85, 245, 227, n);
    if (picked >= 0 && picked < n) selected_month_index = picked;
}

void init_period_selection() {
    // Both indexes are cleared first so that the scans have no earlier selection to carry over.
    selected_year_index = -1;
    selected_month_index = -1;
    const std::int16_t n = scan_year_directories();
    const int today = get_date_time_part('R');
    for (int i = 0; i < n; ++i)
        if (year_list[i] == today) selected_year_index = static_cast<std::int16_t>(i);
    month_count = 0;
    std::fill(std::begin(month_list), std::end(month_list), std::int16_t{0});
    if (selected_year_index >= 0) {
        const std::int16_t m = scan_month_directories(year_list[selected_year_index]);
        if (m > 0) {
            sort_month_list();
            // The list is ascending, so its last entry is the latest month: months 1, 2, 5 give
            // index 2.
            selected_month_index = static_cast<std::int16_t>(month_count - 1);
        }
    }
}

void select_period(int year, int month, int centre) {
    year_count = 0;
    month_count = 0;
    selected_year_index = -1;
    selected_month_index = -1;
    if (year > 0) {
        year_list[0] = static_cast<std::int16_t>(year);
        year_count = 1;
        selected_year_index = 0;
        if (month > 0) {
            month_list[0] = static_cast<std::int16_t>(month);
            month_count = 1;
            selected_month_index = 0;
        }
    }
    current_centre = static_cast<std::int16_t>(centre);
}
