// The window close-up on its own: the pixel test on the glass pieces, the
// plate, and the new pane that only fits in the frame.
#include <gtest/gtest.h>

#include "activities/cabin/Window_Popup.h"
#include "shell/Globals.h"
#include "tests/activities/activity_fixture.h"

using namespace vl;

namespace {

// Arrow targets of the three pieces: on their drawn glass.
const Vec2 kOnPiece[4] = {{}, {273, 410}, {240, 581}, {421, 731}};

class Window_Test : public Activity_Test {
protected:
    void SetUp() override {
        Activity_Test::SetUp();
        wp = run<Window_Popup>();
        ASSERT_NE(wp, nullptr);
    }

    void open() {
        wp->Open_Window();
        drv.advance(1.3);  // zoom, shatter, plate up
        ASSERT_EQ(wp->container()->number_of_running_actions(), 0);
    }
    Vec2 plate_top() const {
        Rect b = wp->plate()->world_bounding_box();
        return {b.mid_x(), b.mid_y()};
    }
    // Down at from and along to `to`, the finger still down.
    void carry(Vec2 from, Vec2 to) {
        drv.down(from);
        drv.frames(1);
        for (int i = 1; i <= 12; ++i) {
            drv.move(from + (to - from) * (float(i) / 12));
            drv.frames(1);
        }
    }

    Window_Popup* wp = nullptr;
};

TEST_F(Window_Test, TouchesBeforeTheFirstOpeningLeaveItAlone) {
    for (int i = 1; i <= 3; ++i) carry(kOnPiece[i], {320, 120});
    EXPECT_FALSE(wp->busy());
    EXPECT_EQ(wp->collected(), 0);
    EXPECT_TRUE(wp->piece(1)->visible());
    EXPECT_FALSE(Done_Popup);
}

TEST_F(Window_Test, OnlyTheDrawnGlassPicksAPiece) {
    open();
    // Inside piece 1's box but off its glass, and off the others' too.
    Vec2 clear{170, 720};
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(wp->piece(i)->bounding_box().contains(clear));
        ASSERT_FALSE(wp->piece(i)->hit_pixel(clear));
    }
    drv.tap(clear);
    EXPECT_FALSE(wp->busy());
    EXPECT_TRUE(wp->piece(1)->visible());

    // Piece 3's glass lies inside piece 1's box: the glass decides, not the box.
    ASSERT_TRUE(wp->piece(1)->bounding_box().contains(kOnPiece[3]));
    drv.down(kOnPiece[3]);
    drv.frames(1);
    EXPECT_TRUE(wp->busy());
    EXPECT_FALSE(wp->piece(3)->visible());
    EXPECT_TRUE(wp->piece(1)->visible());
    EXPECT_EQ(wp->tool_sprite()->file_name(), "IC_W_Thumb_Glass_3.png");
}

TEST_F(Window_Test, ReleasedAwayThePieceGoesBackIntoTheFrame) {
    open();
    carry(kOnPiece[2], {560, 1000});
    drv.up({560, 1000});
    drv.frames(1);
    EXPECT_FALSE(wp->busy());
    drv.advance(0.25);
    EXPECT_TRUE(wp->piece(2)->visible());
    EXPECT_FALSE(wp->tool_sprite()->visible());
    EXPECT_EQ(wp->collected(), 0);
}

TEST_F(Window_Test, PiecesInAnyOrderThenTheNewPaneOnlyInTheFrame) {
    open();
    int order[] = {3, 1, 2};
    for (int n = 0; n < 3; ++n) {
        int i = order[n];
        carry(kOnPiece[i], plate_top());
        drv.up(plate_top());
        drv.frames(1);
        EXPECT_EQ(wp->collected(), n + 1);
        EXPECT_TRUE(wp->thumb(i)->visible());
        EXPECT_EQ(wp->thumb(i)->local_z_order(), n + 1);  // stacked in drop order
    }
    EXPECT_EQ(wp->stage(), 2);
    drv.advance(1.7);  // the plate goes down and comes back with the pane
    ASSERT_TRUE(wp->thumb(4)->visible());
    EXPECT_FALSE(wp->thumb(1)->visible());

    // Dropped outside the frame's opening it comes back to the plate.
    Vec2 pane = plate_top();
    carry(pane, {560, 250});
    drv.up({560, 250});
    drv.advance(0.3);
    EXPECT_FALSE(wp->new_pane()->visible());
    EXPECT_TRUE(wp->thumb(4)->visible());

    // Into the opening it fits; 3 s later the close-up shuts and tells the cabin.
    carry(pane, {320, 520});
    EXPECT_TRUE(wp->new_pane()->visible());
    drv.up({320, 520});
    drv.advance(3.0);
    EXPECT_FALSE(Done_Popup);
    drv.advance(0.4);
    EXPECT_TRUE(Done_Popup);
    EXPECT_FALSE(wp->container()->visible());
}

}  // namespace
