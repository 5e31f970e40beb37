// Level 9's plane parking from the level map to the level-complete popup and
// its replay, as a child plays it.
#include <gtest/gtest.h>

#include <array>

#include "activities/minigames/Parking_View.h"
#include "platform/runtime/scene_dump.h"
#include "shell/Globals.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/parking_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

// Across the runway from a kind's own area: no ring there.
Vec2 across_from(int kind) {
    Vec2 a = Parking_View::kArea[kind];
    return {640 - a.x, a.y};
}

TEST(Parking_Playthrough, SixteenPlanesParkedThenReplayReturnsToTheChooser) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    minigames::open_chooser(g);
    if (HasFatalFailure()) return;
    minigames::choose(g, 1, "Parking_View");
    if (HasFatalFailure()) return;
    EXPECT_EQ(parking::counter(), "16");

    // The first plane let go away from its ring flies off; another follows.
    int kind = parking::catch_plane(g);
    if (HasFatalFailure()) return;
    parking::release_held_plane(g, across_from(kind));
    if (HasFatalFailure()) return;

    std::array<int, 5> offered{};
    for (int n = 1; n <= Parking_View::kStands; ++n) {
        SCOPED_TRACE("plane " + std::to_string(n));
        kind = parking::catch_plane(g);
        if (HasFatalFailure()) return;
        // A full kind is never offered again.
        ASSERT_LE(++offered[size_t(kind)], 4);
        parking::park_held_plane(g);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(play::count_effect("tool_particle.mp3"), 16);

    parking::wait_for_the_popup(g);
    if (HasFatalFailure()) return;
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 1);

    // Replay starts level 9 again: the chooser.
    Node* replay = play::find_shown("LC_REPLAY.png");
    ASSERT_NE(replay, nullptr);
    g.driver().tap(play::centre(replay));
    EXPECT_TRUE(g.wait_for_scene("Minigame_LevelScreen", 3)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 9);
    EXPECT_TRUE(g.wait_until([] { return minigames::button_ready(1); }, 3));

    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
