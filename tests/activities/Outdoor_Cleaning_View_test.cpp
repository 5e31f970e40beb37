// The exterior wash's edge cases, each reached as a child reaches it: by
// playing the steps before it through touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "activities/ground/Outdoor_Cleaning_View.h"
#include "platform/runtime/director.h"
#include "platform/scene/node.h"
#include "tests/play/outdoor_cleaning_view_steps.h"
#include "tests/play/play_helper.h"

namespace {

using namespace vl;
using namespace exterior;
using play::centre;
using play::count_effect;

class Exterior_Edges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play::first_game_in_process());
        g_ = std::make_unique<play::Game>(play::Boot{.seed = 7});
        p_ = std::make_unique<Player>(Player{*g_});
    }
    // From the title screen to the point where step s's tool is offered.
    void reach(int s) { ASSERT_TRUE(p().start_level() && p().play_to(s)); }

    play::Game& g() { return *g_; }
    Player& p() { return *p_; }

    std::unique_ptr<play::Game> g_;
    std::unique_ptr<Player> p_;
};

TEST_F(Exterior_Edges, TouchesDuringTheOpeningDoNothing) {
    ASSERT_TRUE(p().start_level());
    ASSERT_TRUE(g().wait_until([] { return effect_time("PlanRun.mp3") >= 0; }, 10));
    const double plan_run = effect_time("PlanRun.mp3");  // 0.5 s after creation
    for (double at : {0.5, 4.0, 8.5}) {
        g().driver().advance(plan_run + at - Director::instance().time());
        EXPECT_FALSE(play::input_on()) << at;
        g().driver().tap({127, 85});  // where thumbnail 1 will be
        EXPECT_FALSE(scene()->busy()) << at;
    }
    ASSERT_TRUE(g().wait_until([] { return offered(1); }, 3));
    EXPECT_NEAR(Director::instance().time() - plan_run, 9.1, 0.05);  // the first hint, 9.6 s after creation
}

// The grab puts the machine right under the finger, even near the top of
// its box; only a drag keeps it at 560 or below.
TEST_F(Exterior_Edges, TheMachineGrabbedHighIsCappedOnlyOnTheDrag) {
    ASSERT_NO_FATAL_FAILURE(reach(2));
    Node* machine = own("ODCV_Machine.png");
    Rect box = machine->world_bounding_box();
    const Vec2 at{box.mid_x(), box.max_y() - 5};
    ASSERT_GT(at.y, 560);
    p().press(at);
    ASSERT_TRUE(scene()->busy());
    EXPECT_NEAR(play::distance(machine->position(), machine->parent()->convert_to_node_space(at)), 0, 0.01f);
    p().go(at + Vec2{-20, 10}, 0);
    EXPECT_NEAR(machine->position().y, 560, 0.01f);
    p().go({300, 300}, 0);
    EXPECT_NEAR(machine->position().y, 300, 0.01f);
}

// Let go, the machine rolls home; a grab on its way is ignored, as a touch
// on a tool flying home is. Grabbed at home, it stays under the finger.
TEST_F(Exterior_Edges, TheMachineRollingHomeCannotBeGrabbed) {
    ASSERT_NO_FATAL_FAILURE(reach(2));
    Node* machine = own("ODCV_Machine.png");
    p().press(centre(machine));
    p().go({300, 300}, 0.6);  // till the bar is in
    p().lift();
    g().driver().frames(3);
    ASSERT_GT(play::distance(machine->position(), {450, 543}), 10);
    p().press(centre(machine));
    EXPECT_FALSE(scene()->busy());
    p().lift();
    ASSERT_TRUE(g().wait_until([] { return arrow_shown(); }, 1));
    p().press(centre(machine));
    ASSERT_TRUE(scene()->busy());
    p().go({300, 300}, 0.1);
    g().driver().advance(0.5);
    EXPECT_NEAR(play::distance(machine->position(), {300, 300}), 0, 0.01f);
    // The arrow still points at the dirt, not back at the machine.
    Node* arrow = play::find_shown("Arrow_Indication.png");
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->position().x, own("ODCV_Dirt_1.png")->position().x, 1);
}

// 51 hits build the foam up and fill the bar; the step ends on the move
// after. Rinsing takes 51 more, on a washer that only runs along its rail.
TEST_F(Exterior_Edges, SoapingTakes51HitsAndRinsing51More) {
    ASSERT_NO_FATAL_FAILURE(reach(3));
    Node* foam = own("ODCV_Bubble.png");
    ASSERT_TRUE(p().pick(3));
    p().go({300, 300});  // below the plane: no hit on the way
    ASSERT_EQ(foam->opacity(), 0);
    p().go(centre(foam), 0);
    g().driver().frames(1);
    for (int i = 0; foam->opacity() < 250 && i < 60; ++i) p().stroke({i % 2 ? 6.0f : -6.0f, 0});
    EXPECT_EQ(foam->opacity(), 250);
    EXPECT_LT(fill(), 99.99f);
    p().stroke({6, 0});
    EXPECT_EQ(foam->opacity(), 255);
    EXPECT_EQ(foam->tag(), 1);
    EXPECT_GE(fill(), 99.99f);
    EXPECT_TRUE(play::input_on());  // the full bar ends the step on the next move
    p().stroke({-6, 0});
    EXPECT_FALSE(play::input_on());
    p().lift();

    ASSERT_TRUE(g().wait_until([] { return arrow_shown() && play::input_on(); }, 5));
    Node* washer = own("ODCV_WasherTool.png");
    p().press(washer->position() + Vec2{25, 0});
    for (Vec2 to : {Vec2{-40, 1000}, Vec2{700, 100}, Vec2{300, 700}}) {
        p().go(to, 0.1);
        EXPECT_NEAR(washer->position().x, std::clamp(to.x, 40.0f, 545.0f), 0.01f);
        EXPECT_NEAR(washer->position().y, 575, 0.01f);
    }
    g().driver().frames(1);
    for (int i = 0; foam->opacity() > 5 && i < 60; ++i) p().stroke({i % 2 ? 20.0f : -20.0f, 0});
    EXPECT_EQ(foam->opacity(), 5);
    EXPECT_LT(fill(), 99.99f);
    p().stroke({20, 0});
    EXPECT_EQ(foam->opacity(), 0);
    EXPECT_EQ(foam->tag(), 2);
    EXPECT_TRUE(play::input_on());
    p().stroke({-20, 0});
    EXPECT_FALSE(play::input_on());
}

// Two moves inside one frame: the second lands while the fill still moves.
TEST_F(Exterior_Edges, AMoveWhileTheFillMovesCountsNothing) {
    ASSERT_NO_FATAL_FAILURE(reach(3));
    Node* foam = own("ODCV_Bubble.png");
    ASSERT_TRUE(p().pick(3));
    p().go(centre(foam));
    g().driver().frames(1);
    const int before = foam->opacity();
    const float bar = fill();
    g().driver().move(p().finger + Vec2{5, 0});
    g().driver().move(p().finger + Vec2{-5, 0});
    g().driver().frames(1);
    EXPECT_EQ(foam->opacity(), before + 5);
    EXPECT_NEAR(fill(), bar + 100.0f / 51, 0.001f);
    p().stroke({3, 0});
    EXPECT_EQ(foam->opacity(), before + 10);
}

// The rinse and the buff need their layer complete: half a layer, then the
// next tool's drag test over it, changes nothing.
struct Early_Case {
    const char* name;
    int step;
    int thumb;
    const char* layer;
    void (Outdoor_Cleaning_View::*next_tool)();
};
const Early_Case kEarly[] = {
    {"rinse_before_the_foam_is_on", 3, 3, "ODCV_Bubble.png", &Outdoor_Cleaning_View::Washer_Action},
    {"buff_before_the_polish_is_on", 7, 5, "ODCV_PolishLayer.png", &Outdoor_Cleaning_View::Polish_Brush},
};
void PrintTo(const Early_Case& c, std::ostream* os) { *os << c.name; }

class Early_Tool : public Exterior_Edges, public ::testing::WithParamInterface<Early_Case> {};

TEST_P(Early_Tool, DoesNothing) {
    const Early_Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(reach(c.step));
    Node* layer = own(c.layer);
    ASSERT_TRUE(p().pick(c.thumb));
    p().go(centre(layer));
    ASSERT_TRUE(p().rub([&] { return layer->opacity() >= 100; }, 2));
    p().lift();  // the tool still over the layer, on its way home
    const uint8_t opacity = layer->opacity();
    const float bar = fill();
    g().driver().frames(2);
    (scene()->*c.next_tool)();
    g().driver().frames(2);
    EXPECT_EQ(layer->opacity(), opacity);
    EXPECT_EQ(layer->tag(), -1);
    EXPECT_FLOAT_EQ(fill(), bar);
}

INSTANTIATE_TEST_SUITE_P(Layers, Early_Tool, ::testing::ValuesIn(kEarly),
                         [](const auto& info) { return std::string(info.param.name); });

// A child who lets go right after the hit that completes a layer picks the
// tool up again to a layer with nothing left to do: no arrow points at it,
// and the first move ends the step.
struct Finished_Case {
    const char* name;
    int step;
    int thumb;
    const char* layer;
    int done_tag;
};
const Finished_Case kFinished[] = {
    {"foam", 3, 3, "ODCV_Bubble.png", 1},
    {"polish", 7, 5, "ODCV_PolishLayer.png", 1},
    {"buff", 8, 6, "ODCV_PolishLayer.png", 2},
};
void PrintTo(const Finished_Case& c, std::ostream* os) { *os << c.name; }

class Finished_Layer : public Exterior_Edges, public ::testing::WithParamInterface<Finished_Case> {};

TEST_P(Finished_Layer, GetsNoArrow) {
    const Finished_Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(reach(c.step));
    Node* layer = own(c.layer);
    ASSERT_TRUE(p().pick(c.thumb));
    EXPECT_TRUE(arrow_shown());
    p().go(centre(layer));
    ASSERT_TRUE(p().rub([&] { return layer->tag() == c.done_tag; }, 4));
    p().lift();
    ASSERT_TRUE(p().pick(c.thumb));
    g().driver().frames(1);
    EXPECT_FALSE(arrow_shown());
    EXPECT_EQ(step(), c.step);
    p().stroke({6, 0});
    EXPECT_FALSE(play::input_on());
    ASSERT_TRUE(g().wait_until([&] { return step() == c.step + 1; }, 2));
}

INSTANTIATE_TEST_SUITE_P(Layers, Finished_Layer, ::testing::ValuesIn(kFinished),
                         [](const auto& info) { return std::string(info.param.name); });

// One tyre pumped: input comes back 5 s after the pump started, with no
// hint; the other tyre ends the step.
TEST_F(Exterior_Edges, OnePumpedTyreGivesInputBackWithoutAHint) {
    ASSERT_NO_FATAL_FAILURE(reach(9));
    ASSERT_TRUE(p().pick(7));
    Node* first = own("ODCV_Tayer_3.png");
    p().go(centre(first));
    ASSERT_EQ(first->tag(), 1);
    p().lift();
    ASSERT_TRUE(g().wait_until([] { return play::input_on(); }, 7));
    // The pump starts 0.25 s after the hit, with its first stroke.
    EXPECT_NEAR(Director::instance().time() - effect_time("AirPump.mp3"), 5.0, 1.5 / 60);
    EXPECT_EQ(step(), 9);
    EXPECT_FALSE(arrow_shown());
    EXPECT_EQ(first->picture(), "ODCV_Tayer_1.png");  // full again
    EXPECT_EQ(count_effect("AirPump.mp3"), 10);

    ASSERT_TRUE(p().pick(7));
    p().go(centre(own("ODCV_Tayer_3.png")));
    p().lift();
    ASSERT_TRUE(g().wait_until([] { return step() == 10; }, 6));
}

}  // namespace
