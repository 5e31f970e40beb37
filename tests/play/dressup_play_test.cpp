// Level 6 from the level map to the level-complete popup, as a child plays
// it: every category once, one locked item bought with the desktop ad
// stand-in's rewarded ad, then the done button.
#include <gtest/gtest.h>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/play/dressup_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using namespace dressup;
using play::drawn;

namespace {

TEST(Dressup_Playthrough, EveryCategoryOnceOneBoughtItemThenDone) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    ASSERT_TRUE(g.start_level(6, "Dressup_View")) << running_scene_name();
    wait_for_the_character(g);
    if (HasFatalFailure()) return;

    open_category(g, DV::Shoes);
    if (!HasFatalFailure()) buy_locked_item(g, DV::Shoes);
    if (!HasFatalFailure()) back_to_main(g);
    if (!HasFatalFailure()) open_category(g, DV::Bottom);
    if (HasFatalFailure()) return;
    // Another category's item 2 is still locked.
    EXPECT_TRUE(drawn(scene()->Badge()));
    wear(g, DV::Bottom, 3);
    if (!HasFatalFailure()) back_to_main(g);
    if (!HasFatalFailure()) open_category(g, DV::Dress);
    if (!HasFatalFailure()) wear(g, DV::Dress, 5);
    if (!HasFatalFailure()) back_to_main(g);
    if (!HasFatalFailure()) open_category(g, DV::Cap);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(scene()->done());
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 0);
    wear(g, DV::Cap, 1);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(scene()->done());

    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(registered_reward_listener(), nullptr);
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
