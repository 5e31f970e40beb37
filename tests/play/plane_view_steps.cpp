#include "tests/play/plane_view_steps.h"

#include <gtest/gtest.h>

#include <functional>

#include "activities/food/Coldrink_View.h"
#include "activities/food/Sandwich_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace makers {

namespace {
// Still, shown, and the maker takes touches.
bool ready(const Node* n) { return n && drawn(n) && !play::busy(n) && play::input_on(); }

// A piece carried from `from` until the finger stands on `to`, frame by
// frame; the time `landed` first held, or -1.
double carry(play::Game& g, Vec2 from, Vec2 to, const std::function<bool()>& landed) {
    g.press(from);
    double at = -1;
    const int n = 24;
    for (int i = 1; i <= n; ++i) {
        g.driver().move(from + (to - from) * (float(i) / float(n)));
        g.driver().frames(1);
        if (at < 0 && landed()) at = Director::instance().time();
    }
    g.release(to);
    return at;
}
}  // namespace

double Last_Drop = -1;

Pour_Maker* pour_maker() { return kit::scene_of<Pour_Maker>(); }
Sandwich_View* sandwich() { return kit::scene_of<Sandwich_View>(); }

bool push(play::Game& g, Scene* (*make)(), const std::string& name) {
    Director::instance().push_scene(Transition::create(Transition::Style::FadeUp, 0.5f, make()));
    return g.wait_for_scene(name, 3);
}

void set_the_glass(play::Game& g) {
    Pour_Maker* m = pour_maker();
    ASSERT_NE(m, nullptr) << running_scene_name();
    ASSERT_TRUE(g.wait_until([m] { return m->step() == 0 && ready(m->holder()); }, 3)) << dump_running_scene_json();
    Last_Drop = carry(g, centre(m->holder()), centre(m->glass_place()), [m] { return m->glass_place()->tag() == 1; });
    ASSERT_GE(Last_Drop, 0) << "the glass was not set";
}

void flip_the_switch(play::Game& g, int step) {
    Pour_Maker* m = pour_maker();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(g.wait_until([m, step] { return m->step() == step && play::input_on(); }, 5)) << "step " << step;
    int tag = m->machine_switch()->tag();
    g.driver().down(centre(m->machine_switch()));
    g.driver().frames(1);
    Last_Drop = Director::instance().time();
    g.release(centre(m->machine_switch()));
    ASSERT_NE(m->machine_switch()->tag(), tag) << "the switch did not react";
}

void carry_the_full_glass_back(play::Game& g) {
    Pour_Maker* m = pour_maker();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(g.wait_until([m] { return m->step() == 3 && play::input_on(); }, 3));
    Last_Drop = carry(g, centre(m->glass_place()), centre(m->holder()), [m] { return m->holder()->tag() == 1; });
    ASSERT_GE(Last_Drop, 0) << "the full glass was not taken back";
}

void add_ingredient(play::Game& g, int step) {
    Sandwich_View* s = sandwich();
    ASSERT_NE(s, nullptr);
    bool slices = step == 2 || step == 3 || step == 5;
    for (int k = 1; k <= (slices ? Sandwich_View::kSlices : 1); ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        Sprite* small = slices ? s->small_slice(step, k)
                        : step <= 1 ? s->small_bread(step + 1)
                        : step == 4 ? s->small_cabbage()
                                    : s->small_top();
        Sprite* big = slices ? s->slot(step, k)
                      : step <= 1 ? s->big_bread(step + 1)
                      : step == 4 ? s->big_cabbage()
                                  : s->big_top();
        ASSERT_TRUE(g.wait_until([&] { return s->step() == step && ready(small) && !play::busy(s->tray()); }, 3))
            << dump_running_scene_json();
        // A slice rides 25 points above the finger.
        Vec2 to = centre(big) - Vec2{0, slices ? 25.0f : 0.0f};
        Last_Drop = carry(g, centre(small), to, [big] { return big->tag() == 1; });
        ASSERT_GE(Last_Drop, 0) << "ingredient " << step << " was not placed";
    }
}

void make_the_cold_drink(play::Game& g) {
    set_the_glass(g);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 1);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 2);
    if (!testing::Test::HasFatalFailure()) carry_the_full_glass_back(g);
}

void make_the_ice_cream(play::Game& g) {
    set_the_glass(g);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 1);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 2);
}

void make_the_sandwich(play::Game& g) {
    for (int step = 0; step <= 6 && !testing::Test::HasFatalFailure(); ++step) {
        SCOPED_TRACE("ingredient " + std::to_string(step));
        add_ingredient(g, step);
    }
}

void wait_for_the_pop(play::Game& g, const std::string& under) {
    ASSERT_TRUE(g.wait_until([&] { return running_scene_name() == under && !Director::instance().in_transition(); }, 6))
        << running_scene_name();
}

void leave_through_the_overlay(play::Game& g) {
    Node* level = nullptr;
    ASSERT_TRUE(g.wait_until([&] { return (level = play::find_shown("BT_Level.png")) && play::input_on(); }, 3));
    g.driver().tap(centre(level));
    Node* yes = nullptr;
    ASSERT_TRUE(g.wait_until([&] { return (yes = play::find_shown("BT_YES.png")) && !play::busy(play::find_shown("BT_EXIT_POPUP.png")) &&
                   play::input_on(); }, 3))
        << "no exit popup";
    g.driver().tap(centre(yes));
    ASSERT_TRUE(g.wait_for_scene("LevelScreen", 5)) << running_scene_name();
}

void Maker_Test::open(Scene* (*make)(), const std::string& name) {
    ASSERT_TRUE(play::first_game_in_process());
    game_ = std::make_unique<play::Game>(play::Boot{.seed = 7});
    ASSERT_TRUE(game_->open_level_map());
    Selected_Level = 10;  // as level 10 would have set it
    ASSERT_TRUE(push(*game_, make, name)) << running_scene_name();
}

}  // namespace makers
