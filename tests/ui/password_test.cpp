// The password lock: the unlock and new-password keypads run headless on
// scripted clicks, the password file's forms, the time limits and the
// failures.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "ui/password.h"
#include "widget_test_support.h"

namespace {

using widget_test::ScriptEnded;

// A click on the key of one digit, at the middle of the key.
std::string click_digit(int d) {
    const int x = 60 + 20 * (d % 5);
    const int y = d < 5 ? 280 : 300;
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string click_code(const std::string& digits) {
    std::string s;
    for (char c : digits) s += click_digit(c - '0');
    return s;
}

void write_password_file(float value) {
    const auto bytes = encode_confgv_file(value);
    ASSERT_EQ(plat::replace_file(kPasswordFile, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), plat::ATTR_HIDDEN), 1);
}

// The lock settings the program directory holds.
enum class Lock { demo, none, short_file, other, zero_master };
constexpr std::int32_t kOtherMaster = 246810, kOtherDefault = 135791;
const std::string kDemoCode = std::to_string(demogen::kDemoMasterCode);

void write_lock_file(Lock lock) {
    plat::file_delete(kLockSettingsFile);
    lock_settings s;
    switch (lock) {
        case Lock::none: return;
        case Lock::demo:
        case Lock::short_file:
            s = {static_cast<float>(demogen::kDemoMasterCode), static_cast<float>(demogen::kDemoDefaultPassword)};
            break;
        case Lock::other: s = {static_cast<float>(kOtherMaster), static_cast<float>(kOtherDefault)}; break;
        case Lock::zero_master: s = {0.0f, static_cast<float>(kOtherDefault)}; break;
    }
    const auto bytes = encode_zamek_file(s);
    std::vector<std::uint8_t> v(bytes.begin(), bytes.end());
    if (lock == Lock::short_file) v.pop_back();  // 7 of the 8 bytes
    ASSERT_EQ(plat::replace_file(kLockSettingsFile, v, plat::ATTR_HIDDEN), 1);
}

std::vector<std::uint8_t> file_bytes(const std::string& p) {
    std::vector<std::uint8_t> b;
    plat::read_whole_file(p, b);
    return b;
}

class PasswordTest : public widget_test::WidgetTest {
protected:
    // The installed lock settings of the demo, unless a test says otherwise.
    void SetUp() override {
        WidgetTest::SetUp();
        write_lock_file(Lock::demo);
    }
    // The keypads first wait until no button is held; the scripts begin with
    // a short wait so that their first click is a digit.
    void script(const std::string& s) { WidgetTest::script("wait 60\n" + s + "wait 60\n"); }
    std::int16_t unlock(const std::string& s) {
        script(s);
        return unlock_with_password();
    }
};

TEST_F(PasswordTest, FileHoldsTheDigitsAsALittleEndianSingle) {
    // 123456.0f = 0x47F12000; 0 = 0; 999999.0f = 0x497423F0.
    EXPECT_EQ(encode_confgv_file(123456.0f), (std::array<std::uint8_t, 4>{0x00, 0x20, 0xF1, 0x47}));
    EXPECT_EQ(encode_confgv_file(0.0f), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(encode_confgv_file(999999.0f), (std::array<std::uint8_t, 4>{0xF0, 0x23, 0x74, 0x49}));
}

TEST_F(PasswordTest, LockSettingsFileHoldsTwoSingles) {
    // 746193.0f = 0x49362D10; 246810.0f = 0x48710680; 135791.0f = 0x48049BC0.
    EXPECT_EQ(encode_zamek_file({746193.0f, 746193.0f}),
              (std::array<std::uint8_t, 8>{0x10, 0x2D, 0x36, 0x49, 0x10, 0x2D, 0x36, 0x49}));
    EXPECT_EQ(encode_zamek_file({246810.0f, 135791.0f}),
              (std::array<std::uint8_t, 8>{0x80, 0x06, 0x71, 0x48, 0xC0, 0x9B, 0x04, 0x48}));

    lock_settings got{1.0f, 2.0f};
    // Bytes past the 8 do not count.
    ASSERT_TRUE(decode_zamek_file({0x80, 0x06, 0x71, 0x48, 0xC0, 0x9B, 0x04, 0x48, 0x77}, got));
    EXPECT_EQ(got.master_code, 246810.0f);
    EXPECT_EQ(got.default_password, 135791.0f);
    // Cut short: nothing, and nothing of the part is taken.
    got = {1.0f, 2.0f};
    EXPECT_FALSE(decode_zamek_file({0x80, 0x06, 0x71, 0x48, 0xC0, 0x9B, 0x04}, got));
    EXPECT_FALSE(decode_zamek_file({}, got));
    EXPECT_EQ(got.master_code, 1.0f);
    EXPECT_EQ(got.default_password, 2.0f);

    ASSERT_TRUE(read_lock_settings().has_value());
    EXPECT_EQ(read_lock_settings()->master_code, static_cast<float>(demogen::kDemoMasterCode));
    for (Lock lock : {Lock::none, Lock::short_file}) {
        write_lock_file(lock);
        EXPECT_FALSE(read_lock_settings().has_value());
    }
}

TEST_F(PasswordTest, StoredPasswordAndItsStandIns) {
    const std::vector<std::uint8_t> short_file{0x00, 0x20, 0xF1};
    struct Case {
        const char* what;
        Lock lock;
        int stored;  // -1 no file, -2 a file cut short
        std::optional<float> expected;
    } cases[] = {
        {"stored password", Lock::demo, 42, 42.0f},
        {"no file: the default password", Lock::demo, -1, static_cast<float>(demogen::kDemoDefaultPassword)},
        {"cut short: as if there were no file", Lock::demo, -2, static_cast<float>(demogen::kDemoDefaultPassword)},
        {"another default password", Lock::other, -1, static_cast<float>(kOtherDefault)},
        {"stored wins over the default", Lock::other, 42, 42.0f},
        {"no lock settings: nothing", Lock::none, -1, std::nullopt},
        {"no lock settings, cut short: nothing", Lock::none, -2, std::nullopt},
        {"short lock settings: nothing", Lock::short_file, -1, std::nullopt},
        {"no lock settings, stored password", Lock::none, 42, 42.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_lock_file(c.lock);
        plat::file_delete(kPasswordFile);
        if (c.stored >= 0) write_password_file(static_cast<float>(c.stored));
        if (c.stored == -2) testing_support::write_bytes(path("CONFGV.CFG"), short_file);
        EXPECT_EQ(read_stored_password(), c.expected);
    }
    // Longer files: the first 4 bytes count.
    testing_support::write_bytes(path("CONFGV.CFG"), {0x00, 0x20, 0xF1, 0x47, 0x55});
    EXPECT_EQ(read_stored_password(), 123456.0f);
}

TEST_F(PasswordTest, UnlockOutcomes) {
    struct Case {
        const char* what;
        Lock lock;
        int stored;  // -1 no file
        std::string typed;
        int expected;
        bool closes;        // a wrong code: password_unlocked is cleared
        bool told = false;  // the box says the lock has no settings
    } cases[] = {
        {"stored password", Lock::demo, 123456, "123456", 1, false},
        {"leading zeros read as the number", Lock::demo, 4711, "004711", 1, false},
        {"wrong code", Lock::demo, 123456, "123457", -1, true},
        {"master code, other password stored", Lock::demo, 123456, kDemoCode, 1, false},
        {"master code, no file", Lock::demo, -1, kDemoCode, 1, false},
        {"zeros never open, even when stored", Lock::demo, 0, "000000", -1, false},
        {"zeros against another password", Lock::demo, 123456, "000000", -1, true},
        {"no file: any other code", Lock::demo, -1, "111111", -1, true},

        {"no lock settings: no master code", Lock::none, 123456, kDemoCode, -1, true, true},
        {"no lock settings: the stored password", Lock::none, 123456, "123456", 1, false},
        {"no lock settings, no file: no default", Lock::none, -1, kDemoCode, -1, true, true},
        {"no lock settings, no file: zeros", Lock::none, -1, "000000", -1, true, true},
        {"no lock settings, zeros stored: nothing opens", Lock::none, 0, "000000", -1, true, true},
        {"short lock settings: no master code", Lock::short_file, 123456, kDemoCode, -1, true, true},
        {"short lock settings, no file: no default", Lock::short_file, -1, kDemoCode, -1, true, true},
        {"short lock settings: the stored password", Lock::short_file, 123456, "123456", 1, false},

        {"other master code", Lock::other, 123456, "246810", 1, false},
        {"other master code, no file", Lock::other, -1, "246810", 1, false},
        {"other default password", Lock::other, -1, "135791", 1, false},
        {"the demo's code no longer opens", Lock::other, 123456, kDemoCode, -1, true},
        {"the demo's code, no file", Lock::other, -1, kDemoCode, -1, true},
        {"the default does not stand for a stored one", Lock::other, 123456, "135791", -1, true},
        {"a master code of zeros never opens", Lock::zero_master, 123456, "000000", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_lock_file(c.lock);
        plat::file_delete(kPasswordFile);
        if (c.stored >= 0) write_password_file(static_cast<float>(c.stored));
        password_unlocked = 'U';
        boxes.clear();
        EXPECT_EQ(unlock(click_code(c.typed)), c.expected);
        EXPECT_EQ(password_unlocked, c.closes ? 0 : 'U');
        ASSERT_EQ(boxes.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(boxes[0].text1, "ZAMEK NEMA NASTAVENI (SOUBOR ZAMEK.CFG).");
            EXPECT_EQ(boxes[0].text2, "ZAPISE HO: bash scripts/install-dir.sh ADRESAR");
            EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
            EXPECT_EQ(boxes[0].func, "unlock_with_password()");
            EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
            EXPECT_EQ(boxes[0].seconds, 0) << "it waits for a key";
        }
        plat::stop_backend();
    }
    // The unlock never creates either file.
    for (Lock lock : {Lock::demo, Lock::none}) {
        write_lock_file(lock);
        plat::file_delete(kPasswordFile);
        unlock(click_code("111111"));
        plat::stop_backend();
        EXPECT_FALSE(plat::file_exists(kPasswordFile));
    }
    EXPECT_FALSE(plat::file_exists(kLockSettingsFile));
}

TEST_F(PasswordTest, WithoutLockSettingsOrPasswordNoKeypadIsOffered) {
    // No code could open the lock: the operator is told at once instead of
    // clicking six digits to no end.
    write_lock_file(Lock::none);
    plat::file_delete(kPasswordFile);
    script(click_code("111111"));
    const std::int64_t t0 = plat::clock_ms();
    mouse_buttons = 1;
    EXPECT_EQ(unlock_with_password(), -1);
    EXPECT_LT(plat::clock_ms() - t0, 60) << "no keypad took the clicks, no pause";
    EXPECT_EQ(mouse_buttons, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "ZAMEK NEMA NASTAVENI (SOUBOR ZAMEK.CFG).");
    plat::stop_backend();

    // With a stored password the keypad is there and that password opens.
    write_password_file(123456.0f);
    boxes.clear();
    EXPECT_EQ(unlock(click_code("123456")), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PasswordTest, OnlyAWrongCodePausesAndClearsTheButtons) {
    write_password_file(123456.0f);
    auto time_of = [this](const std::string& typed, int expected) {
        script(click_code(typed));
        const std::int64_t t0 = plat::clock_ms();
        EXPECT_EQ(unlock_with_password(), expected) << typed;
        EXPECT_EQ(mouse_buttons, 0);
        plat::stop_backend();
        return plat::clock_ms() - t0;
    };
    // The same clicks take the same time; a code that differs from the stored
    // password adds the 300 ms pause, the others return at once.
    const std::int64_t right = time_of("123456", 1);
    EXPECT_EQ(time_of(kDemoCode, 1), right);
    EXPECT_EQ(time_of("654321", -1), right + 300);
    write_password_file(0.0f);
    EXPECT_EQ(time_of("000000", -1), right);  // equal to the stored 0: refused without the pause
}

TEST_F(PasswordTest, ClickAreasOfTheKeys) {
    struct Case {
        int x, y;
        int digit;  // -1: no digit
    } cases[] = {
        {50, 280, 0}, {69, 280, 0}, {70, 280, 1}, {149, 280, 4}, {150, 280, -1}, {49, 280, -1},
        {60, 270, 0}, {60, 269, -1}, {60, 290, 0}, {60, 291, 5}, {149, 300, 9}, {150, 300, -1},
        {60, 310, 5}, {60, 311, -1},
    };
    write_password_file(111111.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The click under test, then digits that complete 111111 after it.
        const std::string first = "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        if (c.digit < 0) {
            EXPECT_EQ(unlock(first + click_code("111111")), 1);  // the click was no digit
        } else {
            // The click is the first digit: "d11111" matches only for d = 1.
            write_password_file(static_cast<float>(c.digit * 100000 + 11111));
            EXPECT_EQ(unlock(first + click_code("11111")), 1);
            write_password_file(111111.0f);
        }
        plat::stop_backend();
    }
}

TEST_F(PasswordTest, HeldButtonIsOneDigitAndKeysDoNothing) {
    write_password_file(123456.0f);
    // A press held over several polls gives one digit; Esc, the right button
    // and typed digits are not digits of the keypad.
    EXPECT_EQ(unlock("press 60 280\nwait 500\nrelease\nkey esc\nrclick 60 280\ntext 9\n" + click_code("23456")), -1);
    plat::stop_backend();
    EXPECT_EQ(unlock("press 70 280\nwait 500\nrelease\nkey esc\nrclick 60 280\ntext 9\n" + click_code("23456")), 1);
}

TEST_F(PasswordTest, TimeLimitsOfTheTwoKeypads) {
    write_password_file(123456.0f);
    // The unlock keypad closes after 10 whole seconds with -1, and no pause.
    script("wait 11500\n" + click_code("123456"));
    const std::int64_t t0 = plat::clock_ms();
    password_unlocked = 'U';
    EXPECT_EQ(unlock_with_password(), -1);
    EXPECT_GE(plat::clock_ms() - t0, 10000);
    EXPECT_LT(plat::clock_ms() - t0, 11300);
    EXPECT_EQ(password_unlocked, 'U');
    plat::stop_backend();

    // The same across midnight.
    plat::DateTime late = clock_start();
    late.hour = 23, late.minute = 59, late.second = 55;
    plat::set_virtual_clock(late);
    EXPECT_EQ(unlock("wait 11500\n" + click_code("123456")), -1);
    plat::stop_backend();

    // Digits within the ten seconds count.
    EXPECT_EQ(unlock("wait 9000\n" + click_code("123456")), 1);
    plat::stop_backend();

    // The new-password keypad still takes digits after 19 seconds.
    script("wait 19000\n" + click_code("654321"));
    set_new_password();
    EXPECT_EQ(read_stored_password(), 654321.0f);
    plat::stop_backend();

    // ...and writes nothing after 21.
    script("wait 21500\n" + click_code("111111"));
    password_unlocked = 'U';
    set_new_password();
    EXPECT_EQ(read_stored_password(), 654321.0f);
    EXPECT_EQ(password_unlocked, 'U');
}

TEST_F(PasswordTest, NewPasswordIsWrittenHiddenAndThenOpensTheLock) {
    plat::file_delete(kPasswordFile);
    password_unlocked = 'U';
    script(click_code("080808"));
    set_new_password();
    EXPECT_EQ(password_unlocked, 0);
    EXPECT_EQ(file_bytes(kPasswordFile), (std::vector<std::uint8_t>{0x00, 0xD4, 0x9D, 0x47}));  // 80808.0f = 0x479DD400
    EXPECT_EQ(plat::file_attributes(kPasswordFile) & plat::ATTR_HIDDEN, plat::ATTR_HIDDEN);
    plat::stop_backend();
    EXPECT_EQ(unlock(click_code("080808")), 1);
    plat::stop_backend();
    EXPECT_EQ(unlock(click_code(kDemoCode)), 1);  // the master code still opens
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PasswordTest, FailedWriteKeepsTheOldPasswordAndIsReported) {
    write_password_file(123456.0f);
    const auto before = file_bytes(kPasswordFile);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        plat::fault_reset();
        if (way == 0) plat::fault_limit_bytes(2);
        else plat::fault_fail_renames(true);
        password_unlocked = 'U';
        script(click_code("999999"));
        set_new_password();
        plat::fault_reset();
        EXPECT_EQ(password_unlocked, 0);
        EXPECT_EQ(file_bytes(kPasswordFile), before);
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(way + 1));
        EXPECT_EQ(boxes.back().text1, "CHYBA ZAPISU DO SOUBORU");
        EXPECT_EQ(boxes.back().text2, "HESLA.");
        EXPECT_EQ(boxes.back().text3, "ASI MALO MISTA NA DISKU.");
        EXPECT_EQ(boxes.back().func, "set_new_password()");
        plat::stop_backend();
    }
    EXPECT_EQ(unlock(click_code("123456")), 1);
}

TEST_F(PasswordTest, KeypadLooksAndTheScreenComesBack) {
    const auto before = widget_test::frame_copy();
    script("snap pad\n" + click_code("111111"));
    unlock_with_password();
    const testing_support::Snapshot pad = snapshot("pad");
    EXPECT_EQ(pad.at(100, 260), 7);    // grey box
    EXPECT_EQ(pad.at(40, 300), 0);     // outer outline
    EXPECT_EQ(pad.at(60, 285), 15);    // white key 0
    EXPECT_EQ(pad.at(140, 305), 15);   // white key 9
    int title = 0, labels = 0;
    for (int y = 243; y < 268; ++y)
        for (int x = 48; x < 158; ++x) title += pad.at(x, y) == 0;
    for (int y = 274; y < 288; ++y)
        for (int x = 56; x < 66; ++x) labels += pad.at(x, y) == 0;
    EXPECT_GT(title, 20);   // "ODEMKNUTI"
    EXPECT_GT(labels, 3);   // "0"
    // Everything outside the clock box is as it was.
    const auto after = widget_test::frame_copy();
    for (int y = 0; y < gfx::kHeight; ++y)
        for (int x = 0; x < gfx::kWidth; ++x) {
            if (x >= 405 && x <= 465 && y >= 11 && y <= 21) continue;
            ASSERT_EQ(after[y * gfx::kWidth + x], before[y * gfx::kWidth + x]) << x << "," << y;
        }
}

TEST_F(PasswordTest, NoMemoryForTheKeypad) {
    write_password_file(123456.0f);
    const auto before = widget_test::frame_copy();
    const int shown = mouse_show_count;
    fail_next_area_allocations(1);
    script("wait 100\nwait 100\n");
    EXPECT_EQ(unlock_with_password(), -1);
    EXPECT_EQ(mouse_show_count, shown);
    fail_next_area_allocations(1);
    password_unlocked = 'U';
    set_new_password();
    EXPECT_EQ(password_unlocked, 'U');
    EXPECT_EQ(read_stored_password(), 123456.0f);
    EXPECT_EQ(mouse_show_count, shown);
    EXPECT_EQ(widget_test::frame_copy(), before);
}

}  // namespace
