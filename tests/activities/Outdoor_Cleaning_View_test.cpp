// The exterior wash's edge cases, each reached as a child reaches it: by
// playing the steps before it through touches.
#include "tests/play/exterior_player.h"

namespace {

using namespace vl;
using namespace exterior;

Outdoor_Cleaning_View* scene() { return dynamic_cast<Outdoor_Cleaning_View*>(scene_layer()); }

double effect_time(const std::string& file) {
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) return r.time;
    return -1;
}

class Exterior_Edges : public Player {
protected:
    // Plays every step before `s` (opening first), so that step's tool is
    // offered next.
    void reach(int s) {
        void (Exterior_Edges::*const before[])() = {&Exterior_Edges::opening, &Exterior_Edges::blow_leaves, &Exterior_Edges::bring_machine,
                                            &Exterior_Edges::spray_dirt, &Exterior_Edges::soap, &Exterior_Edges::rinse, &Exterior_Edges::weld,
                                            &Exterior_Edges::repair_wires, &Exterior_Edges::polish, &Exterior_Edges::buff};
        for (int i = 0; i <= s && i < int(std::size(before)); ++i) {
            (this->*before[i])();
            if (HasFatalFailure()) return;
        }
    }
    // One move and one frame: one hit at most.
    void stroke(Vec2 by) {
        finger_ = finger_ + by;
        g().driver().move(finger_);
        g().driver().frames(1);
    }
};

TEST_F(Exterior_Edges, TouchesDuringTheOpeningDoNothing) {
    ASSERT_TRUE(g().open_level_map());
    ASSERT_TRUE(g().tap_level(7));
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

// 51 hits build the foam up and fill the bar; the step ends on the move
// after. Rinsing takes 51 more, on a washer that only runs along its rail.
TEST_F(Exterior_Edges, SoapingTakes51HitsAndRinsing51More) {
    ASSERT_NO_FATAL_FAILURE(reach(3));
    Node* foam = own("ODCV_Bubble.png");
    ASSERT_NO_FATAL_FAILURE(pick(3));
    go({300, 300});  // below the plane: no hit on the way
    ASSERT_EQ(foam->opacity(), 0);
    go(centre(foam), 0);
    g().driver().frames(1);
    int hits = foam->opacity() / 5;
    while (foam->opacity() < 250 && hits < 60) stroke({hits % 2 ? 6.0f : -6.0f, 0}), hits = foam->opacity() / 5;
    EXPECT_EQ(foam->opacity(), 250);
    EXPECT_LT(fill(), 99.99f);
    stroke({6, 0});
    EXPECT_EQ(foam->opacity(), 255);
    EXPECT_EQ(foam->tag(), 1);
    EXPECT_GE(fill(), 99.99f);
    EXPECT_TRUE(play::input_on());  // the full bar ends the step on the next move
    stroke({-6, 0});
    EXPECT_FALSE(play::input_on());
    lift();

    ASSERT_TRUE(g().wait_until([] { return arrow_shown() && play::input_on(); }, 5));
    Node* washer = own("ODCV_WasherTool.png");
    press(washer->position() + Vec2{25, 0});
    for (Vec2 to : {Vec2{-40, 1000}, Vec2{700, 100}, Vec2{300, 700}}) {
        go(to, 0.1);
        EXPECT_NEAR(washer->position().x, std::clamp(to.x, 40.0f, 545.0f), 0.01f);
        EXPECT_NEAR(washer->position().y, 575, 0.01f);
    }
    g().driver().frames(1);
    while (foam->opacity() > 5) stroke({foam->opacity() % 2 ? 20.0f : -20.0f, 0});
    EXPECT_LT(fill(), 99.99f);
    stroke({20, 0});
    EXPECT_EQ(foam->opacity(), 0);
    EXPECT_EQ(foam->tag(), 2);
    EXPECT_TRUE(play::input_on());
    stroke({-20, 0});
    EXPECT_FALSE(play::input_on());
}

// Two moves inside one frame: the second lands while the fill still moves.
TEST_F(Exterior_Edges, AMoveWhileTheFillMovesCountsNothing) {
    ASSERT_NO_FATAL_FAILURE(reach(3));
    Node* foam = own("ODCV_Bubble.png");
    ASSERT_NO_FATAL_FAILURE(pick(3));
    go(centre(foam));
    g().driver().frames(1);
    const int before = foam->opacity();
    const float bar = fill();
    g().driver().move(finger_ + Vec2{5, 0});
    g().driver().move(finger_ + Vec2{-5, 0});
    g().driver().frames(1);
    EXPECT_EQ(foam->opacity(), before + 5);
    EXPECT_NEAR(fill(), bar + 100.0f / 51, 0.001f);
    stroke({3, 0});
    EXPECT_EQ(foam->opacity(), before + 10);
}

// The rinse and the buff need their layer complete: half a layer, then the
// next tool's drag test over it, changes nothing.
struct Early_Case {
    const char* name;
    int step;
    const char* layer;
    void (Outdoor_Cleaning_View::*next_tool)();
};
const Early_Case kEarly[] = {
    {"rinse_before_the_foam_is_on", 3, "ODCV_Bubble.png", &Outdoor_Cleaning_View::Washer_Action},
    {"buff_before_the_polish_is_on", 7, "ODCV_PolishLayer.png", &Outdoor_Cleaning_View::Polish_Brush},
};

void PrintTo(const Early_Case& c, std::ostream* os) { *os << c.name; }

class Early_Tool : public Exterior_Edges, public ::testing::WithParamInterface<Early_Case> {};

TEST_P(Early_Tool, DoesNothing) {
    const Early_Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(reach(c.step));
    Node* layer = own(c.layer);
    ASSERT_NO_FATAL_FAILURE(pick(c.step == 3 ? 3 : 5));
    go(centre(layer));
    ASSERT_TRUE(rub([&] { return layer->opacity() >= 100; }, 2));
    lift();  // the tool still over the layer, on its way home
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

// One tyre pumped: input comes back 5 s after the pump started, with no
// hint; the other tyre ends the step.
TEST_F(Exterior_Edges, OnePumpedTyreGivesInputBackWithoutAHint) {
    ASSERT_NO_FATAL_FAILURE(reach(9));
    ASSERT_NO_FATAL_FAILURE(pick(7));
    Node* tyre1 = own("ODCV_Tayer_3.png");
    go(centre(tyre1));
    ASSERT_EQ(tyre1->tag(), 1);
    lift();
    ASSERT_TRUE(g().wait_until([] { return play::input_on(); }, 7));
    // The pump starts 0.25 s after the hit, with its first stroke.
    EXPECT_NEAR(Director::instance().time() - effect_time("AirPump.mp3"), 5.0, 1.5 / 60);
    EXPECT_EQ(scene()->step(), 9);
    EXPECT_FALSE(arrow_shown());
    EXPECT_EQ(tyre1->picture(), "ODCV_Tayer_1.png");  // full again
    EXPECT_EQ(count_effect("AirPump.mp3"), 10);

    ASSERT_NO_FATAL_FAILURE(pick(7));
    Node* tyre2 = own("ODCV_Tayer_3.png");
    go(centre(tyre2));
    lift();
    ASSERT_TRUE(g().wait_until([] { return step() == 10; }, 6));
}

}  // namespace
