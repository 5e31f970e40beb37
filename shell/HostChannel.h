#pragma once
#include <string>

// What the game needs from the app's Java side. The JNI channel ships on the
// phone; the desktop channel answers from flags. Called on the main thread.
class HostChannel {
public:
    virtual ~HostChannel() = default;
    virtual void screen_view_name(const std::string& name) = 0;
    virtual void vibrate(int ms) = 0;
    // 0: the level order ("1,2,...,10"); 1: the box-ad switch ("true"/"false").
    virtual std::string show_level_call(int which) = 0;
    virtual bool is_connected_to_internet() = 0;
};

// The advertising SDK's requests and queries. Called on the main thread; the
// SDK reports rewarded-ad events through reward_event_*() on any thread.
class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void show_interstitial() = 0;
    virtual void show_rewarded() = 0;
    virtual void hide_banner() = 0;
    virtual void show_top_banner() = 0;
    virtual void show_rect_banner(int position_code) = 0;
    virtual void hide_rect_banner() = 0;
    virtual void show_icon_ad(int x, int y, int w, int h) = 0;
    virtual void hide_icon_ad() = 0;
    virtual void show_overlay_ad() = 0;
    virtual void show_more_apps() = 0;
    virtual bool icon_loaded() = 0;
    virtual int banner_height_px() = 0;
};

// The installed channel and SDK; not owned, must outlive their use. With
// none installed every bridge call is a no-op and every answer empty, false
// or 0.
void set_host_channel(HostChannel* channel);
HostChannel* host_channel();
void set_ad_sdk(AdSdk* sdk);
AdSdk* ad_sdk();
