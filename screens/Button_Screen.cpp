/*
 * Input is gated in two layers here: the game-wide event switch, and the enabled flags of the back
 * menu and the picture buttons. A subclass adds its buttons and the back menu while it is built,
 * then calls Listen_And_Start, which turns input off; a later Touch_Enable turns both layers on.
 * The back button and the back key both turn input off first and then replace the scene with the
 * one Back_Scene makes.
 */
#include "screens/Button_Screen.h"

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/runtime/input.h"
#include "platform/runtime/transition.h"
#include "platform/scene/button.h"
#include "platform/scene/menu.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;

// Adds up seconds; LevelScreen compares the sum with 60 before it takes the way through the
// loading screen.
void Button_Screen::update(float dt) { Second_CNT += dt; }

void Button_Screen::Add_Choice(Button* button) {
    // Off until Touch_Enable: the transition switches input back on while
    // the buttons are still popping in.
    button->set_enabled(false);
    button->set_bright(true);
    Choices_.push_back(button);
}

void Button_Screen::Hold_Choices() {
    for (Button* b : Choices_) {
        // Ends endless actions too, such as the map's rocking; a button keeps the angle and scale
        // it had at that moment.
        b->stop_all_actions();
        b->set_enabled(false);
        b->set_bright(true);
    }
}

void Button_Screen::Add_Back_Menu() {
    Back_Btn = MenuItemImage::create("BT_Previous.png", "BT_Previous.png",
                                     [this](MenuItemImage*) { Back_Button_Click(); });
    Back_Btn->set_scale(Item_Scale);
    Back_Menu = Menu::create(Back_Btn);
    Back_Menu->set_position(50 - Max_Gap_WIDTH, 940 + Max_Gap_HEIGHT);
    add_child(Back_Menu, 1);
}

void Button_Screen::Listen_And_Start() {
    // Touches only need claiming here: the buttons and the menu take their own.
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
}

void Button_Screen::Back_Button_Click() {
    Touch_Disable();
    Audio::instance().play_effect("Tap_Button.mp3");
    // The bounce takes 0.2 s and the wait another 0.2 s, so the scene changes 0.4 s after the tap.
    // Back_Scene is called only then, not at the tap.
    Back_Btn->run_action(seq({make_action<ScaleTo>(0.1, Item_Scale - 0.1f), make_action<ScaleTo>(0.1, Item_Scale),
                              delay(0.2), call([this] {
                                  Director::instance().replace_scene(
                                      Transition::create(Transition::Style::Fade, 0.3f, Back_Scene()));
                              })}));
}

void Button_Screen::On_Key_Released(int code) {
    logf("Key with keycode %d released", code);
    if (code != keys::Back) return;
    Touch_Disable();
    Audio::instance().stop_all_effects();
    Director::instance().replace_scene(Transition::create(Transition::Style::Fade, 0.5f, Back_Scene()));
}

// The picture buttons' own flags are left alone: once Touch_Enable has set them, Hold_Choices is
// what clears them. Back_Menu may still be null if a subclass adds none before Listen_And_Start.
void Button_Screen::Touch_Disable() {
    Director::instance().events().set_enabled(false);
    if (Back_Menu) Back_Menu->set_enabled(false);
}

void Button_Screen::Touch_Enable() {
    Director::instance().events().set_enabled(true);
    if (Back_Menu) Back_Menu->set_enabled(true);
    for (Button* b : Choices_) {
        b->set_enabled(true);
        b->set_bright(true);
    }
}

void Button_Screen::Touch_Duration(float seconds) {
    kit::Hold_Input(this, seconds, [this](bool on) { on ? Touch_Enable() : Touch_Disable(); });
}
