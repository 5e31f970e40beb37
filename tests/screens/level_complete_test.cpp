#include <algorithm>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/scene/button.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/services/settings.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/LevelScreen.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "tests/screens/screens_fixture.h"

using namespace vl;

namespace {

class Level_Complete : public Screens {
protected:
    // The map in the order 3,1,2,... has stored its order; `level` runs.
    Test_Activity* play(int level) {
        host.level_order = "3,1,2,4,5,6,7,8,9,10";
        Director::instance().run_with_scene(LevelScreen::createScene());
        frames(1);
        Director::instance().events().set_enabled(true);
        advance(4.6);
        tap(shown<LevelScreen>()->Level_Button(level));
        if (!wait_for("Test_Activity", 3)) return nullptr;
        return shown<Test_Activity>();
    }
    // Asks for the popup as a scene's View_Done does and waits for it.
    Setting_Panel* complete(Test_Activity* a) {
        a->STN->Level_Complete_Call();
        advance(2.7);
        return a->STN;
    }
};

TEST_F(Level_Complete, NextFollowsTheMapsOrder) {
    Test_Activity* a = play(3);
    ASSERT_TRUE(a);
    ASSERT_EQ(Click_LVL, 1);
    Setting_Panel* stn = complete(a);
    ASSERT_TRUE(stn->Level_Complete_Open());
    EXPECT_TRUE(PopupOpen);
    tap(stn->LC_Next_Button());
    EXPECT_EQ(Click_LVL, 2);
    EXPECT_EQ(Selected_Level, 1);
    ASSERT_TRUE(wait_for("Test_Activity", 2));
    EXPECT_EQ(g_made_levels.back(), 1);
    EXPECT_EQ(host.count("interstitial"), 0);  // offline
}

TEST_F(Level_Complete, NextFromTheTenthPlaceWrapsToTheFirst) {
    Test_Activity* a = play(10);
    ASSERT_TRUE(a);
    ASSERT_EQ(Click_LVL, 10);
    tap(complete(a)->LC_Next_Button());
    EXPECT_EQ(Click_LVL, 1);
    EXPECT_EQ(Selected_Level, 3);
    ASSERT_TRUE(wait_for("Test_Activity", 2));
    EXPECT_EQ(g_made_levels.back(), 3);
}

TEST_F(Level_Complete, NextOnlineGoesThroughTheLoadingScreen) {
    host.online = true;
    First_Time_Enter = true;  // the launch showing is behind us
    Second_CNT = 0;           // no interstitial due from the map
    Test_Activity* a = play(3);
    ASSERT_TRUE(a);
    ASSERT_EQ(host.count("interstitial"), 0);
    tap(complete(a)->LC_Next_Button());
    EXPECT_EQ(IS_LEVEL_NEXT, 1);
    ASSERT_TRUE(wait_for("Loading_Screen", 2));
    ASSERT_TRUE(wait_for("Test_Activity", 7));
    EXPECT_EQ(host.count("interstitial"), 1);
    EXPECT_EQ(IS_LEVEL_NEXT, 0);
    EXPECT_EQ(g_made_levels.back(), 1);
}

// Next to a level with no scene never leaves a screen up for good: online
// the loading screen, after its ad, leads to the level map; offline nothing
// starts and the popup's other buttons still work.
class Level_Complete_Next : public Level_Complete, public ::testing::WithParamInterface<bool> {};

TEST_P(Level_Complete_Next, ToALevelWithoutASceneEndsOnTheLevelMap) {
    const bool online = GetParam();
    host.online = online;
    First_Time_Enter = true;
    Second_CNT = 0;
    Test_Activity* a = play(3);
    ASSERT_TRUE(a);
    Register_Level_Scene(1, nullptr);  // next after place 1 (level 3) is level 1
    Setting_Panel* stn = complete(a);
    tap(stn->LC_Next_Button());
    EXPECT_EQ(Selected_Level, 1);
    if (online) {
        ASSERT_TRUE(wait_for("Loading_Screen", 2));
    } else {
        advance(1);
        ASSERT_EQ(scene_name(), "Test_Activity");
        EXPECT_TRUE(stn->Level_Complete_Open());
        tap(stn->LC_Level_Button());
    }
    ASSERT_TRUE(wait_for("LevelScreen", 7)) << scene_name();
    EXPECT_EQ(host.count("interstitial"), online ? 1 : 0);
    EXPECT_EQ(g_made_levels, std::vector<int>{3});
    EXPECT_FALSE(PopupOpen);
}

INSTANTIATE_TEST_SUITE_P(Connectivity, Level_Complete_Next, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "online" : "offline"); });

// A scene's own widget under the popup's buttons (the make-up strip lies
// there) must not take their taps: the open popup comes first.
TEST_F(Level_Complete, PopupButtonsWorkOverAWidgetOfTheScene) {
    Test_Activity* a = play(3);
    ASSERT_TRUE(a);
    Setting_Panel* stn = complete(a);
    int pressed = 0;
    Button* under = Button::create("LD_BG.png");
    under->set_position({320, 568});
    under->set_callback([&](Button*, Button::TouchEvent) { ++pressed; });
    a->add_child(under, 1);
    tap(stn->LC_Next_Button());
    EXPECT_EQ(pressed, 0);
    ASSERT_TRUE(wait_for("Test_Activity", 2));
    EXPECT_EQ(g_made_levels, (std::vector<int>{3, 1}));
}

TEST_F(Level_Complete, ReplayKeepsTheClickPositionAndLevelMapResetsTheLevel) {
    Test_Activity* a = play(2);
    ASSERT_TRUE(a);
    ASSERT_EQ(Click_LVL, 3);
    tap(complete(a)->LC_Replay_Button());
    ASSERT_TRUE(wait_for("Test_Activity", 2));
    EXPECT_EQ(g_made_levels, (std::vector<int>{2, 2}));
    EXPECT_EQ(Click_LVL, 3);

    // A later next continues from the same place.
    a = shown<Test_Activity>();
    Setting_Panel* stn = complete(a);
    tap(stn->LC_Level_Button());
    EXPECT_EQ(stn->LC_Level_Button()->tag(), 1);
    ASSERT_TRUE(wait_for("LevelScreen", 2));
    EXPECT_EQ(Selected_Level, 0);
}

TEST_F(Level_Complete, PopupButtonsWorkOnce) {
    Test_Activity* a = play(3);
    ASSERT_TRUE(a);
    Setting_Panel* stn = complete(a);
    tap(stn->LC_Replay_Button());
    tap(stn->LC_Replay_Button());
    ASSERT_TRUE(wait_for("Test_Activity", 2));
    EXPECT_EQ(g_made_levels.size(), 2u);
}

TEST_F(Level_Complete, DoneButtonWorksOnceAndOnlyAfterEnable) {
    Test_Activity* a = start_activity(6);
    ASSERT_TRUE(a);
    Setting_Panel* stn = a->STN;
    Vec2 done = centre(stn->Done_Button());
    tap(done);
    advance(1.5);
    EXPECT_FALSE(stn->Level_Complete_Open());
    EXPECT_EQ(stn->Done_Button()->tag(), -1);

    stn->Enable_Done_Btn();
    advance(0.45);  // mid-pulse: the pulse must not keep it from a press
    ASSERT_GT(stn->Done_Button()->number_of_running_actions(), 0);
    tap(centre(stn->Done_Button()));
    EXPECT_EQ(stn->Done_Button()->tag(), 0);
    int taps = played("Tap_Button.mp3");
    tap(done);
    EXPECT_EQ(played("Tap_Button.mp3"), taps);
    advance(1.2);
    EXPECT_TRUE(stn->Level_Complete_Open());
    EXPECT_TRUE(PopupOpen);
    EXPECT_FALSE(stn->Done_Button()->visible());
    EXPECT_EQ(played("PanelIn.mp3"), 1);
}

TEST_F(Level_Complete, BoxAdSwitchDecidesWhichAdThePopupShows) {
    Test_Activity* a = start_activity(3);
    ASSERT_TRUE(a);
    host.calls.clear();
    complete(a);
    // "false": the icon ad sits inside the popup.
    EXPECT_EQ(host.count("icon 320 813 105 120"), 1);
    EXPECT_EQ(host.count("rect 5"), 0);

    host.box_ads = "true";
    a = start_activity(4);
    ASSERT_TRUE(a);
    host.calls.clear();
    complete(a);
    EXPECT_EQ(host.count("rect 5"), 1);
    EXPECT_EQ(host.count("icon 320 813 105 120"), 0);
}

// Closing the exit popup over the level-complete popup must leave the
// scene still and the popup's buttons working.
TEST_F(Level_Complete, ExitPopupOverTheLevelCompletePopupKeepsItOpen) {
    Test_Activity* a = start_activity(3);
    ASSERT_TRUE(a);
    Setting_Panel* stn = complete(a);
    back();
    advance(1);
    ASSERT_TRUE(stn->Exit_Open());
    tap(stn->No_Item());
    advance(1);
    EXPECT_FALSE(stn->Exit_Open());
    EXPECT_TRUE(PopupOpen);
    tap(stn->LC_Replay_Button());
    EXPECT_TRUE(wait_for("Test_Activity", 2));
    EXPECT_EQ(g_made_levels.size(), 2u);
}

// A popup the child opened in the 2 s before the level-complete popup comes
// closes when it comes; the level-complete popup's buttons then take the
// touches, not the hidden buttons of the one beneath.
TEST_F(Level_Complete, APopupOpenWhenTheLevelCompletePopupComesClosesFirst) {
    for (bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "settings popup" : "exit popup");
        Director::instance().reset();
        g_made_levels.clear();
        Test_Activity* a = start_activity(3);
        ASSERT_TRUE(a);
        Setting_Panel* stn = a->STN;
        stn->Level_Complete_Call();
        advance(1.0);
        if (settings) tap(stn->Setting_Button());
        else back();
        advance(0.5);
        ASSERT_TRUE(settings ? stn->Setting_Open() : stn->Exit_Open());
        // Where the settings popup's buttons lie while it is open.
        std::vector<Rect> beneath;
        for (Sprite* b : {stn->Home_Button(), stn->Music_Button(), stn->Sound_Button(), stn->Close_Button()})
            beneath.push_back(b->world_bounding_box());
        advance(2.5);
        ASSERT_TRUE(stn->Level_Complete_Open());
        EXPECT_FALSE(stn->Setting_Open());
        EXPECT_FALSE(stn->Exit_Open());
        EXPECT_EQ(stn->Setting_Popup()->scale_x(), 0.0f);
        EXPECT_EQ(stn->Exit_Popup()->scale_x(), 0.0f);
        EXPECT_TRUE(PopupOpen);
        // Where a settings button lay, on the level-complete popup: nothing
        // happens (the hidden home button once took the child to the title).
        Rect popup = stn->LC_Popup()->world_bounding_box();
        int tried = 0;
        for (const Rect& r : beneath) {
            Vec2 q{r.mid_x(), r.mid_y()};
            if (!popup.contains(q)) continue;
            ++tried;
            tap(q);
            advance(1.5);
            EXPECT_EQ(shown_layer(), a) << "went to " << scene_name();
            EXPECT_TRUE(stn->Level_Complete_Open());
        }
        EXPECT_GT(tried, 0);
        EXPECT_EQ(g_made_levels.size(), 1u);
        EXPECT_TRUE(Settings::instance().get_bool(KEY_MusicOn)) << "a hidden switch was pressed";
        EXPECT_TRUE(Settings::instance().get_bool(KEY_SoundOn));
        Vec2 p = centre(stn->LC_Replay_Button());
        tap(p);
        EXPECT_TRUE(wait_for("Test_Activity", 2)) << "went to " << scene_name();
        EXPECT_EQ(g_made_levels.size(), 2u) << "replay starts the level again";
    }
}

// While the exit popup is open over the level-complete popup, the buttons
// beneath it take no touches.
TEST_F(Level_Complete, ButtonsUnderTheExitPopupTakeNoTouches) {
    Test_Activity* a = start_activity(3);
    ASSERT_TRUE(a);
    Setting_Panel* stn = complete(a);
    back();
    advance(1);
    ASSERT_TRUE(stn->Exit_Open());
    int tried = 0;
    for (Sprite* b : {stn->LC_Replay_Button(), stn->LC_Level_Button(), stn->LC_Next_Button()}) {
        Vec2 p = centre(b);
        bool on_item = false;
        for (Node* it : {(Node*)stn->Yes_Item(), (Node*)stn->No_Item(), (Node*)stn->More_Item()})
            on_item = on_item || it->world_bounding_box().contains(p);
        if (on_item) continue;
        ++tried;
        tap(p);
        advance(1.5);
        EXPECT_EQ(b->tag(), -1);
        EXPECT_EQ(shown_layer(), a);
        EXPECT_TRUE(stn->Exit_Open());
    }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(g_made_levels.size(), 1u);
}

}  // namespace
