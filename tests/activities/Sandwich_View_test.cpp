// The sandwich maker alone, pushed over the level map: seven ingredients in
// their layers and the pop, slices on filled slots, where the held piece
// rides, a piece let go elsewhere, the first second, and the child's leave.
#include <gtest/gtest.h>

#include <functional>

#include "activities/food/Sandwich_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "shell/Globals.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::distance;
using play::drawn;

namespace {

class Sandwich_View_Test : public makers::Maker_Test {
protected:
    void SetUp() override {
        open(&Sandwich_View::createScene, "Sandwich_View");
        if (HasFatalFailure()) return;
        s = makers::sandwich();
        ASSERT_NE(s, nullptr);
    }
    bool wait(const std::function<bool()>& pred, double t) { return g().wait_until(pred, t); }
    bool at_rest(int step, const Node* piece) const {
        return s->step() == step && drawn(piece) && !play::busy(piece) && !play::busy(s->tray()) && play::input_on();
    }
    Sandwich_View* s = nullptr;
};

TEST_F(Sandwich_View_Test, SevenIngredientsLayeredInOrderThenThePop) {
    makers::make_the_sandwich(g());
    ASSERT_FALSE(HasFatalFailure());
    // Bread 0, cucumber 1, tomato 2, cabbage 3, onion 4, top bread 5.
    const struct {
        Sprite* piece;
        int z;
    } layers[] = {{s->big_bread(1), 0}, {s->big_bread(2), 0}, {s->slot(2, 1), 1}, {s->slot(3, 4), 2},
                  {s->big_cabbage(), 3}, {s->slot(5, 2), 4},  {s->big_top(), 5}};
    for (const auto& l : layers) {
        EXPECT_TRUE(drawn(l.piece));
        EXPECT_EQ(l.piece->local_z_order(), l.z);
        EXPECT_EQ(l.piece->color().r, 255) << "still blinking";
    }
    makers::wait_for_the_pop(g(), "LevelScreen");
    ASSERT_FALSE(HasFatalFailure());
    // 0.55 s to the last Tool_Entry_Exit, 1.5 s to the end, 2 s to the pop.
    EXPECT_NEAR(Director::instance().time() - makers::Last_Drop, 4.05, 0.02);
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_EQ(SNDWV_STN, nullptr);
    EXPECT_TRUE(play::no_missing_assets());
}

TEST_F(Sandwich_View_Test, NothingAnswersInTheFirstSecond) {
    g().driver().tap({480, 88});
    g().driver().tap(centre(s->small_bread(1)));
    EXPECT_FALSE(drawn(s->tool_sprite()));
    EXPECT_EQ(s->step(), -1);
}

TEST_F(Sandwich_View_Test, ASliceRidesAboveTheFingerAndSkipsAFilledSlot) {
    makers::add_ingredient(g(), 0);
    makers::add_ingredient(g(), 1);
    ASSERT_FALSE(HasFatalFailure());
    // Bread is held right under the finger (checked on the way), slices 25 above.
    Sprite* one = s->small_slice(2, 1);
    ASSERT_TRUE(wait([&] { return at_rest(2, one); }, 3));
    Vec2 filled = centre(s->slot(2, 1)) - Vec2{0, 25}, on_the_way{560, 700};
    g().press(centre(one));
    g().glide(centre(one), on_the_way, 0.2);
    EXPECT_LT(distance(centre(s->tool_sprite()), on_the_way + Vec2{0, 25}), 0.01f);
    g().glide(on_the_way, filled, 0.2);
    g().release(filled);
    ASSERT_EQ(s->slot(2, 1)->tag(), 1);

    // Slice 2 over the filled slot 1 is refused; dragged on, slot 3 takes it.
    Sprite* two = s->small_slice(2, 2);
    ASSERT_TRUE(wait([&] { return at_rest(2, two); }, 1));
    g().press(centre(two));
    g().glide(centre(two), filled, 0.3);
    EXPECT_TRUE(drawn(s->tool_sprite()));
    EXPECT_TRUE(s->busy());
    Vec2 free3 = centre(s->slot(2, 3)) - Vec2{0, 25};
    g().glide(filled, free3, 0.3);
    EXPECT_FALSE(s->busy());
    EXPECT_EQ(s->slot(2, 3)->tag(), 1);
    EXPECT_EQ(s->slot(2, 2)->tag(), -1);
    g().release(free3);
}

TEST_F(Sandwich_View_Test, BreadLetGoElsewhereGoesBackAndStopsBlinking) {
    Sprite* bread = s->small_bread(1);
    ASSERT_TRUE(wait([&] { return at_rest(0, bread); }, 3));
    Vec2 away{120, 900};
    g().press(centre(bread));
    g().glide(centre(bread), away, 0.3);
    EXPECT_LT(distance(centre(s->tool_sprite()), away), 0.01f) << "bread is held under the finger";
    EXPECT_TRUE(s->big_bread(1)->visible()) << "the target does not blink";
    EXPECT_GT(s->big_bread(1)->number_of_running_actions(), 0);
    g().release(away);
    EXPECT_FALSE(s->big_bread(1)->visible());
    EXPECT_EQ(s->big_bread(1)->color().r, 255);
    EXPECT_TRUE(wait([&] { return drawn(bread) && !drawn(s->tool_sprite()); }, 0.25));
    makers::add_ingredient(g(), 0);
}

TEST_F(Sandwich_View_Test, LeavingThroughTheOverlayEndsOnTheLevelMapWithNothingUnderIt) {
    makers::add_ingredient(g(), 0);
    ASSERT_FALSE(HasFatalFailure());
    makers::leave_through_the_overlay(g());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_EQ(SNDWV_STN, nullptr);
}

}  // namespace
