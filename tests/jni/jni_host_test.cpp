/*
 * Starts one real Java VM in this process and drives JniHost against Java test classes, then
 * compares the calls that arrived in Java and the answers that came back. JvmEnvironment starts
 * the VM before the first test and leaves it in g_vm and g_env, which the helpers and tests share.
 * A test sets the Java side's answers with configure, calls the host, then reads the Java record
 * through received. The VM's own messages are gathered as they are printed, so a test's TearDown
 * can fail on a JNI warning raised during that test.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/jni/JniHost.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"

namespace {

// A JNIEnv belongs to one thread, so code on another thread must get its own through this pointer.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;  // the main thread's; every test runs on it

// What the VM prints (-Xcheck:jni warnings among it), so a test can fail on it.
std::mutex g_out_mu;
// Grows for the whole process: a test remembers the length at its start and looks only past it.
// Guarded by g_out_mu, since the VM may print from its own threads.
std::string g_vm_output;

// Stands in for vfprintf inside the VM. A message over 2047 characters is kept cut to that length,
// while the returned count is the full length, as vfprintf callers expect.
jint JNICALL capture_vm_output(FILE* stream, const char* fmt, va_list ap) {
    char buf[2048];
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    {
        std::lock_guard<std::mutex> lock(g_out_mu);
        g_vm_output += buf;
    }
    std::fputs(buf, stream);
    return n;
}

// Returns a copy made under the lock, so the caller can search it while the VM goes on printing.
std::string vm_output() {
    std::lock_guard<std::mutex> lock(g_out_mu);
    return g_vm_output;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The options below point into this string, so it must live until JNI_CreateJavaVM has
        // returned.
        std::string cp = std::string("-Djava.class.path=") + JNI_TEST_CLASSPATH;
        JavaVMOption options[] = {
            {const_cast<char*>(cp.c_str()), nullptr},
            // Makes the VM check every JNI call we make: a pending exception
            // ignored or a local reference piling up gets reported.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capture_vm_output)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the VM does not know makes the start fail instead of being dropped, so the
        // tests cannot run without the JNI checks.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK) << "cannot start a JVM";
        g_env = static_cast<JNIEnv*>(env);
        // Binds the reward natives once for the process; the reward tests rely on it and bind
        // nothing themselves.
        ASSERT_TRUE(register_reward_natives(g_env));
    }
};

const char* kRecording = "org/velorin/jnitest/RecordingHost";

// Returns a local reference that the caller deletes, or null. ExceptionDescribe also clears the
// pending exception, so JNI calls are allowed again after a failed lookup.
jclass find_class(const char* path) {
    jclass c = g_env->FindClass(path);
    if (!c) g_env->ExceptionDescribe();
    return c;
}

// Sets what the recording host will answer and starts its record afresh. A null string is passed
// on as Java null. The assertions leave only this function, not the test that called it.
void configure(const char* level_order, const char* box_ads, bool online, bool throwing) {
    jclass c = find_class(kRecording);
    ASSERT_NE(c, nullptr);
    jmethodID m = g_env->GetStaticMethodID(c, "configure", "(Ljava/lang/String;Ljava/lang/String;ZZ)V");
    ASSERT_NE(m, nullptr);
    jstring a = level_order ? g_env->NewStringUTF(level_order) : nullptr;
    jstring b = box_ads ? g_env->NewStringUTF(box_ads) : nullptr;
    g_env->CallStaticVoidMethod(c, m, a, b, jboolean(online), jboolean(throwing));
    ASSERT_FALSE(g_env->ExceptionCheck());
    // The main thread is not inside a Java call here, so no returning frame would free these
    // references; they would pile up from test to test.
    if (a) g_env->DeleteLocalRef(a);
    if (b) g_env->DeleteLocalRef(b);
    g_env->DeleteLocalRef(c);
}

// Calls a static Java method that takes nothing and returns a String. Failures come back as marker
// texts in angle brackets, so a comparison in the test shows what went wrong; a null result also
// reads as "<exception>".
std::string call_string(const char* cls_path, const char* method) {
    jclass c = find_class(cls_path);
    if (!c) return "<no class>";
    jmethodID m = g_env->GetStaticMethodID(c, method, "()Ljava/lang/String;");
    if (!m) {
        g_env->ExceptionClear();
        g_env->DeleteLocalRef(c);
        return "<no method>";
    }
    auto s = static_cast<jstring>(g_env->CallStaticObjectMethod(c, m));
    std::string out = "<exception>";
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
    } else if (s) {
        const char* chars = g_env->GetStringUTFChars(s, nullptr);
        out = chars;
        g_env->ReleaseStringUTFChars(s, chars);
        g_env->DeleteLocalRef(s);
    }
    g_env->DeleteLocalRef(c);
    return out;
}

std::string received() { return call_string(kRecording, "received"); }

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_env, nullptr) << "no JVM";
        // Marks where this test's VM output begins, so an earlier test's warning is not counted
        // again.
        output_before = vm_output().size();
        clear_reward_listener();
        Unlock_Item = false;
    }
    void TearDown() override {
        clear_reward_listener();
        // TearDown runs even when SetUp failed for want of a VM, so the null env must be caught
        // before it is used.
        if (!g_env) return;
        EXPECT_FALSE(g_env->ExceptionCheck()) << "a Java exception was left pending";
        // Cleared after it has been reported, so that one test's exception does not spoil the
        // next.
        g_env->ExceptionClear();
        std::string out = vm_output().substr(output_before);
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
    size_t output_before = 0;
};

TEST_F(JniHostTest, CallsReachTheHostAndAnswersComeBack) {
    // The two bytes at the end of the name are one accented letter in UTF-8, which checks that
    // text beyond ASCII survives both directions.
    configure("3,1,2,4,5,6,7,8,9,10", "Kabinen\xc3\xa9", true, false);
    JniHost host(g_vm, kRecording, kRecording);
    host.screen_view_name("LevelScreen");
    host.vibrate(25);
    EXPECT_EQ(host.show_level_call(0), "3,1,2,4,5,6,7,8,9,10");
    EXPECT_EQ(host.show_level_call(1), "Kabinen\xc3\xa9");
    EXPECT_EQ(host.show_level_call(2), "");  // the host answers null
    EXPECT_TRUE(host.is_connected_to_internet());
    EXPECT_EQ(received(), "screen:LevelScreen;vibrate:25;level:0;level:1;level:2;online;");

    // The record starts again here, so the second expected text holds only the calls made from
    // this point on.
    configure("1,2,3,4,5,6,7,8,9,10", "false", false, false);
    EXPECT_FALSE(host.is_connected_to_internet());

    // Through the bridge, as the game calls it.
    set_host_channel(&host);
    BridgeClass::Vibrate(35);
    EXPECT_EQ(BridgeClass::Show_Level_No(1), "false");
    EXPECT_FALSE(InternetStatus::hasInternetConnection());
    // The channel points at a local object, so it is taken down before host goes out of scope.
    set_host_channel(nullptr);
    EXPECT_EQ(received(), "online;vibrate:35;level:1;online;");
}

// Runs `body` inside a native method called from Java, as the engine's
// frame callback runs on the phone: local references made there would
// stay until it returns.
std::function<void()> g_native_body;

void JNICALL native_run(JNIEnv*, jclass) {
    if (g_native_body) g_native_body();
}

// Binds native_run to the Java method and calls it, so body runs one native frame deep. The body
// travels in a global because a plain JNI function pointer cannot carry captures; it is emptied
// afterwards to drop what it captured.
void run_in_native_frame(std::function<void()> body) {
    jclass c = find_class("org/velorin/jnitest/NativeRunner");
    ASSERT_NE(c, nullptr);
    JNINativeMethod m{const_cast<char*>("run"), const_cast<char*>("()V"), reinterpret_cast<void*>(&native_run)};
    ASSERT_EQ(g_env->RegisterNatives(c, &m, 1), JNI_OK);
    g_native_body = std::move(body);
    g_env->CallStaticVoidMethod(c, g_env->GetStaticMethodID(c, "run", "()V"));
    g_native_body = nullptr;
    EXPECT_FALSE(g_env->ExceptionCheck());
    g_env->DeleteLocalRef(c);
}

// The answer is a C++ copy and holds no Java object. The question about collection has to be asked
// inside the frame: once the frame returns, the VM frees its local references and a leaked one
// would no longer show.
TEST_F(JniHostTest, TheAnswerIsNotHeldAfterTheCall) {
    configure("1,2,3,4,5,6,7,8,9,10", "true", true, false);
    JniHost host(g_vm, kRecording, kRecording);
    std::string answer, collected;
    run_in_native_frame([&] {
        answer = host.show_level_call(0);
        // Still inside the native frame: only a leaked local reference
        // keeps the host's answer object alive now.
        collected = call_string(kRecording, "lastAnswerCollected");
    });
    EXPECT_EQ(answer, "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(collected, "collected");
}

TEST_F(JniHostTest, MissingClassesAndMethodsGiveTheFallbacks) {
    configure("1,2,3,4,5,6,7,8,9,10", "true", true, false);
    struct Case {
        const char* what;
        JniHost host;
    } cases[] = {
        {"wrong signatures", JniHost(g_vm, "org/velorin/jnitest/WrongHost", "org/velorin/jnitest/WrongHost")},
        {"no such class", JniHost(g_vm, "org/velorin/jnitest/NoSuchHost", "org/velorin/jnitest/NoSuchHost")},
        {"the shipping class paths, absent here", JniHost(g_vm)},
        {"no VM", JniHost(nullptr)},
    };
    for (Case& c : cases) {
        c.host.screen_view_name("LevelScreen");
        c.host.vibrate(25);
        EXPECT_EQ(c.host.show_level_call(0), "") << c.what;
        EXPECT_FALSE(c.host.is_connected_to_internet()) << c.what;
        // Checked in each round, since an exception left by one case would upset the JNI calls of
        // the next.
        EXPECT_FALSE(g_env->ExceptionCheck()) << c.what;
    }
    EXPECT_EQ(received(), "");  // nothing reached the recording host
}

TEST_F(JniHostTest, AThrowingHostGivesTheFallbacksAndLeavesNoException) {
    // The last argument makes the host throw. JniHost must clear the exception after each call:
    // with one pending, most JNI functions may not be called. Checking after every call shows
    // which one left it.
    configure("1,2,3,4,5,6,7,8,9,10", "true", true, true);
    JniHost host(g_vm, kRecording, kRecording);
    host.screen_view_name("LevelScreen");
    EXPECT_FALSE(g_env->ExceptionCheck());
    host.vibrate(25);
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_EQ(host.show_level_call(0), "");
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_FALSE(host.is_connected_to_internet());
    EXPECT_FALSE(g_env->ExceptionCheck());
    // The calls did reach Java before it threw.
    EXPECT_EQ(received(), "screen:LevelScreen;vibrate:25;level:0;online;");
}

TEST_F(JniHostTest, AThreadUnknownToTheVmIsAttachedForTheCallOnly) {
    configure("1,2,3,4,5,6,7,8,9,10", "true", true, false);
    JniHost host(g_vm, kRecording, kRecording);
    std::string answer;
    // Starts as the wrong answer, so the check below passes only if GetEnv really reported the
    // thread as detached.
    jint env_after = JNI_OK;
    std::thread t([&] {
        host.vibrate(35);
        answer = host.show_level_call(1);
        void* env = nullptr;
        // Asked on the thread itself, before it ends, because attachment is a property of the
        // calling thread.
        env_after = g_vm->GetEnv(&env, JNI_VERSION_1_6);
    });
    t.join();
    EXPECT_EQ(answer, "true");
    EXPECT_EQ(env_after, JNI_EDETACHED);
    EXPECT_EQ(received(), "vibrate:35;level:1;");
}

// Counts the events. The counters are atomic because the callbacks arrive on a Java thread while
// the test reads on the main one.
struct SceneListener : RewardAdListener {
    std::atomic<int> loaded{0}, failed{0}, earned{0};
    std::thread::id earned_on;
    void onRewardAdLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override { ++failed; }
    void onUserEarnedReward() override {
        // Written before the counter goes up, so a reader that has seen the new count also sees
        // this id.
        earned_on = std::this_thread::get_id();
        ++earned;
        Unlock_Item = true;
    }
};

TEST_F(JniHostTest, RewardEventsFromAJavaThreadReachTheRegisteredListener) {
    SceneListener listener;
    register_reward_listener(&listener);
    // The counts are read straight afterwards, so the firing must be over when this call returns.
    // An empty string means that it went through.
    EXPECT_EQ(call_string("org/velorin/jnitest/RewardFirer", "fireOnNewThread"), "");
    EXPECT_EQ(listener.loaded.load(), 1);
    EXPECT_EQ(listener.failed.load(), 1);
    EXPECT_EQ(listener.earned.load(), 1);
    EXPECT_NE(listener.earned_on, std::this_thread::get_id());
    EXPECT_TRUE(Unlock_Item.load());
}

TEST_F(JniHostTest, RewardEventsFromAJavaThreadWithNoListenerDoNothing) {
    EXPECT_EQ(call_string("org/velorin/jnitest/RewardFirer", "fireOnNewThread"), "");
    EXPECT_FALSE(Unlock_Item.load());

    // The second half: a listener that was registered and then taken away. It is still alive, so
    // an event that wrongly reached it would show in its count.
    SceneListener gone;
    register_reward_listener(&gone);
    clear_reward_listener();
    EXPECT_EQ(call_string("org/velorin/jnitest/RewardFirer", "fireOnNewThread"), "");
    EXPECT_EQ(gone.earned.load(), 0);
    EXPECT_FALSE(Unlock_Item.load());
}

}  // namespace

// For sanitizer builds, also when run by hand: the VM uses SIGSEGV for its
// own null checks and safepoints, and keeps its memory to the end.
extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
// Leaves out leaks whose allocation stack passes through the VM library; leaks elsewhere are still
// reported.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The environment belongs to googletest from here on, which deletes it. It has to be added
    // before the run starts.
    testing::AddGlobalTestEnvironment(new JvmEnvironment);
    return RUN_ALL_TESTS();
}
