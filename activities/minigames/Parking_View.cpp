/*
 * Runs a mini-game in which planes fly up the apron one at a time and are parked by dragging each
 * onto the ring of its kind. A draw repeated per frame finds a kind with room left, Plane_Run
 * starts the flight, and a touch on the plane goes to Plane_Catch. From there Plane_Park_Action
 * parks it or Tool_End sends it on up; either way Restart_Drawing follows, until the sixteenth
 * plane is parked. The single sprite Tool plays each plane in turn, so a new draw may start only
 * when the last plane is done with.
 */
#include "activities/minigames/Parking_View.h"

#include <string>

#include "platform/actions/action.h"
#include "platform/render/texture.h"
#include "platform/scene/label.h"
#include "platform/scene/particle_system.h"
#include "platform/services/random.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using PV = Parking_View;

const Activity_Params kParams{
    .direction = 1,
    .overlay_z = 5,
    .progress_bar = false,
    .tool_anchor = {0.5f, 0.5f},
    .enter_delay = -1,
    .tool_panels = false,
    .first_delay = 0.5f,  // the first plane's kind is drawn
    .hint_after_release = false,
    .stn_global = &PV_STN,
    .hand_global = &PV_Hand,
};

// The key under which the repeated draw is scheduled. Starting, testing and stopping it all go by
// this string, so they must keep sharing it.
constexpr const char* kDraw = "Plane_Random_Number_Generate";
constexpr float kFlight = 5;  // seconds up the apron

float Flight_Top() { return 1200 + Max_Gap_HEIGHT; }
Vec2 Flight_Start() { return {320, -200 - Max_Gap_HEIGHT}; }

}  // namespace

// Index 0 is an empty filler so that a kind can be used as the index directly. Kinds 1 and 2 lie
// on the left, 3 and 4 on the right.
const Vec2 PV::kArea[kKinds + 1] = {{}, {119, 344}, {119, 766}, {530, 766}, {530, 344}};

// Each stand stands 200 below where its parked plane comes to rest.
const kit::Layout_Row<PV> PV::kLayout[] = {
    {.picture = "PV_BG.png", .position = {320, 568}, .bind = &PV::BG},
    {.picture = "PV_Parking_Plane_1.png", .position = {72, 244}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_1.png", .position = {66, 96}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_1.png", .position = {169, 184}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_1.png", .position = {167, 50}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_2.png", .position = {59, 653}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_2.png", .position = {62, 505}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_2.png", .position = {170, 623}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_2.png", .position = {168, 475}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_3.png", .position = {568, 665}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_3.png", .position = {569, 520}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_3.png", .position = {472, 617}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_3.png", .position = {477, 471}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_4.png", .position = {571, 248}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_4.png", .position = {569, 106}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_4.png", .position = {481, 184}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
    {.picture = "PV_Parking_Plane_4.png", .position = {479, 45}, .scale = Item_Scale, .shown = false, .into = &PV::Stands},
};

// No step counter: one row serves every plane. The catch is a hit of its
// own; the drop test runs on every move while the plane is held.
const Step_Row<PV> PV::kPlane_Row[] = {{
    .step = -1,
    .drag = &PV::Plane_Park_Action,
    .hit = &PV::Plane_Catch,
}};

Parking_View::Parking_View() : Activity(kParams, kPlane_Row) {}

Parking_View* Parking_View::create() { return make_node<Parking_View>(); }

Scene* Parking_View::createScene() { return Scene_With<Parking_View>(); }

void Parking_View::Build_Scene() {
    Lay_Out<PV>(*this, kLayout);
    // The trail takes a stand's picture by its name.
    for (Sprite* s : Stands) s->set_name(s->file_name());
    Counter_Box = put(this, "PV_Plane_Label_Box.png", {294, 940 + Max_Gap_HEIGHT}, 4, Item_Scale);
    Counter_Label = Put_Count_Label(Counter_Box, std::to_string(kStands), {183, 53});
    Trail = ParticleSystem::create("PlaneFollower.plist");
    // Keeps the trail idle until Plane_Parked resets it for the first parked plane.
    Trail->stop_system();
    add_child(Trail, 4);
}

// Between the two depths of the counter box: 4 normally, so planes fly behind it, and 2 while a
// plane is held.
void Parking_View::Tool_Ready() { Tool->set_local_z_order(3); }

void Parking_View::Restart_Drawing() {
    // Interval 0 with endless repeats means one draw per frame, until a draw succeeds and
    // unschedules itself.
    schedule([this](float) { Plane_Random_Number_Generate(); }, 0, Node::repeat_forever, 0, kDraw);
}

// Tag 1 on the background marks a draw in progress, which is what Drawing() reads. It stays set
// across frames while full kinds keep coming up and is cleared just before the plane starts. The
// retry can end only if some kind has fewer than four planes, which is why Plane_Parked starts no
// draw after the sixteenth.
void Parking_View::Plane_Random_Number_Generate() {
    Current_Kind = random_int(1, kKinds);
    BG->set_tag(1);
    // A full kind is drawn again on the next frame.
    if (Parked_Count[size_t(Current_Kind)] > 3) {
        if (!is_scheduled(kDraw)) Restart_Drawing();
        return;
    }
    BG->set_tag(-1);
    unschedule(kDraw);
    Plane_Run();
}

void Parking_View::Plane_Run() {
    Tool->set_position(Flight_Start());
    Tool->set_visible(true);
    Tool->set_texture(numbered("PV_Run_Plane_%d.png", Current_Kind));
    Tool->set_name(numbered("PV_Parking_Plane_%d.png", Current_Kind));
    // An uncaught plane is lost; the next one's kind is drawn anew.
    Tool->run_action(seq({make_action<MoveTo>(kFlight, Vec2{320, Flight_Top()}), make_action<Place>(Flight_Start()),
                          call([this] { Restart_Drawing(); })}));
}

void Parking_View::Plane_Catch() {
    if (Drawing()) return;
    // Only the plane in flight: the hidden one at the last stand is no plane.
    if (!Tool->visible() || !Tool->bounding_box().contains(Touch_Point)) return;
    Tap_Sound();
    Is_Busy = true;
    // Cancels the rest of the flight, including its closing Restart_Drawing; otherwise a new kind
    // could be drawn onto the plane in hand.
    Tool->stop_all_actions();
    Tool->set_position(Touch_Point);
    unschedule(kDraw);
    STN->Hide_All_Btn();
    STN->Icon_Hide();
    Counter_Box->set_local_z_order(2);  // below the plane in hand
    if (Parked_Count[size_t(Current_Kind)] <= 3) Hand->Round1Indi1(kArea[Current_Kind], 0, 2.1f, -1);
}

void Parking_View::Plane_Park_Action() {
    // The plane parks as soon as its box overlaps the ring, without waiting for the release. The
    // test comes before Reset_Value, which hides the hand's indications.
    if (!Tool->bounding_box().intersects(Hand->Round1->bounding_box())) return;
    Reset_Value();
    const int kind = Current_Kind;
    // Next_Stand holds the number of the last stand filled, and Stands counts from 0. For the
    // first plane of kind 2 it goes from 4 to 5 and picks Stands[4], which is stand 5; the fourth
    // gets stand 8.
    Sprite* stand = Stands[size_t(++Next_Stand[size_t(kind)] - 1)];
    ++Parked_Count[size_t(kind)];
    Touch_Duration(0.22f);
    Tool->run_action(seq({make_action<MoveTo>(0.2, stand->position()), make_action<Hide>(),
                          call([this, stand, kind] { Plane_Parked(stand, kind); })}));
}

// Runs once the flying sprite has reached the stand and is hidden. The stand's own picture takes
// over at the same spot and slides up 200 to its resting place: stand 1 goes from y 244 to 444.
void Parking_View::Plane_Parked(Sprite* stand, int kind) {
    --Planes_To_Park;
    Trail->set_position(stand->position() + Vec2{0, 100});
    Trail->reset_system();
    Trail->set_texture(TextureCache::instance().get(stand->name()));
    // The number on the label changes only when the trail reaches the counter, half a second after
    // Planes_To_Park itself.
    Trail->run_action(seq({make_action<MoveTo>(0.5, Counter_Box->position() + Vec2{-60, 20}),
                           call([this] { Counter_Label->set_string(std::to_string(Planes_To_Park)); })}));
    stand->set_visible(true);
    stand->run_action(make_action<EaseBackOut>(make_action<MoveBy>(1, Vec2{0, 200})));
    Tool_Done_Particle(kArea[kind]);
    // The next plane does not wait for the trail or the slide. After the last one, two seconds
    // leave room for the one-second slide to finish.
    if (Planes_To_Park > 0)
        Restart_Drawing();
    else
        schedule_once([this](float) { View_Done(); }, 2.0f, "View_Done");
}

// Letting go away from the ring changes no count, so the same kind may be drawn again.
void Parking_View::Tool_End() {
    Touch_Duration(0.2f);
    play("Tool_Exit.mp3");
    // On up the middle from where it was let go, at the flight's speed.
    const float y = Touch_Point.y, top = Flight_Top();
    // The time is the share of the height still to climb. With Max_Gap_HEIGHT 0 and a release at y
    // 600 it is (1200 - 600) * 5 / 1200 = 2.5 seconds.
    Tool->run_action(seq({make_action<MoveTo>(0.2, Vec2{320, y}), make_action<MoveTo>((top - y) * kFlight / top, Vec2{320, top}),
                          call([this] { Restart_Drawing(); })}));
    Reset_Value();
}

// Undoes what Plane_Catch set up for the hold. Both ways out of a hold, parking and letting go,
// must come through here, or the buttons stay hidden and the counter stays below the planes.
void Parking_View::Reset_Value() {
    Counter_Box->set_local_z_order(4);
    STN->Show_All_Btn();
    STN->Icon_Show();
    Hand->HideAll();
    Is_Busy = false;
}
