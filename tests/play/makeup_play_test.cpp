// Level 8 from the level map to the level-complete popup, as a child plays
// it: the category strip dragged to reach every button, each category once,
// slot 2 bought once with the desktop ad stand-in's rewarded ad (and open
// from then on), then the done button.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/play/makeup_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using namespace makeup;
using play::drawn;

namespace {

TEST(Makeup_Playthrough, StripDraggedEveryCategoryOnceSlotBoughtThenDone) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    ASSERT_TRUE(g.start_level(8, "Makeup_View")) << running_scene_name();
    wait_for_the_strip(g);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(drawn(scene()->Item_Panel()));

    choose(g, MV::Hair);
    if (!HasFatalFailure()) apply(g, MV::Hair, 3);
    if (!HasFatalFailure()) choose(g, MV::Eyeball);
    if (!HasFatalFailure()) buy_slot_2(g, MV::Eyeball);
    // One reward opens slot 2 in every category: no second ad.
    if (!HasFatalFailure()) choose(g, MV::Eyeshadow);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(drawn(scene()->Badge()));
    apply(g, MV::Eyeshadow, 2);
    EXPECT_EQ(g.host().state().rewards_paid, 1);
    EXPECT_FALSE(g.host().state().rewarded_shown);
    // The rest lie beyond the first three buttons: the strip is dragged.
    const int items[] = {0, 0, 0, 0, 1, 5, 4, 1, 3};
    for (int c = MV::Blush; c <= MV::Earring && !HasFatalFailure(); ++c) {
        SCOPED_TRACE("category " + std::to_string(c));
        EXPECT_FALSE(scene()->done());
        choose(g, c);
        if (!HasFatalFailure()) apply(g, c, items[c]);
    }
    if (HasFatalFailure()) return;
    EXPECT_TRUE(scene()->done());

    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(registered_reward_listener(), nullptr);
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
