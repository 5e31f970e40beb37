// The ice-cream maker alone, pushed over the level map: the cone set, the
// lamp with the switch, the pop 4 s after switching off, a cone let go
// elsewhere, the emptied holder, and the child's leave through the overlay.
#include <gtest/gtest.h>

#include <functional>

#include "activities/food/IceCream_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "shell/Globals.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::count_effect;
using play::drawn;

namespace {

// Each test starts with the maker already pushed and drives it through m, a plain pointer to the
// maker that the opened scene provides. Once the scene has popped or been left, the tests look at
// globals and the director and leave m alone.
class IceCream_View_Test : public makers::Maker_Test {
protected:
    void SetUp() override {
        open(&IceCream_View::createScene, "IceCream_View");
        // A fatal failure inside open() ends just that helper, so SetUp has to look for it before
        // asking for the maker.
        if (HasFatalFailure()) return;
        m = makers::pour_maker();
        ASSERT_NE(m, nullptr);
    }
    bool wait(const std::function<bool()>& pred, double s) { return g().wait_until(pred, s); }
    // All three conditions matter before a press: the cone is not set yet, its holder has stopped
    // moving, and input is on.
    bool at_rest() const { return m->step() == 0 && !play::busy(m->holder()) && play::input_on(); }
    Pour_Maker* m = nullptr;
};

TEST_F(IceCream_View_Test, FillsTheConeWithTheLampAndPopsFourSecondsAfterSwitchingOff) {
    EXPECT_TRUE(drawn(m->holder())) << "the cone waits in its holder from the start";
    EXPECT_EQ(m->lamp()->file_name(), "ICRMV_RedLight.png");
    makers::set_the_glass(g());
    ASSERT_FALSE(HasFatalFailure());
    // The holder stays, empty, and no longer reacts.
    EXPECT_TRUE(drawn(m->holder()));
    EXPECT_EQ(m->holder()->file_name(), "ICRMV_EmptyGlassThumb2.png");
    EXPECT_EQ(m->holder()->tag(), 1);

    makers::flip_the_switch(g(), 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m->lamp()->file_name(), "ICRMV_GreenLight.png");
    EXPECT_EQ(m->machine_switch()->file_name(), "ICRMV_OnBtn.png");
    // Waiting for input here gives the holder tap below its meaning: with input off, the tap would
    // be ignored whatever state the holder was in.
    ASSERT_TRUE(wait([&] { return m->step() == 2 && play::input_on(); }, 4));
    EXPECT_EQ(count_effect("Coldrink.mp3"), 1);
    EXPECT_EQ(m->fill_sprite()->file_name(), "ICRMV_FillAnim_3.png");
    g().driver().tap(centre(m->holder()));
    EXPECT_FALSE(drawn(m->tool_sprite())) << "the emptied holder gave a cone";

    makers::flip_the_switch(g(), 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m->lamp()->file_name(), "ICRMV_RedLight.png");
    EXPECT_FALSE(m->drop_sprite()->visible());
    makers::wait_for_the_pop(g(), "LevelScreen");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(Director::instance().time() - makers::Last_Drop, 4.0, 0.02);
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_TRUE(play::input_on());
    EXPECT_EQ(ICRMV_STN, nullptr);
    EXPECT_TRUE(play::no_missing_assets());
}

TEST_F(IceCream_View_Test, AConeLetGoOutsideTheMachineIsInItsHolderAgainAfterAFifthOfASecond) {
    ASSERT_TRUE(wait([&] { return at_rest(); }, 3));
    Vec2 from = centre(m->holder()), away{520, 900};
    g().press(from);
    // The press alone empties the holder, before the finger moves, and the empty holder stays
    // drawn.
    EXPECT_EQ(m->holder()->file_name(), "ICRMV_EmptyGlassThumb2.png");
    EXPECT_TRUE(drawn(m->holder()));
    g().glide(from, away, 0.3);
    g().release(away);
    // Two checks bracket the return: still empty at 0.15 s after the release, full again by 0.25
    // s.
    g().driver().advance(0.15);
    EXPECT_EQ(m->holder()->file_name(), "ICRMV_EmptyGlassThumb2.png");
    EXPECT_TRUE(wait([&] { return m->holder()->file_name() == "ICRMV_EmptyGlassThumb1.png"; }, 0.1));
    EXPECT_EQ(m->holder()->tag(), -1);
    // Setting the cone after the failed try shows that it can be picked up again.
    makers::set_the_glass(g());
}

TEST_F(IceCream_View_Test, LeavingThroughTheOverlayEndsOnTheLevelMapWithNothingUnderIt) {
    // The leave starts at step 0, with nothing poured, so no pop of the maker's own is due.
    ASSERT_TRUE(wait([&] { return at_rest(); }, 3));
    makers::leave_through_the_overlay(g());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_EQ(ICRMV_STN, nullptr);
}

}  // namespace
