#pragma once
// A child's random hands over one built scene: taps, drags, cut-off drags,
// two fingers at once, back keys, the window losing focus, the app going to
// the background and back, and now and then a try to leave the scene as a
// child would. All along it checks that input never stays off, PopupOpen
// never outlives the popups, the scene can be left and re-entered.
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/geometry.h"
#include "screens/Common_ReplaceScene.h"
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
// What starts the row's level afresh, as a relaunch would: the title, the
// map or the level registry's factory (null for a level with no scene).
Level_Scene_Factory scene_factory(const Monkey_Row& r);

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
    // Random events for the frames given at construction.
    void run();
    // Random events until `events` have been sent, at most `max_wait` idle
    // frames between two and drags of at most `max_steps` frames (the
    // soak's brisker hands), then a last try to leave.
    void run_events(long events, int max_wait, int max_steps);
    // Back key and the exit popup's yes, the level button, the settings
    // popup's home, the map's back arrow, in turn, until the scene is left;
    // a failure when it is still there 60 s later. Its frames go to *frames.
    bool leave(int* frames = nullptr);
    // One life: where the run would start the scene afresh (the game quit,
    // or the child wandered off) it stops instead, and at its first fault,
    // so that the whole run is input from the boot on and a recording of it
    // replays to the fault.
    void set_one_life(bool on) { one_life_ = on; }
    bool life_over() const { return life_over_; }

    const std::vector<std::string>& failures() const { return failures_; }
    int reentries() const { return reentries_; }
    long events() const { return events_; }
    long frames_run() const { return frames_run_; }
    int leaves() const { return leaves_; }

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
    void check_popups(double now);
    void reenter();
    void relaunch();
    int event();
    int tap();
    int drag(int r);
    int two_fingers();
    int background();
    int pass(int frames);
    bool tap_shown(const char* picture);
    void quiet_end();

    play::Game& g_;
    const Monkey_Row& row_;
    std::string target_;
    std::string off_scene_;  // where input went off
    std::mt19937_64 rng_;
    int frames_;
    int max_steps_ = 90;
    bool one_life_ = false, life_over_ = false;
    std::vector<std::string> failures_;
    // A state that may last only a moment; reported once each time it lasts longer.
    struct Lasting {
        double since = -1;
        bool reported = false;
        bool too_long(bool holds, double now, double limit) {
            if (!holds) {
                since = -1;
                reported = false;
                return false;
            }
            if (since < 0) since = now;
            else if (now - since > limit && !reported) return reported = true;
            return false;
        }
    };
    double off_since_ = -1, away_since_ = -1;
    bool off_reported_ = false;
    Lasting stale_, unknown_;
    int reentries_ = 0, leaves_ = 0;
    long events_ = 0, frames_run_ = 0;
};

// Fires the three rewarded-ad events at random, until it goes: straight
// into the game from its own thread, or posted to a driver, which hands them
// in on the frame thread (so that a recording of the run holds them).
class Reward_Storm {
public:
    Reward_Storm(bool on, uint64_t seed, vl::FrameDriver* post_to = nullptr);
    ~Reward_Storm();

private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace monkey
