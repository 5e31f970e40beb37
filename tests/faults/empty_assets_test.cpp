// The game with an empty asset folder: no picture, sound, particle file or
// font at all. Every scene is opened through the level registry (with no
// pictures nothing can be touched on the way in), and a monkey minute of
// random input runs over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "activities/food/Coldrink_View.h"
#include "activities/food/IceCream_View.h"
#include "activities/food/Sandwich_View.h"
#include "activities/ground/Wire_Connection.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/services/assets.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/Minigame_LevelScreen.h"
#include "shell/Globals.h"
#include "tests/common/temp_dir.h"
#include "tests/monkey/monkey.h"

using namespace vl;

namespace {

// The scene under the sub-scene, settled, and then the sub-scene as its
// way in would start it: pushed over a scene, or started by the chooser.
template <const char* Under, Level_Scene_Factory (*Make)(), bool Push>
bool start_over(play::Game& g) {
    if (!g.wait_for_scene(Under, 25)) return false;
    Level_Scene_Factory make = Make();
    if (!make) return false;
    Scene* next = Transition::create(Transition::Style::FadeUp, 0.5f, make());
    if (Push) Director::instance().push_scene(next);
    else Director::instance().replace_scene(next);
    return true;
}

constexpr char kExterior[] = "Outdoor_Cleaning_View", kPlane[] = "Plane_View", kChooser[] = "Minigame_LevelScreen";
Level_Scene_Factory wires() { return &Wire_Connection::createScene; }
Level_Scene_Factory sandwich() { return &Sandwich_View::createScene; }
Level_Scene_Factory cold_drink() { return &Coldrink_View::createScene; }
Level_Scene_Factory ice_cream() { return &IceCream_View::createScene; }
Level_Scene_Factory parking() { return Minigame_Scene(1); }
Level_Scene_Factory coins() { return Minigame_Scene(2); }

// The registry's way into each sub-scene, in place of the touches.
monkey::Way_In direct_way_in(const std::string& scene) {
    if (scene == "Wire_Connection") return &start_over<kExterior, wires, true>;
    if (scene == "Sandwich_View") return &start_over<kPlane, sandwich, true>;
    if (scene == "Coldrink_View") return &start_over<kPlane, cold_drink, true>;
    if (scene == "IceCream_View") return &start_over<kPlane, ice_cream, true>;
    if (scene == "Parking_View") return &start_over<kChooser, parking, false>;
    if (scene == "Coin_Collect") return &start_over<kChooser, coins, false>;
    return nullptr;
}

class Empty_Assets : public ::testing::TestWithParam<monkey::Monkey_Row> {};

TEST_P(Empty_Assets, EverySceneOpensAndSurvivesAMonkeyMinute) {
    ASSERT_TRUE(play::first_game_in_process());
    test::Temp_Dir empty{"velorin-no-pack"};
    Assets::set_search_path({empty.path()});
    Assets::reset_missing();
    play::Boot boot;
    boot.seed = 21;
    play::Game g(boot);

    monkey::Monkey_Row row = GetParam();
    if (row.way_in) {
        row.way_in = direct_way_in(row.scene);
        ASSERT_NE(row.way_in, nullptr) << "no way into " << row.scene << " through the registry";
    }
    // As the monkey starts a scene afresh: the registry's factory.
    auto& d = Director::instance();
    d.reset();
    Selected_Level = std::max(row.level, 0);
    Level_Scene_Factory make = monkey::scene_factory(row);
    ASSERT_NE(make, nullptr) << "level " << row.level << " has no scene";
    d.run_with_scene(make());
    if (row.way_in) {
        ASSERT_TRUE(row.way_in(g)) << "running: " << running_scene_name();
    }
    ASSERT_TRUE(g.wait_for_scene(row.scene, 25)) << "running: " << running_scene_name();

    monkey::Monkey m(g, row, 21, 60 * 60);
    m.run();
    // The monkey tells an open popup by its picture, and here every
    // popup is drawn at no size. Instead: with nothing to see, the back key
    // still closes whatever popup the child opened.
    std::string all;
    for (auto& f : m.failures())
        if (f.rfind("PopupOpen set with no popup open", 0) != 0) all += "\n  " + f;
    EXPECT_TRUE(all.empty()) << all;
    for (int i = 0; i < 2 && PopupOpen; ++i) {
        g.driver().back();
        g.driver().advance(2.5);  // the back key takes one press in 2 s
    }
    EXPECT_FALSE(PopupOpen) << "a popup that the back key does not close";
    EXPECT_GT(m.events(), 30);
    // It really ran without its pack.
    EXPECT_GT(Assets::missing_count(), 0u);
    std::printf("%s: %ld events, %d re-entries, %zu assets missing\n", row.scene, m.events(), m.reentries(),
                Assets::missing_count());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Empty_Assets, ::testing::ValuesIn(monkey::kScenes),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
