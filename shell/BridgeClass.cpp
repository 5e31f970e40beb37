/*
 * Sends the game's requests out to whichever host channel and ad SDK are installed, and brings the
 * SDK's rewarded-ad events back to one registered listener. An outgoing call loads the installed
 * pointer once, writes a trace line and calls through the pointer, so with nothing installed the
 * request is still traced but goes nowhere. Queries then answer with an empty string, false or 0.
 * Incoming events take the same mutex as registration and hold it while the listener runs.
 */
#include "shell/BridgeClass.h"

#include <atomic>
#include <cmath>
#include <climits>
#include <mutex>

#include "platform/services/log.h"

namespace {

std::atomic<HostChannel*> g_host{nullptr};
std::atomic<AdSdk*> g_ads{nullptr};

// Not recursive: a listener that registers or clears from inside its own event would try to lock
// this a second time on the same thread.
std::mutex g_listener_mu;
RewardAdListener* g_listener = nullptr;

// The design height the banner is measured against.
constexpr float kWindowHeight = 1136.0f;
constexpr int kBoxAdPosition = 5;
constexpr int kMinBannerPx = 21;

// Keeps the trace and the null check in one place for requests without arguments. The box and icon
// ads pass arguments, so they repeat the pattern by hand. The pointer is loaded once, so the test
// and the call use the same SDK even if another is installed in between.
void ad_request(const char* what, void (AdSdk::*request)()) {
    vl::trace(std::string("ad ") + what);
    if (AdSdk* ads = g_ads.load()) (ads->*request)();
}

// Truncates like a plain cast, but a NaN or an out-of-range value cannot
// make it undefined.
int whole(float v) {
    if (std::isnan(v)) return 0;
    // float(INT_MAX) rounds up to 2147483648, which an int cannot hold, so the test has to be >=
    // and not >. The next float below it is 2147483520, which converts exactly.
    if (v >= float(INT_MAX)) return INT_MAX;
    if (v <= float(INT_MIN)) return INT_MIN;
    return int(v);
}

std::string quoted(const std::string& s) { return vl::trace_field(s); }

}  // namespace

void set_host_channel(HostChannel* channel) { g_host.store(channel); }
HostChannel* host_channel() { return g_host.load(); }
void set_ad_sdk(AdSdk* sdk) { g_ads.store(sdk); }
AdSdk* ad_sdk() { return g_ads.load(); }

void BridgeClass::Screen_Name(const std::string& name) {
    vl::trace("host Screen_View_Name " + quoted(name));
    if (HostChannel* h = g_host.load()) h->screen_view_name(name);
}

void BridgeClass::Vibrate(int ms) {
    vl::trace("host vibrate " + std::to_string(ms));
    if (HostChannel* h = g_host.load()) h->vibrate(ms);
}

std::string BridgeClass::Show_Level_No(int which) {
    HostChannel* h = g_host.load();
    std::string answer = h ? h->show_level_call(which) : std::string();
    // Traced after the call, unlike the plain requests, because the line includes the answer.
    vl::trace("host Show_Level_call " + std::to_string(which) + " -> " + quoted(answer));
    return answer;
}

void BridgeClass::Show_Admob_FullAd() { ad_request("show_interstitial", &AdSdk::show_interstitial); }
void BridgeClass::Show_Reward_Ad() { ad_request("show_rewarded", &AdSdk::show_rewarded); }
void BridgeClass::Hide_Banner_Ad() { ad_request("hide_banner", &AdSdk::hide_banner); }

void BridgeClass::Show_Top_Banner_Ad() {
    // The box banner is taken down before the top banner is asked for.
    ad_request("hide_rect_banner", &AdSdk::hide_rect_banner);
    ad_request("show_top_banner", &AdSdk::show_top_banner);
}

void BridgeClass::Show_Box_Ad() {
    vl::trace("ad show_rect_banner " + std::to_string(kBoxAdPosition));
    if (AdSdk* ads = g_ads.load()) ads->show_rect_banner(kBoxAdPosition);
    ad_request("hide_banner", &AdSdk::hide_banner);
    ad_request("hide_icon_ad", &AdSdk::hide_icon_ad);
}

// Closing the box brings the top banner back; use Hide_Banner_Box_Ad() when the banner should go
// too.
void BridgeClass::Hide_Box_Ad() { Show_Top_Banner_Ad(); }

void BridgeClass::Hide_Banner_Box_Ad() {
    Show_Top_Banner_Ad();
    // Must stay last: Show_Top_Banner_Ad() has just asked for the banner, and this request
    // withdraws it.
    ad_request("hide_banner", &AdSdk::hide_banner);
}

void BridgeClass::Show_Icon_Ad(float x, float y, float w, float h) {
    int ix = whole(x), iy = whole(y), iw = whole(w), ih = whole(h);
    vl::trace("ad show_icon_ad " + std::to_string(ix) + " " + std::to_string(iy) + " " + std::to_string(iw) + " " +
              std::to_string(ih));
    if (AdSdk* ads = g_ads.load()) ads->show_icon_ad(ix, iy, iw, ih);
}

void BridgeClass::Hide_Icon_Ad() { ad_request("hide_icon_ad", &AdSdk::hide_icon_ad); }
void BridgeClass::Show_Overlay_Ad() { ad_request("show_overlay_ad", &AdSdk::show_overlay_ad); }
void BridgeClass::MoreGame() { ad_request("show_more_apps", &AdSdk::show_more_apps); }

float BridgeClass::scaleMyView() {
    int px = Banner_Height();
    // Heights up to 20 px, including the 0 of a missing SDK, leave the view at full size. A banner
    // of 142 px gives 1 - 142 / 1136 = 0.875.
    if (px < kMinBannerPx) return 1.0f;
    return 1.0f - float(px) / kWindowHeight;
}

bool BridgeClass::Icon_Loaded() {
    AdSdk* ads = g_ads.load();
    bool loaded = ads && ads->icon_loaded();
    vl::trace(std::string("ad icon_loaded -> ") + (loaded ? "1" : "0"));
    return loaded;
}

int BridgeClass::Banner_Height() {
    AdSdk* ads = g_ads.load();
    int px = ads ? ads->banner_height_px() : 0;
    vl::trace("ad banner_height -> " + std::to_string(px));
    return px;
}

bool InternetStatus::hasInternetConnection() {
    HostChannel* h = g_host.load();
    bool online = h && h->is_connected_to_internet();
    vl::trace(std::string("host isConnectedToInternet -> ") + (online ? "1" : "0"));
    vl::logf("is connected: %d", online ? 1 : 0);
    return online;
}

void register_reward_listener(RewardAdListener* listener) {
    std::lock_guard<std::mutex> lock(g_listener_mu);
    g_listener = listener;
}

void clear_reward_listener() {
    // Waits for an event already in progress, because the event holds this lock until the listener
    // returns.
    std::lock_guard<std::mutex> lock(g_listener_mu);
    g_listener = nullptr;
}

void clear_reward_listener_if(RewardAdListener* listener) {
    std::lock_guard<std::mutex> lock(g_listener_mu);
    // Compared under the lock, so a scene torn down after its successor has registered leaves the
    // successor in place.
    if (g_listener == listener) g_listener = nullptr;
}

RewardAdListener* registered_reward_listener() {
    // Covers only the read; the returned pointer is a snapshot that a later register or clear can
    // outdate.
    std::lock_guard<std::mutex> lock(g_listener_mu);
    return g_listener;
}

// The call is made under the lock so that a listener being cleared on the
// main thread is never entered after clear_reward_listener() returns.
void reward_event_loaded() {
    std::lock_guard<std::mutex> lock(g_listener_mu);
    if (g_listener) g_listener->onRewardAdLoaded();
}

void reward_event_failed() {
    std::lock_guard<std::mutex> lock(g_listener_mu);
    if (g_listener) g_listener->onRewardAdFailedToLoad();
}

void reward_event_earned() {
    std::lock_guard<std::mutex> lock(g_listener_mu);
    if (g_listener) g_listener->onUserEarnedReward();
}

void reward_event(vl::RewardEvent e) {
    switch (e) {
        case vl::RewardEvent::Loaded: reward_event_loaded(); break;
        case vl::RewardEvent::FailedToLoad: reward_event_failed(); break;
        case vl::RewardEvent::Earned: reward_event_earned(); break;
    }
}
