// The cabin controls' edges, in the running game: the wipe that ends on the
// bar, pieces that fit only their own target, sliders held in their column,
// input held off after the last switch, buttons of other steps, a box still
// scaled to nothing, and a take-off that plays once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "activities/cabin/Cabin_View.h"
#include "platform/runtime/director.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "tests/play/cabin_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::count_effect;
using play::drawn;

namespace {

// Level 1 entered from the level map, played on to `step`.
class Cabin_Edge : public play::Level_Test {
protected:
    void enter(int step) {
        start(1, "Cabin_View", 7);
        if (HasFatalFailure()) return;
        v = cabin::scene();
        ASSERT_NE(v, nullptr);
        cabin::reach(g(), step);
    }
    void frames(int n) { g().driver().frames(n); }
    bool still(const Node* n) { return drawn(n) && !play::busy(n); }

    Cabin_View* v = nullptr;
};

// --- the wipe ------------------------------------------------------------------

struct Wipe_Case {
    const char* name;
    bool keep_down;  // the finger stays on the last spot
};

void PrintTo(const Wipe_Case& c, std::ostream* os) { *os << c.name; }

class Cabin_Wipe : public Cabin_Edge, public ::testing::WithParamInterface<Wipe_Case> {};

TEST_P(Cabin_Wipe, EndsOnTheBarAfter68Passes) {
    enter(0);
    if (HasFatalFailure()) return;
    EXPECT_EQ(cabin::wipe_panel(g(), GetParam().keep_down), 68);
    EXPECT_GE(v->fill_percentage(), 99.99f);
    // Within a frame or two of the last pass, whether the finger stays or lifts.
    ASSERT_TRUE(g().wait_until([&] { return !play::input_on(); }, 0.1)) << "the wipe did not end";
    EXPECT_FALSE(v->busy());
    ASSERT_TRUE(cabin::ready(g(), 1));
    EXPECT_TRUE(cabin::hinted(v->button(1)));
    EXPECT_FALSE(v->cloth()->visible());
}

// Once home with the lifted finger, the cloth is not sent home a second time.
TEST_P(Cabin_Wipe, TheClothFliesHomeOnce) {
    enter(0);
    if (HasFatalFailure()) return;
    int before = count_effect("Tool_Exit.mp3");
    cabin::wipe_panel(g(), GetParam().keep_down);
    ASSERT_TRUE(cabin::ready(g(), 1));
    // The cloth's way home, then the cloth and its holder leaving.
    EXPECT_EQ(count_effect("Tool_Exit.mp3") - before, 2);
}

INSTANTIATE_TEST_SUITE_P(Cabin, Cabin_Wipe,
                         ::testing::Values(Wipe_Case{"finger_stays", true}, Wipe_Case{"finger_lifts", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cabin_Edge, SixtySevenPassesDoNotEndTheWipe) {
    enter(0);
    if (HasFatalFailure()) return;
    Vec2 at = centre(v->cloth());
    g().press(at);
    int passes = 0;
    for (int i = 1; i <= Cabin_View::kDirts; ++i)
        for (int k = 0; v->dirt(i)->tag() == -1 && passes < 67 && k < 60; ++k) {
            int before = v->dirt(i)->opacity();
            Vec2 to = centre(v->dirt(i)) + Vec2{k % 2 ? 12.0f : -12.0f, 0};
            g().glide(at, to, 1.0 / 60);
            at = to;
            passes += v->dirt(i)->opacity() < before;
        }
    ASSERT_EQ(passes, 67);
    // Straight away from every spot: nothing more comes off, and the task goes on.
    g().glide(at, {320, 960}, 1.0 / 60);
    g().release({320, 960});
    g().driver().advance(1);
    EXPECT_EQ(v->step(), 0);
    EXPECT_LT(v->fill_percentage(), 99.99f);
    EXPECT_EQ(v->dirt(4)->opacity(), 15);
    EXPECT_TRUE(cabin::hinted(v->cloth()));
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

class Cabin_Piece : public Cabin_Edge, public ::testing::WithParamInterface<Piece_Case> {};

TEST_P(Cabin_Piece, FitsOnlyItsOwnTargetWithin40Points) {
    const Piece_Case& c = GetParam();
    enter(c.step);
    if (HasFatalFailure()) return;
    cabin::open_box(g(), c.step);
    Sprite* piece = v->piece(c.step, c.piece);
    ASSERT_TRUE(g().wait_until([&] { return still(piece); }, 2));
    Vec2 home = piece->position();
    Vec2 target = centre(v->target(c.step, c.target));
    // A near miss comes in from beyond its point, so the path never passes
    // within 40 points of the target.
    std::optional<Vec2> via;
    if (c.off.x != 0 || c.off.y != 0) via = target + c.off * 3 + Vec2{c.off.x == 0 ? 100.0f : 0.0f, 0};
    cabin::drop_piece(g(), c.step, c.piece, target + c.off, via);
    if (c.fits) {
        EXPECT_EQ(piece->tag(), 1);
        EXPECT_FALSE(piece->visible());
        EXPECT_FALSE(play::input_on());  // until the next hint
    } else {
        EXPECT_EQ(piece->tag(), -1);
        // Back where it was picked, and every silhouette hidden again.
        ASSERT_TRUE(g().wait_until([&] { return piece->visible(); }, 0.5));
        EXPECT_LT(play::distance(piece->position(), home), 0.01f);
        for (int i = 1; i <= Cabin_View::kPieces; ++i) EXPECT_FALSE(v->target(c.step, i)->visible()) << i;
    }
    g().driver().advance(0.6);
    EXPECT_TRUE(play::input_on());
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

TEST_F(Cabin_Edge, SliderKnobStaysInItsColumnAndRange) {
    enter(4);
    if (HasFatalFailure()) return;
    cabin::open_box(g(), 4);
    Sprite* knob = v->knob(2);
    ASSERT_TRUE(g().wait_until([&] { return still(knob); }, 1));
    Vec2 at = centre(knob);
    g().press(at);
    ASSERT_TRUE(v->busy());
    // Below y 531 the knob's square stays clear of its on place.
    const Vec2 wander[] = {{20, 100}, {600, 200}, {316, 20}, {40, 500}, {620, 520}, {316, 400}};
    for (Vec2 p : wander) {
        g().glide(at, p, 1.0 / 60);
        at = p;
        Vec2 held = v->tool_sprite()->position();
        EXPECT_FLOAT_EQ(held.x, 316) << p.x << "," << p.y;
        EXPECT_GE(held.y, 280);
        EXPECT_LE(held.y, 571);
    }
    EXPECT_TRUE(v->busy()) << "met its on place on the way";
    // Far above the box the knob stops at its on place, which it meets.
    g().glide(at, {80, 1100}, 1.0 / 60);
    EXPECT_FALSE(v->busy());
    EXPECT_FALSE(knob->visible());
    EXPECT_EQ(play::find_pictures("CBNV_Popup_Green.png").size(), size_t(Cabin_View::kSwitches + 1));
}

// --- input and buttons -----------------------------------------------------------

TEST_F(Cabin_Edge, EighthSwitchHoldsInputOffUntilTheNextHint) {
    enter(1);
    if (HasFatalFailure()) return;
    cabin::open_box(g(), 1);
    for (int i = 1; i < Cabin_View::kSwitches; ++i) g().driver().tap(centre(v->switch_(i)));
    ASSERT_TRUE(play::input_on());
    g().driver().down(centre(v->switch_(Cabin_View::kSwitches)));
    double start = Director::instance().time();
    frames(1);
    EXPECT_FALSE(play::input_on());
    ASSERT_TRUE(g().wait_until(play::input_on, 6));
    EXPECT_NEAR(Director::instance().time() - start, 4.0, 0.05);
    EXPECT_EQ(v->step(), 2);
    EXPECT_EQ(v->button(1)->picture(), "CBNV_UpperBtnThumb2.png");
    EXPECT_FALSE(v->box(1)->visible());
    EXPECT_TRUE(g().wait_until([&] { return cabin::hinted(v->button(2)); }, 0.1));
}

struct Button_Case {
    int step;   // the step that is on
    int other;  // whose button is tapped
};

void PrintTo(const Button_Case& c, std::ostream* os) { *os << "step " << c.step << ", button " << c.other; }

class Cabin_Other_Button : public Cabin_Edge, public ::testing::WithParamInterface<Button_Case> {};

TEST_P(Cabin_Other_Button, DoesNothing) {
    const Button_Case c = GetParam();
    enter(c.step);
    if (HasFatalFailure()) return;
    if (c.step == 1) cabin::open_box(g(), 1);  // also with the switch box open
    g().driver().tap(centre(v->button(c.other)));
    g().driver().advance(0.6);
    EXPECT_EQ(v->button(c.other)->tag(), -1);
    if (c.other <= 4) {
        EXPECT_FALSE(v->box(c.other)->visible());
    }
    EXPECT_EQ(count_effect("Plane_Sound.mp3"), 0);
    EXPECT_EQ(v->step(), c.step);
}

INSTANTIATE_TEST_SUITE_P(Cabin, Cabin_Other_Button,
                         ::testing::Values(Button_Case{0, 1}, Button_Case{1, 2}, Button_Case{1, 3}, Button_Case{1, 5},
                                           Button_Case{2, 4}, Button_Case{2, 5}),
                         [](const auto& info) {
                             return "step" + std::to_string(info.param.step) + "_button" +
                                    std::to_string(info.param.other);
                         });

TEST_F(Cabin_Edge, TouchIntoABoxStillScaledToNothingHitsNothing) {
    enter(1);
    if (HasFatalFailure()) return;
    Vec2 first = {149, 540};  // switch 1 once the box is open
    // Before the box opens, and in the very frame it starts to open (more fingers).
    g().driver().tap(first);
    EXPECT_EQ(v->switch_(1)->tag(), -1);
    auto& drv = g().driver();
    drv.down(centre(v->button(1)), 0);
    ASSERT_EQ(v->box(1)->scale_x(), 0.0f);
    drv.down(first, 1);
    drv.down(v->box(1)->position(), 2);
    frames(1);
    drv.up(first, 1);
    drv.up(v->box(1)->position(), 2);
    drv.up(centre(v->button(1)), 0);
    frames(1);
    for (int i = 1; i <= Cabin_View::kSwitches; ++i) EXPECT_EQ(v->switch_(i)->tag(), -1) << "switch " << i;
    // Once open, the same place turns switch 1 on.
    ASSERT_TRUE(g().wait_until([&] { return still(v->box(1)); }, 2));
    EXPECT_LT(play::distance(centre(v->switch_(1)), first), 1);
    drv.tap(first);
    EXPECT_EQ(v->switch_(1)->tag(), 1);
}

TEST_F(Cabin_Edge, PiecesWaitForTheirTray) {
    enter(2);
    if (HasFatalFailure()) return;
    Vec2 place = v->piece(2, 1)->position() + Vec2{0, 500};  // where it rises to
    g().driver().tap(centre(v->button(2)));
    g().driver().advance(0.5);  // the box is open, the tray still below the screen
    g().driver().tap(place);
    EXPECT_FALSE(v->busy());
    ASSERT_TRUE(g().wait_until([&] { return still(v->piece(2, 1)); }, 2));
    EXPECT_LT(play::distance(v->piece(2, 1)->position(), place), 0.01f);
    g().press(place);
    EXPECT_TRUE(v->busy());
}

// --- take-off --------------------------------------------------------------------

TEST_F(Cabin_Edge, TakeOffPlaysOnce) {
    enter(5);
    if (HasFatalFailure()) return;
    Vec2 lever = centre(v->button(Cabin_View::kLever));
    Vec2 cabin_at = v->cabin()->position();
    for (int i = 0; i < 3; ++i) g().driver().tap(lever);
    g().driver().advance(1);
    g().driver().tap(lever);
    EXPECT_EQ(count_effect("Plane_Sound.mp3"), 1);
    EXPECT_EQ(v->button(Cabin_View::kLever)->tag(), 1);
    EXPECT_NEAR(v->button(Cabin_View::kLever)->position().y, 204.48f, 0.01f);
    // The runway rolls away below the window; the shakes end where they began.
    ASSERT_TRUE(g().wait_until([&] { return v->runway()->position().y <= 200.01f; }, 4));
    EXPECT_EQ(v->cabin()->position(), cabin_at);
    ASSERT_TRUE(g().wait_until(play::level_complete_shown, 12));
    g().driver().advance(3);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(count_effect("Plane_Sound.mp3"), 1);
    EXPECT_EQ(v->step(), 6);
}

}  // namespace
