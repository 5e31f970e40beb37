// The cabin level asks the picture cache for nothing its start did not
// already queue for decoding: a picture outside the level's preloaded names
// would be decoded by the frame that first shows it, and that frame hitches.
#include <gtest/gtest.h>

#include "activities/cabin/Cabin_View.h"
#include "platform/render/texture.h"
#include "platform/runtime/scene_dump.h"
#include "tests/play/cabin_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

TEST(Preload, TheCabinLevelNeedsNoPictureItsStartDidNotQueue) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    boot.seed = 7;
    play::Game g(boot);
    ASSERT_TRUE(g.start_level(1, "Cabin_View")) << running_scene_name();
    size_t queued = TextureCache::instance().size();
    cabin::reach(g, 5);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    cabin::pull_lever(g);
    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 20)) << dump_running_scene_json();
    // The popup's confetti and praise included.
    EXPECT_EQ(TextureCache::instance().size(), queued);
    EXPECT_TRUE(play::no_missing_assets());
}
