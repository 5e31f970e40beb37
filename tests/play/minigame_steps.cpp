/*
 * Gets from the level map through level 9's chooser into one of its two games. button_ready is the
 * shared gate: no chooser button is tapped before it holds. choose_from_chooser reports failure by
 * its return value, and choose wraps it in assertions for the tests.
 */
#include "tests/play/minigame_steps.h"

#include <gtest/gtest.h>

#include "platform/runtime/scene_dump.h"
#include "platform/scene/button.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;

namespace minigames {

bool button_ready(int type) {
    // A missing picture or a node that is not a Button both give null here, which reads as not
    // ready.
    auto* b = dynamic_cast<Button*>(play::find_shown(kit::numbered("MLS_Thumb_%d.png", type)));
    return b && b->enabled() && !play::busy(b) && play::input_on() && running_scene_name() == "Minigame_LevelScreen";
}

void open_chooser(play::Game& g) {
    ASSERT_TRUE(g.start_level(9, "Minigame_LevelScreen")) << running_scene_name();
    EXPECT_EQ(Selected_Level, 9);
    ASSERT_TRUE(g.wait_until([] { return button_ready(1) && button_ready(2); }, 3)) << dump_running_scene_json();
}

bool choose_from_chooser(play::Game& g, int type, const std::string& scene) {
    // Online, level 9 comes through the loading screen and its ad.
    if (!g.wait_for_scene("Minigame_LevelScreen", 15)) return false;
    // A full-screen ad still up would take the tap.
    auto& ad = g.host().state();
    if (!g.wait_until([&] { return button_ready(type) && !ad.interstitial_shown && !ad.rewarded_shown; }, 5))
        return false;
    g.driver().tap(play::centre(play::find_shown(kit::numbered("MLS_Thumb_%d.png", type))));
    return g.wait_for_scene(scene, 5);
}

void choose(play::Game& g, int type, const std::string& scene) {
    // Counted beforehand, so that the tap must add exactly one sparkle whatever was played
    // earlier.
    int sparkles = play::count_effect("Sparkle.mp3");
    ASSERT_TRUE(choose_from_chooser(g, type, scene)) << running_scene_name();
    EXPECT_EQ(play::count_effect("Sparkle.mp3"), sparkles + 1);
    // The game's replay comes back to the chooser.
    EXPECT_EQ(Selected_Level, 9);
}

void Minigame_Test::start_game(int type, const std::string& scene) {
    start(9, "Minigame_LevelScreen", 7);
    if (!HasFatalFailure()) choose(g(), type, scene);
}

}  // namespace minigames
