// The cold-drink maker alone, pushed over the level map: its four steps and
// the pop, input held while the machine works, the pouring sound, glasses
// let go elsewhere, and the child's leave through the overlay.
#include <gtest/gtest.h>

#include <string>

#include "activities/food/Coldrink_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/services/audio.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::count_effect;
using play::distance;
using play::drawn;

namespace {

class Coldrink_View_Test : public makers::Maker_Test {
protected:
    void SetUp() override {
        open(&Coldrink_View::createScene, "Coldrink_View");
        if (HasFatalFailure()) return;
        m = makers::pour_maker();
        ASSERT_NE(m, nullptr);
    }
    bool wait(const std::function<bool()>& pred, double s) { return g().wait_until(pred, s); }
    // Simulated seconds until input comes back.
    double input_back_after_the_tap() {
        if (!wait(play::input_on, 6)) return -1;
        return Director::instance().time() - makers::Last_Drop;
    }
    bool stopped(unsigned id) const {
        for (const SoundRecord& r : Audio::instance().records())
            if (r.op == "stop" && r.id == id) return true;
        return false;
    }
    unsigned pour_id() const {
        for (const SoundRecord& r : Audio::instance().records())
            if (r.op == "effect" && r.file == "Coldrink.mp3") return r.id;
        return 0;
    }
    Pour_Maker* m = nullptr;
};

TEST_F(Coldrink_View_Test, FillsTheGlassInFourStepsAndPopsBackToTheSceneUnderIt) {
    EXPECT_FALSE(drawn(m->glass_back()));
    makers::set_the_glass(g());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(drawn(m->holder()));
    EXPECT_TRUE(m->glass_back()->visible());
    EXPECT_TRUE(m->glass_front()->visible());

    makers::flip_the_switch(g(), 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m->machine_switch()->file_name(), "CLDRNK_OnBtn.png");
    // Input stays off until the next step's hint: 3 s to the step, 0.6 s to the hint.
    EXPECT_NEAR(input_back_after_the_tap(), 3.6, 0.02);
    EXPECT_EQ(count_effect("Coldrink.mp3"), 1);
    EXPECT_EQ(m->fill_sprite()->file_name(), "CLDRNKV_FillAnim_6.png") << "the glass is not full";

    makers::flip_the_switch(g(), 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m->machine_switch()->file_name(), "CLDRNK_OffBtn.png");
    EXPECT_FALSE(m->drop_sprite()->visible());
    EXPECT_NEAR(input_back_after_the_tap(), 1.1, 0.02);
    // Switching off leaves the pour sound; the next tool's reset stops it.
    unsigned pour = pour_id();
    ASSERT_NE(pour, 0u);
    EXPECT_FALSE(stopped(pour));

    makers::carry_the_full_glass_back(g());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(stopped(pour));
    EXPECT_EQ(m->holder()->file_name(), "CLDRNK_FullGlassThumb.png");
    EXPECT_TRUE(drawn(m->holder()));

    // 0.55 s to the last Tool_Entry_Exit, 1.5 s to the end, 2 s to the pop.
    makers::wait_for_the_pop(g(), "LevelScreen");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(Director::instance().time() - makers::Last_Drop, 4.05, 0.02);
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_TRUE(play::input_on());
    EXPECT_EQ(CLDRNKV_STN, nullptr);
    EXPECT_TRUE(play::no_missing_assets());
}

TEST_F(Coldrink_View_Test, AGlassLetGoElsewhereGoesBackAndTheToolFollowsTheFingerExactly) {
    ASSERT_TRUE(wait([&] { return m->step() == 0 && drawn(m->holder()) && !play::busy(m->holder()) && play::input_on(); }, 3));
    Vec2 from = centre(m->holder()), away{600, 900};  // a way that misses the nozzle
    g().press(from);
    g().glide(from, away, 0.3);
    EXPECT_TRUE(drawn(m->tool_sprite()));
    EXPECT_LT(distance(centre(m->tool_sprite()), away), 0.01f) << "the glass is off the finger";
    g().release(away);
    EXPECT_TRUE(wait([&] { return drawn(m->holder()) && !drawn(m->tool_sprite()); }, 0.25)) << "not back in 0.2 s";
    EXPECT_EQ(m->glass_place()->tag(), -1);
    EXPECT_TRUE(wait([&] { return drawn(m->hand()->Arrow1); }, 0.3)) << "no hint again";

    // The full glass, let go outside the holder, is back in the machine 0.2 s later.
    makers::set_the_glass(g());
    makers::flip_the_switch(g(), 1);
    makers::flip_the_switch(g(), 2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wait([&] { return m->step() == 3 && play::input_on(); }, 3));
    g().press(centre(m->glass_place()));
    EXPECT_FALSE(m->glass_back()->visible());
    EXPECT_FALSE(m->fill_sprite()->visible());
    g().glide(centre(m->glass_place()), away, 0.3);
    g().release(away);
    EXPECT_TRUE(wait([&] { return m->glass_back()->visible() && m->glass_front()->visible() && m->fill_sprite()->visible(); }, 0.25));
    EXPECT_EQ(m->holder()->tag(), -1);
    makers::carry_the_full_glass_back(g());
}

TEST_F(Coldrink_View_Test, TheSwitchOnlyAnswersAtItsSteps) {
    ASSERT_TRUE(wait([&] { return m->step() == 0 && play::input_on(); }, 3));
    g().driver().tap(centre(m->machine_switch()));
    EXPECT_EQ(m->machine_switch()->tag(), -1);
    EXPECT_EQ(count_effect("Tap_Button.mp3"), 0);
}

TEST_F(Coldrink_View_Test, LeavingThroughTheOverlayEndsOnTheLevelMapWithNothingUnderIt) {
    makers::set_the_glass(g());
    makers::flip_the_switch(g(), 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wait(play::input_on, 4));
    makers::leave_through_the_overlay(g());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    // The maker's own pop must not undo the leave.
    g().driver().advance(5);
    EXPECT_EQ(running_scene_name(), "LevelScreen");
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
}

}  // namespace
