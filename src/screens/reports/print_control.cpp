// The print control dialog "RIZENI TISKU", the print run and the record load
// before each sheet.
#include "screens/reports/print_control.h"

#include <cstdio>
#include <cstring>

#include "month/centre_records.h"
#include "month/held_files.h"
#include "month/sums.h"
#include "month/worker_block.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "registers/workers.h"
#include "reports/job_file_names.h"
#include "reports/output_job.h"
#include "reports/output_month.h"
#include "reports/printer_channel.h"
#include "reports/worksheet.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

constexpr char kFormFeed = 12;

std::string current_worker_name(std::int16_t w) {
    const std::int32_t number = (w >= 0 && w < kWorkerSlots) ? worker_table[w].personal_number : 0;
    return worker_job_file_name(number);
}

std::string scope_default_name(std::int16_t w) {
    return output_control.scope == 0 ? current_worker_name(w) : centre_job_file_name(current_centre);
}

void draw_dialog() {
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    draw_output_dialog_window(250, "RIZENI TISKU");
    draw_frame(260, 300, 310, 320, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(320, 300, 370, 320, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_color(0);
    gfx::out_text_xy(266, 307, "START");
    gfx::out_text_xy(338, 307, "NE");
    draw_output_dialog_boxes();
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_color(0);
    gfx::out_text_xy(275, 236, "Pauza");
    gfx::out_text_xy(385, 236, "Akt.pracovnik");
    gfx::out_text_xy(385, 253, "Na sirku do soub.");
    gfx::out_text_xy(385, 271, "Vsechno");
    gfx::out_text_xy(490, 302, "SOUB.");
}

void draw_start_button_raised() {
    draw_frame(260, 300, 310, 320, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    set_text_style_checked(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(0);
    gfx::out_text_xy(266, 307, "START");
}

// A typed name that would write over one of the program's own files, or
// outside the month directory, is refused before anything is printed; the
// dialog stays open for another name.
bool refuse_typed_name() {
    const job_name_verdict verdict = check_job_file_name(output_job_name(), job_kind::worksheet);
    if (verdict == job_name_verdict::allowed) return false;
    report_error("NEPOVOLENE JMENO SOUBORU", refused_job_name_reason(verdict), "  STLACTE LIB. KLAVESU", "tlactab()");
    return true;
}

// The paper-change pause before a sheet that goes to the printer: any key,
// function and cursor keys included, goes on.
void wait_for_new_paper() {
    note_text1 = "Zaloz novy papir !";
    note_text2 = "Ak zalozen, stlac";
    note_text3 = "libovolnou klavesu.";
    note_title = "tlactab()";
    show_notice_box(kHourglassIcon);
    (void)plat::read_key();
    close_notice_box();
}

// The form feed between two sheets goes out at once: its result says whether
// the run can go on, and the sheets before it are in the file or on paper
// before the next one is loaded (which may stop at an error box).
std::int16_t send_form_feed() {
    const std::int16_t r = print_char(kFormFeed);
    return r != 0 ? r : flush_output();
}

void paper_pause() {
    if (output_control.pause != 1 || output_control.file_name[0] != 0) return;
    (void)flush_output();
    wait_for_new_paper();
    plat::printer_ask_again();
}

// The number of workers whose sheets were left out because their records
// could not be read.
int print_run(std::int16_t w, std::int16_t preloaded) {
    int left_out = 0;
    // The centre's files are opened once for the run, its register read once.
    const HeldMonthFiles held;
    const WorksheetRun run;
    // Right after the closing screen is entered no worker has been opened,
    // so the centre record file may not be there yet.
    if (preloaded == 0 && worker_count > 0) (void)provide_centre_record_file();
    // A month never evaluated is printed as it evaluates (output_month.h).
    auto sheet = [](std::int16_t worker) {
        const output_month_scope month(worker);
        (void)print_worksheet(worker);
    };
    if (output_control.scope == 0) {
        paper_pause();
        if (preloaded != 0) sheet(w);
        else if (edit_sx(w) == 1) sheet(w);
        else ++left_out;
    } else {
        for (std::int16_t j = 0; j < worker_count; ++j) {
            paper_pause();
            if (edit_sx(j) == 1) sheet(j);
            else ++left_out;
            if (j != worker_count - 1 && send_form_feed() != 0) break;
        }
    }
    // The run's last block goes to a printer asked at that moment, so that a
    // queue stopped during the run is seen before its job is handed over.
    if (output_control.file_name[0] == 0) plat::printer_ask_again();
    if (output_control.landscape == 0) (void)print_char(kFormFeed);
    (void)flush_output();
    return left_out;
}

// A job file that could not be made or written whole is not left behind
// looking complete, nor is an older file of its name; the operator is told
// that the file is not there.
void report_job_file_failure(const std::string& name) {
    if (!output_job_failed()) return;
    const bool not_created = output_job_state() == job_file_state::create_failed;
    report_error(not_created ? "Chyba vytvoreni souboru." : "Chyba zapisu do souboru.",
                 "SOUBOR " + name + " NEBYL ZAPSAN.", "MALO MISTA NA DISKU ", "tlactab()");
}

}  // namespace

void report_workers_left_out(int count) {
    if (count <= 0) return;
    report_error("NELZE NACIST STREDISKOVE ZAZNAMY", "VYNECHANO PRACOVNIKU: " + std::to_string(count),
                 "STLACTE LIB. KLAVESU", "edit_sx()");
}

std::string worker_job_file_name(std::int32_t personal_number) {
    char name[32];
    std::snprintf(name, sizeof name, "t%7ld.txt", static_cast<long>(personal_number));
    std::string text(name);
    for (std::size_t i = 0; i < text.size() && i < kJobFileNameLen; ++i)
        if (text[i] == ' ') text[i] = '0';
    return text.substr(0, kJobFileNameLen);
}

std::string centre_job_file_name(int centre) {
    char name[32];
    std::snprintf(name, sizeof name, "ts%-d.txt", centre);
    return std::string(name).substr(0, kJobFileNameLen);
}

void draw_output_dialog_window(int title_x, const char* title) {
    draw_frame(240, 200, 540, 330, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(243, 203, 537, 220);
    set_text_style_checked(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(14);
    gfx::out_text_xy(title_x, 208, title);
}

void draw_output_dialog_boxes() {
    gfx::rectangle(250, 230, 355, 290);
    gfx::rectangle(360, 230, 530, 290);
    gfx::rectangle(375, 290, 530, 323);
}

void draw_print_control_toggles(std::int16_t x, std::int16_t y, std::int16_t, std::int16_t) {
    const int boxes[4][2] = {{15, 35}, {125, 35}, {125, 52}, {125, 70}};  // pause, worker, landscape, all
    for (const auto& b : boxes)
        draw_frame(static_cast<std::int16_t>(x + b[0]), static_cast<std::int16_t>(y + b[1]),
                   static_cast<std::int16_t>(x + b[0] + 15), static_cast<std::int16_t>(y + b[1] + 15), 1, 15, 8,
                   gfx::SOLID_FILL, 15, kPressed);
    draw_frame(static_cast<std::int16_t>(x + 140), static_cast<std::int16_t>(y + 98), static_cast<std::int16_t>(x + 245),
               static_cast<std::int16_t>(y + 118), 1, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(0);
    auto mark = [&](int bx, int by, bool on) { gfx::out_text_xy(x + bx + 4, y + by, on ? "X" : " "); };
    mark(15, 35, output_control.pause == 1);
    mark(125, 35, output_control.scope == 0);
    mark(125, 70, output_control.scope != 0);
    mark(125, 52, output_control.landscape == 1);
    gfx::out_text_xy(x + 145, y + 101, output_job_name());
}

std::int16_t provide_centre_record_file() {
    const int year = selected_year(), month = selected_month();
    if (year == 0 || month == 0) return -1;
    if (plat::file_exists(centre_record_path(year, month, current_centre))) return 1;
    if (worker_count <= 0) return -1;
    (void)vytv_copy_sx();  // its own boxes
    return plat::file_exists(centre_record_path(year, month, current_centre)) ? 2 : -1;
}

std::int16_t edit_sx(std::int16_t w) {
    const int year = selected_year(), month = selected_month();
    // The file is only read here, so a centre record file that cannot be
    // written can still be printed.
    const int fd = (year == 0 || month == 0) ? -1 : open_held_for_reading(centre_record_path(year, month, current_centre));
    if (fd < 0) return -1;
    // A block that the file does not hold whole (a worker added to the list
    // after the file was built) would read as a month without passages.
    const std::int16_t slot = worker_slot(w);
    const long end = plat::file_length(fd);
    if (slot < 0 || end < (static_cast<long>(slot) + 1) * kSxBlockSize) {
        done_with_held(fd);
        return -1;
    }
    load_worker_records(static_cast<std::int16_t>(fd), w);
    (void)read_worker_code_sums(w);
    done_with_held(fd);
    return 1;
}

void tlactab(std::int16_t locked, std::int16_t w, std::int16_t preloaded) {
    do poll_events();
    while (mouse_buttons != 0);

    SavedArea saved;
    frame_inner_outline = 0;
    output_control.pause = 0;
    output_control.scope = 0;
    output_control.start_count = 0;
    const bool have_area = save_area(240, 200, 540, 350, saved);
    bool start = false;
    if (have_area) {
        hide_mouse();
        draw_dialog();
        set_output_job_name(current_worker_name(w));
        draw_print_control_toggles(240, 200, 540, 350);
        show_mouse();

        bool done = false;
        while (!done) {
            update_clock();
            poll_events();
            if (last_key == plat::key::of('s') || last_key == plat::key::of('S') || left_click_in({260, 300, 310, 320})) {
                hide_mouse();
                draw_frame(260, 300, 310, 320, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
                set_text_style_checked(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
                gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
                gfx::set_color(0);
                gfx::out_text_xy(266, 307, "START");
                show_mouse();
                if (refuse_typed_name()) {
                    hide_mouse();
                    draw_start_button_raised();
                    show_mouse();
                    mouse_buttons = 0;
                    last_key = 0;
                    plat::delay_ms(200);
                } else {
                    start = true;
                    done = true;
                }
            }
            if (last_key == plat::key::of('n') || last_key == plat::key::of('N') || mouse_buttons == 2 || left_click_in({320, 300, 370, 320})) {
                start = false;
                done = true;
            }
            if (done) break;
            auto redraw = [] {
                hide_mouse();
                draw_print_control_toggles(240, 200, 540, 350);
                show_mouse();
            };
            if (!locked && left_click_in({365, 235, 380, 250})) {
                output_control.scope = 0;
                set_output_job_name(current_worker_name(w));
                redraw();
            }
            if (!locked && left_click_in({365, 270, 380, 285})) {
                output_control.scope = 99;
                set_output_job_name(centre_job_file_name(current_centre));
                redraw();
            }
            if (!locked && left_click_in({255, 235, 270, 250})) {
                output_control.pause = output_control.pause == 1 ? 0 : 1;
                redraw();
                plat::delay_ms(200);
            }
            if (left_click_in({365, 252, 380, 267})) {
                output_control.landscape = output_control.landscape == 1 ? 0 : 1;
                if (output_control.landscape == 1 && output_control.file_name[0] == 0)
                    set_output_job_name(scope_default_name(w));
                redraw();
                plat::delay_ms(200);
            }
            if (left_click_in(kJobNameField)) {
                edit_job_name_field();
                if (output_control.landscape == 1 && output_control.file_name[0] == 0)
                    set_output_job_name(scope_default_name(w));
                redraw();
            }
        }
    }

    start_output_job();
    int left_out = 0;
    bool refused = false;
    if (have_area && start) {
        left_out = print_run(w, preloaded);
        // On the printer the run is one job, printed from here on while the
        // program goes on.
        if (output_control.file_name[0] == 0) refused = !end_printer_run();
    }

    if (have_area) {
        while (mouse_show_count > 0) hide_mouse();
        restore_area(saved);
        show_mouse();
    }

    const std::string job_name = output_job_name();
    if (output_control.file_name[0] != 0) close_output_job_file(true);
    output_control.fd = -1;
    set_output_job_name("");
    if (have_area && start) {
        report_workers_left_out(left_out);
        report_job_file_failure(job_name);
    }
    if (refused) report_error("TISKARNA ODMITLA ULOHU", "TISK SE NEPROVEDL.", "STLACTE LIB. KLAVESU", "tlactab()");
    mouse_buttons = 0;
    last_key = 0;
    plat::delay_ms(200);
}

void edit_job_name_field() {
    hide_mouse();
    gfx::set_fill_style(gfx::SOLID_FILL, 15);
    gfx::bar(382, 305, 478, 316);
    std::string name = output_job_name();
    (void)edit_text_field(385, 304, name, kJobFileNameLen, gfx::DEFAULT_FONT, 1, 0, 15, 'N', 'Z');
    set_output_job_name(name);
    show_mouse();
}
