package org.velorin.jnitest;

/** A host whose methods have the right names but not the signatures the game looks up, or are missing. */
public final class WrongHost {
    private WrongHost() {}

    public static void vibrate(long ms) {}

    public static int Show_Level_call(int which) {
        return 7;
    }

    public static Boolean isConnectedToInternet() {
        return Boolean.TRUE;
    }
}
