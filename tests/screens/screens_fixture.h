#pragma once
// A headless game with a recording host, fresh settings and a small
// activity scene that the level table can start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/frame_driver.h"
#include "platform/scene/scene.h"
#include "shell/HostChannel.h"
#include "tests/common/temp_dir.h"

class Setting_Panel;

struct Fake_Host : HostChannel, AdSdk {
    std::vector<std::string> calls;
    std::string level_order = "1,2,3,4,5,6,7,8,9,10";
    std::string box_ads = "false";
    bool online = false;
    bool icon = true;
    int banner = 50;

    void screen_view_name(const std::string& n) override { calls.push_back("screen " + n); }
    void vibrate(int ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    std::string show_level_call(int which) override { return which == 0 ? level_order : which == 1 ? box_ads : ""; }
    bool is_connected_to_internet() override { return online; }
    void show_interstitial() override { calls.push_back("interstitial"); }
    void show_rewarded() override { calls.push_back("rewarded"); }
    void hide_banner() override { calls.push_back("hide_banner"); }
    void show_top_banner() override { calls.push_back("top_banner"); }
    void show_rect_banner(int code) override { calls.push_back("rect " + std::to_string(code)); }
    void hide_rect_banner() override { calls.push_back("hide_rect"); }
    void show_icon_ad(int x, int y, int w, int h) override {
        calls.push_back("icon " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                        std::to_string(h));
    }
    void hide_icon_ad() override { calls.push_back("hide_icon"); }
    void show_overlay_ad() override { calls.push_back("overlay_ad"); }
    void show_more_apps() override { calls.push_back("more_apps"); }
    bool icon_loaded() override { return icon; }
    int banner_height_px() override { return banner; }

    int count(const std::string& call) const;
};

// What an activity does with its overlay, and nothing else.
class Test_Activity : public vl::Layer {
public:
    static Test_Activity* create();
    bool init() override;
    const char* class_name() const override { return "Test_Activity"; }
    Setting_Panel* STN = nullptr;
    int Level = 0;  // Selected_Level when it was made
};
// Scenes made so far, newest last.
extern std::vector<int> g_made_levels;
vl::Scene* Make_Test_Activity();

class Screens : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void frames(int n) { driver.frames(n); }
    void advance(double s) { driver.advance(s); }
    void tap(vl::Vec2 p) { driver.tap(p); }
    void tap(const vl::Node* n) { tap(centre(n)); }
    void back() { driver.back(); }

    static vl::Vec2 centre(const vl::Node* n);
    // The running (or incoming) scene's main layer, as T, or null.
    template <class T>
    static T* shown() {
        return dynamic_cast<T*>(shown_layer());
    }
    static vl::Node* shown_layer();
    static std::string scene_name();
    // Runs frames until the named scene runs settled, or the time is up.
    bool wait_for(const std::string& name, double seconds);
    // How often an effect was asked for.
    static int played(const std::string& file);

    // Starts `Selected_Level` = level with the test scene behind it and lets it settle.
    Test_Activity* start_activity(int level);

    Fake_Host host;
    vl::FrameDriver driver;
    vl::test::Temp_Dir tmp{"velorin-screens"};
    const std::string dir = tmp.path();
    std::vector<std::string> log;
};
