// Level 7, the exterior wash and repair, played as a child plays it: from the
// level map through the eleven tools and the wire repair to the popup, by
// touches only, reading from the scene graph where to touch.
#include <gtest/gtest.h>

#include "tests/play/outdoor_cleaning_view_steps.h"
#include "tests/play/play_helper.h"

namespace {

TEST(Outdoor_Cleaning_View_Play, MapToPopupThroughEveryTool) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    exterior::Player p{g};
    ASSERT_TRUE(p.start_level());
    ASSERT_TRUE(p.opening());
    ASSERT_TRUE(p.blow_leaves());
    ASSERT_TRUE(p.bring_machine());
    ASSERT_TRUE(p.spray_dirt());
    ASSERT_TRUE(p.soap());  // with a sponge let go halfway
    ASSERT_TRUE(p.rinse());
    ASSERT_TRUE(p.weld());
    ASSERT_TRUE(p.open_wires());
    ASSERT_TRUE(p.join_wires());
    ASSERT_TRUE(p.polish());
    ASSERT_TRUE(p.buff());
    ASSERT_TRUE(p.pump_tyres());
    ASSERT_TRUE(p.fill_petrol());
    ASSERT_TRUE(p.popup());
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
