package org.velorin.jnitest;

/** Lets a JNI test run native code inside a native method's frame, where the VM counts its local references. */
public final class NativeRunner {
    private NativeRunner() {}

    public static native void run();
}
