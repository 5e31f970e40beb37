package org.velorin.jnitest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** A host for the JNI tests: records what it is told and answers what it is set to. */
public final class RecordingHost {
    private static final List<String> calls = new ArrayList<>();
    private static String[] answers = {null, null};
    private static boolean connected = false;
    private static boolean throwing = false;
    private static WeakReference<String> lastAnswer = null;

    private RecordingHost() {}

    public static synchronized void configure(String levelOrder, String boxAds, boolean online, boolean throwAll) {
        answers = new String[] {levelOrder, boxAds};
        connected = online;
        throwing = throwAll;
        calls.clear();
    }

    /** What was received, in order, as "screen:X;vibrate:N;level:N;online;". */
    public static synchronized String received() {
        StringBuilder b = new StringBuilder();
        for (String c : calls) b.append(c).append(';');
        return b.toString();
    }

    private static synchronized void record(String what) {
        calls.add(what);
        if (throwing) throw new IllegalStateException("host failure after " + what);
    }

    /** Whether the last answer has been collected: false while native code still holds a reference to it. */
    public static String lastAnswerCollected() throws InterruptedException {
        for (int i = 0; i < 10; ++i) {
            System.gc();
            synchronized (RecordingHost.class) {
                if (lastAnswer != null && lastAnswer.get() == null) return "collected";
            }
            Thread.sleep(5);
        }
        return "held";
    }

    public static void Screen_View_Name(String name) {
        record("screen:" + name);
    }

    public static void vibrate(int ms) {
        record("vibrate:" + ms);
    }

    public static String Show_Level_call(int which) {
        record("level:" + which);
        synchronized (RecordingHost.class) {
            String a = which >= 0 && which < answers.length ? answers[which] : null;
            if (a == null) return null;
            // A fresh object each time, so a test can tell whether the caller still holds it.
            String fresh = new String(a);
            lastAnswer = new WeakReference<>(fresh);
            return fresh;
        }
    }

    public static boolean isConnectedToInternet() {
        record("online");
        synchronized (RecordingHost.class) {
            return connected;
        }
    }
}
