#include "activities/minigames/Coin_Collect.h"

#include <string>

#include "platform/actions/action.h"
#include "platform/runtime/events.h"
#include "platform/scene/label.h"
#include "platform/scene/particle_system.h"
#include "platform/services/random.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"

using namespace vl;
using namespace kit;

namespace {

using CC = Coin_Collect;

const Activity_Params kParams{
    .direction = 1,
    .overlay_z = 3,
    .progress_bar = false,
    .enter_delay = -1,
    .tool_panels = false,
    .hint_after_release = false,
    .stn_global = &CC_STN,
    .hand_global = &CC_Hand,
};

constexpr float kTile = 1700;      // a sky tile's height
constexpr float kTile_Wrap = -2550;  // a tile this low goes back on top
constexpr float kGone = -250;      // an object this low has passed for good

bool Helicopter_Number(int n) { return n % 5 == 0; }

}  // namespace

const Vec2 CC::kLane[4] = {{}, {122, 120}, {320, 120}, {518, 120}};

const kit::Layout_Row<CC> CC::kSky[] = {
    {.picture = "CC_BG.png", .position = {320, 568}, .bind = &CC::BG, .into = &CC::Sky},
    {.picture = "CC_BG.png", .position = {320, 568 + kTile}, .into = &CC::Sky},
    {.picture = "CC_BG.png", .position = {320, 568 + 2 * kTile}, .into = &CC::Sky},
    {.picture = "CC_BG.png", .position = {320, 568 + 3 * kTile}, .into = &CC::Sky},
};

Coin_Collect::Coin_Collect() : Activity_Base(kParams) {}

Coin_Collect* Coin_Collect::create() { return make_node<Coin_Collect>(); }

Scene* Coin_Collect::createScene() { return Scene_With<Coin_Collect>(); }

void Coin_Collect::Build_Scene() {
    Lay_Out<CC>(*this, kSky);
    Current_Lane = random_int(1, 3);
    Plane_Ref = kLane[Current_Lane];
    Plane_ = put(this, "PV_Run_Plane_1.png", Plane_Ref, 1, Item_Scale);
    Score_Panel = put(this, "CC_Panel.png", {294, Max_Gap_HEIGHT + 940}, 0, Item_Scale);
    Score_Label = Put_Count_Label(Score_Panel, "0", {176, 53});
    Coin_Trail = ParticleSystem::create("CoinFollower.plist");
    Coin_Trail->stop_system();
    add_child(Coin_Trail, 0);
    Smoke = ParticleSystem::create("Smoke_Particle.plist");
    Smoke->stop_system();
    add_child(Smoke, 0);
    schedule([this](float) { Object_Generate(); }, 0.8f, Node::repeat_forever, 0.5f, "Object_Generate");
    schedule_update();
}

Sprite* Coin_Collect::Make_Coin() {
    Sprite* coin = Sprite::create("CC_Coin.png");
    coin->set_scale(Item_Scale);
    Frame_Animation_WO_SOUND(coin, 0, 1, 10, "CC_Coin_Frame_", -1, 0.05f);
    return coin;
}

Sprite* Coin_Collect::Make_Helicopter() {
    Sprite* heli = Sprite::create("CC_Helicopter.png");
    heli->set_rotation(15);
    Size s = heli->content_size();
    Sprite* rotor = put(heli, "CC_Helicopter_Fan.png", {s.width / 2 + 10, s.height / 2 - 25});
    rotor->set_anchor_point({0.65f, 0.52f});
    rotor->run_action(make_action<Repeat>(make_action<RotateBy>(1, 360), 4294967295u));
    return heli;
}

void Coin_Collect::Object_Generate() {
    if (PopupOpen) return;
    const int n = ++Object_Count;
    Sprite* object = Helicopter_Number(n) ? Make_Helicopter() : Make_Coin();
    const Vec2 lane = kLane[random_u32() % 3 + 1];
    object->set_position(lane.x, Max_Gap_HEIGHT + 1200);
    add_child(object, 0, n);
    Live.push_back(object);
}

void Coin_Collect::update(float) {
    if (PopupOpen) return;
    Scroll_Sky();
    Move_Objects();
}

void Coin_Collect::Scroll_Sky() {
    for (size_t k = 0; k < Sky.size(); ++k) {
        float y = Sky[k]->position().y;
        if (y <= kTile_Wrap) y = Sky[(k + Sky.size() - 1) % Sky.size()]->position().y + kTile;
        Sky[k]->set_position(320, y - kSpeed);
    }
}

// Only the live objects, oldest first: walking every number ever made would
// make a frame cost more the longer a child plays.
void Coin_Collect::Move_Objects() {
    const Rect nose = Nose_Box();
    for (size_t i = 0; i < Live.size();) {
        Sprite* object = Live[i];
        object->set_position(object->position() - Vec2{0, kSpeed});
        bool hit = nose.intersects(object->bounding_box());
        if (hit) Helicopter_Number(object->tag()) ? Helicopter_Hit() : Coin_Hit();
        if (hit || object->position().y <= kGone) {
            object->remove_from_parent();
            Live.erase(Live.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

Rect Coin_Collect::Nose_Box() const {
    Rect body = Plane_->bounding_box();
    return {body.mid_x() - 10, body.max_y() - 30, 10, 30};
}

void Coin_Collect::Coin_Hit() {
    play("Pickup_Coin.mp3");
    ++Score_;
    Coin_Trail->set_position(Plane_->position() + Vec2{0, 100});
    Coin_Trail->reset_system();
    Coin_Trail->run_action(seq({make_action<MoveTo>(0.35, Score_Panel->position() + Vec2{-60, 10}), call([this] {
                                    Score_Label->set_string(std::to_string(Score_));
                                    if (Score_ % 5 == 0) Appriciation();
                                })}));
}

void Coin_Collect::Helicopter_Hit() {
    play("Wrong_tap.mp3");
    play("ohono.mp3");
    Smoke->set_position(Plane_->position() + Vec2{0, 100});
    Smoke->reset_system();
    BridgeClass::Vibrate(50);
    Shake();
}

// The layer's update, Object_Generate and touch listener are held while it
// is paused, and so would be an action run on the layer itself: the shake
// runs on the scene that holds the layer and resumes the layer at its end.
void Coin_Collect::Shake() {
    pause();
    Node* stage = parent();
    if (!stage) return resume();
    Action* wobble = seq({make_action<MoveBy>(0.1, Vec2{-5, 5}), make_action<MoveBy>(0.1, Vec2{5, -5})});
    // Back exactly where it stood: a hundred shakes must not add up their rounding.
    stage->run_action(
        seq({make_action<Repeat>(wobble, 5), make_action<Place>(stage->position()), call([this] { resume(); })}));
}

void Coin_Collect::Hit_Test() {
    Tap_Sound();
    Plane_Ref = kLane[Current_Lane];
}

void Coin_Collect::onTouchMoved(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    Plane_Drag_Action();
}

// Both tests run in one call, left first: a move to the left is undone at
// once while the finger is still 10 or more right of the new lane.
void Coin_Collect::Plane_Drag_Action() {
    if (PopupOpen || Plane_->number_of_running_actions() > 0) return;
    float d = Plane_Ref.x - Touch_Point.x;
    if (d >= 10 && Current_Lane >= 2) {
        Change_Lane(Current_Lane - 1);
        d = Plane_Ref.x - Touch_Point.x;
    }
    if (d <= -10 && Current_Lane <= 2) Change_Lane(Current_Lane + 1);
}

void Coin_Collect::Change_Lane(int lane) {
    Current_Lane = lane;
    Plane_->set_position(kLane[lane]);
    Plane_Ref = kLane[lane];
    Plane_->run_action(delay(0.1));  // one change per 0.1 s
}
