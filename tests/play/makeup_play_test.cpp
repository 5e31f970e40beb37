// Level 8 from the level map to the level-complete popup, as a child plays
// it: the category strip dragged to reach every button, each category once,
// slot 2 bought once with the desktop ad stand-in's rewarded ad (and open
// from then on), then the done button.
#include <gtest/gtest.h>

#include <string>

#include "activities/styling/Makeup_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/scroll_view.h"
#include "platform/scene/sprite.h"
#include "platform/services/assets.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace {

using MV = Makeup_View;

MV* scene() { return kit::scene_of<MV>(); }

const char* const kWorn[] = {"",
                             "MV_Hair_Use_%d.png",
                             "MV_Eyeball_Use_%d.png",
                             "MV_Eyeshadow_Use_%d.png",
                             "MV_Eyeblush_Use_%d.png",
                             "MV_Eyelash_Use_%d.png",
                             "MV_Eyebrow_Use_%d.png",
                             "MV_Lips_Use_%d.png",
                             "MV_Earring_Use_%d.png"};
const char* const kThumb1[] = {"",
                               "MV_Hair_Thumb_1.png",
                               "MV_Eyeball_Thumb_1.png",
                               "MV_Eyeshadow_Thumb_1.png",
                               "MV_Eyeblush_Thumb_1.png",
                               "MV_Eyelash_Thumb_1.png",
                               "MV_Eyebrow_Thumb_1.png",
                               "MV_Lips_Thumb_1.png",
                               "MV_Earring_Thumb_1.png"};

// Where a strip button's centre can be tapped: on screen, inside the view.
// At the right end the last button stands at x 601, partly off the edge.
constexpr float kLeftmost = 100, kRightmost = 605;

bool strip_still() { return !scene()->Strip()->moving() && !scene()->Strip()->dragging(); }

// Drags the strip, as a finger would, until button c stands where it can be
// tapped. The finger rests before it lifts, so the strip does not coast.
void bring_into_view(play::Game& g, int c) {
    for (int tries = 0; tries < 6; ++tries) {
        ASSERT_TRUE(g.wait_until(strip_still, 3));
        float x = centre(scene()->Category_Button(c)).x;
        if (x >= kLeftmost && x <= kRightmost) return;
        Vec2 from{x > kRightmost ? 480.0f : 160.0f, 97}, to{x > kRightmost ? 160.0f : 480.0f, 97};
        g.press(from);
        g.glide(from, to, 0.5);
        g.driver().frames(10);
        g.release(to);
    }
    FAIL() << "category " << c << " never came into view";
}

bool item_panel_ready(int c) {
    MV* s = scene();
    if (!drawn(s->Item_Panel()) || play::busy(s->Item_Panel()) || play::busy(s->Background())) return false;
    for (int i = 1; i <= MV::kItems; ++i)
        if (!drawn(s->Circle(i)) || play::busy(s->Circle(i))) return false;
    for (int k = 1; k <= MV::kCategories; ++k)
        if (!s->Category_Button(k)->enabled()) return false;
    return s->Thumbnail(1)->file_name() == kThumb1[c];
}

void choose(play::Game& g, int c) {
    bring_into_view(g, c);
    g.driver().tap(centre(scene()->Category_Button(c)));
    EXPECT_EQ(scene()->selected_category(), c);
    ASSERT_TRUE(g.wait_until([c] { return item_panel_ready(c); }, 3)) << dump_running_scene_json();
}

bool wearing(int c, int item) {
    Sprite* layer = scene()->Face_Layer(c);
    return layer->visible() && layer->file_name() == kit::numbered(kWorn[c], item);
}

void apply(play::Game& g, int c, int item) {
    bool hidden_at_first = c == MV::Eyeshadow || c == MV::Blush || c == MV::Earring;
    if (hidden_at_first) EXPECT_FALSE(scene()->Face_Layer(c)->visible());
    g.driver().tap(centre(scene()->Circle(item)));
    ASSERT_TRUE(wearing(c, item)) << dump_running_scene_json();
    EXPECT_TRUE(scene()->applied(c));
}

// Slot 2 asks for the rewarded ad; the stand-in pays from its worker thread
// after 3 s and the item goes on.
void buy_slot_2(play::Game& g, int c) {
    ASSERT_TRUE(drawn(scene()->Badge()));
    g.driver().tap(centre(scene()->Circle(MV::kLocked)));
    EXPECT_TRUE(g.host().state().rewarded_shown);
    EXPECT_FALSE(wearing(c, MV::kLocked));
    ASSERT_TRUE(g.wait_until([c] { return wearing(c, MV::kLocked); }, 5)) << dump_running_scene_json();
    EXPECT_EQ(g.host().state().rewards_paid, 1);
    EXPECT_FALSE(drawn(scene()->Badge()));
    EXPECT_EQ(scene()->Circle(MV::kLocked)->color(), (Color3{}));
}

TEST(Makeup_Playthrough, StripDraggedEveryCategoryOnceSlotBoughtThenDone) {
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = 7;
    play::Game g(boot);
    ASSERT_TRUE(g.start_level(8, "Makeup_View")) << running_scene_name();
    ASSERT_NE(scene(), nullptr);

    // The strip enters at its right end and glides to its left end.
    ASSERT_TRUE(g.wait_until([] { return drawn(scene()->Category_Panel()) && !play::busy(scene()->Category_Panel()); }, 2));
    EXPECT_TRUE(scene()->Strip()->moving());
    ASSERT_TRUE(g.wait_until(strip_still, 2));
    EXPECT_FLOAT_EQ(scene()->Strip()->offset(), 0);
    EXPECT_FALSE(drawn(scene()->Item_Panel()));

    choose(g, MV::Hair);
    apply(g, MV::Hair, 3);
    choose(g, MV::Eyeball);
    buy_slot_2(g, MV::Eyeball);
    // One reward opens slot 2 in every category: no second ad.
    choose(g, MV::Eyeshadow);
    EXPECT_FALSE(drawn(scene()->Badge()));
    apply(g, MV::Eyeshadow, 2);
    EXPECT_EQ(g.host().state().rewards_paid, 1);
    EXPECT_FALSE(g.host().state().rewarded_shown);
    const int items[] = {0, 0, 0, 0, 1, 5, 4, 1, 3};
    for (int c = MV::Blush; c <= MV::Earring; ++c) {
        SCOPED_TRACE("category " + std::to_string(c));
        EXPECT_FALSE(scene()->done());
        choose(g, c);
        apply(g, c, items[c]);
    }
    EXPECT_TRUE(scene()->done());

    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(registered_reward_listener(), nullptr);
    EXPECT_EQ(Assets::missing_count(), 0u) << play::missing_assets();
}

}  // namespace
