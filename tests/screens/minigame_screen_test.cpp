// Level 9's chooser: its two buttons start their games, nothing is taken
// before they have popped in, and back leaves for the level map.
#include <algorithm>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/scene/button.h"
#include "platform/scene/menu.h"
#include "screens/Minigame_LevelScreen.h"
#include "shell/Globals.h"
#include "tests/screens/screens_fixture.h"

using namespace vl;

namespace {

std::vector<int> g_started;  // the games started, in order

Scene* Start_Parking() {
    g_started.push_back(1);
    return Make_Test_Activity();
}
Scene* Start_Coins() {
    g_started.push_back(2);
    return Make_Test_Activity();
}

class Chooser : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        g_started.clear();
        Register_Minigame(Minigame::Parking, &Start_Parking);
        Register_Minigame(Minigame::Coin_Collect, &Start_Coins);
        Register_Level_Scene(9, &Minigame_LevelScreen::createScene);
    }
    // Level 9 started as the level map starts it.
    Minigame_LevelScreen* open() {
        Selected_Level = 9;
        Common_ReplaceScene();
        frames(1);
        return shown<Minigame_LevelScreen>();
    }
};

class Chooser_Button : public Chooser, public ::testing::WithParamInterface<int> {};

TEST_P(Chooser_Button, StartsItsGameAndLeavesSelectedLevelAt9) {
    const int type = GetParam();
    Minigame_LevelScreen* chooser = open();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(wait_for("Minigame_LevelScreen", 2));
    EXPECT_EQ(host.count("screen Minigame_LevelScreen"), 1);
    advance(1.1);  // 1.5 s from creation: both popped in, input on
    EXPECT_EQ(played("Button_Scale.mp3"), 2);
    tap(chooser->Game_Button(type));
    EXPECT_EQ(played("Sparkle.mp3"), 1);
    EXPECT_FALSE(Director::instance().events().enabled());
    // The press, a second's wait, then a 0.5 s fade-up.
    advance(1.1);
    EXPECT_TRUE(g_started.empty());
    EXPECT_TRUE(wait_for("Test_Activity", 1));
    EXPECT_EQ(g_started, std::vector<int>{type});
    EXPECT_EQ(Selected_Level, 9);
}

INSTANTIATE_TEST_SUITE_P(Games, Chooser_Button, ::testing::Values(1, 2));

TEST_F(Chooser, TakesNoTapBeforeTheButtonsHavePoppedIn) {
    Minigame_LevelScreen* chooser = open();
    // Even with input forced on (as a transition's end does), the buttons
    // stay off until 1.5 s.
    Director::instance().events().set_enabled(true);
    advance(1.3);
    ASSERT_TRUE(chooser->Game_Button(1)->visible());
    tap(chooser->Game_Button(1));
    advance(2);
    EXPECT_TRUE(g_started.empty());
    EXPECT_EQ(played("Sparkle.mp3"), 0);
    EXPECT_EQ(scene_name(), "Minigame_LevelScreen");
    tap(chooser->Game_Button(2));
    advance(2);
    EXPECT_EQ(g_started, std::vector<int>{2});
}

TEST_F(Chooser, BackButtonAndBackKeyLeaveForTheLevelMap) {
    open();
    advance(1.6);
    back();
    EXPECT_TRUE(wait_for("LevelScreen", 2));
    EXPECT_EQ(Selected_Level, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "Key with keycode 6 released"), log.end());

    Minigame_LevelScreen* chooser = open();
    advance(1.6);
    EXPECT_EQ(Selected_Level, 9);
    tap(chooser->Back_Item());
    EXPECT_EQ(played("Tap_Button.mp3"), 1);
    EXPECT_TRUE(wait_for("LevelScreen", 2));
    EXPECT_EQ(Selected_Level, 0);
    EXPECT_TRUE(g_started.empty());
}

TEST_F(Chooser, AGameWithNoSceneStartsNothingAndTheChooserStaysUsable) {
    Register_Minigame(Minigame::Parking, nullptr);
    Minigame_LevelScreen* chooser = open();
    advance(1.6);
    tap(chooser->Game_Button(1));
    advance(2);
    EXPECT_EQ(scene_name(), "Minigame_LevelScreen");
    EXPECT_TRUE(Director::instance().events().enabled());
    tap(chooser->Game_Button(2));
    EXPECT_TRUE(wait_for("Test_Activity", 3));
    EXPECT_EQ(g_started, std::vector<int>{2});
}

}  // namespace
