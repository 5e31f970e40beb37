/*
 * Drives the make-up scene through its category strip and item panel, and checks the face layers
 * that result. A category is chosen by dragging the strip until its button is within reach,
 * tapping it and waiting for its items; only then can an item be applied or slot 2 be bought. The
 * predicates read the running scene afresh on each call, so they can be polled, but apart from
 * scene() they need that scene to exist, which wait_for_the_strip asserts first.
 */
#include "tests/play/makeup_steps.h"

#include <gtest/gtest.h>

#include "platform/runtime/scene_dump.h"
#include "platform/scene/scroll_view.h"
#include "platform/scene/sprite.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace makeup {

namespace {
// Where a strip button's centre can be tapped: on screen, inside the view.
// At the right end the last button stands at x 601, partly off the edge.
constexpr float kLeftmost = 100, kRightmost = 605;
constexpr float kStripY = 97;
}  // namespace

MV* scene() { return kit::scene_of<MV>(); }

bool wearing(int c, int item) {
    Sprite* layer = scene()->Face_Layer(c);
    return layer->visible() && layer->file_name() == MV::Worn_Picture(c, item);
}

bool strip_still() { return !scene()->Strip()->moving() && !scene()->Strip()->dragging(); }

bool item_panel_ready(int c) {
    MV* s = scene();
    if (!drawn(s->Item_Panel()) || play::busy(s->Item_Panel()) || play::busy(s->Background())) return false;
    for (int i = 1; i <= MV::kItems; ++i)
        if (!drawn(s->Circle(i)) || play::busy(s->Circle(i))) return false;
    for (int k = 1; k <= MV::kCategories; ++k)
        if (!s->Category_Button(k)->enabled()) return false;
    // The first thumbnail's picture tells category c's items from those of the category shown
    // before, which could pass the tests above just as well.
    return s->Thumbnail(1)->file_name() == MV::Thumb_Picture(c, 1) && play::input_on();
}

void wait_for_the_strip(play::Game& g) {
    ASSERT_NE(scene(), nullptr);
    // The panel's own sequence ends by starting the glide.
    ASSERT_TRUE(g.wait_until([] { return drawn(scene()->Category_Panel()) && !play::busy(scene()->Category_Panel()); }, 2));
    EXPECT_TRUE(scene()->Strip()->moving());
    ASSERT_TRUE(g.wait_until(strip_still, 2));
    EXPECT_FLOAT_EQ(scene()->Strip()->offset(), 0);
}

void bring_into_view(play::Game& g, int c) {
    for (int tries = 0; tries < 6; ++tries) {
        // A button's place is read only once the strip rests, since a position taken during a
        // glide would be out of date by the time of the tap.
        ASSERT_TRUE(g.wait_until(strip_still, 3));
        float x = centre(scene()->Category_Button(c)).x;
        if (x >= kLeftmost && x <= kRightmost) return;
        // The finger rests before it lifts, so the strip does not coast.
        Vec2 from{x > kRightmost ? 480.0f : 160.0f, kStripY}, to{x > kRightmost ? 160.0f : 480.0f, kStripY};
        g.press(from);
        g.glide(from, to, 0.5);
        g.driver().frames(10);
        g.release(to);
    }
    FAIL() << "category " << c << " never came into view";
}

void choose(play::Game& g, int c) {
    bring_into_view(g, c);
    if (::testing::Test::HasFatalFailure()) return;
    g.driver().tap(centre(scene()->Category_Button(c)));
    EXPECT_EQ(scene()->selected_category(), c);
    ASSERT_TRUE(g.wait_until([c] { return item_panel_ready(c); }, 3)) << dump_running_scene_json();
}

void apply(play::Game& g, int c, int item) {
    bool hidden_at_first = c == MV::Eyeshadow || c == MV::Blush || c == MV::Earring;
    // A layer that starts hidden can be checked for that only until its category has first been
    // applied.
    if (hidden_at_first && !scene()->applied(c)) {
        EXPECT_FALSE(scene()->Face_Layer(c)->visible());
    }
    g.driver().tap(centre(scene()->Circle(item)));
    ASSERT_TRUE(wearing(c, item)) << dump_running_scene_json();
    EXPECT_TRUE(scene()->applied(c));
}

void buy_slot_2(play::Game& g, int c) {
    // The badge marks the slot as still locked, so this can succeed only once per game.
    ASSERT_TRUE(drawn(scene()->Badge()));
    int paid = g.host().state().rewards_paid;
    g.driver().tap(centre(scene()->Circle(MV::kLocked)));
    EXPECT_TRUE(g.host().state().rewarded_shown);
    EXPECT_FALSE(wearing(c, MV::kLocked));
    // The wait has to outlast the ad, as the item is put on by the reward and not by the tap.
    ASSERT_TRUE(g.wait_until([c] { return wearing(c, MV::kLocked); }, 4)) << dump_running_scene_json();
    EXPECT_EQ(g.host().state().rewards_paid, paid + 1);
    EXPECT_FALSE(drawn(scene()->Badge()));
    EXPECT_EQ(scene()->Circle(MV::kLocked)->color(), (Color3{}));
}

}  // namespace makeup
