#include "screens/Minigame_LevelScreen.h"

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/runtime/input.h"
#include "platform/runtime/transition.h"
#include "platform/scene/button.h"
#include "platform/scene/menu.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "screens/LevelScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

namespace {

Level_Scene_Factory g_games[3] = {};

// Where the buttons stand, by tag: 1 plane parking, 2 coin collect.
const Vec2 kButton_At[3] = {{}, {320, 700}, {320, 300}};

}  // namespace

void Register_Minigame(Minigame game, Level_Scene_Factory make) { g_games[int(game)] = make; }

Level_Scene_Factory Minigame_Scene(int type) { return type == 1 || type == 2 ? g_games[type] : nullptr; }

Scene* Minigame_LevelScreen::createScene() { return Scene_With<Minigame_LevelScreen>(); }

Minigame_LevelScreen* Minigame_LevelScreen::create() { return make_node<Minigame_LevelScreen>(); }

Button* Minigame_LevelScreen::Game_Button(int type) const {
    return type == 1 || type == 2 ? Buttons[size_t(type)] : nullptr;
}

bool Minigame_LevelScreen::init() {
    if (!Layer::init()) return false;
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Screen_Name("Minigame_LevelScreen");
    auto& audio = Audio::instance();
    audio.stop_all_effects();
    audio.set_background_music_volume(Settings::instance().get_bool(KEY_MusicOn) ? 0.05f : 0.0f);

    BG = put(this, "LD_BG.png", {320, 568});
    for (int n = 1; n <= 2; ++n) {
        Button* b = Button::create(numbered("MLS_Thumb_%d.png", n));
        b->set_tag(n);
        b->set_position(kButton_At[n]);
        b->set_scale(0.2f);
        b->set_visible(false);
        // Off until Touch_Enable: the transition switches input back on
        // while the buttons are still popping in.
        b->set_enabled(false);
        b->set_bright(true);
        b->set_callback([this](Button* btn, Button::TouchEvent e) {
            if (e == Button::TouchEvent::Ended) Level_ThumbClick(btn);
        });
        add_child(b);
        Buttons[size_t(n)] = b;
    }

    Back_Btn = MenuItemImage::create("BT_Previous.png", "BT_Previous.png",
                                     [this](MenuItemImage*) { Back_Button_Click(); });
    Back_Btn->set_scale(Item_Scale);
    Back_Menu = Menu::create(Back_Btn);
    Back_Menu->set_position(50 - Max_Gap_WIDTH, 940 + Max_Gap_HEIGHT);
    add_child(Back_Menu, 1);

    Tap_Burst = ParticleSystem::create("Tool_Complete.plist");
    Tap_Burst->stop_system();
    add_child(Tap_Burst, 1);

    schedule_once([this](float) { Level_Start_Effect(); }, 0.5f, "Level_Start_Effect");

    auto* touch = TouchListenerOne::create();
    touch->on_began = [](Touch*, Event*) { return true; };
    auto& events = Director::instance().events();
    events.add_with_scene_graph_priority(touch, this);
    auto* keys = KeyboardListener::create();
    keys->on_key_released = [this](int code, Event*) { On_Key_Released(code); };
    events.add_with_scene_graph_priority(keys, this);

    Touch_Disable();
    set_scale(Max_ScaleX, Max_ScaleY);
    schedule_update();
    return true;
}

void Minigame_LevelScreen::update(float dt) { Second_CNT += dt; }

void Minigame_LevelScreen::Level_Start_Effect() {
    for (int n = 1; n <= 2; ++n)
        Buttons[size_t(n)]->run_action(seq({delay((n - 1) * 0.25), make_action<Show>(), sound("Button_Scale.mp3"),
                                            make_action<EaseBackOut>(make_action<ScaleTo>(1.0, Item_Scale))}));
    schedule_once([this](float) { Touch_Enable(); }, 1.0f, kInputHoldKey);
}

void Minigame_LevelScreen::Tap_Sound() { play("Sparkle.mp3"); }

void Minigame_LevelScreen::Level_ThumbClick(Button* button) {
    Touch_Disable();
    Tap_Sound();
    for (int n = 1; n <= 2; ++n) {
        Button* b = Buttons[size_t(n)];
        b->stop_all_actions();
        b->set_rotation(0);
        b->set_scale(Item_Scale);
        b->set_enabled(false);
        b->set_bright(true);
    }
    Tap_Burst->set_position(button->position());
    Tap_Burst->reset_system();
    int type = button->tag();
    button->run_action(seq({make_action<ScaleTo>(0.1, Item_Scale - 0.1f), make_action<ScaleTo>(0.1, Item_Scale),
                            delay(1.0), call([this, type] { Replace_Scene(type); })}));
}

void Minigame_LevelScreen::Replace_Scene(int type) {
    Level_Scene_Factory make = Minigame_Scene(type);
    // A game with no scene starts nothing; the chooser must not stay dead.
    Scene* next = make ? make() : nullptr;
    if (!next) {
        Touch_Enable();
        return;
    }
    Director::instance().replace_scene(Transition::create(Transition::Style::FadeUp, 0.5f, next));
}

void Minigame_LevelScreen::Back_Button_Click() {
    Touch_Disable();
    play("Tap_Button.mp3");
    Back_Btn->run_action(seq({make_action<ScaleTo>(0.1, Item_Scale - 0.1f), make_action<ScaleTo>(0.1, Item_Scale),
                              delay(0.2), call([] {
                                  Director::instance().replace_scene(Transition::create(
                                      Transition::Style::Fade, 0.3f, LevelScreen::createScene()));
                              })}));
}

void Minigame_LevelScreen::On_Key_Released(int code) {
    logf("Key with keycode %d released", code);
    if (code != keys::Back) return;
    Touch_Disable();
    Audio::instance().stop_all_effects();
    Director::instance().replace_scene(Transition::create(Transition::Style::Fade, 0.5f, LevelScreen::createScene()));
}

void Minigame_LevelScreen::Touch_Disable() {
    Director::instance().events().set_enabled(false);
    if (Back_Menu) Back_Menu->set_enabled(false);
}

void Minigame_LevelScreen::Touch_Enable() {
    Director::instance().events().set_enabled(true);
    if (Back_Menu) Back_Menu->set_enabled(true);
    for (int n = 1; n <= 2; ++n) {
        Buttons[size_t(n)]->set_enabled(true);
        Buttons[size_t(n)]->set_bright(true);
    }
}

void Minigame_LevelScreen::Touch_Duration(float seconds) {
    Hold_Input(this, seconds, [this](bool on) { on ? Touch_Enable() : Touch_Disable(); });
}
