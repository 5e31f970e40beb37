// Level 3 from the level map to the next level, as a child plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "screens/Common_ReplaceScene.h"
#include "shell/Globals.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;
using play::find_pictures;
using play::find_shown;

namespace {

const Vec2 kLifted{187, 290};  // a lifted bag, in the jeep's space

std::string bag_picture(int k) { return "CL_Bag_" + std::to_string(k) + ".png"; }

// Bag k in the jeep (not the copy the finger carries).
Node* jeep_bag(int k) {
    for (Node* n : find_pictures(bag_picture(k)))
        if (n->parent() && n->parent()->picture() == "CL_Jeep_Front.png") return n;
    return nullptr;
}

// The copy under the finger: the same picture on the scene's layer.
Node* carried(int k) {
    for (Node* n : find_pictures(bag_picture(k)))
        if (n->parent() && n->parent()->picture() != "CL_Jeep_Front.png") return n;
    return nullptr;
}

Vec2 world_position(const Node* n) { return n->parent()->convert_to_world_space(n->position()); }

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Bag k stands lifted out of the jeep, still, and the arrow points at it.
bool offered(int k) {
    Node* bag = jeep_bag(k);
    Node* arrow = find_shown("Arrow_Indication.png");
    if (!bag || !arrow || !drawn(bag) || play::busy(bag) || play::busy(bag->parent())) return false;
    if (distance(bag->position(), kLifted) > 0.5f) return false;
    Vec2 a = centre(arrow), b = centre(bag);
    return std::fabs(a.x - b.x) < 5 && a.y > b.y && play::input_on();
}

int count_effect(const std::string& file) {
    int n = 0;
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) ++n;
    return n;
}

bool buttons_shown() { return find_shown("BT_SETTING.png") != nullptr; }

// The scene class of each level, as the level dispatch names them.
const char* const kLevelScene[11] = {"",
                                     "Cabin_View",
                                     "Cafeteria",
                                     "Cargo_Loading",
                                     "Immegration_Department",
                                     "Indoor_Cleaning",
                                     "Dressup_View",
                                     "Outdoor_Cleaning_View",
                                     "Makeup_View",
                                     "Minigame_LevelScreen",
                                     "Plane_View"};

struct Order_Case {
    const char* name;
    const char* order;
    bool online;
    int next_level;
};

const Order_Case kCases[] = {
    {"natural_order_offline", "1,2,3,4,5,6,7,8,9,10", false, 4},
    {"level3_first_offline", "3,1,2,4,5,6,7,8,9,10", false, 1},
    {"level3_last_wraps", "1,2,4,5,6,7,8,9,10,3", false, 1},
    // Online the map and next pass through the loading screen and its ad.
    {"natural_order_online", "1,2,3,4,5,6,7,8,9,10", true, 4},
};

// What runs once next was tapped: the next level's scene when it is built;
// otherwise nothing starts, and the popup (offline) or the loading screen
// (online) stays.
std::string after_next(const Order_Case& c) {
    if (Level_Scene(c.next_level)) return kLevelScene[c.next_level];
    return c.online ? "Loading_Screen" : "Cargo_Loading";
}

void PrintTo(const Order_Case& c, std::ostream* os) { *os << c.name; }

class Cargo_Playthrough : public ::testing::TestWithParam<Order_Case> {};

TEST_P(Cargo_Playthrough, MapToPopupToNextLevel) {
    const Order_Case& c = GetParam();
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = 7;
    boot.host.level_order = c.order;
    boot.host.online = c.online;
    play::Game g(boot);
    auto& drv = g.driver();

    ASSERT_TRUE(g.open_level_map()) << running_scene_name();
    ASSERT_TRUE(g.tap_level(3));
    ASSERT_TRUE(g.wait_for_scene("Cargo_Loading", 15)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 3);

    // The jeep drives in; no bag is offered before it stops.
    ASSERT_TRUE(g.wait_until([] { return offered(8); }, 12)) << dump_running_scene_json();
    EXPECT_FALSE(offered(7));

    // A bag other than the current one does not react.
    {
        Rect other = jeep_bag(1)->world_bounding_box(), cur = jeep_bag(8)->world_bounding_box();
        Vec2 p{other.mid_x(), other.min_y() + 2};
        if (!cur.contains(p)) {
            drv.tap(p);
            EXPECT_TRUE(drawn(jeep_bag(1)));
            EXPECT_FALSE(drawn(carried(1)));
            EXPECT_TRUE(buttons_shown());
        }
    }

    // Dragged away from the loader and let go, the bag flies back.
    {
        Node* bag = jeep_bag(8);
        Vec2 from = centre(bag), away{140, 820};
        Vec2 home = world_position(bag);
        g.press(from);
        EXPECT_FALSE(drawn(bag));
        EXPECT_FALSE(buttons_shown());
        g.glide(from, away, 0.5);
        Node* tool = carried(8);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(drawn(tool));
        EXPECT_LT(distance(world_position(tool), away), 1.0f);
        g.release(away);
        drv.advance(0.1);
        EXPECT_GT(distance(world_position(tool), away), 10.0f);  // on its way
        EXPECT_TRUE(g.wait_until([&] { return !drawn(tool); }, 0.3));
        EXPECT_LT(distance(world_position(tool), home), 1.0f);
        EXPECT_TRUE(g.wait_until([&] { return offered(8); }, 1.0));
        EXPECT_TRUE(buttons_shown());
    }

    // All eight bags onto the belt loader, bag 8 first.
    for (int k = 8; k >= 1; --k) {
        SCOPED_TRACE("bag " + std::to_string(k));
        ASSERT_TRUE(g.wait_until([k] { return offered(k); }, 5)) << dump_running_scene_json();
        Node* bag = jeep_bag(k);
        Vec2 from = centre(bag);
        g.press(from);
        Node* arrow = find_shown("Arrow_Indication.png");
        ASSERT_NE(arrow, nullptr);
        Vec2 drop = centre(arrow);
        g.glide(from, drop, 0.4);
        // Delivered before the finger lifts: the buttons are back already.
        EXPECT_TRUE(buttons_shown());
        EXPECT_EQ(find_shown("Arrow_Indication.png"), nullptr);
        g.release(drop);
        // Up the belt into the plane.
        ASSERT_TRUE(g.wait_until([&] { return !play::busy(bag) && !drawn(bag); }, 2.0));
        EXPECT_LT(bag->scale_x(), 0.3f);
    }
    EXPECT_EQ(count_effect("LeaderSound.mp3"), 8);
    EXPECT_EQ(count_effect("tool_particle.mp3"), 8);

    // The jeep leaves and the level-complete popup opens.
    ASSERT_TRUE(g.wait_until(play::level_complete_up, 12)) << dump_running_scene_json();
    EXPECT_FALSE(drawn(find_shown("CL_Jeep_Front.png")));
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);

    Node* next = find_shown("LC_NEXT.png");
    ASSERT_NE(next, nullptr);
    drv.tap(centre(next));
    drv.advance(8);
    EXPECT_EQ(Selected_Level, c.next_level);
    EXPECT_EQ(running_scene_name(), after_next(c));

    EXPECT_EQ(Assets::missing_count(), 0u) << [] {
        std::string s;
        for (auto& n : Assets::missing_names()) s += n + " ";
        return s;
    }();
}

INSTANTIATE_TEST_SUITE_P(Orders, Cargo_Playthrough, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
