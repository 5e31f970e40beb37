#include <string>

#include "platform/runtime/director.h"
#include "platform/scene/sprite.h"
#include "screens/Common_ReplaceScene.h"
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

// With nothing to start the loading screen must still end: after its ad it
// goes to the level map, whether the level is outside the table or has no scene.
class Loading_Nothing : public Screens, public ::testing::WithParamInterface<int> {};

TEST_P(Loading_Nothing, LeadsToTheLevelMapAfterTheAd) {
    First_Time_Enter = true;
    IS_LEVEL_NEXT = 1;
    Register_Level_Scene(4, nullptr);
    Selected_Level = GetParam();
    Director::instance().run_with_scene(Loading_Screen::createScene());
    advance(4.9);
    EXPECT_EQ(scene_name(), "Loading_Screen");
    ASSERT_TRUE(wait_for("LevelScreen", 2)) << scene_name();
    EXPECT_EQ(host.count("interstitial"), 1);
    EXPECT_EQ(IS_LEVEL_NEXT, 0);
    EXPECT_EQ(Selected_Level, 0);
    EXPECT_TRUE(g_made_levels.empty());
}

// Outside the table on either side, and level 4 with its scene taken away.
INSTANTIATE_TEST_SUITE_P(Levels, Loading_Nothing, ::testing::Values(11, -1, 4), [](const auto& info) {
    return info.param < 0 ? std::string("level_minus_1") : "level_" + std::to_string(info.param);
});

}  // namespace
