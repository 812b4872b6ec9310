// The click test on a screen rectangle: edges included, the left button
// alone, and the edge-less inside for the places that leave the edges out.
#include <gtest/gtest.h>

#include "ui/rect.h"
#include "ui/state.h"

namespace {

class RectTest : public ::testing::Test {
protected:
    void TearDown() override { at(0, 0, 0); }
    static void at(int x, int y, int buttons) {
        mouse_x = static_cast<std::int16_t>(x);
        mouse_y = static_cast<std::int16_t>(y);
        mouse_buttons = static_cast<std::int16_t>(buttons);
    }
};

TEST_F(RectTest, LeftClickCountsOnTheEdgesAndNotOneBeyond) {
    const Rect stop{600, 5, 628, 26};
    struct Case {
        int x, y, buttons;
        bool hit;
    } cases[] = {
        {600, 5, 1, true},   {628, 26, 1, true},  {614, 15, 1, true},  // corners and middle
        {599, 15, 1, false}, {629, 15, 1, false}, {614, 4, 1, false}, {614, 27, 1, false},
        {614, 15, 0, false}, {614, 15, 2, false}, {614, 15, 3, false},  // no button, right, both
    };
    for (const Case& c : cases) {
        at(c.x, c.y, c.buttons);
        EXPECT_EQ(left_click_in(stop), c.hit) << c.x << "," << c.y << " buttons " << c.buttons;
    }
}

TEST_F(RectTest, TheInsideLeavesTheEdgesOut) {
    constexpr Rect list{20, 129, 465, 435};
    static_assert(list.inner().contains(21, 130) && !list.inner().contains(20, 130) &&
                  !list.inner().contains(465, 200) && !list.inner().contains(100, 435));
    at(21, 434, 1);
    EXPECT_TRUE(left_click_in(list.inner()));
    at(20, 434, 1);
    EXPECT_FALSE(left_click_in(list.inner()));
    EXPECT_TRUE(left_click_in(list));
}

}  // namespace
