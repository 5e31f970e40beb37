/*
 * Drives the calls of BridgeClass and InternetStatus and checks what reaches the ad SDK, the host
 * channel, the log and the trace file. The Bridge fixture installs two recording fakes before each
 * test and takes them out afterwards, since the bridge finds them through set_ad_sdk and
 * set_host_channel and not through arguments. A test makes bridge calls and then compares a fake's
 * list of strings, so the order of requests counts as well as their content. The trace tests open
 * a trace, make the calls, close it and only then read the file back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/url_opener.h"
#include "shell/BridgeClass.h"
#include "tests/common/temp_dir.h"

namespace {

// Requests leave a line of text in calls, with their arguments. The two queries answer from icon
// and banner and leave no line, so reading them cannot disturb an expected list.
struct RecordingSdk : AdSdk {
    std::vector<std::string> calls;
    bool icon = false;
    int banner = 0;
    void show_interstitial() override { calls.push_back("show_interstitial"); }
    void show_rewarded() override { calls.push_back("show_rewarded"); }
    void hide_banner() override { calls.push_back("hide_banner"); }
    void show_top_banner() override { calls.push_back("show_top_banner"); }
    void show_rect_banner(int p) override { calls.push_back("show_rect_banner " + std::to_string(p)); }
    void hide_rect_banner() override { calls.push_back("hide_rect_banner"); }
    void show_icon_ad(int x, int y, int w, int h) override {
        std::ostringstream s;
        s << "show_icon_ad " << x << " " << y << " " << w << " " << h;
        calls.push_back(s.str());
    }
    void hide_icon_ad() override { calls.push_back("hide_icon_ad"); }
    void show_overlay_ad() override { calls.push_back("show_overlay_ad"); }
    void show_more_apps() override { calls.push_back("show_more_apps"); }
    bool icon_loaded() override { return icon; }
    int banner_height_px() override { return banner; }
};

struct RecordingHost : HostChannel {
    std::vector<std::string> calls;
    std::string answers[2] = {"3,1,2", "true"};
    bool online = true;
    void screen_view_name(const std::string& n) override { calls.push_back("screen " + n); }
    void vibrate(int ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    // Only 0 and 1 index answers; other numbers are still recorded but get an empty string, so the
    // array is not read out of bounds.
    std::string show_level_call(int w) override {
        calls.push_back("level " + std::to_string(w));
        return w == 0 || w == 1 ? answers[w] : "";
    }
    bool is_connected_to_internet() override { return online; }
};

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        set_ad_sdk(&sdk);
        set_host_channel(&host);
        vl::set_log_quiet(true);
        vl::set_log_sink([this](const std::string& l) { log.push_back(l); });
    }
    // The installed pointers and the sink's captured this refer to this fixture, which is
    // destroyed after each test, so all of them must be taken out here.
    void TearDown() override {
        set_ad_sdk(nullptr);
        set_host_channel(nullptr);
        vl::set_log_sink(nullptr);
        vl::set_log_quiet(false);
    }
    RecordingSdk sdk;
    RecordingHost host;
    std::vector<std::string> log;
};

TEST_F(Bridge, AdOperationsSendTheirRequestsInOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        // A plain function pointer fits only operations without arguments; Show_Icon_Ad takes four
        // and has its own test.
        void (*op)();
        V expected;
    } cases[] = {
        {"Show_Admob_FullAd", BridgeClass::Show_Admob_FullAd, V{"show_interstitial"}},
        {"Show_Reward_Ad", BridgeClass::Show_Reward_Ad, V{"show_rewarded"}},
        {"Hide_Banner_Ad", BridgeClass::Hide_Banner_Ad, V{"hide_banner"}},
        {"Show_Top_Banner_Ad", BridgeClass::Show_Top_Banner_Ad, V{"hide_rect_banner", "show_top_banner"}},
        {"Show_Box_Ad", BridgeClass::Show_Box_Ad, V{"show_rect_banner 5", "hide_banner", "hide_icon_ad"}},
        {"Hide_Box_Ad", BridgeClass::Hide_Box_Ad, V{"hide_rect_banner", "show_top_banner"}},
        {"Hide_Banner_Box_Ad", BridgeClass::Hide_Banner_Box_Ad,
         V{"hide_rect_banner", "show_top_banner", "hide_banner"}},
        {"Hide_Icon_Ad", BridgeClass::Hide_Icon_Ad, V{"hide_icon_ad"}},
        {"Show_Overlay_Ad", BridgeClass::Show_Overlay_Ad, V{"show_overlay_ad"}},
        {"MoreGame", BridgeClass::MoreGame, V{"show_more_apps"}},
    };
    for (const Case& c : cases) {
        sdk.calls.clear();
        c.op();
        EXPECT_EQ(sdk.calls, c.expected) << c.name;
    }
    // Ad operations must not spill over into the host channel.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Bridge, IconAdGetsWholeNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y, w, h;
        const char* expected;
    } cases[] = {
        {565.0f, 913.0f, 105.0f, 120.0f, "show_icon_ad 565 913 105 120"},
        {85.9f, 900.5f, 104.99f, 120.01f, "show_icon_ad 85 900 104 120"},
        {-0.7f, -12.5f, 0.2f, 1.0f, "show_icon_ad 0 -12 0 1"},
        {nan, 1e20f, -1e20f, 3.0f, "show_icon_ad 0 2147483647 -2147483648 3"},
    };
    for (const Case& c : cases) {
        sdk.calls.clear();
        BridgeClass::Show_Icon_Ad(c.x, c.y, c.w, c.h);
        // Stops the test when the count is wrong, because the next line reads calls[0].
        ASSERT_EQ(sdk.calls.size(), 1u);
        EXPECT_EQ(sdk.calls[0], c.expected);
    }
}

// From 21 px up the scale is 1 - px / 1136, so 50 px gives about 0.956; 20 px, 0 and negative
// heights leave it at 1. The comparison is exact, so the expected values are worked out in float
// too. Banner_Height passes the raw number on, even -5.
TEST_F(Bridge, ScaleMyViewMakesRoomOnlyForBannersOf21PxOrMore) {
    struct Case {
        int px;
        float expected;
    } cases[] = {{0, 1.0f}, {20, 1.0f}, {21, 1.0f - 21.0f / 1136.0f}, {50, 1.0f - 50.0f / 1136.0f}, {-5, 1.0f}};
    for (const Case& c : cases) {
        sdk.banner = c.px;
        EXPECT_EQ(BridgeClass::scaleMyView(), c.expected) << c.px << " px";
        EXPECT_EQ(BridgeClass::Banner_Height(), c.px);
    }
}

TEST_F(Bridge, HostCallsReachTheChannel) {
    BridgeClass::Screen_Name("LevelScreen");
    BridgeClass::Vibrate(35);
    EXPECT_EQ(BridgeClass::Show_Level_No(0), "3,1,2");
    EXPECT_EQ(BridgeClass::Show_Level_No(1), "true");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"screen LevelScreen", "vibrate 35", "level 0", "level 1"}));

    sdk.icon = true;
    EXPECT_TRUE(BridgeClass::Icon_Loaded());

    EXPECT_TRUE(InternetStatus::hasInternetConnection());
    host.online = false;
    EXPECT_FALSE(InternetStatus::hasInternetConnection());
    std::vector<std::string> connected;
    // The sink receives other log lines as well, so only those starting with the connection text
    // are kept before comparing their order.
    for (auto& l : log)
        if (l.rfind("is connected: ", 0) == 0) connected.push_back(l);
    EXPECT_EQ(connected, (std::vector<std::string>{"is connected: 1", "is connected: 0"}));
}

TEST_F(Bridge, WithNothingInstalledEveryCallIsANoOp) {
    // Undoes what SetUp installed. The fakes still exist, so the empty lists at the end show that
    // no call went through an old pointer.
    set_ad_sdk(nullptr);
    set_host_channel(nullptr);
    BridgeClass::Screen_Name("MainScreen");
    BridgeClass::Vibrate(25);
    BridgeClass::Show_Box_Ad();
    BridgeClass::Hide_Banner_Box_Ad();
    BridgeClass::Show_Icon_Ad(1, 2, 3, 4);
    BridgeClass::Show_Reward_Ad();
    BridgeClass::MoreGame();
    EXPECT_EQ(BridgeClass::Show_Level_No(0), "");
    EXPECT_FALSE(BridgeClass::Icon_Loaded());
    EXPECT_EQ(BridgeClass::Banner_Height(), 0);
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_FALSE(InternetStatus::hasInternetConnection());
    EXPECT_NE(std::find(log.begin(), log.end(), "is connected: 0"), log.end());
    EXPECT_TRUE(sdk.calls.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Bridge, EveryHostCallAndAdRequestIsTracedWithItsArguments) {
    vl::test::Temp_Dir tmp{"velorin-trace"};
    const std::string path = tmp.file("trace.txt");
    ASSERT_TRUE(vl::trace_open(path));
    BridgeClass::Screen_Name("LevelScreen");
    BridgeClass::Vibrate(25);
    BridgeClass::Show_Level_No(1);
    BridgeClass::Show_Box_Ad();
    BridgeClass::Show_Icon_Ad(565, 913, 105, 120);
    InternetStatus::hasInternetConnection();
    // Closing comes before reading, so that no line can still be held in a buffer when the file is
    // opened below.
    vl::trace_close();

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // Each line is "<time> <what>".
        auto sp = l.find(' ');
        // Without a space sp would be npos, and sp + 1 would wrap to 0 and keep the time in the
        // line.
        ASSERT_NE(sp, std::string::npos) << l;
        lines.push_back(l.substr(sp + 1));
    }
    // The single Show_Box_Ad call leaves three lines, one for each request it sends. Calls that
    // return something show the answer after an arrow.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "host Screen_View_Name \"LevelScreen\"",
                         "host vibrate 25",
                         "host Show_Level_call 1 -> \"true\"",
                         "ad show_rect_banner 5",
                         "ad hide_banner",
                         "ad hide_icon_ad",
                         "ad show_icon_ad 565 913 105 120",
                         "host isConnectedToInternet -> 1",
                     }));
}

}  // namespace

// A line break or a quote in a text from outside cannot forge a line or a
// field in the trace: each call is one line, its texts escaped.
TEST_F(Bridge, OutsideTextsCannotForgeTraceLines) {
    // mkstemp writes the unique name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char path[] = "/tmp/velorin_trace_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the name is needed from here on, as trace_open opens the file by its path.
    close(fd);
    ASSERT_TRUE(vl::trace_open(path));
    // The part after the line break looks like a whole trace line. Written raw, it would come back
    // below as an extra entry, "ad show_interstitial".
    host.answers[0] = "1,2\n0.5000 ad show_interstitial";
    BridgeClass::Show_Level_No(0);
    BridgeClass::Screen_Name("Level\"Screen\\\r\n");
    vl::open_url("https://velorin.example/\n0.1000 host vibrate 99");
    vl::trace_close();

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(l.find(' ') + 1));
    unlink(path);
    // Three calls must give exactly three lines. A line break appears as \n, a quote and a
    // backslash each gain a backslash, and a carriage return appears as \x0d.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "host Show_Level_call 0 -> \"1,2\\n0.5000 ad show_interstitial\"",
                         "host Screen_View_Name \"Level\\\"Screen\\\\\\x0d\\n\"",
                         "open_url \"https://velorin.example/\\n0.1000 host vibrate 99\"",
                     }));
}
