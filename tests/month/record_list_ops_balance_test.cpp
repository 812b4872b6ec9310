// The "O" dialog: the carried balance typed over its field of the sums line,
// run headless through the real edit field.
#include <gtest/gtest.h>

#include "screens/month/record_editor.h"
#include "month/record_list_ops.h"
#include "month/sums.h"
#include "ui/widget_test_support.h"
#include "screens/ui/screen_state.h"

using namespace widget_test;

namespace {

class CarriedBalanceDialog : public WidgetTest {
protected:
    // The field's box as the dialog leaves it, and as it should look with text.
    static std::vector<std::uint8_t> box_pixels() {
        std::vector<std::uint8_t> out;
        for (int y = 439; y <= 452; ++y)
            for (int x = 411; x <= 463; ++x) out.push_back(gfx::frame()[y * gfx::kWidth + x]);
        return out;
    }
    static std::vector<std::uint8_t> expected_box(const std::string& text) {
        const auto saved = frame_copy();
        gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
        gfx::set_fill_style(gfx::SOLID_FILL, 15);
        gfx::bar(411, 439, 463, 452);
        gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
        gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
        gfx::set_color(0);
        gfx::out_text_xy(420, 441, text);
        auto out = box_pixels();
        std::copy(saved.begin(), saved.end(), gfx::frame());
        return out;
    }
};

TEST_F(CarriedBalanceDialog, TypedValueIsStoredAndShown) {
    struct Case {
        const char* what;
        const char* keys;
        int value;         // carried balance afterwards (it starts at -20)
        bool modified;     // records_modified 'U'
        const char* shown; // the box afterwards
    };
    const Case cases[] = {
        {"hours and minutes", "text 1\nkey enter\ntext 30\nkey enter", 90, true, "   1:30"},
        {"a negative balance", "text -1\nkey enter\ntext 30\nkey enter", -90, true, "  -1:30"},
        {"minutes below an hour, negative", "text -0\nkey enter\ntext 45\nkey enter", -45, true, "  -0:45"},
        {"Tab takes the hours alone", "text 12\nkey tab", 720, true, "  12:00"},
        {"a zero balance", "text 0\nkey enter\ntext 0\nkey enter", 0, true, "   0:00"},
        {"Esc keeps the old value", "text 99\nkey esc", -20, false, "  -0:20"},
        {"the right button too", "text 5\nrclick 10 10", -20, false, "  -0:20"},
        {"more hours than the balance holds", "text 9999\nkey enter\ntext 59\nkey enter", -20, false, "  -0:20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_screen();
        worker_sums[3].carried_balance = -20;
        worker_sums[3].balance = 100;
        screen_ctx.records_modified = 0;
        edit_keep_text = 1;  // the dialog itself starts with a field that clears on the first key
        script(std::string("wait 100\n") + c.keys);
        edit_carried_balance(3);
        plat::stop_backend();
        EXPECT_EQ(worker_sums[3].carried_balance, c.value);
        EXPECT_EQ(worker_sums[3].balance, 100);
        EXPECT_EQ(screen_ctx.records_modified, c.modified ? 'U' : 0);
        EXPECT_EQ(last_key, 0);
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_TRUE(box_pixels() == expected_box(c.shown)) << c.shown;
    }
}

TEST_F(CarriedBalanceDialog, NoWorkerNoDialog) {
    const auto before = frame_copy();
    script("");  // any field loop would end the test
    edit_carried_balance(-1);
    edit_carried_balance(kSumsWorkers);
    EXPECT_TRUE(frame_copy() == before);
}

}  // namespace
