// Random taps, drags, cut-off drags and back keys at random moments, ten
// simulated minutes per screen and seed. Afterwards (and all along): input
// never stays off, PopupOpen never outlives the popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/outdoor_cleaning_view_steps.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

constexpr double kFrame = FrameDriver::kFrame;
constexpr int kMonkeyFrames = 10 * 60 * 60;  // ten simulated minutes
constexpr double kInputOffLimit = 10.0;
// Longer than any block a scene puts on input itself.
constexpr double kShortBlock = 2.0;
constexpr double kPopupGrace = 1.5;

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

void PrintTo(const Monkey_Row& r, std::ostream* os) { *os << r.scene; }

constexpr int kTitle = -1, kLevelMap = 0;

// A sub-scene names its level and the way in, e.g.
//   {"Wire_Connection", 7, [] { return WC_STN || WC_Hand; }, &play_to_the_wires},
const Monkey_Row kScenes[] = {
    {"MainScreen", kTitle},
    {"LevelScreen", kLevelMap},
    {"Cafeteria", 2, [] { return CA_STN || CA_Hand; }},
    {"Cargo_Loading", 3, [] { return CL_STN || CL_Hand; }},
    {"Immegration_Department", 4, [] { return ID_STN || ID_Hand; }},
    {"Cabin_View", 1, [] { return CBNV_STN || CBNV_Hand; }},
    {"Indoor_Cleaning", 5, [] { return IC_STN || IC_Hand || WP || IC_W_Hand; }, nullptr, true},
    {"Outdoor_Cleaning_View", 7, [] { return ODCV_STN || ODCV_Hand; }},
    {"Wire_Connection", 7, [] { return WC_STN || WC_Hand; }, &exterior::play_to_the_wires},
    {"Dressup_View", 6, [] { return DV_STN || DV_Hand; }, nullptr, true},
    {"Makeup_View", 8, [] { return MV_STN || MV_Hand; }, nullptr, true},
    {"Minigame_LevelScreen", 9},
    {"Parking_View", 9, [] { return PV_STN || PV_Hand; },
     [](play::Game& g) { return minigames::choose_from_chooser(g, 1, "Parking_View"); }},
    {"Coin_Collect", 9, [] { return CC_STN || CC_Hand; },
     [](play::Game& g) { return minigames::choose_from_chooser(g, 2, "Coin_Collect"); }},
    {"Plane_View", 10, [] { return PLNV_STN || PLNV_Hand; }},
    {"Sandwich_View", 10, [] { return SNDWV_STN || SNDWV_Hand; },
     [](play::Game& g) { return service::way_to_maker(g, service::kSandwich); }},
    {"Coldrink_View", 10, [] { return CLDRNKV_STN || CLDRNKV_Hand; },
     [](play::Game& g) { return service::way_to_maker(g, service::kColdDrink); }},
    {"IceCream_View", 10, [] { return ICRMV_STN || ICRMV_Hand; },
     [](play::Game& g) { return service::way_to_maker(g, service::kIceCream); }},
};

const uint64_t kSeeds[] = {101, 202, 303};

const char* const kHints[] = {"Arrow_Indication.png", "Hand_indication.png", "Round_Indication.png"};
const char* const kPopups[] = {"BT_Setting_Popup.png", "BT_EXIT_POPUP.png", "BT_LCPopup.png"};

void collect_drawn(Node* n, std::vector<Node*>& out) {
    if (!n || !n->visible()) return;
    if (!n->picture().empty() && play::drawn(n) && play::on_screen(play::centre(n))) out.push_back(n);
    for (Node* c : n->children()) collect_drawn(c, out);
}

// A popup is open, opening or closing in any scene on the stack.
bool popup_present(Node* root) {
    if (!root) return false;
    std::string pic = root->picture();
    for (const char* p : kPopups)
        if (pic == p && (play::drawn(root) || root->number_of_running_actions() > 0)) return true;
    if (pic == "Black_Screen.png" && root->number_of_running_actions() > 0) return true;
    for (Node* c : root->children())
        if (popup_present(c)) return true;
    return false;
}

class Monkey {
public:
    Monkey(play::Game& g, const Monkey_Row& row, uint64_t seed) : g_(g), row_(row), target_(row.scene), rng_(seed) {}

    // From the title screen to the row's scene as a child gets there: the
    // level map, the level's button, the way in. False, with a failure
    // recorded, when the run does not reach it.
    bool enter() {
        if (row_.level == kTitle) return arrived();
        if (!g_.open_level_map()) return missed("the level map");
        if (row_.level == kLevelMap) return arrived();
        if (!Level_Scene(row_.level)) return missed("level " + std::to_string(row_.level) + ": no scene registered");
        if (!g_.tap_level(row_.level)) return missed("the level map's button " + std::to_string(row_.level));
        if (row_.way_in && !row_.way_in(g_)) return missed("the way in over level " + std::to_string(row_.level));
        return arrived();
    }

    void run() {
        int done = 0;
        while (done < kMonkeyFrames && failures_.size() < 5) {
            int wait = pick(0, 45);
            for (int i = 0; i < wait && done < kMonkeyFrames; ++i, ++done) frame();
            done += event();
        }
        // Quiet time: whatever the last event did, input must come back. The
        // scene may be in one of its own short blocks (a bag lifting out
        // blocks input for 0.21 s) at the 10 s mark, so give such a block
        // a moment to end; input left off stays off.
        for (int i = 0; i < int(kInputOffLimit / kFrame); ++i) frame();
        for (int i = 0; i < int(kShortBlock / kFrame) && !play::input_on(); ++i) frame();
        if (!play::input_on()) fail("input still off 10 s after the last event");
    }

    const std::vector<std::string>& failures() const { return failures_; }
    int reentries() const { return reentries_; }
    int events() const { return events_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float pickf(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    Vec2 random_point() { return {pickf(-20, 660), pickf(-20, 1156)}; }
    // Half the time somewhere, half the time on something drawn.
    Vec2 target_point() {
        if (pick(0, 1) == 0) return random_point();
        std::vector<Node*> nodes;
        collect_drawn(play::shown_scene(), nodes);
        if (nodes.empty()) return random_point();
        Node* n = nodes[size_t(pick(0, int(nodes.size()) - 1))];
        Vec2 c = play::centre(n);
        return {c.x + pickf(-8, 8), c.y + pickf(-8, 8)};
    }

    // Where the tutorial hint points: past the arrow's tip, under the hand's
    // fingertip, inside the ring.
    Vec2 hinted_point() {
        if (Node* a = play::find_shown("Arrow_Indication.png")) {
            Rect b = a->world_bounding_box();
            bool down = std::fabs(std::fmod(a->rotation(), 360.0f)) > 90;
            return {b.mid_x(), down ? b.min_y() - 40 : b.max_y() + 40};
        }
        for (const char* hint : {"Hand_indication.png", "Round_Indication.png"})
            if (Node* n = play::find_shown(hint)) return play::centre(n);
        return target_point();
    }

    // Settled means input on: online the loading screen's 5 s come first,
    // and the exterior scene holds input off for its 9.6 s opening.
    bool arrived() { return g_.wait_for_scene(target_, 25) || missed(target_); }
    bool missed(const std::string& what) {
        fail("did not reach " + what);
        return false;
    }

    void fail(const std::string& what) {
        if (std::getenv("MONKEY_TRACE")) std::fprintf(stderr, "FAIL %s\n%s\n", what.c_str(), dump_running_scene_json().c_str());
        failures_.push_back(what + " (t=" + std::to_string(Director::instance().time()) + ", scene " +
                            running_scene_name() + ")");
    }

    void frame() {
        auto& d = Director::instance();
        if (d.ended()) {
            reenter();
            return;
        }
        g_.driver().frames(1);
        double now = d.time();

        if (!d.events().enabled()) {
            if (off_since_ < 0) off_since_ = now;
            else if (now - off_since_ > kInputOffLimit && !off_reported_) {
                fail("input off for more than 10 s");
                off_reported_ = true;
            }
        } else {
            off_since_ = -1;
            off_reported_ = false;
        }

        Scene* top = d.running_scene();
        bool popups = popup_present(top);
        if (top && top->is_transition()) {
            auto* t = static_cast<Transition*>(top);
            popups = popups || popup_present(t->outgoing()) || popup_present(t->incoming());
        }
        if (PopupOpen && !popups && !d.in_transition()) {
            if (stale_since_ < 0) stale_since_ = now;
            else if (now - stale_since_ > kPopupGrace && !stale_reported_) {
                fail("PopupOpen set with no popup open");
                stale_reported_ = true;
            }
        } else {
            stale_since_ = -1;
            stale_reported_ = false;
        }

        // Wandered off (or quit): after a while the child comes back.
        if (running_scene_name() != target_ && !d.in_transition()) {
            if (away_since_ < 0) away_since_ = now;
            else if (now - away_since_ > 5.0) reenter();
        } else {
            away_since_ = -1;
        }
    }

    // Starts the target scene afresh, as a relaunch would, through the
    // level registry.
    void reenter() {
        ++reentries_;
        auto& d = Director::instance();
        d.reset();
        for (const Monkey_Row& r : kScenes)
            if (r.globals_left && r.globals_left()) fail(std::string(r.scene) + "'s globals outlived their scene");
        if (registered_reward_listener()) fail("a reward listener outlived its scene");
        PopupOpen = false;
        Level_Scene_Factory make = row_.level == kTitle      ? &MainScreen::createScene
                                   : row_.level == kLevelMap ? &LevelScreen::createScene
                                                             : Level_Scene(row_.level);
        Selected_Level = std::max(row_.level, 0);
        d.run_with_scene(make());
        if (row_.way_in && !row_.way_in(g_)) fail("the way in failed on re-entry");
        away_since_ = off_since_ = stale_since_ = -1;
    }

    // One random event; returns the frames it took.
    int event() {
        ++events_;
        if (std::getenv("MONKEY_TRACE"))
            std::fprintf(stderr, "[%.2f] %s popup=%d input=%d\n", Director::instance().time(), running_scene_name().c_str(),
                         int(PopupOpen), int(play::input_on()));
        auto& drv = g_.driver();
        int r = pick(0, 99);
        if (r < 5) {
            drv.back();
            return 1;
        }
        Vec2 from = pick(0, 3) == 0 ? hinted_point() : target_point();
        if (r < 55) {
            drv.down(from);
            int hold = pick(1, 12);
            for (int i = 0; i < hold; ++i) frame();
            drv.up(from);
            frame();
            return hold + 1;
        }
        int steps = pick(3, 90);
        drv.down(from);
        frame();
        // Where to: anywhere, onto something, or where the hint now points,
        // as a child following the hand would.
        int aim = pick(0, 2);
        Vec2 to = aim == 0 ? random_point() : target_point();
        if (aim == 2)
            for (const char* hint : kHints)
                if (Node* n = play::find_shown(hint)) to = play::centre(n);
        for (int i = 1; i <= steps; ++i) {
            drv.move(from + (to - from) * (float(i) / float(steps)));
            frame();
        }
        // Now and then the system cuts the drag off (focus lost).
        if (r < 62) Director::instance().focus_lost();
        else drv.up(to);
        frame();
        return steps + 2;
    }

    play::Game& g_;
    const Monkey_Row& row_;
    std::string target_;
    std::mt19937_64 rng_;
    std::vector<std::string> failures_;
    double off_since_ = -1, stale_since_ = -1, away_since_ = -1;
    bool off_reported_ = false, stale_reported_ = false;
    int reentries_ = 0, events_ = 0;
};

// Fires the three rewarded-ad events at random, until it goes.
class Reward_Storm {
public:
    Reward_Storm(bool on, uint64_t seed) {
        if (!on) return;
        worker_ = std::thread([this, seed] {
            std::mt19937_64 rng(seed);
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
                switch (rng() % 3) {
                    case 0: reward_event_loaded(); break;
                    case 1: reward_event_failed(); break;
                    default: reward_event_earned();
                }
            }
        });
    }
    ~Reward_Storm() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

using Monkey_Case = std::tuple<Monkey_Row, uint64_t>;

class Monkey_Run : public ::testing::TestWithParam<Monkey_Case> {};

TEST_P(Monkey_Run, TenMinutesOfRandomInput) {
    const auto& [row, seed] = GetParam();
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    boot.seed = seed;
    // One seed in three plays online, through the loading screen and its ad.
    boot.host.online = seed % 3 == 0;
    play::Game g(boot);

    Monkey m(g, row, seed);
    ASSERT_TRUE(m.enter()) << m.failures().front() << " (running: " << running_scene_name() << ")";
    {
        Reward_Storm storm(row.reward_storm, seed);
        m.run();
    }
    std::string all;
    for (auto& f : m.failures()) all += "\n  " + f;
    EXPECT_TRUE(m.failures().empty()) << all;
    EXPECT_GT(m.events(), 300);
    RecordProperty("reentries", m.reentries());
    std::printf("bags delivered %d, panels opened %d; ", play::count_effect("LeaderSound.mp3"),
                play::count_effect("PanelIn.mp3"));
    std::printf("%d events, %d re-entries, %.0f s simulated in the last game\n", m.events(), m.reentries(),
                Director::instance().time());
}

INSTANTIATE_TEST_SUITE_P(Screens, Monkey_Run, ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kSeeds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).scene) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
