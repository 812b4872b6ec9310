// Fund of working time and holidays: the byte layouts of "FPD.DAT",
// "FPD5.DAT" and "SVATKY.DAT", the loaders' missing and short files, the
// missing-"FPD5.DAT" repair, the durable writers and the fund-type rule.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "settings/fund.h"
#include "settings/fund_fixture.h"
#include "support/test_support.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, so -30 (0xFFE2) becomes E2 FF. Masking after the shift keeps the sign
// bits of a negative value inside one byte.
void put_i16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Weekday 4 (Thursday), month m's fund 9600 + m (month 12: -30, a negative
// value must survive).
Bytes hand_fpd() {
    // 2 bytes of weekday and 12 funds of 2 bytes make 26 bytes, so January's fund starts at offset
    // 2 and December's at 24.
    Bytes b;
    put_i16(b, 4);
    for (int m = 1; m <= 12; ++m) put_i16(b, m == 12 ? -30 : 9600 + m);
    return b;
}
// Fund k (2..5) of month m: 1000 k + m.
Bytes hand_fpd5() {
    // The fund is the outer loop and the month the inner one: 4 * 12 * 2 = 96 bytes. The value
    // 3005 (fund 3, May) is number 12 + 4 from zero and stands at offset 32.
    Bytes b;
    for (int k = 2; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m) put_i16(b, 1000 * k + m);
    return b;
}
// 1 January, 24 December and the byte behind February's 28th day marked;
// 31 April (a day no month has) holds '?'.
Bytes hand_svatky() {
    // 12 rows of 31 bytes, one row per month whatever its length; a day stands at 31 * (month - 1)
    // + (day - 1). So 24 December is 31 * 11 + 23 = 364. The marks on days that do not exist must
    // survive loading and saving unchanged.
    Bytes b(372, ' ');
    b[0] = 'x';
    b[31 * 11 + 23] = 'x';
    b[31 * 1 + 28] = 'x';
    b[31 * 3 + 30] = '?';
    return b;
}

using fund_fixture::select_nothing;
using fund_fixture::select_period;

// The base class clears the calendar and the period around each test; the helpers here add the
// three files and the check of a message box.
class FundTest : public fund_fixture::FundCalendarTest {
protected:
    // Makes the year directory when needed and writes all three files, so a second call for the
    // same year also undoes whatever a test did to them.
    void write_year(int year, const Bytes& fpd, const Bytes& fpd5, const Bytes& svatky) {
        const std::string y = std::to_string(year);
        std::filesystem::create_directories(path(y));
        write_bytes(path(y + "/FPD.DAT"), fpd);
        write_bytes(path(y + "/FPD5.DAT"), fpd5);
        write_bytes(path(y + "/SVATKY.DAT"), svatky);
    }
    // The range check guards the indexing below it, but an ASSERT leaves this helper and not the
    // test that called it. Tests that depend on the exact number of boxes therefore check
    // boxes.size() themselves.
    void expect_box(std::size_t i, const char* t1, const char* t2, const char* t3, const char* func) {
        ASSERT_LT(i, boxes.size());
        EXPECT_EQ(boxes[i].text1, t1);
        EXPECT_EQ(boxes[i].text2, t2);
        EXPECT_EQ(boxes[i].text3, t3);
        EXPECT_EQ(boxes[i].func, func);
        EXPECT_EQ(boxes[i].icon, "ico\\piesok.ico");
    }
};

}  // namespace

// Loader, encoders and savers are each held against the hand-made bytes and not just against each
// other, so the same layout mistake in reading and writing cannot cancel out.
TEST_F(FundTest, FixturesLoadIntoTheCalendarAndSaveBackByteForByte) {
    write_year(2026, hand_fpd(), hand_fpd5(), hand_svatky());
    select_period(2026, 0);  // the files need the year only

    EXPECT_EQ(load_fund_files(), 1);
    EXPECT_EQ(load_holiday_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(fund_calendar.first_weekday, 4);
    EXPECT_EQ(fund_calendar.fund[0], 9601);
    EXPECT_EQ(fund_calendar.fund[10], 9611);
    EXPECT_EQ(fund_calendar.fund[11], -30);
    EXPECT_EQ(fund_calendar.alt_fund[0][0], 2001);   // FOND-2, January
    EXPECT_EQ(fund_calendar.alt_fund[1][4], 3005);   // FOND-3, May
    EXPECT_EQ(fund_calendar.alt_fund[3][11], 5012);  // FOND-5, December
    EXPECT_EQ(fund_calendar.holidays[0][0], 'x');
    EXPECT_EQ(fund_calendar.holidays[11][23], 'x');
    EXPECT_EQ(fund_calendar.holidays[1][28], 'x');
    EXPECT_EQ(fund_calendar.holidays[3][30], '?');
    EXPECT_EQ(fund_calendar.holidays[0][1], ' ');

    // The encoders work on the record in memory alone; -30, the '?' and the mark behind 28
    // February must come back as the same bytes.
    EXPECT_EQ(encode_fpd_file(fund_calendar), hand_fpd());
    EXPECT_EQ(encode_fpd5_file(fund_calendar), hand_fpd5());
    EXPECT_EQ(encode_svatky_file(fund_calendar), hand_svatky());

    // With the files gone, the bytes read below can come from nothing but the two savers.
    for (const char* f : {"2026/FPD.DAT", "2026/FPD5.DAT", "2026/SVATKY.DAT"}) std::filesystem::remove(path(f));
    save_fund_files();
    save_holiday_file();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(path("2026/FPD.DAT")), hand_fpd());
    EXPECT_EQ(read_bytes(path("2026/FPD5.DAT")), hand_fpd5());
    EXPECT_EQ(read_bytes(path("2026/SVATKY.DAT")), hand_svatky());
    for (const char* f : {"2026\\FPD.DAT", "2026\\FPD5.DAT", "2026\\SVATKY.DAT"})
        EXPECT_NE(plat::file_attributes(f) & plat::ATTR_HIDDEN, 0) << f;
}

// Without "FPD5.DAT" the load writes one full of zeros but still reports -1, with no box. A caller
// therefore sees one failed load, and the next one gives 1.
TEST_F(FundTest, MissingAlternativeFundsAreWrittenAndTheNextLoadSucceeds) {
    std::filesystem::create_directories(path("2025"));
    write_bytes(path("2025/FPD.DAT"), hand_fpd());
    select_period(2025, 3);

    EXPECT_EQ(load_fund_files(), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(path("2025/FPD.DAT")), hand_fpd());
    EXPECT_EQ(read_bytes(path("2025/FPD5.DAT")), Bytes(96, 0));
    EXPECT_EQ(fund_calendar.fund[0], 9601);  // the values just read stay

    // Emptying the record makes sure that the weekday and the funds checked next come from the
    // files and not from the first load.
    fund_calendar = fund_calendar_record{};
    EXPECT_EQ(load_fund_files(), 1);
    EXPECT_EQ(fund_calendar.first_weekday, 4);
    EXPECT_EQ(fund_calendar.fund[11], -30);
    // Zeros are valid fund values here: the repaired file loads as a complete one.
    for (const auto& row : fund_calendar.alt_fund)
        for (std::int16_t f : row) EXPECT_EQ(f, 0);
    EXPECT_TRUE(boxes.empty());
}

// A missing file is no error for the operator: the loaders return -1 without a box, and the
// calendar must not keep the values of the year shown before.
TEST_F(FundTest, MissingFilesOrYearGiveClearedValuesSilently) {
    std::filesystem::create_directories(path("2026"));
    struct Case {
        int year;  // 0: no year selected
        const char* what;
    };
    for (const Case& c : {Case{2026, "empty year directory"}, Case{2024, "no year directory"}, Case{0, "no year"}}) {
        SCOPED_TRACE(c.what);
        if (c.year)
            select_period(c.year, 1);
        else
            select_nothing();
        // Values left over from another year; each must be gone after the failed loads. Holidays
        // are cleared to blanks, the numbers to 0.
        fund_calendar.first_weekday = 3;
        fund_calendar.fund[5] = 77;
        fund_calendar.alt_fund[2][2] = 88;
        std::memset(fund_calendar.holidays, 'x', sizeof fund_calendar.holidays);
        EXPECT_EQ(load_fund_files(), -1);
        EXPECT_EQ(load_holiday_file(), -1);
        EXPECT_EQ(fund_calendar.first_weekday, 0);
        EXPECT_EQ(fund_calendar.fund[5], 0);
        EXPECT_EQ(fund_calendar.alt_fund[2][2], 0);
        for (const auto& month : fund_calendar.holidays)
            for (char ch : month) EXPECT_EQ(ch, ' ');
    }
    EXPECT_TRUE(boxes.empty());
    // The repair of "FPD5.DAT" depends on "FPD.DAT" having been read. In an empty year directory
    // neither file is made.
    EXPECT_FALSE(std::filesystem::exists(path("2026/FPD5.DAT")));
}

// Each file is cut by one byte. Unlike a missing file, a short one shows a box, and no part of
// what it still holds is taken over.
TEST_F(FundTest, ShortFilesShowTheirBoxAndClearWhatTheyHold) {
    select_period(2026, 1);
    const Bytes svatky = hand_svatky();
    const Bytes fpd = hand_fpd();
    const Bytes fpd5 = hand_fpd5();

    // "FPD.DAT" of 25 bytes.
    write_year(2026, Bytes(fpd.begin(), fpd.begin() + 25), hand_fpd5(), svatky);
    EXPECT_EQ(load_fund_files(), -1);
    expect_box(0, "CHYBA NACTENI SOUBORU", "FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD70");
    EXPECT_EQ(fund_calendar.first_weekday, 0);
    EXPECT_EQ(fund_calendar.fund[0], 0);
    // "FPD5.DAT" is complete in this round, yet its funds are 0 too: a failure in the first file
    // clears both sets.
    EXPECT_EQ(fund_calendar.alt_fund[0][0], 0);

    // "FPD5.DAT" of 95 bytes: the standard funds stay, the alternatives are cleared.
    boxes.clear();
    write_year(2026, hand_fpd(), Bytes(fpd5.begin(), fpd5.begin() + 95), svatky);
    EXPECT_EQ(load_fund_files(), -1);
    expect_box(0, "  CHYBA NACTENI SOUBORU", "ALTER. FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD71");
    EXPECT_EQ(fund_calendar.fund[0], 9601);
    EXPECT_EQ(fund_calendar.alt_fund[0][0], 0);
    // Row 3, month 10 is value number 46 from zero, at bytes 92 and 93, so it is whole within the
    // 95 bytes. It must still be 0, because a short file is dropped entirely.
    EXPECT_EQ(fund_calendar.alt_fund[3][10], 0);

    // "SVATKY.DAT" of 371 bytes.
    boxes.clear();
    write_year(2026, hand_fpd(), hand_fpd5(), Bytes(svatky.begin(), svatky.begin() + 371));
    // The marks set here show that the failed load blanks all 372 places and does not just leave
    // them alone.
    std::memset(fund_calendar.holidays, 'x', sizeof fund_calendar.holidays);
    EXPECT_EQ(load_holiday_file(), -1);
    expect_box(0, "  NARUSENY SOUBOR", "STATEM UZNANYCH SVATKU.", "  STLACTE LIB. KLAVESU", "FPD227");
    for (const auto& month : fund_calendar.holidays)
        for (char ch : month) EXPECT_EQ(ch, ' ');
}

// The savers do not make the year directory. One box per saver, not one per file, and the same
// boxes appear when no year is selected.
TEST_F(FundTest, SavingWithoutYearDirectoryWritesNothing) {
    select_period(2030, 1);
    save_fund_files();
    save_holiday_file();
    ASSERT_EQ(boxes.size(), 2u);
    expect_box(0, "V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", "FPD94");
    expect_box(1, "V DANEM ROKU A MESICI", " NEJSOU ZADNA DATA", "", "FPD264");
    EXPECT_FALSE(std::filesystem::exists(path("2030")));

    boxes.clear();
    select_nothing();
    save_fund_files();
    save_holiday_file();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].func, "FPD94");
    EXPECT_EQ(boxes[1].func, "FPD264");
}

// After a failed save the disk must hold the old file and the memory the operator's edits, so that
// saving can be tried again.
TEST_F(FundTest, FailedWritesKeepThePreviousFilesAndTheCalendar) {
    write_year(2026, hand_fpd(), hand_fpd5(), hand_svatky());
    select_period(2026, 1);
    // One value of each kind is changed from the fixtures, so old and new bytes differ in all
    // three files.
    fund_calendar.first_weekday = 1;
    fund_calendar.fund[0] = 1;
    fund_calendar.alt_fund[0][0] = 2;
    fund_calendar.holidays[5][5] = 'x';
    const fund_calendar_record edited = fund_calendar;

    struct Case {
        const char* what;
        int fault;  // 1 first write short, 2 second write short, 3 renames fail
        void (*save)();
        std::vector<std::string> funcs;
        // The two fund files are replaced one after the other, not together: when the second write
        // fails, "FPD.DAT" is already new while "FPD5.DAT" stays old.
        bool fpd_replaced;
    };
    // Where the first fund file fails, "FPD118" is the sole box and "FPD5.DAT" keeps its old
    // bytes, so the save stops there and does not go on to the second file.
    const Case cases[] = {
        {"standard funds", 1, save_fund_files, {"FPD118"}, false},
        {"alternative funds", 2, save_fund_files, {"FPD119"}, true},
        {"holidays", 1, save_holiday_file, {"FPD289"}, false},
        {"funds, no rename", 3, save_fund_files, {"FPD118"}, false},
        {"holidays, no rename", 3, save_holiday_file, {"FPD289"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case with the failing second write leaves a new "FPD.DAT", so the files are put back
        // before each round.
        write_year(2026, hand_fpd(), hand_fpd5(), hand_svatky());
        boxes.clear();
        plat::fault_reset();
        if (c.fault == 1) plat::fault_fail_nth_write(1);
        if (c.fault == 2) plat::fault_fail_nth_write(2);
        if (c.fault == 3) plat::fault_fail_renames(true);
        c.save();
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), c.funcs.size());
        for (std::size_t i = 0; i < c.funcs.size(); ++i) EXPECT_EQ(boxes[i].func, c.funcs[i]);
        EXPECT_EQ(read_bytes(path("2026/FPD.DAT")), c.fpd_replaced ? encode_fpd_file(edited) : hand_fpd());
        EXPECT_EQ(read_bytes(path("2026/FPD5.DAT")), hand_fpd5());
        EXPECT_EQ(read_bytes(path("2026/SVATKY.DAT")), hand_svatky());
        EXPECT_EQ(std::memcmp(&fund_calendar, &edited, sizeof edited), 0);
    }
    // The boxes of the last round, the holidays without rename, are still there and give the full
    // texts to compare.
    expect_box(0, "CHYBA ZAPISU DO SOUBORU", "STATEM UZNANYCH SVATKU.", "ASI MALO MISTA NA DISKU.", "FPD289");

    boxes.clear();
    plat::fault_fail_nth_write(1);
    save_fund_files();
    expect_box(0, "CHYBA ZAPISU DO SOUBORU", "FODNU PRACOVNI DOBY.", "ASI MALO MISTA NA DISKU", "FPD118");
    boxes.clear();
    plat::fault_fail_nth_write(2);
    save_fund_files();
    expect_box(0, "CHYBA ZAPISU DO SOUBORU", "ALTER. FODNU PRACOVNI DOBY.", "ASI MALO MISTA NA DISKU", "FPD119");

    // Files that cannot be created at all.
    plat::fault_reset();
    boxes.clear();
    plat::fault_fail_create("2026\\FPD.DAT");
    save_fund_files();
    plat::fault_reset();
    plat::fault_fail_create("2026\\FPD5.DAT");
    // "FPD.DAT" is written normally this time, so the save gets as far as "FPD5.DAT". The boxes
    // pile up over the three saves and are checked by index.
    save_fund_files();
    plat::fault_reset();
    plat::fault_fail_create("2026\\SVATKY.DAT");
    save_holiday_file();
    plat::fault_reset();
    ASSERT_EQ(boxes.size(), 3u);
    expect_box(0, "Chyba vytvoreni souboru", "fondu pracovni doby.", "ASI MALO MISTA NA DISKU", "FPD105");
    expect_box(1, "Chyba vytvoreni souboru", "alter. fondu pracovni doby.", "ASI MALO MISTA NA DISKU", "FPD106");
    expect_box(2, "CHYBA VYTVORENI SOUBORU", "STATEM UZNANYCH SVATKU.", "ASI MALO MISTA NA DISKU.", "FPD273");
}

// Type 1 is the standard fund and type k from 2 to 5 is row k - 2 of alt_fund. Types outside that
// range must not become an index: 255 would give row 253 of a table with four.
TEST_F(FundTest, FundTypeRuleNeverReachesPastTheAlternativeFunds) {
    for (int m = 1; m <= 12; ++m) {
        fund_calendar.fund[m - 1] = static_cast<std::int16_t>(100 + m);
        // The value names its own source: 3005 can only be type 3 in May, so a wrong row or month
        // shows in the number.
        for (int k = 0; k < 4; ++k) fund_calendar.alt_fund[k][m - 1] = static_cast<std::int16_t>(1000 * (k + 2) + m);
    }
    struct Case {
        int type, month, fund;
    };
    // The month is checked for every type: 0, 13 and -5 give a fund of 0, also where the type
    // itself is valid.
    const Case cases[] = {
        {1, 1, 101},  {1, 12, 112},  {2, 1, 2001},  {3, 5, 3005}, {4, 7, 4007}, {5, 12, 5012},
        // Types a damaged settings record may hold: the standard fund.
        {0, 3, 103},  {-1, 3, 103},  {6, 3, 103},   {255, 12, 112}, {-32768, 1, 101},
        // No month: nothing.
        {1, 0, 0},    {3, 13, 0},    {2, -5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(month_fund_of_type(c.type, c.month), c.fund) << c.type << "/" << c.month;
    for (int t = -2; t <= 7; ++t) EXPECT_EQ(is_valid_fund_type(t), t >= 1 && t <= 5) << t;
}
