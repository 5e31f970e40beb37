// Level 2 from the level map to the level-complete popup, as a child plays it:
// five customers served by dragging what their bubble shows, the coffee
// brewed first, a wrong thing refused, then the done button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "tests/play/cafeteria_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::count_effect;

namespace {

TEST(Cafeteria_Playthrough, FiveCustomersThenTheDoneButton) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    ASSERT_TRUE(g.start_level(2, "Cafeteria")) << running_scene_name();
    EXPECT_EQ(Selected_Level, 2);

    cafeteria::wait_for_an_order(g);
    ASSERT_FALSE(HasFatalFailure());
    cafeteria::offer_a_wrong_thing(g);

    bool two_things = false, coffee = false;
    int things = 0;
    for (int customer = 1; customer <= 5; ++customer) {
        SCOPED_TRACE("customer " + std::to_string(customer));
        cafeteria::wait_for_an_order(g);
        ASSERT_FALSE(HasFatalFailure());
        auto want = cafeteria::wishes();
        two_things = two_things || want.size() == 2;
        things += int(want.size());
        coffee = coffee || std::find(want.begin(), want.end(), cafeteria::kCoffee) != want.end();
        // Until the fifth is served the done button cannot be seen.
        EXPECT_EQ(play::find_shown("BT_Done.png"), nullptr);
        cafeteria::serve_the_order(g);
        ASSERT_FALSE(HasFatalFailure());
    }
    // The seed gives both kinds of wish; a change of the random draws shows here.
    EXPECT_TRUE(two_things);
    EXPECT_TRUE(coffee);
    EXPECT_GT(count_effect("Coffee_Pouring.mp3"), 0);
    EXPECT_EQ(count_effect("tool_particle.mp3"), things) << "one sparkle for each thing taken";
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);

    cafeteria::tap_done(g);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(running_scene_name(), "Cafeteria");

    // Next, in the natural order: level 3.
    Node* next = play::find_shown("LC_NEXT.png");
    ASSERT_NE(next, nullptr);
    g.driver().tap(play::centre(next));
    EXPECT_TRUE(g.wait_for_scene("Cargo_Loading", 5)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 3);
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
