#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "shell/BridgeClass.h"
#include "shell/Globals.h"

namespace {

struct CountingListener : RewardAdListener {
    int loaded = 0, failed = 0, earned = 0;
    void onRewardAdLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override { ++failed; }
    void onUserEarnedReward() override { ++earned; }
};

class RewardListener : public ::testing::Test {
protected:
    void SetUp() override {
        clear_reward_listener();
        Unlock_Item = false;
    }
    void TearDown() override { clear_reward_listener(); }
};

TEST_F(RewardListener, EventsWithNoListenerDoNothing) {
    reward_event_loaded();
    reward_event_failed();
    reward_event_earned();
    EXPECT_FALSE(Unlock_Item.load());
    EXPECT_EQ(registered_reward_listener(), nullptr);
}

TEST_F(RewardListener, EachEventReachesTheOneRegisteredListener) {
    CountingListener a, b;
    register_reward_listener(&a);
    reward_event_loaded();
    reward_event_failed();
    reward_event_earned();
    EXPECT_EQ((std::vector<int>{a.loaded, a.failed, a.earned}), (std::vector<int>{1, 1, 1}));

    register_reward_listener(&b);  // replaces a
    reward_event_earned();
    EXPECT_EQ(a.earned, 1);
    EXPECT_EQ(b.earned, 1);

    clear_reward_listener_if(&a);  // not the registered one: b stays
    EXPECT_EQ(registered_reward_listener(), &b);
    clear_reward_listener_if(&b);
    EXPECT_EQ(registered_reward_listener(), nullptr);

    register_reward_listener(&a);
    clear_reward_listener();
    reward_event_earned();
    EXPECT_EQ(a.earned, 1);
    EXPECT_EQ(b.earned, 1);
}

// A scene's listener: only sets the flag, but lingers in the event for a
// while (yielding, so one CPU is enough). `gone` is raised right after the
// scene clears it, where a real scene would be destroyed; an event that
// starts or is still running then is the fault the shared lock prevents.
struct SceneListener : RewardAdListener {
    std::atomic<bool> gone{false};
    std::atomic<int> got{0};
    static inline std::atomic<int> late_events{0};
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {
        if (gone.load()) ++late_events;
        ++got;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (!gone.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        Unlock_Item = true;
        if (gone.load()) ++late_events;
    }
};

TEST_F(RewardListener, NoEventReachesOrOutlivesAListenerOnceCleared) {
    std::atomic<bool> stop{false};
    std::thread sdk_thread([&] {
        while (!stop.load()) {
            reward_event_earned();
            // Leave the main thread a way in: a mutex need not be fair, and
            // a mere yield is not enough on a busy machine.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    // Kept until the end so a faulty bridge shows up as a count, not a crash.
    std::vector<std::unique_ptr<SceneListener>> scenes;
    int reached = 0;
    for (int i = 0; i < 40; ++i) {
        scenes.push_back(std::make_unique<SceneListener>());
        SceneListener* s = scenes.back().get();
        register_reward_listener(s);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (s->got.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        if (s->got.load() > 0) ++reached;
        clear_reward_listener();
        s->gone = true;
    }
    stop = true;
    sdk_thread.join();
    EXPECT_EQ(SceneListener::late_events.load(), 0);
    EXPECT_GT(reached, 30) << "the event thread rarely reached a registered listener";
    EXPECT_TRUE(Unlock_Item.load());
}

}  // namespace
