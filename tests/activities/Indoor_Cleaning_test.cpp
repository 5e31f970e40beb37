// The cabin-cleaning scene's own edges: the wiping counts, the vacuum's
// facing side, the window's one tap, the sewn seat, the seat designs and
// their reward, and the two forms of the base it is the first to use
// (Commom_Tool_Done, the done-button end).
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "activities/cabin/Indoor_Cleaning.h"
#include "activities/cabin/Window_Popup.h"
#include "platform/runtime/director.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "tests/activities/activity_fixture.h"

using namespace vl;

namespace {

using IC = Indoor_Cleaning;

Vec2 world_centre(const Node* n) {
    Rect b = n->world_bounding_box();
    return {b.mid_x(), b.mid_y()};
}

class Cabin_Test : public Activity_Test {
protected:
    void SetUp() override {
        Activity_Test::SetUp();
        clear_reward_listener();
    }
    void TearDown() override {
        clear_reward_listener();
        Activity_Test::TearDown();
    }

    static int count_effect(const std::string& file) { return count("effect", file); }

    IC* start() { return run<IC>(); }

    // Runs the entries and exits up to `step` without playing the steps
    // between, and lets the tools settle.
    IC* start_at(int step) {
        IC* ic = start();
        drv.advance(1.5);
        while (ic->step() < step) ic->Tool_Entry_Exit();
        drv.advance(2.0);
        return ic;
    }

    // Picks the holder up and keeps the finger down.
    void pick(const Node* holder) {
        drv.down(world_centre(holder));
        drv.frames(1);
    }
    void move(Vec2 p) {
        drv.move(p);
        drv.frames(1);
    }
};

TEST(Cabin_Progress, IncrementsAreTheIntegerPassesShare) {
    struct Case {
        int items, step;
        float expected;
    } cases[] = {{12, 15, 100.0f / 204}, {2, 5, 100.0f / 102}, {3, 5, 100.0f / 153}, {1, 255, 100.0f}};
    for (auto& c : cases) EXPECT_EQ(IC::Progress_CNT(c.items, c.step), c.expected) << c.items << "," << c.step;
    EXPECT_FLOAT_EQ(IC::Progress_CNT(12, 15), 0.49019608f);
}

// Where a finger puts the vacuum's facing nozzle on a point: the vacuum
// turns to face left right of x 350.
Vec2 vacuum_finger_for(Vec2 dirt) {
    Vec2 facing_right{dirt.x - 29.64f, dirt.y - 82.1f};
    if (facing_right.x < 350) return facing_right;
    return {dirt.x + 39.64f, dirt.y - 82.1f};
}

// The finger for the opposite nozzle, which must not clean.
Vec2 vacuum_wrong_side_for(Vec2 dirt) {
    Vec2 facing_right{dirt.x - 29.64f, dirt.y - 82.1f};
    if (facing_right.x >= 350) return facing_right;
    return {dirt.x + 39.64f, dirt.y - 82.1f};
}

TEST_F(Cabin_Test, EachSpotTakesSeventeenPassesAndTheBarEndsFull) {
    IC* ic = start_at(1);
    ASSERT_TRUE(ic->vacuum()->visible());
    pick(ic->vacuum());
    ASSERT_TRUE(ic->busy());
    std::map<int, int> passes;
    int total = 0;
    for (int k = 1; k <= IC::kSpots && ic->busy(); ++k) {
        Vec2 f = vacuum_finger_for(ic->spot(k)->position());
        for (int n = 0; n < 80 && ic->spot(k)->opacity() > 0; ++n) {
            uint8_t before[IC::kSpots + 1];
            for (int j = 1; j <= IC::kSpots; ++j) before[j] = ic->spot(j)->opacity();
            move(f + Vec2{float(n % 2), 0});
            for (int j = 1; j <= IC::kSpots; ++j)
                if (ic->spot(j)->opacity() != before[j]) {
                    EXPECT_EQ(before[j] - ic->spot(j)->opacity(), 15);
                    ++passes[j];
                    ++total;
                }
        }
    }
    for (int k = 1; k <= IC::kSpots; ++k) EXPECT_EQ(passes[k], 17) << "spot " << k;
    EXPECT_EQ(total, 204);
    EXPECT_NEAR(ic->fill_percent(), 100.0f, 1e-3f);
    // The last spot ends the step: the vacuum goes home and the bar leaves.
    EXPECT_FALSE(ic->busy());
    drv.advance(1.5);
    EXPECT_EQ(ic->step(), 2);
}

TEST_F(Cabin_Test, VacuumCleansOnlyWithTheSideFacingTheDirt) {
    IC* ic = start_at(1);
    pick(ic->vacuum());
    // Spot 11 stands right of the turn, spot 12 left of it.
    for (int k : {11, 12}) {
        Sprite* s = ic->spot(k);
        Vec2 wrong = vacuum_wrong_side_for(s->position());
        for (int n = 0; n < 10; ++n) move(wrong + Vec2{float(n % 2), 0});
        EXPECT_EQ(s->opacity(), 255) << "spot " << k;
        EXPECT_EQ(ic->tool_sprite()->scale_x(), wrong.x >= 350 ? -Item_Scale : Item_Scale);
        move(vacuum_finger_for(s->position()));
        EXPECT_EQ(s->opacity(), 240) << "spot " << k;
    }
}

TEST_F(Cabin_Test, ReleasedVacuumGoesHomeAndTheSpotKeepsItsDirt) {
    IC* ic = start_at(1);
    pick(ic->vacuum());
    Sprite* s = ic->spot(12);
    for (int n = 0; n < 12; ++n) move(vacuum_finger_for(s->position()) + Vec2{float(n % 2), 0});
    uint8_t reached = s->opacity();
    ASSERT_LT(reached, 255);
    ASSERT_GT(reached, 0);
    drv.up({300, 600});
    drv.frames(1);
    EXPECT_FALSE(ic->busy());
    drv.advance(0.25);
    EXPECT_FALSE(ic->tool_sprite()->visible());
    EXPECT_TRUE(ic->vacuum()->visible());
    EXPECT_NEAR(ic->hand()->Arrow1->position().x, ic->vacuum()->position().x, 0.5f);  // the pick hint again
    EXPECT_EQ(s->opacity(), reached);
    // Picked again once the bar has come in, it carries on from there.
    drv.advance(0.3);
    pick(ic->vacuum());
    EXPECT_TRUE(ic->busy());
    move(vacuum_finger_for(s->position()));
    EXPECT_EQ(s->opacity(), reached - 15);
}

// Webs and stains: 51 passes each, the bar full once the last one clears.
struct Wipe_Case {
    const char* name;
    int step;
    int targets;
    Sprite* (IC::*holder)() const;
    Sprite* (IC::*target)(int) const;
    Vec2 finger_from_target;  // the finger that puts the tool's head on the target
};

class Cabin_Wipe : public Cabin_Test, public ::testing::WithParamInterface<Wipe_Case> {};

TEST_P(Cabin_Wipe, FiftyOnePassesEachAndTheBarEndsFull) {
    const Wipe_Case& c = GetParam();
    IC* ic = start_at(c.step);
    pick((ic->*c.holder)());
    ASSERT_TRUE(ic->busy());
    int total = 0;
    for (int k = 1; k <= c.targets; ++k) {
        Sprite* t = (ic->*c.target)(k);
        Vec2 f = t->position() + c.finger_from_target;
        int passes = 0;
        for (int n = 0; n < 240 && t->opacity() > 0; ++n) {
            uint8_t before = t->opacity();
            move(f + Vec2{float(n % 2), 0});
            if (t->opacity() != before) ++passes;
        }
        EXPECT_EQ(passes, 51) << c.name << " " << k;
        total += passes;
    }
    EXPECT_EQ(total, c.targets * 51);
    EXPECT_NEAR(ic->fill_percent(), 100.0f, 1e-3f);
    EXPECT_FALSE(ic->busy());
}

const Wipe_Case kWipes[] = {
    // The duster's head is 129 points above the finger, the mop's 342 below.
    {"webs", 2, IC::kWebs, &IC::duster, &IC::web, {0, -129}},
    {"stains", 4, IC::kStains, &IC::mop, &IC::stain, {0, 342}},
};

INSTANTIATE_TEST_SUITE_P(Tools, Cabin_Wipe, ::testing::ValuesIn(kWipes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cabin_Test, VacuumSwapsForTheDusterInOneMove) {
    IC* ic = start_at(1);
    Audio::instance().clear_records();
    Vec2 tool_from = ic->tool_sprite()->position();
    ic->Tool_Entry_Exit();  // step 1 done: Commom_Tool_Done(vacuum, duster)
    double t = 0;
    auto until = [&](double when) {
        drv.frames(int((when - t) * 60 + 0.5));
        t = when;
    };
    until(0.15);  // the vacuum waits 0.2 s before it leaves
    EXPECT_NEAR(ic->vacuum()->position().x, 530, 0.01f);
    EXPECT_FALSE(ic->duster()->visible());
    until(0.65);
    EXPECT_TRUE(ic->vacuum()->visible());
    EXPECT_FALSE(ic->duster()->visible());
    until(0.75);  // out at 0.7 s, and the duster on its way in
    EXPECT_FALSE(ic->vacuum()->visible());
    EXPECT_NEAR(ic->vacuum()->position().x, 1530, 0.5f);
    EXPECT_TRUE(ic->duster()->visible());
    EXPECT_NEAR(ic->tool_sprite()->position().x, tool_from.x - 1200, 0.5f);
    until(1.18);  // the hint still points at the vacuum's place
    EXPECT_NEAR(ic->hand()->Arrow1->position().x, 530, 0.5f);
    until(1.25);
    EXPECT_NEAR(ic->duster()->position().x, 570, 0.5f);
    EXPECT_TRUE(ic->hand()->Arrow1->visible());
    EXPECT_NEAR(ic->hand()->Arrow1->position().x, 570, 0.5f);
    EXPECT_EQ(count_effect("Tool_Exit.mp3"), 2);
}

TEST_F(Cabin_Test, SecondTapOnTheWindowBeforeItOpensDoesNothing) {
    IC* ic = start_at(3);
    Vec2 w{590, 787};
    drv.tap(w);
    EXPECT_EQ(ic->window()->tag(), 1);
    drv.advance(0.2);
    drv.tap(w);
    drv.advance(1.0);
    EXPECT_EQ(count_effect("Tap_Button.mp3"), 1);
    EXPECT_EQ(count_effect("PanelIn.mp3"), 1);
    EXPECT_TRUE(ic->window_popup()->opened());
}

TEST_F(Cabin_Test, SewnSeatLeavesTheNeedlePlateUnpickable) {
    IC* ic = start_at(6);
    Sprite* plate = ic->needle_plate();
    pick(plate);
    ASSERT_TRUE(ic->busy());
    EXPECT_EQ(plate->file_name(), "IC_WO_Niddle_Plate.png");
    drv.move(world_centre(ic->stitches()));
    drv.frames(1);
    EXPECT_FALSE(ic->busy());
    EXPECT_EQ(ic->tool_sprite()->tag(), 1);
    drv.up(world_centre(ic->stitches()));
    // Nine stitches, 0.4 s each, the picture stepping 3 to 11.
    drv.advance(3.7);
    EXPECT_EQ(count_effect("nIDDLETick.mp3"), 9);
    EXPECT_EQ(ic->stitches()->file_name(), "IC_Stiches_11.png");
    // From here the needle goes home; the plate never hands it out again.
    while (ic->step() == 6) {
        drv.tap(world_centre(plate));
        EXPECT_FALSE(ic->busy());
    }
    EXPECT_EQ(plate->file_name(), "IC_Niddle_Plate.png");
    EXPECT_EQ(ic->step(), 7);
}

class Cabin_Design : public Cabin_Test {
protected:
    IC* open_panel() {
        IC* ic = start_at(6);
        ic->Tool_Entry_Exit();  // the plate leaves, the panel comes in
        drv.advance(1.6);
        return ic;
    }
    void tap_circle(IC* ic, int i) { drv.tap(world_centre(ic->circle(i))); }
};

TEST_F(Cabin_Design, PulsingFirstCircleTakesATap) {
    IC* ic = open_panel();
    ASSERT_GT(ic->circle(1)->number_of_running_actions(), 0);  // pulsing
    tap_circle(ic, 1);
    EXPECT_EQ(ic->selected_design(), 1);
    EXPECT_EQ(ic->seat()->file_name(), "IC_Seat_Use_1.png");
    EXPECT_FALSE(ic->cover(1)->visible());
}

TEST_F(Cabin_Design, LockedDesignFirstEndsTheLevelAndWaitsForTheReward) {
    IC* ic = open_panel();
    ASSERT_TRUE(ic->design_locked());
    tap_circle(ic, IC::kLockedDesign);
    EXPECT_EQ(registered_reward_listener(), static_cast<RewardAdListener*>(ic));
    EXPECT_EQ(ic->seat()->file_name(), "IC_Sheet.png");
    // The done-button end: the sparkle, then the button lights up.
    drv.advance(1.9);
    EXPECT_EQ(ic->overlay()->Done_Button()->opacity(), 0);
    drv.advance(0.2);
    EXPECT_EQ(ic->overlay()->Done_Button()->opacity(), 255);
    EXPECT_GT(ic->overlay()->Done_Button()->number_of_running_actions(), 0);
    EXPECT_FALSE(ic->overlay()->Level_Complete_Open());
    drv.advance(0.5);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(ic->seat()->file_name(), "IC_Sheet.png");  // still no reward
}

TEST_F(Cabin_Design, RewardAfterAnotherTapAppliesTheLastDesign) {
    IC* ic = open_panel();
    tap_circle(ic, IC::kLockedDesign);
    drv.frames(2);
    tap_circle(ic, 4);
    EXPECT_EQ(ic->seat()->file_name(), "IC_Seat_Use_4.png");
    // As the ad SDK does: from a thread of its own.
    std::thread sdk([] { reward_event_earned(); });
    sdk.join();
    drv.frames(1);
    EXPECT_FALSE(Unlock_Item.load());
    EXPECT_FALSE(ic->design_locked());
    EXPECT_FALSE(ic->badge()->visible());
    EXPECT_EQ(registered_reward_listener(), nullptr);
    EXPECT_EQ(ic->seat()->file_name(), "IC_Seat_Use_4.png");
    // Unlocked, circle 2 is a design like the others.
    tap_circle(ic, IC::kLockedDesign);
    EXPECT_EQ(ic->seat()->file_name(), "IC_Seat_Use_2.png");
    EXPECT_EQ(registered_reward_listener(), nullptr);
}

TEST_F(Cabin_Test, RewardLeftOverFromAnotherSceneUnlocksNothing) {
    Unlock_Item = true;
    IC* ic = start();
    drv.frames(2);
    EXPECT_TRUE(ic->design_locked());
    EXPECT_TRUE(ic->badge()->visible());
}

TEST_F(Cabin_Test, LeavingClearsTheRewardListener) {
    IC* ic = start_at(6);
    ic->Tool_Entry_Exit();
    drv.advance(1.6);
    drv.tap(world_centre(ic->circle(IC::kLockedDesign)));
    ASSERT_NE(registered_reward_listener(), nullptr);
    Director::instance().replace_scene(Scene::create());
    drv.frames(2);
    EXPECT_EQ(registered_reward_listener(), nullptr);
}

}  // namespace
