#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/settings.h"
#include "screens/MainScreen.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "tests/screens/screens_fixture.h"

using namespace vl;

namespace {

class Overlay : public Screens {
protected:
    // An activity with its settings popup open.
    Setting_Panel* open_settings() {
        Test_Activity* a = start_activity(3);
        if (!a) return nullptr;
        tap(a->STN->Setting_Button());
        advance(0.8);
        return a->STN;
    }
    // A panel in the running scene, as a screen would hold it.
    static Setting_Panel* fresh_panel() {
        auto& d = Director::instance();
        if (!d.running_scene()) d.run_with_scene(Scene::create());
        Setting_Panel* stn = Setting_Panel::create();
        d.running_scene()->add_child(stn);
        return stn;
    }
    static const SoundRecord* last(const std::string& op) {
        const auto& r = Audio::instance().records();
        for (auto it = r.rbegin(); it != r.rend(); ++it)
            if (it->op == op) return &*it;
        return nullptr;
    }
};

TEST_F(Overlay, MusicComesBackAtTheActivityLevel) {
    Setting_Panel* stn = open_settings();
    ASSERT_TRUE(stn && stn->Setting_Open());
    EXPECT_TRUE(PopupOpen);
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.02f);

    tap(stn->Music_Button());
    advance(0.4);
    EXPECT_FALSE(Settings::instance().get_bool(KEY_MusicOn));
    EXPECT_EQ(stn->Music_Button()->file_name(), "BT_OFF.png");
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.0f);

    tap(stn->Music_Button());
    advance(0.4);
    EXPECT_TRUE(Settings::instance().get_bool(KEY_MusicOn));
    EXPECT_EQ(stn->Music_Button()->file_name(), "BT_ON.png");
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.02f);

    // Stored on disk, not only in memory.
    Settings::instance().reload();
    EXPECT_TRUE(Settings::instance().get_bool(KEY_MusicOn));
}

TEST_F(Overlay, SoundOffStillPlaysTheTapInaudibly) {
    Setting_Panel* stn = open_settings();
    ASSERT_TRUE(stn);
    Audio::instance().clear_records();
    tap(stn->Sound_Button());
    EXPECT_FALSE(Settings::instance().get_bool(KEY_SoundOn));
    const SoundRecord* t = last("effect");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->file, "Tap_Button.mp3");
    EXPECT_FLOAT_EQ(t->volume, 0.001f);
    advance(0.4);
    tap(stn->Sound_Button());
    EXPECT_TRUE(Settings::instance().get_bool(KEY_SoundOn));
    EXPECT_FLOAT_EQ(last("effect")->volume, 1.0f);
}

TEST_F(Overlay, ClosingTheSettingsPopupGivesTouchesBack) {
    Setting_Panel* stn = open_settings();
    ASSERT_TRUE(stn);
    tap(stn->Close_Button());
    EXPECT_EQ(played("Tap_Button.mp3"), 2);
    advance(0.7);
    EXPECT_FALSE(stn->Setting_Open());
    EXPECT_FALSE(PopupOpen);
    EXPECT_FLOAT_EQ(stn->Setting_Popup()->scale_x(), 0.0f);
}

TEST_F(Overlay, BackKeysWithinTwoSecondsOpenTheExitPopupOnce) {
    Test_Activity* a = start_activity(3);
    ASSERT_TRUE(a);
    back();
    advance(1.0);
    back();
    advance(0.5);
    EXPECT_TRUE(a->STN->Exit_Open());
    EXPECT_EQ(played("PanelIn.mp3"), 1);
    EXPECT_FLOAT_EQ(a->STN->Exit_Popup()->scale_x(), Item_Scale + 0.25f);
    // Two seconds after the first, the key closes it again.
    advance(0.6);
    back();
    advance(0.6);
    EXPECT_FALSE(a->STN->Exit_Open());
    EXPECT_FALSE(PopupOpen);
}

TEST_F(Overlay, BackKeyDoesNothingWhileTheSettingsPopupIsOpen) {
    Setting_Panel* stn = open_settings();
    ASSERT_TRUE(stn);
    int opened = played("PanelIn.mp3");
    back();
    advance(1);
    EXPECT_FALSE(stn->Exit_Open());
    EXPECT_TRUE(stn->Setting_Open());
    EXPECT_EQ(played("PanelIn.mp3"), opened);
}

// The back key while the settings popup is still closing opens the exit
// popup; the closing popup's end must not take PopupOpen from it, or yes
// and no stop answering and the child is stuck in it.
TEST_F(Overlay, ExitPopupOpenedWhileTheSettingsPopupClosesStillAnswers) {
    Setting_Panel* stn = open_settings();
    ASSERT_TRUE(stn);
    advance(2.0);  // the back key's rest after opening
    tap(stn->Close_Button());
    advance(0.1);
    ASSERT_FALSE(stn->Setting_Open());
    back();
    advance(1.0);
    ASSERT_TRUE(stn->Exit_Open());
    EXPECT_TRUE(PopupOpen);
    tap(stn->Yes_Item());
    EXPECT_TRUE(wait_for("LevelScreen", 3));
}

// While a maker slides in over its scene both overlays hear keys and run
// their actions (the maker's own input hold may end before the slide does).
// Only the one on top may open a popup: the covered one would clear
// PopupOpen as it goes, and the popup on top would stop answering.
class Overlay_Push : public Overlay {
protected:
    Test_Activity* below = nullptr;
    Test_Activity* top = nullptr;
    void push_maker() {
        Director::instance().push_scene(Transition::create(Transition::Style::FadeUp, 0.5f, Make_Test_Activity()));
        frames(3);
        top = shown<Test_Activity>();
        ASSERT_TRUE(top && top != below);
        Director::instance().events().set_enabled(true);
    }
    void SetUp() override {
        Overlay::SetUp();
        below = start_activity(10);
        ASSERT_TRUE(below);
        advance(2.0);
    }
};

TEST_F(Overlay_Push, BackKeyDuringThePushOpensOnlyTheTopExitPopup) {
    push_maker();
    back();
    advance(1.0);
    EXPECT_FALSE(below->STN->Exit_Open());
    ASSERT_TRUE(top->STN->Exit_Open());
    EXPECT_TRUE(PopupOpen);
    tap(top->STN->Yes_Item());
    EXPECT_TRUE(wait_for("LevelScreen", 3));
}

// Two fingers: the level button below, the maker at once.
TEST_F(Overlay_Push, LevelButtonPressedAsTheMakerComesOpensNothingBelow) {
    tap(below->STN->Level_Button());
    push_maker();
    advance(1.0);
    EXPECT_FALSE(below->STN->Exit_Open());
    EXPECT_FALSE(PopupOpen);
    back();
    advance(1.0);
    ASSERT_TRUE(top->STN->Exit_Open());
    EXPECT_TRUE(PopupOpen);
}

// From a scene pushed over another (a food maker, the wire repair), yes
// must leave both behind.
TEST_F(Overlay, YesInAnActivityReturnsToTheLevelMapAndDropsTheStack) {
    ASSERT_TRUE(start_activity(7));
    Director::instance().push_scene(Make_Test_Activity());
    frames(2);
    ASSERT_EQ(Director::instance().stack_depth(), 2u);
    auto* top = shown<Test_Activity>();
    tap(top->STN->Level_Button());
    advance(1.0);
    ASSERT_TRUE(top->STN->Exit_Open());
    tap(top->STN->Yes_Item());
    EXPECT_FALSE(PopupOpen);
    ASSERT_TRUE(wait_for("LevelScreen", 3));
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_EQ(Selected_Level, 0);
    EXPECT_FALSE(Director::instance().ended());
}

TEST_F(Overlay, TitleScreenShowsOnlySettingsAndYesQuits) {
    Director::instance().run_with_scene(MainScreen::createScene());
    frames(1);
    auto* title = shown<MainScreen>();
    ASSERT_TRUE(title);
    Setting_Panel* stn = title->Overlay();
    EXPECT_EQ(Selected_Level, -1);
    EXPECT_TRUE(stn->Setting_Button()->visible());
    EXPECT_FALSE(stn->Level_Button()->visible());
    EXPECT_FALSE(stn->Home_Button()->visible());
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.05f);
    // Direction 2: the settings button at the top right.
    EXPECT_EQ(stn->Setting_Button()->position(), (Vec2{590, 940}));

    advance(2.5);
    back();
    advance(1);
    // While the popup is up the title's own buttons do not react.
    tap(title->Play_Button());
    EXPECT_EQ(title->Play_Button()->tag(), -1);
    tap(stn->Yes_Item());
    advance(0.6);
    EXPECT_TRUE(Director::instance().ended());
}

TEST_F(Overlay, BoxAdSwitchKeepsOnlyTrueOrFalse) {
    const std::pair<const char*, const char*> cases[] = {
        {"true", "true"}, {"false", "false"}, {"TRUE", "false"}, {"yes", "false"}, {"", "false"}, {"true ", "false"},
    };
    for (auto [answer, stored] : cases) {
        host.box_ads = answer;
        Setting_Panel* stn = fresh_panel();
        ASSERT_TRUE(stn);
        EXPECT_EQ(ICON_BOX_ADS, stored) << '"' << answer << '"';
    }
}

TEST_F(Overlay, CornerButtonsFollowDirection) {
    struct Case {
        int direction;
        Vec2 settings, level, done;
    };
    const Case cases[] = {
        {1, {50, 940}, {150, 940}, {250, 940}},
        {2, {590, 940}, {490, 940}, {390, 940}},
        {4, {590, 940}, {590, 840}, {590, 740}},
    };
    for (const Case& c : cases) {
        Direction = c.direction;
        Setting_Panel* stn = fresh_panel();
        EXPECT_EQ(stn->Setting_Button()->position(), c.settings) << c.direction;
        EXPECT_EQ(stn->Level_Button()->position(), c.level) << c.direction;
        EXPECT_EQ(stn->Done_Button()->position(), c.done) << c.direction;
    }
}

TEST_F(Overlay, IconAdNeedsALoadedIconAndATallEnoughBanner) {
    host.banner = 20;
    Test_Activity* a = start_activity(3);
    ASSERT_TRUE(a);
    advance(1.1);
    EXPECT_FALSE(a->STN->Icon_Frame()->visible());
    host.banner = 21;
    a->STN->Icon_Show();
    EXPECT_TRUE(a->STN->Icon_Frame()->visible());
    EXPECT_EQ(host.count("icon 565 913 105 120"), 1);
}

}  // namespace
