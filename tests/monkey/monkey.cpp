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
constexpr double kLeaveLimit = 60.0;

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

// A popup stands fully open, nothing moving it, in the shown scene.
bool popup_standing(Node* root) {
    if (!root) return false;
    std::string pic = root->picture();
    for (const char* p : kPopups)
        if (pic == p && play::drawn(root) && root->number_of_running_actions() == 0 && root->scale_x() > 0.5f)
            return true;
    for (Node* c : root->children())
        if (popup_standing(c)) return true;
    return false;
}

}  // namespace

void PrintTo(const Monkey_Row& r, std::ostream* os) { *os << r.scene; }

Level_Scene_Factory scene_factory(const Monkey_Row& r) {
    return r.level == kTitle      ? &MainScreen::createScene
           : r.level == kLevelMap ? &LevelScreen::createScene
                                  : Level_Scene(r.level);
}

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
    quiet_end();
}

void Monkey::run_events(long events, int max_wait, int max_steps) {
    max_steps_ = std::max(3, max_steps);
    while (events_ < events && failures_.size() < 5 && !life_over_) {
        pass(pick(0, max_wait));
        event();
    }
    if (life_over_) return;
    quiet_end();
    if (failures_.size() < 5 && !life_over_) leave();
}

// Quiet time: whatever the last event did, input must come back. The
// scene may be in one of its own short blocks (a bag lifting out blocks
// input for 0.21 s) at the 10 s mark, so give such a block a moment to end;
// input left off stays off. A run that wandered off is started afresh
// meanwhile, and a fresh scene may hold input for its opening (the
// exterior's 9.6 s): its quiet time starts again.
void Monkey::quiet_end() {
    for (int round = 0; round < 3; ++round) {
        int before = reentries_;
        for (int i = 0; i < int(kInputOffLimit / kFrame); ++i) frame();
        for (int i = 0; i < int(kShortBlock / kFrame) && !play::input_on(); ++i) frame();
        if (reentries_ == before) break;
    }
    if (!play::input_on() && !life_over_) fail("input still off 10 s after the last event");
}

int Monkey::pass(int frames) {
    for (int i = 0; i < frames; ++i) frame();
    return frames;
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
                        ", event " + std::to_string(events_) + ")");
    // A life's recording ends where its fault shows.
    if (one_life_) life_over_ = true;
}

void Monkey::frame() {
    auto& d = Director::instance();
    if (life_over_) return;
    if (d.ended()) {
        relaunch();
        return;
    }
    g_.driver().frames(1);
    ++frames_run_;
    double now = d.time();

    // A scene's own hold counts from its arrival: the map's fade and then
    // the exterior's 9.6 s opening are two holds, not one of over 10 s.
    const std::string shown = running_scene_name();
    if (!d.events().enabled()) {
        if (off_since_ < 0 || shown != off_scene_) {
            off_since_ = now;
            off_scene_ = shown;
            off_reported_ = false;
        } else if (now - off_since_ > kInputOffLimit && !off_reported_) {
            fail("input off for more than 10 s");
            off_reported_ = true;
        }
    } else {
        off_since_ = -1;
        off_reported_ = false;
    }

    // A walk of the whole graph is the dearest part of a frame here; ten
    // times a second is close enough for a grace of 1.5 s.
    if (frames_run_ % 6 == 0) check_popups(now);

    // Wandered off (or quit): after a while the child comes back.
    if (shown != target_ && !d.in_transition()) {
        if (away_since_ < 0) away_since_ = now;
        else if (now - away_since_ > 5.0) relaunch();
    } else {
        away_since_ = -1;
    }
}

void Monkey::relaunch() {
    if (one_life_) life_over_ = true;
    else reenter();
}

// PopupOpen and the popups on screen agree, but for a moment.
void Monkey::check_popups(double now) {
    auto& d = Director::instance();
    auto present = [&] {
        Scene* top = d.running_scene();
        if (popup_present(top)) return true;
        if (!top || !top->is_transition()) return false;
        auto* t = static_cast<Transition*>(top);
        return popup_present(t->outgoing()) || popup_present(t->incoming());
    };
    if (stale_.too_long(PopupOpen && !d.in_transition() && !present(), now, kPopupGrace))
        fail("PopupOpen set with no popup open");
    // The other way round: a popup open that PopupOpen does not know of
    // takes no touch and no back key, and the child is stuck in it.
    if (unknown_.too_long(!PopupOpen && !d.in_transition() && popup_standing(play::shown_scene()), now, kPopupGrace))
        fail("a popup open with PopupOpen off");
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
    Selected_Level = std::max(row_.level, 0);
    d.run_with_scene(scene_factory(row_)());
    if (row_.way_in && !row_.way_in(g_)) fail("the way in failed on re-entry");
    away_since_ = off_since_ = stale_.since = unknown_.since = -1;
}

// One random event; returns the frames it took.
int Monkey::event() {
    ++events_;
    int r = pick(0, 999);
    if (std::getenv("MONKEY_TRACE"))
        std::fprintf(stderr, "[%.2f] #%ld %s popup=%d input=%d kind=%d\n", Director::instance().time(), events_,
                     running_scene_name().c_str(), int(PopupOpen), int(play::input_on()), r);
    if (r < 5) {
        int n = 0;
        leave(&n);
        return n;
    }
    if (r < 55) {
        g_.driver().back();
        return 1;
    }
    if (r < 75) return background();
    if (r < 155) return two_fingers();
    if (r < 575) return tap();
    return drag(r);
}

int Monkey::tap() {
    auto& drv = g_.driver();
    Vec2 at = pick(0, 3) == 0 ? hinted_point() : target_point();
    drv.down(at);
    int hold = pick(1, 12);
    // Now and then the window loses focus under the finger; its up comes
    // for a touch already cancelled.
    int cut = pick(0, 19) == 0 ? pick(0, hold) : -1;
    for (int i = 0; i < hold; ++i) {
        if (i == cut) g_.driver().focus_lost();
        frame();
    }
    drv.up(at);
    frame();
    return hold + 1;
}

int Monkey::drag(int r) {
    auto& drv = g_.driver();
    Vec2 from = pick(0, 3) == 0 ? hinted_point() : target_point();
    int steps = pick(3, max_steps_);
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
    if (r < 640) g_.driver().focus_lost();
    else drv.up(to);
    frame();
    return steps + 2;
}

// A second finger comes down while the first is held; both may wander, and
// either lifts first.
int Monkey::two_fingers() {
    auto& drv = g_.driver();
    Vec2 a = pick(0, 1) == 0 ? hinted_point() : target_point();
    Vec2 b = target_point();
    int n = 0;
    drv.down(a, 0);
    n += pass(pick(0, 8));
    drv.down(b, 1);
    int hold = pick(1, 40);
    bool moving = pick(0, 1) == 0;
    Vec2 a_to = moving ? target_point() : a, b_to = moving ? random_point() : b;
    for (int i = 1; i <= hold; ++i) {
        if (moving) {
            float t = float(i) / float(hold);
            drv.move(a + (a_to - a) * t, 0);
            drv.move(b + (b_to - b) * t, 1);
        }
        frame();
    }
    n += hold;
    int first = pick(0, 1);
    drv.up(first ? b_to : a_to, first);
    n += pass(pick(0, 6));
    drv.up(first ? a_to : b_to, 1 - first);
    return n + pass(1);
}

// Home and back again: the window may lose focus first, a finger may still
// be down and lift only once the game is back. While away no frame runs, as
// in the desktop loop; the ad's thread goes on.
int Monkey::background() {
    auto& drv = g_.driver();
    bool finger = pick(0, 2) == 0;
    Vec2 at = target_point();
    int n = 0;
    if (finger) {
        drv.down(at);
        n += pass(pick(1, 6));
    }
    if (pick(0, 1) == 0) drv.focus_lost();
    drv.background();
    drv.foreground();
    if (finger) drv.up(at);
    return n + pass(1);
}

bool Monkey::tap_shown(const char* picture) {
    Node* n = play::find_shown(picture);
    if (!n || !play::on_screen(play::centre(n))) return false;
    g_.driver().down(play::centre(n));
    frame();
    frame();
    g_.driver().up(play::centre(n));
    return true;
}

bool Monkey::leave(int* frames) {
    ++leaves_;
    auto& d = Director::instance();
    auto gone = [&] { return d.ended() || running_scene_name() != target_; };
    const int limit = int(kLeaveLimit / kFrame);
    int n = 0, tries = 0;
    bool left = false;
    while (n < limit && !(left = gone())) {
        // What is open first: the exit popup's yes, the settings popup's
        // home (or its close, on the title where it has no home), the
        // level-complete popup's map.
        if (!tap_shown("BT_YES.png") && !tap_shown("BT_HOME_STN.png") && !tap_shown("BT_CLOSE.png") &&
            !tap_shown("LC_Level.png")) {
            switch (tries++ % 4) {
                case 0: g_.driver().back(); break;
                case 1:
                    if (!tap_shown("BT_Level.png")) g_.driver().back();
                    break;
                case 2:
                    if (!tap_shown("BT_SETTING.png")) g_.driver().back();
                    break;
                default:
                    if (!tap_shown("BT_Previous.png")) g_.driver().back();
            }
        }
        // A second for it to take: popups open in half a second, the back
        // key rests for two.
        for (int i = 0; i < 60 && n < limit && !(left = gone()); ++i, ++n) frame();
        if (left) break;
    }
    if (frames) *frames = n;
    if (!left) fail("could not leave " + target_ + " within 60 s");
    return left;
}

Reward_Storm::Reward_Storm(bool on, uint64_t seed, FrameDriver* post_to) {
    if (!on) return;
    worker_ = std::thread([this, seed, post_to] {
        std::mt19937_64 rng(seed);
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
            const RewardEvent kinds[] = {RewardEvent::Loaded, RewardEvent::FailedToLoad, RewardEvent::Earned};
            RewardEvent e = kinds[rng() % 3];
            if (post_to) post_to->post_reward(e);
            else reward_event(e);
        }
    });
}

Reward_Storm::~Reward_Storm() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

}  // namespace monkey
