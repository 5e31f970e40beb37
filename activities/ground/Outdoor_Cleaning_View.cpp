#include "activities/ground/Outdoor_Cleaning_View.h"

#include <algorithm>

#include "activities/ground/Wire_Connection.h"
#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/particle_system.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using ODCV = Outdoor_Cleaning_View;

const Activity_Params kParams{
    .screen_name = "Outdoor_Cleaning_View",
    .tool_anchor = {0.5f, 0.5f},
    .enter_delay = -1,  // PlanRun schedules it
    .tool_panels = false,
    .first_delay = 0.5f,
    .hint_pause = 0.4f,
    .put_back_time = 0.4f,
    .arrow_scale = 0.5f,
    .steps = ODCV::kSteps,
    .stn_global = &ODCV_STN,
    .hand_global = &ODCV_Hand,
};

constexpr Vec2 kFar{100000000, 100000000};
constexpr Vec2 kUp{0, 500}, kDown{0, -500};
constexpr Vec2 kMachineHome{450, 543};
constexpr Vec2 kWasherHome{40, 575};
constexpr Vec2 kCheer{320, 545};
constexpr Vec2 kPumpAt[ODCV::kTyres + 1] = {{}, {558.08f, 266.77f}, {279.89f, 270.19f}};
constexpr float kS = 0.6f;  // Item_Scale, for the tables
constexpr int kPulseTag = 4401;

Action* move(Vec2 by) { return make_action<MoveBy>(0.5, by); }
Action* ease_in(Action* a) { return make_action<EaseBackIn>(a); }
Action* ease_out(Action* a) { return make_action<EaseBackOut>(a); }
Action* pulse(float low, float high, float half) {
    return make_action<RepeatForever>(seq({make_action<ScaleTo>(half, low), make_action<ScaleTo>(half, high)}));
}
// The plane group's bounce: stretched up a little and back.
Action* bounce(int times, float half) {
    return make_action<Repeat>(seq({make_action<ScaleTo>(half, 1.0f, 1.05f), make_action<ScaleTo>(half, 1.0f, 1.0f)}),
                               unsigned(times));
}
// A particle system that waits, stopped, for its first restart.
ParticleSystem* put_stopped(Node* parent, const char* file, Vec2 at, int z, bool grouped) {
    ParticleSystem* p = ParticleSystem::create(file);
    p->set_position(at);
    if (grouped) p->set_position_type(ParticleSystem::PositionType::Grouped);
    p->stop_system();
    parent->add_child(p, z);
    return p;
}
// A w x h rectangle whose lower-left corner is `corner`.
Rect rect_at(Vec2 corner, float w, float h) { return {corner.x, corner.y, w, h}; }

}  // namespace

// The apron, then (after the plane group) the tool panel and the two
// machines that roll in from the sides.
const Layout_Row<ODCV> ODCV::kYard[] = {
    {.picture = "OutdoorBg.png", .position = {320, 568}, .bind = &ODCV::BG},
    {.picture = "ODCV_Fan.png", .position = {426.67f, 840.21f}, .scale = kS, .bind = &ODCV::Airport_Fan},
};

// The plane group's children, in the group's space. Tyre 2 sits behind the
// body, tyre 1 in front of it.
const Layout_Row<ODCV> ODCV::kPlane[] = {
    {.picture = "ODCV_Shadow.png", .parent = &ODCV::Plane, .position = {325.97f, 414.4f}, .scale = kS},
    {.picture = "ODCV_Tayer_1.png", .parent = &ODCV::Plane, .z = 1, .position = {515.41f, 424.64f}, .scale = kS,
     .into = &ODCV::Tyre},
    {.picture = "ODCV_Tayer_1.png", .parent = &ODCV::Plane, .position = {235.52f, 428.91f}, .scale = kS,
     .into = &ODCV::Tyre},
    {.picture = "ODCV_PlaneBody.png", .parent = &ODCV::Plane, .position = {375.47f, 412.69f}, .scale = kS,
     .anchor = {0.6f, 0}},
    {.picture = "ODCV_FanAnim_1.png", .parent = &ODCV::Plane, .position = {334.51f, 448.53f}, .scale = kS,
     .bind = &ODCV::Engine_Fan},
    {.picture = "ODCV_PetrolClose.png", .parent = &ODCV::Plane, .position = {175.49f, 509.12f}, .scale = kS,
     .bind = &ODCV::Petrol_Cap},
    {.picture = "ODCV_UnfixWires.png", .parent = &ODCV::Plane, .position = {407.04f, 496.32f}, .scale = kS,
     .bind = &ODCV::Wires},
    {.picture = "ODCV_Dirt_1.png", .parent = &ODCV::Plane, .position = {193.71f, 531.31f}, .scale = kS, .into = &ODCV::Dirt},
    {.picture = "ODCV_Dirt_2.png", .parent = &ODCV::Plane, .position = {402.77f, 550.08f}, .scale = kS, .into = &ODCV::Dirt},
    {.picture = "ODCV_Crack_1.png", .parent = &ODCV::Plane, .position = {98.99f, 636.27f}, .scale = kS, .into = &ODCV::Crack},
    {.picture = "ODCV_Crack_2.png", .parent = &ODCV::Plane, .position = {197.12f, 471.57f}, .scale = kS, .into = &ODCV::Crack},
    {.picture = "ODCV_Crack_3.png", .parent = &ODCV::Plane, .position = {449.71f, 518.51f}, .scale = kS, .into = &ODCV::Crack},
    {.picture = "ODCV_Leaf_1.png", .parent = &ODCV::Plane, .position = {177.49f, 568}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_2.png", .parent = &ODCV::Plane, .position = {383.15f, 608.96f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_3.png", .parent = &ODCV::Plane, .position = {500.05f, 525.33f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_4.png", .parent = &ODCV::Plane, .position = {243.2f, 594.45f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_5.png", .parent = &ODCV::Plane, .position = {392.53f, 504.85f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_6.png", .parent = &ODCV::Plane, .position = {116.05f, 579.09f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_7.png", .parent = &ODCV::Plane, .position = {456.53f, 575.68f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_8.png", .parent = &ODCV::Plane, .position = {407.04f, 561.17f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_9.png", .parent = &ODCV::Plane, .position = {512, 587.63f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Leaf_10.png", .parent = &ODCV::Plane, .position = {302.08f, 511.68f}, .scale = kS, .into = &ODCV::Leaf},
    {.picture = "ODCV_Bubble.png", .parent = &ODCV::Plane, .position = {308.05f, 560.32f}, .scale = kS, .bind = &ODCV::Soap},
    {.picture = "ODCV_PolishLayer.png", .parent = &ODCV::Plane, .position = {314.03f, 553.49f}, .scale = kS,
     .bind = &ODCV::Polish},
};

// Three pages of thumbnails wait below the screen; the machines off its sides.
const Layout_Row<ODCV> ODCV::kTools[] = {
    {.picture = "ODCV_Panel.png", .position = {320, -405}, .scale = kS, .shown = false, .bind = &ODCV::Panel},
    {.picture = "ODCV_PanelThumb_1.png", .position = {127.15f, -414.99f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_2.png", .position = {314.88f, -411.57f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_3.png", .position = {508.59f, -409.87f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_4.png", .position = {122.88f, -412.43f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_5.png", .position = {316.59f, -409.01f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_6.png", .position = {504.32f, -408.16f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_7.png", .position = {220, -409.87f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_PanelThumb_8.png", .position = {418, -411.57f}, .scale = kS, .shown = false, .into = &ODCV::Thumb},
    {.picture = "ODCV_Machine.png", .position = {1450, 543}, .scale = kS, .anchor = {0.25f, 0.9f}, .shown = false,
     .bind = &ODCV::Machine},
    {.picture = "ODCV_Water_1.png", .parent = &ODCV::Machine, .position = {-125, 543}, .shown = false, .bind = &ODCV::Spray},
    {.picture = "ODCV_WasherTool.png", .position = {-960, 575}, .scale = kS, .anchor = {0.9f, 0.25f}, .shown = false,
     .bind = &ODCV::Washer},
    {.picture = "ODCV_WasherAnim_1.png", .parent = &ODCV::Washer, .z = -1, .position = {1190, 795},
     .anchor = {0.5f, 0.97f}, .bind = &ODCV::Washer_Arm},
};

// What the blower, the torch and the pump show while they work, on the tool
// sprite's own picture.
const Layout_Row<ODCV> ODCV::kTool_Parts[] = {
    {.picture = "ODCV_BlowerFan.png", .parent = &ODCV::Tool, .position = {201.39f, 44.05f}, .shown = false,
     .bind = &ODCV::Blower_Fan},
    {.picture = "ODCV_BlowerFront.png", .parent = &ODCV::Tool, .z = 1, .position = {141.65f, 73.92f}, .shown = false,
     .bind = &ODCV::Blower_Front},
    {.picture = "ODCV_BlowerAir.png", .parent = &ODCV::Tool, .z = -1, .position = {11.09f, 67}, .anchor = {1, 0.5f},
     .shown = false, .bind = &ODCV::Blower_Air},
    {.picture = "ODCV_WeldingFire.png", .parent = &ODCV::Tool, .z = 1, .position = {2, 178.88f}, .anchor = {1, 0.5f},
     .shown = false, .bind = &ODCV::Welding_Flame},
    {.picture = "ODCV_AirBlow_1.png", .parent = &ODCV::Tool, .z = 1, .position = {193.71f, 343.57f}, .anchor = {0, 0.5f},
     .shown = false, .bind = &ODCV::Air_Blow},
};

// The eleven steps. Thumbnails pulse while they are offered, so the tools
// are picked by Pick_Thumb rather than the still-holder pick-up.
const Step_Row<ODCV> ODCV::kStep[] = {
    {.step = 0, .holder_of = &ODCV::Thumb_At<1>, .picture = "ODCV_Blower.png", .anchor = {0.85f, 0.85f},
     .on_pick = &ODCV::Blower_On, .drag = &ODCV::Blower_Action, .tool_hint = Own_Hint(&ODCV::Offer_Thumb),
     .tap_hint = Arrow_At(&ODCV::First_Leaf, {0, 70}), .hit = &ODCV::Pick_Thumb},
    {.step = 1, .holder_of = &ODCV::Thumb_At<2>, .tool_hint = Own_Hint(&ODCV::Offer_Thumb), .put_back = false,
     .hit = &ODCV::Machine_Call},
    {.step = 2, .drag = &ODCV::Water_Action, .tool_hint = Arrow_At(&ODCV::Machine, {-25, 100}),
     .tap_hint = Arrow_At(&ODCV::First_Dirt, {0, 70}), .put_back = false, .hit = &ODCV::Machine_Grab},
    {.step = 3, .holder_of = &ODCV::Thumb_At<3>, .picture = "ODCV_SpongUse.png", .anchor = {0.5f, 0.5f},
     .drag = &ODCV::Spong_Action, .tool_hint = Own_Hint(&ODCV::Offer_Thumb), .tap_hint = Arrow_At(&ODCV::Foam_To_Build, {0, 100}),
     .hit = &ODCV::Pick_Thumb},
    {.step = 4, .drag = &ODCV::Washer_Action, .tool_hint = Arrow_At(&ODCV::Washer, {25, 0}), .put_back = false,
     .hit = &ODCV::Washer_Grab},
    {.step = 5, .holder_of = &ODCV::Thumb_At<4>, .picture = "ODCV_WeldingUse.png", .anchor = {0.3f, 0.75f},
     .on_pick = &ODCV::Flame_On, .drag = &ODCV::Welding_Action, .tool_hint = Own_Hint(&ODCV::Offer_Thumb),
     .tap_hint = Arrow_At(&ODCV::First_Crack, {0, 70}), .hit = &ODCV::Pick_Thumb},
    {.step = 6, .tool_hint = Arrow_At(&ODCV::Wires, {0, 70}), .put_back = false, .hit = &ODCV::Wires_Call},
    {.step = 7, .holder_of = &ODCV::Thumb_At<5>, .picture = "ODCV_PolishUse.png", .anchor = {0.3f, 0.75f},
     .on_pick = &ODCV::Polish_Stays, .drag = &ODCV::Polish_Action, .tool_hint = Own_Hint(&ODCV::Offer_Thumb),
     .tap_hint = Arrow_At(&ODCV::Polish_To_Build, {0, 100}), .hit = &ODCV::Pick_Thumb},
    {.step = 8, .holder_of = &ODCV::Thumb_At<6>, .picture = "ODCV_PolishBrush_1.png", .anchor = {0.25f, 0.8f},
     .on_pick = &ODCV::Tool_Action, .drag = &ODCV::Polish_Brush, .tool_hint = Own_Hint(&ODCV::Offer_Thumb),
     .tap_hint = Arrow_At(&ODCV::Polish_To_Buff, {0, 100}), .hit = &ODCV::Pick_Thumb},
    {.step = 9, .holder_of = &ODCV::Thumb_At<7>, .picture = "ODCV_PumpUse.png", .anchor = {0.4f, 0.6f},
     .on_pick = &ODCV::Air_Blow_On, .drag = &ODCV::AirFilling, .tool_hint = Own_Hint(&ODCV::Offer_Thumb),
     .tap_hint = Arrow_At(&ODCV::First_Tyre, {0, 70}), .hit = &ODCV::Pick_Thumb},
    {.step = 10, .holder_of = &ODCV::Thumb_At<8>, .picture = "ODCV_PetroloUse.png", .anchor = {0.87f, 0.13f},
     .drag = &ODCV::Petrol_Action, .tool_hint = Own_Hint(&ODCV::Offer_Thumb),
     .tap_hint = Arrow_At(&ODCV::Petrol_Cap, {5, 70}), .hit = &ODCV::Pick_Thumb},
};

// The rubbing tools. The opacity step is taken off each hit (a negative
// step builds a layer up); 51 hits fill the bar, 102 for the two patches.
namespace {
const Work_Row<ODCV> kWater{"shower_water.mp3", 3.08f, 5, 100.0f / 102, 0.21f};
const Work_Row<ODCV> kSponge{"CleaningSponge.mp3", 1.0f, -5, 100.0f / 51, 0.41f};
const Work_Row<ODCV> kWasher{"Washer2.mp3", 1.3f, 5, 100.0f / 51, 0, &ODCV::Washer_Done};
const Work_Row<ODCV> kWeld{"fire.mp3", 1.0f, 15, 100.0f / 51, 0.41f};
const Work_Row<ODCV> kPolish{"CleaningSponge.mp3", 1.0f, -5, 100.0f / 51, 0.41f};
const Work_Row<ODCV> kBrush{"fire.mp3", 1.0f, 5, 100.0f / 51, 0.41f};
}  // namespace

ODCV::Outdoor_Cleaning_View() : Activity(kParams, kStep) {}

ODCV* ODCV::create() { return make_node<ODCV>(); }

Scene* ODCV::createScene() { return Scene_With<ODCV>(); }

// ---------------------------------------------------------------- building
void ODCV::Build_Scene() {
    Lay_Out<ODCV>(*this, kYard);
    Airport_Fan->run_action(make_action<RepeatForever>(make_action<RotateBy>(2, 360)));

    // A group the size of the screen, so its bounce and tilt pivot on the
    // screen's centre; it waits one screen width to the left.
    Plane = Sprite::create();
    Plane->set_content_size(Director::instance().design_size());
    Plane->set_position(Vec2{320, 568} + Vec2{-1136, 0});
    Plane->set_visible(false);
    add_child(Plane, 0);
    Lay_Out<ODCV>(*this, kPlane);
    Frame_Animation_WO_SOUND(Engine_Fan, 0, 1, 2, "ODCV_FanAnim_", -1, 0.1f);
    Soap->set_opacity(0);
    Polish->set_opacity(0);

    Lay_Out<ODCV>(*this, kTools);
    for (Sprite* t : Thumb) t->set_opacity(100);
    Washer_Arm->set_rotation(90);
    Water_Jet = put_stopped(Washer, "WaterParticle.plist", {1190, 400}, 1, true);
}

void ODCV::Tool_Ready() {
    Tool->set_position(kFar);
    Lay_Out<ODCV>(*this, kTool_Parts);
    Puncture = put_stopped(this, "Puncher_Particle.plist", {517.12f, 417.81f}, 0, false);
    Puncture->set_rotation(-90);
    Bubbles = put_stopped(Tool, "bubblesSoap.plist", {106, 75}, 1, true);
}

// ---------------------------------------------------------------- opening
void ODCV::PlanRun() {
    Touch_Disable();
    for (Sprite* t : Tyre) t->run_action(make_action<Repeat>(make_action<RotateBy>(2, 360), 2));
    Plane->run_action(bounce(8, 0.25f));
    play("PlanRun.mp3");
    Plane->set_visible(true);
    Plane->run_action(make_action<MoveBy>(4, Vec2{1136, 0}));
    schedule_once([this](float) { Enter_Effect(); }, 4.5f, "Enter_Effect");
    schedule_once([this](float) { Tool_Entry_Exit(); }, 8.5f, "Tool_Entry_Exit");
}

void ODCV::Enter_Effect() {
    Engine_Fan->stop_all_actions();
    play("car_start.mp3");
    Plane->run_action(bounce(5, 0.1f));
    for (int i = 1; i <= kTyres; ++i) Tyre[size_t(i - 1)]->run_action(seq({delay(i * 1.08), call([this, i] { Burst(i); })}));
}

// The plane sags towards the burst tyre and sparks fly from it.
void ODCV::Burst(int tyre) {
    if (tyre == 2) Puncture->set_position(237.23f, 425.49f);
    Plane->set_rotation(Plane->rotation() + (tyre == 1 ? 1.0f : -1.0f));
    Plane->set_position(Plane->position() + Vec2{0, -5});
    Plane->run_action(seq({delay(0.1), call([this] { Plane->set_position(Plane->position() + Vec2{0, 5}); })}));
    Puncture->reset_system();
    play("Car_Puncher.mp3");
    Tyre[size_t(tyre - 1)]->set_texture("ODCV_Tayer_3.png");
}

// ---------------------------------------------------------------- steps
// The current step's thumbnail, bright and pulsing.
void ODCV::Offer_Thumb() {
    const Row* r = Current_Row();
    Sprite* t = r && r->holder_of ? (this->*r->holder_of)() : nullptr;
    if (!t) return;
    t->stop_action_by_tag(kPulseTag);
    t->set_opacity(255);
    Action* a = pulse(0.5f, 0.6f, 0.2f);
    a->set_tag(kPulseTag);
    t->run_action(a);
}

// The pulse ends at the resting size, not mid-beat.
void ODCV::Stop_Thumb(int k) {
    Sprite* t = Thumb[size_t(k - 1)];
    t->stop_action_by_tag(kPulseTag);
    t->set_scale(Item_Scale);
    t->set_opacity(100);
}

// The panel dips and comes back with the next page: `count` thumbnails
// from `from` leave, as many from `to` come up.
void ODCV::Next_Page(int from, int to, int count, const char* picture) {
    std::vector<Action*> panel{ease_in(move(kDown)), make_action<Hide>()};
    if (picture) panel.push_back(call([this, picture] { Panel->set_texture(picture); }));
    panel.push_back(make_action<Show>());
    panel.push_back(ease_out(move(kUp)));
    Panel->run_action(seq(panel));
    for (int k = from; k < from + 3; ++k) Thumb[size_t(k - 1)]->run_action(seq({ease_out(move(kDown)), make_action<Hide>()}));
    for (int k = to; k < to + count; ++k)
        Thumb[size_t(k - 1)]->run_action(
            seq({delay(0.5), sound("Tool_Exit.mp3"), make_action<Show>(), ease_out(move(kUp))}));
}

// When the next hint follows each entry and exit, by the value read (-1 to 9;
// after 10 the level ends instead).
constexpr float kHint_After[] = {0.6f, 0.6f, 0, 0.55f, 3.55f, 1.05f, 0.5f, 0.5f, 0.5f, 1.05f, 0.5f};

// The entries and exits, by the value the counter had (the steps table).
void ODCV::Tool_Step(int step) {
    switch (step) {
        case -1:
            play("Tool_Exit.mp3");
            for (Sprite* s : {Panel, Thumb[0], Thumb[1], Thumb[2]}) {
                s->set_visible(true);
                s->run_action(ease_out(move(kUp)));
            }
            break;
        case 0:
            Stop_Thumb(1);
            break;
        case 2:
            Progress_Entry_Exit();
            Machine->run_action(seq({ease_in(make_action<MoveBy>(0.5, Vec2{1000, 0})), make_action<Hide>()}));
            break;
        case 3:
            Stop_Thumb(3);
            Progress_Entry_Exit();
            Washer->run_action(seq({delay(1), make_action<Show>(), ease_out(make_action<MoveBy>(0.5, Vec2{1000, 0}))}));
            Washer_Arm->run_action(seq({delay(1.5), make_action<RotateTo>(2, 0)}));
            break;
        case 4:
            Progress_Entry_Exit();
            Next_Page(1, 4, 3, nullptr);
            break;
        case 5:
        case 7:
            Stop_Thumb(step == 5 ? 4 : 5);
            Progress_Entry_Exit();
            break;
        case 8:
            Stop_Thumb(6);
            Progress_Entry_Exit();
            Next_Page(4, 7, 2, "ODCV_Panel2.png");
            break;
        case 9:
            Stop_Thumb(7);
            break;
        case 10:
            Stop_Thumb(8);
            for (Sprite* s : {Panel, Thumb[6], Thumb[7]})
                s->run_action(seq({delay(1), ease_in(move(kDown)), make_action<Hide>()}));
            schedule_once([this](float) { View_Done(); }, 1.6f, "View_Done");
            return;
        default:  // 1 and 6: nothing but the hint
            break;
    }
    schedule_once([this](float) { Tool_Indication(); }, kHint_After[step + 1], "Tool_Indication");
}

// Every hint but the water machine's gives input back: the steps before
// them end with input off.
void ODCV::Tool_Indication() {
    if (Step >= 0 && Step < kSteps && Step != 2) Touch_Enable();
    Activity::Tool_Indication();
}

Sprite* ODCV::First_Untagged(const std::vector<Sprite*>& items) {
    for (Sprite* s : items)
        if (s->tag() == -1) return s;
    return nullptr;
}

// A square centred on the tool box's upper left corner: where the spray,
// the flame and the spout work.
Rect ODCV::At_Corner(float side) const {
    Rect t = Tool->bounding_box();
    return rect_at({t.min_x() - side / 2, t.max_y() - side / 2}, side, side);
}

// The first item not done yet, still showing, under `r`.
Sprite* ODCV::First_Under(const std::vector<Sprite*>& items, Rect r) const {
    for (Sprite* s : items)
        if (s->tag() == -1 && s->opacity() > 0 && r.intersects(Box(s))) return s;
    return nullptr;
}

Rect ODCV::Box(const Node* n) const {
    Rect w = n->world_bounding_box();
    Vec2 a = convert_to_node_space(w.origin), b = convert_to_node_space({w.max_x(), w.max_y()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// ---------------------------------------------------------------- touches
void ODCV::Pick_Thumb() {
    const Row* r = Current_Row();
    Sprite* t = (this->*r->holder_of)();
    if (!t->visible() || !t->bounding_box().contains(Touch_Point)) return;
    if (Step == 0 && t->tag() != -1) return;
    Click_Common_Action(t, r->picture, Touch_Point);
    // The rubbing tools bring the bar in on their first use.
    if (Step == 3 || Step == 5 || Step == 7 || Step == 8) First_Use(t);
}

void ODCV::First_Use(Node* holder) {
    if (holder->tag() != -1) return;
    holder->set_tag(1);
    Progress_Entry_Exit();
}

void ODCV::Blower_On() {
    for (Sprite* s : {Blower_Fan, Blower_Front, Blower_Air}) s->set_visible(true);
    Blower_Air->run_action(pulse(0.9f, 1.0f, 0.1f));
    Blower_Fan->run_action(make_action<RepeatForever>(make_action<RotateBy>(1, 360)));
}

void ODCV::Flame_On() {
    Welding_Flame->set_visible(true);
    Welding_Flame->run_action(pulse(0.9f, 1.0f, 0.1f));
}

void ODCV::Polish_Stays() { Thumb[4]->set_visible(true); }

void ODCV::Air_Blow_On() { Air_Blow->set_visible(true); }

// A tap on the water thumbnail is enough: the machine rolls in by itself.
void ODCV::Machine_Call() {
    Sprite* t = Thumb[1];
    if (t->tag() != -1 || !t->visible() || !t->bounding_box().contains(Touch_Point)) return;
    Tap_Sound();
    Stop_Thumb(2);
    t->set_tag(1);
    play("Tool_Exit.mp3");
    Machine->set_visible(true);
    Machine->run_action(ease_out(make_action<MoveBy>(0.5, Vec2{-1000, 0})));
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.55f, "Tool_Entry_Exit");
}

// Dragged, the machine follows the finger but never higher than 560; the
// grab itself puts it right under the finger.
static Vec2 machine_point(Vec2 p) { return {p.x, std::min(p.y, 560.0f)}; }

void ODCV::Machine_Grab() {
    if (!Machine->visible() || !Machine->bounding_box().contains(Touch_Point)) return;
    Tap_Sound();
    Is_Busy = true;
    Tap_Indication();
    STN->Hide_All_Btn();
    Machine->set_position(Touch_Point);
    Spray->set_visible(true);
    Frame_Animation_WO_SOUND(Spray, 0, 1, 2, "ODCV_Water_", -1, 0.1f);
    First_Use(Machine);
}

void ODCV::Washer_Grab() {
    if (!Washer->visible() || !Washer->bounding_box().contains(Touch_Point)) return;
    Tap_Sound();
    Is_Busy = true;
    STN->Hide_All_Btn();
    Frame_Animation_WO_SOUND(Washer_Arm, 0, 1, 2, "ODCV_WasherAnim_", -1, 0.1f);
    if (!Water_Jet->is_active()) Water_Jet->reset_system();
    First_Use(Washer);
}

// The wire repair is a scene of its own. These waits are this scene's
// actions, held while the repair covers it, so the fixed wires and the
// next step show after the return.
void ODCV::Wires_Call() {
    if (Wires->tag() != -1 || !Box(Wires).contains(Touch_Point)) return;
    Tap_Sound();
    STN->Icon_Hide();
    Wires->set_tag(1);
    run_action(seq({
        call([] {
            Director::instance().push_scene(
                Transition::create(Transition::Style::FadeUp, 0.5f, Wire_Connection::createScene()));
        }),
        delay(1),
        call([this] {
            Wires->set_texture("ODCV_FixWires.png");
            Tool_Done_Particle({405, 495});
        }),
        delay(1),
        call([this] { schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit"); }),
    }));
}

// The water machine is step 2's tool: while it rolls home a touch is
// ignored, as while a tool flies home. Grabbed on its way, it would be
// pulled out from under the finger, and the release's hint would come
// while it is held.
std::vector<Node*> ODCV::Guarded_Nodes() const {
    std::vector<Node*> nodes = Activity::Guarded_Nodes();
    nodes.push_back(Machine);
    return nodes;
}

// Lifting the washer leaves it where it is and shows no hint; while it rolls
// home at the end, a lift changes nothing.
void ODCV::onTouchEnded(Touch* touch, Event* event) {
    if (Step != 4) return Activity::onTouchEnded(touch, event);
    Touch_Point = convert_to_node_space(touch->location);
    if (!Is_Busy || Washer_Ending) return;
    Washer_Arm->stop_all_actions();
    Tool_End();
}

// ---------------------------------------------------------------- rubbing tools
bool ODCV::Rub(const Work_Row<ODCV>& w, Sprite* target, int done_tag) {
    if (!target && (Fill_Moving() || !Fill_Full())) return false;
    if (!Work(w, target) || !target) return false;
    if (target->opacity() == (w.opacity_step > 0 ? 0 : 255)) target->set_tag(done_tag);
    return true;
}

// The spray sits at the upper left of the (hidden) tool's box, which still
// has the blower's picture and anchor.
void ODCV::Water_Action() {
    Machine->set_position(machine_point(Touch_Point));
    Sprite* hit = First_Under(Dirt, At_Corner(100));
    if (Rub(kWater, hit, 1) && hit->tag() == 1) Tap_Indication();
}

void ODCV::Spong_Action() {
    bool on = Soap->tag() == -1 && Soap->opacity() != 255 && Tool->bounding_box().intersects(Box(Soap));
    if (on && !Fill_Moving() && !Bubbles->is_active()) Bubbles->reset_system();
    Rub(kSponge, on ? Soap : nullptr, 1);
}

// The washer runs on a rail: only its x follows the finger.
void ODCV::Washer_Action() {
    if (Washer_Ending) return;
    Washer->set_position(std::clamp(Touch_Point.x, 40.0f, 545.0f), 575);
    Rect h = Washer->bounding_box();
    Rect jet = rect_at({h.max_x() - 100, h.min_y() - 100}, 50, 780);
    bool on = Soap->tag() == 1 && Soap->opacity() > 0 && jet.intersects(Box(Soap));
    Rub(kWasher, on ? Soap : nullptr, 2);
}

// The washer rolls home, then leaves; input stays off till the next page.
void ODCV::Washer_Done() {
    Washer_Ending = true;
    Tool_Done_Particle(kCheer);
    Touch_Disable();
    run_action(seq({sound("Washer2.mp3"), delay(1.3), sound("Washer2.mp3")}));
    Washer->run_action(seq({
        make_action<MoveTo>(2, kWasherHome),
        call([this] {
            Washer_Arm->stop_all_actions();
            Tool_End();
            Washer_Ending = false;
        }),
        make_action<MoveBy>(0.5, Vec2{-1000, 0}),
        make_action<Hide>(),
    }));
    schedule_once([this](float) { Tool_Entry_Exit(); }, 2.5f, "Tool_Entry_Exit");
}

void ODCV::Welding_Action() {
    Sprite* hit = First_Under(Crack, At_Corner(50));
    if (Rub(kWeld, hit, 1) && hit->tag() == 1) Tap_Indication();
}

void ODCV::Polish_Action() {
    bool on = Polish->tag() == -1 && Polish->opacity() != 255 && Tool->bounding_box().intersects(Box(Polish));
    Rub(kPolish, on ? Polish : nullptr, 1);
}

// Buffing takes off the polish once it is all on, never before.
void ODCV::Polish_Brush() {
    bool on = Polish->tag() == 1 && Polish->opacity() > 0 && Tool->bounding_box().intersects(Box(Polish));
    Rub(kBrush, on ? Polish : nullptr, 2);
}

void ODCV::Tool_Action() { Frame_Animation_WO_SOUND(Tool, 0, 1, 3, "ODCV_PolishBrush_", -1, 0.1f); }

// ---------------------------------------------------------------- blower, pump, petrol
void ODCV::Blower_Action() {
    Rect t = Tool->bounding_box();
    Rect mouth = rect_at({t.min_x() - 50, t.max_y() - 50}, 70, 30);
    for (Sprite* leaf : Leaf) {
        if (leaf->tag() != -1 || !mouth.intersects(Box(leaf))) continue;
        Hand->HideArrow1();
        leaf->set_tag(1);
        leaf->run_action(seq({
            spawn({make_action<ScaleTo>(0.5, 0.3f), make_action<JumpBy>(0.5, Vec2{-300, -100}, 50.0f, 1),
                   make_action<RotateBy>(0.5, 360)}),
            make_action<Hide>(),
            // Only while the blower is still held: after a release the hint
            // points at the thumbnail, not at a leaf.
            call([this] {
                if (Is_Busy && Step == 0) Tap_Indication();
            }),
        }));
        Sound_Timer("Vaccume_Sfx.mp3", 2);
        Leaf_Collected();
        return;
    }
}

void ODCV::Leaf_Collected() {
    if (First_Leaf()) return;
    Tool_Done_Particle(kCheer);
    Reset_Began();
    Tool_End();
    Touch_Disable();
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.45f, "Tool_Entry_Exit");
}

void ODCV::AirFilling() {
    for (int k = 1; k <= kTyres; ++k) {
        Sprite* tyre = Tyre[size_t(k - 1)];
        if (tyre->tag() != -1 || !Tool->bounding_box().intersects(Box(tyre))) continue;
        Touch_Disable();
        Reset_Began();
        Hand->HideArrow1();
        BridgeClass::Vibrate(35);
        tyre->set_tag(1);
        Tool->run_action(make_action<MoveTo>(0.25, kPumpAt[k]));
        Tyre_Index = k;
        schedule_once([this](float) { Air_Action(); }, 0.25f, "Air_Action");
        return;
    }
}

void ODCV::Air_Action() {
    const int k = Tyre_Index;
    run_action(make_action<Repeat>(seq({sound("AirPump.mp3"), delay(0.5)}), 10));
    Plane->run_action(
        seq({delay(1.5), call([this, k] { Plane->set_rotation(Plane->rotation() + (k == 1 ? -1.0f : 1.0f)); })}));
    Reverse_Frame_Animation(Tyre[size_t(k - 1)], 0, 1, 3, "ODCV_Tayer_", 1, 1.5f);
    Air_Blow->run_action(pulse(0.9f, 1.0f, 0.1f));
    schedule_once([this](float) { Tool_End(); }, 4.6f, "Tool_End");
    schedule_once(
        [this](float) {
            if (!First_Tyre()) {
                Tool_Done_Particle(kCheer);
                schedule_once([this](float) { Tool_Entry_Exit(); }, 0.1f, "Tool_Entry_Exit");
            } else {
                Touch_Enable();  // no hint: the pump's own hint shows the other tyre
            }
        },
        5.0f, "Air_Done");
}

void ODCV::Petrol_Action() {
    if (Petrol_Cap->tag() != -1 || !At_Corner(50).intersects(Box(Petrol_Cap))) return;
    Touch_Disable();
    Reset_Began();
    Hand->HideArrow1();
    Petrol_Cap->set_tag(1);
    Tool->run_action(seq({
        make_action<MoveTo>(0.25, Vec2{266.24f, 475.84f}),
        call([this] {
            BridgeClass::Vibrate(35);
            play("Petrol_Fill.mp3");
            Petrol_Cap->set_texture("ODCV_PetrolOpen.png");
            Frame_Animation_WO_SOUND(Tool, 0, 1, 2, "ODCV_PetroloUse_", 10, 0.1f);
        }),
    }));
    run_action(seq({
        delay(2.3),
        call([this] {
            Tool->stop_all_actions();
            Tool->set_texture("ODCV_PetroloUse.png");
        }),
        delay(0.2),
        call([this] { Petrol_Cap->set_texture("ODCV_PetrolClose.png"); }),
    }));
    schedule_once([this](float) { Tool_End(); }, 2.5f, "Tool_End");
    schedule_once([this](float) { Tool_Entry_Exit(); }, 3.0f, "Tool_Entry_Exit");
}

// ---------------------------------------------------------------- put back, end
void ODCV::Tool_End() {
    Bubbles->stop_system();
    Water_Jet->stop_system();
    switch (Step) {
        case 0:
            Blower_Air->stop_all_actions();
            Blower_Air->set_visible(false);
            Blower_Fan->stop_all_actions();
            for (Sprite* s : {Blower_Fan, Blower_Front}) s->run_action(seq({delay(0.4), make_action<Hide>()}));
            break;
        case 2:
            Spray->stop_all_actions();
            Spray->set_visible(false);
            Machine->run_action(make_action<MoveTo>(0.4, kMachineHome));
            break;
        case 5:
            Welding_Flame->stop_all_actions();
            Welding_Flame->set_visible(false);
            break;
        case 9:
            Air_Blow->stop_all_actions();
            Air_Blow->run_action(seq({delay(0.4), make_action<Hide>()}));
            break;
        default:
            break;
    }
    Activity::Tool_End();
}

void ODCV::View_Done() {
    Touch_Enable();
    Activity::View_Done();
}
