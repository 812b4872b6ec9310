// The export choice and the DBF export dialog of the monthly closing screen.
#include "screens/export/export_dialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "export/dbf_config.h"
#include "export/dbf_writer.h"
#include "screens/export/dbf_structure_editor.h"
#include "export/vema.h"
#include "export/vema_centre.h"
#include "month/centre_records.h"
#include "month/held_files.h"
#include "month/closing_state.h"
#include "month/passage_carry.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/job_file_names.h"
#include "reports/output_job.h"
#include "reports/output_month.h"
#include "screens/reports/print_control.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "ui/screen_save.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

constexpr std::int16_t kAllCentres = 99;
constexpr int kLastCentre = 32;
// Characters of a line of the overflow box: the box stays on the screen.
constexpr std::size_t kOverflowLineWidth = 60;

void clear_input_and_wait() {
    mouse_buttons = 0;
    last_key = 0;
    plat::delay_ms(200);
}

void wait_for_release() {
    do poll_events();
    while (mouse_buttons != 0);
}

void label(int x, int y, const char* text, std::int16_t font, std::int16_t size) {
    set_text_style_checked(font, gfx::HORIZ_DIR, size);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(0);
    gfx::out_text_xy(x, y, text);
}

void button(int x1, int y1, int x2, int y2, std::int16_t style, int lx, int ly, const char* text, std::int16_t font,
            std::int16_t size) {
    draw_frame(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
               static_cast<std::int16_t>(y2), 2, 15, 8, gfx::SOLID_FILL, 7, style);
    label(lx, ly, text, font, size);
}

void draw_choice() {
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    frame_outer_outline = 1;
    frame_inner_outline = 0;
    draw_frame(240, 200, 440, 280, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 1);
    gfx::bar(242, 202, 438, 215);
    set_text_style_checked(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(14);
    gfx::out_text_xy(260, 206, "V Y B E R   T Y P U");
    button(260, 250, 310, 270, kRaised, 280, 254, "DBF", gfx::SMALL_FONT, 4);
    button(320, 250, 370, 270, kRaised, 330, 254, "VEMA", gfx::SMALL_FONT, 4);
    button(380, 250, 430, 270, kRaised, 400, 254, "NE", gfx::SMALL_FONT, 4);
    frame_inner_outline = 0;
}

void draw_start_button(std::int16_t style) {
    button(260, 300, 310, 320, style, 268, 307, "START", gfx::DEFAULT_FONT, 1);
}

void draw_dialog() {
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    frame_outer_outline = 1;
    frame_inner_outline = 0;
    draw_output_dialog_window(290, "R I Z E N I   D B F");
    gfx::set_color(0);
    draw_output_dialog_boxes();
    button(270, 235, 340, 250, kRaised, 277, 240, "set-Dbf", gfx::DEFAULT_FONT, 1);
    draw_start_button(kRaised);
    button(320, 300, 370, 320, kRaised, 340, 307, "NE", gfx::DEFAULT_FONT, 1);
    label(387, 240, "Akt.stredisko", gfx::SMALL_FONT, 4);
    label(387, 275, "Vsechny strediska", gfx::SMALL_FONT, 4);
    label(490, 305, "SOUB.", gfx::SMALL_FONT, 4);
    frame_inner_outline = 0;
}

// Loads what the export of the current centre reads beside its records.
// The number of the centre's workers, -1 when the worker file cannot be
// read (the same file serves every centre, so the export ends there), -2
// when the month's settings copy could not be written (the export is
// dropped: its numbers would rest on default settings).
int load_centre_for_export() {
    const int workers = rdprac();
    if (workers <= 0) return workers;
    // No export on default settings standing in for a month copy that could
    // not be written.
    if (!load_month_settings()) return -2;
    if (read_dbf_cfg() == -1) vytv_copy_dbfcfg();
    if (screen_ctx.worker_list_mode != 5) load_month_sums();
    return workers;
}

struct ExportCount {
    int written = 0;
    int left_out = 0;  // workers whose records could not be read
    std::vector<int> open_centres;  // centres written that are not closed
};

// Writes the workers of the tables as loaded; false when a record failed and
// the export must end. built is set when the centre record file had to be
// made for the export.
bool export_loaded_workers(ExportCount& count, bool& built) {
    built = false;
    if (worker_count <= 0) return true;
    // The centre record file may not be there yet (no worker of the centre
    // opened since the closing screen was entered).
    built = provide_centre_record_file() == 2;
    const int before = count.written;
    for (std::int16_t j = 0; j < worker_count; ++j) {
        if (edit_sx(j) != 1) {
            ++count.left_out;
            continue;
        }
        // A month never evaluated is written as it evaluates (output_month.h).
        const output_month_scope month(j);
        if (write_dbf_record(j) == -1) return false;
        ++count.written;
    }
    if (count.written > before && !centre_is_closed(current_centre)) count.open_centres.push_back(current_centre);
    return true;
}

// Starts the job and writes the records of the scope; the file is left open
// for its end byte.
ExportCount write_export_records(std::int16_t scope, const std::string& file_name) {
    // Each centre's files are opened once, the field configuration read
    // again only when its file changed.
    const HeldMonthFiles held;
    const DbfConfigHeld config;
    begin_dbf_job(file_name);
    ExportCount count;
    bool built = false;
    if (scope == kAllCentres) {
        const std::int16_t own = current_centre;
        // Every centre that has workers, in centre order: a centre without
        // workers (one left empty between others too) is passed over.
        for (int c = 1; c <= kLastCentre; ++c) {
            current_centre = static_cast<std::int16_t>(c);
            const int workers = load_centre_for_export();
            if (workers == -2) {
                // A file of only the centres before this one would look whole.
                abort_dbf_file();
                break;
            }
            if (workers < 0) break;
            if (workers == 0) continue;
            const bool ok = export_loaded_workers(count, built);
            // In the running month a centre's record file is made anew from
            // the passages whenever a worker is opened; one made here for
            // another centre would be read as it stands by that centre's next
            // print or export, missing the passages delivered meanwhile.
            if (built && c != own && is_running_month())
                (void)plat::file_delete(centre_record_path(selected_year(), selected_month(), c));
            if (!ok) break;
        }
    } else {
        export_loaded_workers(count, built);
    }
    return count;
}

// The centres of a list in one line of at most width characters; a list
// that does not fit ends with "+n", the number of centres left unnamed.
std::string centre_list(const std::vector<int>& centres, std::size_t width) {
    std::string line = "STREDISKA:";
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const std::string next = " " + std::to_string(centres[i]);
        const std::string rest = " +" + std::to_string(centres.size() - i);
        if (line.size() + next.size() + (i + 1 < centres.size() ? rest.size() : 0) > width) return line + rest;
        line += next;
    }
    return line;
}

// What the operator is told once the file is complete: the workers left out,
// the numbers that did not fit their fields, and the centres whose months are
// not closed, whose figures may still change.
void report_export_result(const ExportCount& count, bool file_in_place) {
    report_workers_left_out(count.left_out);
    if (!file_in_place) return;
    if (!dbf_job_overflows().empty()) {
        std::string fields, workers;
        const std::string head = dbf_overflow_summary(dbf_job_overflows(), kOverflowLineWidth, fields, workers);
        report_error(head, fields, workers, "write_dbf_record()");
    }
    if (!count.open_centres.empty())
        report_error("EXPORT OBSAHUJE NEUZAVRENA STREDISKA", centre_list(count.open_centres, kOverflowLineWidth),
                     "STLACTE LIB. KLAVESU", "tlacdbf()");
}

// The centre file joins the workers' VEMA files, which only an evaluation
// writes: the month of an open worker that has never been evaluated is
// evaluated for it (output_month.h) and his file written from it.
void write_vema_files_of_months_never_evaluated() {
    if (worker_count <= 0) return;
    (void)provide_centre_record_file();
    for (std::int16_t j = 0; j < worker_count; ++j) {
        if (edit_sx(j) != 1) continue;
        const output_month_scope month(j);
        if (month.evaluated()) write_vema_worker_file(j);
    }
}

void end_export(std::int16_t remembered) {
    current_centre = remembered;
    reload_export_centre_tables();
}

}  // namespace

std::string dbf_default_file_name(std::int16_t scope) {
    if (scope == kAllCentres) return "dbfxx.dbf";
    char name[32];
    std::snprintf(name, sizeof name, "dbf%-d.dbf", static_cast<int>(current_centre));
    return std::string(name).substr(0, kJobFileNameLen);
}

void reload_export_centre_tables() {
    read_global_file();
    load_codes();
    rdprac();
    // After the export the screen goes on with what could be read: a
    // settings copy that could not be made leaves the defaults.
    (void)load_month_settings();
    if (screen_ctx.worker_list_mode != 5) load_month_sums();
}

int run_dbf_export(std::int16_t scope, const std::string& file_name) {
    const std::int16_t remembered = current_centre;
    const ExportCount count = write_export_records(scope, file_name);
    const bool in_place = finish_dbf_file() == 1;
    report_export_result(count, in_place);
    end_export(remembered);
    return in_place ? count.written : 0;
}

void draw_dbf_dialog_fields(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    draw_frame(365, 235, 380, 250, 1, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    draw_frame(365, 270, 380, 285, 1, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    draw_frame(kJobNameField.x1, kJobNameField.y1, kJobNameField.x2, kJobNameField.y2, 1, 15, 8, gfx::SOLID_FILL, 15,
               kPressed);
    label(369, 240, output_control.scope == 0 ? "X" : " ", gfx::SMALL_FONT, 4);
    label(369, 275, output_control.scope != 0 ? "X" : " ", gfx::SMALL_FONT, 4);
    label(385, 304, output_job_name().c_str(), gfx::DEFAULT_FONT, 1);
    frame_inner_outline = 0;
}

void run_dbf_export_dialog(std::int16_t scope_locked, std::int16_t) {
    wait_for_release();
    output_control.pause = 0;
    output_control.scope = 0;
    output_control.start_count = 0;
    SavedArea saved;
    if (!save_area(240, 200, 540, 350, saved)) {
        clear_input_and_wait();
        set_output_job_name("");
        return;
    }
    hide_mouse();
    draw_dialog();
    set_output_job_name(dbf_default_file_name(0));
    output_control.start_count = 1;
    draw_dbf_dialog_fields(240, 200, 540, 350);
    show_mouse();
    auto redraw = [] {
        hide_mouse();
        draw_dbf_dialog_fields(240, 200, 540, 350);
        show_mouse();
    };

    bool start = false;
    for (;;) {
        update_clock();
        poll_events();
        if (last_key == plat::key::of('d') || last_key == plat::key::of('D') || left_click_in({270, 235, 340, 250})) {
            last_key = 0;
            mouse_buttons = 0;
            // The editor works on the month's configuration; the whole
            // screen waits in the save file meanwhile.
            month_scope = 'U';
            save_screen(0, 0, 639, 480);
            edit_dbf_structure();
            restore_screen();
            continue;
        }
        if (last_key == plat::key::of('s') || last_key == plat::key::of('S') || left_click_in({260, 300, 310, 320})) {
            ++output_control.start_count;
            hide_mouse();
            draw_start_button(kPressed);
            show_mouse();
            const std::string name = output_job_name();
            if (name.empty()) {
                report_error("NENI ZADANE JMENO SOUBORU", " ", "  STLACTE LIB. KLAVESU", "TLACDBF194");
                hide_mouse();
                draw_start_button(kRaised);
                show_mouse();
                clear_input_and_wait();
                continue;
            }
            // Never over one of the program's own files, never outside
            // the month directory: the dialog stays open for another name.
            const job_name_verdict verdict = check_job_file_name(name, job_kind::dbf);
            if (verdict != job_name_verdict::allowed) {
                report_error("NEPOVOLENE JMENO SOUBORU", refused_job_name_reason(verdict), "  STLACTE LIB. KLAVESU",
                             "tlacdbf()");
                hide_mouse();
                draw_start_button(kRaised);
                show_mouse();
                clear_input_and_wait();
                continue;
            }
            start = true;
            break;
        }
        if (last_key == plat::key::of('n') || last_key == plat::key::of('N') || mouse_buttons == 2 || left_click_in({320, 300, 370, 320})) {
            hide_mouse();
            restore_area(saved);
            show_mouse();
            break;
        }
        if (!scope_locked && left_click_in({365, 235, 380, 250})) {
            output_control.scope = 0;
            set_output_job_name(dbf_default_file_name(0));
            redraw();
        }
        if (!scope_locked && left_click_in({365, 270, 380, 285})) {
            output_control.scope = kAllCentres;
            set_output_job_name(dbf_default_file_name(kAllCentres));
            redraw();
        }
        if (left_click_in(kJobNameField)) {
            edit_job_name_field();
            redraw();
        }
    }

    if (start) {
        const std::string name = output_job_name();
        const std::int16_t remembered = current_centre;
        // The dialog stays on the screen while the workers are written.
        const ExportCount count = write_export_records(output_control.scope, name);
        hide_mouse();
        restore_area(saved);
        show_mouse();
        const bool in_place = finish_dbf_file() == 1;
        report_export_result(count, in_place);
        end_export(remembered);
    } else {
        free_area(saved);
    }
    clear_input_and_wait();
    set_output_job_name("");
}

void choose_export_type(std::int16_t) {
    wait_for_release();
    SavedArea saved;
    if (!save_area(240, 200, 440, 300, saved)) {
        clear_input_and_wait();
        return;
    }
    hide_mouse();
    draw_choice();
    show_mouse();
    auto put_back = [&] {
        hide_mouse();
        restore_area(saved);
        show_mouse();
    };
    for (;;) {
        update_clock();
        poll_events();
        if (last_key == plat::key::of('d') || last_key == plat::key::of('D') || left_click_in({260, 250, 310, 270})) {
            put_back();
            // The D that chose the export must not reach the dialog, whose
            // own D opens the structure editor.
            last_key = 0;
            mouse_buttons = 0;
            run_dbf_export_dialog(0, 0);
            break;
        }
        if (last_key == plat::key::of('v') || last_key == plat::key::of('V') || left_click_in({320, 250, 370, 270})) {
            put_back();
            note_text1 = "   Cekejte !";
            note_text2 = "Vytvarim exportni";
            note_text3 = "soubor pro VEMA";
            note_title = "rdprac()";
            show_notice_box(kHourglassIcon);
            write_vema_files_of_months_never_evaluated();
            build_vema_csv();
            close_notice_box();
            break;
        }
        if (last_key == plat::key::of('n') || last_key == plat::key::of('N') || mouse_buttons == 2 || left_click_in({380, 250, 430, 270})) {
            put_back();
            break;
        }
    }
    reload_export_centre_tables();
    clear_input_and_wait();
}
