// Worked days, month sums and the per-code sums.
#include <map>

#include "eval_fixture.h"
#include "screens/evaluation/sums_view.h"

namespace eval_test {
namespace {

using Tweak = void (*)(settings_entry&);

void raw_single(settings_entry& s) { take_raw_times(s); }
void raw_multi(settings_entry& s) {
    s = three_shift_settings();
    take_raw_times(s);
}

struct DayCase {
    const char* name;
    Tweak tweak;
    int leave_minute;  // leaves at 6:mm or 7:00 after a 6:00 arrival
    int leave_hour;
    int worked_days;
};

class WorkedDays : public EvalTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(WorkedDays, CountFromSixtyMinutes) {
    const DayCase& c = GetParam();
    c.tweak(settings());
    lay({{3, 6, 0, ARR}, {3, c.leave_hour, c.leave_minute, LEAVE}});
    evaluate();
    EXPECT_EQ(worker_sums[W].worked_days, c.worked_days);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkedDays,
                         ::testing::Values(DayCase{"single_59", raw_single, 59, 6, 0},
                                           DayCase{"single_60", raw_single, 0, 7, 1},
                                           DayCase{"multi_59", raw_multi, 59, 6, 0},
                                           DayCase{"multi_60", raw_multi, 0, 7, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CodeSumCase {
    const char* name;
    Tweak tweak;
    std::vector<P> records;
    std::map<int, int> slots;  // every other slot is 0
};

class CodeSums : public EvalTest, public ::testing::WithParamInterface<CodeSumCase> {};

TEST_P(CodeSums, SumTheArrivalsByTheCodeAfterThem) {
    const CodeSumCase& c = GetParam();
    c.tweak(settings());
    lay(c.records);
    for (auto& slot : code_sums) slot = 99;  // cleared by every evaluation
    evaluate();
    for (int k = 0; k < kCodeSums; ++k) {
        const auto it = c.slots.find(k);
        EXPECT_EQ(code_sums[k], it == c.slots.end() ? 0 : it->second) << "slot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeSums,
    ::testing::Values(
        CodeSumCase{"unexcused_minutes_sum_as_absolute",
                    raw_single, {{3, 6, 0, ARR}, {3, 10, 0, PRIVATE}, {3, 10, 45, ARR}, {3, 14, 45, LEAVE}},
                    {{PRIVATE - 1, 45}, {15, 480}}},
        CodeSumCase{"excused_minutes_sum_signed",
                    raw_single, {{3, 6, 0, ARR}, {3, 10, 0, DOCTOR}, {3, 10, 30, ARR}, {3, 14, 30, LEAVE}},
                    {{DOCTOR - 1, 30}, {15, 480}}},
        CodeSumCase{"whole_day_absence_counts_a_day",
                    raw_single, {{3, 6, 0, ARR}, {3, 14, 0, DAY_OFF}, {4, 6, 0, ARR}, {4, 14, 0, DAY_OFF}},
                    {{1, 2}}},
        CodeSumCase{"code_16_adds_only_the_worked_total", raw_single, {{3, 6, 0, ARR}, {3, 10, 0, WORKED16}},
                    {{15, 240}}},
        CodeSumCase{"single_departure_carrying_the_evening",
                    raw_single, {{3, 14, 0, LEAVE}, {3, 22, 0, ARR}, {4, 6, 0, LEAVE}}, {{15, 120}}},
        CodeSumCase{"multi_night_arrival_counts", raw_multi, {{3, 22, 0, ARR}, {4, 6, 0, LEAVE}}, {{15, 480}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes 2 and 16 have slots of their own whatever excuse class the code table
// gives them: a week of leave (code 2) is five days in slot 1, never minutes,
// and a code-16 departure adds only to the worked total. The last leave day
// closes the month, where a class 'Z' code is credited a whole shift.
TEST_F(EvalTest, NumberedSlotsGoByTheCodeNotItsClass) {
    take_raw_times(settings());
    for (const char cls : {'-', 'Z', 'S'}) {
        SCOPED_TRACE(std::string("class ") + cls);
        set_code(DAY_OFF, 'O', cls, 2, "Dovolena");
        set_code(WORKED16, 'O', cls, 16, "Odpracovano");
        std::vector<P> week;
        for (int d = 2; d <= 6; ++d) {  // Monday 2 to Friday 6 March
            week.push_back({d, 6, 0, ARR});
            week.push_back({d, 6, 0, DAY_OFF});
        }
        lay(week);
        for (auto& slot : code_sums) slot = 99;
        evaluate();
        for (int k = 0; k < kCodeSums; ++k) EXPECT_EQ(code_sums[k], k == 1 ? 5 : 0) << "slot " << k;

        for (auto& r : month_records) r = blank();
        lay({{3, 6, 0, ARR}, {3, 10, 0, WORKED16}});
        evaluate();
        EXPECT_EQ(code_sums[15], 240) << "the worked total alone";
        for (int k = 0; k < kCodeSums; ++k) {
            if (k == 15) continue;
            EXPECT_EQ(code_sums[k], 0) << "slot " << k;
        }
        for (auto& r : month_records) r = blank();
    }
}

// A whole month of long days: the sums wrap in 16 bits as the sums file
// stores them, and the check value of the sums line stays consistent.
TEST_F(EvalTest, MonthNearTheLargestValues) {
    struct Row {
        int arrive_hour, leave_hour, leave_minute;  // one pair every day 1..31
        int carried;
        int worked, balance;
        std::int16_t check;
        const char* balance_text;
    } rows[] = {
        {6, 22, 40, 2000, 31000, 33000 - 65536, 0, "-542:16"},
        {4, 22, 20, 0, 34100 - 65536, 34100 - 65536, static_cast<std::int16_t>(62872 - 65536), "-523:56"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.balance_text);
        settings() = single_shift_settings();
        take_raw_times(settings());
        settings().shift_len1 = 0;
        settings().start_fixed1 = settings().end_fixed1 = 0;
        worker_sums[W] = sums_entry{};
        worker_sums[W].carried_balance = static_cast<std::int16_t>(r.carried);
        std::vector<P> month;
        for (int d = 1; d <= 31; ++d) {
            month.push_back({d, r.arrive_hour, 0, ARR});
            month.push_back({d, r.leave_hour, r.leave_minute, LEAVE});
        }
        lay(month);
        evaluate();
        const sums_entry& s = worker_sums[W];
        EXPECT_EQ(s.worked_days, 31);
        EXPECT_EQ(s.worked, r.worked);
        EXPECT_EQ(s.excused, 0);
        EXPECT_EQ(s.balance, r.balance);
        EXPECT_EQ(code_sums[15], r.worked);
        const sums_line_values v = sums_line_of(W);
        EXPECT_EQ(v.check, r.check);
        EXPECT_EQ(sums_line_texts(v)[5].text, r.balance_text);
    }
}

TEST_F(EvalTest, SumsKeepTheCarriedBalance) {
    take_raw_times(settings());
    worker_sums[W].carried_balance = -75;
    lay({{3, 6, 0, ARR}, {3, 13, 0, LEAVE}});
    evaluate();
    EXPECT_EQ(worker_sums[W].carried_balance, -75);
    EXPECT_EQ(worker_sums[W].balance, -60 - 75);
}

}  // namespace
}  // namespace eval_test
