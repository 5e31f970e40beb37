#pragma once
// A child's random hands over one built scene: taps, drags, cut-off drags and
// back keys at random moments. All along it checks that input never stays
// off, PopupOpen never outlives the popups and the scene can be re-entered.
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/geometry.h"
#include "tests/play/play_helper.h"

namespace monkey {

// How a run gets from its level's scene to a scene pushed over it (a
// repair, a maker), by touches; false when it could not.
using Way_In = bool (*)(play::Game&);

// One built scene. The run enters it through the level registry as the
// level map would and must reach the named class; a row for a level with no
// scene fails.
struct Monkey_Row {
    const char* scene;  // the class that must run (the dump's "scene")
    int level;          // 1 to 10; 0 the level map, -1 the title screen
    // The scene's per-scene globals are still set (checked whenever the run
    // starts afresh, for every row: a scene clears its own when it goes).
    bool (*globals_left)() = nullptr;
    Way_In way_in = nullptr;  // for a sub-scene: from the level's scene to it
    // Rewarded-ad events fired at random moments from a thread of their own,
    // as an ad SDK may, whether the scene asked for an ad or not.
    bool reward_storm = false;
};

void PrintTo(const Monkey_Row& r, std::ostream* os);

constexpr int kTitle = -1, kLevelMap = 0;
constexpr int kMonkeyFrames = 10 * 60 * 60;  // ten simulated minutes

// Every built scene, the title and the level map included.
extern const std::vector<Monkey_Row> kScenes;

class Monkey {
public:
    Monkey(play::Game& g, const Monkey_Row& row, uint64_t seed, int frames = kMonkeyFrames)
        : g_(g), row_(row), target_(row.scene), rng_(seed), frames_(frames) {}

    // From the title screen to the row's scene as a child gets there: the
    // level map, the level's button, the way in. False, with a failure
    // recorded, when the run does not reach it.
    bool enter();
    void run();

    const std::vector<std::string>& failures() const { return failures_; }
    int reentries() const { return reentries_; }
    int events() const { return events_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float pickf(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    vl::Vec2 random_point();
    vl::Vec2 target_point();
    vl::Vec2 hinted_point();
    bool arrived();
    bool missed(const std::string& what);
    void fail(const std::string& what);
    void frame();
    void reenter();
    int event();

    play::Game& g_;
    const Monkey_Row& row_;
    std::string target_;
    std::mt19937_64 rng_;
    int frames_;
    std::vector<std::string> failures_;
    double off_since_ = -1, stale_since_ = -1, away_since_ = -1;
    bool off_reported_ = false, stale_reported_ = false;
    int reentries_ = 0, events_ = 0;
};

// Fires the three rewarded-ad events at random, until it goes.
class Reward_Storm {
public:
    Reward_Storm(bool on, uint64_t seed);
    ~Reward_Storm();

private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace monkey
