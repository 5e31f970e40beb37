/*
 * Declares the overlay as a layer holding its buttons, three popups and input listeners. Scenes
 * drive it through a few public calls and read its state through accessors; the taps, animations
 * and ways out are private. Each popup is a dimmer and a panel sprite, opened and closed together,
 * with an open flag of its own. The pointers are null until init builds the nodes, so the public
 * calls need a panel made by create.
 */
#pragma once
#include "platform/core/geometry.h"
#include "platform/runtime/transition.h"
#include "platform/scene/scene.h"

namespace vl {
class Sprite;
class Audio;
class Menu;
class MenuItemImage;
class TouchListenerAll;
class TouchListenerOne;
class KeyboardListener;
struct Touch;
}  // namespace vl

// The overlay every activity scene and the title screen carry: corner
// buttons, the icon-ad frame, the settings, exit and level-complete popups,
// the back key and the ads.
class Setting_Panel : public vl::Layer {
public:
    static Setting_Panel* create();
    bool init() override;
    const char* class_name() const override { return "Setting_Panel"; }
    // Runs each frame only until its seconds count reaches 61, then unschedules itself.
    void update(float dt) override;
    // A popup still open when the screen goes must not block the next one.
    void on_exit() override;

    // Called by scenes.
    void Hide_All_Btn();
    void Show_All_Btn();
    void Icon_Show();
    void Icon_Hide();
    void Hide_box_Icon();
    // Lights the done button and starts its pulse; until then taps on it are ignored.
    void Enable_Done_Btn();
    // Opens the level-complete popup by itself after about 2 s, with no tap on the done button.
    void Level_Complete_Call();

    // Read by tests and tools.
    vl::Node* Button_Layer() const { return Btn_Layer; }
    vl::Sprite* Setting_Button() const { return Setting_Btn; }
    vl::Sprite* Level_Button() const { return Level_Btn; }
    vl::Sprite* Done_Button() const { return Done_Btn; }
    vl::Sprite* Icon_Frame() const { return Icon_Ad; }
    vl::Vec2 Icon_Point() const { return Icon_Pos; }
    vl::Sprite* Setting_Popup() const { return SP_Popup; }
    vl::Sprite* Sound_Button() const { return Sound_Btn; }
    vl::Sprite* Music_Button() const { return Music_Btn; }
    vl::Sprite* Home_Button() const { return Home_Btn; }
    vl::Sprite* Close_Button() const { return Close_Btn; }
    vl::Sprite* Exit_Popup() const { return EP_Popup; }
    vl::MenuItemImage* Yes_Item() const { return Yes_Btn; }
    vl::MenuItemImage* No_Item() const { return No_Btn; }
    vl::MenuItemImage* More_Item() const { return More_Btn; }
    vl::Sprite* LC_Popup() const { return LC_Popup_; }
    vl::Sprite* LC_Next_Button() const { return LC_Next; }
    vl::Sprite* LC_Replay_Button() const { return LC_Replay; }
    vl::Sprite* LC_Level_Button() const { return LC_Level; }
    // These flags turn true when opening starts and false when closing starts, not when the
    // animation ends.
    bool Setting_Open() const { return Setting_Open_ != 0; }
    bool Exit_Open() const { return Exit_Open_ != 0; }
    bool Level_Complete_Open() const { return LC_Open; }

private:
    void Build_Corner_Buttons();
    void Build_Setting_Popup();
    void Build_Exit_Popup();
    void Build_LC_Popup();
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Duration(float seconds);
    void Tap_Sound();
    void On_Touch_Began(vl::Touch* touch);
    void On_Key_Released(int code);

    void Setting_Button_Click();
    void Level_Btn_Click();
    void Open_Setting_Popup();
    void Close_Setting_Popup();
    // Unlike Close_Setting_Popup, closes even while the popup is still moving, and without the tap
    // sound.
    void Hide_Setting_Popup();
    void Home_btn_Click();
    void Close_Btn_Click();
    void Music_OffSP_Click();
    void Sound_OffSP_Click();
    // `set_volume` is a pointer to an Audio member, so one routine serves both the music and the
    // effects switch.
    void Flip_Switch(vl::Sprite* button, const char* key, void (vl::Audio::*set_volume)(float), float on, float off);
    void Open_Exit_Popup();
    void Close_Exit_Popup();
    void Hide_Exit_Popup();
    void YesClick();
    void NoClick();
    void MoreApp();
    void Replace_Sceen();

    void Done_Button_Click();
    void LC_Restart_Click();
    void LC_Level_Click();
    void LC_Next_Click();
    void Replace_LevelScreen();
    void Open_LevelComplete_Popup();
    void LC_Ads();
    // Must come before the leave in each level-complete click, since it marks the button as used.
    void LC_Leave_Common(vl::Sprite* button);
    // `make` is a plain function pointer, so a scene's static createScene fits but a capturing
    // lambda does not.
    void leave_to(vl::Transition::Style style, float seconds, vl::Scene* (*make)());
    // A popup closed: input to the scene comes back unless the
    // level-complete popup is still up behind it.
    void Popup_Closed();

    // Holds the buttons and popups so that one scale fits them all to the screen; the icon-ad
    // frame hangs on the panel itself.
    vl::Layer* Btn_Layer = nullptr;
    // Draws nothing; its running delay is the lock on the back key.
    vl::Sprite* Key_Timer = nullptr;
    vl::Sprite* Setting_Btn = nullptr;
    vl::Sprite* Level_Btn = nullptr;
    vl::Sprite* Done_Btn = nullptr;
    vl::Sprite* Icon_Ad = nullptr;
    // Where the next Icon_Show puts the frame; LC_Ads moves it for the level-complete popup.
    vl::Vec2 Icon_Pos;

    vl::Sprite* SP_Black = nullptr;
    vl::Sprite* SP_Popup = nullptr;
    vl::Sprite* Sound_Btn = nullptr;
    vl::Sprite* Music_Btn = nullptr;
    vl::Sprite* Home_Btn = nullptr;
    vl::Sprite* Close_Btn = nullptr;

    vl::Sprite* EP_Black = nullptr;
    vl::Sprite* EP_Popup = nullptr;
    vl::MenuItemImage* Yes_Btn = nullptr;
    vl::MenuItemImage* No_Btn = nullptr;
    vl::MenuItemImage* More_Btn = nullptr;
    vl::Menu* EP_Menu = nullptr;

    vl::Sprite* LC_Black = nullptr;
    vl::Sprite* LC_Popup_ = nullptr;
    vl::Sprite* LC_Next = nullptr;
    vl::Sprite* LC_Replay = nullptr;
    vl::Sprite* LC_Level = nullptr;

    // Button i stands at Btn_X + i * Btn_Step_X, Btn_Y + i * Btn_Step_Y; one of the steps is 0.
    int Btn_X = 0, Btn_Y = 0;
    int Btn_Step_X = 0, Btn_Step_Y = 0;
    int Setting_Open_ = 0;
    int Exit_Open_ = 0;
    // Not cleared once set: the level-complete popup is left by leaving the scene.
    bool LC_Open = false;
    // Its enabled state is the panel's touch switch, which Modal also reads.
    vl::TouchListenerAll* Listener = nullptr;
    // Claims touches while a popup is open, ahead of the scene's own widgets.
    vl::TouchListenerOne* Modal = nullptr;
};
