#include "tests/play/play_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/scene/button.h"
#include "platform/scene/label.h"
#include "platform/scene/scene.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/services/url_opener.h"
#include "activities/Level_Table.h"
#include "launch/AppDelegate.h"
#include "shell/BridgeClass.h"
#include "shell/Globals_Json.h"
#include "shell/Globals.h"

using namespace vl;

namespace play {

namespace {
// Walks the tree parent first and takes hidden nodes too; find_shown() sorts those out with
// drawn().
void collect(Node* n, const std::string& picture, std::vector<Node*>& out) {
    if (!n) return;
    if (n->picture() == picture) out.push_back(n);
    for (Node* c : n->children()) collect(c, picture, out);
}
}  // namespace

namespace {
// Goes up with each Game and is never lowered, so first_game_in_process() fails from the first
// Game on, even after that one is gone.
int g_boots = 0;

// The smallest drawn picture under the point: the object the finger is on
// rather than the background behind it.
void smallest_under(Node* n, Vec2 p, Node*& best, float& best_area) {
    // An invisible node hides everything below it, so its whole subtree is skipped. A node with
    // opacity 0 is only passed over itself, and its children are still searched.
    if (!n || !n->visible()) return;
    if (!n->picture().empty() && drawn(n)) {
        Rect b = n->world_bounding_box();
        float area = b.size.width * b.size.height;
        // Strictly smaller, so of two boxes with equal area the one met first stays. The caller
        // starts best_area off with a huge value.
        if (b.contains(p) && area < best_area) best = n, best_area = area;
    }
    for (Node* c : n->children()) smallest_under(c, p, best, best_area);
}

constexpr Rect kScreen{0, 0, 640, 1136};

// The part of a box on the screen.
Rect on_screen_part(const Rect& b) {
    // A box from x -30 to 50 is cut to 0 to 50. One from 700 to 800 gives x0 = 700 and x1 = 640,
    // and the negative width becomes 0 below.
    float x0 = std::max(b.min_x(), kScreen.min_x()), x1 = std::min(b.max_x(), kScreen.max_x());
    float y0 = std::max(b.min_y(), kScreen.min_y()), y1 = std::min(b.max_y(), kScreen.max_y());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A finger's width, in design points.
constexpr float kFinger = 44;

// The first button of each corner row, at its design spot (x from the nearer
// side, y from the bottom); the fit moves it by the gaps to the same spot
// from the physical corner on every screen.
struct Corner {
    const char* picture;
    float side, y;
};
constexpr Corner kCorners[] = {{"BT_SETTING.png", 50, 940}, {"BT_Previous.png", 50, 940}};

std::string where(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.y);
    return buf;
}
}  // namespace

Size Boot::screen_from_env() {
    const char* v = std::getenv("VELORIN_PLAY_SCREEN");
    int w = 0, h = 0;
    // Both numbers have to be there and above zero: "750x1334" is taken, while "750" or "0x1334"
    // falls back to 640 x 1136.
    if (v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) return {float(w), float(h)};
    return {640, 1136};
}

int Game::boots_in_process() { return g_boots; }

Game::Game(Boot boot) : layout_checks_(boot.layout_checks) {
    ++g_boots;
    auto& d = Director::instance();
    d.reset();
    data_dir_ = boot.data_dir.empty() ? dir_.path() : boot.data_dir;
    // Set before the settings are read into header_ below and before the app starts, so that both
    // see this game's folder.
    Settings::set_folder(data_dir_);
    set_url_opener_dry_run(true);
    // Seeded ahead of the launch, so numbers drawn while the app starts already follow boot.seed.
    random_seed(boot.seed);
    host_ = std::make_unique<DesktopHost>(boot.host);
    set_host_channel(host_.get());
    set_ad_sdk(host_.get());
    d.set_window_size(boot.window);
    header_.seed = boot.seed;
    header_.screen_w = int(boot.window.width);
    header_.screen_h = int(boot.window.height);
    header_.args = desktop_config_flags(boot.host);
    header_.settings = Settings::instance().entries();
    // As in the desktop program, a reward paid this frame is delivered from
    // the stand-in's worker thread before the frame runs.
    driver_.set_frame_hook([this] {
        host_->update(float(FrameDriver::kFrame));
        host_->wait_for_events();
    });
    // A reward posted to the driver from another thread reaches the game on
    // the frame thread, as in the desktop program.
    driver_.set_reward_handler(reward_event);
    // As on the phone, a full-screen ad takes the tap that lands on it.
    d.set_touch_filter([this](TouchPhase phase, int, Vec2 p) {
        // Only the landing of a finger is checked, so a drag may pass over the edge without a
        // fault. The host is asked in every phase, whether or not the checks are on.
        if (phase == TouchPhase::Began && layout_checks_) check_layout(p);
        return host_->tap();
    });
    // Dumps carry the globals, as the desktop program's do.
    set_globals_dumper(Globals_Json);
    // These two come last: the launch has to find the folder, seed, host, window size and hooks in
    // place, and the levels registered.
    Register_Built_Levels();
    AppDelegate().applicationDidFinishLaunching();
}

Game::~Game() {
    // Read before the reset further down, so that the messages name the size the game was played
    // at.
    Size screen = Director::instance().window_size();
    for (auto& fault : layout_faults_)
        ADD_FAILURE() << "at " << screen.width << "x" << screen.height << ": " << fault;
    // Every way into the game passes the title's or the map's corner buttons.
    if (layout_checks_ && touches_checked_ > 0 && corners_checked_ == 0)
        ADD_FAILURE() << "no corner button was shown at any of " << touches_checked_ << " touches";
    Director::instance().reset();
    Director::instance().set_touch_filter(nullptr);
    // The channel, the ad hook and the touch filter all lead to host_, so they are cleared before
    // it is destroyed; otherwise they would be left pointing at a dead object.
    set_host_channel(nullptr);
    set_ad_sdk(nullptr);
    host_.reset();
    Settings::set_folder("");
}

void Game::check_layout(Vec2 p) {
    ++touches_checked_;
    // A layout that is wrong everywhere would add faults at each touch. One call can add several,
    // so the list may end a little above 10. The touch itself is still counted.
    if (layout_faults_.size() >= 10) return;
    const std::string in = " in " + running_scene_name();
    if (!on_screen(p)) layout_faults_.push_back("a touch at " + where(p) + " is off the screen" + in);
    Node* target = nullptr;
    float area = 1e30f;
    smallest_under(shown_scene(), p, target, area);
    if (target) {
        // Enough of it shows to be seen and touched: a finger's width each
        // way, or all of it where it is smaller.
        Rect b = target->world_bounding_box(), part = on_screen_part(b);
        // A picture 200 wide has to show at least 44 points of its width, one 30 wide all 30; the
        // height is judged in the same way.
        if (part.size.width < std::min(b.size.width, kFinger) || part.size.height < std::min(b.size.height, kFinger))
            layout_faults_.push_back(target->picture() + ", touched at " + where(p) + ", shows only " +
                                     std::to_string(int(part.size.width)) + " x " +
                                     std::to_string(int(part.size.height)) + " points on screen" + in);
    }
    // Its layer is not fitted to the screen: it shrinks under the banner.
    if (running_scene_name() == "Wire_Connection") return;
    // During a transition the scenes may be on the move, so the corner buttons need not be at
    // their places.
    if (Director::instance().in_transition()) return;
    for (const Corner& c : kCorners) {
        Node* b = find_shown(c.picture);
        if (!b) continue;
        ++corners_checked_;
        Vec2 m = centre(b);
        // Undoes the fit. With scales of 0.8 and 0.9, a button at (600, 959.6) is 40 from the
        // right side, and 40 / 0.8 = 50; it is 176.4 below the top, and 176.4 / 0.9 = 196 gives y
        // 940. The nearer side is used, so a button may stand in either corner.
        float side = std::min(m.x, 640 - m.x) / Max_ScaleX, y = 1136 - (1136 - m.y) / Max_ScaleY;
        if (std::abs(side - c.side) > 1.5f || std::abs(y - c.y) > 1.5f)
            layout_faults_.push_back(std::string(c.picture) + " stands at " + where(m) + ", " + where({side, y}) +
                                     " from the corner in design points, not (" + std::to_string(int(c.side)) +
                                     ", " + std::to_string(int(c.y)) + ")" + in);
    }
}

bool Game::wait_until(const std::function<bool()>& pred, double timeout_s) {
    // The timeout is in simulated time, turned into a whole number of frames. The predicate is
    // asked after each frame and not before the first; with a timeout of 0 no frame runs and it is
    // asked once, at the end.
    int frames = int(std::lround(timeout_s / FrameDriver::kFrame));
    for (int i = 0; i < frames; ++i) {
        driver_.frames(1);
        if (pred()) return true;
        // Once the director has ended, more frames would not help, so the wait gives up early.
        if (Director::instance().ended()) return false;
    }
    return pred();
}

bool Game::settled(const std::string& name) const {
    auto& d = Director::instance();
    // The name alone is not enough: a touch sent during the transition or with input off could be
    // lost.
    return running_scene_name() == name && !d.in_transition() && d.events().enabled();
}

bool Game::wait_for_scene(const std::string& name, double timeout_s) {
    return wait_until([&] { return settled(name); }, timeout_s);
}

void Game::press(Vec2 p) {
    driver_.down(p);
    // The frame lets the game handle the touch before the caller looks at the result.
    driver_.frames(1);
}

void Game::glide(Vec2 from, Vec2 to, double seconds) {
    // At least one step, so a glide of 0 seconds is a single jump to `to`. It neither presses nor
    // lifts; the finger must be down already and stays down.
    int n = std::max(1, int(std::lround(seconds / FrameDriver::kFrame)));
    for (int i = 1; i <= n; ++i) {
        driver_.move(from + (to - from) * (float(i) / float(n)));
        driver_.frames(1);
    }
}

void Game::release(Vec2 p) {
    driver_.up(p);
    driver_.frames(1);
}

bool Game::open_level_map() {
    if (!wait_for_scene("MainScreen", 15)) return false;
    // The play button pops in, then pulses between 0.7 and 0.8.
    Node* playb = nullptr;
    if (!wait_until(
            [&] {
                playb = find_shown("MS_Play.png");
                // 0.69 lies just under the low end of the pulse, so the test holds all through the
                // pulse and fails early in the pop-in.
                return playb && playb->scale_x() >= 0.69f;
            },
            10))
        return false;
    driver_.tap(centre(playb));
    return wait_for_scene("LevelScreen", 10);
}

bool Game::tap_level(int level) {
    std::string thumb = "LS_Thumb_" + std::to_string(level) + ".png";
    Node* b = nullptr;
    // Input comes back once every button has popped in.
    if (!wait_until(
            [&] {
                b = find_shown(thumb);
                // The map switches its buttons on once they have all popped in.
                auto* button = dynamic_cast<Button*>(b);
                // The cast gives null both for a missing thumbnail and for a node that is no
                // Button. The first is caught by testing b; the second has no switch of its own
                // and needs only the other conditions.
                return b && (!button || button->enabled()) && input_on() && !Director::instance().in_transition() &&
                       on_screen(centre(b));
            },
            15))
        return false;
    driver_.tap(centre(b));
    return true;
}

bool Game::start_level(int level, const std::string& scene) {
    // Each part runs only if the one before it succeeded, so a failure leaves the game at the
    // scene where it got stuck.
    return open_level_map() && tap_level(level) && wait_for_scene(scene, 15);
}

bool Game::done_button_to_popup() {
    Node* done = nullptr;
    if (!wait_until(
            [&] {
                done = find_shown("BT_Done.png");
                // Waits for full opacity, because find_shown() already accepts a button that has
                // only begun to fade in.
                return done && done->opacity() == 255 && input_on();
            },
            10))
        return false;
    driver_.tap(centre(done));
    return wait_until(level_complete_shown, 10);
}

void Level_Test::start(int level, const std::string& scene, uint64_t seed) {
    ASSERT_TRUE(first_game_in_process());
    game_ = std::make_unique<Game>(Boot{.seed = seed});
    ASSERT_TRUE(game_->start_level(level, scene)) << running_scene_name();
}

const char* level_scene(int level) {
    static const char* const kScene[11] = {"",
                                           "Cabin_View",
                                           "Cafeteria",
                                           "Cargo_Loading",
                                           "Immegration_Department",
                                           "Indoor_Cleaning",
                                           "Dressup_View",
                                           "Outdoor_Cleaning_View",
                                           "Makeup_View",
                                           "Minigame_LevelScreen",
                                           "Plane_View"};
    // Slot 0 is a filler so that a level is its own index, and the range test keeps other numbers
    // out of the table.
    return level >= 1 && level <= 10 ? kScene[level] : "";
}

Node* shown_scene() { return Director::instance().shown_scene(); }

std::vector<Node*> find_pictures(const std::string& picture) {
    std::vector<Node*> out;
    collect(shown_scene(), picture, out);
    return out;
}

bool drawn(const Node* n) {
    // Opacity is judged on the node alone, visibility and scale on all its ancestors as well.
    // Being off the screen does not matter here.
    if (!n || n->opacity() == 0) return false;
    for (const Node* p = n; p; p = p->parent())
        if (!p->visible() || p->scale_x() == 0 || p->scale_y() == 0) return false;
    Rect b = n->world_bounding_box();
    return b.size.width > 0.5f && b.size.height > 0.5f;
}

Node* find_shown(const std::string& picture) {
    for (Node* n : find_pictures(picture))
        if (drawn(n)) return n;
    return nullptr;
}

Vec2 centre(const Node* n) {
    Rect b = n->world_bounding_box();
    return {b.mid_x(), b.mid_y()};
}

Vec2 shown_centre(const Node* n) {
    Rect part = on_screen_part(n->world_bounding_box());
    // A box from x 600 to 700 shows only 600 to 640, so the touch goes to 620 and not to the
    // centre at 650, which is off the screen. When nothing shows, the centre is pulled to one
    // point inside the nearest edge.
    if (part.size.width > 0 && part.size.height > 0) return {part.mid_x(), part.mid_y()};
    Vec2 c = centre(n);
    return {std::clamp(c.x, kScreen.min_x() + 1, kScreen.max_x() - 1), std::clamp(c.y, kScreen.min_y() + 1, kScreen.max_y() - 1)};
}

bool on_screen(Vec2 p) { return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 1136; }

bool busy(const Node* n) {
    if (!n) return false;
    // Actions anywhere below the node count, so a still popup with a pulsing button on it is busy.
    if (n->number_of_running_actions() > 0) return true;
    for (const Node* c : n->children())
        if (busy(c)) return true;
    return false;
}

bool input_on() { return Director::instance().events().enabled(); }

bool overlay_buttons_shown() { return find_shown("BT_SETTING.png") != nullptr; }

bool level_complete_shown() {
    Node* popup = find_shown("BT_LCPopup.png");
    // The popup has to be at rest with input on, so a caller can tap its buttons straight away.
    return popup && !busy(popup) && input_on();
}

std::string label_on(const std::string& picture) {
    Node* box = find_shown(picture);
    if (!box) return "";
    // Takes the first Label among the direct children; one nested deeper is not found.
    for (Node* c : box->children())
        if (auto* l = dynamic_cast<Label*>(c)) return l->string();
    return "";
}

int number_in(const std::string& picture) {
    size_t end = picture.rfind(".png");
    if (end == std::string::npos || end == 0) return 0;
    // In "LS_Thumb_10.png" the suffix starts at 11 and the last non-digit before it is at 8, so
    // start is 9 and the result 10. With no digit before the suffix start equals end, which gives
    // 0; a name of digits alone starts at 0, as npos + 1 wraps round.
    size_t start = picture.find_last_not_of("0123456789", end - 1) + 1;
    return start < end ? std::stoi(picture.substr(start, end - start)) : 0;
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

int count_effect(const std::string& file) {
    // Counts all plays on record, so a step that wants only its own compares with a count taken
    // beforehand.
    int n = 0;
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) ++n;
    return n;
}

::testing::AssertionResult first_game_in_process() {
    if (Game::boots_in_process() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "one game per process: run the tests through ctest";
}

::testing::AssertionResult no_missing_assets() {
    if (Assets::missing_count() == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << Assets::missing_count() << " missing:";
    for (auto& n : Assets::missing_names()) failure << " " << n;
    return failure;
}

}  // namespace play
