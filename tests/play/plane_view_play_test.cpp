// Level 10 from the level map to the level-complete popup, as a child plays
// it: nine orders served to nine passengers, the sandwich, cold drink and ice
// cream made in their makers on the way, a wrong meal refused first.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "activities/food/Plane_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::count_effect;

namespace {

TEST(Plane_View_Playthrough, NineOrdersToNinePassengersThenThePopup) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    ASSERT_TRUE(g.start_level(10, "Plane_View")) << running_scene_name();
    EXPECT_EQ(Selected_Level, 10);

    service::wait_for_an_order(g);
    ASSERT_FALSE(HasFatalFailure());
    service::offer_a_wrong_thing(g);

    std::set<int> items, passengers;
    for (int order = 1; order <= Plane_View::kOrders; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        service::wait_for_an_order(g);
        ASSERT_FALSE(HasFatalFailure());
        int item = service::wanted();
        ASSERT_NE(item, 0);
        items.insert(item);
        passengers.insert(service::scene()->current_passenger());
        service::serve(g, item);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(items.size(), 9u);
    EXPECT_EQ(passengers.size(), 9u);
    // Every maker ran once and came back by its own pop.
    EXPECT_EQ(count_effect("Coldrink.mp3"), 2) << "the drink and the ice cream pour";
    EXPECT_EQ(count_effect("Cake_Eat.mp3"), 4);
    EXPECT_EQ(count_effect("Food_Eating.mp3"), 3);
    EXPECT_EQ(count_effect("drinkGlass.mp3"), 1);
    EXPECT_EQ(count_effect("Icecream_Eating.mp3"), 1);

    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 6)) << dump_running_scene_json();
    EXPECT_EQ(running_scene_name(), "Plane_View");
    EXPECT_EQ(Director::instance().stack_depth(), 1u);

    // Next, in the natural order, wraps to level 1 (not built here: nothing
    // starts), so the level button of the popup leads back to the map.
    Node* map = play::find_shown("LC_Level.png");
    ASSERT_NE(map, nullptr);
    g.driver().tap(play::centre(map));
    EXPECT_TRUE(g.wait_for_scene("LevelScreen", 5)) << running_scene_name();
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
