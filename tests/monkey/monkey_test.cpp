// Random taps, drags, cut-off drags and back keys at random moments, ten
// simulated minutes per screen and seed. Afterwards (and all along): input
// never stays off, PopupOpen never outlives the popups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "activities/ground/Cargo_Loading.h"
#include "activities/ground/Immegration_Department.h"
#include "activities/ground/Outdoor_Cleaning_View.h"
#include "activities/ground/Wire_Connection.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "shell/Globals.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

constexpr double kFrame = HeadlessDriver::kFrame;
constexpr int kMonkeyFrames = 10 * 60 * 60;  // ten simulated minutes
constexpr double kInputOffLimit = 10.0;
// Longer than any block a scene puts on input itself.
constexpr double kShortBlock = 2.0;
constexpr double kPopupGrace = 1.5;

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
    Monkey(play::Game& g, std::string target, uint64_t seed) : g_(g), target_(std::move(target)), rng_(seed) {}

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

    // Starts the target screen afresh, as a relaunch would.
    void reenter() {
        ++reentries_;
        auto& d = Director::instance();
        d.reset();
        if (CL_STN || CL_Hand) fail("cargo globals outlived their scene");
        if (ID_STN || ID_Hand) fail("immigration globals outlived their scene");
        if (ODCV_STN || ODCV_Hand || WC_STN || WC_Hand) fail("exterior globals outlived their scene");
        PopupOpen = false;
        Scene* s = nullptr;
        if (target_ == "MainScreen") s = MainScreen::createScene();
        else if (target_ == "LevelScreen") s = LevelScreen::createScene();
        else if (target_ == "Immegration_Department") {
            Selected_Level = 4;
            s = Immegration_Department::createScene();
        } else if (target_ == "Outdoor_Cleaning_View") {
            Selected_Level = 7;
            s = Outdoor_Cleaning_View::createScene();
        } else if (target_ == "Wire_Connection") {
            // Pushed over a scene, as the exterior scene does, so its pop
            // has somewhere to go.
            Selected_Level = 7;
            d.run_with_scene(Scene::create());
            d.push_scene(Wire_Connection::createScene());
            away_since_ = off_since_ = stale_since_ = -1;
            return;
        } else {
            Selected_Level = 3;
            s = Cargo_Loading::createScene();
        }
        d.run_with_scene(s);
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
    std::string target_;
    std::mt19937_64 rng_;
    std::vector<std::string> failures_;
    double off_since_ = -1, stale_since_ = -1, away_since_ = -1;
    bool off_reported_ = false, stale_reported_ = false;
    int reentries_ = 0, events_ = 0;
};

struct Monkey_Case {
    const char* target;
    uint64_t seed;
};

void PrintTo(const Monkey_Case& c, std::ostream* os) { *os << c.target << " seed " << c.seed; }

class Monkey_Run : public ::testing::TestWithParam<Monkey_Case> {};

TEST_P(Monkey_Run, TenMinutesOfRandomInput) {
    const Monkey_Case& c = GetParam();
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = c.seed;
    // One seed in three plays online, through the loading screen and its ad.
    boot.host.online = c.seed % 3 == 0;
    play::Game g(boot);

    // Get there as a child would.
    if (std::string(c.target) != "MainScreen") {
        ASSERT_TRUE(g.open_level_map()) << running_scene_name();
        if (std::string(c.target) == "Cargo_Loading") {
            ASSERT_TRUE(g.tap_level(3));
            ASSERT_TRUE(g.wait_for_scene("Cargo_Loading", 15)) << running_scene_name();
        }
        if (std::string(c.target) == "Immegration_Department") {
            ASSERT_TRUE(g.tap_level(4));
            ASSERT_TRUE(g.wait_for_scene("Immegration_Department", 15)) << running_scene_name();
        }
        if (std::string(c.target) == "Outdoor_Cleaning_View") {
            ASSERT_TRUE(g.tap_level(7));
            // Input is off for the plane's first 9.6 s.
            ASSERT_TRUE(g.wait_for_scene("Outdoor_Cleaning_View", 25)) << running_scene_name();
        }
        if (std::string(c.target) == "Wire_Connection") {
            Director::instance().push_scene(Wire_Connection::createScene());
            ASSERT_TRUE(g.wait_for_scene("Wire_Connection", 5)) << running_scene_name();
        }
    } else {
        ASSERT_TRUE(g.wait_for_scene("MainScreen", 15)) << running_scene_name();
    }

    Monkey m(g, c.target, c.seed);
    m.run();
    std::string all;
    for (auto& f : m.failures()) all += "\n  " + f;
    EXPECT_TRUE(m.failures().empty()) << all;
    EXPECT_GT(m.events(), 300);
    RecordProperty("reentries", m.reentries());
    int belts = 0, popups = 0;
    for (auto& r : Audio::instance().records()) {
        belts += r.op == "effect" && r.file == "LeaderSound.mp3";
        popups += r.op == "effect" && r.file == "PanelIn.mp3";
    }
    std::printf("bags delivered %d, panels opened %d; ", belts, popups);
    std::printf("%d events, %d re-entries, %.0f s simulated in the last game\n", m.events(), m.reentries(),
                Director::instance().time());
}

const Monkey_Case kCases[] = {
    {"MainScreen", 101},    {"MainScreen", 202},    {"MainScreen", 303},
    {"LevelScreen", 101},   {"LevelScreen", 202},   {"LevelScreen", 303},
    {"Cargo_Loading", 101}, {"Cargo_Loading", 202}, {"Cargo_Loading", 303},
    {"Immegration_Department", 101}, {"Immegration_Department", 202}, {"Immegration_Department", 303},
    {"Outdoor_Cleaning_View", 101}, {"Outdoor_Cleaning_View", 202}, {"Outdoor_Cleaning_View", 303},
    {"Wire_Connection", 101}, {"Wire_Connection", 202}, {"Wire_Connection", 303},
};

INSTANTIATE_TEST_SUITE_P(Screens, Monkey_Run, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.target) + "_" + std::to_string(info.param.seed);
});

}  // namespace
