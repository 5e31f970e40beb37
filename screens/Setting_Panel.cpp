/*
 * Builds the overlay's corner buttons and three popups, then turns touches and the back key into
 * opening, closing or leaving. Touches pass through On_Touch_Began, which chooses at most one
 * target by the popup on top, while the exit popup's buttons are menu items with their own
 * callbacks. Running actions double as locks: a popup or dimmer in motion refuses the next
 * request. The open flags tell which popup is up; PopupOpen, which is not a member, stays true
 * until Popup_Closed runs at the end of a fade. Leaving goes through the Director, and once it
 * reports a leave, new choices are refused.
 */
#include "screens/Setting_Panel.h"

#include <cstdlib>

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/runtime/input.h"
#include "platform/runtime/transition.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/LevelScreen.h"
#include "screens/Loading_Screen.h"
#include "screens/MainScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

namespace {
// A dimmer behind a popup, clear until the popup opens.
Sprite* make_dimmer(Node* parent, float scale_x, float scale_y, int z) {
    // Clear by opacity and not hidden, because the popups animate opacity alone and the sprite
    // must stay visible for that to show.
    Sprite* s = put(parent, "Black_Screen.png", {320, 568}, z);
    s->set_scale(scale_x, scale_y);
    s->set_opacity(0);
    return s;
}

// Drawn (visible all the way up) and under the point, in world space. A
// popup scaled to nothing hides its buttons from touches too.
bool shown_at(const Node* n, Vec2 world) {
    for (const Node* p = n; p; p = p->parent())
        if (!p->visible()) return false;
    Rect box = n->world_bounding_box();
    return box.size.width > 0 && box.size.height > 0 && box.contains(world);
}

// Serves as a lock that needs no clearing: it lapses when the last action ends. A node with an
// endless action is never idle.
bool idle(const Node* n) { return n->number_of_running_actions() == 0; }

// Ends at Item_Scale, the size the corner buttons are built with, so repeated presses do not
// change their size.
Action* corner_press() {
    return seq({make_action<ScaleTo>(0.15, Item_Scale - 0.1f), make_action<ScaleTo>(0.15, Item_Scale)});
}
// Buttons inside a popup rest at scale 1, since the popup carries the overall scaling. The press
// takes twice `each`, 0.3 s by default.
Action* popup_press(double each = 0.15) {
    return seq({make_action<ScaleTo>(each, 0.9f), make_action<ScaleTo>(each, 1.0f)});
}

}  // namespace

// The child's way out: the next scene is made only once the leave is taken.
void Setting_Panel::leave_to(Transition::Style style, float seconds, Scene* (*make)()) {
    // The capture copies the style, the time and the factory, since the callback may run after
    // this method has returned.
    Director::instance().leave(
        [=] {
            // A factory that returns null leaves the current scenes in place.
            if (Scene* next = make()) Director::instance().replace_all_scenes(Transition::create(style, seconds, next));
        },
        this);
}

namespace {

// "1" to "10" and nothing else names a level; anything else starts level 1.
int level_from_text(const std::string& s) {
    // Two characters at most keep v at 99 or below, so it cannot overflow. "7" gives 7 and "10"
    // gives 10, while "0", "11", "100" and "x" all give 1.
    if (s.empty() || s.size() > 2) return 1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 1;
        v = v * 10 + (c - '0');
    }
    return (v >= 1 && v <= 10) ? v : 1;
}
}  // namespace

Setting_Panel* Setting_Panel::create() { return make_node<Setting_Panel>(); }

bool Setting_Panel::init() {
    if (!Layer::init()) return false;
    BridgeClass::Hide_Banner_Ad();
    BridgeClass::Show_Top_Banner_Ad();
    // The flag outlives a single panel, so each new one starts by clearing it.
    PopupOpen = false;
    Audio::instance().stop_all_effects();

    Btn_Layer = Layer::create();
    add_child(Btn_Layer);
    // An empty sprite used as a clock: while its 2 s delay runs, On_Key_Released ignores keys.
    Key_Timer = Sprite::create();
    Btn_Layer->add_child(Key_Timer);

    ICON_BOX_ADS = BridgeClass::Show_Level_No(1);
    // Any other answer becomes "false", which leaves LC_Ads just two cases to tell apart.
    if (ICON_BOX_ADS != "true" && ICON_BOX_ADS != "false") ICON_BOX_ADS = "false";

    // The builders come before Show_All_Btn and the Selected_Level test below, both of which use
    // the sprites made here.
    Build_Corner_Buttons();
    Setting_Open_ = 0;
    Build_Setting_Popup();
    Build_Exit_Popup();
    Build_LC_Popup();
    Show_All_Btn();

    // At -1 the exit popup's Yes ends the app, and the home and level buttons are hidden. This
    // must follow Show_All_Btn, which would bring them back. The icon frame was built at the old
    // Icon_Pos; Icon_Show moves it to the new one.
    if (Selected_Level == -1) {
        Home_Btn->set_visible(false);
        Level_Btn->set_visible(false);
        Icon_Pos = {560, 750};
    }

    Listener = TouchListenerAll::create();
    Listener->on_began = [this](const std::vector<Touch*>& touches, Event*) {
        // With several fingers down, the first touch alone counts.
        if (!touches.empty()) On_Touch_Began(touches.front());
    };
    auto& events = Director::instance().events();
    events.add_with_scene_graph_priority(Listener, this);
    // An open popup comes before the scene under it: a widget there (the
    // make-up strip lies under the level-complete buttons) would otherwise
    // swallow the tap first.
    Modal = TouchListenerOne::create();
    Modal->swallow = true;
    Modal->on_began = [this](Touch* touch, Event*) {
        // With no popup open the touch is declined and passes on to the scene.
        if (!Setting_Open_ && !Exit_Open_ && !LC_Open) return false;
        // During an opening or closing hold the touch is still claimed but gets no answer, so it
        // does not fall through to the scene.
        if (Listener->enabled()) On_Touch_Began(touch);
        return true;
    };
    events.add_with_scene_graph_priority(Modal, this);
    auto* keys = KeyboardListener::create();
    keys->on_key_released = [this](int code, Event*) { On_Key_Released(code); };
    events.add_with_scene_graph_priority(keys, this);

    Btn_Layer->set_scale(Max_ScaleX, Max_ScaleY);
    schedule_update();
    // Waits a second before asking for the icon ad; Icon_Show does nothing if none is loaded by
    // then.
    schedule_once([this](float) { Icon_Show(); }, 1.0f, "Icon_Show");
    return true;
}

// The settings, level and done buttons in a row or column by `Direction`,
// and the icon-ad frame.
void Setting_Panel::Build_Corner_Buttons() {
    const float gW = Max_Gap_WIDTH, gH = Max_Gap_HEIGHT;
    // The gaps push the row outwards, to the right from 590 and to the left from 50. With zero
    // gaps the buttons stand at x 590, 490, 390 in case 2, at y 940, 840, 740 in case 4, and at x
    // 50, 150, 250 otherwise. The icon ad takes the opposite side.
    switch (Direction) {
        case 2:
            Btn_X = int(590 + gW), Btn_Y = int(940 + gH), Btn_Step_X = -100, Btn_Step_Y = 0;
            Icon_Pos = {85, 900};
            break;
        case 4:
            Btn_X = int(590 + gW), Btn_Y = int(940 + gH), Btn_Step_X = 0, Btn_Step_Y = -100;
            Icon_Pos = {85, 900};
            break;
        default:
            Btn_X = int(50 - gW), Btn_Y = int(940 + gH), Btn_Step_X = 100, Btn_Step_Y = 0;
            Icon_Pos = {565, 900};
            break;
    }

    auto corner = [&](const char* file, int i) {
        return put(Btn_Layer, file, {float(Btn_X + i * Btn_Step_X), float(Btn_Y + i * Btn_Step_Y)}, 0, Item_Scale);
    };
    Setting_Btn = corner("BT_SETTING.png", 0);
    Level_Btn = corner("BT_Level.png", 1);
    Done_Btn = corner("BT_Done.png", 2);
    // On_Touch_Began asks for opacity 255, so the button is also dead to taps until
    // Enable_Done_Btn.
    Done_Btn->set_opacity(0);

    Icon_Ad = put(this, "Icon_Ad.png", Icon_Pos, 0, 1, false);
    // Started once and never stopped here, so Icon_Show and Icon_Hide need only switch visibility.
    Icon_Ad->run_action(make_action<RepeatForever>(
        seq({make_action<ScaleTo>(0.5, 0.95f, 1.1f), make_action<ScaleTo>(0.5, 1.0f, 1.05f)})));
}

// Reads "SoundOn" and "MusicOn" for its buttons; music plays at the
// activities' level from here on.
void Setting_Panel::Build_Setting_Popup() {
    auto& store = Settings::instance();
    bool sound_on = store.get_bool(KEY_SoundOn);
    bool music_on = store.get_bool(KEY_MusicOn);
    SP_Black = make_dimmer(Btn_Layer, 2, 2, 0);
    SP_Popup = put(Btn_Layer, "BT_Setting_Popup.png", {320, 370});
    // Scale 0 is the closed state: opening and closing animate the scale and leave visibility
    // alone.
    SP_Popup->set_scale(0);
    Sound_Btn = put(SP_Popup, sound_on ? "BT_ON.png" : "BT_OFF.png", {550, 345});
    Music_Btn = put(SP_Popup, music_on ? "BT_ON.png" : "BT_OFF.png", {550, 220});
    // With music off the volume is left as it was.
    if (music_on) Audio::instance().set_background_music_volume(0.02f);
    Home_Btn = put(SP_Popup, "BT_HOME_STN.png", {360, 100});
    Home_Btn->set_scale(1);
    Close_Btn = put(SP_Popup, "BT_CLOSE.png", {660, 550});
}

void Setting_Panel::Build_Exit_Popup() {
    // Drawn above the level-complete popup: the back key may open it while
    // that one is up.
    EP_Black = make_dimmer(Btn_Layer, 1, 1.5f, 2);
    EP_Popup = put(Btn_Layer, "BT_EXIT_POPUP.png", {320, 370}, 2);
    EP_Popup->set_scale(0);
    // One file serves as both the normal and the pressed picture, so pressing does not change the
    // image.
    auto item = [](const char* file, Vec2 p, MenuItemImage::Callback cb) {
        MenuItemImage* it = MenuItemImage::create(file, file, std::move(cb));
        it->set_position(p);
        it->set_scale(1);
        return it;
    };
    Yes_Btn = item("BT_YES.png", {140, 120}, [this](MenuItemImage*) { YesClick(); });
    No_Btn = item("BT_NO.png", {345, 120}, [this](MenuItemImage*) { NoClick(); });
    More_Btn = item("BT_MORE.png", {540, 120}, [this](MenuItemImage*) { MoreApp(); });
    EP_Menu = Menu::create(Yes_Btn, No_Btn, More_Btn);
    // Puts the menu at the popup's origin, so the item positions above count in the popup's own
    // space.
    EP_Menu->set_position(0, 0);
    EP_Popup->add_child(EP_Menu);
}

void Setting_Panel::Build_LC_Popup() {
    // Layer 1 lies between the settings popup at 0 and the exit popup at 2, the same order
    // On_Touch_Began uses to decide who answers.
    LC_Black = make_dimmer(Btn_Layer, 1, 1.5f, 1);
    LC_Popup_ = put(Btn_Layer, "BT_LCPopup.png", {320, 400}, 1);
    LC_Popup_->set_scale(0);
    LC_Next = put(LC_Popup_, "LC_NEXT.png", {635.33f, 189.33f});
    LC_Replay = put(LC_Popup_, "LC_REPLAY.png", {415.33f, 189.33f});
    LC_Level = put(LC_Popup_, "LC_Level.png", {188.67f, 189.33f});
}

void Setting_Panel::update(float dt) {
    // Adds to whatever the count already held; the per-frame call ends once it reaches 61.
    Second_CNT += dt;
    if (Second_CNT >= 61) unschedule_update();
}

// --- called by scenes --------------------------------------------------------

void Setting_Panel::Hide_All_Btn() {
    // Done_Btn is left out because Enable_Done_Btn and Done_Button_Click govern it.
    for (Sprite* s : {Setting_Btn, Level_Btn, Sound_Btn, Music_Btn, Home_Btn}) s->set_visible(false);
}

// Shows the home and level buttons whatever Selected_Level is.
void Setting_Panel::Show_All_Btn() {
    for (Sprite* s : {Setting_Btn, Level_Btn, Sound_Btn, Music_Btn, Home_Btn}) s->set_visible(true);
}

void Setting_Panel::Icon_Show() {
    // Without a loaded icon, or with a banner height under 21, the frame stays as it was.
    if (!BridgeClass::Icon_Loaded() || BridgeClass::Banner_Height() < 21) return;
    // Icon_Pos can change after the frame is built, in init and in LC_Ads, so the place is set on
    // every show.
    Icon_Ad->set_position(Icon_Pos);
    BridgeClass::Show_Icon_Ad(Icon_Pos.x, Icon_Pos.y + 13, 105, 120);
    Icon_Ad->set_visible(true);
}

void Setting_Panel::Icon_Hide() {
    Icon_Ad->set_visible(false);
    BridgeClass::Hide_Icon_Ad();
}

// Clears the ads before the panel leaves by Home or Yes and before the level-complete popup comes
// up.
void Setting_Panel::Hide_box_Icon() {
    Icon_Hide();
    BridgeClass::Hide_Box_Ad();
    clear_reward_listener();
}

// --- input ------------------------------------------------------------------

void Setting_Panel::Touch_Enable() { Listener->set_enabled(true); }
void Setting_Panel::Touch_Disable() { Listener->set_enabled(false); }

void Setting_Panel::Touch_Duration(float seconds) {
    Hold_Input(this, seconds, [this](bool on) { on ? Touch_Enable() : Touch_Disable(); });
}

void Setting_Panel::Tap_Sound() { play("Tap_Button.mp3"); }

// Once the child has chosen to leave, nothing here takes a second choice.
static bool leaving() { return Director::instance().leaving(); }

void Setting_Panel::On_Touch_Began(Touch* touch) {
    if (leaving()) return;
    // The settings button is busy through its press, and a dimmer through the whole opening or
    // closing of its popup. Either one refuses every tap that arrives here, wherever it lands.
    if (!idle(Setting_Btn) || !idle(EP_Black) || !idle(SP_Black)) return;
    Vec2 p = touch->location;
    // The idle test keeps a button from answering again in the middle of its own press.
    auto ready = [&](Sprite* s) { return shown_at(s, p) && idle(s); };
    // Only the popup on top takes touches: the exit popup is drawn over the
    // level-complete popup, and that one over the settings popup.
    const bool settings_on_top = PopupOpen && Setting_Open_ && !LC_Open && !Exit_Open_;
    const bool lc_on_top = PopupOpen && LC_Open && !Exit_Open_;
    if (ready(Level_Btn) && !PopupOpen) {
        Level_Btn_Click();
    } else if (ready(Setting_Btn) && !PopupOpen) {
        Setting_Button_Click();
    } else if (ready(Home_Btn) && settings_on_top) {
        Home_btn_Click();
    } else if (ready(Music_Btn) && settings_on_top) {
        Music_OffSP_Click();
    } else if (ready(Sound_Btn) && settings_on_top) {
        Sound_OffSP_Click();
    } else if (ready(Close_Btn) && settings_on_top) {
        Close_Btn_Click();
    } else if (shown_at(Done_Btn, p) && !PopupOpen && Done_Btn->tag() == -1 && Done_Btn->opacity() == 255) {
        // Its endless pulse does not make it busy: a busy test would keep it
        // from ever being pressed.
        Done_Button_Click();
    } else if (lc_on_top) {
        for (Sprite* b : {LC_Replay, LC_Level, LC_Next}) {
            // LC_Leave_Common sets the tag to 1, so a button that has been chosen does not answer
            // a second time.
            if (!ready(b) || b->tag() != -1) continue;
            if (b == LC_Replay) LC_Restart_Click();
            else if (b == LC_Level) LC_Level_Click();
            else LC_Next_Click();
            break;
        }
    }
}

// The scene on screen, or the one coming in; a scene a maker slides over
// still hears keys until the slide ends, and must not answer them.
static bool on_top(const Node* n) {
    while (n->parent()) n = n->parent();
    return n == Director::instance().shown_scene();
}

void Setting_Panel::On_Key_Released(int code) {
    if (leaving() || !idle(Key_Timer) || !on_top(this)) return;
    // Any key starts the wait, not just Back, and keys released in the next 2 s are dropped.
    Key_Timer->run_action(delay(2.0));
    logf("Key with keycode %d released", code);
    // Back does nothing over the settings popup, which closes by its own button; otherwise it
    // toggles the exit popup.
    if (code != keys::Back || Setting_Open_) return;
    if (Exit_Open_)
        Close_Exit_Popup();
    else
        Open_Exit_Popup();
}

// --- corner buttons and the settings popup ------------------------------------

void Setting_Panel::Setting_Button_Click() {
    // The press takes 0.3 s and the delay stretches it to 0.63 s, past the popup's 0.5 s of
    // opening, so taps stay refused until the popup is up.
    Setting_Btn->run_action(seq({corner_press(), delay(0.33)}));
    Open_Setting_Popup();
}

void Setting_Panel::Level_Btn_Click() {
    Level_Btn->run_action(seq({corner_press(), call([this] { Open_Exit_Popup(); })}));
    Tap_Sound();
    // Lasts as long as the press, so no other button can act before the exit popup opens.
    Touch_Duration(0.3f);
}

void Setting_Panel::Open_Setting_Popup() {
    if (!idle(SP_Popup) || !on_top(this)) return;
    // Set before the animation starts, so a Back released while the popup grows already finds it
    // open.
    Setting_Open_ = 1;
    PopupOpen = true;
    Touch_Disable();
    SP_Popup->stop_all_actions();
    SP_Black->stop_all_actions();
    play("PanelIn.mp3");
    SP_Popup->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale + 0.2f)));
    // The fade and the delay add up to 0.5 s, the popup's own growing time, so input returns when
    // it has reached full size.
    SP_Black->run_action(seq({make_action<EaseBackOut>(make_action<FadeTo>(0.2, 200)), delay(0.3),
                              call([this] { Touch_Enable(); })}));
    BridgeClass::Show_Box_Ad();
    Icon_Hide();
}

void Setting_Panel::Popup_Closed() {
    if (LC_Open) {
        // Back to the level-complete popup, with its own ads.
        PopupOpen = true;
        LC_Ads();
        return;
    }
    // The other popup opened while this one closed (the back key works
    // during the settings popup's fade): it keeps PopupOpen and its box ad.
    if (Setting_Open_ || Exit_Open_) return;
    BridgeClass::Hide_Box_Ad();
    Icon_Show();
    PopupOpen = false;
}

void Setting_Panel::Close_Setting_Popup() {
    // A popup still moving ignores the request; Hide_Setting_Popup has no such test and cuts the
    // motion short.
    if (!idle(SP_Popup)) return;
    Tap_Sound();
    Hide_Setting_Popup();
}

// Closes it even half open, as when the level-complete popup comes.
void Setting_Panel::Hide_Setting_Popup() {
    Setting_Open_ = 0;
    Touch_Disable();
    SP_Popup->stop_all_actions();
    // Stopping a half-done opening drops its pending Touch_Enable, so the closing sequence below
    // carries its own.
    SP_Black->stop_all_actions();
    play("PanelOut.mp3");
    SP_Popup->run_action(make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.0f)));
    SP_Black->run_action(seq({make_action<FadeTo>(0.5, 0), delay(0.15), call([this] {
                                  Touch_Enable();
                                  Popup_Closed();
                              })}));
}

void Setting_Panel::Close_Btn_Click() {
    Close_Btn->run_action(popup_press());
    Tap_Sound();
    Close_Setting_Popup();
}

void Setting_Panel::Home_btn_Click() {
    // Announced before the animation, so that other choices are refused while it plays.
    Director::instance().choose_leave(this);
    Close_Setting_Popup();
    Tap_Sound();
    Home_Btn->run_action(seq({make_action<ScaleTo>(0.15, 0.7f), make_action<ScaleTo>(0.15, 0.8f), delay(0.5),
                              call([this] {
                                  // Comes 0.8 s after the tap. Popup_Closed ran at 0.65 s and may
                                  // have shown the icon ad again, so it is hidden here once more.
                                  Hide_box_Icon();
                                  leave_to(Transition::Style::Fade, 1.0f, &MainScreen::createScene);
                              })}));
}

void Setting_Panel::Music_OffSP_Click() {
    // On uses 0.02, the same level Build_Setting_Popup sets.
    Flip_Switch(Music_Btn, KEY_MusicOn, &Audio::set_background_music_volume, 0.02f, 0.0f);
}

// Off still plays effects, at 0.001: the tap is there but not heard.
void Setting_Panel::Sound_OffSP_Click() { Flip_Switch(Sound_Btn, KEY_SoundOn, &Audio::set_effects_volume, 1.0f, 0.001f); }

// A stored switch flips, with its picture and the volume it governs.
void Setting_Panel::Flip_Switch(Sprite* button, const char* key, void (Audio::*set_volume)(float), float on,
                                float off) {
    button->run_action(popup_press());
    auto& store = Settings::instance();
    // Picture and volume both follow from the new stored value, not from what the button shows
    // now.
    const bool now_on = !store.get_bool(key);
    store.set_bool(key, now_on);
    store.flush();
    (Audio::instance().*set_volume)(now_on ? on : off);
    button->set_texture(now_on ? "BT_ON.png" : "BT_OFF.png");
    // Comes after the volume change, so switching sound on is heard and switching it off is not.
    Tap_Sound();
}

// --- the exit popup -----------------------------------------------------------

void Setting_Panel::Open_Exit_Popup() {
    // The level button opens it only after its press: a maker may have
    // started to slide over this scene meanwhile.
    if (!idle(EP_Popup) || !on_top(this)) return;
    // Set at once, so a second Back finds the popup open and asks to close it.
    Exit_Open_ = 1;
    PopupOpen = true;
    Touch_Disable();
    EP_Popup->stop_all_actions();
    EP_Black->stop_all_actions();
    play("PanelIn.mp3");
    EP_Popup->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale + 0.25f)));
    EP_Black->run_action(seq({make_action<EaseBackOut>(make_action<FadeTo>(0.2, 200)), delay(0.3),
                              call([this] { Touch_Enable(); })}));
    BridgeClass::Show_Box_Ad();
    Icon_Hide();
}

void Setting_Panel::Close_Exit_Popup() {
    if (!idle(EP_Popup)) return;
    Tap_Sound();
    Hide_Exit_Popup();
}

// Input is not switched off here: On_Touch_Began refuses taps while EP_Black is busy, which lasts
// until the fade and its delay end.
void Setting_Panel::Hide_Exit_Popup() {
    Exit_Open_ = 0;
    EP_Popup->stop_all_actions();
    EP_Black->stop_all_actions();
    play("PanelOut.mp3");
    EP_Popup->run_action(make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.0f)));
    EP_Black->run_action(seq({make_action<FadeTo>(0.2, 0), delay(0.3), call([this] { Popup_Closed(); })}));
}

void Setting_Panel::YesClick() {
    // Menu items call straight in, past On_Touch_Began, so the tests are repeated here. The busy
    // dimmer rules out a popup still opening or closing.
    if (leaving() || !PopupOpen || !Exit_Open_ || !idle(EP_Black)) return;
    Director::instance().choose_leave(this);
    // Drops what is left of an earlier wait, so the key lock runs a full 2 s from this tap.
    Key_Timer->stop_all_actions();
    Key_Timer->run_action(delay(2.0));
    Yes_Btn->run_action(popup_press(0.1));
    PopupOpen = false;
    BridgeClass::Hide_Box_Ad();
    Tap_Sound();
    // The press takes 0.2 s, so it is seen to finish before the screen goes.
    schedule_once([this](float) { Replace_Sceen(); }, 0.5f, "Replace_Sceen");
}

void Setting_Panel::NoClick() {
    if (leaving() || !PopupOpen || !Exit_Open_ || !idle(EP_Black)) return;
    Key_Timer->stop_all_actions();
    Key_Timer->run_action(delay(2.0));
    No_Btn->run_action(popup_press(0.1));
    Close_Exit_Popup();
}

void Setting_Panel::MoreApp() {
    if (leaving() || !PopupOpen || !Exit_Open_ || !idle(EP_Black)) return;
    Close_Exit_Popup();
    BridgeClass::MoreGame();
}

void Setting_Panel::Replace_Sceen() {
    Hide_box_Icon();
    // Yes goes one step back: from -1 it ends the app, from 0 it goes to the title screen, and
    // from a level it goes to the level screen.
    if (Selected_Level == -1) {
        Director::instance().leave([] { Director::instance().end(); }, this);
    } else if (Selected_Level == 0) {
        leave_to(Transition::Style::Fade, 1.0f, &MainScreen::createScene);
    } else {
        // Reset before LevelScreen is made; while it stays 0, the next Yes leads to the title
        // screen and not to the level screen again.
        Selected_Level = 0;
        leave_to(Transition::Style::Fade, 1.0f, &LevelScreen::createScene);
    }
}

// --- level complete -----------------------------------------------------------

void Setting_Panel::Enable_Done_Btn() {
    play("Button_Scale.mp3");
    Done_Btn->set_visible(true);
    Done_Btn->set_opacity(255);
    Done_Btn->run_action(make_action<RepeatForever>(
        seq({make_action<ScaleTo>(0.3, Item_Scale - 0.1f), make_action<ScaleTo>(0.3, Item_Scale)})));
}

void Setting_Panel::Level_Complete_Call() {
    Hide_box_Icon();
    // Reaches the popup without the done button, after 2 s; Done_Button_Click takes the same route
    // after 1 s.
    schedule_once([this](float) { Replace_LevelScreen(); }, 2.0f, "Replace_LevelScreen");
}

void Setting_Panel::Done_Button_Click() {
    // The endless pulse has to go first, or it would keep changing the scale against the press
    // below.
    Done_Btn->stop_all_actions();
    // On_Touch_Began wants tag -1, so the button cannot be pressed again while it plays out and
    // hides.
    Done_Btn->set_tag(0);
    Icon_Hide();
    Done_Btn->run_action(seq({corner_press(), make_action<Hide>()}));
    Tap_Sound();
    schedule_once([this](float) { Replace_LevelScreen(); }, 1.0f, "Replace_LevelScreen");
}

void Setting_Panel::Replace_LevelScreen() {
    Hide_box_Icon();
    // Going through the scheduler lets this timer callback return before the popup opens.
    schedule_once(
        [this](float) {
            Touch_Enable();
            Open_LevelComplete_Popup();
        },
        0.0f, "Open_LevelComplete_Popup");
}

void Setting_Panel::Open_LevelComplete_Popup() {
    if (leaving() || !idle(LC_Popup_)) return;
    PopupOpen = true;
    // Set before the other popups are hidden: when their fades end, Popup_Closed sees it and keeps
    // PopupOpen true.
    LC_Open = true;
    // Nothing stays open under it: its hidden buttons would take the touches.
    if (Setting_Open_) Hide_Setting_Popup();
    if (Exit_Open_) Hide_Exit_Popup();
    LC_Popup_->stop_all_actions();
    LC_Black->stop_all_actions();
    play("PanelIn.mp3");
    LC_Popup_->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)));
    LC_Black->run_action(seq({make_action<EaseBackOut>(make_action<FadeTo>(0.2, 200)), delay(0.3),
                              call([this] { Touch_Enable(); })}));
    LC_Ads();
}

void Setting_Panel::LC_Ads() {
    // One of two layouts: a box ad, or an icon ad placed by the popup.
    if (ICON_BOX_ADS != "false") {
        BridgeClass::Show_Box_Ad();
        Icon_Hide();
    } else {
        Icon_Hide();
        BridgeClass::Hide_Banner_Box_Ad();
        // Hidden first and then moved, so the icon is shown again at the new place. A
        // Max_Gap_HEIGHT of 50 gives y 830 (800 + 30). Icon_Pos keeps this place afterwards.
        Icon_Pos = {320, 800 + 0.6f * Max_Gap_HEIGHT};
        Icon_Show();
    }
}

// Each level-complete button runs this first: it clears the ads, marks the button as used and
// plays its press.
void Setting_Panel::LC_Leave_Common(Sprite* button) {
    BridgeClass::Hide_Box_Ad();
    Icon_Hide();
    button->set_tag(1);
    button->run_action(popup_press());
    Tap_Sound();
}

void Setting_Panel::LC_Restart_Click() {
    LC_Leave_Common(LC_Replay);
    // Selected_Level is left alone here, while LC_Next_Click changes it before making the same
    // call.
    Director::instance().leave([] { Common_ReplaceScene(); }, this);
}

void Setting_Panel::LC_Level_Click() {
    LC_Leave_Common(LC_Level);
    leave_to(Transition::Style::FadeTilesBL, 1.0f, &LevelScreen::createScene);
}

void Setting_Panel::LC_Next_Click() {
    LC_Leave_Common(LC_Next);
    // Outside 1..10 (never set by the map) counts as before the first place.
    if (Click_LVL < 0 || Click_LVL >= 10) Click_LVL = 0;
    // Steps to the next place, from 1 to 10: 3 becomes 4, and 10 was set to 0 above, so it wraps
    // round to 1.
    Click_LVL = Click_LVL + 1;
    // Stored before the connection test, since both routes start from the new level.
    Selected_Level = level_from_text(LVL_Value[Click_LVL]);
    if (InternetStatus::hasInternetConnection()) {
        // Set before the leave, so the flag is in place when Loading_Screen is made.
        IS_LEVEL_NEXT = 1;
        leave_to(Transition::Style::Fade, 0.5f, &Loading_Screen::createScene);
    } else {
        Director::instance().leave([] { Common_ReplaceScene(); }, this);
    }
}

void Setting_Panel::on_exit() {
    Layer::on_exit();
    // Clears the flag only if this panel had a popup open; otherwise its present value is left to
    // whoever set it.
    if (Setting_Open_ || Exit_Open_ || LC_Open) PopupOpen = false;
}
