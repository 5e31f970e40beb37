/*
 * Shows ten level buttons at fixed places and starts the level of the one tapped. init gets the
 * order text from the host, Level_Order turns it into a level for each place, and
 * Place_Level_Buttons moves the buttons and fills the reverse table. Input comes on after the
 * pop-in; a tap turns it off again, stores the level in Selected_Level and, after a bounce, leaves
 * through the loading screen or straight into the level. Buttons and Place_Of are indexed by
 * level, kPlaces and Order_.Level by place, with index 0 unused in the lookups.
 */
#include "screens/LevelScreen.h"

#include <cstdio>

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/button.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/settings.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/Loading_Screen.h"
#include "screens/MainScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;

// The buttons are anchored at their top centre, so y is the top edge: two at 981, three at 720,
// three at 490 and two at 260.
const LevelScreen::Place LevelScreen::kPlaces[11] = {
    {0, 0, 0},
    {227.84f, 981, 0.58f}, {498.35f, 981, 0.58f},
    {105.81f, 720, 0.5f},  {324.27f, 720, 0.5f},  {538.45f, 720, 0.5f},
    {105.81f, 490, 0.5f},  {324.27f, 490, 0.5f},  {538.45f, 490, 0.5f},
    {190, 260, 0.6f},      {461, 260, 0.6f},
};

Scene* LevelScreen::createScene() { return kit::Scene_With<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return make_node<LevelScreen>(); }

Button* LevelScreen::Level_Button(int level) const {
    return level >= 1 && level <= 10 ? Buttons[size_t(level)] : nullptr;
}

int LevelScreen::Place_Of_Level(int level) const {
    return level >= 1 && level <= 10 ? Place_Of[size_t(level)] : 0;
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    // Must be cleared before the text is read: with the flag set, Split_Value_Call would drop even
    // a valid order.
    Order_.Defaults_Applied = false;
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Screen_Name("LevelScreen");
    auto& audio = Audio::instance();
    audio.stop_all_effects();
    audio.set_background_music_volume(Settings::instance().get_bool(KEY_MusicOn) ? 0.05f : 0.0f);
    Selected_Level = 0;
    // The map has no popup; one left open on the screen before must not
    // keep blocking the next screens' touches.
    PopupOpen = false;

    BG = kit::put(this, "LD_BG.png", {320, 568});
    // Has to run before Place_Level_Buttons: until then Order_.Level holds zeros, and Buttons[0]
    // is null.
    Split_Value_Call(BridgeClass::Show_Level_No(0));
    Put_Level_Buttons();
    Place_Level_Buttons();
    Add_Back_Menu();
    Tap_Burst = ParticleSystem::create("Tool_Complete.plist");
    Tap_Burst->set_scale(Item_Scale);
    Tap_Burst->stop_system();
    add_child(Tap_Burst, 1);
    schedule_once([this](float) { Level_Start_Effect(); }, 0.5f, "Level_Start_Effect");
    Listen_And_Start();
    return true;
}

Scene* LevelScreen::Back_Scene() const { return MainScreen::createScene(); }

// Each at the place with its own number until the order moves it.
void LevelScreen::Put_Level_Buttons() {
    for (int n = 1; n <= 10; ++n) {
        Button* b = Button::create(kit::numbered("LS_Thumb_%d.png", n));
        b->set_tag(n);
        b->set_anchor_point({0.5f, 1.0f});
        b->set_zoom_on_press(false);
        b->set_scale(0);
        b->set_position(kPlaces[n].x, kPlaces[n].y);
        Add_Choice(b);
        b->set_callback([this](Button* btn, Button::TouchEvent e) {
            if (e == Button::TouchEvent::Ended) Level_ThumbClick(btn);
        });
        add_child(b);
        Buttons[size_t(n)] = b;
    }
}

// Relies on Order_.Level holding each of 1 to 10 once, so that every button gets a place. An order
// that begins "3,1" puts level 3 in place 1: LVL_Value[1] is "3" and Place_Of[3] is 1.
void LevelScreen::Place_Level_Buttons() {
    for (int k = 1; k <= 10; ++k) {
        int level = Order_.Level[size_t(k)];
        LVL_Value[k] = std::to_string(level);
        Place_Of[size_t(level)] = k;
        Buttons[size_t(level)]->set_position(kPlaces[k].x, kPlaces[k].y);
    }
}

void LevelScreen::Level_Start_Effect() {
    for (int k = 1; k <= 10; ++k) {
        Button* b = Buttons[size_t(Order_.Level[size_t(k)])];
        // Each pop lasts as long as the step between delays, so one button finishes as the next
        // begins. Place 10 starts at 2.16 s and is done at 2.4 s.
        std::vector<Action*> steps = {
            delay((k - 1) * 0.24),
            call([] { Audio::instance().play_effect("Button_Scale.mp3"); }),
            make_action<EaseBackOut>(make_action<ScaleTo>(0.24, kPlaces[k].scale)),
        };
        // The rocking starts from the last button's sequence, so all ten begin together, after the
        // last has reached its size. Odd levels lean to -3 first, even ones to 3.
        if (k == 10)
            steps.push_back(call([this] {
                for (int n = 1; n <= 10; ++n) {
                    float a = (n % 2 == 1) ? -3.0f : 3.0f;
                    Buttons[size_t(n)]->run_action(make_action<RepeatForever>(
                        seq({make_action<RotateTo>(2, a), make_action<RotateTo>(2, -a)})));
                }
            }));
        b->run_action(seq(steps));
    }
    // Counted from the start of the effect: 1.6 s after the last pop ends.
    schedule_once([this](float) { Touch_Enable(); }, 4.0f, kit::kInputHoldKey);
}

void LevelScreen::Tap_Sound() { Audio::instance().play_effect("Sparkle.mp3"); }

void LevelScreen::Level_ThumbClick(Button* button) {
    Touch_Disable();
    Selected_Level = button->tag();
    // Click_LVL takes the place on the map, which differs from the level when the host's order is
    // not the natural one.
    Click_LVL = Place_Of_Level(Selected_Level);
    // The button's bounce and the wait after it give the workers a second.
    Preload_Level_Pictures(Selected_Level);
    Tap_Sound();
    // Must come before the bounce is started below, because it stops the actions of every button,
    // the tapped one included.
    Hold_Choices();
    // A button's position is its top edge, so the burst is moved 100 down onto the picture.
    Tap_Burst->set_position(button->position() - Vec2{0, 100});
    Tap_Burst->reset_system();
    button->run_action(seq({make_action<ScaleTo>(0.1, Item_Scale - 0.1f), make_action<ScaleTo>(0.1, Item_Scale),
                            delay(1.0), call([this] { Replace_Scene(); })}));
}

void LevelScreen::Replace_Scene() {
    // A level with no scene gets no loading screen and ad either.
    if (Level_Scene(Selected_Level) && InternetStatus::hasInternetConnection() && Second_CNT >= 60) {
        auto& store = Settings::instance();
        store.set_bool(KEY_Replace_Time, true);
        store.flush();
        Director::instance().replace_scene(
            Transition::create(Transition::Style::Fade, 0.5f, Loading_Screen::createScene()));
        return;
    }
    // Nothing started (no scene for the level): the map must not stay dead.
    if (!Common_ReplaceScene()) Touch_Enable();
}
