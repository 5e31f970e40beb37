// The cabin controls' edges: the wipe that ends on the bar, pieces that fit
// only their own target, sliders held in their column, input held off after
// the last switch, buttons of other steps, a box still scaled to nothing,
// and a take-off that plays once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/cabin/Cabin_View.h"
#include "platform/runtime/director.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "tests/activities/activity_fixture.h"

using namespace vl;

namespace {

Vec2 centre(const Node* n) {
    Rect b = n->world_bounding_box();
    return {b.mid_x(), b.mid_y()};
}


class Cabin_Test : public Activity_Test {
protected:
    void SetUp() override {
        Activity_Test::SetUp();
        v = run<Cabin_View>();
    }

    bool wait_until(const std::function<bool()>& pred, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (pred()) return true;
            drv.frames(1);
        }
        return pred();
    }
    bool input_on() { return Director::instance().events().enabled(); }
    // The step's first hint is up and input is on.
    bool ready(int step) {
        return wait_until(
            [&] { return v->step() == step && input_on() && !v->busy() && v->hand()->Arrow1->visible(); }, 8);
    }
    bool still(const Node* n) { return n->visible() && n->number_of_running_actions() == 0; }

    void press(Vec2 p) {
        drv.down(p);
        drv.frames(1);
    }
    void move(Vec2 p) {
        drv.move(p);
        drv.frames(1);
    }
    void release(Vec2 p) {
        drv.up(p);
        drv.frames(1);
    }

    // Rubs the spots one after the other, one pass a frame; the passes that
    // took dirt off, and the finger stays down unless `lift` says so.
    int wipe(bool lift = true) {
        int passes = 0;
        press(centre(v->cloth()));
        for (int i = 1; i <= Cabin_View::kDirts; ++i) {
            Vec2 at = v->dirt(i)->position();
            for (int k = 0; v->dirt(i)->tag() == -1 && k < 60; ++k) {
                int before = v->dirt(i)->opacity();
                move(at + Vec2{k % 2 ? 12.0f : -12.0f, 0});
                passes += v->dirt(i)->opacity() < before;
            }
        }
        if (lift) release(centre(v->tool_sprite()));
        return passes;
    }

    void open_box(int step) {
        drv.tap(centre(v->button(step)));
        ASSERT_TRUE(wait_until([&] { return still(v->box(step)); }, 2));
    }

    void switch_all() {
        open_box(1);
        for (int i = 1; i <= Cabin_View::kSwitches; ++i) drv.tap(centre(v->switch_(i)));
    }

    // Drags piece i of step 2 or 3 so that the held piece's centre lands on `to`.
    void drop_piece(int step, int i, Vec2 to) {
        Vec2 from = centre(v->piece(step, i));
        press(from);
        move(from + Vec2{0, 10});
        Vec2 lift = centre(v->tool_sprite()) - (from + Vec2{0, 10});
        move(to - lift);
        release(to - lift);
    }

    void place_all(int step) {
        open_box(step);
        ASSERT_TRUE(wait_until([&] { return still(v->piece(step, Cabin_View::kPieces)); }, 2));
        for (int i = 1; i <= Cabin_View::kPieces; ++i) {
            ASSERT_TRUE(wait_until([&] { return input_on() && !v->busy(); }, 2));
            drop_piece(step, i, v->target(step, i)->position());
        }
    }

    void slide_all() {
        open_box(4);
        ASSERT_TRUE(wait_until([&] { return v->knob(Cabin_View::kSliders)->visible(); }, 1));
        for (int i = 1; i <= Cabin_View::kSliders; ++i) {
            ASSERT_TRUE(wait_until([&] { return input_on() && !v->busy(); }, 2));
            Vec2 from = centre(v->knob(i));
            press(from);
            for (float y = from.y; y <= 600; y += 40) move({from.x, y});
            release({from.x, 600});
        }
    }

    // Plays the steps before `step` as a child would.
    void reach(int step) {
        ASSERT_TRUE(ready(0));
        if (step > 0) wipe();
        if (step > 1) {
            ASSERT_TRUE(ready(1));
            switch_all();
        }
        for (int s = 2; s <= 3 && s < step; ++s) {
            ASSERT_TRUE(ready(s));
            place_all(s);
        }
        if (step > 4) {
            ASSERT_TRUE(ready(4));
            slide_all();
        }
        ASSERT_TRUE(ready(step));
    }

    Cabin_View* v = nullptr;
};

// --- the wipe ------------------------------------------------------------------

struct Wipe_Case {
    const char* name;
    bool lift_at_once;  // the finger leaves with the last pass
};

void PrintTo(const Wipe_Case& c, std::ostream* os) { *os << c.name; }

class Cabin_Wipe : public Cabin_Test, public ::testing::WithParamInterface<Wipe_Case> {};

TEST_P(Cabin_Wipe, EndsOnTheBarAfter68Passes) {
    ASSERT_TRUE(ready(0));
    int passes = wipe(GetParam().lift_at_once);
    EXPECT_EQ(passes, 68);
    for (int i = 1; i <= Cabin_View::kDirts; ++i) EXPECT_EQ(v->dirt(i)->tag(), 1) << "spot " << i;
    EXPECT_GE(v->fill_percentage(), 99.99f);
    ASSERT_TRUE(wait_until([&] { return v->step() == 1; }, 1)) << "the task did not end";
    EXPECT_FALSE(v->busy());
    EXPECT_EQ(count("effect", "CleaningSponge.mp3") > 0, true);
    // The bar leaves with the cloth, and the switch button is hinted.
    ASSERT_TRUE(ready(1));
    EXPECT_FALSE(v->cloth()->visible());
}

INSTANTIATE_TEST_SUITE_P(Cabin, Cabin_Wipe,
                         ::testing::Values(Wipe_Case{"keeps_rubbing", false}, Wipe_Case{"lifts_at_once", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cabin_Test, SixtySevenPassesDoNotEndTheWipe) {
    ASSERT_TRUE(ready(0));
    press(centre(v->cloth()));
    int passes = 0;
    for (int i = 1; i <= Cabin_View::kDirts && passes < 67; ++i)
        for (int k = 0; v->dirt(i)->tag() == -1 && passes < 67 && k < 60; ++k) {
            int before = v->dirt(i)->opacity();
            move(v->dirt(i)->position() + Vec2{k % 2 ? 12.0f : -12.0f, 0});
            passes += v->dirt(i)->opacity() < before;
        }
    // Away from every spot: nothing more comes off.
    move({320, 960});
    drv.advance(1);
    EXPECT_EQ(v->step(), 0);
    EXPECT_LT(v->fill_percentage(), 99.99f);
    EXPECT_EQ(v->dirt(4)->opacity(), 15);
}

// --- pieces ----------------------------------------------------------------------

struct Piece_Case {
    const char* name;
    int step;  // 2 temperature, 3 map
    int piece;
    int target;
    Vec2 off;  // from the target's centre
    bool fits;
};

void PrintTo(const Piece_Case& c, std::ostream* os) { *os << c.name; }

class Cabin_Piece : public Cabin_Test, public ::testing::WithParamInterface<Piece_Case> {};

TEST_P(Cabin_Piece, FitsOnlyItsOwnTargetWithin40Points) {
    const Piece_Case& c = GetParam();
    reach(c.step);
    open_box(c.step);
    Sprite* piece = v->piece(c.step, c.piece);
    ASSERT_TRUE(wait_until([&] { return still(piece); }, 2));
    Vec2 home = piece->position();
    drop_piece(c.step, c.piece, v->target(c.step, c.target)->position() + c.off);
    if (c.fits) {
        EXPECT_EQ(piece->tag(), 1);
        EXPECT_FALSE(piece->visible());
        EXPECT_FALSE(input_on());  // until the next hint
    } else {
        EXPECT_EQ(piece->tag(), -1);
        // Back where it was picked, and every silhouette hidden again.
        ASSERT_TRUE(wait_until([&] { return piece->visible(); }, 0.5));
        EXPECT_EQ(piece->position(), home);
        for (int i = 1; i <= Cabin_View::kPieces; ++i) EXPECT_FALSE(v->target(c.step, i)->visible());
    }
    drv.advance(0.6);
    EXPECT_TRUE(input_on());
    EXPECT_EQ(v->step(), c.step);
}

const Piece_Case kPieceCases[] = {
    {"temperature_own_target", 2, 3, 3, {0, 0}, true},
    {"temperature_39_points_off", 2, 1, 1, {39, -39}, true},
    {"temperature_41_points_off", 2, 1, 1, {41, 0}, false},
    {"temperature_other_target", 2, 1, 2, {0, 0}, false},
    {"map_own_target", 3, 5, 5, {0, 0}, true},
    {"map_other_target", 3, 4, 2, {0, 0}, false},
    {"map_41_points_above", 3, 2, 2, {0, 41}, false},
};

INSTANTIATE_TEST_SUITE_P(Cabin, Cabin_Piece, ::testing::ValuesIn(kPieceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sliders ---------------------------------------------------------------------

TEST_F(Cabin_Test, SliderKnobStaysInItsColumnAndRange) {
    reach(4);
    open_box(4);
    Sprite* knob = v->knob(2);
    ASSERT_TRUE(wait_until([&] { return knob->visible(); }, 1));
    press(centre(knob));
    ASSERT_TRUE(v->busy());
    // Below y 531 the knob's square stays clear of its on place.
    const Vec2 wander[] = {{20, 100}, {600, 200}, {316, 20}, {40, 500}, {620, 520}, {316, 400}};
    for (Vec2 p : wander) {
        move(p);
        Vec2 at = v->tool_sprite()->position();
        EXPECT_FLOAT_EQ(at.x, 316) << p.x << "," << p.y;
        EXPECT_GE(at.y, 280);
        EXPECT_LE(at.y, 571);
    }
    EXPECT_TRUE(v->busy()) << "met its target on the way";
    // Far above the box the knob stops at its on place, which it meets.
    move({80, 1100});
    EXPECT_FALSE(v->busy());
    EXPECT_FALSE(knob->visible());
}

// --- input and buttons -----------------------------------------------------------

TEST_F(Cabin_Test, EighthSwitchHoldsInputOffUntilTheNextHint) {
    reach(1);
    open_box(1);
    for (int i = 1; i < Cabin_View::kSwitches; ++i) drv.tap(centre(v->switch_(i)));
    ASSERT_TRUE(input_on());
    drv.down(centre(v->switch_(Cabin_View::kSwitches)));
    double start = Director::instance().time();
    drv.frames(1);
    EXPECT_FALSE(input_on());
    ASSERT_TRUE(wait_until([&] { return input_on(); }, 6));
    EXPECT_NEAR(Director::instance().time() - start, 4.0, 0.05);
    EXPECT_EQ(v->step(), 2);
    EXPECT_EQ(v->button(1)->picture(), "CBNV_UpperBtnThumb2.png");
    EXPECT_FALSE(v->box(1)->visible());
}

struct Button_Case {
    int step;   // the step that is on
    int other;  // whose button is tapped
};

void PrintTo(const Button_Case& c, std::ostream* os) { *os << "step " << c.step << ", button " << c.other; }

class Cabin_Other_Button : public Cabin_Test, public ::testing::WithParamInterface<Button_Case> {};

TEST_P(Cabin_Other_Button, DoesNothing) {
    const Button_Case c = GetParam();
    reach(c.step);
    if (c.step == 1) open_box(1);  // also with the switch box open
    drv.tap(centre(v->button(c.other)));
    drv.advance(0.6);
    EXPECT_EQ(v->button(c.other)->tag(), -1);
    if (c.other <= 4) EXPECT_FALSE(v->box(c.other)->visible());
    EXPECT_EQ(count("effect", "Plane_Sound.mp3"), 0);
    EXPECT_EQ(v->step(), c.step);
}

INSTANTIATE_TEST_SUITE_P(Cabin, Cabin_Other_Button,
                         ::testing::Values(Button_Case{1, 2}, Button_Case{1, 3}, Button_Case{1, 5}, Button_Case{0, 1},
                                           Button_Case{2, 4}, Button_Case{2, 5}),
                         [](const auto& info) {
                             return "step" + std::to_string(info.param.step) + "_button" +
                                    std::to_string(info.param.other);
                         });

TEST_F(Cabin_Test, TouchIntoABoxStillScaledToNothingHitsNothing) {
    reach(1);
    Vec2 first = {149, 540};  // switch 1 once the box is open
    // Before the box opens, and in the very frame it starts to open (a second finger).
    drv.tap(first);
    EXPECT_EQ(v->switch_(1)->tag(), -1);
    drv.down(centre(v->button(1)), 0);
    ASSERT_EQ(v->box(1)->scale_x(), 0.0f);
    drv.down(first, 1);
    drv.down(v->box(1)->position(), 2);
    drv.frames(1);
    drv.up(first, 1);
    drv.up(v->box(1)->position(), 2);
    drv.up(centre(v->button(1)), 0);
    drv.frames(1);
    for (int i = 1; i <= Cabin_View::kSwitches; ++i) EXPECT_EQ(v->switch_(i)->tag(), -1) << "switch " << i;
    // Once open, the same place turns switch 1 on.
    ASSERT_TRUE(wait_until([&] { return still(v->box(1)); }, 2));
    EXPECT_NEAR(centre(v->switch_(1)).x, first.x, 1);
    EXPECT_NEAR(centre(v->switch_(1)).y, first.y, 1);
    drv.tap(first);
    EXPECT_EQ(v->switch_(1)->tag(), 1);
}

TEST_F(Cabin_Test, PiecesWaitForTheirTray) {
    reach(2);
    Vec2 piece_place = v->piece(2, 1)->position() + Vec2{0, 500};
    drv.tap(centre(v->button(2)));
    drv.advance(0.5);  // box open, tray still below the screen
    drv.tap(piece_place);
    EXPECT_FALSE(v->busy());
    ASSERT_TRUE(wait_until([&] { return still(v->piece(2, 1)); }, 2));
    EXPECT_NEAR(v->piece(2, 1)->position().y, piece_place.y, 0.01f);
    press(piece_place);
    EXPECT_TRUE(v->busy());
}

// --- take-off --------------------------------------------------------------------

TEST_F(Cabin_Test, TakeOffPlaysOnce) {
    reach(5);
    Vec2 lever = centre(v->button(Cabin_View::kLever));
    Vec2 cabin = v->cabin()->position();
    for (int i = 0; i < 3; ++i) drv.tap(lever);
    drv.advance(1);
    drv.tap(lever);
    EXPECT_EQ(count("effect", "Plane_Sound.mp3"), 1);
    EXPECT_EQ(v->button(Cabin_View::kLever)->tag(), 1);
    EXPECT_NEAR(v->button(Cabin_View::kLever)->position().y, 204.48f, 0.01f);
    // The runway rolls away below the window; the shakes end where they began.
    ASSERT_TRUE(wait_until([&] { return v->runway()->position().y <= 200.01f; }, 4));
    EXPECT_EQ(v->cabin()->position(), cabin);
    EXPECT_NE(v->runway()->picture(), "");
    ASSERT_TRUE(wait_until([&] { return PopupOpen; }, 12));
    drv.advance(3);
    EXPECT_EQ(count("effect", "View_Done_Particle.mp3"), 1);
    EXPECT_EQ(v->step(), 6);
}

}  // namespace
