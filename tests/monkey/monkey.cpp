#include "tests/monkey/monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/scene/scene.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/outdoor_cleaning_view_steps.h"
#include "tests/play/plane_view_steps.h"

using namespace vl;

namespace monkey {

namespace {

constexpr double kFrame = FrameDriver::kFrame;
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

}  // namespace

void PrintTo(const Monkey_Row& r, std::ostream* os) { *os << r.scene; }

// A sub-scene names its level and the way in, e.g.
//   {"Wire_Connection", 7, [] { return WC_STN || WC_Hand; }, &play_to_the_wires},
const std::vector<Monkey_Row> kScenes = {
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

bool Monkey::enter() {
    if (row_.level == kTitle) return arrived();
    if (!g_.open_level_map()) return missed("the level map");
    if (row_.level == kLevelMap) return arrived();
    if (!Level_Scene(row_.level)) return missed("level " + std::to_string(row_.level) + ": no scene registered");
    if (!g_.tap_level(row_.level)) return missed("the level map's button " + std::to_string(row_.level));
    if (row_.way_in && !row_.way_in(g_)) return missed("the way in over level " + std::to_string(row_.level));
    return arrived();
}

void Monkey::run() {
    int done = 0;
    while (done < frames_ && failures_.size() < 5) {
        int wait = pick(0, 45);
        for (int i = 0; i < wait && done < frames_; ++i, ++done) frame();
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

Vec2 Monkey::random_point() { return {pickf(-20, 660), pickf(-20, 1156)}; }

// Half the time somewhere, half the time on something drawn.
Vec2 Monkey::target_point() {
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
Vec2 Monkey::hinted_point() {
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
bool Monkey::arrived() { return g_.wait_for_scene(target_, 25) || missed(target_); }

bool Monkey::missed(const std::string& what) {
    fail("did not reach " + what);
    return false;
}

void Monkey::fail(const std::string& what) {
    if (std::getenv("MONKEY_TRACE")) std::fprintf(stderr, "FAIL %s\n%s\n", what.c_str(), dump_running_scene_json().c_str());
    failures_.push_back(what + " (t=" + std::to_string(Director::instance().time()) + ", scene " + running_scene_name() +
                        ")");
}

void Monkey::frame() {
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

// Starts the target scene afresh, as a relaunch would, through the level
// registry.
void Monkey::reenter() {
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
int Monkey::event() {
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
    // Where to: anywhere, onto something, or where the hint now points, as a
    // child following the hand would.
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

Reward_Storm::Reward_Storm(bool on, uint64_t seed) {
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

Reward_Storm::~Reward_Storm() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

}  // namespace monkey
