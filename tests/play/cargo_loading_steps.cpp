/*
 * Carries bags from the jeep to the belt loader for the play tests, telling a bag in the jeep from
 * its carried copy by the parent's picture. The steps wait on offered before they touch a bag,
 * since it gathers all the signs that the scene is ready for that one. The jeep must be waited for
 * first, then the bags delivered, then the popup awaited.
 */
#include "tests/play/cargo_loading_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;
using play::find_pictures;
using play::find_shown;

namespace cargo {

namespace {
const Vec2 kLifted{187, 290};  // a lifted bag, in the jeep's space

std::string bag_picture(int k) { return kit::numbered("CL_Bag_%d.png", k); }
}  // namespace

Node* jeep_bag(int k) {
    for (Node* n : find_pictures(bag_picture(k)))
        if (n->parent() && n->parent()->picture() == "CL_Jeep_Front.png") return n;
    return nullptr;
}

// The copy is returned even while hidden, so a caller that needs it visible must also ask drawn.
Node* carried(int k) {
    for (Node* n : find_pictures(bag_picture(k)))
        if (n->parent() && n->parent()->picture() != "CL_Jeep_Front.png") return n;
    return nullptr;
}

Vec2 world_position(const Node* n) { return n->parent()->convert_to_world_space(n->position()); }

bool offered(int k) {
    Node* bag = jeep_bag(k);
    Node* arrow = find_shown("Arrow_Indication.png");
    if (!bag || !arrow || !drawn(bag) || play::busy(bag) || play::busy(bag->parent())) return false;
    // Measured in the jeep's space, so the check holds wherever the jeep stands on screen.
    if (play::distance(bag->position(), kLifted) > 0.5f) return false;
    Vec2 a = centre(arrow), b = centre(bag);
    // The arrow names no bag; standing above this one, within 5 points sideways, is what ties it
    // to k.
    return std::fabs(a.x - b.x) < 5 && a.y > b.y && play::input_on();
}

void wait_for_the_jeep(play::Game& g) {
    ASSERT_TRUE(g.wait_until([] { return offered(8); }, 12)) << dump_running_scene_json();
    EXPECT_FALSE(offered(7));
}

void deliver_bag(play::Game& g, int k) {
    SCOPED_TRACE("bag " + std::to_string(k));
    ASSERT_TRUE(g.wait_until([k] { return offered(k); }, 5)) << dump_running_scene_json();
    // The jeep's own node is kept through the drag, because its final state is checked below, not
    // the copy's.
    Node* bag = jeep_bag(k);
    Vec2 from = centre(bag);
    g.press(from);
    Node* arrow = find_shown("Arrow_Indication.png");
    ASSERT_NE(arrow, nullptr);
    // Read after the press: where the arrow stands now is the drop target.
    Vec2 drop = centre(arrow);
    g.glide(from, drop, 0.4);
    // Delivered before the finger lifts: the buttons are back already.
    EXPECT_TRUE(play::overlay_buttons_shown());
    EXPECT_EQ(find_shown("Arrow_Indication.png"), nullptr);
    g.release(drop);
    // Up the belt into the plane.
    ASSERT_TRUE(g.wait_until([&] { return !play::busy(bag) && !drawn(bag); }, 2.0));
    EXPECT_LT(bag->scale_x(), 0.3f);
}

void wait_for_the_popup(play::Game& g) {
    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 12)) << dump_running_scene_json();
    EXPECT_FALSE(drawn(find_shown("CL_Jeep_Front.png")));
    EXPECT_TRUE(PopupOpen);
}

}  // namespace cargo
