#include "activities/ground/Wire_Connection.h"

#include "platform/runtime/director.h"
#include "platform/scene/particle_system.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using WC = Wire_Connection;

const Activity_Params kParams{
    .screen_name = "Wire_Connection",
    .progress_bar = false,
    .enter_delay = 0.2f,
    .tool_panels = false,
    .hint_after_release = false,
    .unscaled_layer = true,
    .hand_over_overlay = true,
    .stn_global = &WC_STN,
    .hand_global = &WC_Hand,
};

constexpr Vec2 kFar{100000000, 100000000};
constexpr float kS = 0.6f;  // Item_Scale, for the table
const char* const kSparks[WC::kWires] = {"Blue_Wire_Particle.plist", "Red_Wire_Particle.plist",
                                         "Green_Wire_Particle.plist"};

}  // namespace

// Per wire its left end, right end and whole wire, so the panel front added
// last covers them all.
const Layout_Row<WC> WC::kPanel[] = {
    {.picture = "OutdoorBg.png", .position = {320, 568}, .bind = &WC::BG},
    {.picture = "WC_Panel.png", .position = {320, 568}, .scale = kS},
    {.picture = "WC_Left_Wire_1.png", .position = {218.45f, 607.17f}, .scale = kS, .into = &WC::Left},
    {.picture = "WC_Right_Wire_1.png", .position = {530, 708}, .scale = kS, .into = &WC::Right},
    {.picture = "WC_Full_Wire_1.png", .position = {280.75f, 708}, .scale = kS, .shown = false, .into = &WC::Whole},
    {.picture = "WC_Left_Wire_2.png", .position = {187.73f, 477.73f}, .scale = kS, .into = &WC::Left},
    {.picture = "WC_Right_Wire_2.png", .position = {530, 568}, .scale = kS, .into = &WC::Right},
    {.picture = "WC_Full_Wire_2.png", .position = {280.75f, 568}, .scale = kS, .shown = false, .into = &WC::Whole},
    {.picture = "WC_Left_Wire_3.png", .position = {213.33f, 530.53f}, .scale = kS, .into = &WC::Left},
    {.picture = "WC_Right_Wire_3.png", .position = {530, 428}, .scale = kS, .into = &WC::Right},
    {.picture = "WC_Full_Wire_3.png", .position = {280.75f, 428}, .scale = kS, .shown = false, .into = &WC::Whole},
    {.picture = "WC_Front.png", .position = {320, 568}, .scale = kS},
    // Never drawn: its box is the drag's hit box.
    {.picture = "CWM_ON.png", .position = kFar, .shown = false, .bind = &WC::Probe},
};

WC::Wire_Connection() : Activity_Base(kParams) {}

WC* WC::create() { return make_node<WC>(); }

Scene* WC::createScene() { return Scene_With<WC>(); }

void WC::Build_Scene() {
    Lay_Out<WC>(*this, kPanel);
    for (const char* file : kSparks) {
        ParticleSystem* s = ParticleSystem::create(file);
        s->stop_system();
        add_child(s, 1);
        Sparks.push_back(s);
    }
    schedule_update();
}

void WC::Enter_Effect() { Hand->OneWayMove({340, 480}, {495, 740}, 180, 0, 0.5f, -1); }

void WC::Tap_Sound() {
    Hand->HideHand();
    Hand->HideArrow1();
    play("Tap_Button.mp3");
}

// Either end of a wire may be taken. A whole wire's left end is gone, so
// only its right end still answers, and it joins nothing.
void WC::Hit_Test() {
    auto under = [this](const Sprite* s) { return s->visible() && s->bounding_box().contains(Touch_Point); };
    for (int k = 1; k <= kWires; ++k) {
        bool left = under(Left[size_t(k - 1)]), right = under(Right[size_t(k - 1)]);
        if (!left && !right) continue;
        if (left) Held_Left = k;
        if (right) Held_Right = k;
        // The sparks start under the finger, not where they last stopped.
        Sparks[size_t(k - 1)]->set_position(Touch_Point);
        Sparks[size_t(k - 1)]->reset_system();
        Sound_Id = Audio::instance().play_effect("wire_broken.mp3", true);
        Tap_Sound();
        Is_Busy = true;
        return;
    }
}

void WC::Drag_Test() {
    const int k = Held_Left ? Held_Left : Held_Right;
    if (!k) return;
    Probe->set_position(Touch_Point);
    Sparks[size_t(k - 1)]->set_position(Touch_Point);
    if (Whole[size_t(k - 1)]->visible()) return;
    Rect probe = Probe->bounding_box();
    if ((Held_Left == k && probe.intersects(Right[size_t(k - 1)]->bounding_box())) ||
        (Held_Right == k && probe.intersects(Left[size_t(k - 1)]->bounding_box())))
        Join(k);
}

void WC::Join(int k) {
    play("Join_wire.mp3");
    Left[size_t(k - 1)]->set_visible(false);
    Whole[size_t(k - 1)]->set_visible(true);
    Tool_Done_Particle(Whole[size_t(k - 1)]->position());
    Let_Go();
    if (All_Whole()) schedule_once([this](float) { View_Done(); }, 1.0f, "View_Done");
}

bool WC::All_Whole() const {
    for (const Sprite* w : Whole)
        if (!w->visible()) return false;
    return true;
}

void WC::Stop_Crackle() {
    Audio::instance().stop_effect(Sound_Id);
    Sound_Id = 0;
    for (ParticleSystem* s : Sparks) s->stop_system();
}

// A release silences every effect along with the crackle.
void WC::Tool_End() {
    Audio::instance().stop_all_effects();
    Let_Go();
}

// The end of a join stops only the crackle: the join's sound and cheer,
// started a moment before, play on.
void WC::Let_Go() {
    Stop_Crackle();
    Held_Left = Held_Right = 0;
    Is_Busy = false;
    Probe->set_position(kFar);
    Touch_Duration(0.1f);
}

void WC::View_Done() {
    STN->Hide_All_Btn();
    STN->Icon_Hide();
    Particle(this, {320, 568}, 0.2f, true, 1);
    schedule_once(
        [this](float) {
            Pop_Due = true;
            Pop_When_Free();
        },
        2.0f, "Pop");
}

// The pop waits for an open popup to close: the exterior scene would
// otherwise resume under a popup that is gone, and ignore every touch.
void WC::Pop_When_Free() {
    if (!Pop_Due || PopupOpen) return;
    Pop_Due = false;
    Director::instance().pop_scene();
}

void WC::update(float) { Pop_When_Free(); }

// However the scene leaves, a hold in progress leaves nothing running over
// the scene beneath, and input (held off 0.1 s after each release) is on.
void WC::on_exit() {
    Stop_Crackle();
    Is_Busy = false;
    Touch_Enable();
    Activity_Base::on_exit();
}
