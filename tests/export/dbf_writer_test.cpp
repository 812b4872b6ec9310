// The DBF export file: header, descriptors, records and end byte checked
// byte for byte; the field texts; the per-shift, holiday and overtime sums;
// the failures of a job.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dbf_fixture.h"
#include "export/dbf_config.h"
#include "export/dbf_writer.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/state.h"

using dbf_test::DbfDirTest;
using testing_support::write_bytes;

namespace {

// Low byte first, as the DBF header stores its numbers: 443 (0x01BB) becomes BB 01. The braces
// build a string of exactly two characters, so a zero byte stays in it.
std::string le16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

TEST(DbfTexts, NumbersNamesAndCodes) {
    struct Num {
        long value;
        int length;
        const char* want;
    } nums[] = {
        {2026, 4, "2026"}, {3, 2, " 3"},       {-1, 4, "  -1"},      {-30, 3, "-30"},
        {100000, 7, " 100000"}, {0, 2, " 0"},  {999, 3, "999"},      {-99, 3, "-99"},
        {5, 0, ""},
        // Too wide: the whole field is '*', never the first characters
        // (1234 would read as 123, -100 as -10, -40 minutes as -4).
        {1234, 3, "***"}, {-100, 3, "***"}, {-40, 2, "**"}, {1092, 3, "***"},
        {10000000, 7, "*******"}, {-1000, 4, "****"},
    };
    for (const Num& n : nums) {
        // Numbers stand right-aligned with leading blanks and the minus sign takes one of the
        // places: -30 fills 3 characters, -100 needs 4 and turns to stars.
        EXPECT_EQ(dbf_number_text(n.value, n.length), n.want) << n.value;
        if (n.length > 0) {
            // Length 0 is left out: its empty text holds no star, so the comparison would demand
            // that 5 fits into no characters at all.
            EXPECT_EQ(dbf_number_fits(n.value, n.length), std::string(n.want).find('*') == std::string::npos) << n.value;
        }
    }
    // Unlike numbers, texts start at the left, are filled with blanks and are cut at the field's
    // end without any mark.
    EXPECT_EQ(dbf_text_field("JAN", 6), "JAN   ");
    EXPECT_EQ(dbf_text_field("NOVAKOVA", 4), "NOVA");
    EXPECT_EQ(dbf_text_field("", 2), "  ");
    // Eight bytes give 24 characters, two lowercase hex digits each with a separator in front. The
    // first separator is a blank, the others are dashes.
    const std::uint8_t code[8] = {0x01, 0xAB, 0x00, 0xFF, 0x10, 0x09, 0xC3, 0x7E};
    EXPECT_EQ(dbf_personal_code_text(code), " 01-ab-00-ff-10-09-c3-7e");
    const std::uint8_t none[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(dbf_personal_code_text(none), " ff-ff-ff-ff-ff-ff-ff-ff");
}

TEST(DbfTexts, OverflowSummaryNamesWhatFitsAndCountsTheRest) {
    // k3m overflows for both workers but is to be named once, so the four entries give three
    // distinct fields.
    std::vector<dbf_overflow> list = {{1, 110005, {"pre_dal_h", "k3m"}}, {2, 120007, {"k3m", "svat_z_1m"}}};
    std::string fields, workers;
    EXPECT_EQ(dbf_overflow_summary(list, 60, fields, workers), "CISLA NEVESLA DO POLI (*): 2 PRAC.");
    EXPECT_EQ(fields, "POLE: pre_dal_h k3m svat_z_1m");
    EXPECT_EQ(workers, "EV.C.: 110005 120007");
    // Narrow lines: as many names as fit with the count of the others.
    struct Case {
        std::size_t width;
        const char* fields;
        const char* workers;
    } cases[] = {
        {20, "POLE: pre_dal_h +2", "EV.C.: 110005 120007"},
        {19, "POLE: pre_dal_h +2", "EV.C.: 110005 +1"},
        {10, "POLE: +3", "EV.C.: +2"},
    };
    // At width 20 "EV.C.: 110005 120007" fits exactly with its 20 characters; at 19 the second
    // number gives way to "+1". The "+n" has to fit as well: "POLE: pre_dal_h k3m +1" would take
    // 22, so k3m is only counted. At width 10 no name fits and just the count is left.
    for (const Case& c : cases) {
        dbf_overflow_summary(list, c.width, fields, workers);
        EXPECT_EQ(fields, c.fields) << c.width;
        EXPECT_EQ(workers, c.workers) << c.width;
        EXPECT_LE(fields.size(), std::max<std::size_t>(c.width, 8));
    }
}

// Prepares the global tables that a record is computed from: codes, calendar, month records, code
// sums and two workers of centre 3 in March 2026. No DBF.CFG is written here; a test that wants
// records calls export_only or export_all first.
class DbfWriter : public DbfDirTest {
protected:
    void SetUp() override {
        DbfDirTest::SetUp();
        // Has to follow the base SetUp, which sets the scope back to 0.
        month_scope = 'U';
        // The codes as the closing screen loads them: code 1 is the arrival.
        read_kodydpc_file();
        read_kodyd_file();
        copy_code_table();
        // March 2026: the 1st is a Sunday; the 2nd (a Monday) is a holiday.
        fund_calendar = fund_calendar_record{};
        // Weekdays count from 0 for Sunday. January and February 2026 have 59 days, which is 3
        // more than whole weeks, so 4 + 3 = 7 brings 1 March back to 0.
        fund_calendar.first_weekday = 4;  // 1 January 2026, a Thursday
        for (auto& m : fund_calendar.holidays) std::memset(m, ' ', sizeof m);
        // Month and day both count from zero here: [2][1] is 2 March.
        fund_calendar.holidays[2][1] = 'x';
        // The weekend and holiday sums rest on this calendar, so a wrong weekday stops the test
        // here instead of showing up as wrong sums later.
        ASSERT_EQ(get_day_of_week(1), 0);
        ASSERT_EQ(get_day_of_week(7), 6);
        // These tables are globals shared by all tests; without the clearing, the records and sums
        // of one test would count in the next.
        for (sx_entry& r : month_records) r = empty_sx_entry();
        for (std::int16_t& s : code_sums) s = 0;
        for (int w = 0; w < 2; ++w) {
            worker_table[w] = empty_worker_entry(static_cast<std::int16_t>(w + 1));
            worker_settings[w] = default_worker_settings();
            worker_sums[w] = sums_entry{};
        }
        worker_table[0].personal_number = 100000;
        dbf_test::set_chars(worker_table[0].first_name, sizeof worker_table[0].first_name, "JAN");
        dbf_test::set_chars(worker_table[0].surname, sizeof worker_table[0].surname, "NOVAK");
        const std::uint8_t chip[8] = {0x01, 0xAB, 2, 3, 4, 5, 6, 7};
        std::memcpy(worker_table[0].personal_code, chip, 8);
        // The chip code of this worker stays as empty_worker_entry leaves it; the byte-for-byte
        // test expects it as eight ff.
        worker_table[1].personal_number = 42;
        dbf_test::set_chars(worker_table[1].first_name, sizeof worker_table[1].first_name, "EVA");
        dbf_test::set_chars(worker_table[1].surname, sizeof worker_table[1].surname, "DLOUHA-KRATKA");
        worker_count = 2;
    }
    void TearDown() override {
        // Ends a job that a failed assertion may have left open, before the base class resets the
        // fields and takes down the directory.
        abort_dbf_file();
        DbfDirTest::TearDown();
    }
    // Writes the month's configuration with only the given fields exported.
    static void export_only(const std::vector<int>& fields) {
        reset_dbf_fields();
        // The reset brings back names and lengths, then '-' takes every field out and 'X' puts the
        // chosen ones back. Setting the flags in memory is not enough: the job needs them in the
        // month's DBF.CFG and gives -1 without that file.
        for (dbf_field& f : dbf_fields) f.flag = '-';
        for (int i : fields) dbf_fields[i].flag = 'X';
        write_bytes("2026/03/DBF.CFG", encode_dbf_cfg(dbf_fields));
    }
    // The flags stay as reset_dbf_fields sets them, which exports all 150 fields.
    static void export_all() {
        reset_dbf_fields();
        write_bytes("2026/03/DBF.CFG", encode_dbf_cfg(dbf_fields));
    }
    // Fills two neighbouring records, the arrival at index at and its departure right behind it,
    // so callers move on by 2. Worked and excused minutes go to the arrival only; time and leave
    // are minutes of the day, 330 being 5:30.
    static void arrival(int at, int day, int worked, int excused = 0, int shift = 1, int time = 0, int leave = 0,
                        int leave_code = 2) {
        sx_entry& a = month_records[at];
        a.day = static_cast<std::uint8_t>(day);
        a.code = 1;
        a.worked = static_cast<std::int16_t>(worked);
        a.excused = static_cast<std::int16_t>(excused);
        a.shift = static_cast<std::int16_t>(shift);
        a.evaluated_time = static_cast<std::int16_t>(time);
        sx_entry& d = month_records[at + 1];
        d.day = static_cast<std::uint8_t>(day);
        d.code = static_cast<std::uint8_t>(leave_code);
        d.shift = static_cast<std::int16_t>(shift);
        d.evaluated_time = static_cast<std::int16_t>(leave);
    }
    static std::string file(const char* name = "dbf3.dbf") {
        auto b = bytes_of(std::string("2026\\03\\") + name);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(DbfWriter, TwoWorkersByteForByte) {
    // rok, ev_c., meno, str, pre_min_h, pre_min_m, the hours of code 3, kodp.
    export_only({0, 2, 3, 5, 47, 48, dbf_code_hours_field(3), kDbfKodpField});
    // Minutes are split into hours and a rest that both carry the sign: -90 gives -1 and -30, 125
    // gives 2 and 5.
    worker_sums[0].carried_balance = -90;
    worker_sums[1].carried_balance = 125;
    begin_dbf_job("dbf3.dbf  ");
    code_sums[2] = -32000;  // code 3: -533 hours, wider than its 3 characters
    ASSERT_EQ(write_dbf_record(0), 1);
    // The sums by code are not kept per worker; a record takes what stands here when it is
    // written, so the value is changed between the two calls.
    code_sums[2] = 480;
    ASSERT_EQ(write_dbf_record(1), 1);
    EXPECT_EQ(dbf_job_records(), 2u);
    EXPECT_FALSE(plat::file_exists("2026\\03\\dbf3.dbf"));  // not in place before the end
    finish_dbf_file();
    EXPECT_EQ(output_control.fd, -1);

    // The record's leading 1 is the deletion mark. The header takes 32 bytes, 32 more for each
    // field and 2 closing bytes: 32 * 8 + 34 = 290. Its first four bytes are expected as
    // constants, so the file does not depend on the day of the export.
    const int n = 8, record = 1 + 4 + 7 + 20 + 2 + 4 + 3 + 3 + 24;  // 68
    // Byte 29: the language driver of code page 437.
    std::string want = std::string("\x03\x62\x0A\x1C", 4) + le32(2) + le16(32 * n + 34) + le16(record) +
                       std::string(17, '\0') + '\x01' + std::string(2, '\0');
    // One descriptor is 11 + 1 + 4 + 1 + 15 = 32 bytes: name filled with zeros, type, four zeros,
    // length, fifteen zeros.
    auto descriptor = [](const std::string& name, char type, int length) {
        std::string d = name;
        d.resize(11, '\0');
        return d + type + std::string(4, '\0') + static_cast<char>(length) + std::string(15, '\0');
    };
    want += descriptor("rok", 'N', 4) + descriptor("ev_c.", 'C', 7) + descriptor("meno", 'C', 20) +
            descriptor("str", 'N', 2) + descriptor("pre_min_h", 'N', 4) + descriptor("pre_min_m", 'N', 3) +
            descriptor("k3h", 'N', 3) + descriptor("kodp", 'C', 24);
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    want += std::string("\x0D\x00", 2);
    ASSERT_EQ(want.size(), 32u * n + 34);
    // The blank in front marks a record that is not deleted. The personal number is a text field,
    // yet it stands right-aligned in its 7 characters.
    want += " 2026" + std::string(" 100000") + "JAN" + std::string(17, ' ') + " 3" + "  -1" + "-30" + "***" +
            " 01-ab-02-03-04-05-06-07";
    want += " 2026" + std::string("     42") + "EVA" + std::string(17, ' ') + " 3" + "   2" + "  5" + "  8" +
            " ff-ff-ff-ff-ff-ff-ff-ff";
    want += '\x1A';
    // The code field keeps the name the configuration file gives it; the
    // second worker has no chip code.
    EXPECT_EQ(file(), want);
    // 290 + 2 * 68 + 1 = 427 bytes; the last one is the end byte 0x1A.
    EXPECT_EQ(file().size(), static_cast<std::size_t>(32 * n + 34 + 2 * record + 1));
    int attr = plat::file_attributes("2026\\03\\dbf3.dbf");
    EXPECT_EQ(attr & plat::ATTR_HIDDEN, 0);
    EXPECT_TRUE(boxes.empty());
    // The first worker's code field is the job's one overflow.
    ASSERT_EQ(dbf_job_overflows().size(), 1u);
    EXPECT_EQ(dbf_job_overflows()[0].personal_number, 100000);
    EXPECT_EQ(dbf_job_overflows()[0].centre, 3);
    EXPECT_EQ(dbf_job_overflows()[0].fields, std::vector<std::string>{"k3h"});
}

TEST_F(DbfWriter, AllFieldsAndNoField) {
    export_all();
    begin_dbf_job("all.dbf");
    ASSERT_EQ(write_dbf_record(0), 1);
    finish_dbf_file();
    std::string all = file("all.dbf");
    // Bytes 8 to 11 hold the header size, 32 * 150 + 34 = 4834, and the record size of 443.
    EXPECT_EQ(all.substr(8, 4), le16(4834) + le16(443));
    ASSERT_EQ(all.size(), 4834u + 443 + 1);
    EXPECT_EQ(all.substr(4832, 2), std::string("\x0D\x00", 2));
    // A name longer than ten characters would be cut: the longest built-in
    // names are nine, so every descriptor name ends in zero bytes.
    EXPECT_EQ(all.substr(32 + 32 * 6, 11), std::string("prac_d_1h\0\0", 11));

    // With no field chosen a record is just its deletion mark, so the record size is 1 and two
    // workers leave two blanks before the end byte.
    export_only({});
    begin_dbf_job("none.dbf");
    ASSERT_EQ(write_dbf_record(0), 1);
    ASSERT_EQ(write_dbf_record(1), 1);
    finish_dbf_file();
    EXPECT_EQ(file("none.dbf"), std::string("\x03\x62\x0A\x1C", 4) + le32(2) + le16(34) + le16(1) +
                                    std::string(17, '\0') + '\x01' + std::string(2, '\0') +
                                    std::string("\x0D\x00", 2) + "  \x1A");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DbfWriter, ShiftHolidayAndOvertimeSums) {
    export_all();
    worker_settings[0].start_fixed1 = 360;  // 6:00 - 14:00
    worker_settings[0].end_fixed1 = 840;
    worker_settings[0].start_fixed2 = 840;  // 14:00 - 22:00
    worker_settings[0].end_fixed2 = 1320;
    // 10110 minutes: 21 days of 480, or 168 hours, and 30 minutes over in either reading.
    worker_settings[0].month_fund = 21 * 480 + 30;
    // The monthly totals come from here and not from the month records: 600 + 45 gives the 10
    // hours 45 minutes of zapocte, whatever the arrivals below add up to.
    worker_sums[0].worked = 600;
    worker_sums[0].excused = 45;
    worker_sums[0].carried_balance = -59;
    worker_sums[0].balance = 61;
    int at = 0;
    arrival(at, 1, 300), at += 2;                        // Sunday
    arrival(at, 2, 480, 60), at += 2;                    // holiday Monday
    arrival(at, 2, 0, -30), at += 2;                     // holiday, negative excused
    arrival(at, 3, 480, 30, 1, 330, 900), at += 2;       // Tuesday: 30 before, 60 after
    arrival(at, 3, 120, -15, 2, 840, 1330), at += 2;     // shift 2: 10 after, excused not counted
    arrival(at, 4, 0, 480, 1, 300, 900), at += 2;        // no worked minutes: no overtime
    arrival(at, 7, 240, 0, 3), at += 2;                  // Saturday, shift 3
    arrival(at, 8, 100, 0, 4), at += 2;                  // shift 4 counts nowhere
    month_records[at].day = 9;                           // a departure alone is no arrival
    month_records[at].code = 2;
    month_records[at].worked = 999;
    at += 2;                                             // the record between stays empty: day 0 ends
    arrival(at, 10, 999);
    begin_dbf_job("sums.dbf");
    ASSERT_EQ(write_dbf_record(0), 1);
    // Hours and minutes of one sum are neighbouring fields. Overtime of shift 1 is 360 - 330 = 30
    // before and 900 - 840 = 60 after, so 1 and 30. The holiday's excused minutes are 60 - 30 =
    // 30. A carried balance of -59 leaves 0 hours, and only the minutes show the sign.
    struct Case {
        const char* name;
        int index;
        int value;
    } cases[] = {
        {"prac_d_1h", 6, (480 + 30 + 480) / 60}, {"prac_d_1m", 7, (480 + 30 + 480) % 60},
        {"prac_d_2h", 8, 2},                      {"prac_d_2m", 9, 0},
        {"prac_d_3h", 10, 0},                     {"soboty_3h", 16, 4},
        {"soboty_1h", 12, 0},                     {"nedele_1h", 18, 5},
        {"svat_o_1h", 24, 8},                     {"svat_o_1m", 25, 0},
        {"svat_z_1h", 30, 0},                     {"svat_z_1m", 31, 30},
        {"presca_1h", 36, 1},                     {"presca_1m", 37, 30},
        {"presca_2h", 38, 0},                     {"presca_2m", 39, 10},
        {"pr_fond_d", 42, 21},                    {"pr_fond_h", 43, 168},
        {"pr_fond_m", 44, 30},                    {"zapocte_h", 45, 10},
        {"zapocte_m", 46, 45},                    {"pre_min_h", 47, 0},
        {"pre_min_m", 48, -59},                   {"pre_dal_h", 49, 1},
        {"pre_dal_m", 50, 1},
    };
    // The computed values stay in dbf_fields after the record is written, so they are read there
    // and not from the file.
    for (const Case& c : cases) {
        EXPECT_STREQ(dbf_fields[c.index].name, c.name);
        EXPECT_EQ(dbf_fields[c.index].value, c.value) << c.name;
    }

    // Weekend days count as working days for a worker with weekend rule 'K'.
    worker_settings[0].allow_weekend = 'K';
    // A second record in the same job: the sums must start from zero again, or the first pass
    // would be counted twice.
    ASSERT_EQ(write_dbf_record(0), 1);
    // Sunday's 300 minutes join the working days of shift 1 and Saturday's 240 those of shift 3,
    // leaving the weekend fields at 0. The 480 minutes of the holiday Monday stay out even now.
    EXPECT_EQ(dbf_fields[6].value * 60 + dbf_fields[7].value, 300 + 480 + 30 + 480);
    EXPECT_EQ(dbf_fields[10].value * 60 + dbf_fields[11].value, 240);
    EXPECT_EQ(dbf_fields[16].value, 0);
    EXPECT_EQ(dbf_fields[18].value, 0);
    finish_dbf_file();
}

TEST_F(DbfWriter, CodeFieldsAndStoredCorrection) {
    reset_dbf_fields();
    dbf_fields[51].value = -3;  // kor_sal_h: exported as the configuration holds it
    write_bytes("2026/03/DBF.CFG", encode_dbf_cfg(dbf_fields));
    // The same table holds days for one code and minutes for another. Code 3 with -75 is split
    // into -1 hour and -15 minutes, while the 3 of code 2 is not divided.
    code_sums[1] = 3;      // code 2: days
    code_sums[2] = -75;    // code 3
    current_centre = 12;
    begin_dbf_job("c.dbf");
    ASSERT_EQ(write_dbf_record(0), 1);
    // The record fills the computed fields but must leave this one as it was loaded from DBF.CFG.
    EXPECT_EQ(dbf_fields[51].value, -3);
    // Code 2 counts days: 3 days stand whole in its first field.
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(2)].value, 3);
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(2) + 1].value, 0);
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(3)].value, -1);
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(3) + 1].value, -15);
    EXPECT_EQ(dbf_fields[5].value, 12);
    EXPECT_EQ(dbf_fields[1].value, 3);
}

TEST_F(DbfWriter, MissingConfigurationEndsTheJob) {
    begin_dbf_job("x.dbf");
    EXPECT_EQ(write_dbf_record(0), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "PRINTDBF240");
    EXPECT_EQ(boxes[0].text1, "CHYBA NACTENI SOUBORU");
    EXPECT_EQ(boxes[0].text2, "KONFIGURACE DATABAZE.");
    EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
    EXPECT_EQ(output_control.fd, -1);
    // Finishing after a failed record must not bring a file into being.
    finish_dbf_file();
    EXPECT_FALSE(plat::file_exists("2026\\03\\x.dbf"));
}

TEST_F(DbfWriter, FailedWritesLeaveNoFileOfTheName) {
    export_all();
    const std::vector<std::uint8_t> older = {'o', 'l', 'd'};
    write_bytes("2026/03/dbf3.dbf", older);
    struct Case {
        // The limits end inside the part named: 100 bytes lie within the header of 4834, 4934
        // within the first record, and 5477 is 200 bytes past the end of the first record at 5277.
        const char* what;
        long limit;        // bytes that reach the disk
        int failing_record;  // 1-based
    } cases[] = {
        {"the header", 100, 1},
        {"the first record", 4834 + 100, 1},
        {"the second record", 4834 + 443 + 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs the older file anew, as the round before has removed it.
        write_bytes("2026/03/dbf3.dbf", older);
        boxes.clear();
        plat::fault_reset();
        plat::fault_limit_bytes(c.limit);
        begin_dbf_job("dbf3.dbf");
        // Writes the records that still fit; the next call is the one that has to fail.
        for (int r = 1; r < c.failing_record; ++r) ASSERT_EQ(write_dbf_record(0), 1);
        EXPECT_EQ(write_dbf_record(1), -1);
        EXPECT_EQ(output_control.fd, -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "PRINTDBF261");
        // The file was there: a write failed, not its creation.
        EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
        EXPECT_EQ(boxes[0].text2, "SOUBOR dbf3.dbf NEBYL ZAPSAN.");
        EXPECT_EQ(boxes[0].text3, "MALO MISTA NA DISKU.");
        finish_dbf_file();
        // The older export must be gone too, or it would pass for the result of the failed job.
        EXPECT_FALSE(plat::file_exists("2026\\03\\dbf3.dbf"));
    }
    // A file that cannot be created at all (no write permission).
    write_bytes("2026/03/dbf3.dbf", older);
    boxes.clear();
    plat::fault_reset();
    plat::fault_fail_create("2026\\03\\dbf3.dbf");
    begin_dbf_job("dbf3.dbf");
    EXPECT_EQ(write_dbf_record(0), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "CHYBA VYTVORENI SOUBORU");
    EXPECT_EQ(boxes[0].text3, "ZAPIS DO SOUBORU ODMITNUT.");
    EXPECT_FALSE(plat::file_exists("2026\\03\\dbf3.dbf"));
    // The end byte itself cannot be written.
    write_bytes("2026/03/dbf3.dbf", older);
    boxes.clear();
    plat::fault_reset();
    begin_dbf_job("dbf3.dbf");
    ASSERT_EQ(write_dbf_record(0), 1);
    // Set only after the record has gone through, so that nothing but the work of finish_dbf_file
    // can fail.
    plat::fault_limit_bytes(0);
    finish_dbf_file();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "PRINTDBF261");
    EXPECT_FALSE(plat::file_exists("2026\\03\\dbf3.dbf"));
    // The whole file cannot take its name.
    write_bytes("2026/03/dbf3.dbf", older);
    boxes.clear();
    plat::fault_reset();
    begin_dbf_job("dbf3.dbf");
    ASSERT_EQ(write_dbf_record(0), 1);
    plat::fault_fail_renames(true);
    // All bytes are written by now and only the rename fails; the caller learns of it from the -1
    // and the box.
    EXPECT_EQ(finish_dbf_file(), -1);
    plat::fault_reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text2, "SOUBOR dbf3.dbf NEBYL ZAPSAN.");
    EXPECT_FALSE(plat::file_exists("2026\\03\\dbf3.dbf"));
    // The configuration cannot be loaded: no record, and no older file.
    write_bytes("2026/03/dbf3.dbf", older);
    plat::fault_reset();
    // export_all wrote this file at the start of the test, so it has to be deleted to make the
    // loading fail.
    ASSERT_EQ(plat::file_delete("2026\\03\\DBF.CFG"), 0);
    begin_dbf_job("dbf3.dbf");
    EXPECT_EQ(write_dbf_record(0), -1);
    finish_dbf_file();
    EXPECT_FALSE(plat::file_exists("2026\\03\\dbf3.dbf"));
}

TEST_F(DbfWriter, EmptyNameCreatesNoFile) {
    export_all();
    begin_dbf_job("");
    // An empty name is reported by the first record, as a file that could not be created and not
    // as a failed write.
    EXPECT_EQ(write_dbf_record(0), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "PRINTDBF261");
    EXPECT_EQ(boxes[0].text1, "CHYBA VYTVORENI SOUBORU");
}

}  // namespace
