// Shared set-up of the fund and calendar tests: a temporary program
// directory, an empty fund calendar and no period selected around each test.
#pragma once

#include <cstdint>

#include "settings/fund.h"
#include "support/test_support.h"
#include "ui/state.h"

namespace fund_fixture {

// The year and month as the only entries of the pickers (month 0: none).
inline void select_period(int year, int month) {
    year_list[0] = static_cast<std::int16_t>(year);
    year_count = 1;
    selected_year_index = 0;
    month_list[0] = static_cast<std::int16_t>(month);
    month_count = month > 0 ? 1 : 0;
    selected_month_index = month > 0 ? 0 : -1;
}

inline void select_nothing() {
    year_count = month_count = 0;
    selected_year_index = selected_month_index = -1;
}

class FundCalendarTest : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        fund_calendar = fund_calendar_record{};
        select_nothing();
    }
    void TearDown() override {
        select_nothing();
        fund_calendar = fund_calendar_record{};
        ProgramDirTest::TearDown();
    }
};

}  // namespace fund_fixture
