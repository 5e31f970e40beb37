/*
 * Builds the title screen and turns taps into moves. init sets up the settings panel, the scenery
 * and the buttons, which start hidden or at scale 0; one timer starts the endless traffic after
 * 0.1 s, another the buttons' entrance after 1 s. A touch is converted to the layer's coordinates
 * and tested against play, more and privacy in that order. Play turns this screen's listener off
 * and leaves for the level map, while the other two hold touches for a second and stay here.
 */
#include "screens/MainScreen.h"

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/runtime/transition.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/services/url_opener.h"
#include "screens/LevelScreen.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

namespace {
std::string g_privacy_url = "https://velorin.example/privacy";
}  // namespace

void Set_Privacy_Policy_Url(const std::string& url) { g_privacy_url = url; }
const std::string& Privacy_Policy_Url() { return g_privacy_url; }

Scene* MainScreen::createScene() { return kit::Scene_With<MainScreen>(); }

MainScreen* MainScreen::create() { return make_node<MainScreen>(); }

bool MainScreen::init() {
    if (!Layer::init()) return false;
    BridgeClass::Show_Top_Banner_Ad();
    auto& audio = Audio::instance();
    audio.stop_all_effects();
    // Neither the map (0) nor a level (1 to 10): Common_ReplaceScene would start nothing with this
    // value.
    Selected_Level = -1;
    Direction = 2;
    BridgeClass::Screen_Name("MainScreen");
    STN = Setting_Panel::create();
    MS_STN = STN;
    add_child(STN, 3);
    // After the overlay, which sets the activity level of 0.02.
    audio.set_background_music_volume(Settings::instance().get_bool(KEY_MusicOn) ? 0.05f : 0.0f);

    Build_Sky();
    Build_Cars();
    Build_Buttons();

    Listener = TouchListenerAll::create();
    Listener->on_began = [this](const std::vector<Touch*>& touches, Event*) {
        if (!touches.empty()) On_Touch_Began(touches.front());
    };
    Director::instance().events().add_with_scene_graph_priority(Listener, this);

    set_scale(Max_ScaleX, Max_ScaleY);
    // Cancels the layer's scale for the panel, which is its child: with Max_ScaleX at 1.25 the
    // panel gets 0.8, and 1.25 * 0.8 is 1.
    STN->set_scale(1 / Max_ScaleX, 1 / Max_ScaleY);
    schedule_once([this](float) { Enter_Effect(); }, 1.0f, "Enter_Effect");
    schedule_once([this](float) { Enter_Move(); }, 0.1f, "Enter_Move");
    return true;
}

void MainScreen::Build_Sky() {
    // Added from back to front: the clouds and the sky particles lie behind MS_BG.png, the plane
    // in front of it.
    put(this, "MS_BG_SKY.png", {320, 568});
    for (int i = 0; i < 4; ++i) Clouds[size_t(i)] = Put_Cloud(this, i);
    auto* sky = ParticleSystem::create("SkyParticle.plist");
    sky->set_position(320, 568);
    add_child(sky);
    put(this, "MS_BG.png", {320, 568});
    Plane = put(this, "MS_Plane.png", {-50, 1033}, 0, Item_Scale);
}

void MainScreen::Build_Cars() {
    struct Car {
        Sprite** car;
        std::array<Sprite*, 2>* wheels;
        float y;
        Vec2 wheel_at[2];
    };
    // Each row points at the members to fill, so one loop can build both cars. The wheel positions
    // are in the car's own coordinates.
    const Car cars[2] = {
        {&Car_1, &Car_1_Wheels, 530, {{110.33f, 76.5f}, {435.33f, 76.5f}}},
        {&Car_2, &Car_2_Wheels, 430, {{242.67f, 64.5f}, {622.66f, 64.5f}}},
    };
    for (int i = 0; i < 2; ++i) {
        Sprite* car = put(this, numbered("MS_Car_%d.png", i + 1), {float(random_int(-300, 600)), cars[i].y}, 0,
                          Item_Scale);
        *cars[i].car = car;
        const std::string wheel = numbered("MS_Car_%d_Wheel.png", i + 1);
        // As children of the car, the wheels move and flip with it and need only their own
        // rotation.
        for (int w = 0; w < 2; ++w) (*cars[i].wheels)[size_t(w)] = put(car, wheel, cars[i].wheel_at[w]);
    }
}

// Hidden or at scale 0 until Enter_Effect pops them in.
void MainScreen::Build_Buttons() {
    const float gW = Max_Gap_WIDTH, gH = Max_Gap_HEIGHT;
    // Waits 1000 above its final place: Enter_Effect moves it down by that much, to 910 + gH.
    Title = put(this, "LD_Title.png", {320, 1910 + gH}, 1, Item_Scale, false);
    Play_Btn = put(this, "MS_Play.png", {320, 200}, 1, 0);
    More_Btn = put(this, "BT_MORE.png", {50 - gW, 940 + gH}, 1, 0);
    Play_Particle = ParticleSystem::create("PlayParticle.plist");
    Play_Particle->set_position(Play_Btn->position());
    Play_Particle->set_scale(Item_Scale);
    Play_Particle->stop_system();
    add_child(Play_Particle, 1);
    Privacy_Btn = put(this, "MS_privacy_policy.png", {50 - gW, 840 + gH}, 1, 0);
}

void MainScreen::Enter_Effect() {
    BridgeClass::Show_Overlay_Ad();
    Audio::instance().play_effect("PanelIn.mp3");

    Title->set_visible(true);
    // Ends at angle 0, so the three repeats join smoothly and the next jump starts upright.
    Action* rock = seq({make_action<RotateTo>(1.0, -6), make_action<RotateTo>(1.0, 6), make_action<RotateTo>(0.5, 0)});
    // After landing, the title loops: a pause, two hops on the spot (the jump's offset is zero),
    // another pause and three rocks of 2.5 s. One round takes 10.5 s.
    Title->run_action(seq({make_action<EaseBackOut>(make_action<MoveBy>(1.0, Vec2{0, -1000})),
                           make_action<RepeatForever>(seq({delay(1.0), make_action<JumpBy>(1.0, Vec2{}, 50, 2),
                                                           delay(1.0), make_action<Repeat>(rock, 3u)}))}));

    auto pop_sound = [] { Audio::instance().play_effect("Button_Scale.mp3"); };
    // The three buttons pop in 0.24 s apart, at 1.5, 1.74 and 1.98 s. Play then pulses between 0.7
    // and 0.8 without end, so it always has an action running.
    Play_Btn->run_action(seq({delay(1.5), call(pop_sound), make_action<EaseBackOut>(make_action<ScaleTo>(0.5, 0.8f)),
                              make_action<RepeatForever>(
                                  seq({make_action<ScaleTo>(1.0, 0.7f), make_action<ScaleTo>(1.0, 0.8f)}))}));
    // Finite, unlike play's: it ends at 2.24 s, and only from then on does On_Touch_Began accept a
    // tap on this button.
    More_Btn->run_action(
        seq({delay(1.74), call(pop_sound), make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale))}));
    Privacy_Btn->run_action(
        seq({delay(1.98), call(pop_sound), make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale))}));
}

void MainScreen::Enter_Move() {
    for (Sprite* cloud : Clouds) Drift(cloud, 30, 50);

    // The wheels turn one way for good. When the car is flipped for the drive back, its negative x
    // scale mirrors them too, so they appear to turn the other way.
    for (Sprite* w : Car_1_Wheels) w->run_action(make_action<RepeatForever>(make_action<RotateBy>(2.0, -360)));
    for (Sprite* w : Car_2_Wheels) w->run_action(make_action<RepeatForever>(make_action<RotateBy>(1.0, 360)));
    // Sets the x scale outright instead of negating the current one, so each round of the loop
    // begins with the same facing.
    auto flip = [](Sprite* car, float sx) { return call([car, sx] { car->set_scale_x(sx); }); };
    {
        // Drawn once, when the action is built, so every round repeats the same times. The first
        // leg starts from the random x and is shorter than later ones: with t1 at 4, a start at
        // 100 gives 100 units a second, and later rounds from 900 give 300.
        int t1 = random_int(3, 5), t2 = random_int(5, 10), wait = random_int(5, 8);
        Car_1->run_action(make_action<RepeatForever>(seq({make_action<MoveTo>(t1, Vec2{-300, Car_1->position().y}),
                                                          flip(Car_1, -Item_Scale),
                                                          make_action<MoveTo>(t2, Vec2{900, 530}),
                                                          flip(Car_1, Item_Scale), delay(wait)})));
    }
    {
        // The second car runs the other way round: right to 900 first, then back to -300.
        int t1 = random_int(4, 7), t2 = random_int(9, 14), wait = random_int(6, 9);
        Car_2->run_action(make_action<RepeatForever>(seq({make_action<MoveTo>(t1, Vec2{900, Car_2->position().y}),
                                                          flip(Car_2, -Item_Scale),
                                                          make_action<MoveTo>(t2, Vec2{-300, 430}),
                                                          flip(Car_2, Item_Scale), delay(wait)})));
    }
    int t = random_int(8, 11), wait = random_int(4, 8);
    // Place jumps the plane back to the left edge in no time, so it is seen flying in one
    // direction only. The first flight starts at -50, later ones at -200.
    Plane->run_action(make_action<RepeatForever>(seq({make_action<MoveTo>(t, Vec2{1500, Plane->position().y}),
                                                      make_action<Place>(Vec2{-200, 1033}), delay(wait)})));
}

// Acts on this screen's own listener alone, unlike the methods of the same name in Button_Screen,
// which switch events for the whole game.
void MainScreen::Touch_Enable() { Listener->set_enabled(true); }
void MainScreen::Touch_Disable() { Listener->set_enabled(false); }

void MainScreen::Touch_Duration(float seconds) {
    Hold_Input(this, seconds, [this](bool on) { on ? Touch_Enable() : Touch_Disable(); });
}

void MainScreen::Tap_Sound() { Audio::instance().play_effect("Tap_Button.mp3"); }

// A plain function pointer, so the lambdas passed in cannot capture anything. It is called when
// the bounce ends, 0.3 s after the tap, within the one second asked of Touch_Duration.
void MainScreen::Press(Sprite* button, void (*then)()) {
    Tap_Sound();
    Touch_Duration(1);
    button->run_action(seq({make_action<ScaleTo>(0.15, Item_Scale - 0.1f), make_action<ScaleTo>(0.15, Item_Scale),
                            call(then)}));
}

void MainScreen::On_Touch_Began(Touch* touch) {
    if (PopupOpen) return;
    Vec2 p = convert_to_node_space(touch->location);
    auto hit = [&](Sprite* s) { return s->visible() && s->scale_x() != 0 && s->bounding_box().contains(p); };
    // Play's pulse never ends, so running actions cannot show whether it is free, as they do for
    // the other two. The tag does: -1 until the first tap, 1 afterwards, which lets it start the
    // map only once.
    if (hit(Play_Btn) && Play_Btn->tag() == -1) {
        Audio::instance().stop_all_effects();
        Play_Btn->set_tag(1);
        Audio::instance().play_effect("Sparkle.mp3");
        Play_Particle->reset_system();
        Touch_Disable();
        STN->Icon_Hide();
        // Without this the endless pulse would go on scaling the button against the bounce below.
        Play_Btn->stop_all_actions();
        Play_Btn->set_scale(0.7f);
        // The scale is already 0.7, so the first step just holds it for 0.15 s. The map is created
        // and the fade begun 1.3 s after the tap.
        Play_Btn->run_action(seq({make_action<ScaleTo>(0.15, 0.7f), make_action<ScaleTo>(0.15, 0.8f), delay(1.0),
                                  call([] {
                                      Director::instance().replace_scene(Transition::create(
                                          Transition::Style::Fade, 0.3f, LevelScreen::createScene()));
                                  })}));
    } else if (hit(More_Btn) && More_Btn->number_of_running_actions() == 0) {
        Press(More_Btn, [] { BridgeClass::MoreGame(); });
    } else if (hit(Privacy_Btn) && Privacy_Btn->number_of_running_actions() == 0) {
        Press(Privacy_Btn, [] { open_url(Privacy_Policy_Url()); });
    }
}
