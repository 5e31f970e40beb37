#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/DesktopConfig.h"
#include "shell/HostChannel.h"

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
