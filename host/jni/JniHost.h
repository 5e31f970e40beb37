#pragma once
#include <jni.h>

#include <string>

#include "shell/HostChannel.h"

// The host channel on the phone: static Java methods reached through JNI.
// A method that cannot be found, or one that throws, gives the no-op, the
// empty text or false; no Java exception is left pending. Usable from any
// thread: one not yet attached to the VM is attached for the call only.
class JniHost : public HostChannel {
public:
    explicit JniHost(JavaVM* vm);
    JniHost(JavaVM* vm, std::string activity_class, std::string connectivity_class);

    void screen_view_name(const std::string& name) override;
    void vibrate(int ms) override;
    std::string show_level_call(int which) override;
    bool is_connected_to_internet() override;

private:
    JavaVM* vm_;
    std::string activity_class_;
    std::string connectivity_class_;
};

// The Java class that declares the three rewarded-ad natives.
extern const char* RewardBridgeClassName;

// Binds the natives of `class_path` explicitly. Needed when the VM is
// embedded in our own process, where it does not search the executable for
// the exported names; a library loaded by System.loadLibrary needs no call.
bool register_reward_natives(JNIEnv* env, const char* class_path = RewardBridgeClassName);
