#include "host/desktop/DesktopHost.h"

#include <cmath>

#include "platform/services/log.h"
#include "shell/BridgeClass.h"

namespace {
// Frame times summed in floats fall a hair short of whole seconds; without
// this slack a 2 s ad would need a 121st frame at 60 fps.
constexpr float kTimerSlack = 1e-4f;
}  // namespace

DesktopHost::DesktopHost(DesktopConfig cfg) : cfg_(std::move(cfg)), worker_([this] { worker_main(); }) {}

DesktopHost::~DesktopHost() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void DesktopHost::post(Event e) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        queue_.push_back(e);
    }
    cv_.notify_all();
}

void DesktopHost::worker_main() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Events already posted are still delivered on the way out.
        if (queue_.empty()) return;
        Event e = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        switch (e) {
            case Event::Loaded: reward_event_loaded(); break;
            case Event::Earned: reward_event_earned(); break;
        }
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
}

void DesktopHost::wait_for_events() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void DesktopHost::update(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    if (state_.interstitial_shown) {
        state_.interstitial_left -= dt;
        if (state_.interstitial_left <= kTimerSlack) {
            state_.interstitial_shown = false;
            state_.interstitial_left = 0;
        }
    }
    if (state_.rewarded_shown) {
        state_.rewarded_left -= dt;
        if (state_.rewarded_left <= kTimerSlack) {
            state_.rewarded_shown = false;
            state_.rewarded_left = 0;
            ++state_.rewards_paid;
            vl::log_line("ads: rewarded ad finished; paying out");
            post(Event::Earned);
        }
    }
}

bool DesktopHost::tap() {
    if (state_.interstitial_shown) {
        state_.interstitial_shown = false;
        state_.interstitial_left = 0;
        return true;
    }
    // A rewarded ad cannot be skipped, but the game beneath must not see the tap.
    return state_.rewarded_shown;
}

void DesktopHost::screen_view_name(const std::string& name) { vl::log_line("host: screen " + name); }
void DesktopHost::vibrate(int ms) { vl::logf("host: vibrate %d ms", ms); }

std::string DesktopHost::show_level_call(int which) {
    if (which == 0) return cfg_.level_order;
    if (which == 1) return cfg_.box_ads;
    return "";
}

bool DesktopHost::is_connected_to_internet() { return cfg_.online; }

void DesktopHost::show_interstitial() {
    state_.interstitial_shown = true;
    state_.interstitial_left = kInterstitialSeconds;
}

void DesktopHost::show_rewarded() {
    if (state_.rewarded_shown) return;
    state_.rewarded_shown = true;
    state_.rewarded_left = kRewardedSeconds;
    post(Event::Loaded);
}

void DesktopHost::hide_banner() { state_.banner_shown = false; }

void DesktopHost::show_top_banner() {
    state_.banner_px = cfg_.banner_px;
    state_.banner_shown = cfg_.banner_px > 0;
}

void DesktopHost::show_rect_banner(int position_code) {
    state_.rect_shown = true;
    state_.rect_position = position_code;
}

void DesktopHost::hide_rect_banner() { state_.rect_shown = false; }

void DesktopHost::show_icon_ad(int x, int y, int w, int h) {
    if (!cfg_.icon_ad) return;  // none loaded: nothing shows
    state_.icon_shown = true;
    state_.icon_x = x;
    state_.icon_y = y;
    state_.icon_w = w;
    state_.icon_h = h;
}

void DesktopHost::hide_icon_ad() { state_.icon_shown = false; }

void DesktopHost::show_overlay_ad() {
    ++state_.overlay_ads;
    vl::log_line("ads: overlay ad");
}

void DesktopHost::show_more_apps() {
    ++state_.more_apps_pages;
    vl::log_line("ads: more-apps page");
}

bool DesktopHost::icon_loaded() { return cfg_.icon_ad; }
int DesktopHost::banner_height_px() { return cfg_.banner_px; }
