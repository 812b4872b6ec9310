// Shared set-up of the fund and calendar tests: a temporary program
// directory, an empty fund calendar and no period selected around each test.
#pragma once

#include <cstdint>

#include "settings/fund.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

namespace fund_fixture {

// The year and month as the only entries of the pickers (month 0: none).
inline void select_period(int year, int month) { ::select_period(year, month, current_centre); }

inline void select_nothing() {
    ::select_period(0, 0, current_centre);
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
