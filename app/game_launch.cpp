/*
 * Ties the desktop host to the engine and starts the game. prepare_game has to come first, since
 * it fills the g_config that launch_game builds the host from. After that game_frame drives the
 * host's timers, and shutdown_game undoes the wiring.
 */
#include "app/game_launch.h"

#include <memory>

#include "app/ad_stand_in_view.h"
#include "app/demo_scene.h"
#include "activities/Level_Table.h"
#include "app/options.h"
#include "host/desktop/DesktopHost.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "screens/MainScreen.h"
#include "launch/AppDelegate.h"
#include "shell/Globals_Json.h"
#include "shell/HostChannel.h"

namespace {
std::unique_ptr<DesktopHost> g_host;
std::unique_ptr<AdStandInView> g_view;
AppDelegate g_app;
std::string g_privacy;
DesktopConfig g_config;
}  // namespace

const std::string& privacy_policy_url() { return g_privacy; }
const DesktopConfig& desktop_config() { return g_config; }

std::string prepare_game(const AppOptions& o) {
    std::vector<std::string> args = o.rest;
    std::string error;
    // The host's flags are taken out of args, so whatever remains belongs to nobody and is
    // reported.
    parse_desktop_flags(args, g_config, &error);
    if (!error.empty()) return error;
    if (!args.empty()) return "unknown flag: " + args.front();
    return "";
}

void launch_game(const AppOptions& o) {
    auto& d = vl::Director::instance();
    // The demo runs without a host, which is why game_frame checks for one.
    if (o.demo) {
        d.run_with_scene(Demo_Scene::createScene());
        return;
    }
    const DesktopConfig& cfg = g_config;
    g_privacy = cfg.privacy_url;
    Set_Privacy_Policy_Url(cfg.privacy_url);
    g_host = std::make_unique<DesktopHost>(cfg);
    set_host_channel(g_host.get());
    set_ad_sdk(g_host.get());
    g_view = std::make_unique<AdStandInView>();
    // The drawer uses g_view and g_host unchecked, so both must exist for as long as it is
    // installed.
    d.set_overlay_drawer([](vl::RenderContext& ctx) { g_view->draw(ctx, g_host->state()); });
    // An interstitial covers the game: a tap closes it and goes no further.
    d.set_touch_filter([](vl::TouchPhase, int, vl::Vec2) { return g_host && g_host->tap(); });
    d.set_background_handlers([] { g_app.applicationDidEnterBackground(); },
                              [] { g_app.applicationWillEnterForeground(); });
    vl::set_globals_dumper(Globals_Json);
    Register_Built_Levels();
    // Comes last, because the game it starts may use the host channel, the ad SDK and the
    // registered levels at once.
    g_app.applicationDidFinishLaunching();
}

void game_frame(double dt) {
    if (!g_host) return;
    // Taken before the update, so that a count going from 2 to 3 shows that this very frame paid a
    // reward.
    int paid = g_host->state().rewards_paid;
    g_host->update(float(dt));
    // A reward paid in this frame reaches the game before the next one, so a
    // scripted run that outpaces the clock repeats like any other.
    if (g_host->state().rewards_paid != paid) g_host->wait_for_events();
}

void shutdown_game() {
    auto& d = vl::Director::instance();
    // The callbacks and the global pointers go first and the objects after them, so nothing is
    // left pointing at a destroyed view or host.
    d.set_overlay_drawer(nullptr);
    d.set_touch_filter(nullptr);
    set_host_channel(nullptr);
    set_ad_sdk(nullptr);
    g_view.reset();
    g_host.reset();
}
