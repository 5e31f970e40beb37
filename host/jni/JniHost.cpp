/*
 * Carries calls between the C++ game and Java in both directions. Going out, a JniHost method
 * opens an EnvScope, then a LocalFrame, looks up a static method by name and signature, calls it
 * and clears whatever it threw before returning. The order of the two scopes matters: destructors
 * run in reverse, so the frame is popped while the thread is still attached. Coming in, the
 * exported functions pass the reward events on to the shell, on whichever thread Java calls from.
 */
#include "host/jni/JniHost.h"

#include "platform/services/log.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"

// Written with slashes, as FindClass expects. The exported function names below encode the same
// path, so moving the Java class means changing both.
const char* RewardBridgeClassName = "org/velorin/game/RewardBridge";

namespace {

// The env of this thread, attaching it for the scope when the VM does not
// know it yet (a thread left attached would keep the VM from shutting down).
class EnvScope {
public:
    // A null VM or a failed attach leaves env_ null; callers must test get() before any JNI call.
    explicit EnvScope(JavaVM* vm) : vm_(vm) {
        if (!vm_) return;
        void* env = nullptr;
        jint rc = vm_->GetEnv(&env, JNI_VERSION_1_6);
        if (rc == JNI_EDETACHED) {
            if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return;
            // Set only when this scope did the attaching. A thread that was attached before, such
            // as one that came from Java, must stay attached when the scope ends.
            attached_ = true;
        } else if (rc != JNI_OK) {
            return;
        }
        env_ = static_cast<JNIEnv*>(env);
    }
    ~EnvScope() {
        if (attached_) vm_->DetachCurrentThread();
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Every local reference made for one call lives in this frame and goes
// with it.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env_(env) {
        // Room for 8 references is ample: a call here makes at most a class and a string. A failed
        // push leaves an OutOfMemoryError pending, hence the clear, and there is then no frame to
        // pop.
        ok_ = env_->PushLocalFrame(8) == 0;
        if (!ok_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_ = false;
};

// Tells whether something was thrown, and clears it. Most JNI functions must not be called while
// an exception is pending, so this comes before any further work with env.
bool clear_exception(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

struct Method {
    jclass cls = nullptr;
    jmethodID id = nullptr;
    explicit operator bool() const { return id != nullptr; }
};

// The class in the result is a local reference owned by the caller's LocalFrame, so a Method must
// not be kept beyond the call. Nothing is cached; each call looks both up again. A failed lookup
// leaves a Java exception pending, which is cleared before the empty Method is returned.
Method find_static(JNIEnv* env, const std::string& cls_path, const char* name, const char* sig) {
    Method m;
    m.cls = env->FindClass(cls_path.c_str());
    if (!m.cls) {
        clear_exception(env);
        vl::logf("host: no class %s", cls_path.c_str());
        return {};
    }
    m.id = env->GetStaticMethodID(m.cls, name, sig);
    if (!m.id) {
        clear_exception(env);
        vl::logf("host: no method %s %s on %s", name, sig, cls_path.c_str());
        return {};
    }
    return m;
}

void report_throw(JNIEnv* env, const char* name) {
    if (clear_exception(env)) vl::logf("host: %s threw; ignored", name);
}

}  // namespace

JniHost::JniHost(JavaVM* vm) : JniHost(vm, AppActivityClassName, ConnectivityClassName) {}

JniHost::JniHost(JavaVM* vm, std::string activity_class, std::string connectivity_class)
    : vm_(vm), activity_class_(std::move(activity_class)), connectivity_class_(std::move(connectivity_class)) {}

void JniHost::screen_view_name(const std::string& name) {
    EnvScope scope(vm_);
    JNIEnv* env = scope.get();
    if (!env) return;
    LocalFrame frame(env);
    if (!frame.ok()) return;
    Method m = find_static(env, activity_class_, "Screen_View_Name", "(Ljava/lang/String;)V");
    if (!m) return;
    jstring text = env->NewStringUTF(name.c_str());
    if (!text) {
        clear_exception(env);
        return;
    }
    env->CallStaticVoidMethod(m.cls, m.id, text);
    report_throw(env, "Screen_View_Name");
}

void JniHost::vibrate(int ms) {
    EnvScope scope(vm_);
    JNIEnv* env = scope.get();
    if (!env) return;
    LocalFrame frame(env);
    if (!frame.ok()) return;
    Method m = find_static(env, activity_class_, "vibrate", "(I)V");
    if (!m) return;
    env->CallStaticVoidMethod(m.cls, m.id, jint(ms));
    report_throw(env, "vibrate");
}

std::string JniHost::show_level_call(int which) {
    EnvScope scope(vm_);
    JNIEnv* env = scope.get();
    if (!env) return "";
    LocalFrame frame(env);
    if (!frame.ok()) return "";
    Method m = find_static(env, activity_class_, "Show_Level_call", "(I)Ljava/lang/String;");
    if (!m) return "";
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(m.cls, m.id, jint(which)));
    // Checked before answer is looked at, since the result of a call that threw means nothing. A
    // null answer without an exception is a separate case and also gives the empty text.
    if (clear_exception(env)) {
        vl::log_line("host: Show_Level_call threw; answering empty");
        return "";
    }
    if (!answer) return "";
    const char* chars = env->GetStringUTFChars(answer, nullptr);
    if (!chars) {
        clear_exception(env);
        return "";
    }
    // The length is in bytes of the UTF form, not in characters. The copy has to be made before
    // the release, after which chars is no longer valid.
    std::string out(chars, size_t(env->GetStringUTFLength(answer)));
    env->ReleaseStringUTFChars(answer, chars);
    return out;
}

bool JniHost::is_connected_to_internet() {
    EnvScope scope(vm_);
    JNIEnv* env = scope.get();
    if (!env) return false;
    LocalFrame frame(env);
    if (!frame.ok()) return false;
    Method m = find_static(env, connectivity_class_, "isConnectedToInternet", "()Z");
    if (!m) return false;
    jboolean online = env->CallStaticBooleanMethod(m.cls, m.id);
    if (clear_exception(env)) {
        vl::log_line("host: isConnectedToInternet threw; taken as offline");
        return false;
    }
    return online == JNI_TRUE;
}

// The ad SDK's thread enters here. No C++ exception may cross into the VM.
extern "C" {

JNIEXPORT void JNICALL Java_org_velorin_game_RewardBridge_onRewardAdLoaded(JNIEnv*, jclass) {
    try {
        reward_event_loaded();
    } catch (...) {
    }
}

JNIEXPORT void JNICALL Java_org_velorin_game_RewardBridge_onRewardAdFailedToLoad(JNIEnv*, jclass) {
    try {
        reward_event_failed();
    } catch (...) {
    }
}

JNIEXPORT void JNICALL Java_org_velorin_game_RewardBridge_onUserEarnedReward(JNIEnv*, jclass) {
    try {
        reward_event_earned();
    } catch (...) {
    }
}

}  // extern "C"

bool register_reward_natives(JNIEnv* env, const char* class_path) {
    if (!env) return false;
    jclass cls = env->FindClass(class_path);
    if (!cls) {
        clear_exception(env);
        vl::logf("host: no class %s for the reward events", class_path);
        return false;
    }
    // The names and signatures must match the Java declarations exactly: "()V" is no arguments and
    // no result. The casts are there because some jni.h versions declare these fields as plain
    // char*.
    JNINativeMethod methods[] = {
        {const_cast<char*>("onRewardAdLoaded"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_velorin_game_RewardBridge_onRewardAdLoaded)},
        {const_cast<char*>("onRewardAdFailedToLoad"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_velorin_game_RewardBridge_onRewardAdFailedToLoad)},
        {const_cast<char*>("onUserEarnedReward"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_velorin_game_RewardBridge_onUserEarnedReward)},
    };
    // The count must follow the length of the table above.
    bool ok = env->RegisterNatives(cls, methods, 3) == JNI_OK;
    if (!ok) clear_exception(env);
    // There is no LocalFrame here, as the caller supplies the env, so the class reference is
    // dropped by hand.
    env->DeleteLocalRef(cls);
    return ok;
}
