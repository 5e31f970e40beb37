#include "activities/ground/Cargo_Loading.h"

#include <cstdio>

#include "platform/actions/action.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;

namespace {

Activity_Params cargo_params() {
    Activity_Params p;
    p.direction = 1;
    p.overlay_z = 3;
    p.progress_bar = false;
    p.tool_anchor = {0.5f, 0.0f};
    p.enter_delay = -1;  // Car_Start drives in
    p.tool_panels = false;
    p.first_delay = 0.5f;
    p.hint_pause = 0.2f;
    p.reset_stops_work = false;
    p.stn_global = &CL_STN;
    p.hand_global = &CL_Hand;
    return p;
}

constexpr float kStripWidth = 852;

struct Strip_Child {
    const char* picture;
    Vec2 position;
};
// On strip 3, which the drive brings to the middle of the screen.
const Strip_Child kPlaneSide[] = {
    {"CL_Plane.png", {409, 820}},
    {"CL_Plane_Door.png", {569, 776}},
    {"CL_Loader_1.png", {563, 651}},
    {"CL_Loader_Wheel.png", {429, 561}},
    {"CL_Loader_Wheel.png", {700, 563}},
};

// Bag k's place in the jeep bed, in the jeep front's space; index 0 unused.
const Vec2 kBagStart[Cargo_Loading::kBags + 1] = {
    {0, 0}, {236, 187}, {236, 178}, {148, 206}, {118, 177}, {123, 165}, {175, 177}, {226, 185}, {142, 158},
};
const Vec2 kJeepWheel[2] = {{186, 12}, {680, 12}};
const int kCloudPicture[4] = {1, 2, 1, 2};

const Vec2 kBagLifted{187, 290};   // jeep front's space
const Vec2 kDropPlace{468, 427};   // where the arrow points
const Vec2 kToolLand{460, 228};
const Vec2 kToolTop{455, 312};
const Vec2 kBeltFoot{572, 382};    // jeep front's space
const Vec2 kBeltTop{573, 540};

Action* bounce(int times, float dy) {
    return make_action<Repeat>(seq({make_action<MoveBy>(0.1, Vec2{0, dy}), make_action<MoveBy>(0.1, Vec2{0, -dy})}),
                               unsigned(times));
}

}  // namespace

Cargo_Loading::Cargo_Loading() : Activity_Base(cargo_params()) {}

Cargo_Loading* Cargo_Loading::create() { return make_node<Cargo_Loading>(); }

Scene* Cargo_Loading::createScene() { return Activity_Scene<Cargo_Loading>(); }

void Cargo_Loading::Build_Scene() {
    for (int i = 0; i < 4; ++i) {
        BG_Strip[i] = Sprite::create("CL_BG.png");
        BG_Strip[i]->set_position(320 + kStripWidth * float(i), 568);
        add_child(BG_Strip[i], 0);
    }
    BG = BG_Strip[0];

    for (int i = 0; i < 4; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "MS_Cloud_%d.png", kCloudPicture[i]);
        Sprite* c = Sprite::create(file);
        float x = float(random_int(-300, 800));
        float y = float(random_int(880, 1136));
        c->set_position(x, y);
        c->set_opacity(200);
        c->set_scale(Item_Scale);
        add_child(c, 1);
        int seconds = random_int(20, 30);
        float restart_y = float(random_int(880, 980));
        c->run_action(make_action<Repeat>(
            seq({make_action<MoveTo>(seconds, Vec2{1500, y}), make_action<Place>(Vec2{-300, restart_y})}),
            0xffffffffu));
        Cloud[i] = c;
    }

    Sprite* plane_side[std::size(kPlaneSide)];
    for (size_t i = 0; i < std::size(kPlaneSide); ++i) {
        plane_side[i] = Sprite::create(kPlaneSide[i].picture);
        plane_side[i]->set_position(kPlaneSide[i].position);
        plane_side[i]->set_scale(Item_Scale);
        BG_Strip[3]->add_child(plane_side[i], 0);
    }
    Plane = plane_side[0];
    Plane_Door = plane_side[1];
    Loader = plane_side[2];
    Loader_Wheel[0] = plane_side[3];
    Loader_Wheel[1] = plane_side[4];

    Jeep_Front = Sprite::create("CL_Jeep_Front.png");
    Jeep_Front->set_position(640, 192);
    Jeep_Front->set_scale(0.8f);
    Jeep_Front->set_anchor_point({1, 0.5f});
    add_child(Jeep_Front, 0);
    for (int i = 0; i < 2; ++i) {
        Jeep_Wheel[i] = Sprite::create("CL_Jeep_Wheel.png");
        Jeep_Wheel[i]->set_position(kJeepWheel[i]);
        Jeep_Front->add_child(Jeep_Wheel[i], 0);
    }
    Jeep_Back = Sprite::create("CL_Jeep_Back.png");
    Size front = Jeep_Front->content_size();
    Jeep_Back->set_position(front.width * 0.5f, front.height * 0.5f);
    Jeep_Front->add_child(Jeep_Back, -2);
    for (int k = 1; k <= kBags; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "CL_Bag_%d.png", k);
        Bag[k] = Sprite::create(file);
        Bag[k]->set_position(kBagStart[k]);
        Bag[k]->set_scale(Item_Scale);
        Jeep_Front->add_child(Bag[k], -1);
    }
}

Sprite* Cargo_Loading::Current_Bag() const {
    return Bag_Count >= 1 && Bag_Count <= kBags ? Bag[Bag_Count] : nullptr;
}

std::vector<Node*> Cargo_Loading::Guarded_Nodes() const { return {Tool, Jeep_Front}; }

void Cargo_Loading::Car_Start() {
    Sound_Id = Audio::instance().play_effect("car_start.mp3");
    Jeep_Front->run_action(
        seq({bounce(3, 5), make_action<MoveBy>(0.15, Vec2{-7, 0}), call([this] { Enter_Effect(); })}));
    for (Sprite* w : Jeep_Wheel) w->run_action(seq({bounce(3, -5), make_action<RotateBy>(0.15, -50)}));
}

void Cargo_Loading::Enter_Effect() {
    Sound_Id = Audio::instance().play_effect("Car_Run.mp3");
    for (Sprite* s : BG_Strip) s->run_action(make_action<MoveBy>(5, Vec2{-3 * kStripWidth, 0}));
    for (Sprite* w : Jeep_Wheel) w->run_action(make_action<Repeat>(make_action<RotateBy>(0.5, 360), 10));
    Jeep_Front->run_action(seq({
        bounce(25, -5),
        spawn({make_action<RotateBy>(0.15, 0.2f), make_action<ScaleTo>(0.15, 0.799f, 0.8f)}),
        spawn({make_action<RotateBy>(0.15, -0.2f), make_action<ScaleTo>(0.15, 0.8f)}),
        call([this] {
            Audio::instance().stop_effect(Sound_Id);
            schedule_once([this](float) { Bag_Out(); }, 1.0f, "Bag_Out");
        }),
    }));
}

void Cargo_Loading::Bag_Out() {
    --Bag_Count;
    if (Bag_Count <= 0) {
        Bag_Count = 0;
        schedule_once([this](float) { Car_Out(); }, 1.0f, "Car_Out");
        return;
    }
    Audio::instance().play_effect("Tool_Exit.mp3");
    Touch_Duration(0.21f);
    Current_Bag()->run_action(seq({make_action<MoveTo>(0.2, kBagLifted), call([this] { Tool_Indication(); })}));
}

void Cargo_Loading::Tool_Indication() {
    Hand->HideAll();
    Sprite* bag = Current_Bag();
    if (!bag) return;
    Return_Point = convert_to_node_space(Jeep_Front->convert_to_world_space(bag->position()));
    Hand->Arrow1Indi(Return_Point + Vec2{0, 70}, 0, 0.6f, 180, -1, false);
}

void Cargo_Loading::Hit_Test() {
    Sprite* bag = Current_Bag();
    if (!bag) return;
    Vec2 in_jeep = Jeep_Front->convert_to_node_space(convert_to_world_space(Touch_Point));
    if (!bag->bounding_box().contains(in_jeep) || !bag->visible() || bag->number_of_running_actions() > 0) return;
    char file[32];
    std::snprintf(file, sizeof file, "CL_Bag_%d.png", Bag_Count);
    Click_Common_Action(bag, file, Touch_Point);
}

void Cargo_Loading::Tap_Indication() {
    Hand->HideAll();
    Hand->Arrow1Indi(kDropPlace, 0, 0.6f, 180, -1, false);
}

void Cargo_Loading::Bag_Intersect_Call() {
    Sprite* bag = Current_Bag();
    if (!bag || !Tool->bounding_box().intersects(Hand->Arrow1->bounding_box())) return;
    Reset_Began();
    Tool->run_action(seq({
        make_action<Place>(kToolLand),
        make_action<JumpTo>(0.3, kToolTop, 60.0f, 1),
        make_action<Hide>(),
        call([this] {
            Loader->stop_all_actions();
            Frame_Animation_WO_SOUND(Loader, 0, 1, 2, "CL_Loader_", 5, 0.1f);
            Tool_Done_Particle(kToolTop);
            Sound_Id = Audio::instance().play_effect("LeaderSound.mp3");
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

Activity_Base::Holder Cargo_Loading::Tool_End_Holder() const {
    Sprite* bag = Current_Bag();
    if (!bag) return {};
    return {bag, Return_Point};
}

void Cargo_Loading::Car_Out() {
    Jeep_Front->run_action(seq({
        delay(2),
        call([this] {
            Sound_Id = Audio::instance().play_effect("Car_Run.mp3");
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
