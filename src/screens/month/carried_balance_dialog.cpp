// The "O" dialog of the record editor: the balance carried from the previous
// month typed over its field of the sums line.
#include <string>

#include "screens/month/record_editor.h"
#include "month/record_list_ops.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "ui/edit_field.h"
#include "ui/poll.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

void draw_carried_balance_box(std::int16_t minutes) {
    hide_mouse();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    gfx::set_fill_style(gfx::SOLID_FILL, 15);
    gfx::bar(411, 439, 463, 452);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(0);
    gfx::out_text_xy(420, 441, carried_balance_text(minutes));
    show_mouse();
}

}  // namespace

void edit_carried_balance(std::int16_t w) {
    if (w < 0 || w >= kSumsWorkers) return;
    sums_entry& sums = worker_sums[w];
    draw_carried_balance_box(sums.carried_balance);
    edit_keep_text = 0;
    std::string text = carried_balance_text(sums.carried_balance);
    const std::int16_t how = edit_number_field(420, 441, text, 7, gfx::SMALL_FONT, 4, 0, 15);
    std::int16_t value = 0;
    if (how == -1 || !typed_carried_balance(text, value)) {
        // Cancelled, or more hours than the balance can hold: the old value
        // stays and is shown again.
        last_key = 0;
        mouse_buttons = 0;
        plat::delay_ms(100);
        draw_carried_balance_box(sums.carried_balance);
        return;
    }
    sums.carried_balance = value;
    screen_ctx.records_modified = 'U';
    draw_carried_balance_box(value);
}
