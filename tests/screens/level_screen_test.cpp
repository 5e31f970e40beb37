/*
 * Drives the level map through simulated taps, key presses and time, and checks which scene
 * follows. The host's order decides where the level buttons sit; a tap sets Selected_Level and
 * Click_LVL, and the level then starts directly or by way of the loading screen with its
 * interstitial. That route depends on connectivity and on Second_CNT. Other tests cover levels
 * that cannot start and the two ways back to the title. Most tests enable input by hand and then
 * advance 4.6 s, because the buttons take no taps before they have popped in.
 */
#include <algorithm>

#include "platform/runtime/director.h"
#include "platform/scene/button.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "screens/Common_ReplaceScene.h"
#include "platform/services/settings.h"
#include "screens/LevelScreen.h"
#include "screens/Loading_Screen.h"
#include "screens/MainScreen.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "tests/screens/screens_fixture.h"

using namespace vl;

namespace {

class Level_Map : public Screens {
protected:
    // Starts the map directly, without the title screen. The one frame lets the director bring the
    // scene up before it is looked up.
    LevelScreen* open_map() {
        Director::instance().run_with_scene(LevelScreen::createScene());
        frames(1);
        return shown<LevelScreen>();
    }
};

TEST_F(Level_Map, PlacesLevelsInTheHostsOrderAndTapSetsClickLvl) {
    host.level_order = "3,1,2,4,5,6,7,8,9,10";
    LevelScreen* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Selected_Level, 0);
    // Index 0 is a filler so that the index is the place: place 1 holds level 3, place 2 holds
    // level 1.
    const int want[11] = {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(LVL_Value[k], std::to_string(want[k]));
        Button* b = map->Level_Button(want[k]);
        EXPECT_EQ(b->position(), (Vec2{LevelScreen::kPlaces[k].x, LevelScreen::kPlaces[k].y})) << "place " << k;
        // The lookup must be the inverse of the order: level 3 gives place 1, level 1 gives place
        // 2.
        EXPECT_EQ(map->Place_Of_Level(want[k]), k);
    }
    // Popped in at their place's scale, in place order.
    advance(4.5);
    for (int k = 1; k <= 10; ++k)
        EXPECT_FLOAT_EQ(map->Level_Button(want[k])->scale_x(), LevelScreen::kPlaces[k].scale);

    tap(map->Level_Button(1));
    EXPECT_EQ(Selected_Level, 1);
    // Click_LVL holds the place, not the level: level 1 sits in place 2 in this order.
    EXPECT_EQ(Click_LVL, 2);
    EXPECT_EQ(played("Sparkle.mp3"), 1);
}

TEST_F(Level_Map, ButtonsIgnoreTapsUntilTheyHavePoppedIn) {
    LevelScreen* map = open_map();
    Button* b = map->Level_Button(1);
    // Input comes back with the first frames, the buttons only at 4.5 s.
    EXPECT_TRUE(Director::instance().events().enabled() == false);
    // With input enabled by hand, the early tap can only be refused by the button itself, not by
    // the director's disabled events.
    Director::instance().events().set_enabled(true);
    advance(2.0);
    tap(b);
    EXPECT_EQ(Selected_Level, 0);
    // Together with the first 2.0 s this makes 4.6 s, just past the end of the pop-in.
    advance(2.6);
    ASSERT_TRUE(Director::instance().events().enabled());
    tap(b);
    EXPECT_EQ(Selected_Level, 1);
}

TEST_F(Level_Map, MalformedOrderGivesTheNaturalOrder) {
    // The last token 09 is the number 9 again, so level 9 would take two places and level 10 none;
    // the whole order is dropped.
    host.level_order = "1,2,3,4,5,6,7,8,9,09";
    LevelScreen* map = open_map();
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(LVL_Value[k], std::to_string(k));
        EXPECT_EQ(map->Place_Of_Level(k), k);
    }
}

// The first level started while online goes through the loading screen and
// its interstitial; another within 60 s does not; offline never does.
TEST_F(Level_Map, InterstitialRoutingFollowsSecondCntAndConnectivity) {
    host.online = true;
    host.level_order = "3,1,2,4,5,6,7,8,9,10";
    // From launch, as a child would get there.
    Director::instance().run_with_scene(Loading_Screen::createScene());
    ASSERT_TRUE(wait_for("MainScreen", 7));
    // The loading screen has been passed once already, but at launch it shows no interstitial, so
    // the single one counted below belongs to the first level.
    EXPECT_EQ(host.count("interstitial"), 0);
    auto* title = shown<MainScreen>();
    advance(2.5);
    tap(title->Play_Button());
    ASSERT_TRUE(wait_for("LevelScreen", 3));
    advance(4.6);
    tap(shown<LevelScreen>()->Level_Button(3));
    ASSERT_TRUE(wait_for("Loading_Screen", 3));
    // The flag is set on the way through the loading screen; the tests that never get there expect
    // it to stay false.
    EXPECT_TRUE(Settings::instance().get_bool(KEY_Replace_Time));
    ASSERT_TRUE(wait_for("Test_Activity", 7));
    EXPECT_EQ(host.count("interstitial"), 1);
    EXPECT_EQ(g_made_levels.back(), 3);

    // Back to the map through the exit popup, well within 60 s.
    back();
    advance(1);
    tap(shown<Test_Activity>()->STN->Yes_Item());
    ASSERT_TRUE(wait_for("LevelScreen", 3));
    advance(4.6);
    tap(shown<LevelScreen>()->Level_Button(2));
    // The count staying at 1 shows that this second start asked for no further interstitial,
    // although the host is still online.
    ASSERT_TRUE(wait_for("Test_Activity", 3));
    EXPECT_EQ(host.count("interstitial"), 1);
    EXPECT_EQ(g_made_levels.back(), 2);
}

TEST_F(Level_Map, OfflineStartsTheLevelDirectly) {
    host.online = false;
    LevelScreen* map = open_map();
    Director::instance().events().set_enabled(true);
    advance(4.6);
    tap(map->Level_Button(5));
    advance(1.3);
    EXPECT_EQ(scene_name(), "Test_Activity");
    EXPECT_EQ(host.count("interstitial"), 0);
    EXPECT_FALSE(Settings::instance().get_bool(KEY_Replace_Time));
}

TEST_F(Level_Map, ALevelWithoutAScenStartsNothing) {
    // Registering a null maker takes the level's scene away, while its button stays on the map and
    // can be tapped.
    Register_Level_Scene(9, nullptr);
    LevelScreen* map = open_map();
    Director::instance().events().set_enabled(true);
    advance(4.6);
    tap(map->Level_Button(9));
    advance(2);
    EXPECT_EQ(scene_name(), "LevelScreen");
    EXPECT_TRUE(g_made_levels.empty());
}

// Online, with an interstitial due, such a level must not open the loading
// screen either: nothing would come after it.
TEST_F(Level_Map, ALevelWithoutAScenStartsNothingOnlineToo) {
    host.online = true;
    First_Time_Enter = true;
    Register_Level_Scene(9, nullptr);
    LevelScreen* map = open_map();
    Director::instance().events().set_enabled(true);
    advance(4.6);
    // Makes sure an interstitial really is due. Otherwise the tap would not take the loading
    // screen route anyway and the test would prove nothing.
    ASSERT_GE(Second_CNT, 60);
    tap(map->Level_Button(9));
    advance(2);
    EXPECT_EQ(scene_name(), "LevelScreen");
    // Input must still be on after the refused start, or the tap on level 3 below would be lost.
    EXPECT_TRUE(Director::instance().events().enabled());
    EXPECT_FALSE(Settings::instance().get_bool(KEY_Replace_Time));
    // The map still takes the next tap.
    tap(map->Level_Button(3));
    ASSERT_TRUE(wait_for("Loading_Screen", 3));
    ASSERT_TRUE(wait_for("Test_Activity", 7));
    EXPECT_EQ(g_made_levels, std::vector<int>{3});
}

// A level whose scene cannot be made leaves the map taking touches too.
TEST_F(Level_Map, ALevelWhoseSceneFailsLeavesTheMapAlive) {
    // Unlike a null registration, a maker exists here and the failure shows only once it runs. The
    // cast gives the lambda the return type Scene* instead of nullptr_t.
    Register_Level_Scene(5, [] { return static_cast<Scene*>(nullptr); });
    LevelScreen* map = open_map();
    Director::instance().events().set_enabled(true);
    advance(4.6);
    tap(map->Level_Button(5));
    advance(2);
    EXPECT_EQ(scene_name(), "LevelScreen");
    tap(map->Level_Button(6));
    ASSERT_TRUE(wait_for("Test_Activity", 3));
    // Only level 6 is recorded, so the failed start of level 5 left nothing behind that fires
    // later.
    EXPECT_EQ(g_made_levels, std::vector<int>{6});
}

TEST_F(Level_Map, BackKeyAndBackButtonLeaveForTheTitleScreen) {
    open_map();
    Director::instance().events().set_enabled(true);
    // The key works at once, without the 4.6 s wait that the level buttons need.
    back();
    EXPECT_TRUE(wait_for("MainScreen", 2));
    EXPECT_NE(std::find(log.begin(), log.end(), "Key with keycode 6 released"), log.end());

    // The title screen is running by now, so the map replaces it rather than being run as a first
    // scene. It is a new map, hence input is enabled again and the wait repeated.
    Director::instance().replace_scene(LevelScreen::createScene());
    frames(1);
    Director::instance().events().set_enabled(true);
    advance(4.6);
    tap(shown<LevelScreen>()->Back_Item());
    EXPECT_TRUE(wait_for("MainScreen", 2));
}

}  // namespace
