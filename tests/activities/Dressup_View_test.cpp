// Dress-up's edge cases, in the running game: taps during a swap, the dimmed
// arrow, the lock of each category, completion once, a double tap, and
// rewards that arrive when no ad or another category was asked for.
#include <gtest/gtest.h>

#include <thread>

#include "activities/styling/Dressup_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/sprite.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/common/null_ad_sdk.h"
#include "tests/play/dressup_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using namespace dressup;
using play::centre;
using play::count_effect;
using play::drawn;

namespace {


void reward_from_another_thread() {
    std::thread sdk([] { reward_event_earned(); });
    sdk.join();
}

// Level 6 entered from the level map, the character in and the main panel up.
class Dressup_Edge : public play::Level_Test {
protected:
    void SetUp() override {
        start(6, "Dressup_View", 7);
        if (!HasFatalFailure()) wait_for_the_character(g());
    }
};

TEST_F(Dressup_Edge, TapsDuringASwapOrASlideDoNothing) {
    g().driver().tap(centre(scene()->Category_Button(DV::Shoes)));
    Vec2 cap = centre(scene()->Category_Button(DV::Cap));
    const Vec2 item_1{77, 615};  // where item 1 stands once the side panel is in
    // Still on screen, waiting: the background's sequence keeps touches out.
    g().driver().advance(0.2);
    g().driver().tap(cap);
    EXPECT_EQ(scene()->selected_category(), DV::Shoes);
    // The main panel slides out.
    g().driver().advance(0.4);
    ASSERT_TRUE(play::busy(scene()->Main_Panel_Node()));
    g().driver().tap(cap);
    // The side panel slides in; where item 1 will stand.
    g().driver().advance(0.5);
    ASSERT_TRUE(play::busy(scene()->Side_Panel_Node()));
    g().driver().tap(item_1);
    ASSERT_TRUE(g().wait_until([] { return page_ready(1); }, 2));
    EXPECT_EQ(scene()->selected_category(), DV::Shoes);
    EXPECT_FALSE(scene()->dressed(DV::Shoes));
    EXPECT_EQ(scene()->selected_item(), 0);
}

TEST_F(Dressup_Edge, TheDimmedArrowOfTheCurrentPageDoesNothing) {
    open_category(g(), DV::Dress);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scene()->Up_Button()->opacity(), 150);
    EXPECT_EQ(scene()->Down_Button()->opacity(), 255);
    int turns = count_effect("Tool_Exit.mp3");
    g().driver().tap(centre(scene()->Up_Button()));
    g().driver().frames(2);
    EXPECT_EQ(scene()->page(), 1);
    EXPECT_FALSE(play::busy(scene()->Up_Button()));
    EXPECT_EQ(count_effect("Tool_Exit.mp3"), turns);

    g().driver().tap(centre(scene()->Down_Button()));
    ASSERT_TRUE(g().wait_until([] { return page_ready(2); }, 2));
    EXPECT_EQ(scene()->Down_Button()->opacity(), 150);
    EXPECT_EQ(scene()->Up_Button()->opacity(), 255);
    turns = count_effect("Tool_Exit.mp3");
    g().driver().tap(centre(scene()->Down_Button()));
    g().driver().frames(2);
    EXPECT_EQ(scene()->page(), 2);
    EXPECT_EQ(count_effect("Tool_Exit.mp3"), turns);
}

TEST_F(Dressup_Edge, UnlockingTheShoesLeavesTheOtherCategoriesLocked) {
    open_category(g(), DV::Shoes);
    if (!HasFatalFailure()) buy_locked_item(g(), DV::Shoes);
    for (int c : {DV::Bottom, DV::Dress, DV::Cap}) {
        SCOPED_TRACE("category " + std::to_string(c));
        if (!HasFatalFailure()) back_to_main(g());
        if (!HasFatalFailure()) open_category(g(), c);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(scene()->unlocked(c));
        EXPECT_TRUE(drawn(scene()->Badge()));
        EXPECT_NE(scene()->Item_Button(DV::kLocked)->color(), (Color3{}));
    }
    back_to_main(g());
    if (!HasFatalFailure()) open_category(g(), DV::Shoes);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(drawn(scene()->Badge()));
    // Bought once, it is worn again with no second ad.
    wear(g(), DV::Shoes, 4);
    if (!HasFatalFailure()) wear(g(), DV::Shoes, DV::kLocked);
    EXPECT_EQ(g().host().state().rewards_paid, 1);
}

TEST_F(Dressup_Edge, CompletionNeedsEveryCategoryAndFiresOnce) {
    struct Wish {
        int category, item;
    };
    // Shoes twice before the others; the cap last, then again.
    const Wish wishes[] = {{DV::Shoes, 1}, {DV::Shoes, 3}, {DV::Bottom, 4}, {DV::Dress, 6}, {DV::Cap, 1}, {DV::Cap, 5}};
    int opened = 0;
    for (const Wish& w : wishes) {
        SCOPED_TRACE("category " + std::to_string(w.category) + " item " + std::to_string(w.item));
        if (w.category != opened) {
            if (opened) back_to_main(g());
            if (!HasFatalFailure()) open_category(g(), w.category);
            opened = w.category;
        }
        if (!HasFatalFailure()) wear(g(), w.category, w.item);
        if (HasFatalFailure()) return;
        bool all = w.category == DV::Cap;
        EXPECT_EQ(scene()->done(), all);
        g().driver().advance(0.5);
        EXPECT_EQ(count_effect("View_Done_Particle.mp3"), all ? 1 : 0);
        EXPECT_EQ(drawn(scene()->overlay()->Done_Button()), all);
    }
}

TEST_F(Dressup_Edge, ASecondTapWhileTheItemStillPulsesDoesNothing) {
    open_category(g(), DV::Bottom);
    ASSERT_FALSE(HasFatalFailure());
    int flights = count_effect("Tool_Exit.mp3"), cheers = count_effect("tool_particle.mp3");
    Vec2 item = centre(scene()->Item_Button(3));
    g().driver().tap(item);
    g().driver().advance(0.2);
    ASSERT_TRUE(play::busy(scene()->Item_Button(3)));
    g().driver().tap(item);
    g().driver().advance(1.0);
    EXPECT_EQ(count_effect("Tool_Exit.mp3"), flights + 1);
    EXPECT_EQ(count_effect("tool_particle.mp3"), cheers + 1);
    EXPECT_EQ(scene()->Worn_Item(DV::Bottom)->file_name(), worn(DV::Bottom, 3));
}

TEST_F(Dressup_Edge, AnAdNotWatchedLeavesTheItemLockedAndALateRewardGoesWhereItWasAsked) {
    Null_Ad_Sdk no_ads;  // a tap on a locked item asks, and nothing comes back
    set_ad_sdk(&no_ads);
    open_category(g(), DV::Shoes);
    ASSERT_FALSE(HasFatalFailure());
    g().driver().tap(centre(scene()->Item_Button(DV::kLocked)));
    EXPECT_EQ(no_ads.rewarded_asked, 1);
    g().driver().advance(1.0);
    EXPECT_NE(scene()->Worn_Item(DV::Shoes)->file_name(), worn(DV::Shoes, DV::kLocked));
    EXPECT_TRUE(drawn(scene()->Badge()));

    // The child moves on to the bottoms; the shoes' reward comes after all.
    back_to_main(g());
    if (!HasFatalFailure()) open_category(g(), DV::Bottom);
    if (HasFatalFailure()) return set_ad_sdk(&g().host());
    reward_from_another_thread();
    g().driver().advance(1.0);
    EXPECT_EQ(scene()->Worn_Item(DV::Shoes)->file_name(), worn(DV::Shoes, DV::kLocked));
    EXPECT_TRUE(scene()->unlocked(DV::Shoes));
    EXPECT_FALSE(scene()->unlocked(DV::Bottom));
    EXPECT_FALSE(scene()->dressed(DV::Bottom));
    EXPECT_TRUE(drawn(scene()->Badge()));  // the bottoms' item 2 is still for sale
    EXPECT_EQ(registered_reward_listener(), nullptr);
    set_ad_sdk(&g().host());
}

TEST_F(Dressup_Edge, ARewardNobodyHereAskedForUnlocksNothing) {
    open_category(g(), DV::Shoes);
    ASSERT_FALSE(HasFatalFailure());
    // Paid to a scene that has left: the flag is set, no ad was asked here.
    Unlock_Item = true;
    g().driver().advance(1.0);
    EXPECT_FALSE(scene()->unlocked(DV::Shoes));
    EXPECT_FALSE(scene()->dressed(DV::Shoes));
    EXPECT_TRUE(drawn(scene()->Badge()));

    // Nor once this scene's own ad has paid: a second payout flies nothing.
    buy_locked_item(g(), DV::Shoes);
    if (!HasFatalFailure()) back_to_main(g());
    if (!HasFatalFailure()) open_category(g(), DV::Bottom);
    if (HasFatalFailure()) return;
    int flights = count_effect("Tool_Exit.mp3");
    Unlock_Item = true;
    g().driver().advance(1.0);
    EXPECT_EQ(count_effect("Tool_Exit.mp3"), flights);
    EXPECT_FALSE(scene()->unlocked(DV::Bottom));
}

TEST(Dressup_Start, ARewardLeftOverFromAnEarlierSceneIsClearedOnCreation) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    ASSERT_TRUE(g.open_level_map());
    Unlock_Item = true;
    ASSERT_TRUE(g.tap_level(6));
    ASSERT_TRUE(g.wait_for_scene("Dressup_View", 15)) << running_scene_name();
    EXPECT_FALSE(Unlock_Item.load());
}

}  // namespace
