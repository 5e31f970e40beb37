/*
 * Plays the cabin level through touches, one function per task, for tests to combine. Each helper
 * looks up the scene, waits until its target can be used, and sends presses, glides and taps at
 * the centres of what is drawn. ready() and hinted() tell when a step can start, and reach()
 * chains the tasks up to a given step.
 */
#include "tests/play/cabin_view_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "activities/cabin/Cabin_View.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Hand_Indication.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace cabin {

namespace {
// A node that is still sliding or fading in would be touched at the wrong place, so it must be
// drawn and at rest. Null counts as not still.
bool still(const Node* n) { return n && drawn(n) && !play::busy(n); }
}  // namespace

Cabin_View* scene() { return kit::scene_of<Cabin_View>(); }

bool hinted(const Node* n) {
    Node* arrow = play::find_shown("Arrow_Indication.png");
    if (!arrow || !n || !play::input_on()) return false;
    Vec2 a = centre(arrow), b = centre(n);
    // The arrow may be up to 5 units off to the side, and it must be higher than the node, since y
    // grows upwards.
    return std::fabs(a.x - b.x) < 5 && a.y > b.y;
}

bool ready(play::Game& g, int step) {
    return g.wait_until(
        [step] {
            // Looked up anew on each poll, so waiting may begin before the scene is running.
            Cabin_View* v = scene();
            return v && v->step() == step && !v->busy() && play::input_on() && drawn(v->hand()->Arrow1);
        },
        8);
}

int wipe_panel(play::Game& g, bool keep_down) {
    Cabin_View* v = scene();
    EXPECT_TRUE(g.wait_until([&] { return hinted(v->cloth()); }, 3)) << dump_running_scene_json();
    Vec2 at = centre(v->cloth());
    g.press(at);
    EXPECT_TRUE(v->busy()) << "the cloth was not picked";
    int passes = 0;
    for (int i = 1; i <= Cabin_View::kDirts; ++i) {
        Sprite* dirt = v->dirt(i);
        Vec2 d = centre(dirt);
        // Tag -1 marks a spot that is not yet clean. The limit of 80 passes ends the loop if
        // rubbing has no effect, and the opacity check below then fails.
        for (int k = 0; dirt->tag() == -1 && k < 80; ++k) {
            int before = dirt->opacity();
            // The finger alternates between 12 units left and right of the spot's centre, so each
            // one-frame glide crosses it. The first glide comes from the previous position.
            Vec2 to = d + Vec2{k % 2 ? 12.0f : -12.0f, 0};
            g.glide(at, to, 1.0 / 60);
            at = to;
            // Adds 1 only when the pass lowered the opacity.
            passes += dirt->opacity() < before;
        }
        EXPECT_EQ(dirt->opacity(), 0) << "spot " << i;
    }
    if (!keep_down) g.release(at);
    return passes;
}

void open_box(play::Game& g, int step) {
    Cabin_View* v = scene();
    g.driver().tap(centre(v->button(step)));
    ASSERT_TRUE(g.wait_until([&] { return still(v->box(step)); }, 2)) << "box " << step << " did not open";
}

void set_switches(play::Game& g) {
    Cabin_View* v = scene();
    ASSERT_TRUE(hinted(v->button(1)));
    open_box(g, 1);
    for (int i = 1; i <= Cabin_View::kSwitches; ++i) g.driver().tap(centre(v->switch_(i)));
}

void drop_piece(play::Game& g, int step, int i, Vec2 to, std::optional<Vec2> via) {
    Cabin_View* v = scene();
    Vec2 at = centre(v->piece(step, i));
    g.press(at);
    ASSERT_TRUE(v->busy()) << "piece " << i << " was not picked";
    // The held picture stands above the finger.
    g.glide(at, at + Vec2{0, 10}, 1.0 / 60);
    at = at + Vec2{0, 10};
    // lift is the offset from finger to picture. With the finger at (100, 110) and the picture at
    // (100, 180) it is (0, 70), so to land the picture on (300, 400) the finger goes to (300,
    // 330).
    Vec2 lift = centre(v->tool_sprite()) - at;
    if (via) {
        g.glide(at, *via - lift, 0.3);
        at = *via - lift;
    }
    g.glide(at, to - lift, 0.3);
    g.release(to - lift);
}

void set_pieces(play::Game& g, int step) {
    Cabin_View* v = scene();
    ASSERT_TRUE(hinted(v->button(step)));
    open_box(g, step);
    ASSERT_TRUE(g.wait_until([&] { return still(v->piece(step, Cabin_View::kPieces)); }, 2));
    for (int i = 1; i <= Cabin_View::kPieces; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        // The previous drop may still be settling with input off, so each piece waits for its
        // turn.
        ASSERT_TRUE(g.wait_until([&] { return play::input_on() && !v->busy() && still(v->piece(step, i)); }, 2));
        drop_piece(g, step, i, centre(v->target(step, i)));
        // A piece that found its place is no longer drawn; one that was refused would come back.
        EXPECT_FALSE(drawn(v->piece(step, i)));
    }
}

void set_power(play::Game& g) {
    Cabin_View* v = scene();
    ASSERT_TRUE(hinted(v->button(4)));
    open_box(g, 4);
    ASSERT_TRUE(g.wait_until([&] { return still(v->knob(Cabin_View::kSliders)); }, 1));
    for (int i = 1; i <= Cabin_View::kSliders; ++i) {
        ASSERT_TRUE(g.wait_until([&] { return play::input_on() && !v->busy(); }, 2));
        Vec2 from = centre(v->knob(i));
        g.press(from);
        ASSERT_TRUE(v->busy()) << "knob " << i << " was not picked";
        // The finger wanders sideways; the knob keeps to its column.
        g.glide(from, from + Vec2{60, 340}, 0.4);
        g.release(from + Vec2{60, 340});
        // Like a placed piece, a knob that reached the top is hidden at once.
        EXPECT_FALSE(drawn(v->knob(i))) << "knob " << i;
    }
}

void pull_lever(play::Game& g) {
    Cabin_View* v = scene();
    ASSERT_TRUE(hinted(v->button(Cabin_View::kLever)));
    g.driver().tap(centre(v->button(Cabin_View::kLever)));
}

void reach(play::Game& g, int step) {
    ASSERT_TRUE(ready(g, 0)) << dump_running_scene_json();
    if (step > 0) wipe_panel(g);
    // For step 3 this sets the switches, then places the pieces of step 2, and stops. Step 0 does
    // nothing but wait.
    for (int s = 1; s < step && s <= 4; ++s) {
        ASSERT_TRUE(ready(g, s)) << "step " << s << "\n" << dump_running_scene_json();
        if (s == 1) set_switches(g);
        if (s == 2 || s == 3) set_pieces(g, s);
        if (s == 4) set_power(g);
        // A failed ASSERT in a helper leaves just that helper, so the failure has to be checked
        // here before the next task.
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(ready(g, step)) << "step " << step << "\n" << dump_running_scene_json();
}

}  // namespace cabin
