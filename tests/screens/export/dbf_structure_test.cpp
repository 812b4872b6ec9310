// The DBF structure editor: the list of exportable fields, and the screen
// run headless on scripted input, checked on dbf_fields, "DBF.CFG" and pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "demogen/demo_values.h"
#include "export/dbf_config.h"
#include "export/dbf_fixture.h"
#include "screens/export/dbf_structure_editor.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/codes.h"
#include "ui/clock_panel.h"
#include "ui/password.h"
#include "ui/period_fixture.h"
#include "ui/save_area.h"
#include "ui/state.h"

using period_test::shows_text;
using testing_support::Snapshot;

namespace {

// Thrown when the scripted input runs out. It breaks out of a screen that is still waiting for a
// key, so a wrong script fails its test instead of hanging it.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("input script ended") {}
};

// The field names are set last because they are built from the codes that the steps before have
// loaded.
void load_codes_and_names() {
    read_kodydpc_file();
    read_kodyd_file();
    copy_code_table();
    set_dbf_code_field_names();
}

TEST(DbfFieldList, ListedFieldsFromTheTableAndTheCodes) {
    testing_support::TempDir dir;
    // Declared after dir and so destroyed before it: the process is back in its old directory when
    // the temporary one goes.
    struct Cwd {
        std::string old;
        explicit Cwd(const std::string& to) {
            char buf[4096];
            old = getcwd(buf, sizeof buf) ? buf : ".";
            EXPECT_EQ(chdir(to.c_str()), 0);
        }
        ~Cwd() { EXPECT_EQ(chdir(old.c_str()), 0); }
    } cwd(dir.path());
    reset_dbf_fields();
    dbf_test::write_code_files();
    month_scope = 0;
    data_source = kSourceProgramDir;
    load_codes_and_names();
    build_dbf_field_list();

    std::vector<std::pair<int, int>> want;  // field, partner
    for (int i = 0; i <= 5; ++i) want.emplace_back(i, -1);
    // Hours fields stand at even numbers here, each with its minutes in the next field. The list
    // shows the hours field and names the other as its partner.
    for (int i = 6; i <= 40; i += 2) want.emplace_back(i, kDbfPartnerNext);
    // Field 42 has no minutes, so the pairs after it start at odd numbers.
    want.emplace_back(42, -1);  // pr_fond_d: no minutes partner
    for (int i : {43, 45, 47, 49, 51}) want.emplace_back(i, kDbfPartnerNext);
    // Codes 1 and 6 are arrivals, code 5 has no abbreviation.
    for (int c : {2, 3, 4}) want.emplace_back(dbf_code_hours_field(c), kDbfPartnerNext);
    for (int c = 7; c <= 48; ++c) want.emplace_back(dbf_code_hours_field(c), kDbfPartnerNext);
    want.emplace_back(kDbfKodpField, -1);
    std::vector<std::pair<int, int>> got;
    for (const dbf_list_slot& s : dbf_field_list)
        if (s.field >= 0) got.emplace_back(s.field, s.partner);
    EXPECT_EQ(got, want);
    // 6 single fields, 18 pairs, field 42, 5 more pairs, 3 + 42 codes and the closing field make
    // 76.
    EXPECT_EQ(got.size(), 76u);
    for (size_t i = got.size(); i < kDbfListSlots; ++i) EXPECT_EQ(dbf_field_list[i].field, -1) << i;
    EXPECT_STREQ(dbf_fields[dbf_code_hours_field(4)].name, "N_h");
    // Codes with an abbreviation get their full name as the description,
    // arrivals too; a code without one keeps its built-in description.
    EXPECT_STREQ(dbf_fields[dbf_code_hours_field(1)].description, "Kod cislo 1");
    EXPECT_STREQ(dbf_fields[dbf_code_hours_field(2)].description, "Kod cislo 2");
    EXPECT_STRNE(dbf_fields[dbf_code_hours_field(5)].description, "Kod cislo 5");
    // dbf_fields is global; the built-in table is put back for the tests that follow.
    reset_dbf_fields();
}

// The click points of a slot's marker and name.
std::string click_marker(int slot) {
    // Slots run down in columns of 18, each 120 pixels wide with rows of 20. Slot 24 is row 6 of
    // the second column, so its marker is clicked at 150, 228.
    return "click " + std::to_string(30 + 120 * (slot / 18)) + " " + std::to_string(108 + 20 * (slot % 18)) + "\n";
}
std::string click_name(int slot) {
    return "click " + std::to_string(90 + 120 * (slot / 18)) + " " + std::to_string(108 + 20 * (slot % 18)) + "\n";
}
// Types a code by mouse: digits 0 to 4 lie in the upper row and 5 to 9 in the lower, 20 pixels
// apart. The digit 7 is clicked at 100, 300.
std::string keypad_clicks(std::int32_t code) {
    std::string digits = std::to_string(code), s;
    for (char c : digits) {
        const int d = c - '0';
        s += "click " + std::to_string(60 + 20 * (d % 5)) + " " + std::to_string(d < 5 ? 280 : 300) + "\n";
    }
    return s;
}
// Put before the clicks of a test that is meant to change markers; without it the editor stays
// locked.
const std::string kUnlock = "key h\nwait 60\n" + keypad_clicks(demogen::kDemoMasterCode) + "wait 60\n";
const std::string kYes = "wait 100\nkey a\n";
const std::string kNo = "wait 100\nkey n\n";

// A slot is a place in the list and not a field number. Fields 0 to 5 fill slots 0 to 5, so here
// the two agree; the 18 pairs that start at field 6 use one slot each, which brings field 42 to
// slot 24.
constexpr int kSlotPracD1h = 6;   // field 6, minutes partner 7
constexpr int kSlotPrFondD = 24;  // field 42, no partner

class DbfStructureScreen : public dbf_test::DbfDirTest {
protected:
    void SetUp() override {
        DbfDirTest::SetUp();
        demogen::Options o;
        o.skip = {"codes", "workers", "passages", "settings", "sums", "fund", "period"};
        generate(o);
        dbf_test::write_code_files();
        create_dbf_cfg();  // the master from the built-in table
        // The bytes of the untouched file, against which the tests compare what the editor wrote.
        master = bytes_of("DBF.CFG");
        ASSERT_EQ(master.size(), static_cast<size_t>(kDbfCfgFileSize));
        ASSERT_EQ(gfx::init_graphics(), 0);
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        update_clock();
        gfx::set_viewport(0, 0, 639, 479, true);
        gfx::set_fill_style(gfx::SOLID_FILL, 3);
        // Colour 3 covers the screen before the editor opens, so the test of leaving can tell
        // redrawn areas from untouched ones.
        gfx::bar(0, 0, 639, 479);
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        hint_context = 7;
        frame_outer_outline = frame_inner_outline = 1;
        memory_display_on = 0;
        set_default_messages();
    }
    void TearDown() override {
        fail_next_area_allocations(0);
        plat::stop_backend();
        // The handler and the clock are global settings, so both are put back for the tests that
        // follow.
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        gfx::close_graphics();
        DbfDirTest::TearDown();
    }
    void run(const std::string& text) {
        // Pictures taken by the script go to the test's directory, where snap() reads them. If the
        // script ends too early the exception skips the last line here, and TearDown stops the
        // backend.
        plat::start_headless(text, dir_.path());
        edit_dbf_structure();
        plat::stop_backend();
    }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
    static char flag_in(const std::vector<std::uint8_t>& cfg, int field) {
        // The flag is byte 27 of a field's record, X for exported and - for left out.
        return static_cast<char>(cfg[static_cast<size_t>(field) * kDbfCfgRecSize + 27]);
    }
    std::vector<std::uint8_t> master;
};

TEST_F(DbfStructureScreen, MarkersToggleWithTheirMinutesAndAreWritten) {
    run(kUnlock + click_marker(kSlotPracD1h) + click_marker(kSlotPrFondD) + "snap toggled\nkey esc\n" + kYes);
    const std::vector<std::uint8_t> cfg = bytes_of("DBF.CFG");
    ASSERT_EQ(cfg.size(), static_cast<size_t>(kDbfCfgFileSize));
    EXPECT_EQ(flag_in(cfg, 6), '-');
    EXPECT_EQ(flag_in(cfg, 7), '-');   // prac_d_1m follows its hours
    EXPECT_EQ(flag_in(cfg, 42), '-');
    EXPECT_EQ(flag_in(cfg, 43), 'X');  // pr_fond_h is a field of its own
    // Counts changed records apart from the three that were toggled, comparing them whole, so a
    // damaged name or length would show as well.
    int differ = 0;
    for (int i = 0; i < kDbfFieldCount; ++i)
        if (i != 6 && i != 7 && i != 42) differ += std::memcmp(&cfg[i * kDbfCfgRecSize], &master[i * kDbfCfgRecSize], kDbfCfgRecSize) != 0;
    EXPECT_EQ(differ, 0);

    const Snapshot s = snap("toggled");
    EXPECT_TRUE(shows_text(s.pixels.data(), 21, 218, 39, 236, 27, 222, "-", 0, 15));
    EXPECT_TRUE(shows_text(s.pixels.data(), 141, 218, 159, 236, 147, 222, "-", 0, 15));
    EXPECT_TRUE(shows_text(s.pixels.data(), 21, 238, 39, 256, 27, 242, "X", 0, 15));
    EXPECT_EQ(hint_context, 7);
}

TEST_F(DbfStructureScreen, LockedEditorShowsDescriptionsAndChangesNothing) {
    // No unlocking in this script: the click on a marker must do nothing, while the click on a
    // name still shows the field's description.
    run(click_marker(kSlotPracD1h) + click_name(kSlotPrFondD) + "snap described\nkey esc\n");
    EXPECT_EQ(dbf_fields[6].flag, 'X');
    EXPECT_EQ(bytes_of("DBF.CFG"), master);
    const Snapshot s = snap("described");
    EXPECT_TRUE(shows_text(s.pixels.data(), 283, 69, 527, 83, 285, 71, "Pocet pracovnich dnu mesice", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 21, 218, 39, 236, 27, 222, "X", 0, 15));
}

TEST_F(DbfStructureScreen, ClickOnAnEmptyRowChangesNothingAndAsksNothing) {
    // The list fills slots 0 to 75, so 80 and 89 are empty. The script holds no answer: if the
    // editor asked to save, the input would run out and the test would fail.
    run(kUnlock + click_marker(89) + click_marker(80) + "key esc\n");
    EXPECT_EQ(bytes_of("DBF.CFG"), master);
}

TEST_F(DbfStructureScreen, CancelledQuestionStaysAndAsksAgain) {
    // The first Esc brings up the question, the second cancels it and the third brings it up
    // again, to be answered with no.
    run(kUnlock + click_marker(kSlotPracD1h) + "key esc\nwait 100\nkey esc\nsnap still\nkey esc\n" + kNo);
    EXPECT_EQ(snap("still").at(20, 300), 15);  // the marker strip still there
    // Answered no: the table is read back from the file.
    EXPECT_EQ(dbf_fields[6].flag, 'X');
    EXPECT_EQ(dbf_fields[7].flag, 'X');
    EXPECT_EQ(bytes_of("DBF.CFG"), master);
}

TEST_F(DbfStructureScreen, ArrivalCodesAreNeverExportedOnceLoaded) {
    // A master that says the arrival's fields are exported.
    std::vector<std::uint8_t> cfg = master;
    // Both the hours and the minutes field are set to X, since loading has to turn both back.
    cfg[static_cast<size_t>(dbf_code_hours_field(1)) * kDbfCfgRecSize + 27] = 'X';
    cfg[static_cast<size_t>(dbf_code_hours_field(1) + 1) * kDbfCfgRecSize + 27] = 'X';
    testing_support::write_bytes(path("DBF.CFG"), cfg);
    run("key esc\n");
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(1)].flag, '-');
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(1) + 1].flag, '-');
    for (const dbf_list_slot& s : dbf_field_list) EXPECT_NE(s.field, dbf_code_hours_field(1));
}

TEST_F(DbfStructureScreen, StopIconLeavesAndMonthModeWritesTheMonthCopy) {
    month_scope = 'U';
    // With the month scope set, this writes a second file into the month's directory and leaves
    // the master alone.
    create_dbf_cfg();
    const std::vector<std::uint8_t> month_copy = bytes_of("2026\\03\\DBF.CFG");
    ASSERT_EQ(month_copy.size(), static_cast<size_t>(kDbfCfgFileSize));
    // Leaves by a click on the stop icon instead of Esc; the question about saving comes up in the
    // same way.
    run(kUnlock + click_marker(kSlotPrFondD) + "click 612 76\n" + kYes);
    EXPECT_EQ(flag_in(bytes_of("2026\\03\\DBF.CFG"), 42), '-');
    EXPECT_EQ(bytes_of("DBF.CFG"), master);
}

TEST_F(DbfStructureScreen, LeavingRedrawsTheWorkAreaAndTheTopBar) {
    run("key esc\n");
    // SetUp painted both points in colour 3, so 1 and 7 can come from nothing but the redrawing.
    EXPECT_EQ(gfx::get_pixel(300, 300), 1);
    EXPECT_EQ(gfx::get_pixel(300, 75), 7);
    EXPECT_EQ(hint_context, 7);
}

}  // namespace
