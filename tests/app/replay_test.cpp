// A noisy run recorded in process, as a soak records one, and replayed by the
// desktop program: the replay must end on the very scene graph the run ended
// on. The noise has everything a recording holds: taps and drags on what is
// drawn, two fingers at once, drags cut off by a lost focus, back keys, the
// app going to the background and back, and rewarded-ad events fired from a
// thread of their own at moments no frame decides.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/runtime/director.h"
#include "platform/runtime/recording.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "tests/common/temp_dir.h"
#include "tests/play/dressup_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

std::string read(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The dump's one "time" field, which a comparison sets aside.
std::string without_time(std::string dump) {
    size_t at = dump.find("\"time\":");
    if (at != std::string::npos) dump.erase(at, dump.find(',', at) + 1 - at);
    return dump;
}

void drawn_nodes(Node* n, std::vector<Node*>& out) {
    if (!n || !n->visible()) return;
    if (!n->picture().empty() && play::drawn(n) && play::on_screen(play::centre(n))) out.push_back(n);
    for (Node* c : n->children()) drawn_nodes(c, out);
}

class Noise {
public:
    Noise(play::Game& g, uint64_t seed) : g_(g), rng_(seed) {}

    // With `backs`, now and then the back key (which leaves the scene).
    void event(bool backs) {
        auto& drv = g_.driver();
        int r = pick(0, 99);
        if (r < 4) {
            if (backs) drv.back();
        } else if (r < 8) {
            drv.background();
            drv.frames(pick(1, 30));
            drv.foreground();
        } else if (r < 50) {
            Vec2 p = target();
            drv.down(p);
            drv.frames(pick(1, 10));
            drv.up(p);
        } else if (r < 62) {
            // Two fingers, the second down before the first lifts.
            Vec2 a = target(), b = target();
            drv.down(a, 0);
            drv.frames(1);
            drv.down(b, 1);
            for (int i = 0; i < pick(1, 20); ++i) {
                drv.move(a + Vec2{float(i), float(-i)}, 0);
                drv.move(b + Vec2{float(-i), float(i)}, 1);
                drv.frames(1);
            }
            drv.up(b, 1);
            drv.up(a, 0);
        } else {
            Vec2 from = target(), to = target();
            int steps = pick(3, 60);
            drv.down(from);
            for (int i = 1; i <= steps; ++i) {
                drv.move(from + (to - from) * (float(i) / float(steps)));
                drv.frames(1);
            }
            if (r < 70) drv.focus_lost();
            else drv.up(to);
        }
        drv.frames(pick(0, 40));
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    Vec2 target() {
        std::vector<Node*> nodes;
        drawn_nodes(play::shown_scene(), nodes);
        if (nodes.empty() || pick(0, 3) == 0) return {float(pick(-20, 660)), float(pick(-20, 1156))};
        Vec2 c = play::centre(nodes[size_t(pick(0, int(nodes.size()) - 1))]);
        return {c.x + float(pick(-6, 6)), c.y + float(pick(-6, 6))};
    }

    play::Game& g_;
    std::mt19937_64 rng_;
};

}  // namespace

// The program's replay of `file`, dumped at its end.
std::string replayed_dump(const vl::test::Temp_Dir& dir, const std::string& file) {
    std::ofstream(dir.file("dump.vls")) << "dump " << dir.file("replayed.json") << "\n";
    std::remove(dir.file("replayed.json").c_str());
    std::string cmd = std::string("'") + VELORIN_PROGRAM + "' --headless --replay '" + dir.file(file) +
                      "' --script '" + dir.file("dump.vls") + "' > '" + dir.file("out") + "' 2>&1";
    int code = std::system(cmd.c_str());
    EXPECT_EQ(code, 0) << read(dir.file("out"));
    return read(dir.file("replayed.json"));
}

TEST(Replay, ANoisyRunRecordedInProcessReplaysInTheProgramToTheSameSceneGraph) {
    ASSERT_TRUE(play::first_game_in_process());
    vl::test::Temp_Dir dir("velorin-replay");
    // Online, at a phone's shape, with the map in another order: the
    // recording must carry all of it.
    play::Boot boot;
    boot.seed = 20261223;
    boot.window = {1080, 2340};
    boot.host.online = true;
    boot.host.level_order = "6,8,5,1,2,3,4,7,9,10";
    play::Game g(boot);
    Recorder rec(g.driver(), g.recording_header());

    // Rewards come from their own thread at wall-clock moments; the driver
    // lands each on a frame. First one reward for the ad the child asks
    // for, then a storm.
    enum { Idle, One, Storm, Stop };
    std::atomic<int> phase{Idle};
    std::atomic<int> posted{0};
    std::thread sdk([&] {
        std::mt19937_64 rng(5);
        while (phase != Stop) {
            std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
            int p = phase;
            if (p == One) {
                g.driver().post_reward(RewardEvent::Earned);
                phase.compare_exchange_strong(p, Idle);
            } else if (p == Storm) {
                g.driver().post_reward(RewardEvent(rng() % 3));
            } else {
                continue;
            }
            ++posted;
        }
    });
    struct Join {
        std::thread& t;
        std::atomic<int>& phase;
        ~Join() {
            phase = Stop;
            t.join();
        }
    } join{sdk, phase};

    // Into the dress-up (the first place on this map); the child taps a
    // locked item, and the SDK's reward comes in before the stand-in's own
    // ad has run its 3 s. Recorded to the frame it unlocked on.
    ASSERT_TRUE(g.start_level(6, "Dressup_View")) << running_scene_name();
    // Online, the interstitial before the level would take the first tap.
    ASSERT_TRUE(g.wait_until([&] { return !g.host().state().interstitial_shown; }, 5));
    dressup::wait_for_the_character(g);
    dressup::open_category(g, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string locked = dressup::scene()->Worn_Item(1)->file_name();
    g.driver().tap(play::centre(dressup::scene()->Item_Button(dressup::DV::kLocked)));
    ASSERT_TRUE(g.host().state().rewarded_shown);
    phase = One;
    for (int i = 0; i < 2000 && dressup::scene()->Worn_Item(1)->file_name() == locked; ++i) {
        g.driver().frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(g.host().state().rewarded_shown) << "the stand-in paid first; the thread's reward came too late";
    const std::string unlocked_dump = dump_running_scene_json();
    std::string err;
    ASSERT_TRUE(rec.save(dir.file("reward.rec"), &err)) << err;

    // Then the noise, with rewards raining in.
    phase = Storm;
    Noise noise(g, 99);
    std::string scenes;
    for (int i = 0; i < 1200 && !Director::instance().ended(); ++i) {
        noise.event(i >= 1000);
        if (scenes.find(running_scene_name()) == std::string::npos) scenes += running_scene_name() + " ";
    }
    phase = Idle;
    g.driver().frames(1);  // the last posted rewards come in
    const std::string live_dump = dump_running_scene_json();
    Recording made = rec.recording();
    ASSERT_TRUE(rec.save(dir.file("noisy.rec"), &err)) << err;

    int fingers = 0, rewards = 0, away = 0, lost = 0, backs = 0;
    for (auto& e : made.events) {
        fingers += e.input.kind == InputEvent::Kind::Touch && e.input.id == 1;
        rewards += e.input.kind == InputEvent::Kind::Reward;
        away += e.input.kind == InputEvent::Kind::Background;
        lost += e.input.kind == InputEvent::Kind::FocusLost;
        backs += e.input.kind == InputEvent::Kind::Key;
    }
    EXPECT_GT(fingers, 0);
    EXPECT_GT(away, 0);
    EXPECT_GT(lost, 0);
    EXPECT_GT(backs, 0);
    EXPECT_GT(rewards, 1) << posted << " posted";

    EXPECT_EQ(without_time(replayed_dump(dir, "reward.rec")), without_time(unlocked_dump + "\n"))
        << "the reward must land on the frame it landed on live";
    EXPECT_EQ(without_time(replayed_dump(dir, "noisy.rec")), without_time(live_dump + "\n"))
        << "through " << scenes << "to " << running_scene_name() << ": " << made.end_frame << " frames, "
        << made.events.size() << " events";
}
