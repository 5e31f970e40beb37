#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/HostChannel.h"

// What the desktop host answers, from flags and an optional config file.
struct DesktopConfig {
    std::string level_order = "1,2,3,4,5,6,7,8,9,10";
    // Passed through as given, so callers' handling of odd answers can be tried.
    std::string box_ads = "false";
    bool online = true;
    int banner_px = 50;
    bool icon_ad = true;
    std::string privacy_url = "https://velorin.example/privacy";
};

// Picks the desktop flags out of argv, applies them in order and removes
// them, leaving the rest (argv[0] stays). `--config FILE` applies the file
// at that point, so later flags override it. A flag without its value is
// dropped and a malformed banner height gives the default; each such
// problem is logged and also returned. `error`, when given, receives the
// first problem a program must stop for: a config file that cannot be read
// (missing, a folder, a line over 4096 bytes) or a banner height out of range.
std::vector<std::string> parse_desktop_flags(int& argc, char** argv, DesktopConfig& cfg);
std::vector<std::string> parse_desktop_flags(std::vector<std::string>& args, DesktopConfig& cfg,
                                             std::string* error = nullptr);

// The flags that give `cfg` from the defaults, as command-line words: what
// a recording keeps of the host, so its replay needs no config file.
std::vector<std::string> desktop_config_flags(const DesktopConfig& cfg);

// `key=value` lines with the flags' names (level-order, box-ads, offline,
// banner-px, no-icon-ad, privacy-url); '#' starts a comment line. A missing
// file gives the defaults.
DesktopConfig load_desktop_config_file(const std::string& path);
// Applies a file onto `cfg`; false when it cannot be read (see `error` above).
bool apply_desktop_config_file(const std::string& path, DesktopConfig& cfg, std::vector<std::string>* messages = nullptr,
                               std::string* error = nullptr);

// The ad stand-in's state, read by the layer that draws placeholder ads.
struct AdStandInState {
    bool banner_shown = false;  // at the top, banner_px high
    int banner_px = 0;
    bool rect_shown = false;
    int rect_position = 0;
    bool icon_shown = false;
    int icon_x = 0, icon_y = 0, icon_w = 0, icon_h = 0;  // design points
    bool interstitial_shown = false;
    float interstitial_left = 0;  // seconds until it closes by itself
    bool rewarded_shown = false;
    float rewarded_left = 0;  // seconds until it pays out
    int rewards_paid = 0;     // handed to the event thread so far
    int overlay_ads = 0;
    int more_apps_pages = 0;
};

// The desktop program's host channel and ad SDK. Everything but the reward
// events runs on the main thread; those are delivered from a worker thread,
// as a real SDK does, through reward_event_*().
class DesktopHost : public HostChannel, public AdSdk {
public:
    static constexpr float kInterstitialSeconds = 2.0f;
    static constexpr float kRewardedSeconds = 3.0f;

    explicit DesktopHost(DesktopConfig cfg = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    const DesktopConfig& config() const { return cfg_; }
    const AdStandInState& state() const { return state_; }

    // Once a frame on the main thread: runs the ads' timers.
    void update(float dt);
    // A tap while a full-screen ad shows belongs to the ad (an interstitial
    // closes on it). Returns whether the tap was taken.
    bool tap();
    // Blocks until every reward event handed to the worker has been delivered.
    void wait_for_events();

    // HostChannel
    void screen_view_name(const std::string& name) override;
    void vibrate(int ms) override;
    std::string show_level_call(int which) override;
    bool is_connected_to_internet() override;

    // AdSdk
    void show_interstitial() override;
    void show_rewarded() override;
    void hide_banner() override;
    void show_top_banner() override;
    void show_rect_banner(int position_code) override;
    void hide_rect_banner() override;
    void show_icon_ad(int x, int y, int w, int h) override;
    void hide_icon_ad() override;
    void show_overlay_ad() override;
    void show_more_apps() override;
    bool icon_loaded() override;
    int banner_height_px() override;

private:
    enum class Event { Loaded, Earned };
    void post(Event e);
    void worker_main();

    DesktopConfig cfg_;
    AdStandInState state_;

    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Event> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};
