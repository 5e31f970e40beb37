#include "tests/play/play_helper.h"

#include <cmath>
#include <cstdio>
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

using namespace vl;

namespace play {

namespace {
void collect(Node* n, const std::string& picture, std::vector<Node*>& out) {
    if (!n) return;
    if (n->picture() == picture) out.push_back(n);
    for (Node* c : n->children()) collect(c, picture, out);
}
}  // namespace

namespace {
int g_boots = 0;
}

int Game::boots_in_process() { return g_boots; }

Game::Game(Boot boot) {
    ++g_boots;
    auto& d = Director::instance();
    d.reset();
    Settings::set_folder(dir_.path());
    set_url_opener_dry_run(true);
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
    d.set_touch_filter([this](TouchPhase, int, Vec2) { return host_->tap(); });
    // Dumps carry the globals, as the desktop program's do.
    set_globals_dumper(Globals_Json);
    Register_Built_Levels();
    AppDelegate().applicationDidFinishLaunching();
}

Game::~Game() {
    Director::instance().reset();
    Director::instance().set_touch_filter(nullptr);
    set_host_channel(nullptr);
    set_ad_sdk(nullptr);
    host_.reset();
    Settings::set_folder("");
}

bool Game::wait_until(const std::function<bool()>& pred, double timeout_s) {
    int frames = int(std::lround(timeout_s / FrameDriver::kFrame));
    for (int i = 0; i < frames; ++i) {
        driver_.frames(1);
        if (pred()) return true;
        if (Director::instance().ended()) return false;
    }
    return pred();
}

bool Game::settled(const std::string& name) const {
    auto& d = Director::instance();
    return running_scene_name() == name && !d.in_transition() && d.events().enabled();
}

bool Game::wait_for_scene(const std::string& name, double timeout_s) {
    return wait_until([&] { return settled(name); }, timeout_s);
}

void Game::press(Vec2 p) {
    driver_.down(p);
    driver_.frames(1);
}

void Game::glide(Vec2 from, Vec2 to, double seconds) {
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
                return b && (!button || button->enabled()) && input_on() && !Director::instance().in_transition() &&
                       on_screen(centre(b));
            },
            15))
        return false;
    driver_.tap(centre(b));
    return true;
}

bool Game::start_level(int level, const std::string& scene) {
    return open_level_map() && tap_level(level) && wait_for_scene(scene, 15);
}

bool Game::done_button_to_popup() {
    Node* done = nullptr;
    if (!wait_until(
            [&] {
                done = find_shown("BT_Done.png");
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

Node* shown_scene() {
    Scene* s = Director::instance().running_scene();
    if (s && s->is_transition()) return static_cast<Transition*>(s)->incoming();
    return s;
}

std::vector<Node*> find_pictures(const std::string& picture) {
    std::vector<Node*> out;
    collect(shown_scene(), picture, out);
    return out;
}

bool drawn(const Node* n) {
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

bool on_screen(Vec2 p) { return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 1136; }

bool busy(const Node* n) {
    if (!n) return false;
    if (n->number_of_running_actions() > 0) return true;
    for (const Node* c : n->children())
        if (busy(c)) return true;
    return false;
}

bool input_on() { return Director::instance().events().enabled(); }

bool overlay_buttons_shown() { return find_shown("BT_SETTING.png") != nullptr; }

bool level_complete_shown() {
    Node* popup = find_shown("BT_LCPopup.png");
    return popup && !busy(popup) && input_on();
}

std::string label_on(const std::string& picture) {
    Node* box = find_shown(picture);
    if (!box) return "";
    for (Node* c : box->children())
        if (auto* l = dynamic_cast<Label*>(c)) return l->string();
    return "";
}

int number_in(const std::string& picture) {
    size_t end = picture.rfind(".png");
    if (end == std::string::npos || end == 0) return 0;
    size_t start = picture.find_last_not_of("0123456789", end - 1) + 1;
    return start < end ? std::stoi(picture.substr(start, end - start)) : 0;
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

int count_effect(const std::string& file) {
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
