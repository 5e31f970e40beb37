/*
 * Drives the parking scene with simulated touches and checks its state after each one.
 * catch_plane() leaves the finger down on a plane, so park_held_plane() or release_held_plane()
 * has to follow: both assert that the scene is busy and end by lifting the finger. They compare
 * with counts read before the drag, so they work at any point of a game. The scene is looked up
 * anew in each step, and wait_for_the_popup() fits only once no planes are left.
 */
#include "tests/play/parking_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/minigames/Parking_View.h"
#include "platform/runtime/scene_dump.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace parking {

Parking_View* scene() { return kit::scene_of<Parking_View>(); }

std::string counter() { return play::label_on("PV_Plane_Label_Box.png"); }

Node* ring() { return play::find_shown("Round_Indication.png"); }

int catch_plane(play::Game& g) {
    Parking_View* pv = scene();
    if (!pv) {
        ADD_FAILURE() << "no parking scene: " << running_scene_name();
        return 0;
    }
    Node* plane = pv->Plane();
    // Well up the apron, clear of the counter box, and input on.
    bool flying = g.wait_until(
        [&] {
            if (!drawn(plane) || !play::input_on() || pv->Drawing()) return false;
            float y = centre(plane).y;
            return y > 250 && y < 700;
        },
        12);
    if (!flying) {
        ADD_FAILURE() << "no plane flies up the apron\n" << dump_running_scene_json();
        return 0;
    }
    // Read before the press, because count_effect() counts every play on record and not just the
    // newest.
    int taps = play::count_effect("Tap_Button.mp3");
    g.press(centre(plane));
    const int kind = pv->Kind();
    EXPECT_TRUE(pv->busy());
    EXPECT_EQ(play::count_effect("Tap_Button.mp3"), taps + 1);
    EXPECT_FALSE(play::overlay_buttons_shown());
    EXPECT_EQ(plane->name(), kit::numbered("PV_Parking_Plane_%d.png", kind));
    g.driver().frames(2);
    Node* r = ring();
    EXPECT_NE(r, nullptr) << "no ring for kind " << kind;
    if (r) {
        EXPECT_LT(play::distance(r->position(), Parking_View::kArea[kind]), 0.5f);
    }
    return kind;
}

void park_held_plane(play::Game& g) {
    Parking_View* pv = scene();
    ASSERT_NE(pv, nullptr);
    ASSERT_TRUE(pv->busy());
    Node* r = ring();
    ASSERT_NE(r, nullptr);
    const int kind = pv->Kind(), left = pv->Planes_Left(), parked = pv->Parked(kind);
    // With one plane of kind 3 already parked, this is 4 * 2 + 1 + 1 = 10. It uses the count from
    // before the release, when the stand is still empty.
    const int stand = 4 * (kind - 1) + parked + 1;  // kind k fills 4k - 3 to 4k in order
    Node* plane = pv->Plane();
    Vec2 from = centre(plane), to = centre(r);
    g.glide(from, to, 0.4);
    g.release(to);
    EXPECT_FALSE(pv->busy());
    EXPECT_EQ(pv->Parked(kind), parked + 1);
    EXPECT_TRUE(play::overlay_buttons_shown());
    // Into the stand, then the parked plane taxis 200 up into place.
    Node* s = pv->Stand(stand);
    ASSERT_TRUE(g.wait_until([&] { return drawn(s); }, 0.5)) << "stand " << stand;
    EXPECT_EQ(s->name(), kit::numbered("PV_Parking_Plane_%d.png", kind));
    EXPECT_EQ(pv->Planes_Left(), left - 1);
    // Planes_Left() must be right at once, while the label gets up to 0.7 s to follow it.
    ASSERT_TRUE(g.wait_until([&] { return counter() == std::to_string(left - 1); }, 0.7)) << counter();
    ASSERT_TRUE(g.wait_until([&] { return !play::busy(s); }, 1.0));
    // Every stand is checked, so a plane in a wrong place fails too. Stand 10 has (10 - 1) % 4 = 1
    // and kind 9 / 4 + 1 = 3, so it is drawn only when kind 3 has at least two parked.
    for (int k = 1; k <= Parking_View::kStands; ++k)
        EXPECT_EQ(drawn(pv->Stand(k)), (k - 1) % 4 < pv->Parked((k - 1) / 4 + 1)) << "stand " << k;
}

void release_held_plane(play::Game& g, Vec2 where) {
    Parking_View* pv = scene();
    ASSERT_NE(pv, nullptr);
    ASSERT_TRUE(pv->busy());
    Node* plane = pv->Plane();
    const int left = pv->Planes_Left(), exits = play::count_effect("Tool_Exit.mp3");
    g.glide(centre(plane), where, 0.4);
    EXPECT_TRUE(pv->busy()) << "parked on the way";
    g.release(where);
    EXPECT_FALSE(pv->busy());
    EXPECT_EQ(play::count_effect("Tool_Exit.mp3"), exits + 1);
    EXPECT_EQ(ring(), nullptr);
    EXPECT_TRUE(play::overlay_buttons_shown());
    // Back to the middle, then off the top.
    ASSERT_TRUE(g.wait_until([&] { return std::abs(plane->position().x - 320) < 0.5f; }, 0.3));
    // Then off the top, and the next plane comes up from below.
    float highest = 0;
    // A drawn plane below y 0 ends the wait, but does not show that the last one left by the top.
    // The highest y seen on the way is kept for that.
    ASSERT_TRUE(g.wait_until(
        [&] {
            highest = std::max(highest, plane->position().y);
            return drawn(plane) && plane->position().y < 0;
        },
        6));
    EXPECT_GT(highest, 1136 + Max_Gap_HEIGHT);
    EXPECT_EQ(pv->Planes_Left(), left);
}

void wait_for_the_popup(play::Game& g) {
    Parking_View* pv = scene();
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->Planes_Left(), 0);
    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 6)) << dump_running_scene_json();
    EXPECT_EQ(counter(), "0");
    EXPECT_TRUE(PopupOpen);
}

}  // namespace parking
