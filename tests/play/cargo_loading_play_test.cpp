// Level 3 from the level map to the next level, as a child plays it.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "screens/Common_ReplaceScene.h"
#include "shell/Globals.h"
#include "tests/play/cargo_loading_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::count_effect;

namespace {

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
// otherwise nothing starts and the popup stays (offline), or the loading
// screen leads to the level map (online).
std::string after_next(const Order_Case& c) {
    if (Level_Scene(c.next_level)) return play::level_scene(c.next_level);
    return c.online ? "LevelScreen" : "Cargo_Loading";
}

void PrintTo(const Order_Case& c, std::ostream* os) { *os << c.name; }

class Cargo_Playthrough : public ::testing::TestWithParam<Order_Case> {};

TEST_P(Cargo_Playthrough, MapToPopupToNextLevel) {
    const Order_Case& c = GetParam();
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    boot.seed = 7;
    boot.host.level_order = c.order;
    boot.host.online = c.online;
    play::Game g(boot);

    ASSERT_TRUE(g.start_level(3, "Cargo_Loading")) << running_scene_name();
    EXPECT_EQ(Selected_Level, 3);
    cargo::wait_for_the_jeep(g);
    if (HasFatalFailure()) return;

    // All eight bags onto the belt loader, bag 8 first.
    for (int k = 8; k >= 1; --k) {
        cargo::deliver_bag(g, k);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(count_effect("LeaderSound.mp3"), 8);
    EXPECT_EQ(count_effect("tool_particle.mp3"), 8);

    cargo::wait_for_the_popup(g);
    if (HasFatalFailure()) return;
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);

    Node* next = play::find_shown("LC_NEXT.png");
    ASSERT_NE(next, nullptr);
    g.driver().tap(play::centre(next));
    g.driver().advance(8);
    EXPECT_EQ(Selected_Level, c.next_level);
    EXPECT_EQ(running_scene_name(), after_next(c));

    EXPECT_TRUE(play::no_missing_assets());
}

INSTANTIATE_TEST_SUITE_P(Orders, Cargo_Playthrough, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
