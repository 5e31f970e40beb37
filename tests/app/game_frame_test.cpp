// The desktop program's frame: a rewarded ad that pays reaches the game in
// the frame it pays, however fast a scripted run goes.
#include <gtest/gtest.h>

#include <atomic>

#include "app/game_launch.h"
#include "app/options.h"
#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/services/settings.h"
#include "shell/BridgeClass.h"
#include "tests/common/temp_dir.h"

namespace {

struct Earned : RewardAdListener {
    std::atomic<int> earned{0};
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override { ++earned; }
};

TEST(Game_Frame, RewardReachesTheGameInTheFrameItIsPaid) {
    vl::test::Temp_Dir dir{"velorin-app"};
    vl::Settings::set_folder(dir.path());
    auto& d = vl::Director::instance();
    d.reset();
    d.set_window_size({640, 1136});
    AppOptions o;
    ASSERT_EQ(prepare_game(o), "");
    launch_game(o);

    Earned l;
    register_reward_listener(&l);
    BridgeClass::Show_Reward_Ad();
    int frames = 0;
    // The stand-in pays after 3 s; no wall-clock wait anywhere.
    while (l.earned == 0 && frames < 4 * 60) {
        game_frame(vl::FrameDriver::kFrame);
        ++frames;
    }
    EXPECT_EQ(l.earned, 1);
    EXPECT_NEAR(frames / 60.0, 3.0, 0.05);

    clear_reward_listener();
    shutdown_game();
    d.reset();
    vl::Settings::set_folder("");
}

}  // namespace
