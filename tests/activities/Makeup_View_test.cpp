// Make-up's edge cases, in the running game: category taps that are not a
// release, taps during a swap, the layers hidden until applied, the hair's
// cheer, one reward for every category, and a reward that comes late.
#include <gtest/gtest.h>

#include <thread>

#include "activities/styling/Makeup_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/common/null_ad_sdk.h"
#include "tests/play/makeup_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using namespace makeup;
using play::centre;
using play::count_effect;
using play::drawn;

namespace {

// Level 8 entered from the level map, the strip in and still.
class Makeup_Edge : public play::Level_Test {
protected:
    void SetUp() override {
        start(8, "Makeup_View", 7);
        // A fatal failure inside start() ends only that helper, so it is checked here before
        // waiting on a scene that may not exist.
        if (!HasFatalFailure()) wait_for_the_strip(g());
    }
};

TEST_F(Makeup_Edge, CategoryEventsOtherThanTheReleaseDoNothing) {
    using E = Button::TouchEvent;
    for (E type : {E::Began, E::Moved, E::Canceled}) {
        SCOPED_TRACE(int(type));
        // The handler is called directly, so each event type is tried alone, without the release
        // that a played touch would end with.
        scene()->Panel_Thumb_Click(scene()->Category_Button(MV::Lips), type);
        g().driver().advance(0.5);
        EXPECT_EQ(scene()->selected_category(), 0);
        EXPECT_FALSE(drawn(scene()->Item_Panel()));
        EXPECT_EQ(scene()->Background()->tag(), -1);
    }
    // A finger that lands on a button and drags the strip away is no tap.
    Vec2 hair = centre(scene()->Category_Button(MV::Hair));
    g().press(hair);
    // The finger travels 200 points in 0.3 s and lifts away from where it landed, so this checks
    // the real touch path as well as the handler.
    g().glide(hair, hair + Vec2{200, 0}, 0.3);
    g().release(hair + Vec2{200, 0});
    g().driver().advance(0.5);
    EXPECT_EQ(scene()->selected_category(), 0);
    EXPECT_FALSE(drawn(scene()->Item_Panel()));

    // A proper choice must still work after the ignored events, which shows they left no state
    // behind that blocks the strip.
    choose(g(), MV::Hair);
}

TEST_F(Makeup_Edge, ACategoryTapWhileTheItemPanelSwapsDoesNothing) {
    choose(g(), MV::Hair);
    ASSERT_FALSE(HasFatalFailure());
    g().driver().tap(centre(scene()->Category_Button(MV::Eyeball)));
    // Out (0.5 s), back in (0.5 s), settling (0.5 s): tap the shadow at each.
    for (double t : {0.3, 0.5, 0.5}) {
        // The waits add up to about 0.3, 0.8 and 1.3 s after the Eyeball tap, so one shadow tap
        // falls inside each half-second phase.
        g().driver().advance(t);
        ASSERT_TRUE(play::busy(scene()->Item_Panel()));
        EXPECT_FALSE(scene()->Category_Button(MV::Eyeshadow)->enabled());
        g().driver().tap(centre(scene()->Category_Button(MV::Eyeshadow)));
        EXPECT_EQ(scene()->selected_category(), MV::Eyeball);
    }
    ASSERT_TRUE(g().wait_until([] { return item_panel_ready(MV::Eyeball); }, 1)) << dump_running_scene_json();
    // A single exit sound means the three ignored taps neither started nor queued another swap.
    EXPECT_EQ(count_effect("PanelOut.mp3"), 1);
}

TEST_F(Makeup_Edge, ShadowBlushAndEarringsShowOnlyOnceApplied) {
    const int hidden[] = {MV::Eyeshadow, MV::Blush, MV::Earring};
    for (int c : hidden) EXPECT_FALSE(scene()->Face_Layer(c)->visible());
    choose(g(), MV::Hair);
    // Hair goes on first, to show that applying one category does not reveal the three hidden
    // layers.
    if (!HasFatalFailure()) apply(g(), MV::Hair, 1);
    for (int c : hidden) {
        SCOPED_TRACE("category " + std::to_string(c));
        if (!HasFatalFailure()) choose(g(), c);
        if (HasFatalFailure()) return;
        // Opening the category is not enough to show its layer; only the apply below does that.
        EXPECT_FALSE(scene()->Face_Layer(c)->visible());
        apply(g(), c, 4);
        EXPECT_TRUE(drawn(scene()->Face_Layer(c)));
    }
}

TEST_F(Makeup_Edge, TheHairCheersOneHundredFiftyPointsAboveItsLayer) {
    choose(g(), MV::Hair);
    ASSERT_FALSE(HasFatalFailure());
    apply(g(), MV::Hair, 3);
    g().driver().advance(0.15);  // the burst takes its place after 0.1 s
    Node* burst = nullptr;
    for (Node* n : scene()->children())
        if (std::string(n->kind()) == "ParticleSystem" && n->picture() == "Tool_Complete.plist") burst = n;
    ASSERT_NE(burst, nullptr) << dump_running_scene_json();
    Sprite* hair = scene()->Face_Layer(MV::Hair);
    // The hair's position is in its parent's space and the burst is a direct child of the scene,
    // so the point goes through world space into the scene's before the two are compared.
    Vec2 at = scene()->convert_to_node_space(hair->parent()->convert_to_world_space(hair->position()));
    EXPECT_NEAR(burst->position().x, at.x, 0.01f);
    EXPECT_NEAR(burst->position().y, at.y + 150, 0.01f);
}

TEST_F(Makeup_Edge, OneRewardOpensSlotTwoInEveryCategory) {
    choose(g(), MV::Lips);
    if (!HasFatalFailure()) buy_slot_2(g(), MV::Lips);
    for (int c : {MV::Hair, MV::Earring}) {
        if (!HasFatalFailure()) choose(g(), c);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(drawn(scene()->Badge()));
        // Slot 2 is applied here without buying it again, and the count below confirms that the
        // one reward paid under Lips covers these categories too.
        apply(g(), c, MV::kLocked);
    }
    EXPECT_EQ(g().host().state().rewards_paid, 1);
}

TEST_F(Makeup_Edge, ALateRewardGoesToTheCategoryItWasAskedIn) {
    Null_Ad_Sdk no_ads;  // a tap on slot 2 asks, and nothing comes back
    // The SDK is held by pointer to a local object, so every way out of this test, early returns
    // included, must put the host back first.
    set_ad_sdk(&no_ads);
    choose(g(), MV::Eyebrow);
    if (HasFatalFailure()) return set_ad_sdk(&g().host());
    g().driver().tap(centre(scene()->Circle(MV::kLocked)));
    g().driver().advance(1.0);
    EXPECT_FALSE(wearing(MV::Eyebrow, MV::kLocked));
    EXPECT_TRUE(drawn(scene()->Badge()));

    choose(g(), MV::Eyeball);
    if (HasFatalFailure()) return set_ad_sdk(&g().host());
    std::thread sdk([] { reward_event_earned(); });
    // Joining makes sure the reward has been raised before the next frames run, which give the
    // game's own thread time to act on it.
    sdk.join();
    g().driver().frames(2);
    // Eyebrow gets the design although Eyeball is now open: the category is the one from the time
    // of the request, not the current selection.
    EXPECT_TRUE(wearing(MV::Eyebrow, MV::kLocked));
    EXPECT_FALSE(scene()->applied(MV::Eyeball));
    EXPECT_FALSE(drawn(scene()->Badge()));
    EXPECT_EQ(registered_reward_listener(), nullptr);
    set_ad_sdk(&g().host());
}

}  // namespace
