/*
 * Plays a baggage-loading scene as one chain of timed actions in which each link starts the next.
 * Car_Start shakes the jeep and calls Enter_Effect, which scrolls the apron and then schedules
 * Bag_Out. Bag_Out counts Bag_Count down and lifts that bag; an accepted drop in
 * Bag_Intersect_Call sends it up the belt and schedules Bag_Out again, until the count reaches 0
 * and Car_Out drives off and ends the view. The step row finds its holder through Bag_Count, so
 * the count decides what can be dragged. Sound_Id is shared by engine and belt, so a link that
 * stops a sound must run before another stores a new id.
 */
#include "activities/ground/Cargo_Loading.h"

#include "platform/actions/action.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using CL = Cargo_Loading;

const Activity_Params kParams{
    .progress_bar = false,
    .enter_delay = -1,  // Car_Start drives in
    .tool_panels = false,
    .first_delay = 0.5f,
    .reset_stops_work = false,
    .stn_global = &CL_STN,
    .hand_global = &CL_Hand,
};

// Both the spacing of the strips and the length of the drive: the last strip starts at 320 + 3 *
// 852 = 2876, and the drive moves it by -2556, back to 320.
constexpr float kStripWidth = 852;

const Vec2 kBagLifted{187, 290};   // jeep front's space
const Vec2 kDropPlace{468, 427};   // where the arrow points
const Vec2 kToolLand{460, 228};
const Vec2 kToolTop{455, 312};
const Vec2 kBeltFoot{572, 382};    // jeep front's space
const Vec2 kBeltTop{573, 540};

// Ends where it began, because each dy is undone. One bounce takes 0.2 s, so 3 bounces last 0.6 s
// and 25 last 5 s; the drives rely on these lengths.
Action* bounce(int times, float dy) {
    return make_action<Repeat>(seq({make_action<MoveBy>(0.1, Vec2{0, dy}), make_action<MoveBy>(0.1, Vec2{0, -dy})}),
                               unsigned(times));
}

}  // namespace

// The apron: four strips; the drive brings the last one, with the plane, to
// the middle of the screen.
const kit::Layout_Row<CL> CL::kRoad[] = {
    {.picture = "CL_BG.png", .position = {320, 568}, .bind = &CL::BG, .into = &CL::BG_Strip},
    {.picture = "CL_BG.png", .position = {320 + kStripWidth, 568}, .into = &CL::BG_Strip},
    {.picture = "CL_BG.png", .position = {320 + 2 * kStripWidth, 568}, .into = &CL::BG_Strip},
    {.picture = "CL_BG.png", .position = {320 + 3 * kStripWidth, 568}, .bind = &CL::Plane_Side, .into = &CL::BG_Strip},
};

// After the clouds. The jeep back draws behind the bags, the front before them.
const kit::Layout_Row<CL> CL::kParked[] = {
    {.picture = "CL_Plane.png", .parent = &CL::Plane_Side, .position = {409, 820}, .scale = Item_Scale},
    {.picture = "CL_Plane_Door.png", .parent = &CL::Plane_Side, .position = {569, 776}, .scale = Item_Scale},
    {.picture = "CL_Loader_1.png", .parent = &CL::Plane_Side, .position = {563, 651}, .scale = Item_Scale,
     .bind = &CL::Loader},
    {.picture = "CL_Loader_Wheel.png", .parent = &CL::Plane_Side, .position = {429, 561}, .scale = Item_Scale},
    {.picture = "CL_Loader_Wheel.png", .parent = &CL::Plane_Side, .position = {700, 563}, .scale = Item_Scale},
    {.picture = "CL_Jeep_Front.png", .position = {640, 192}, .scale = 0.8f, .anchor = {1, 0.5f},
     .bind = &CL::Jeep_Front},
    {.picture = "CL_Jeep_Wheel.png", .parent = &CL::Jeep_Front, .position = {186, 12}, .into = &CL::Jeep_Wheel},
    {.picture = "CL_Jeep_Wheel.png", .parent = &CL::Jeep_Front, .position = {680, 12}, .into = &CL::Jeep_Wheel},
    {.picture = "CL_Jeep_Back.png", .parent = &CL::Jeep_Front, .z = -2, .centred = true},
    {.picture = "CL_Bag_1.png", .parent = &CL::Jeep_Front, .z = -1, .position = {236, 187}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_2.png", .parent = &CL::Jeep_Front, .z = -1, .position = {236, 178}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_3.png", .parent = &CL::Jeep_Front, .z = -1, .position = {148, 206}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_4.png", .parent = &CL::Jeep_Front, .z = -1, .position = {118, 177}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_5.png", .parent = &CL::Jeep_Front, .z = -1, .position = {123, 165}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_6.png", .parent = &CL::Jeep_Front, .z = -1, .position = {175, 177}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_7.png", .parent = &CL::Jeep_Front, .z = -1, .position = {226, 185}, .scale = Item_Scale, .into = &CL::Bag},
    {.picture = "CL_Bag_8.png", .parent = &CL::Jeep_Front, .z = -1, .position = {142, 158}, .scale = Item_Scale, .into = &CL::Bag},
};

// No step counter: one row serves every bag while the counter stays at -1.
// With no bag offered the row finds no holder, so touches, hints and
// put-backs do nothing.
const Step_Row<CL> CL::kBag_Row[] = {{
    .step = -1,
    .holder_of = &CL::Current_Bag,
    .drag = &CL::Bag_Intersect_Call,
    .tool_hint = Arrow_At(&CL::Current_Bag, {0, 70}),
    .tap_hint = Arrow_To(kDropPlace),
}};

Cargo_Loading::Cargo_Loading() : Activity(kParams, kBag_Row) {}

Cargo_Loading* Cargo_Loading::create() { return make_node<Cargo_Loading>(); }

Scene* Cargo_Loading::createScene() { return Scene_With<Cargo_Loading>(); }

void Cargo_Loading::Build_Scene() {
    // The road must be laid first, since the parked rows name Plane_Side as a parent and this call
    // binds it.
    Lay_Out<CL>(*this, kRoad);
    for (int i = 0; i < 4; ++i) Drift(Put_Cloud(this, i, 1), 20, 30);
    Lay_Out<CL>(*this, kParked);
}

// Bag_Count starts at 9 and rests at 0 after the last bag, and both give nullptr; 8 gives Bag[7].
Sprite* Cargo_Loading::Current_Bag() const {
    return Bag_Count >= 1 && Bag_Count <= int(Bag.size()) ? Bag[size_t(Bag_Count - 1)] : nullptr;
}

std::vector<Node*> Cargo_Loading::Guarded_Nodes() const { return {Tool, Jeep_Front}; }

void Cargo_Loading::Car_Start() {
    Sound_Id = Audio::instance().play_effect("car_start.mp3");
    Jeep_Front->run_action(
        seq({bounce(3, 5), make_action<MoveBy>(0.15, Vec2{-7, 0}), call([this] { Enter_Effect(); })}));
    // The wheels are children of the jeep, so they bounce the other way to stay near the ground:
    // the body rises 5 while they drop 5 at the jeep's 0.8 scale, which is 4. Both sequences last
    // 0.75 s.
    for (Sprite* w : Jeep_Wheel) w->run_action(seq({bounce(3, -5), make_action<RotateBy>(0.15, -50)}));
}

void Cargo_Loading::Enter_Effect() {
    Sound_Id = Audio::instance().play_effect("Car_Run.mp3");
    // Strips, wheels (10 turns of 0.5 s) and the jeep's 25 bounces all take 5 s, so they stop
    // together. Change one length and the others must follow.
    for (Sprite* s : BG_Strip) s->run_action(make_action<MoveBy>(5, Vec2{-3 * kStripWidth, 0}));
    for (Sprite* w : Jeep_Wheel) w->run_action(make_action<Repeat>(make_action<RotateBy>(0.5, 360), 10));
    Jeep_Front->run_action(seq({
        bounce(25, -5),
        spawn({make_action<RotateBy>(0.15, 0.2f), make_action<ScaleTo>(0.15, 0.799f, 0.8f)}),
        spawn({make_action<RotateBy>(0.15, -0.2f), make_action<ScaleTo>(0.15, 0.8f)}),
        call([this] {
            // Runs at 5.3 s, after the jeep has rocked forward and settled back.
            Audio::instance().stop_effect(Sound_Id);
            schedule_once([this](float) { Bag_Out(); }, 1.0f, "Bag_Out");
        }),
    }));
}

void Cargo_Loading::Bag_Out() {
    // Counts down before anything else, so the first call turns 9 into 8 and offers bag 8. The
    // call after bag 1 reaches 0 and leads to the departure.
    --Bag_Count;
    if (Bag_Count <= 0) {
        Bag_Count = 0;
        schedule_once([this](float) { Car_Out(); }, 1.0f, "Car_Out");
        return;
    }
    Audio::instance().play_effect("Tool_Exit.mp3");
    // Slightly longer than the 0.2 s lift below; the hint follows once the bag is up.
    Touch_Duration(0.21f);
    Current_Bag()->run_action(seq({make_action<MoveTo>(0.2, kBagLifted), call([this] { Tool_Indication(); })}));
}

void Cargo_Loading::Bag_Intersect_Call() {
    Sprite* bag = Current_Bag();
    // The drop place is the hint arrow's own box, so moving kDropPlace moves the target as well.
    // The null test comes first because no bag is offered before the first and after the last.
    if (!bag || !Tool->bounding_box().intersects(Hand->Arrow1->bounding_box())) return;
    Reset_Began();
    // Two sequences share one clock: the carried picture jumps for 0.3 s and hides, just as the
    // real bag, already placed at the belt's foot, shows itself and rides up for 1 s.
    Tool->run_action(seq({
        make_action<Place>(kToolLand),
        make_action<JumpTo>(0.3, kToolTop, 60.0f, 1),
        make_action<Hide>(),
        call([this] {
            // Clears the animation left from the bag before, so that two do not run on the loader
            // together.
            Loader->stop_all_actions();
            Frame_Animation_WO_SOUND(Loader, 0, 1, 2, "CL_Loader_", 5, 0.1f);
            Tool_Done_Particle(kToolTop);
            Sound_Id = Audio::instance().play_effect("LeaderSound.mp3");
            // Falls due as this bag reaches the top, 1.3 s after the drop. Bag_Out leaves Sound_Id
            // alone, so the bag's last call still stops the loader's sound.
            schedule_once([this](float) { Bag_Out(); }, 1.0f, "Bag_Out");
        }),
    }));
    bag->run_action(seq({
        make_action<Place>(kBeltFoot),
        delay(0.3),
        make_action<Show>(),
        spawn({make_action<ScaleTo>(1.0, 0.28f), make_action<MoveTo>(1.0, kBeltTop)}),
        make_action<Hide>(),
        call([this] { Audio::instance().stop_effect(Sound_Id); }),
    }));
}

void Cargo_Loading::Car_Out() {
    Jeep_Front->run_action(seq({
        delay(2),
        call([this] {
            Sound_Id = Audio::instance().play_effect("Car_Run.mp3");
            // Four turns of 0.5 s match the 2 s drive. Sound and wheels start inside the sequence
            // so that they wait out its 2 s delay.
            for (Sprite* w : Jeep_Wheel) w->run_action(make_action<Repeat>(make_action<RotateBy>(0.5, 360), 4));
        }),
        make_action<MoveBy>(2, Vec2{700, 0}),
        make_action<Hide>(),
        call([this] {
            Audio::instance().stop_effect(Sound_Id);
            schedule_once([this](float) { View_Done(); }, 1.0f, "View_Done");
        }),
    }));
}
