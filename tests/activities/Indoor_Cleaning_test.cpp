// The cabin-cleaning scene's edge cases: in the running game, played
// through the playthrough's steps, the wiping counts, the vacuum's facing
// side, a released tool, the vacuum's swap for the duster (the first use of
// Commom_Tool_Done), the window's one tap and the sewn seat; on the scene
// alone, the seat designs, the done-button end and the reward from the ad
// SDK's thread.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "activities/cabin/Indoor_Cleaning.h"
#include "activities/cabin/Window_Popup.h"
#include "platform/runtime/director.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "tests/activities/activity_fixture.h"
#include "tests/play/indoor_cleaning_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::count_effect;

namespace {

using IC = Indoor_Cleaning;

TEST(Cabin_Progress, IncrementsAreTheIntegerPassesShare) {
    struct Case {
        int items, step;
        float expected;
    } cases[] = {{12, 15, 100.0f / 204}, {2, 5, 100.0f / 102}, {3, 5, 100.0f / 153}, {1, 255, 100.0f}};
    for (auto& c : cases) EXPECT_EQ(IC::Progress_CNT(c.items, c.step), c.expected) << c.items << "," << c.step;
    EXPECT_FLOAT_EQ(IC::Progress_CNT(12, 15), 0.49019608f);
}

// Level 5 from the level map, played up to the step a test needs.
class Cabin_Edge : public play::Level_Test {
protected:
    void SetUp() override { start(5, "Indoor_Cleaning", 7); }
    IC* at_step(int step) {
        indoor::play_up_to(g(), step);
        if (!HasFatalFailure()) indoor::wait_for_step(g(), step);
        return indoor::scene();
    }
    FrameDriver& drv() { return g().driver(); }
    // The finger down on the holder, and kept there.
    void pick(const Node* holder) { g().press(centre(holder)); }
    void move(Vec2 p) {
        drv().move(p);
        drv().frames(1);
    }
};

TEST_F(Cabin_Edge, EachSpotTakesSeventeenPassesAndTheBarEndsFull) {
    IC* ic = at_step(1);
    ASSERT_FALSE(HasFatalFailure());
    pick(ic->vacuum());
    ASSERT_TRUE(ic->busy());
    std::map<int, int> passes;
    int total = 0;
    for (int k = 1; k <= IC::kSpots && ic->busy(); ++k) {
        Vec2 f = indoor::vacuum_finger_for(ic->spot(k)->position());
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
    drv().advance(1.5);
    EXPECT_EQ(ic->step(), 2);
}

TEST_F(Cabin_Edge, VacuumCleansOnlyWithTheSideFacingTheDirt) {
    IC* ic = at_step(1);
    ASSERT_FALSE(HasFatalFailure());
    pick(ic->vacuum());
    // Spot 11 stands right of the turn, spot 12 left of it.
    for (int k : {11, 12}) {
        Sprite* s = ic->spot(k);
        Vec2 wrong = indoor::vacuum_wrong_side_for(s->position());
        for (int n = 0; n < 10; ++n) move(wrong + Vec2{float(n % 2), 0});
        EXPECT_EQ(s->opacity(), 255) << "spot " << k;
        EXPECT_EQ(ic->tool_sprite()->scale_x(), wrong.x >= 350 ? -Item_Scale : Item_Scale);
        move(indoor::vacuum_finger_for(s->position()));
        EXPECT_EQ(s->opacity(), 240) << "spot " << k;
    }
}

TEST_F(Cabin_Edge, ReleasedVacuumGoesHomeAndTheSpotKeepsItsDirt) {
    IC* ic = at_step(1);
    ASSERT_FALSE(HasFatalFailure());
    pick(ic->vacuum());
    Sprite* s = ic->spot(12);
    for (int n = 0; n < 12; ++n) move(indoor::vacuum_finger_for(s->position()) + Vec2{float(n % 2), 0});
    uint8_t reached = s->opacity();
    ASSERT_LT(reached, 255);
    ASSERT_GT(reached, 0);
    g().release({300, 600});
    EXPECT_FALSE(ic->busy());
    drv().advance(0.25);
    EXPECT_FALSE(ic->tool_sprite()->visible());
    EXPECT_TRUE(ic->vacuum()->visible());
    EXPECT_NEAR(ic->hand()->Arrow1->position().x, ic->vacuum()->position().x, 0.5f);  // the pick hint again
    EXPECT_EQ(s->opacity(), reached);
    // Picked again once the bar has come in, it carries on from there.
    drv().advance(0.3);
    pick(ic->vacuum());
    EXPECT_TRUE(ic->busy());
    move(indoor::vacuum_finger_for(s->position()));
    EXPECT_EQ(s->opacity(), reached - 15);
}

// Webs and stains: 51 passes each, the bar full once the last one clears.
struct Wipe_Case {
    const char* name;
    int step;
    int targets;
    Sprite* (IC::*holder)() const;
    Sprite* (IC::*target)(int) const;
    Vec2 (*finger_for)(Vec2);
};

class Cabin_Wipe : public Cabin_Edge, public ::testing::WithParamInterface<Wipe_Case> {};

TEST_P(Cabin_Wipe, FiftyOnePassesEachAndTheBarEndsFull) {
    const Wipe_Case& c = GetParam();
    IC* ic = at_step(c.step);
    ASSERT_FALSE(HasFatalFailure());
    pick((ic->*c.holder)());
    ASSERT_TRUE(ic->busy());
    int total = 0;
    for (int k = 1; k <= c.targets; ++k) {
        Sprite* t = (ic->*c.target)(k);
        Vec2 f = c.finger_for(t->position());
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
    {"webs", 2, IC::kWebs, &IC::duster, &IC::web, indoor::duster_finger_for},
    {"stains", 4, IC::kStains, &IC::mop, &IC::stain, indoor::mop_finger_for},
};

INSTANTIATE_TEST_SUITE_P(Tools, Cabin_Wipe, ::testing::ValuesIn(kWipes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cabin_Edge, VacuumSwapsForTheDusterInOneMove) {
    IC* ic = at_step(1);
    ASSERT_FALSE(HasFatalFailure());
    pick(ic->vacuum());
    for (int k = 1; k < IC::kSpots; ++k)
        ASSERT_TRUE(indoor::scrub(g(), ic->spot(k), indoor::vacuum_finger_for(ic->spot(k)->position())));
    // t = 0 when the last spot clears; Commom_Tool_Done comes 0.2 s later.
    ASSERT_TRUE(indoor::scrub(g(), ic->spot(IC::kSpots), indoor::vacuum_finger_for(ic->spot(IC::kSpots)->position())));
    g().release({300, 300});
    Audio::instance().clear_records();
    double t = 1.0 / 60;
    auto until = [&](double when) {
        drv().frames(int((when - t) * 60 + 0.5));
        t = when;
    };
    until(0.3);  // the vacuum waits 0.2 s before it leaves
    EXPECT_NEAR(ic->vacuum()->position().x, 530, 0.01f);
    EXPECT_FALSE(ic->duster()->visible());
    until(0.85);
    EXPECT_TRUE(ic->vacuum()->visible());
    EXPECT_GT(ic->vacuum()->position().x, 600);
    EXPECT_FALSE(ic->duster()->visible());
    until(0.95);  // out at 0.9 s, and the duster on its way in
    EXPECT_FALSE(ic->vacuum()->visible());
    EXPECT_NEAR(ic->vacuum()->position().x, 1530, 0.5f);
    EXPECT_TRUE(ic->duster()->visible());
    until(1.38);  // no hint before 1.41 s
    EXPECT_FALSE(ic->hand()->Arrow1->visible());
    until(1.46);
    EXPECT_NEAR(ic->duster()->position().x, 570, 0.5f);
    EXPECT_TRUE(ic->hand()->Arrow1->visible());
    EXPECT_NEAR(ic->hand()->Arrow1->position().x, 570, 0.5f);
    EXPECT_EQ(count_effect("Tool_Exit.mp3"), 2);
}

TEST_F(Cabin_Edge, SecondTapOnTheWindowBeforeItOpensDoesNothing) {
    IC* ic = at_step(3);
    ASSERT_FALSE(HasFatalFailure());
    Audio::instance().clear_records();
    Vec2 w{600, 787};
    drv().tap(w);
    EXPECT_EQ(ic->window()->tag(), 1);
    drv().advance(0.2);
    drv().tap(w);
    drv().advance(1.0);
    EXPECT_EQ(count_effect("Tap_Button.mp3"), 1);
    EXPECT_EQ(count_effect("PanelIn.mp3"), 1);
    EXPECT_TRUE(ic->window_popup()->opened());
}

TEST_F(Cabin_Edge, SewnSeatLeavesTheNeedlePlateUnpickable) {
    IC* ic = at_step(6);
    ASSERT_FALSE(HasFatalFailure());
    Audio::instance().clear_records();
    Sprite* plate = ic->needle_plate();
    pick(plate);
    ASSERT_TRUE(ic->busy());
    EXPECT_EQ(plate->file_name(), "IC_WO_Niddle_Plate.png");
    move(centre(ic->stitches()));
    EXPECT_FALSE(ic->busy());
    EXPECT_EQ(ic->tool_sprite()->tag(), 1);
    g().release(centre(ic->stitches()));
    // Nine stitches, 0.4 s each, the picture stepping 3 to 11.
    drv().advance(3.7);
    EXPECT_EQ(count_effect("nIDDLETick.mp3"), 9);
    EXPECT_EQ(ic->stitches()->file_name(), "IC_Stiches_11.png");
    // From here the needle goes home; the plate never hands it out again.
    while (ic->step() == 6) {
        drv().tap(centre(plate));
        EXPECT_FALSE(ic->busy());
    }
    EXPECT_EQ(ic->step(), 7);
    // The needle is back: the plate shows it again as it leaves.
    drv().advance(0.1);
    EXPECT_EQ(plate->file_name(), "IC_Niddle_Plate.png");
}

// The scene alone, no ad SDK: the steps run by Tool_Entry_Exit, the reward
// fired by hand from a thread, as an SDK may do late.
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
};

class Cabin_Design : public Cabin_Test {
protected:
    IC* open_panel() {
        IC* ic = start_at(6);
        ic->Tool_Entry_Exit();  // the plate leaves, the panel comes in
        drv.advance(1.6);
        return ic;
    }
    void tap_circle(IC* ic, int i) { drv.tap(centre(ic->circle(i))); }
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
    EXPECT_EQ(count("effect", "View_Done_Particle.mp3"), 1);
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
    drv.tap(centre(ic->circle(IC::kLockedDesign)));
    ASSERT_NE(registered_reward_listener(), nullptr);
    Director::instance().replace_scene(Scene::create());
    drv.frames(2);
    EXPECT_EQ(registered_reward_listener(), nullptr);
}

}  // namespace
