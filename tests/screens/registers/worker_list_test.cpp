// The worker list "PRACOVNICI": the matchers of the search bar, the pages,
// the rows in code and mask view, the search through the real loop and the
// individual settings opened from it.
#include <cstring>
#include <string>
#include <vector>

#include "screens/month/closing_screen_fixture.h"
#include "screens/registers/worker_list.h"
#include "screens/ui/screen_state.h"

using namespace closing_test;

namespace {

// Checks the worker list from two sides: the find functions are called directly on a hand-filled
// worker_table, and the screen itself runs on scripted keys and clicks. For the screen tests
// write_workers stores a month's file, show runs the list over it, and the test then compares
// snapshots with expected texts and reads the state left in screen_ctx. The entries for both come
// from worker, which zeroes each name field and copies at most its length less one, so a longer
// name is cut and still ends in a zero.
worker_entry worker(int ordinal, const char* first, const char* surname, std::int32_t number, int centre = 1) {
    worker_entry w = empty_worker_entry(static_cast<std::int16_t>(ordinal));
    std::memset(w.first_name, 0, sizeof w.first_name);
    std::memset(w.surname, 0, sizeof w.surname);
    std::memcpy(w.first_name, first, strnlen(first, kFirstNameLen - 1));
    std::memcpy(w.surname, surname, strnlen(surname, kSurnameLen - 1));
    w.personal_number = number;
    w.centre = static_cast<std::uint8_t>(centre);
    w.status = ' ';
    w.mark = ' ';
    return w;
}

// The texts at (x, y) drawn together, over a plain bg, against the box of the snapshot.
::testing::AssertionResult shows_texts(const testing_support::Snapshot& s, int x1, int y1, int x2, int y2, int y,
                                       const std::vector<std::pair<int, std::string>>& texts, int fg, int bg) {
    // The expected picture is drawn into the live frame itself, so the frame is saved here and put
    // back before the result is returned. The viewport, colours and text settings are not put
    // back.
    const std::vector<std::uint8_t> saved = frame_copy();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    gfx::set_fill_style(gfx::SOLID_FILL, bg);
    gfx::bar(x1, y1, x2, y2);
    gfx::set_color(fg);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    for (const auto& t : texts) gfx::out_text_xy(t.first, y, t.second);
    int wrong = 0;
    // Both edges of the box belong to it, and its plain background counts too: a stray pixel
    // beside the texts fails the check as much as a wrong letter.
    for (int yy = y1; yy <= y2; ++yy)
        for (int x = x1; x <= x2; ++x) wrong += s.at(x, yy) != gfx::frame()[yy * gfx::kWidth + x];
    std::memcpy(gfx::frame(), saved.data(), saved.size());
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ";
}

// Fills a pattern as the search bar holds it: text padded with blanks to the field width, then a
// zero. The buffer needs field + 1 bytes and the text must not be longer than field; "JAN" in a
// field of 12 becomes JAN and nine blanks.
void set_pattern(char* pattern, int field, const char* text) {
    std::memset(pattern, ' ', static_cast<size_t>(field));
    std::memcpy(pattern, text, std::strlen(text));
    pattern[field] = 0;
}

// The index given to a find function is itself examined, so a caller goes on from a hit by passing
// hit + 1. -1 means that no entry from there on matches.
TEST(WorkerSearch, NamesMatchFromTheirStartAndNumbersWhole) {
    for (worker_entry& w : worker_table) w = empty_worker_entry(-1);
    worker_table[0] = worker(1, "JANA", "NOVAKOVA", 110001);
    worker_table[1] = worker(2, "XJAN", "NOVAK", 110002);
    worker_table[2] = worker(3, "JA N", "DVORAK", 110003);
    worker_table[3] = worker(4, "JAN", "NOVOTNY", 110004);
    // These two names differ only at their ends. The first name here has 12 characters and the
    // surname 16, as many as the patterns hold, so no padding blank is left to mark where the
    // pattern stops.
    worker_table[4] = worker(5, "BARTOLOMEJKO", "KONSTANTINOPOLSK", 110005);
    worker_table[5] = worker(6, "BARTOLOMEJ", "KONSTANTINOPOL", 110001);
    worker_table[499] = worker(7, "JANKO", "NOVACEK", 777);

    // "JAN" from 1 passes over "XJAN", where it is not at the start, and "JA N", where a blank
    // breaks it, and hits index 3. From 4 the next hit is "JANKO" at 499, and from 500 there is
    // none. Lower case does not match.
    const struct {
        const char* first;
        int from;
        int hit;
    } first_cases[] = {
        {"JAN", 0, 0}, {"JAN", 1, 3}, {"JAN", 4, 499}, {"JAN", 500, -1}, {"jan", 0, -1},
        {"BARTOLOMEJKO", 0, 4},  // the whole field: only the equal name
        {"BARTOLOMEJ", 5, 5}, {"BARTOLOMEJKA", 0, -1},
    };
    for (const auto& c : first_cases) {
        set_pattern(screen_ctx.first_name_pattern, 12, c.first);
        EXPECT_EQ(find_worker_by_first_name(static_cast<std::int16_t>(c.from)), c.hit) << c.first << " from " << c.from;
    }
    const struct {
        const char* surname;
        int from;
        int hit;
    } surname_cases[] = {
        {"NOVAK", 0, 0}, {"NOVAK", 1, 1}, {"NOVAK", 2, -1}, {"NOVA", 2, 499},
        {"KONSTANTINOPOLSK", 0, 4}, {"KONSTANTINOPOLSK", 5, -1},
    };
    for (const auto& c : surname_cases) {
        set_pattern(screen_ctx.surname_pattern, 16, c.surname);
        EXPECT_EQ(find_worker_by_surname(static_cast<std::int16_t>(c.from)), c.hit) << c.surname << " from " << c.from;
    }
    // Entries 0 and 5 share this number, so the search from 1 must reach the second of them.
    screen_ctx.number_pattern = 110001;
    EXPECT_EQ(find_worker_by_number(0), 0);
    EXPECT_EQ(find_worker_by_number(1), 5);
    EXPECT_EQ(find_worker_by_number(6), -1);
    screen_ctx.number_pattern = 777;
    EXPECT_EQ(find_worker_by_number(0), 499);
    EXPECT_EQ(find_worker_by_number(500), -1);
    // The pattern is global state; 0 is also what the screen holds after a cancelled number
    // search.
    screen_ctx.number_pattern = 0;
}

class WorkerListTest : public ClosingScreenTest {
protected:
    void SetUp() override {
        ClosingScreenTest::SetUp();
        month_scope = 0;
        data_source = kSourceMonth;
        // The top position outlives a run of the list, as the tests read it after show returns, so
        // it is set back for each test.
        screen_ctx.list_top = 0;
        current_centre = 1;
    }
    // The month's worker file: n workers of centre 1 (ordinals 1..n) after
    // one worker of centre 2, then empty slots.
    void write_workers(int n, const std::vector<worker_entry>& extra = {}) {
        std::vector<std::uint8_t> bytes;
        codec::Writer w(bytes);
        int ordinal = 1;
        // This worker takes ordinal 1, so the centre's own workers start at ordinal 2. He also
        // shows that the list filters by centre: he must appear neither in the rows nor in the
        // count.
        encode_pracov_rec(worker(ordinal++, "OTHER", "CENTRE", 120000, 2), w);
        for (const worker_entry& e : extra) {
            // The ordinal given by the caller is overwritten with the next free one, which is why
            // callers may pass 0.
            worker_entry x = e;
            x.ordinal_number = static_cast<std::int16_t>(ordinal++);
            encode_pracov_rec(x, w);
        }
        // Without extras, worker k stands at list position k, is named W and k in three digits,
        // and has number 110000 + k; the tests work out rows and pages from this. The ordinals
        // left up to kMaxOrdinal are then filled with empty entries.
        for (int k = 0; k < n; ++k) {
            char first[16];
            std::snprintf(first, sizeof first, "W%03d", k);
            encode_pracov_rec(worker(ordinal++, first, "PRACOVNIK", 110000 + k), w);
        }
        while (ordinal <= kMaxOrdinal) encode_pracov_rec(empty_worker_entry(static_cast<std::int16_t>(ordinal++)), w);
        testing_support::write_bytes(path("2026/12/PRACOV.DAT"), bytes);
    }
    // True means the list returned by itself, so the script has to end with the key that closes
    // it. A ScriptEnded thrown out of the loop gives false.
    bool show(const std::string& input) {
        script(input);
        try {
            show_worker_list(0);
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
};

// The last page starts at the largest multiple of 16 below the count: 17 workers give 16, and 499
// give 496. A second page down at 16 must not go on to 32, and an empty list stays at 0 whatever
// the key.
TEST_F(WorkerListTest, PagesStepBySixteenWithinTheList) {
    const struct {
        int workers;
        const char* keys;
        int top;
    } cases[] = {
        {17, "key end", 16},           {17, "key pgdn", 16},
        {17, "key pgdn\nkey pgdn", 16}, {17, "key end\nkey pgup", 0},
        {17, "key end\nkey home", 0},   {0, "key end", 0},
        {0, "key pgdn", 0},            {0, "key pgup", 0},
        {499, "key end", 496},          {40, "click 490 76\nwait 200\nclick 440 76", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " " + c.keys);
        write_workers(c.workers);
        EXPECT_TRUE(show(std::string(c.keys) + "\nwait 200\nsnap page\nkey esc\n"));
        EXPECT_EQ(screen_ctx.list_top, c.top);
        EXPECT_EQ(screen_ctx.list_worker_count, c.workers);
        char count[16];
        std::snprintf(count, sizeof count, "= %4d", c.workers);
        EXPECT_TRUE(shows_text(snap("page"), 100, 153, 138, 163, 100, 153, count, 0, 7));
        // Leaving the list must put the mode, the centre and the data source back, whatever page
        // it was on.
        EXPECT_EQ(screen_ctx.worker_list_mode, 0);
        EXPECT_EQ(screen_ctx.list_centre, 0);
        EXPECT_EQ(data_source, kSourceMonth);
        plat::stop_backend();
    }
}

TEST_F(WorkerListTest, RowsInCodeAndMaskView) {
    worker_entry a = worker(0, "ALENA", "MASKOVA", 4321);
    // Bit 0 is station 1 and bit 15 is station 16. Station 1 is set in both masks and station 16
    // in this one only, which is the case expected in red.
    a.station_mask = 0x8001;
    a.second_station_mask = 0x0001;
    for (std::uint8_t& b : a.personal_code) b = 0xFF;
    a.status = 'V';
    a.mark = '*';
    worker_entry b = worker(0, "BOHUMIL", "KODL", 1234567);
    // The bytes lie on both sides of the one-digit limit: 0x0a must appear as -0a and 0x10 as -10.
    const std::uint8_t code[8] = {0x00, 0x0a, 0x10, 0xab, 0x01, 0x02, 0x03, 0x04};
    std::memcpy(b.personal_code, code, 8);
    b.status = 'N';
    write_workers(0, {a, b});
    EXPECT_TRUE(show("snap code\nkey m\nwait 200\nsnap mask\nkey esc\n"));
    const testing_support::Snapshot cs = snap("code"), ms = snap("mask");

    // Row 0: ordinal 2 (the first worker of the file is of centre 2).
    EXPECT_TRUE(shows_text(cs, 42, 210, 74, 223, 43, 210, "   2.", 0, 7));
    EXPECT_TRUE(shows_text(cs, 285, 210, 339, 223, 285, 210, "   4321", 0, 7));
    EXPECT_TRUE(shows_text(cs, 28, 210, 37, 222, 30, 210, "*", 0, 7));
    // The status decides the background: V stands on colour 2 and N on colour 4. Rows are 15
    // pixels apart, so the second worker is at 225.
    EXPECT_TRUE(shows_text(cs, 561, 210, 605, 223, 580, 210, "V", 14, 2));
    EXPECT_TRUE(shows_text(cs, 562, 225, 605, 238, 580, 225, "N", 14, 4));
    std::vector<std::pair<int, std::string>> none, given;
    for (int j = 0; j < 8; ++j) {
        none.emplace_back(400 + 18 * j, "-ff");
        char hex[8];
        std::snprintf(hex, sizeof hex, code[j] > 15 ? "-%x" : "-0%x", code[j]);
        given.emplace_back(400 + 18 * j, hex);
    }
    EXPECT_TRUE(shows_texts(cs, 382, 210, 550, 223, 210, none, 0, 7));
    EXPECT_TRUE(shows_texts(cs, 382, 225, 550, 238, 225, given, 0, 7));
    // Mask view: station 1 'X', 2..15 '-', 16 a red 'X'; a '/' before the groups.
    for (int j = 0; j < 16; ++j) {
        SCOPED_TRACE(j);
        // Each group of four is moved one more 8-pixel column to the right to make room for the
        // slash: station 5 (j = 4) is at 440 and its slash at 432.
        const int x = 400 + 8 * (j + j / 4);
        const char* mark = j == 0 || j == 15 ? "X" : "-";
        EXPECT_TRUE(shows_text(ms, x, 210, x + 7, 223, x, 210, mark, j == 15 ? 4 : 0, 7));
        if (j > 0 && j % 4 == 0) { EXPECT_TRUE(shows_text(ms, x - 8, 210, x - 1, 223, x - 8, 210, "/", 0, 7)); }
    }
    // Rows without a worker stay empty.
    EXPECT_TRUE(shows_text(cs, 383, 240, 550, 253, 400, 240, "", 0, 7));
}

TEST_F(WorkerListTest, SearchByFirstNameWalksTheHitsAndStartsAgain) {
    // W000 .. W039: "W01" finds W010..W019; the hits after the first come
    // from the search icon; after the last the list is back on top.
    write_workers(40);
    std::string input = "click 120 130\ntext W01\nkey enter\nwait 100\nsnap first\n";
    // Enter has already found W010, so nine clicks on the icon lead to W019, the tenth and last
    // hit.
    for (int k = 0; k < 9; ++k) input += "click 438 130\nwait 100\n";
    input += "snap last\nclick 438 130\nwait 100\nsnap again\nkey esc\n";
    EXPECT_TRUE(show(input));
    const testing_support::Snapshot first = snap("first"), last = snap("last"), again = snap("again");
    // First hit: position 10 (W010) on the first page, drawn red.
    EXPECT_TRUE(shows_text(first, 80, 360, 164, 373, 80, 360, "W010", 4, 7));
    EXPECT_TRUE(shows_text(first, 80, 345, 164, 358, 80, 345, "W009", 0, 7));
    // The field shows the pattern with its padding, three letters and nine blanks.
    EXPECT_TRUE(shows_text(first, 83, 126, 160, 139, 83, 126, "W01         ", 0, 15));
    // Ninth further hit: W019, position 19 on the second page.
    EXPECT_TRUE(shows_text(last, 80, 255, 164, 268, 80, 255, "W019", 4, 7));
    // Page two starts with position 16, so W019 is its fourth row: 210 + 3 * 15 = 255.
    EXPECT_TRUE(shows_text(last, 80, 210, 164, 223, 80, 210, "W016", 0, 7));
    // No more: first page, no red row; the mode stays.
    EXPECT_TRUE(shows_text(again, 80, 360, 164, 373, 80, 360, "W010", 0, 7));
    EXPECT_TRUE(shows_text(again, 80, 210, 164, 223, 80, 210, "W000", 0, 7));
    EXPECT_EQ(screen_ctx.search_last_found, -1);
    // The highlight holds the position plus one, which leaves 0 free for no red row.
    EXPECT_EQ(screen_ctx.search_highlight, 0);
}

TEST_F(WorkerListTest, EvidenceNumberSearchAndItsCancelByZero) {
    write_workers(40);
    EXPECT_TRUE(show("click 300 130\ntext 110033\nkey enter\nwait 100\nsnap found\nkey esc\n"));
    // Position 33: the third page, its second row.
    EXPECT_EQ(screen_ctx.list_top, 32);
    // Position 33 plus one. The page follows from 33 / 16 = 2, hence the top at 32, and the
    // remainder 1 is the row at 225.
    EXPECT_EQ(screen_ctx.search_highlight, 34);
    EXPECT_TRUE(shows_text(snap("found"), 285, 225, 339, 238, 285, 225, " 110033", 4, 7));
    plat::stop_backend();

    EXPECT_TRUE(show("click 300 130\ntext 110033\nkey enter\nwait 100\nclick 300 130\ntext 0\nkey enter\nwait 100\n"
                     "snap cancelled\nkey esc\n"));
    EXPECT_EQ(screen_ctx.number_pattern, 0);
    EXPECT_EQ(screen_ctx.search_last_found, -1);
    EXPECT_EQ(screen_ctx.list_top, 0);
    // With the list back on its first page the same row holds position 1, in black again.
    EXPECT_TRUE(shows_text(snap("cancelled"), 285, 225, 339, 238, 285, 225, " 110001", 0, 7));
}

TEST_F(WorkerListTest, TheIndividualSettingsOpenOnTheProgramDirectory) {
    write_workers(3);
    // The closing screen in its settings-only use: no sums panel; back in
    // the list the month copies are read again.
    EXPECT_TRUE(show("key s\nwait 300\nsnap settings\nkey esc\nwait 400\nsnap back\nkey esc\n"));
    const testing_support::Snapshot settings = snap("settings"), back = snap("back");
    EXPECT_EQ(settings.at(320, 200), 7);  // the settings panel
    EXPECT_EQ(settings.at(320, 400), 1);  // no sums panel
    EXPECT_TRUE(shows_text(back, 80, 210, 164, 223, 80, 210, "W000", 0, 7));
    EXPECT_TRUE(shows_text(back, 100, 153, 138, 163, 100, 153, "=    3", 0, 7));
    // The settings are opened from inside the list, so the month source and the list mode must
    // hold again after both screens have closed.
    EXPECT_EQ(data_source, kSourceMonth);
    EXPECT_EQ(screen_ctx.worker_list_mode, 0);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
