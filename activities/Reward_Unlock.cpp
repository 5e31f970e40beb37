/*
 * Carries an ad reward from the listener callback to the scene through Unlock_Item: Ask_Reward
 * arms the wait, and polling Reward_Arrived takes the reward.
 */
#include "activities/Reward_Unlock.h"

#include "platform/scene/sprite.h"
#include "shell/Globals.h"

Reward_Unlock::Reward_Unlock() { Unlock_Item = false; }

Reward_Unlock::~Reward_Unlock() { clear_reward_listener_if(this); }

void Reward_Unlock::onUserEarnedReward() { Unlock_Item = true; }

void Reward_Unlock::Ask_Reward() {
    register_reward_listener(this);
    // Events reach only the registered listener, so from here on only our
    // own ad can set the flag.
    Unlock_Item = false;
    Waiting = true;
    BridgeClass::Show_Reward_Ad();
}

bool Reward_Unlock::Reward_Arrived() {
    // exchange reads and clears the flag in one step, so one reward is taken once; while not
    // waiting, the flag is left untouched.
    if (!Waiting || !Unlock_Item.exchange(false)) return false;
    Waiting = false;
    clear_reward_listener_if(this);
    return true;
}

void Reward_Unlock::Drop_Reward() {
    Waiting = false;
    clear_reward_listener_if(this);
}

void Show_Locked(vl::Sprite* button, vl::Sprite* badge, bool locked) {
    button->set_color(locked ? kLocked_Grey : vl::Color3{});
    badge->set_visible(locked);
}

// The colour is the lock state, so tinting a button otherwise makes it read as unlocked.
bool Is_Locked(const vl::Sprite* button) { return button->color() == kLocked_Grey; }
