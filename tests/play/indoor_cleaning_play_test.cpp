// Level 5 from the level map to the level-complete popup, as a child plays
// it: the eight cabin tasks, the window close-up inside them, the locked
// seat design paid for by the desktop's rewarded-ad stand-in, the done button.
#include <gtest/gtest.h>

#include "platform/runtime/scene_dump.h"
#include "tests/play/indoor_cleaning_steps.h"
#include "tests/play/play_helper.h"

namespace {

TEST(Indoor_Cleaning_Play, MapToLevelCompleteThroughTouchesOnly) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    ASSERT_TRUE(g.start_level(5, "Indoor_Cleaning")) << vl::running_scene_name();
    ASSERT_NE(indoor::scene(), nullptr);

    indoor::play_up_to(g, 7);
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("design");
        indoor::choose_locked_design(g);
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("done");
        indoor::press_done(g);
    }
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
