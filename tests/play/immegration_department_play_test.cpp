// Level 4, the immigration desk, played as a child plays it: through touches
// only, reading from the scene graph where to touch.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "tests/play/immegration_department_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using immigration::desk;
using immigration::Desk_Player;
using play::count_effect;

namespace {

void start_level_4(play::Game& g) {
    ASSERT_TRUE(g.start_level(4, "Immegration_Department")) << running_scene_name();
    EXPECT_EQ(Selected_Level, 4);
}

TEST(Immigration_Playthrough, TwoDesksFromTheMapToThePopup) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g({.seed = 11});
    start_level_4(g);

    Desk_Player first{g};
    Node* first_desk = desk();
    EXPECT_EQ(first.play_desk(), 1);
    if (HasFatalFailure()) return;

    // Passenger 1 brings a second desk with passenger 2, with no transition.
    EXPECT_FALSE(Director::instance().in_transition());
    EXPECT_NE(desk(), first_desk);
    EXPECT_FALSE(PopupOpen);
    Desk_Player second{g};
    EXPECT_EQ(second.play_desk(), 2);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 6)) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    // Thirteen sparkles a desk: passport open, stamp, passport shut, ticket,
    // three marks, pass handed over, scan and four items.
    EXPECT_EQ(count_effect("tool_particle.mp3"), 26);
    EXPECT_EQ(count_effect("Scanner_SFX.mp3"), 2);
    EXPECT_TRUE(play::no_missing_assets());
    std::printf("simulated %.1f s\n", Director::instance().time());
}

// Within one process the desks cycle 1, 2 | 3 | 4 | 5 | 1, 2: a visit that
// starts with passenger 1 serves two desks, any other visit one.
TEST(Immigration_Playthrough, PassengerCycleOverVisits) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g({.seed = 5});
    start_level_4(g);

    const std::vector<std::vector<int>> visits = {{1, 2}, {3}, {4}, {5}, {1, 2}};
    for (size_t v = 0; v < visits.size(); ++v) {
        SCOPED_TRACE("visit " + std::to_string(v + 1));
        std::vector<int> seen;
        for (size_t d = 0; d < visits[v].size(); ++d) {
            Node* before = desk();
            seen.push_back(Desk_Player{g}.play_desk());
            if (HasFatalFailure()) return;
            if (d + 1 < visits[v].size()) {
                EXPECT_NE(desk(), before);
            }
        }
        EXPECT_EQ(seen, visits[v]);
        // The visit ends with the popup, on the desk of its last passenger.
        Node* last = desk();
        ASSERT_TRUE(g.wait_until(play::level_complete_shown, 6)) << dump_running_scene_json();
        EXPECT_EQ(desk(), last);
        EXPECT_EQ(immigration::shown_passenger(), 0) << "the passenger has walked out";
        if (v + 1 == visits.size()) break;
        // Replay: the next visit.
        Node* replay = play::find_shown("LC_REPLAY.png");
        ASSERT_NE(replay, nullptr);
        g.driver().tap(play::centre(replay));
        ASSERT_TRUE(g.wait_for_scene("Immegration_Department", 5));
        ASSERT_TRUE(g.wait_until([&] { return desk() != last && play::input_on() && !Director::instance().in_transition(); }, 5));
    }
    EXPECT_EQ(count_effect("tool_particle.mp3"), 7 * 13);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 5);
    EXPECT_TRUE(play::no_missing_assets());
    std::printf("simulated %.1f s\n", Director::instance().time());
}

}  // namespace
