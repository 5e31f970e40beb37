/*
 * Checks which part of its picture a progress bar shows, and how the progress actions move its
 * percentage over time. The midpoint, change rate and percentage together give a normalised
 * visible rectangle, which is tested both as numbers and as pixels, since the texels have to be
 * cut along with the shape. The action tests count frames at sixty a second, so a duration becomes
 * an exact number of steps.
 */
#include "platform/scene/progress_bar.h"

#include "platform/actions/progress_actions.h"
#include "widget_fixture.h"

using namespace vl;
using namespace vl::test;

namespace {

class ProgressBarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Left half red, right half green, so a sub-rectangle's uv shows.
        Image img(200, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = x < 100 ? 255 : 0;
                p[1] = x < 100 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        // Puts the picture in the cache under the name that create() asks for next, so no file is
        // needed. The image is moved from and must not be used afterwards.
        TextureCache::instance().add("bar.png", std::move(img));
        bar = ProgressBar::create("bar.png");
        bar->set_position(320, 600);  // covers (220..420, 580..620)
        scene->add_child(bar);
    }
    ProgressBar* bar = nullptr;
};

// Compares edges with a small tolerance, as values such as 0.7f and 0.3f have no exact binary
// form.
void expect_rect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.min_x(), want.min_x(), 1e-5) << what;
    EXPECT_NEAR(got.min_y(), want.min_y(), 1e-5) << what;
    EXPECT_NEAR(got.max_x(), want.max_x(), 1e-5) << what;
    EXPECT_NEAR(got.max_y(), want.max_y(), 1e-5) << what;
}

TEST_F(ProgressBarTest, VisiblePartGrowsFromTheMidpointAlongTheRate) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect want;  // normalised, origin bottom left
    };
    // Along an axis with rate 1 the visible length is the percentage, and it starts at midpoint *
    // (1 - length). At 30 percent from midpoint 1 that is 1 * (1 - 0.3) = 0.7; at 50 percent from
    // 0.5 it is 0.25. An axis with rate 0 shows its full length, so the midpoint does not matter
    // there.
    const Case cases[] = {
        {"left to right", {0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}},
        {"left to right, midpoint y ignored", {0, 1}, {1, 0}, 30, {0, 0, 0.3f, 1}},
        {"right to left", {1, 0}, {1, 0}, 30, {0.7f, 0, 0.3f, 1}},
        {"bottom to top", {0, 0}, {0, 1}, 25, {0, 0, 1, 0.25f}},
        {"top to bottom", {0, 1}, {0, 1}, 25, {0, 0.75f, 1, 0.25f}},
        {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
        {"full", {1, 0}, {1, 0}, 100, {0, 0, 1, 1}},
    };
    // All three settings are given for each case, so nothing carries over on the shared bar.
    for (const Case& c : cases) {
        bar->set_midpoint(c.midpoint);
        bar->set_bar_change_rate(c.rate);
        bar->set_percentage(c.percent);
        expect_rect(bar->visible_rect(), c.want, c.name);
    }
}

TEST_F(ProgressBarTest, PercentageIsClamped) {
    bar->set_percentage(140);
    EXPECT_FLOAT_EQ(bar->percentage(), 100);
    bar->set_percentage(-5);
    EXPECT_FLOAT_EQ(bar->percentage(), 0);
}

TEST_F(ProgressBarTest, DrawsOnlyTheVisiblePartWithItsOwnTexels) {
    bar->set_bar_change_rate({1, 0});
    bar->set_midpoint({1, 0});
    bar->set_percentage(40);  // shows picture x 120..200: green only
    auto t = render();
    ASSERT_TRUE(t->ok());
    // Near the visible part's left edge: picture x 125, green; the whole
    // picture squeezed in would put red there.
    Color4 left_edge = at(*t, {345, 600});
    EXPECT_GT(left_edge.g, 200);
    EXPECT_EQ(left_edge.r, 0);
    EXPECT_EQ(at(*t, {330, 600}).g, 0);  // x 110 of the picture: hidden
    EXPECT_EQ(at(*t, {230, 600}).r, 0);

    bar->set_midpoint({0, 0});
    bar->set_percentage(25);  // picture x 0..50: red
    t = render();
    EXPECT_GT(at(*t, {240, 600}).r, 200);
    // World x 280 is picture x 60: a red texel, but past the cut at 50, so it must stay undrawn.
    EXPECT_EQ(at(*t, {280, 600}).r, 0);
}

TEST_F(ProgressBarTest, ProgressToStartsFromTheCurrentValueAndEndsOnTime) {
    bar->set_percentage(40);
    auto* a = bar->run_action(make_action<ProgressTo>(0.5, 60.0f));
    // 15 frames are 0.25 s, half the duration: 40 + (60 - 40) / 2 = 50.
    frames(15);
    EXPECT_NEAR(bar->percentage(), 50, 0.1);
    // 29 of 30 frames: the value is still short of 60 and the action still running. The next frame
    // must both reach the end and remove the action.
    frames(14);
    EXPECT_LT(bar->percentage(), 60);
    EXPECT_EQ(bar->number_of_running_actions(), 1);
    frames(1);
    EXPECT_FLOAT_EQ(bar->percentage(), 60);
    EXPECT_EQ(bar->number_of_running_actions(), 0);
    (void)a;
}

TEST_F(ProgressBarTest, ProgressFromToJumpsToItsStart) {
    bar->set_percentage(90);
    bar->run_action(make_action<ProgressFromTo>(1.0, 20.0f, 80.0f));
    frames(1);
    // The 90 set before is dropped: one frame of sixty gives 20 + (80 - 20) / 60 = 21.
    EXPECT_NEAR(bar->percentage(), 21, 0.01);
    frames(59);
    EXPECT_FLOAT_EQ(bar->percentage(), 80);
}

TEST_F(ProgressBarTest, ManyShortStepsReachTheFullMark) {
    // As a cleaning task does it: 68 passes of a 0.01 s progress-to, each to
    // the current value plus 100/68, one a frame.
    for (int i = 0; i < 68; ++i) {
        ASSERT_EQ(bar->number_of_running_actions(), 0) << "pass " << i;
        // Starts from the value the bar really holds, so float rounding adds up over the passes;
        // the final check therefore accepts 99.99. A pass of 0.01 s is shorter than a frame and
        // must be finished after one step.
        double next = double(bar->percentage()) + 100.0 / 68.0;
        bar->run_action(make_action<ProgressTo>(0.01, float(next)));
        frames(1);
    }
    EXPECT_GE(bar->percentage(), 99.99f);
}

TEST_F(ProgressBarTest, ProgressToOnAnotherNodeJustTakesItsTime) {
    Node* n = Node::create();
    scene->add_child(n);
    n->run_action(make_action<ProgressTo>(0.1, 50.0f));
    // 0.1 s is six frames, and the seventh is spare. The target is a plain node with no percentage
    // to change, but the action must still run out and be removed.
    frames(7);
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

TEST_F(ProgressBarTest, CloneKeepsTheEnds) {
    // Only the clone is run, so reaching 30 after 0.2 s, or 12 frames, shows that it took over the
    // end value and duration.
    Action* c = make_action<ProgressFromTo>(0.2, 10.0f, 30.0f)->clone();
    bar->run_action(c);
    frames(12);
    EXPECT_FLOAT_EQ(bar->percentage(), 30);
}

}  // namespace
