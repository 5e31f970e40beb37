/*
 * Plays the exterior wash and repair with one simulated finger, finding its targets by picture
 * name in the scene graph. Player keeps the finger's last position, which press, go, stroke and
 * lift share, so a touch sent past them would leave it stale. Most tool steps follow one path:
 * pick waits for the thumbnail and takes the tool, go or aim brings it to the target, rub moves it
 * until a condition holds, and lift lets go. Steps return false through need, which also records
 * the failure, and they depend on the state the step before has left.
 */
#include "tests/play/outdoor_cleaning_view_steps.h"

#include <gtest/gtest.h>

#include "activities/ground/Outdoor_Cleaning_View.h"
#include "platform/services/audio.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/scene/progress_bar.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using kit::numbered;
using play::centre;
using play::count_effect;
using play::drawn;
using play::find_shown;

namespace exterior {

namespace {
// A step's condition: recorded as a failure when it does not hold.
bool need(bool ok, const std::string& what) {
    if (!ok) ADD_FAILURE() << what << " (running: " << running_scene_name() << ")";
    return ok;
}

// Searches depth first and returns the first match, shown or not; `n` itself is not tested. The
// hint and settings subtrees are skipped whole, so a copy of a picture inside them is not taken
// for the real one.
Node* find_in(Node* n, const std::string& picture) {
    for (Node* c : n->children()) {
        std::string cls = c->class_name();
        if (cls == "Hand_Indication" || cls == "Setting_Panel") continue;
        if (c->picture() == picture) return c;
        if (Node* f = find_in(c, picture)) return f;
    }
    return nullptr;
}
}  // namespace

Outdoor_Cleaning_View* scene() { return kit::scene_of<Outdoor_Cleaning_View>(); }

// -2 stands for no exterior scene, so polling this during a scene change is harmless and matches
// no step.
int step() { return scene() ? scene()->step() : -2; }

Node* own(const std::string& picture) { return scene() ? find_in(scene(), picture) : nullptr; }

Node* thumb(int k) { return own(numbered("ODCV_PanelThumb_%d.png", k)); }

Node* tool() { return scene() ? scene()->tool_sprite() : nullptr; }

float fill() {
    Node* back = own("LD_Progress_Back.png");
    if (!back || back->children().empty()) return -1;
    // The cast is unchecked: it relies on the bar being the first child of its back picture.
    // Another child put before it would break this.
    return static_cast<ProgressBar*>(back->children().front())->percentage();
}

bool offered(int k) {
    Node* t = thumb(k);
    // Being visible is not enough: a thumbnail counts as offered only at full opacity, with an
    // action running on it and the tool at rest.
    return t && drawn(t) && t->opacity() == 255 && t->number_of_running_actions() > 0 && play::input_on() &&
           !play::busy(tool());
}

bool arrow_shown() { return find_shown("Arrow_Indication.png") != nullptr; }

// Gives the time of the first time the effect was played, not the latest, or -1 if it has not been
// played.
double effect_time(const std::string& file) {
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) return r.time;
    return -1;
}

// --- touches -------------------------------------------------------------------
void Player::press(Vec2 p) {
    finger = p;
    g.press(p);
}

void Player::go(Vec2 to, double seconds) {
    g.glide(finger, to, seconds);
    finger = to;
}

void Player::lift() { g.release(finger); }

void Player::stroke(Vec2 by) {
    finger = finger + by;
    g.driver().move(finger);
    g.driver().frames(1);
}

// On success the finger is left down with the tool in hand, so the caller has to lift it.
bool Player::pick(int k) {
    if (!need(g.wait_until([k] { return offered(k); }, 6), "thumbnail " + std::to_string(k) + " offered")) return false;
    press(centre(thumb(k)));
    return need(scene()->busy(), "tool " + std::to_string(k) + " in hand");
}

void Player::aim(Vec2 target, Vec2 corner) {
    // The box read next has to belong to the finger's present place; measured before the tool has
    // caught up, the shift would be wrong.
    go(finger, 0);  // the tool sprite under the finger first
    Rect b = tool()->world_bounding_box();
    // Moves the finger by the gap between the tool's working point and the target. With the finger
    // at (300, 400), a box whose left is 260 and top 500, and corner {-15, -35}, the working point
    // is (245, 465); a target at (345, 565) then sends the finger to (400, 500).
    go(finger + (target - Vec2{b.min_x() + corner.x, b.max_y() + corner.y}));
}

bool Player::rub(const std::function<bool()>& done, double timeout, Vec2 by) {
    Vec2 home = finger;
    for (int i = 0; i < int(timeout * 60); ++i) {
        if (done()) return true;
        // Going back to the start before each stroke keeps the finger from drifting: from x 300
        // with `by` {40, 0} it visits 340, 260, 340 and so on. It ends one stroke off the start,
        // not on it.
        finger = home;
        stroke(i % 2 == 0 ? by : by * -1.0f);
    }
    // Asked once more, so that a condition met by the last stroke still counts.
    return done();
}

// --- the steps -----------------------------------------------------------------
bool Player::start_level() { return need(g.open_level_map() && g.tap_level(7), "level 7 from the map"); }

// The plane rolls in and both tyres burst; nothing answers before the
// first hint.
bool Player::opening() {
    if (!need(g.wait_until([] { return scene() != nullptr; }, 10), "the exterior scene")) return false;
    EXPECT_EQ(Selected_Level, 7);
    if (!need(g.wait_until([] { return play::find_pictures("ODCV_Tayer_3.png").size() == 2; }, 10), "two tyres burst"))
        return false;
    g.driver().tap(play::shown_centre(thumb(1)));  // the panel still below the screen
    EXPECT_FALSE(scene()->busy());
    return need(g.wait_until([] { return offered(1); }, 6), "the first hint");
}

// The blower's mouth, at the upper left of its box, over every leaf.
bool Player::blow_leaves() {
    if (!pick(1)) return false;
    for (int k = 1; k <= 10; ++k) {
        Node* leaf = own(numbered("ODCV_Leaf_%d.png", k));
        // The blower may have caught this leaf on its way to an earlier one.
        if (leaf->tag() == 1) continue;
        aim(centre(leaf), {-15, -35});
        EXPECT_EQ(leaf->tag(), 1) << "leaf " << k;
    }
    lift();
    EXPECT_GT(count_effect("Vaccume_Sfx.mp3"), 0);
    return need(g.wait_until([] { return offered(2); }, 5), "the water thumbnail offered");
}

// A tap on the water thumbnail rolls the machine in; no drag needed.
bool Player::bring_machine() {
    g.driver().tap(centre(thumb(2)));
    return need(g.wait_until([] { return step() == 2 && arrow_shown(); }, 2), "the machine in, pointed at");
}

// The spray, at the upper left of the hidden tool's box, on each patch.
bool Player::spray_dirt() {
    press(play::shown_centre(own("ODCV_Machine.png")));
    for (int k = 1; k <= 2; ++k) {
        Node* dirt = own(numbered("ODCV_Dirt_%d.png", k));
        aim(centre(dirt));
        if (!need(rub([&] { return dirt->tag() == 1; }, 3), "dirt " + std::to_string(k) + " washed off")) return false;
    }
    // The finger keeps moving while the step changes, and is lifted only afterwards, whether or
    // not that worked.
    bool done = need(rub([] { return step() == 3; }, 1), "the water step over");
    lift();
    EXPECT_GE(count_effect("shower_water.mp3"), 1);
    return done;
}

// Soap halfway, let go (the sponge goes home, the foam stays), then finish.
bool Player::soap() {
    if (!pick(3)) return false;
    Node* foam = own("ODCV_Bubble.png");
    go(centre(foam));
    if (!need(rub([&] { return foam->opacity() >= 125; }, 2), "half the foam")) return false;
    lift();
    // Foam and bar are noted right after the lift and compared once the sponge is home, so any
    // loss on the way back would show.
    const uint8_t kept = foam->opacity();
    const float bar = fill();
    Node* t = thumb(3);
    if (!need(g.wait_until([&] { return !drawn(tool()) && drawn(t); }, 0.5), "the sponge home")) return false;
    EXPECT_LT(play::distance(tool()->position(), t->position()), 1.0f);
    EXPECT_EQ(foam->opacity(), kept);
    EXPECT_FLOAT_EQ(fill(), bar);
    if (!pick(3)) return false;
    go(centre(foam));
    bool done = need(rub([] { return step() == 4; }, 3), "the foam on");
    EXPECT_EQ(foam->opacity(), 255);
    lift();
    return done;
}

// The washer slides along its rail only; its jet rinses the foam off.
bool Player::rinse() {
    if (!need(g.wait_until([] { return arrow_shown() && play::input_on(); }, 5), "the washer in")) return false;
    Node* washer = own("ODCV_WasherTool.png");
    press(washer->position() + Vec2{25, 0});
    go({300, 700});
    // The finger was sent to y 700, yet the washer must still be at 575: only its x follows.
    EXPECT_NEAR(washer->position().y, 575, 0.01f);
    Node* foam = own("ODCV_Bubble.png");
    // The bar is full with the last hit; the next move ends the rinse.
    bool done = need(rub([&] { return foam->tag() == 2 && !play::input_on(); }, 3, {40, 0}), "the foam rinsed off");
    lift();
    return done;
}

// The torch's flame end over each crack.
bool Player::weld() {
    if (!pick(4)) return false;
    for (int k = 1; k <= 3; ++k) {
        Node* crack = own(numbered("ODCV_Crack_%d.png", k));
        aim(centre(crack));
        if (!need(rub([&] { return crack->tag() == 1; }, 2), "crack " + std::to_string(k) + " welded")) return false;
    }
    bool done = need(rub([] { return step() == 6; }, 1), "the welding over");
    lift();
    return done;
}

bool Player::open_wires() {
    if (!need(g.wait_until([] { return arrow_shown() && play::input_on(); }, 3), "the wires pointed at")) return false;
    g.driver().tap(centre(own("ODCV_UnfixWires.png")));
    return need(g.wait_for_scene("Wire_Connection", 3), "the wire repair");
}

// Each left end onto its right end; the repair pops itself and the wires
// show fixed.
bool Player::join_wires() {
    for (int k = 1; k <= 3; ++k) {
        if (!need(g.wait_until([] { return play::input_on(); }, 1), "input in the repair")) return false;
        // The repair is a scene of its own, so the wires are looked up with find_shown; own()
        // searches the exterior scene only.
        Node* left = find_shown(numbered("WC_Left_Wire_%d.png", k));
        Node* right = find_shown(numbered("WC_Right_Wire_%d.png", k));
        if (!need(left && right, "wire " + std::to_string(k) + "'s ends")) return false;
        press(centre(left));
        go(centre(right), 0.4);
        lift();
        EXPECT_TRUE(drawn(find_shown(numbered("WC_Full_Wire_%d.png", k)))) << "wire " << k;
    }
    if (!need(g.wait_for_scene("Outdoor_Cleaning_View", 5), "back from the repair")) return false;
    return need(g.wait_until([] { return own("ODCV_FixWires.png") != nullptr; }, 2), "the wires fixed");
}

bool Player::polish() {
    if (!pick(5)) return false;
    EXPECT_TRUE(drawn(thumb(5)));  // the polish stays on the panel
    go(centre(own("ODCV_PolishLayer.png")));
    bool done = need(rub([] { return step() == 8; }, 3), "the polish on");
    lift();
    return done;
}

bool Player::buff() {
    if (!pick(6)) return false;
    go(centre(own("ODCV_PolishLayer.png")));
    bool done = need(rub([] { return step() == 9; }, 3), "the polish buffed");
    lift();
    return done;
}

// One tyre, the pump home and input back; the pump again for the other.
bool Player::pump_tyres() {
    for (int k = 1; k <= 2; ++k) {
        if (!pick(7)) return false;
        // own() returns the first match, so the second round reaches the other tyre only if the
        // first no longer has this picture.
        Node* tyre = own("ODCV_Tayer_3.png");
        if (!need(tyre != nullptr, "a flat tyre")) return false;
        go(centre(tyre));
        lift();
        // The pump works on after the finger is gone, with input off until it has finished.
        EXPECT_FALSE(play::input_on());
        if (!need(g.wait_until([] { return play::input_on(); }, 6), "input back after the pump")) return false;
    }
    // The total over both tyres.
    EXPECT_EQ(count_effect("AirPump.mp3"), 20);
    return need(g.wait_until([] { return step() == 10; }, 1), "the pump step over");
}

bool Player::fill_petrol() {
    if (!pick(8)) return false;
    aim(centre(own("ODCV_PetrolClose.png")));
    lift();
    bool open = need(g.wait_until([] { return own("ODCV_PetrolOpen.png") != nullptr; }, 1), "the cap open");
    EXPECT_EQ(count_effect("Petrol_Fill.mp3"), 1);
    return open;
}

bool Player::popup() {
    if (!need(g.wait_until([] { return play::level_complete_shown(); }, 12), "the level-complete popup")) return false;
    EXPECT_TRUE(PopupOpen);
    // Holds only if the wire repair was played in this same game.
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 2);  // the wire repair's and the level's
    return true;
}

bool Player::play_to(int s) {
    // Entry 0 is the opening, and entry i + 1 plays the scene's step i. The level must already
    // have been started, as start_level is not in the list.
    bool (Player::*const before[])() = {&Player::opening, &Player::blow_leaves, &Player::bring_machine,
                                        &Player::spray_dirt, &Player::soap, &Player::rinse, &Player::weld,
                                        &Player::open_wires, &Player::polish, &Player::buff, &Player::pump_tyres};
    int n = 0;
    for (auto fn : before) {
        // Runs entries 0 to s: 0 plays just the opening, and 6 goes on through weld, which leaves
        // the scene at step 6.
        if (n++ > s) break;
        if (!(this->*fn)()) return false;
        // open_wires ends in the repair scene, so the wires have to be joined before the next
        // entry can find the exterior again.
        if (fn == &Player::open_wires && !join_wires()) return false;
    }
    return true;
}

bool play_to_the_wires(play::Game& g) {
    Player p{g};
    // Stops inside the repair with no wire joined yet.
    return p.play_to(6) && p.open_wires();
}

}  // namespace exterior
