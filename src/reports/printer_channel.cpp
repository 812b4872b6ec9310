// print_char and the printer-retry question.
#include "reports/printer_channel.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "reports/output_job.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

std::int16_t output_column = 0;

namespace {

// Failed status polls before the operator is asked.
constexpr int kPollsBeforeQuestion = 1000;
// Without memory for the question the printer is polled again after each
// 200 ms pause; after this many pauses in a row (about five seconds) the
// sheet is given up as if KONEC had been chosen, so a printer that stays off
// line never holds the program for ever.
constexpr int kUnaskedRetries = 25;
// The block: a whole centre's sheets go out in a few hundred writes instead
// of one write per character.
constexpr std::size_t kBlockSize = 4096;

char g_block[kBlockSize];
std::size_t g_held = 0;

bool to_file() { return output_control.file_name[0] != 0; }

std::int16_t flush_to_file() {
    const int n = static_cast<int>(g_held);
    g_held = 0;
    if (output_control.fd < 0 || plat::file_write(output_control.fd, g_block, n) != n) {
        mark_output_job_failed();
        return 1;
    }
    return 0;
}

// Waits for the printer before each part of the block it takes; after the
// polls of about a second the operator is asked. KONEC withdraws the run's
// job, so nothing half-sent is printed.
std::int16_t flush_to_printer() {
    plat::printer_set_landscape(output_control.landscape == 1);
    std::size_t at = 0;
    int failed = 0;
    int unasked = 0;
    while (at < g_held) {
        if (plat::printer_status() == plat::kPrinterReady) {
            const std::size_t took = plat::printer_send(g_block + at, g_held - at);
            if (took > 0) {
                at += took;
                failed = 0;
                continue;
            }
        }
        ++failed;
        plat::delay_ms(1);
        update_clock();
        if (failed > kPollsBeforeQuestion) {
            std::int16_t answer = ask_printer_retry();
            if (answer == 0 && ++unasked >= kUnaskedRetries) answer = -1;
            if (answer == -1) {
                g_held = 0;
                plat::printer_cancel_job();
                return -1;
            }
            if (answer == 1) unasked = 0;
        }
    }
    g_held = 0;
    return 0;
}

}  // namespace

std::int16_t print_char(char c) {
    if (c == 13 || c == 10) output_column = 0;
    else ++output_column;

    if (to_file() && output_control.fd < 0) {
        g_held = 0;
        mark_output_job_failed();
        return 1;
    }
    g_block[g_held++] = c;
    return g_held == kBlockSize ? flush_output() : 0;
}

std::int16_t print_text(const char* text, std::size_t n) {
    std::size_t at = 0;
    while (at < n) {
        if (to_file() && output_control.fd < 0) return print_char(text[at]);
        const std::size_t piece = std::min(kBlockSize - g_held, n - at);
        std::memcpy(g_block + g_held, text + at, piece);
        g_held += piece;
        // The column counts the characters since the piece's last CR or LF.
        std::size_t since = piece;
        while (since > 0 && text[at + since - 1] != 13 && text[at + since - 1] != 10) --since;
        if (since > 0) output_column = static_cast<std::int16_t>(piece - since);
        else output_column = static_cast<std::int16_t>(output_column + piece);
        at += piece;
        if (g_held == kBlockSize) {
            const std::int16_t r = flush_output();
            if (r != 0) return r;
        }
    }
    return 0;
}

std::int16_t flush_output() {
    if (g_held == 0) return 0;
    return to_file() ? flush_to_file() : flush_to_printer();
}

void discard_output() { g_held = 0; }

bool end_printer_run() {
    if (flush_output() != 0) return true;  // given up: the job is already withdrawn
    return plat::printer_end_job();
}

std::int16_t ask_printer_retry() {
    frame_inner_outline = 0;
    SavedArea saved;
    hide_mouse();
    const bool have_area = save_area(240, 200, 440, 350, saved);
    if (!have_area) {
        show_mouse();
        plat::delay_ms(200);
        return 0;
    }
    const gfx::Viewport view = gfx::get_viewport();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    draw_frame(240, 200, 439, 349, 2, 15, 8, gfx::SOLID_FILL, 4, kRaised);
    draw_frame(243, 220, 436, 320, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    draw_frame(260, 325, 330, 340, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(360, 325, 430, 340, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(14);
    gfx::out_text_xy(250, 205, "C H Y B A   T I S K A R N Y");
    gfx::out_text_xy(270, 230, "TISKARNA JE ODPOJENA");
    gfx::out_text_xy(270, 250, "    NEBO VYPNUTA");
    gfx::out_text_xy(270, 270, "NEBO CHYBA PAPIR...");
    gfx::out_text_xy(270, 300, "CHCETE OPAKOVAT TISK ?");
    gfx::set_color(0);
    gfx::out_text_xy(275, 327, "OPAKUJ");
    gfx::out_text_xy(375, 327, "KONEC");
    show_mouse();

    std::int16_t answer = 0;
    while (answer == 0) {
        poll_events();
        if (last_key == plat::key::of('o') || last_key == plat::key::of('O') || left_click_in({260, 325, 330, 340})) {
            last_key = 0;
            mouse_buttons = 0;
            answer = 1;
        }
        if (last_key == plat::key::of('k') || last_key == plat::key::of('K') || left_click_in({360, 325, 430, 340})) {
            last_key = 0;
            mouse_buttons = 0;
            answer = -1;
        }
    }

    hide_mouse();
    restore_area(saved);
    gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip);
    show_mouse();
    plat::delay_ms(200);
    return answer;
}
