/*
 * Builds one set of nodes for two uses, runs the bar and leaves by a timer. init picks the use
 * from First_Time_Enter; Start_Launch or Start_Between_Levels then starts the motion and schedules
 * the exit. Between levels an icon ad is shown and hidden within the wait, and the exit asks for
 * the full-screen ad before Common_ReplaceScene. All but the icon frame hangs under Content, the
 * one node scaled to the device, and touches are tested in its coordinates.
 */
#include "screens/Loading_Screen.h"

#include "platform/actions/action.h"
#include "platform/actions/progress_actions.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/runtime/transition.h"
#include "platform/scene/progress_bar.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/MainScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

Scene* Loading_Screen::createScene() { return Scene_With<Loading_Screen>(); }

Loading_Screen* Loading_Screen::create() { return make_node<Loading_Screen>(); }

bool Loading_Screen::init() {
    if (!Layer::init()) return false;
    // Kept as a copy because Start_Launch sets First_Time_Enter during this same init;
    // Launch_Variant must still answer for this showing afterwards.
    Launch = !First_Time_Enter;
    // Nothing is open here; a popup left open by the level we came from must
    // not block the more button.
    PopupOpen = false;
    Audio::instance().stop_all_effects();
    BridgeClass::Hide_Icon_Ad();

    Build();
    if (Launch)
        Start_Launch();
    else
        Start_Between_Levels();
    Listen_For_Touches();
    Content->set_scale(Max_ScaleX, Max_ScaleY);
    return true;
}

void Loading_Screen::Build() {
    const float gH = Max_Gap_HEIGHT;
    Content = Layer::create();
    add_child(Content);
    put(Content, "LD_BG.png", {320, 568});
    Title = put(Content, "LD_Title.png", {320, 568}, 0, Item_Scale);
    Progress_Back = put(Content, "LD_Progress_Back.png", {320, 400 + 0.6f * gH}, 0, Item_Scale);
    // The fill sits at half its own size, where the art lines it up with the back.
    Progress_Fill = Put_Progress_Bar(Progress_Back, "LD_Progress_Up.png", {0, 1});
    const Vec2 fill_middle = middle(Progress_Fill);
    Progress_Fill->set_position(fill_middle);
    Progress_Marker = put(Progress_Back, "LD_Progress_Image.png", {-30, 33});
    Loading = put(Progress_Back, "LD_Loading_1.png", fill_middle - Vec2{0, 150});
    More_Btn = put(Content, "BT_MORE.png", {320, 150 + 0.6f * gH}, 0, 1, false);
    // On the screen itself: the host places the icon ad in screen pixels.
    Icon_Ad = put(this, "Icon_Ad.png", {320, 700 + 0.6f * gH}, 0, 1, false);
    // Pulses from the start, even while the frame is hidden; Icon_Show only has to make it
    // visible.
    Icon_Ad->run_action(make_action<RepeatForever>(
        seq({make_action<ScaleTo>(0.5, 0.95f, 1.1f), make_action<ScaleTo>(0.5, 1.0f, 1.05f)})));
}

void Loading_Screen::Start_Launch() {
    Loading->set_visible(false);
    Jelly_effect(Title, 0, -1);
    First_Time_Enter = true;
    // The marker is a child of the bar's back, so it moves in that sprite's coordinates: from x
    // -30 to 755, in the same 5 s as the fill.
    Progress_Marker->run_action(make_action<MoveBy>(5.0, Vec2{785, 0}));
    // Stopping an action leaves the title at whatever scale it had reached, so the resting scale
    // is set again once the bar is full.
    Progress_Fill->run_action(seq({make_action<ProgressTo>(5.0, 100), call([this] {
                                       Title->stop_all_actions();
                                       Title->set_scale(Item_Scale);
                                   })}));
    schedule_once([this](float) { MainScreen_Scene(); }, 5.0f, "MainScreen_Scene");
}

void Loading_Screen::Start_Between_Levels() {
    // Only the passage that shows the interstitial restarts its clock;
    // the launch showing must leave the first level start due for one.
    Second_CNT = 0;
    // Does nothing when Selected_Level is 0 or has no registered scene.
    Preload_Level_Pictures(Selected_Level);
    More_Btn->set_visible(true);
    Frame_Animation_WO_SOUND(Loading, 0, 1, 4, "LD_Loading_", 4, 0.18f);
    Title->stop_all_actions();
    Title->set_visible(false);
    // Arrives 0.2 s before the fill is complete.
    Progress_Marker->run_action(make_action<MoveBy>(4.8, Vec2{785, 0}));
    Progress_Fill->run_action(make_action<ProgressTo>(5.0, 100));
    schedule_once([this](float) { Icon_Show(); }, 0.1f, "Icon_Show");
    // Runs 0.2 s before the exit timer, so the host is told to take its icon ad away before this
    // scene is replaced.
    schedule_once([this](float) { Icon_Hide(); }, 4.8f, "Icon_Hide");
    schedule_once(
        [this](float) {
            // Both branches end up starting Selected_Level; the first only clears IS_LEVEL_NEXT on
            // the way.
            if (IS_LEVEL_NEXT != 0)
                Replace_NextScene();
            else
                Replace_Scene();
        },
        5.0f, "Replace_Scene");
}

void Loading_Screen::Listen_For_Touches() {
    auto* touch = TouchListenerAll::create();
    touch->on_began = [this](const std::vector<Touch*>& touches, Event*) {
        // Only the first finger of a touch event counts.
        if (!touches.empty()) On_Touch_Began(touches.front());
    };
    touch->on_moved = [](const std::vector<Touch*>&, Event*) {};
    touch->on_ended = [](const std::vector<Touch*>&, Event*) {};
    Director::instance().events().add_with_scene_graph_priority(touch, this);
}

void Loading_Screen::MainScreen_Scene() {
    Director::instance().replace_scene(Transition::create(Transition::Style::Fade, 1.0f, MainScreen::createScene()));
}

void Loading_Screen::Replace_Scene() {
    BridgeClass::Show_Admob_FullAd();
    if (Common_ReplaceScene()) return;
    // Nothing to start (a level with no scene, a number outside the table):
    // the level map, rather than a loading screen that never ends.
    Selected_Level = 0;
    // With 0 this takes LevelScreen::createScene, which needs no registered factory.
    Common_ReplaceScene();
}

void Loading_Screen::Replace_NextScene() {
    IS_LEVEL_NEXT = 0;
    Replace_Scene();
}

void Loading_Screen::Icon_Show() {
    // With no icon loaded, or a banner height under 21, the frame stays hidden and the host is
    // asked for nothing.
    if (!BridgeClass::Icon_Loaded() || BridgeClass::Banner_Height() < 21) return;
    Vec2 p = Icon_Ad->position();
    // The frame hangs on the unscaled screen, so its position can be passed on as it is. Under
    // Content it would be off by the Max_Scale factors.
    BridgeClass::Show_Icon_Ad(p.x, p.y + 13, 105, 120);
    Icon_Ad->set_visible(true);
}

// Also runs when Icon_Show gave up early; the frame is then already hidden.
void Loading_Screen::Icon_Hide() {
    Icon_Ad->set_visible(false);
    BridgeClass::Hide_Icon_Ad();
}

void Loading_Screen::On_Touch_Began(Touch* touch) {
    if (PopupOpen) return;
    // Takes Content's scale out of the touch point, so it can be compared with the button's place
    // inside Content.
    Vec2 p = Content->convert_to_node_space(touch->location);
    if (!touchable(More_Btn, p)) return;
    play("Tap_Button.mp3");
    More_Btn->run_action(seq({make_action<ScaleTo>(0.15, 0.9f), make_action<ScaleTo>(0.15, 1.0f),
                              call([] { BridgeClass::MoreGame(); }), delay(1.0)}));
}
