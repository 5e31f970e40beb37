package org.velorin.game;

/** Where the ad SDK's rewarded-ad callbacks enter the game's native code. Any thread may call these. */
public final class RewardBridge {
    private RewardBridge() {}

    public static native void onRewardAdLoaded();

    public static native void onRewardAdFailedToLoad();

    public static native void onUserEarnedReward();
}
