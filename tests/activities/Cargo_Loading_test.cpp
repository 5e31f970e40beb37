// Cargo loading's edge cases, in the running game: the wrong bag, and a bag
// let go away from the belt loader.
#include <gtest/gtest.h>

#include "platform/scene/node.h"
#include "tests/play/cargo_loading_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace {

// Level 3 entered from the level map, its jeep parked and bag 8 offered.
class Cargo_Loading_Edge : public play::Level_Test {
protected:
    void SetUp() override {
        start(3, "Cargo_Loading", 7);
        if (!HasFatalFailure()) cargo::wait_for_the_jeep(g());
    }
};

TEST_F(Cargo_Loading_Edge, ABagOtherThanTheOfferedOneDoesNotReact) {
    Rect other = cargo::jeep_bag(1)->world_bounding_box(), cur = cargo::jeep_bag(8)->world_bounding_box();
    Vec2 p{other.mid_x(), other.min_y() + 2};
    ASSERT_FALSE(cur.contains(p)) << "bag 1's lower edge lies under the offered bag";
    g().driver().tap(p);
    EXPECT_TRUE(drawn(cargo::jeep_bag(1)));
    EXPECT_FALSE(drawn(cargo::carried(1)));
    EXPECT_TRUE(play::overlay_buttons_shown());
}

TEST_F(Cargo_Loading_Edge, ABagLetGoAwayFromTheLoaderFliesBackAndIsOfferedAgain) {
    Node* bag = cargo::jeep_bag(8);
    Vec2 from = centre(bag), away{140, 820};
    Vec2 home = cargo::world_position(bag);
    g().press(from);
    EXPECT_FALSE(drawn(bag));
    EXPECT_FALSE(play::overlay_buttons_shown());
    g().glide(from, away, 0.5);
    Node* tool = cargo::carried(8);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(drawn(tool));
    EXPECT_LT(play::distance(cargo::world_position(tool), away), 1.0f);
    g().release(away);
    g().driver().advance(0.1);
    EXPECT_GT(play::distance(cargo::world_position(tool), away), 10.0f);  // on its way
    EXPECT_TRUE(g().wait_until([&] { return !drawn(tool); }, 0.3));
    EXPECT_LT(play::distance(cargo::world_position(tool), home), 1.0f);
    EXPECT_TRUE(g().wait_until([] { return cargo::offered(8); }, 1.0));
    EXPECT_TRUE(play::overlay_buttons_shown());
    // And it can still be delivered.
    cargo::deliver_bag(g(), 8);
}

}  // namespace
