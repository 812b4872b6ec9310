// The passage browser of the selected month.
#include "screens/month/passage_browser.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "screens/registers/centre_screen.h"
#include "screens/registers/code_screen.h"
#include "screens/registers/station_screen.h"
#include "screens/registers/worker_list.h"
#include "registers/stations.h"
#include "registers/workers.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

// Shows the passages of the selected month as a scrolling, filtered list and runs the screen that
// starts it. browse_mz_records opens the month's passage file, and rebuild_list copies the records
// that pass into a list file of the same record layout, which draw_mz_page then reads by position.
// A passage gets into the list only if its ordinal number is found in worker_table, even with no
// filter on. browser_filter, browser_total, the two file handles and screen_ctx.list_top are
// shared by building, drawing and editing, so a changed filter must be followed by a rebuild
// before the page is drawn again. A result of -1 from building or editing ends the browser.
browser_filter_state browser_filter;
std::int32_t browser_total = 0;

namespace {

int g_mz_handle = -1;    // the month's passage file while the browser runs
int g_list_handle = -1;  // "TMP.TMP"

constexpr const char* kStartIcon = "ico\\prezerh.ico";
constexpr const char* kStartIconPressed = "ico\\prezerd.ico";

void whole_screen() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }

void fill_bar(int x1, int y1, int x2, int y2, int colour) {
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
}

// The format must hold one long conversion such as %4ld, because the value is passed as a long
// whatever type the caller had. Text beyond 63 characters is cut.
std::string fmt(const char* format, long a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}
std::string fmt2(const char* format, long a, long b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}
// The name is cut before formatting, so the column width holds for the name alone; the number and
// the dash come on top of it.
std::string code_text(int index, const char* name, std::size_t cut) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%2d-%s", index, std::string(name).substr(0, cut).c_str());
    return buf;
}

// Sets the handle to -1 after closing, so a second call on the same variable does nothing. The
// build and the exit path both close the list and rely on this.
void close_handle(int& h) {
    if (h >= 0) plat::file_close(h);
    h = -1;
}

void draw_icon(const char* path, int x, int state) {
    hide_mouse();
    whole_screen();
    bottom(path, static_cast<std::int16_t>(x), 66, static_cast<std::int16_t>(state));
    show_mouse();
}

// A page-arrow icon pressed for a moment, with the frame's outer outline off
// while it shows pressed.
void press_icon(const char* pressed, const char* raised, int x, long pause_ms) {
    // The flag is global and is put back before the raised icon is drawn, so only the pressed
    // picture goes without the outline.
    const std::int16_t outline = frame_outer_outline;
    frame_outer_outline = 0;
    draw_icon(pressed, x, kPressed);
    frame_outer_outline = outline;
    plat::delay_ms(pause_ms);
    draw_icon(raised, x, kRaised);
}

// These x ranges are repeated in draw_browser_filter, which clears the insides, and in
// edit_browser_filter, which tests clicks against them. Moving a box means changing all three.
void filter_boxes() {
    draw_frame(70, 121, 113, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_frame(115, 121, 193, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_frame(195, 121, 308, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_frame(310, 121, 360, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_frame(400, 121, 433, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_frame(435, 121, 569, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_frame(571, 121, 604, 142, 1, 15, 8, gfx::SOLID_FILL, 7, kPressed);
}

void draw_browser_screen() {
    hide_mouse();
    whole_screen();
    draw_frame(25, 117, 610, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, 145, 605, 184, 2, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    draw_frame(33, 121, 65, 142, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    small_text(40, 125, 0, "NUL");
    draw_text_styled(230, 143, 15, 4, gfx::TRIPLEX_FONT, fmt2("ZAZNAMY  %2d/%2d", selected_month(), selected_year()));
    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    // The heading positions follow the column lines that draw_mz_page draws at fixed x values, so
    // the two sets have to be moved together.
    struct Head {
        int x;
        const char* text;
    } heads[] = {{32, "C.Z."},  {79, "EV.C."}, {125, "JMENO"}, {200, "PRIJMENI"}, {318, "DATUM"},
                 {370, "CAS"},  {405, "STA"},  {470, "KOD"},   {577, "STR."}};
    for (const Head& h : heads) draw_text_styled(static_cast<std::int16_t>(h.x), 193, 0, 1, gfx::DEFAULT_FONT, h.text);
    show_mouse();
    show_memory_status();
    // The list starts at its first record. This must come before the first page and counters are
    // drawn, as both read list_top.
    screen_ctx.list_top = 0;
    hide_mouse();
    whole_screen();
    filter_boxes();
    show_mouse();
}

// Rebuilds the list after a filter change; false when it cannot be built.
bool rebuild_list() {
    // On failure g_list_handle stays at -1, because the build has already closed the previous
    // list.
    const std::int16_t h = build_filtered_passages();
    if (h < 0) return false;
    g_list_handle = h;
    return true;
}

void redraw_list() {
    draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
    draw_browser_filter();
}

// The text of a name field as the filter keeps it: exactly width positions.
void store_name(char* dst, const std::string& text, int width) {
    // Longer text is cut and shorter text is padded with spaces. name_starts_with_filter takes the
    // first space as the end of the pattern, and the editor reads back exactly width characters.
    for (int i = 0; i < width; ++i) dst[i] = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
    dst[width] = 0;
}

}  // namespace

// Reads leading spaces, one optional sign and then digits, and stops at the first other character:
// "  42x" gives 42. Empty text or a lone sign gives 0, which the filter fields treat as no filter.
std::int32_t text_to_number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps value small enough for the next multiplication by ten,
        // however many digits follow.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Returns the first position with this number, or -1. make_worker_pass_table also lets the first
// position decide, so the two agree when a number occurs twice.
int browser_worker_position(int ordinal_number) {
    for (int i = 0; i < worker_count && i < kWorkerSlots; ++i)
        if (worker_table[i].ordinal_number == ordinal_number) return i;
    return -1;
}

bool name_starts_with_filter(const char* name, const char* filter, int width) {
    // The pattern ends at its first space, but the search for it starts at index 1, so at least
    // one character is compared. "NOV" padded to 16 gives n = 3 and matches "NOVAK"; "VAN DER" is
    // compared as "VAN" only.
    int n = width;
    for (int i = 1; i < width; ++i)
        if (filter[i] == ' ') {
            n = i;
            break;
        }
    // The length test refuses names shorter than the pattern.
    return std::strncmp(name, filter, static_cast<std::size_t>(n)) == 0 && std::strlen(name) >= static_cast<std::size_t>(n);
}

namespace {

// Whether the worker at position p of worker_table passes the name filters.
bool worker_passes_name_filters(int p) {
    // The widths 16 and 12 are those with which edit_browser_filter stores the two names. Filters
    // that are on must both match; one that is off lets the worker through.
    const browser_filter_state& f = browser_filter;
    if (f.surname_on && !name_starts_with_filter(worker_table[p].surname, f.surname, 16)) return false;
    if (f.first_name_on && !name_starts_with_filter(worker_table[p].first_name, f.first_name, 12)) return false;
    return true;
}

// The tests that need no worker, in the order the filters are listed.
bool passage_passes_own_filters(std::uint16_t ordinal, std::uint8_t station, std::uint8_t code, std::uint8_t day) {
    const browser_filter_state& f = browser_filter;
    if (f.ordinal_on && ordinal != f.ordinal_number) return false;
    if (f.station_on && station != f.station) return false;
    // The filter keeps the code counted from 0, while a passage carries it counted from 1: a
    // picked index of 4 matches passages with code 5. The station is counted from 0 on both sides.
    if (f.code_on && code != f.code + 1) return false;
    if (f.day_on && day != f.day) return false;
    return true;
}

// For each ordinal number a passage can carry, whether a passage of that
// number belongs to a worker of worker_table (his first position) who passes
// the name filters. Made once per build of the list: the filters and the
// worker table stand still while the passage file is read.
void make_worker_pass_table(std::vector<std::uint8_t>& pass) {
    // One slot for each 16-bit value, so an ordinal number from a passage can index the table
    // without a range test.
    pass.assign(65536, 0);
    std::vector<std::uint8_t> seen(65536, 0);
    for (int i = 0; i < worker_count && i < kWorkerSlots; ++i) {
        const int o = worker_table[i].ordinal_number;
        // The number is marked as seen even when its worker fails the names. If two entries carry
        // 12 and the first fails, passages of 12 stay out although the second would match.
        if (o < 0 || seen[static_cast<std::size_t>(o)]) continue;
        seen[static_cast<std::size_t>(o)] = 1;
        pass[static_cast<std::size_t>(o)] = worker_passes_name_filters(i) ? 1 : 0;
    }
}

}  // namespace

// The test for a single passage, with a worker search per call. build_filtered_list makes the same
// decision through its table, so a new filter has to be reached by both paths.
bool passage_passes_filters(const mz_entry& e) {
    if (!passage_passes_own_filters(e.ordinal_number, e.station, e.code, e.day)) return false;
    const int p = browser_worker_position(e.ordinal_number);
    return p >= 0 && worker_passes_name_filters(p);
}

// Returns an open handle to the finished list, or -1. A list in which nothing passed is still a
// success, with browser_total 0; a month without records is not.
std::int16_t build_filtered_list(int mz_handle, std::int32_t record_count) {
    browser_total = 0;
    // The previous list is the same file, so its handle is closed before the file is created anew.
    close_handle(g_list_handle);
    int list = plat::file_create(kBrowserListFile, plat::ATTR_NORMAL);
    if (list < 0) return -1;
    // An earlier build has left the passage handle at the end of what it read, so reading goes
    // back to the first record.
    if (mz_handle < 0 || plat::file_seek(mz_handle, 0, SEEK_SET) < 0) {
        plat::file_close(list);
        return -1;
    }
    static std::vector<std::uint8_t> worker_pass;
    make_worker_pass_table(worker_pass);
    // The passage file is read in large pieces and the kept records of each
    // piece are written at once; a kept record is the passage's 9 bytes as
    // they stand in the file.
    constexpr std::int32_t kPiece = 65536;  // records
    // Static, so the two buffers of 65536 times 9 = 589824 bytes are kept between builds and not
    // allocated again after each filter change.
    static std::vector<std::uint8_t> in, out;
    in.resize(static_cast<std::size_t>(kPiece) * kMzRecordSize);
    out.resize(in.size());
    for (std::int32_t done = 0; done < record_count;) {
        // The last piece may be smaller: 150000 records are read as 65536, 65536 and 18928.
        const std::int32_t want = std::min(kPiece, record_count - done);
        const int bytes = want * kMzRecordSize;
        const int got = plat::file_read(mz_handle, in.data(), bytes);
        // A short read still keeps the whole records before it.
        const std::int32_t whole = got > 0 ? got / kMzRecordSize : 0;
        std::size_t kept = 0;
        codec::Reader r(in.data(), static_cast<std::size_t>(whole) * kMzRecordSize);
        for (std::int32_t k = 0; k < whole; ++k) {
            mz_entry e;
            // Decoding comes before the filter test because it also moves the reader on. Skipping
            // it for a refused record would put the reader out of step with k, which selects the
            // bytes to copy.
            decode_mz_rec(r, e);
            if (!worker_pass[e.ordinal_number] || !passage_passes_own_filters(e.ordinal_number, e.station, e.code, e.day))
                continue;
            std::memcpy(out.data() + kept, in.data() + static_cast<std::size_t>(k) * kMzRecordSize, kMzRecordSize);
            kept += kMzRecordSize;
        }
        if (kept > 0 && plat::file_write(list, out.data(), static_cast<int>(kept)) != static_cast<int>(kept)) {
            plat::file_close(list);
            return -1;
        }
        browser_total += static_cast<std::int32_t>(kept / kMzRecordSize);
        // Checked after the write, so whole records read before the end are in the file and in
        // browser_total, yet the build as a whole reports failure.
        if (got != bytes) {
            plat::file_close(list);
            return -1;
        }
        done += want;
    }
    plat::file_close(list);
    if (record_count <= 0) return -1;
    list = plat::file_open(kBrowserListFile, plat::OpenMode::read_write);
    if (list < 0) return -1;
    return static_cast<std::int16_t>(list);
}

// Needs the month's file open in g_mz_handle; with -1 there the build returns -1.
std::int16_t build_filtered_passages() { return build_filtered_list(g_mz_handle, mz_record_count); }

void draw_mz_counters() {
    hide_mouse();
    whole_screen();
    fill_bar(38, 148, 220, 180, 1);
    small_text(40, 150, 14, fmt("CELKEM: %10ld", static_cast<long>(browser_total)));
    // list_top counts from 0 and the operator sees positions from 1, so a list_top of 0 is shown
    // as 1.
    small_text(40, 165, 14, fmt("DSPL  : %10ld", static_cast<long>(screen_ctx.list_top) + 1));
    show_mouse();
}

void draw_mz_page(std::int32_t first, std::int16_t handle) {
    hide_mouse();
    whole_screen();
    // Clears the rows of the previous page, which also wipes the lower heading line; that is why
    // the lines are drawn again below. Rows past the end of the list then stay blank.
    fill_bar(28, 207, 607, 447, 7);
    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    for (int x : {70, 120, 195, 310, 360, 400, 435, 570}) gfx::line(x, 188, x, 447);
    for (int row = 0; row < kBrowserRows && first < browser_total && first >= 0; ++row, ++first) {
        std::uint8_t raw[kMzRecordSize];
        // The list holds fixed-size records, so position times size is the offset: record 20
        // starts at byte 180. A failed seek or read ends the page at that row.
        if (handle < 0 || plat::file_seek(handle, static_cast<long>(first) * kMzRecordSize, SEEK_SET) < 0 ||
            plat::file_read(handle, raw, kMzRecordSize) != kMzRecordSize)
            break;
        codec::Reader r(raw, sizeof raw);
        mz_entry e;
        decode_mz_rec(r, e);
        const int y = 210 + 15 * row;
        // Can be -1 when worker_table has changed since the list was built, as on the failure path
        // of a centre change. The worker's columns are then left empty and the passage's own are
        // still drawn.
        const int p = browser_worker_position(e.ordinal_number);
        small_text(30, y, 0, fmt("%6ld", static_cast<long>(first) + 1));
        if (p >= 0) {
            const worker_entry& w = worker_table[p];
            small_text(73, y, 0, fmt("%7ld", static_cast<long>(w.personal_number)));
            small_text(125, y, 0, worker_first_name(w).substr(0, 10));
            small_text(200, y, 0, worker_surname(w).substr(0, 16));
            small_text(580, y, 0, fmt("%2ld", static_cast<long>(w.centre)));
        }
        small_text(320, y, 0, fmt2("%2ld.%2ld", e.day, e.month));
        small_text(366, y, 0, fmt2("%2ld:%2ld", e.hour, e.minute));
        small_text(409, y, 0, fmt("%2ld", static_cast<long>(e.station) + 1));
        // The passage's code already counts from 1 and is used as it is, unlike the station above
        // and the filter's code, which need 1 added for display.
        small_text(440, y, 0, code_text(e.code, register_code_of(e.code).name, 20));
        gfx::set_color(8);
        gfx::line(25, y + 14, 610, y + 14);
    }
    show_mouse();
    draw_mz_counters();
}

void draw_browser_filter() {
    const browser_filter_state& f = browser_filter;
    hide_mouse();
    whole_screen();
    // Each bar wipes only the inside of its box, so a filter that has been switched off leaves it
    // blank. The centre has no on/off flag and is drawn on each call.
    fill_bar(72, 123, 111, 140, 7);
    fill_bar(117, 123, 191, 140, 7);
    fill_bar(197, 123, 305, 140, 7);
    fill_bar(312, 123, 357, 140, 7);
    fill_bar(402, 123, 431, 140, 7);
    fill_bar(437, 123, 567, 140, 7);
    fill_bar(573, 123, 601, 140, 7);
    if (f.ordinal_on) small_text(75, 126, 0, fmt("%4ld", f.ordinal_number));
    if (f.first_name_on) small_text(120, 126, 0, f.first_name);
    if (f.surname_on) small_text(200, 126, 0, f.surname);
    if (f.day_on) small_text(320, 126, 0, fmt("%2ld", f.day));
    if (f.station_on) small_text(410, 126, 0, fmt("%2ld", static_cast<long>(f.station) + 1));
    if (f.code_on) small_text(440, 126, 0, code_text(f.code + 1, register_code_of(f.code + 1).full_name, 20));
    small_text(580, 126, 0, fmt("%2ld", f.centre));
    show_mouse();
}

std::int16_t edit_browser_filter(std::int16_t) {
    // Returns 1 both when nothing was clicked and when a filter was changed; -1 tells the browser
    // loop to end. A click outside the boxes leaves mouse_buttons as it was.
    if (mouse_buttons != 1 || !(mouse_y > 121 && mouse_y < 142)) return 1;
    browser_filter_state& f = browser_filter;
    const int x = mouse_x;
    bool accepted = false;
    auto bar = [](int x1, int x2, int colour) {
        hide_mouse();
        whole_screen();
        fill_bar(x1, 123, x2, 140, colour);
        show_mouse();
    };
    if (x > 70 && x < 113) {
        mouse_buttons = 0;
        bar(72, 111, 15);
        std::string text = fmt("%4ld", f.ordinal_number);
        edit_keep_text = 1;
        const std::int16_t how = edit_text_field(75, 127, text, 4, gfx::SMALL_FONT, 4, 0, 15, 'N', 'C');
        bar(72, 111, 7);
        // A result of -1 from the field counts as 0, which is out of range, so it switches the
        // filter off. The old number stays stored and is offered when the box is next opened.
        const std::int32_t v = how == -1 ? 0 : text_to_number(text);
        // Any value outside 1 to kMaxOrdinal switches the filter off, so emptying the field is the
        // way to remove it.
        f.ordinal_on = v >= 1 && v <= kMaxOrdinal;
        if (f.ordinal_on) f.ordinal_number = static_cast<std::int16_t>(v);
        accepted = f.ordinal_on;
    } else if (x > 310 && x < 360) {
        mouse_buttons = 0;
        bar(312, 357, 15);
        std::string text = fmt("%2ld", f.day);
        const std::int16_t how = edit_text_field(320, 127, text, 2, gfx::SMALL_FONT, 4, 0, 15, 'M', 'Z');
        bar(312, 357, 7);
        const std::int32_t v = how == -1 ? 0 : text_to_number(text);
        f.day_on = v >= 1 && v <= 31;
        if (f.day_on) f.day = static_cast<std::int16_t>(v);
        accepted = f.day_on;
    } else if (x > 400 && x < 433) {
        mouse_buttons = 0;
        const std::int16_t s = pick_station();
        bar(404, 431, 7);
        // Picks 0 to 15 are accepted and shown as 1 to 16. Any other result removes the filter.
        f.station_on = s >= 0 && s < 16;
        f.station = f.station_on ? s : 0;
        accepted = f.station_on;
    } else if ((x > 195 && x < 308) || (x > 115 && x < 193)) {
        // Both name boxes share this branch; the flag selects the box, its width, the stored text
        // and the on/off switch.
        const bool surname = x > 195;
        mouse_buttons = 0;
        // The worker search's last hit and its pattern of the same name are
        // blanked too.
        screen_ctx.search_last_found = -1;
        if (surname)
            std::memcpy(screen_ctx.surname_pattern, "                ", 17);
        else
            std::memcpy(screen_ctx.first_name_pattern, "            ", 13);
        const int x1 = surname ? 197 : 117, x2 = surname ? 305 : 191, width = surname ? 16 : 12;
        char* value = surname ? f.surname : f.first_name;
        bar(x1, x2, 15);
        std::string text(value, static_cast<std::size_t>(width));
        edit_keep_text = 1;
        const std::int16_t how = edit_text_field(static_cast<std::int16_t>(surname ? 200 : 120), 127, text,
                                                 static_cast<std::int16_t>(width), gfx::SMALL_FONT, 4, 0, 15, 'N', 'Z');
        bar(x1, x2, 7);
        const bool on = how >= 1;
        // Without an accepted entry the stored text stays and only the switch goes off, so the old
        // name is offered again next time.
        if (on) store_name(value, text, width);
        (surname ? f.surname_on : f.first_name_on) = on;
        accepted = on;
    } else if (x > 435 && x < 569) {
        mouse_buttons = 0;
        screen_ctx.search_last_found = -1;
        bar(437, 567, 7);
        screen_ctx.code_screen_table = 0;
        const std::int16_t c = pick_attendance_code(0);
        // Only picks from 0 to kTerminalCodes - 1 switch the filter on; otherwise it goes off and
        // f.code keeps its old value.
        f.code_on = c >= 0 && c < kTerminalCodes;
        if (f.code_on) f.code = c;
        accepted = f.code_on;
    } else if (x > 573 && x < 601) {
        mouse_buttons = 0;
        screen_ctx.search_last_found = -1;
        bar(573, 601, 7);
        const std::int16_t c = pick_centre();
        if (c >= 0 && c < kCentreCount) {
            f.centre = static_cast<std::int16_t>(c + 1);
            accepted = true;
        }
        // Set before rdprac is called, and also when no centre was picked, in which case it is the
        // centre already in the filter. The new centre stays current after the browser closes.
        current_centre = f.centre;
        if (rdprac() == -1) {
            draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
            return -1;
        }
    } else {
        return 1;
    }
    mouse_buttons = 0;
    last_key = 0;
    // Only a newly set value sends the list back to its start. Removing a filter can only lengthen
    // the list, so the old position still lies inside it.
    if (accepted) screen_ctx.list_top = 0;
    if (!rebuild_list()) return -1;
    redraw_list();
    return 1;
}

void browse_mz_records() {
    browser_filter_state& f = browser_filter;
    // Only the switches are cleared; the values of an earlier run remain as proposals in the edit
    // fields. The first list therefore holds the passages of all workers in worker_table.
    f.station_on = f.ordinal_on = f.code_on = f.day_on = f.surname_on = f.first_name_on = false;
    f.centre = current_centre;
    if (rdprac() < 1) return;
    const int year = selected_year(), month = selected_month();
    if (year <= 0 || month <= 0) return;
    g_mz_handle = open_mz_file(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month));
    if (g_mz_handle < 0) return;
    if (!rebuild_list()) {
        // Only the passage file needs closing here, as a failed build leaves no list open.
        close_handle(g_mz_handle);
        return;
    }

    draw_browser_screen();
    draw_mz_counters();
    draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
    draw_browser_filter();

    for (;;) {
        update_clock();
        poll_events();
        if (left_click_in(Rect{33, 121, 65, 142}.inner())) {
            mouse_buttons = 0;
            // Besides the switches, the stored numbers are reset here, so the number fields next
            // open with 0. The name texts are kept. The centre is not touched.
            f.station_on = f.ordinal_on = f.code_on = f.day_on = f.surname_on = f.first_name_on = false;
            f.station = f.ordinal_number = f.code = f.day = 0;
            screen_ctx.list_top = 0;
            if (!rebuild_list()) break;
            redraw_list();
        }
        // The icon that started the browser in run_browse_screen lies in this same rectangle, so a
        // second click on it ends the browser.
        if (last_key == plat::key::kEsc || mouse_buttons == 2 || left_click_in(Rect{261, 66, 287, 87}.inner())) break;
        if (last_key == plat::key::kHome || left_click_in(Rect{305, 66, 329, 87}.inner())) {
            last_key = 0;
            mouse_buttons = 0;
            // Drawn out here and not through press_icon, because the page is redrawn while the
            // icon shows pressed.
            const std::int16_t outline = frame_outer_outline;
            frame_outer_outline = 0;
            draw_icon("ico\\vlavod.ico", 305, kPressed);
            frame_outer_outline = outline;
            screen_ctx.list_top = 0;
            draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
            plat::delay_ms(100);
            draw_icon("ico\\vlavoh.ico", 305, kRaised);
        }
        if (last_key == plat::key::kEnd || left_click_in(Rect{380, 66, 404, 87}.inner())) {
            last_key = 0;
            mouse_buttons = 0;
            const std::int16_t outline = frame_outer_outline;
            frame_outer_outline = 0;
            draw_icon("ico\\vpravod.ico", 380, kPressed);
            frame_outer_outline = outline;
            // The last page is filled completely when the list is long enough: with one page plus
            // 3 records list_top becomes 3. A list shorter than a page starts at 0.
            screen_ctx.list_top = browser_total - kBrowserRows < 0 ? 0 : browser_total - kBrowserRows;
            draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
            plat::delay_ms(100);
            draw_icon("ico\\vpravoh.ico", 380, kRaised);
        }
        if (last_key == plat::key::kPgDn || left_click_in(Rect{355, 66, 379, 87}.inner())) {
            last_key = 0;
            mouse_buttons = 0;
            // Moves only if a record lies beyond the current page, so the new page has at least
            // one row. The icon is pressed in either case.
            if (screen_ctx.list_top + kBrowserRows < browser_total) {
                screen_ctx.list_top += kBrowserRows;
                draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
            }
            press_icon("ico\\vpravo1d.ico", "ico\\vpravo1h.ico", 355, 10);
        }
        if (last_key == plat::key::kPgUp || left_click_in(Rect{330, 66, 354, 87}.inner())) {
            last_key = 0;
            mouse_buttons = 0;
            const std::int32_t before = screen_ctx.list_top;
            // After a jump to the end list_top need not be a multiple of the page, so a remainder
            // smaller than a page goes to 0 and not below it.
            if (screen_ctx.list_top >= kBrowserRows)
                screen_ctx.list_top -= kBrowserRows;
            else if (screen_ctx.list_top > 0)
                screen_ctx.list_top = 0;
            if (screen_ctx.list_top != before) draw_mz_page(screen_ctx.list_top, static_cast<std::int16_t>(g_list_handle));
            press_icon("ico\\vlavo1d.ico", "ico\\vlavo1h.ico", 330, 10);
        }
        // Comes last, when a click used by an icon above has already been cleared from
        // mouse_buttons and cannot be taken for a click on a filter box.
        if (edit_browser_filter(static_cast<std::int16_t>(g_list_handle)) == -1) break;
    }
    // The input that ended the browser is used up here. Otherwise a right click would also satisfy
    // the leave test in run_browse_screen.
    mouse_buttons = 0;
    last_key = 0;
    screen_ctx.worker_list_mode = 0;
    plat::delay_ms(200);
    close_handle(g_mz_handle);
    close_handle(g_list_handle);
}

void run_browse_screen() {
    hide_mouse();
    whole_screen();
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_color(0);
    fill_bar(250, 63, 550, 90, 7);
    bottom(kStartIcon, 260, 66, kRaised);
    draw_nav_icons_mid();
    show_mouse();
    // Waits until the buttons are released. A right button still held from before would leave the
    // screen on the first pass of the loop below.
    do {
        update_clock();
        poll_events();
    } while (mouse_buttons != 0);

    for (;;) {
        update_clock();
        poll_events();
        handle_period_selectors(1, 1, 1);
        if (left_click_in(Rect{261, 66, 287, 87}.inner())) {
            mouse_buttons = 0;
            month_scope = 'U';
            draw_icon(kStartIconPressed, 260, kPressed);
            load_codes();
            read_stanov_file();
            read_stredis_file();
            // The result is not tested here: browse_mz_records calls rdprac again and returns at
            // once if it gives less than 1.
            rdprac();
            browse_mz_records();
            hide_mouse();
            whole_screen();
            // Wipes an area larger than the browser's outer frame, also when the browser returned
            // without drawing anything.
            fill_bar(14, 94, 627, 462, 1);
            show_mouse();
            draw_icon(kStartIcon, 260, kRaised);
        }
        if (mouse_buttons == 2 || left_click_in(Rect{47, 5, 72, 26}.inner())) break;
    }
    mouse_buttons = 0;
    last_key = 0;
}
