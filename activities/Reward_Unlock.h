#pragma once
#include "platform/core/geometry.h"
#include "shell/BridgeClass.h"

namespace vl {
class Sprite;
}

// A scene that unlocks an item for a watched rewarded ad. The SDK's thread
// only sets Unlock_Item; the scene takes the reward in its own per-frame
// update through Reward_Arrived.
//
// Unlock_Item is cleared on creation and again right after the scene
// registers: a reward paid to a scene that has left (or is still leaving
// under the transition) must not unlock anything here without an ad.
class Reward_Unlock : public RewardAdListener {
public:
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override;

    bool Waiting_For_Reward() const { return Waiting; }

protected:
    Reward_Unlock();
    ~Reward_Unlock();

    // Registers the scene as the reward listener and asks for the ad.
    void Ask_Reward();
    // True once per asked ad, on the first frame after its reward; the
    // scene is unregistered by then.
    bool Reward_Arrived();
    // The scene leaves: no reward reaches it any more.
    void Drop_Reward();

private:
    bool Waiting = false;
};

// A locked item's look: its button grey with the ad badge on it; unlocked,
// white with no badge. A tap on a grey button asks for the ad.
inline constexpr vl::Color3 kLocked_Grey{166, 166, 166};
void Show_Locked(vl::Sprite* button, vl::Sprite* badge, bool locked);
bool Is_Locked(const vl::Sprite* button);
