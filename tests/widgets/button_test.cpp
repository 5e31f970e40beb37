/*
 * Checks how a button turns raw touches into events, and how its state picks the picture, the zoom
 * and the hit area. Touches go in at design coordinates, the callback appends each event to one
 * list, and the tests compare that list whole, so order and count both matter. Looks are checked
 * through the texture the button reports or through pixels of a rendered frame. Tests that run
 * several presses clear the list between them or look at its last entry.
 */
#include "platform/scene/button.h"

#include "widget_fixture.h"

using namespace vl;
using namespace vl::test;

namespace {

using E = Button::TouchEvent;

class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Each picture fills a different single colour channel, so one sampled pixel tells which
        // of them was drawn.
        normal = solid("btn_normal.png", 80, 80, {255, 0, 0, 255});
        pressed = solid("btn_pressed.png", 80, 80, {0, 255, 0, 255});
        disabled = solid("btn_disabled.png", 80, 80, {0, 0, 255, 255});
        button = make("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
        button->set_position(320, 500);  // covers (280..360, 460..540)
        scene->add_child(button);
    }
    // Every button made here reports to the same events list. An empty p or d makes a button
    // without that picture.
    Button* make(const std::string& n, const std::string& p = "", const std::string& d = "") {
        Button* b = Button::create(n, p, d);
        b->set_callback([this](Button*, E e) { events.push_back(e); });
        return b;
    }
    Texture *normal = nullptr, *pressed = nullptr, *disabled = nullptr;
    Button* button = nullptr;
    std::vector<E> events;
};

TEST_F(ButtonTest, ReportsEachPressAsASequenceOfEvents) {
    struct Case {
        const char* name;
        std::vector<std::pair<TouchPhase, Vec2>> after_down;
        std::vector<E> want;
    };
    // The first touch is always at the button's centre, (320, 500). A move to (500, 500) is
    // outside 280..360 yet still reports Moved; it is the place of the release that decides
    // between Ended and Canceled, so coming back to (330, 500) gives Ended again.
    const Case cases[] = {
        {"tap", {{TouchPhase::Ended, {330, 510}}}, {E::Began, E::Ended}},
        {"move inside then release",
         {{TouchPhase::Moved, {340, 510}}, {TouchPhase::Ended, {340, 510}}},
         {E::Began, E::Moved, E::Ended}},
        {"release outside",
         {{TouchPhase::Moved, {500, 500}}, {TouchPhase::Ended, {500, 500}}},
         {E::Began, E::Moved, E::Canceled}},
        {"out and back in",
         {{TouchPhase::Moved, {500, 500}}, {TouchPhase::Moved, {330, 500}},
          {TouchPhase::Ended, {330, 500}}},
         {E::Began, E::Moved, E::Moved, E::Ended}},
        {"cancelled", {{TouchPhase::Cancelled, {320, 500}}}, {E::Began, E::Canceled}},
    };
    // One button serves all cases, so each has to finish its press: a button left pressed would
    // spoil the case after it.
    for (const Case& c : cases) {
        events.clear();
        touch(TouchPhase::Began, {320, 500});
        EXPECT_TRUE(button->pressed()) << c.name;
        for (auto& [phase, p] : c.after_down) touch(phase, p);
        EXPECT_EQ(events, c.want) << c.name;
        EXPECT_FALSE(button->pressed()) << c.name;
    }
}

// Pins the numbers themselves. The other tests compare by name and would still pass if the
// enumerators were reordered.
TEST_F(ButtonTest, EndedHasTheValueGameCodeComparesWith) {
    EXPECT_EQ(int(E::Began), 0);
    EXPECT_EQ(int(E::Moved), 1);
    EXPECT_EQ(int(E::Ended), 2);
    EXPECT_EQ(int(E::Canceled), 3);
}

TEST_F(ButtonTest, PicturesFollowTheState) {
    EXPECT_EQ(button->shown_texture(), normal);
    touch(TouchPhase::Began, {320, 500});
    EXPECT_EQ(button->shown_texture(), pressed);
    touch(TouchPhase::Moved, {600, 500});
    EXPECT_EQ(button->shown_texture(), normal);  // finger off: not highlighted
    // Ends the press first, so that the disabled picture is checked with no touch in progress.
    touch(TouchPhase::Ended, {600, 500});
    button->set_enabled(false);
    EXPECT_EQ(button->shown_texture(), disabled);
    EXPECT_EQ(button->picture(), "btn_disabled.png");

    // No disabled picture: a disabled button keeps its normal look.
    Button* plain = make("btn_normal.png");
    plain->set_enabled(false);
    EXPECT_EQ(plain->shown_texture(), normal);
}

TEST_F(ButtonTest, DisabledIgnoresTouchesAndLetsThemThrough) {
    BelowCounter below;
    button->set_enabled(false);
    tap({320, 500});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below.began, 1);

    // The count below is already 1 from the first tap; if it stays at 1, the enabled button kept
    // this tap to itself.
    button->set_enabled(true);
    tap({320, 500});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
    EXPECT_EQ(below.began, 1);  // swallowed by default
}

TEST_F(ButtonTest, NotSwallowingLetsTheTouchOnToo) {
    BelowCounter below;
    button->set_swallow_touches(false);
    tap({320, 500});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
    EXPECT_EQ(below.began, 1);
}

TEST_F(ButtonTest, DimmedButtonStillWorksAndDrawsDarker) {
    button->set_bright(false);
    tap({320, 500});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
    auto dim = render();
    ASSERT_TRUE(dim->ok());
    button->set_bright(true);
    auto lit = render();
    // The normal picture is pure red, so dimming shows in the red channel. The margin of 60 asks
    // for a clear difference without fixing the exact factor.
    EXPECT_GT(at(*lit, {320, 500}).r, at(*dim, {320, 500}).r + 60);
}

// Quietly means that neither Canceled nor Ended follows: Began stays the only event, even when the
// finger lifts later.
TEST_F(ButtonTest, DisablingDuringAPressEndsItQuietly) {
    touch(TouchPhase::Began, {320, 500});
    button->set_enabled(false);
    touch(TouchPhase::Ended, {320, 500});
    EXPECT_EQ(events, (std::vector<E>{E::Began}));
    button->set_enabled(true);
    tap({320, 500});  // the next press works
    EXPECT_EQ(events.back(), E::Ended);
}

TEST_F(ButtonTest, HitTestFollowsTheWorldTransform) {
    // In a parent at (100, 100), halved and turned 90 degrees clockwise.
    Node* parent = Node::create();
    parent->set_position(100, 100);
    parent->set_scale(0.5f);
    parent->set_rotation(90);
    scene->add_child(parent);
    Button* b = make("btn_normal.png");
    b->set_position(0, 80);  // turned: (80, 0); halved: (40, 0)
    parent->add_child(b);
    // So it covers (120..160, 80..120).
    tap({155, 115});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
    events.clear();
    // Five points past the right edge. A hit test that left out the parent's scale would place the
    // button at (140..220, 60..140) and wrongly take this tap.
    tap({165, 100});
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, ZoomOnPressGrowsTheDrawingOnly) {
    button->set_zoom_on_press(true);
    button->set_scale(0.9f);
    touch(TouchPhase::Began, {320, 500});
    EXPECT_FLOAT_EQ(button->press_zoom(), 1.1f);
    // The zoom is kept apart from the node's own scale, so a scale set by the caller reads back
    // unchanged during a press.
    EXPECT_FLOAT_EQ(button->scale_x(), 0.9f);
    // Drawn 80 * 0.9 * 1.1 = 79.2 wide: 39.6 either side instead of 36.
    auto big = render();
    ASSERT_TRUE(big->ok());
    // x 358 lies between the resting edge at 356 and the grown edge at 359.6, so it is green only
    // while the zoom applies.
    EXPECT_GT(at(*big, {320 + 38, 500}).g, 200);  // the pressed picture, grown
    touch(TouchPhase::Ended, {320, 500});
    EXPECT_FLOAT_EQ(button->press_zoom(), 1.0f);
    auto small = render();
    EXPECT_EQ(at(*small, {320 + 38, 500}).r, 0);
    EXPECT_GT(at(*small, {320 + 30, 500}).r, 200);

    button->set_zoom_on_press(false);
    touch(TouchPhase::Began, {320, 500});
    EXPECT_FLOAT_EQ(button->press_zoom(), 1.0f);
    touch(TouchPhase::Ended, {320, 500});
}

TEST_F(ButtonTest, ZoomsByDefaultOnlyWithoutAPressedPicture) {
    EXPECT_FALSE(button->zoom_on_press());
    EXPECT_TRUE(make("btn_normal.png")->zoom_on_press());
}

// The button leaves the scene from inside its own callback, in the middle of a press. The move and
// release that follow must not reach it, so Began stays the only event.
TEST_F(ButtonTest, ACallbackMayRemoveTheButton) {
    button->set_callback([this](Button* b, E e) {
        events.push_back(e);
        if (e == E::Began) b->remove_from_parent();
    });
    touch(TouchPhase::Began, {320, 500});
    touch(TouchPhase::Moved, {325, 500});
    touch(TouchPhase::Ended, {325, 500});
    frames(2);
    EXPECT_EQ(events, (std::vector<E>{E::Began}));
}

// The second finger also lands inside the button, but the press belongs to touch 1: touch 2 adds
// no events and its release does not end the press.
TEST_F(ButtonTest, SecondFingerDoesNotDisturbTheFirstPress) {
    touch(TouchPhase::Began, {320, 500}, 1);
    touch(TouchPhase::Began, {330, 500}, 2);
    touch(TouchPhase::Ended, {330, 500}, 2);
    touch(TouchPhase::Ended, {320, 500}, 1);
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
}

}  // namespace
