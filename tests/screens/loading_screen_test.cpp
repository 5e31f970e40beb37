#include "platform/runtime/director.h"
#include "platform/scene/sprite.h"
#include "screens/Loading_Screen.h"
#include "shell/Globals.h"
#include "tests/screens/screens_fixture.h"

using namespace vl;

namespace {

using Loading = Screens;

TEST_F(Loading, LaunchVariantGoesToTheTitleScreenWithoutAnAd) {
    host.online = true;
    Director::instance().run_with_scene(Loading_Screen::createScene());
    frames(1);
    auto* ls = shown<Loading_Screen>();
    ASSERT_TRUE(ls && ls->Launch_Variant());
    EXPECT_TRUE(First_Time_Enter);
    EXPECT_FALSE(ls->More_Button()->visible());
    // The first level after launch must still be due for its interstitial.
    EXPECT_FLOAT_EQ(Second_CNT, 120.0f);
    advance(4.9);
    EXPECT_EQ(scene_name(), "Loading_Screen");
    advance(0.2);
    EXPECT_EQ(scene_name(), "MainScreen");
    EXPECT_EQ(host.count("interstitial"), 0);
    EXPECT_TRUE(g_made_levels.empty());
}

TEST_F(Loading, BetweenLevelsVariantShowsTheAdThenStartsTheLevel) {
    First_Time_Enter = true;
    Selected_Level = 4;
    PopupOpen = true;  // left open by the level-complete popup we came from
    Director::instance().run_with_scene(Loading_Screen::createScene());
    frames(1);
    auto* ls = shown<Loading_Screen>();
    ASSERT_TRUE(ls && !ls->Launch_Variant());
    EXPECT_LT(Second_CNT, 0.1f);
    EXPECT_FALSE(PopupOpen);
    ASSERT_TRUE(ls->More_Button()->visible());
    advance(0.2);
    EXPECT_TRUE(ls->Icon_Frame()->visible());
    EXPECT_EQ(host.count("icon 320 713 105 120"), 1);

    // Its more button works, once per second.
    tap(ls->More_Button());
    tap(ls->More_Button());
    advance(0.4);
    EXPECT_EQ(host.count("more_apps"), 1);

    advance(4.5);
    EXPECT_EQ(host.count("interstitial"), 1);
    EXPECT_FALSE(ls->Icon_Frame()->visible());
    ASSERT_TRUE(wait_for("Test_Activity", 1));
    EXPECT_EQ(g_made_levels, std::vector<int>{4});
}

TEST_F(Loading, NextLevelPassageClearsIsLevelNext) {
    First_Time_Enter = true;
    Selected_Level = 2;
    IS_LEVEL_NEXT = 1;
    Director::instance().run_with_scene(Loading_Screen::createScene());
    advance(4.9);
    EXPECT_EQ(IS_LEVEL_NEXT, 1);
    ASSERT_TRUE(wait_for("Test_Activity", 1));
    EXPECT_EQ(IS_LEVEL_NEXT, 0);
    EXPECT_EQ(host.count("interstitial"), 1);
}

TEST_F(Loading, LevelOutsideTheTableLeavesTheLoadingScreenUp) {
    First_Time_Enter = true;
    Selected_Level = 11;
    Director::instance().run_with_scene(Loading_Screen::createScene());
    advance(7);
    EXPECT_EQ(scene_name(), "Loading_Screen");
}

}  // namespace
