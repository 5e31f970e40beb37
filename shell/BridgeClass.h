#pragma once
#include <string>

#include "platform/runtime/input.h"
#include "shell/HostChannel.h"

// The only way out to the host and the ad SDK. Main thread only.
class BridgeClass {
public:
    static void Screen_Name(const std::string& name);
    static void Vibrate(int ms);
    // The host's text for `which` (see HostChannel); "" when it has none.
    static std::string Show_Level_No(int which);

    static void Show_Admob_FullAd();
    static void Show_Reward_Ad();
    static void Hide_Banner_Ad();
    static void Show_Top_Banner_Ad();
    static void Show_Box_Ad();
    static void Hide_Box_Ad();
    static void Hide_Banner_Box_Ad();
    static void Show_Icon_Ad(float x, float y, float w, float h);
    static void Hide_Icon_Ad();
    static void Show_Overlay_Ad();
    static void MoreGame();
    // The share of the design height left above a banner of 21 px or more.
    static float scaleMyView();

    static bool Icon_Loaded();
    static int Banner_Height();
};

class InternetStatus {
public:
    static bool hasInternetConnection();
};

// Implemented by the scenes that offer a rewarded ad. The three operations
// are the only virtual slots, in this order; scenes are never deleted
// through this interface.
class RewardAdListener {
public:
    virtual void onRewardAdLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;

protected:
    ~RewardAdListener() = default;
};

// One registered listener. Registering replaces it; clearing sets none.
// These and the events share one lock: once clear returns, no event can
// reach the old listener, so a scene clears it before it goes. A listener
// must not register or clear from inside an event.
void register_reward_listener(RewardAdListener* listener);
void clear_reward_listener();
// Clears only when `listener` is the registered one (for a scene's teardown).
void clear_reward_listener_if(RewardAdListener* listener);
RewardAdListener* registered_reward_listener();

// The ad SDK's three rewarded-ad events, callable from any thread.
void reward_event_loaded();
void reward_event_failed();
void reward_event_earned();
// The same by kind (what a frame driver hands on from a posted reward).
void reward_event(vl::RewardEvent e);
