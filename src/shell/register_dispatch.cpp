// The register menu's dispatch: the screen of each menu item.
#include "shell/register_dispatch.h"

#include "screens/export/dbf_structure_editor.h"
#include "screens/registers/centre_screen.h"
#include "screens/registers/code_screen.h"
#include "screens/registers/station_screen.h"
#include "screens/registers/worker_list.h"
#include "settings/fund.h"
#include "screens/settings/fund_editor.h"
#include "screens/settings/global_editor.h"
#include "shell/main_screen.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "screens/ui/period_bar.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

// Each case reports its action by note_main_action just before the call that opens its screen, so
// an observer hears of it while the shared state is already prepared. The calls run one after
// another, and what follows a screen call, such as putting hint_context or data_source back, waits
// until that call returns.
void open_register_screen(std::int16_t choice) {
    switch (choice) {
        case 0:  // "Pracovnici"
            hint_context = 27;
            note_main_action("workers");
            show_worker_list(0);
            hint_context = 1;
            break;
        case 1:  // "sTanice"
            note_main_action("stations");
            show_station_register(1);
            break;
        case 2:  // "Global"
            load_fund_files();
            load_holiday_file();
            hint_context = 44;
            // Cleared before the editor opens, so a mark left from an earlier visit is not taken
            // for a change made in this one.
            screen_ctx.settings_changed = 0;
            note_main_action("global");
            edit_global_settings();
            data_source = kSourceMonth;
            hint_context = 0;
            break;
        case 3:  // "Dochazkove kody"
            hint_context = 77;
            note_main_action("codes");
            edit_attendance_codes();
            hint_context = -5;
            // Set before draw_period_bar, so the bar is drawn with the month source already in
            // place.
            data_source = kSourceMonth;
            draw_period_bar();
            break;
        case 4:  // "strEdiska"
            note_main_action("centres");
            show_centre_register(0);
            break;
        case 5:  // "Heslo"
            // An unlock left from before does not count here: only a result of 1 below sets 'U',
            // and it lasts just for set_new_password.
            password_unlocked = 0;
            note_main_action("password");
            if (unlock_with_password() == 1) {
                password_unlocked = 'U';
                set_new_password();
            } else {
                report_error("NEPLATNE HESLO", " ", "  STLACTE LIB. KLAVESU", "main()");
            }
            // Reached after success and failure alike, so the unlocked state never outlives this
            // menu item.
            password_unlocked = 0;
            break;
        case 6:  // "Fond prac.doby"
            note_main_action("fund");
            edit_fund_calendar();
            break;
        case 7:  // "Konfigurace DBF"
            note_main_action("dbf");
            edit_dbf_structure();
            break;
        // A choice outside 0..7, such as -1, opens nothing and reports no action.
        default:
            break;
    }
}

