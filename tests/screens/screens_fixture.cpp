/*
 * Puts the process-wide state of the game into a known start before a test and lets the test drive
 * it frame by frame. SetUp resets the director, points the settings at the test's own folder and
 * sends log lines and host calls into the fixture. The level table then starts Make_Test_Activity,
 * whose layer notes in g_made_levels which level it was made for. TearDown unhooks the fixture
 * from those globals before its members go.
 */
#include "tests/screens/screens_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/services/url_opener.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Scene_Kit.h"
#include "shell/Globals.h"

using namespace vl;

std::vector<int> g_made_levels;

// Compares whole strings, arguments included: "icon 320 713 105 120" counts, a bare "icon" would
// not.
int Fake_Host::count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

Test_Activity* Test_Activity::create() { return make_node<Test_Activity>(); }

bool Test_Activity::init() {
    if (!Layer::init()) return false;
    // A copy, since Selected_Level goes back to 0 when the activity is left for the map.
    Level = Selected_Level;
    g_made_levels.push_back(Level);
    Direction = 1;
    STN = Setting_Panel::create();
    add_child(STN, 3);
    set_scale(Max_ScaleX, Max_ScaleY);
    // Undoes the layer's scale for the overlay: at 1.25 the child gets 0.8, and 1.25 * 0.8 = 1.
    STN->set_scale(1 / Max_ScaleX, 1 / Max_ScaleY);
    return true;
}

Scene* Make_Test_Activity() {
    Scene* s = Scene::create();
    s->add_child(Test_Activity::create());
    return s;
}

void Screens::SetUp() {
    auto& d = Director::instance();
    d.reset();
    d.set_window_size({640, 1136});
    d.set_design_size({640, 1136});
    // Comes before the writes below, so they land in the temporary folder.
    Settings::set_folder(dir);
    auto& store = Settings::instance();
    store.set_bool(KEY_First_Time, true);
    store.set_bool(KEY_SoundOn, true);
    store.set_bool(KEY_MusicOn, true);
    store.flush();
    random_seed(7);
    set_url_opener_dry_run(true);
    set_log_quiet(true);
    set_log_sink([this](const std::string& l) { log.push_back(l); });
    set_host_channel(&host);
    set_ad_sdk(&host);
    Audio::instance().set_effects_volume(1.0f);
    Audio::instance().set_background_music_volume(0.05f);
    Audio::instance().clear_records();

    // The globals as the process starts with them.
    Max_ScaleX = Max_ScaleY = 1;
    Max_Gap_WIDTH = Max_Gap_HEIGHT = 0;
    Direction = 1;
    Selected_Level = 1;
    Click_LVL = 0;
    for (auto& s : LVL_Value) s.clear();
    IS_LEVEL_NEXT = 0;
    First_Time_Enter = false;
    Second_CNT = 120;
    PopupOpen = false;
    ICON_BOX_ADS = "false";
    g_made_levels.clear();
    // Filled again for each test, because some replace an entry or set it to null.
    for (int l = 1; l <= 10; ++l) Register_Level_Scene(l, &Make_Test_Activity);
}

void Screens::TearDown() {
    Director::instance().reset();
    set_host_channel(nullptr);
    set_ad_sdk(nullptr);
    set_log_sink(nullptr);
    Settings::set_folder("");
}

Vec2 Screens::centre(const Node* n) {
    Rect b = n->world_bounding_box();
    return {b.mid_x(), b.mid_y()};
}

Node* Screens::shown_layer() { return kit::shown_layer(); }

std::string Screens::scene_name() { return running_scene_name(); }

// Checks before each frame, so a scene already settled costs none; 2 seconds allow at most 120
// frames. Input must be on too, or a tap right after would be lost.
bool Screens::wait_for(const std::string& name, double seconds) {
    auto& d = Director::instance();
    auto settled = [&] { return scene_name() == name && !d.in_transition() && d.events().enabled(); };
    for (int i = 0; i < int(seconds * 60) && !settled(); ++i) frames(1);
    return settled();
}

int Screens::played(const std::string& file) {
    int n = 0;
    for (const auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) ++n;
    return n;
}

Test_Activity* Screens::start_activity(int level) {
    Selected_Level = level;
    Common_ReplaceScene();
    frames(1);  // the change takes effect on the next frame
    if (!wait_for("Test_Activity", 2)) return nullptr;
    return shown<Test_Activity>();
}
