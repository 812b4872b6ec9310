// What the monthly closing screen loads before its print icon is used, shared
// by the tests and the bench that print a centre through the print dialog.
// Needs no test framework.
#pragma once

#include <string>

#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/sums.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "ui/state.h"

namespace testing_support {

// For the period, centre, month scope and data source already set: the fund
// and holiday files, the workers file, the global settings (the default ones
// where the month has none), the codes, the centre's workers, the ID sets and
// the month sums (both made where missing), and the month's records copied.
// Returns "" or the name of the step that failed.
inline std::string load_for_centre_print() {
    if (load_fund_files() == -1) return "load_fund_files";
    if (load_holiday_file() == -1) return "load_holiday_file";
    read_sprac_file();
    if (read_global_file() == -1) {
        const auto source = data_source;
        data_source = kSourceProgramDir;
        read_global_file();
        data_source = source;
    }
    read_kodydpc_file();
    read_kodyd_file();
    copy_code_table();
    if (rdprac() <= 0) return "rdprac: no worker in the centre";
    if (read_idsety_file() == -1) {
        archmain();
        read_idsety_file();
    }
    if (read_month_sums() == -1) {
        create_month_sums();
        read_month_sums();
    }
    if (vytv_copy_sx() != 1) return "vytv_copy_sx";
    return "";
}

}  // namespace testing_support
