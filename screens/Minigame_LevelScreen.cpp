/*
 * Runs a chooser with two picture buttons and opens the game registered for the tapped one. A
 * button's tag, 1 or 2, is the key throughout: it picks the position, the button and the factory.
 * Buttons are built hidden, a timer pops them in, and a tap blocks input, plays the press and then
 * swaps the scene. A factory has to be registered before its button is tapped.
 */
#include "screens/Minigame_LevelScreen.h"

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/button.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/settings.h"
#include "screens/LevelScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

namespace {

// Indexed by the enum value, so slot 0 is spare and stays null.
Level_Scene_Factory g_games[3] = {};

// Where the buttons stand, by tag: 1 plane parking, 2 coin collect.
const Vec2 kButton_At[3] = {{}, {320, 700}, {320, 300}};

}  // namespace

// The index is not checked, so `game` must be a named enumerator; registering a game twice keeps
// the later factory.
void Register_Minigame(Minigame game, Level_Scene_Factory make) { g_games[int(game)] = make; }

// The range test comes first, so -1 or 3 gives null instead of reading outside the table.
Level_Scene_Factory Minigame_Scene(int type) { return type == 1 || type == 2 ? g_games[type] : nullptr; }

Scene* Minigame_LevelScreen::createScene() { return Scene_With<Minigame_LevelScreen>(); }

Minigame_LevelScreen* Minigame_LevelScreen::create() { return make_node<Minigame_LevelScreen>(); }

Scene* Minigame_LevelScreen::Back_Scene() const { return LevelScreen::createScene(); }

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
        Add_Choice(b);
        b->set_callback([this](Button* btn, Button::TouchEvent e) {
            if (e == Button::TouchEvent::Ended) Level_ThumbClick(btn);
        });
        add_child(b);
        Buttons[size_t(n)] = b;
    }
    Add_Back_Menu();
    Tap_Burst = ParticleSystem::create("Tool_Complete.plist");
    // Stopped at once, so nothing bursts until a tap moves it and restarts it.
    Tap_Burst->stop_system();
    add_child(Tap_Burst, 1);

    schedule_once([this](float) { Level_Start_Effect(); }, 0.5f, "Level_Start_Effect");
    Listen_And_Start();
    return true;
}

// Button 1 starts growing at once and button 2 after 0.25 s, each for 1 s. Input returns after 1
// s, when button 2 still has 0.25 s to grow.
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
    Hold_Choices();
    // The second may still be popping in.
    for (int n = 1; n <= 2; ++n) {
        Buttons[size_t(n)]->set_rotation(0);
        Buttons[size_t(n)]->set_scale(Item_Scale);
    }
    Tap_Burst->set_position(button->position());
    Tap_Burst->reset_system();
    // Copied into the callback, which runs 1.2 s later (0.1 + 0.1 + 1.0).
    int type = button->tag();
    button->run_action(seq({make_action<ScaleTo>(0.1, Item_Scale - 0.1f), make_action<ScaleTo>(0.1, Item_Scale),
                            delay(1.0), call([this, type] { Replace_Scene(type); })}));
}

void Minigame_LevelScreen::Replace_Scene(int type) {
    Level_Scene_Factory make = Minigame_Scene(type);
    // A game with no scene starts nothing; the chooser must not stay dead.
    Scene* next = make ? make() : nullptr;
    // Catches both a missing factory and a factory that returned null.
    if (!next) {
        Touch_Enable();
        return;
    }
    Director::instance().replace_scene(Transition::create(Transition::Style::FadeUp, 0.5f, next));
}
