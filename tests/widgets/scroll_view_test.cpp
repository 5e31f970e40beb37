#include "platform/scene/scroll_view.h"

#include "platform/scene/button.h"
#include "platform/scene/sprite.h"
#include "widget_fixture.h"

using namespace vl;
using namespace vl::test;

namespace {

using E = Button::TouchEvent;

// A strip like the make-up categories: a 400 x 200 view at (100, 300) over
// an 1000 wide container, so the container's x runs from 0 down to -600.
class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        solid("strip_bg.png", 1000, 200, {255, 0, 0, 255});
        solid("strip_btn.png", 100, 100, {0, 255, 0, 255});
        view = ScrollView::create({400, 200});
        view->set_position(100, 300);
        view->set_inner_size({1000, 200});
        Sprite* bg = Sprite::create("strip_bg.png");
        bg->set_position(500, 100);
        view->inner()->add_child(bg);
        // A button at inner (150, 100): world (250, 400) while at the left end.
        button = Button::create("strip_btn.png");
        button->set_position(150, 100);
        button->set_zoom_on_press(false);
        button->set_callback([this](Button*, E e) { events.push_back(e); });
        view->inner()->add_child(button);
        scene->add_child(view);
    }
    ScrollView* view = nullptr;
    Button* button = nullptr;
    std::vector<E> events;
};

TEST_F(ScrollViewTest, DrawsOnlyInsideItsRectangle) {
    // A picture in the container that reaches above the view: world
    // (350..450, 430..530), the view's top edge at y 500.
    Sprite* tall = Sprite::create("strip_btn.png");
    tall->set_position(300, 180);
    view->inner()->add_child(tall);
    auto t = render();
    ASSERT_TRUE(t->ok());
    EXPECT_GT(at(*t, {120, 320}).r, 200);   // inside, background
    EXPECT_GT(at(*t, {250, 400}).g, 200);   // inside, the button
    EXPECT_EQ(at(*t, {520, 400}).r, 0);     // the container goes on here, clipped
    EXPECT_GT(at(*t, {400, 495}).g, 200);   // the tall picture inside the view...
    EXPECT_EQ(at(*t, {400, 505}).g, 0);     // ...and cut at its top edge
    // Something drawn after the view is not clipped.
    Sprite* after = Sprite::create("strip_btn.png");
    after->set_position(600, 800);
    scene->add_child(after);
    t = render();
    EXPECT_GT(at(*t, {600, 800}).g, 200);
}

TEST_F(ScrollViewTest, ClipFollowsTheViewWhenItsParentMoves) {
    Node* panel = Node::create();
    scene->add_child(panel);
    view->retain();
    view->remove_from_parent();
    panel->add_child(view);
    view->release();
    panel->set_position(0, -200);  // the view now spans y 100..300
    auto t = render();
    ASSERT_TRUE(t->ok());
    EXPECT_GT(at(*t, {120, 120}).r, 200);
    EXPECT_EQ(at(*t, {520, 200}).r, 0);  // the container, past the view's right edge
}

TEST_F(ScrollViewTest, DraggingStaysWithinTheEndsWithoutBounce) {
    view->set_bounce_enabled(false);
    drag({450, 320}, {-800, 320}, 20);  // far past the right end
    frames(60);
    EXPECT_FLOAT_EQ(view->offset(), view->min_offset());
    EXPECT_FLOAT_EQ(view->min_offset(), -600);
    drag({150, 320}, {1400, 320}, 20);
    frames(60);
    EXPECT_FLOAT_EQ(view->offset(), 0);
}

TEST_F(ScrollViewTest, BounceOvershootsWhileDraggingAndSpringsBack) {
    // At the left end, pull right by 200 points.
    drag({150, 320}, {350, 320}, 10, /*lift=*/false);
    float over = view->offset();
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 200);  // the content lags the finger past the end
    touch(TouchPhase::Ended, {350, 320});
    frames(90);
    EXPECT_FLOAT_EQ(view->offset(), 0);
    EXPECT_FALSE(view->moving());
}

TEST_F(ScrollViewTest, AFlingCoastsOnAndStopsWithinTheEnds) {
    drag({450, 320}, {250, 320}, 4);  // 200 points in 4 frames
    float at_release = view->offset();
    EXPECT_FLOAT_EQ(at_release, -200);
    frames(2);
    EXPECT_LT(view->offset(), at_release);  // still moving
    frames(300);
    EXPECT_FALSE(view->moving());
    EXPECT_GE(view->offset(), view->min_offset());
    EXPECT_LE(view->offset(), 0);
}

TEST_F(ScrollViewTest, JumpsAndGlidesToTheEnds) {
    view->jump_to_right();
    EXPECT_FLOAT_EQ(view->offset(), -600);
    view->jump_to_left();
    EXPECT_FLOAT_EQ(view->offset(), 0);

    struct Case {
        bool attenuated;
        float lo, hi;  // share of the way done at half time
    };
    for (Case c : {Case{false, 0.49f, 0.51f}, Case{true, 0.8f, 0.95f}}) {
        view->jump_to_right();
        view->scroll_to_left(1.0f, c.attenuated);
        frames(30);
        float done = 1.0f - view->offset() / -600.0f;
        EXPECT_GE(done, c.lo) << c.attenuated;
        EXPECT_LE(done, c.hi) << c.attenuated;
        frames(29);
        EXPECT_LT(view->offset(), 0) << "arrives on time, not early";
        frames(1);
        EXPECT_FLOAT_EQ(view->offset(), 0) << c.attenuated;
    }
    view->scroll_to_right(0.5f, true);
    frames(30);
    EXPECT_FLOAT_EQ(view->offset(), -600);
}

TEST_F(ScrollViewTest, ChildButtonsStillWork) {
    tap({250, 400});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
    // Scrolled to the other end, the button went with its container.
    view->jump_to_right();
    events.clear();
    tap({250, 400});
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, ADragFromAButtonScrollsAndCancelsThePress) {
    drag({250, 400}, {150, 400}, 5);
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Canceled}));
    EXPECT_LT(view->offset(), -50);
    // A wobble under the threshold is still a tap.
    events.clear();
    view->jump_to_left();
    touch(TouchPhase::Began, {250, 400});
    touch(TouchPhase::Moved, {255, 400});
    touch(TouchPhase::Ended, {255, 400});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Moved, E::Ended}));
    EXPECT_FLOAT_EQ(view->offset(), 0);
}

TEST_F(ScrollViewTest, APartClippedAwayCannotBePressed) {
    // The button at inner (450, 100) sits at world (550, 400), outside the view.
    button->set_position(450, 100);
    BelowCounter below;
    tap({550, 400});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below.began, 1);
}

TEST_F(ScrollViewTest, ScrollingOffKeepsContentStillButButtonsWork) {
    view->set_scroll_enabled(false);
    drag({450, 320}, {150, 320}, 5);
    EXPECT_FLOAT_EQ(view->offset(), 0);
    drag({250, 400}, {100, 400}, 5);
    EXPECT_FLOAT_EQ(view->offset(), 0);
    EXPECT_EQ(events.back(), E::Canceled);  // released off the button
    tap({250, 400});
    EXPECT_EQ(events.back(), E::Ended);
}

TEST_F(ScrollViewTest, AFingerStopsAGlide) {
    view->jump_to_right();
    view->scroll_to_left(1.0f, true);
    frames(10);
    touch(TouchPhase::Began, {450, 320});
    float held = view->offset();
    frames(30);
    EXPECT_FLOAT_EQ(view->offset(), held);
    touch(TouchPhase::Ended, {450, 320});
}

TEST_F(ScrollViewTest, InnerIsNeverSmallerThanTheView) {
    view->set_inner_size({100, 50});
    EXPECT_EQ(view->inner_size(), Size(400, 200));
    EXPECT_FLOAT_EQ(view->min_offset(), 0);
    drag({450, 320}, {150, 320}, 5);
    frames(120);
    EXPECT_FLOAT_EQ(view->offset(), 0);
}

}  // namespace
