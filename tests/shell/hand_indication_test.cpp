/*
 * Starts the hand, round and arrow hints, moves simulated time on and checks where each sprite is,
 * whether it can be seen and when it goes back to rest. HandTest puts a fresh Hand_Indication in
 * the scene for each test. Sprite state is read directly, while a counting renderer confirms what
 * is really drawn. The resting state, called parked here, is what hints return to after their
 * repeats or when hidden, except that a tap leaves the hand on screen.
 */
#include <cmath>
#include <functional>

#include "platform/render/renderer.h"
#include "platform/scene/sprite.h"
#include "shell/Hand_Indication.h"
#include "tests/shell/shell_fixture.h"

using namespace vl;

namespace {

// Coordinate of a parked indicator on both axes. It is compared exactly, which works because a
// float holds 10000 without rounding.
constexpr float kFar = 10000;

// Counts what reaches the screen.
class CountingRenderer : public Renderer {
public:
    int width() const override { return 640; }
    int height() const override { return 1136; }
    void begin_frame(Color4) override { draws = 0; }
    void draw_triangles(const Texture*, const Vertex*, int nv, const int*, int, BlendFunc) override {
        // Counts non-empty draw calls, not sprites; begin_frame sets the count back to zero.
        if (nv > 0) ++draws;
    }
    void set_clip(const ClipRect*) override {}
    void end_frame() override {}
    int draws = 0;
};

bool far_away(const Node* n) { return n->position().x == kFar && n->position().y == kFar; }
// Parked: out of sight (transparent or hidden), far away, doing nothing.
bool parked(const Node* n) {
    // Both ways of being out of sight must be accepted: at the start the hand is transparent,
    // while the arrow is switched invisible.
    return (n->opacity() == 0 || !n->visible()) && far_away(n) && n->number_of_running_actions() == 0;
}

class HandTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        hand = Hand_Indication::create();
        ASSERT_NE(hand, nullptr);
        // Being in the scene is what lets both the frame steps and the renderer reach the
        // indicators.
        scene->add_child(hand);
    }
    int drawn() {
        // A new renderer each time, so nothing carries over from an earlier count. Time is not
        // stepped here.
        CountingRenderer r;
        Director::instance().render(r);
        return r.draws;
    }
    Hand_Indication* hand = nullptr;
};

TEST_F(HandTest, StartsWithEveryIndicatorParked) {
    for (Sprite* s : {hand->Hand, hand->Round1, hand->Round2, hand->Arrow1}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(parked(s));
    }
    EXPECT_EQ(hand->Hand->opacity(), 0);
    EXPECT_FALSE(hand->Arrow1->visible());
    EXPECT_EQ(drawn(), 0);
}

// Each hint parks its indicator again once its repeats are over.
struct ParkCase {
    const char* name;
    // Wraps each hint's own argument list, so that one test body can start them all.
    std::function<void(Hand_Indication*)> start;
    // A pointer to member, because the cases are built before any Hand_Indication exists; the test
    // applies it to its own hand.
    Sprite* Hand_Indication::*indicator;
    double seconds;  // delay plus the repeats
};

void PrintTo(const ParkCase& c, std::ostream* os) { *os << c.name; }

class HintsParkAgain : public HandTest, public ::testing::WithParamInterface<ParkCase> {};

TEST_P(HintsParkAgain, AfterTheirDelayAndRepeats) {
    const ParkCase& c = GetParam();
    Sprite* s = hand->*c.indicator;
    c.start(hand);
    // Stops three frames before the end, and the four frames below go one past it. For OneWayMove,
    // 3.5 s is 210 frames, so the hint must still show at 207 and be parked at 211.
    advance(c.seconds - 3.0 / 60);
    EXPECT_FALSE(far_away(s)) << "parked too early";
    EXPECT_GT(drawn(), 0) << "the hint should be on screen";
    frames(4);
    EXPECT_TRUE(parked(s)) << "at (" << s->position().x << ", " << s->position().y << "), opacity "
                           << int(s->opacity()) << ", visible " << s->visible();
    EXPECT_EQ(drawn(), 0);
}

// One slide with its fade takes 1.5 s, one round pulse 0.8 s and one arrow bounce 0.4 s.
// Round1Indi1 also has 0.1 s that is spent once, not per repeat: 0.3 + 0.1 + 1.6 = 2.0 s.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintsParkAgain,
    ::testing::Values(
        ParkCase{"OneWayMove", [](Hand_Indication* h) { h->OneWayMove({100, 200}, {300, 400}, 30, 0.5f, 0.7f, 2); },
                 &Hand_Indication::Hand, 0.5 + 2 * 1.5},
        ParkCase{"OneWayMoveOnce", [](Hand_Indication* h) { h->OneWayMove({100, 200}, {300, 400}, 0, 0.2f, 0.6f, 1); },
                 &Hand_Indication::Hand, 0.2 + 1.5},
        ParkCase{"Round1Indi1", [](Hand_Indication* h) { h->Round1Indi1({320, 568}, 0.3f, 0.6f, 2); },
                 &Hand_Indication::Round1, 0.3 + 0.1 + 2 * 0.8},
        ParkCase{"ArrowJump", [](Hand_Indication* h) { h->Arrow1Indi({320, 568}, 0.2f, 1.0f, 180, 3, false); },
                 &Hand_Indication::Arrow1, 0.2 + 3 * 0.4},
        ParkCase{"ArrowSideways", [](Hand_Indication* h) { h->Arrow1Indi({320, 568}, 0.2f, 1.0f, 90, 2, true); },
                 &Hand_Indication::Arrow1, 0.2 + 2 * 0.4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandTest, OneWayMoveSlidesAnOpaqueHandFromStartToEnd) {
    hand->OneWayMove({100, 200}, {300, 400}, 30, 0.5f, 0.7f, 2);
    EXPECT_EQ(hand->Hand->opacity(), 0);
    EXPECT_FLOAT_EQ(hand->Hand->rotation(), 30);
    EXPECT_FLOAT_EQ(hand->Hand->scale_x(), 0.7f);
    advance(0.5 + 0.5);  // half-way through the first slide
    EXPECT_EQ(hand->Hand->opacity(), 255);
    // The slide covers 200 points on each axis in 60 frames, about 3.3 a frame, so a tolerance of
    // 1 catches a slide that is a single frame off.
    EXPECT_NEAR(hand->Hand->position().x, 200, 1);
    EXPECT_NEAR(hand->Hand->position().y, 300, 1);
    // Now at 1.75 s: the slide ended at 1.5 s and the fade is half done.
    advance(0.5 + 0.25);  // fading at the target
    EXPECT_NEAR(hand->Hand->position().x, 300, 1e-3);
    EXPECT_GT(hand->Hand->opacity(), 0);
    EXPECT_LT(hand->Hand->opacity(), 255);
    // Now at 2.5 s: the second round began at 2.0 s, so the hand is half-way again.
    advance(0.25 + 0.5);  // second round, back from the start
    EXPECT_EQ(hand->Hand->opacity(), 255);
    EXPECT_NEAR(hand->Hand->position().x, 200, 1);
}

TEST_F(HandTest, TapEffectLeavesTheHandVisibleUntilHidden) {
    // A running slide is replaced: the hand stays out of sight during the new delay.
    hand->OneWayMove({100, 200}, {300, 400}, 0, 0, 0.6f, -1);
    advance(0.3);
    // Makes sure the slide is really showing, or the checks on replacing it would prove nothing.
    ASSERT_EQ(hand->Hand->opacity(), 255);
    hand->TapEffect({200, 300}, 0.3f, 0.8f, 2, 15);
    // Still inside the 0.3 s delay; an old slide left running would have moved the hand back into
    // view.
    advance(0.2);
    EXPECT_EQ(hand->Hand->opacity(), 0);
    EXPECT_TRUE(far_away(hand->Hand));

    // A pulse shrinks the scale by 0.1 in 0.3 s and takes as long to grow back.
    advance(0.1 + 0.3);  // first pulse at its smallest
    EXPECT_NEAR(hand->Hand->scale_x(), 0.7f, 1e-4);
    // The remaining one and a half pulses take 0.9 s. Unlike a slide, a tap does not park the hand
    // afterwards, so the caller has to hide it.
    advance(0.9 + 2.0);  // well after the last pulse
    EXPECT_EQ(hand->Hand->number_of_running_actions(), 0);
    EXPECT_EQ(hand->Hand->opacity(), 255);
    EXPECT_FLOAT_EQ(hand->Hand->position().x, 200);
    EXPECT_FLOAT_EQ(hand->Hand->position().y, 300);
    EXPECT_NEAR(hand->Hand->scale_x(), 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(hand->Hand->rotation(), 15);
    EXPECT_GT(drawn(), 0);

    hand->HideHand();
    EXPECT_TRUE(parked(hand->Hand));
    EXPECT_EQ(drawn(), 0);
}

class ArrowAgain : public HandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArrowAgain, ASecondCallReplacesTheBounceWithoutHidingTheArrow) {
    const bool sideways = GetParam();
    const Vec2 at{320, 568};
    hand->Arrow1Indi(at, 0, 1.0f, 0, -1, sideways);
    // A quarter of the 0.4 s bounce, so the arrow is away from its base point when the second call
    // comes.
    advance(0.1);  // mid-bounce
    ASSERT_TRUE(hand->Arrow1->visible());
    hand->Arrow1Indi(at, 0.3f, 1.0f, 0, -1, sideways);
    EXPECT_TRUE(hand->Arrow1->visible());
    EXPECT_FLOAT_EQ(hand->Arrow1->position().x, at.x);
    EXPECT_FLOAT_EQ(hand->Arrow1->position().y, at.y);
    // Half of the new delay: the arrow must stand still at its base point, which it would not do
    // with the first bounce still active.
    advance(0.15);
    EXPECT_TRUE(hand->Arrow1->visible()) << "hidden during the new delay";
    EXPECT_FLOAT_EQ(hand->Arrow1->position().x, at.x) << "the old bounce still runs";
    EXPECT_FLOAT_EQ(hand->Arrow1->position().y, at.y) << "the old bounce still runs";

    float most = 0, least = 0;
    // Two seconds cover the last 0.15 s of delay and more than four bounces, enough to meet both
    // extremes. Both start at 0, so least drops only if the arrow goes behind its base point.
    for (int f = 0; f < 120; ++f) {
        step();
        Vec2 d = hand->Arrow1->position() - at;
        float along = sideways ? d.x : d.y;
        most = std::max(most, along);
        least = std::min(least, along);
        // Movement belongs to one axis only; the other must stay at the base point in each frame.
        EXPECT_FLOAT_EQ(sideways ? d.y : d.x, 0) << "frame " << f;
    }
    EXPECT_NEAR(most, 10, 0.5f) << "one bounce of 10 points, not two added up";
    EXPECT_NEAR(least, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ways, ArrowAgain, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sideways" : "Jump"; });

TEST_F(HandTest, EndlessArrowBouncesUntilHidden) {
    hand->Arrow1Indi({320, 568}, 0, 1.0f, 180, -1, false);
    // About 75 bounces, far more than a finite repeat count used in these tests.
    advance(30);
    EXPECT_TRUE(hand->Arrow1->visible());
    EXPECT_EQ(hand->Arrow1->number_of_running_actions(), 1);
    hand->HideArrow1();
    // Time passes after hiding to show that no leftover action brings the arrow back.
    advance(2);
    EXPECT_TRUE(parked(hand->Arrow1));
}

TEST_F(HandTest, TheFourHidesLeaveNothingVisible) {
    // All three hints are endless and have no delay, so only the hide calls can end them.
    hand->OneWayMove({100, 200}, {300, 400}, 0, 0, 0.6f, -1);
    hand->Round1Indi1({320, 568}, 0, 0.6f, -1);
    hand->Arrow1Indi({400, 700}, 0, 1.0f, 0, -1, true);
    advance(0.5);
    // Confirms that the hints are drawn first, which gives the later count of zero its meaning.
    ASSERT_GE(drawn(), 3);

    hand->HideHand();
    hand->HideRound1();
    // Round2 was not started here, so this call acts on an indicator that is already parked.
    hand->HideRound2();
    hand->HideArrow1();
    for (Sprite* s : {hand->Hand, hand->Round1, hand->Round2, hand->Arrow1}) EXPECT_TRUE(parked(s));
    EXPECT_EQ(drawn(), 0);
    advance(3);
    EXPECT_EQ(drawn(), 0);

    // Hiding what is already parked changes nothing.
    hand->HideAll();
    for (Sprite* s : {hand->Hand, hand->Round1, hand->Round2, hand->Arrow1}) EXPECT_TRUE(parked(s));
    EXPECT_EQ(drawn(), 0);
}

}  // namespace
