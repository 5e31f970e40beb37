package org.velorin.jnitest;

import org.velorin.game.RewardBridge;

/** Fires the three rewarded-ad events from a thread of its own, as an ad SDK does. */
public final class RewardFirer {
    private RewardFirer() {}

    /** Returns "" when all three calls went through, else what went wrong. */
    public static String fireOnNewThread() throws InterruptedException {
        final String[] problem = {""};
        Thread t = new Thread(() -> {
            try {
                RewardBridge.onRewardAdLoaded();
                RewardBridge.onRewardAdFailedToLoad();
                RewardBridge.onUserEarnedReward();
            } catch (Throwable e) {
                problem[0] = e.toString();
            }
        }, "ad-sdk-events");
        t.start();
        t.join();
        return problem[0];
    }
}
