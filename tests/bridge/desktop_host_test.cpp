/*
 * Tests the desktop host, which stands in for both the ad SDK and the host channel, and the flags
 * and config file that set it up. Settings flow from arguments or a file into a DesktopConfig,
 * from there into a DesktopHost, and come back out through BridgeClass answers or the host's
 * state(). Ads run on simulated time: nothing closes or pays until update() is given enough
 * seconds. Rewards are then delivered on another thread, so a test calls wait_for_events() or
 * destroys the host before it checks them. The Desktop fixture resets the reward listener,
 * Unlock_Item and the log sink around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/DesktopHost.h"
#include "platform/services/log.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "tests/common/temp_dir.h"

namespace {

// At this step 120 updates make the 2 seconds of an interstitial and 180 the 3 seconds of a
// rewarded ad.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the parser on a main-style argument array and returns what it left, without the program
// name. The parser moves the remaining arguments together and lowers argc, so {"--seed", "3",
// "--offline"} comes back as {"--seed", "3"}.
std::vector<std::string> flags_after(std::vector<std::string> args, DesktopConfig& cfg,
                                     std::vector<std::string>* messages = nullptr) {
    std::vector<std::string> all = {"velorin"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not grow or be destroyed while argv
    // is in use.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = int(all.size());
    auto m = parse_desktop_flags(argc, argv.data(), cfg);
    if (messages) *messages = m;
    // As in main, the shortened array must still end with a null pointer at its new argc.
    EXPECT_EQ(argv[argc], nullptr);
    return std::vector<std::string>(argv.begin() + 1, argv.begin() + argc);
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        vl::set_log_quiet(true);
        vl::set_log_sink([this](const std::string& l) { log.push_back(l); });
        // The listener and Unlock_Item are global and would otherwise carry over from an earlier
        // test.
        clear_reward_listener();
        Unlock_Item = false;
    }
    // Hosts and listeners are locals of the tests and already destroyed by now, so the global
    // pointers to them must be cleared before the next test.
    void TearDown() override {
        clear_reward_listener();
        set_host_channel(nullptr);
        set_ad_sdk(nullptr);
        vl::set_log_sink(nullptr);
        vl::set_log_quiet(false);
    }
    // Looks for the text anywhere in a line, so a test need not know the rest of the message.
    bool logged(const std::string& text) const {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log;
    vl::test::Temp_Dir tmp{"velorin-desktop"};
};

TEST_F(Desktop, FlagsArePickedOutAndTheRestLeft) {
    DesktopConfig cfg;
    auto rest = flags_after({"--headless", "--level-order", "10,9,8,7,6,5,4,3,2,1", "--box-ads", "TRUE", "--offline",
                             "--banner-px", "80", "--seed", "3", "--no-icon-ad", "--privacy-url",
                             "https://example.org/p"},
                            cfg);
    // Arguments the desktop parser does not know stay in their order, together with their values.
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--seed", "3"}));
    EXPECT_EQ(cfg.level_order, "10,9,8,7,6,5,4,3,2,1");
    EXPECT_EQ(cfg.box_ads, "TRUE");  // passed on as given: judging it is the game's job
    EXPECT_FALSE(cfg.online);
    EXPECT_EQ(cfg.banner_px, 80);
    EXPECT_FALSE(cfg.icon_ad);
    EXPECT_EQ(cfg.privacy_url, "https://example.org/p");

    DesktopConfig defaults;
    EXPECT_TRUE(flags_after({}, defaults).empty());
    EXPECT_EQ(defaults.level_order, "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(defaults.box_ads, "false");
    EXPECT_TRUE(defaults.online);
    EXPECT_EQ(defaults.banner_px, 50);
    EXPECT_TRUE(defaults.icon_ad);
    EXPECT_EQ(defaults.privacy_url.rfind("https://", 0), 0u);
}

TEST_F(Desktop, MalformedBannerHeightsGiveTheDefault) {
    for (const char* bad : {"abc", "", "12px", "-3", "99999", "2.5"}) {
        DesktopConfig cfg;
        // Starting from 70 tells the two outcomes apart: a bad value must bring back the default
        // 50, not leave the earlier setting in place.
        cfg.banner_px = 70;
        std::vector<std::string> messages;
        flags_after({"--banner-px", bad}, cfg, &messages);
        EXPECT_EQ(cfg.banner_px, 50) << '"' << bad << '"';
        EXPECT_EQ(messages.size(), 1u) << '"' << bad << '"';
    }
}

// Here --level-order comes last, so nothing follows it to serve as its value. The flag is still
// taken out of the arguments, and the setting keeps its default.
TEST_F(Desktop, AFlagMissingItsValueIsDroppedAndReported) {
    DesktopConfig cfg;
    std::vector<std::string> messages;
    auto rest = flags_after({"--trace", "t.txt", "--level-order"}, cfg, &messages);
    EXPECT_EQ(rest, (std::vector<std::string>{"--trace", "t.txt"}));
    EXPECT_EQ(cfg.level_order, DesktopConfig{}.level_order);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("--level-order"), std::string::npos);
}

TEST_F(Desktop, ConfigFileSetsValuesAndLaterFlagsOverrideIt) {
    // Mixes good lines with faulty ones: spaces around the equals sign and a carriage return at
    // the end are accepted, while a bad number, a bad boolean, a line without an equals sign and
    // an unknown key are each logged and do not stop the lines after them.
    std::string path = tmp.write("desktop.conf",
        "# desktop host\n"
        "level-order = 2,1,3,4,5,6,7,8,9,10\n"
        "box-ads=true\r\n"
        "offline=true\n"
        "banner-px=oops\n"
        "no-icon-ad=maybe\n"
        "privacy-url=https://example.org/privacy\n"
        "just words\n"
        "colour=blue\n");
    DesktopConfig cfg = load_desktop_config_file(path);
    EXPECT_EQ(cfg.level_order, "2,1,3,4,5,6,7,8,9,10");
    EXPECT_EQ(cfg.box_ads, "true");
    // The key is offline but the field is online, so true in the file turns into false here.
    EXPECT_FALSE(cfg.online);
    EXPECT_EQ(cfg.banner_px, 50);
    EXPECT_TRUE(cfg.icon_ad);  // "maybe" is not a boolean
    EXPECT_EQ(cfg.privacy_url, "https://example.org/privacy");
    for (const char* m : {"banner height", "no-icon-ad needs true or false", "not a key=value", "unknown key colour"})
        EXPECT_TRUE(logged(m)) << m;

    DesktopConfig layered;
    // The file says box-ads=true, and the flag after --config replaces it. level_order, which no
    // flag touches, keeps the file's value.
    auto rest = flags_after({"--config", path, "--box-ads", "false"}, layered);
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(layered.box_ads, "false");
    EXPECT_EQ(layered.level_order, "2,1,3,4,5,6,7,8,9,10");
}

TEST_F(Desktop, MissingConfigFileGivesTheDefaults) {
    DesktopConfig cfg = load_desktop_config_file("/nonexistent/velorin/desktop.conf");
    DesktopConfig d;
    EXPECT_EQ(cfg.level_order, d.level_order);
    EXPECT_EQ(cfg.box_ads, d.box_ads);
    EXPECT_EQ(cfg.online, d.online);
    EXPECT_EQ(cfg.banner_px, d.banner_px);
    EXPECT_EQ(cfg.icon_ad, d.icon_ad);
    EXPECT_EQ(cfg.privacy_url, d.privacy_url);
    EXPECT_TRUE(logged("cannot read the config file"));
}

TEST_F(Desktop, HostAnswersComeFromTheConfig) {
    DesktopConfig cfg;
    cfg.level_order = "5,4,3";
    cfg.box_ads = "yes";
    cfg.online = false;
    cfg.icon_ad = false;
    cfg.banner_px = 20;
    DesktopHost host(cfg);
    set_host_channel(&host);
    set_ad_sdk(&host);
    EXPECT_EQ(BridgeClass::Show_Level_No(0), "5,4,3");
    EXPECT_EQ(BridgeClass::Show_Level_No(1), "yes");
    // Only 0 and 1 have an answer in the config; 7 gets an empty string.
    EXPECT_EQ(BridgeClass::Show_Level_No(7), "");
    EXPECT_FALSE(InternetStatus::hasInternetConnection());
    EXPECT_FALSE(BridgeClass::Icon_Loaded());
    // A 20 px banner is one pixel short of the height at which the view starts to shrink.
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);

    BridgeClass::Screen_Name("LevelScreen");
    BridgeClass::Vibrate(25);
    EXPECT_TRUE(logged("screen LevelScreen"));
    EXPECT_TRUE(logged("vibrate 25 ms"));
}

TEST_F(Desktop, BannerBoxAndIconStateFollowTheBridge) {
    DesktopHost host;
    set_ad_sdk(&host);
    // A reference, not a copy, so each check below sees the state after the latest call.
    const AdStandInState& s = host.state();

    BridgeClass::Show_Top_Banner_Ad();
    EXPECT_TRUE(s.banner_shown);
    EXPECT_EQ(s.banner_px, 50);
    BridgeClass::Show_Icon_Ad(565, 913, 105, 120);
    EXPECT_TRUE(s.icon_shown);
    EXPECT_EQ((std::vector<int>{s.icon_x, s.icon_y, s.icon_w, s.icon_h}), (std::vector<int>{565, 913, 105, 120}));

    // The box takes the place of both the banner and the icon. Hiding it brings back the banner
    // alone, and Hide_Banner_Box_Ad then removes that too.
    BridgeClass::Show_Box_Ad();
    EXPECT_TRUE(s.rect_shown);
    EXPECT_EQ(s.rect_position, 5);
    EXPECT_FALSE(s.banner_shown);
    EXPECT_FALSE(s.icon_shown);

    BridgeClass::Hide_Box_Ad();
    EXPECT_FALSE(s.rect_shown);
    EXPECT_TRUE(s.banner_shown);
    BridgeClass::Hide_Banner_Box_Ad();
    EXPECT_FALSE(s.rect_shown);
    EXPECT_FALSE(s.banner_shown);

    BridgeClass::MoreGame();
    EXPECT_EQ(s.more_apps_pages, 1);
    EXPECT_TRUE(logged("more-apps page"));

    // With a banner height of 0 and icons turned off, the show requests are accepted but must not
    // mark anything as shown.
    DesktopConfig no_ads;
    no_ads.icon_ad = false;
    no_ads.banner_px = 0;
    DesktopHost bare(no_ads);
    set_ad_sdk(&bare);
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Show_Icon_Ad(85, 913, 105, 120);
    EXPECT_FALSE(bare.state().banner_shown);
    EXPECT_FALSE(bare.state().icon_shown);
}

TEST_F(Desktop, InterstitialClosesAfterTwoSecondsOrOnATap) {
    DesktopHost host;
    EXPECT_FALSE(host.tap());  // nothing showing: the game gets the tap
    host.show_interstitial();
    // 119 frames are about 1.98 seconds, so the ad must still be up; the next frame completes the
    // 2 seconds and closes it.
    for (int i = 0; i < 119; ++i) host.update(kFrame);
    EXPECT_TRUE(host.state().interstitial_shown);
    host.update(kFrame);
    EXPECT_FALSE(host.state().interstitial_shown);

    host.show_interstitial();
    host.update(1.0f);
    // True means the ad took the tap and the game must not see it. The ad is then gone, so the
    // following tap returns false.
    EXPECT_TRUE(host.tap());
    EXPECT_FALSE(host.state().interstitial_shown);
    EXPECT_FALSE(host.tap());
}

// Events arrive on the host's thread while the test reads from its own, hence the atomics. The
// plain earned_on is written before earned is raised, so it may be read once earned has been seen
// to change.
struct ThreadRecordingListener : RewardAdListener {
    std::atomic<int> loaded{0}, earned{0};
    std::thread::id earned_on;
    void onRewardAdLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {
        earned_on = std::this_thread::get_id();
        ++earned;
        Unlock_Item = true;
    }
};

TEST_F(Desktop, RewardedAdPaysOutFromAnotherThreadAfterThreeSeconds) {
    ThreadRecordingListener listener;
    register_reward_listener(&listener);
    DesktopHost host;
    set_ad_sdk(&host);
    BridgeClass::Show_Reward_Ad();
    EXPECT_TRUE(host.state().rewarded_shown);
    EXPECT_TRUE(host.tap());  // it covers the game, but cannot be skipped
    EXPECT_TRUE(host.state().rewarded_shown);

    for (int i = 0; i < 179; ++i) host.update(kFrame);
    // Lets queued events finish first, so that the missing reward is a real result and not just a
    // late delivery. The loaded event has already arrived by this point.
    host.wait_for_events();
    EXPECT_FALSE(Unlock_Item.load());
    EXPECT_EQ(listener.loaded.load(), 1);
    EXPECT_TRUE(host.state().rewarded_shown);

    // Frame 180 completes the 3 seconds. The state changes within update(), but the listener is
    // called from the other thread, which is why the reward is checked only after the wait.
    host.update(kFrame);
    EXPECT_FALSE(host.state().rewarded_shown);
    EXPECT_EQ(host.state().rewards_paid, 1);
    host.wait_for_events();
    EXPECT_TRUE(Unlock_Item.load());
    EXPECT_EQ(listener.earned.load(), 1);
    EXPECT_NE(listener.earned_on, std::this_thread::get_id());

    host.update(5.0f);  // paid once only
    host.wait_for_events();
    EXPECT_EQ(listener.earned.load(), 1);
}

TEST_F(Desktop, RewardWithNoListenerIsHarmlessAndShutdownDeliversWhatIsPending) {
    {
        DesktopHost host;
        host.show_rewarded();
        host.update(3.0f);
        host.wait_for_events();
    }
    // The listener is what sets Unlock_Item, so a payout that finds none registered leaves it
    // false.
    EXPECT_FALSE(Unlock_Item.load());

    // Declared outside the block so that it outlives the host, whose destructor may still call it.
    ThreadRecordingListener listener;
    register_reward_listener(&listener);
    {
        DesktopHost host;
        host.show_rewarded();
        // There is no wait here on purpose: leaving the block must itself deliver the reward
        // before the checks below run.
        host.update(3.0f);
    }  // destroyed with the payout possibly still queued
    EXPECT_EQ(listener.earned.load(), 1);
    EXPECT_TRUE(Unlock_Item.load());
}

}  // namespace

// What a program must stop for: a config it cannot read (missing, a folder,
// one endless line) and a banner height out of range, in a file or a flag.
TEST_F(Desktop, UnreadableConfigsAndOutOfRangeNumbersAreErrors) {
    // The key and equals sign take 12 characters, so this line is 10012 bytes long, well over the
    // limit of 4096.
    const std::string long_line = tmp.write("long.conf", "level-order=" + std::string(10000, '1') + "\n");
    const std::string bad_banner = tmp.write("banner.conf", "banner-px=99999\n");
    const std::string good = tmp.write("good.conf", "banner-px=80\ncolour=blue\n");
    // The /dev/zero case has neither a line break nor an end, so reading it stops only because of
    // the limit on line length.
    struct Case {
        std::vector<std::string> flags;
        const char* says;  // nullptr: no error
    } cases[] = {
        {{"--config", "/tmp"}, "it is a folder"},
        {{"--config", "/dev/zero"}, "longer than 4096 bytes"},
        {{"--config", long_line}, "line 1 is longer than 4096 bytes"},
        {{"--config", "/nonexistent/velorin.conf"}, "cannot read the config file /nonexistent/velorin.conf"},
        {{"--config", bad_banner}, "banner height \"99999\""},
        {{"--banner-px", "-3"}, "banner height \"-3\""},
        {{"--config", good}, nullptr},
    };
    for (const Case& c : cases) {
        DesktopConfig cfg;
        // The parser gets a copy it can change, since c is const and its flags are still needed
        // for the failure messages.
        std::vector<std::string> args = c.flags;
        std::string error;
        parse_desktop_flags(args, cfg, &error);
        if (!c.says) {
            EXPECT_EQ(error, "") << c.flags.back();
            // The unknown key in good.conf is not an error, and the banner height beside it still
            // takes effect.
            EXPECT_EQ(cfg.banner_px, 80);
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.flags.back() << ": " << error;
        }
    }
}
