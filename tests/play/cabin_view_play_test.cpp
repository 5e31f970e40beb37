// Level 1, the cabin controls and the take-off, played as a child plays it:
// from the level map through the six tasks to the level-complete popup, by
// touches only.
#include <gtest/gtest.h>

#include <string>

#include "activities/cabin/Cabin_View.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "tests/play/cabin_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::count_effect;
using play::drawn;
using play::find_pictures;

namespace {

// Each task ends with the next one's hint; the checks a child would see.
void wipe(play::Game& g, Cabin_View* v) {
    EXPECT_EQ(cabin::wipe_panel(g), 68);
    ASSERT_TRUE(cabin::ready(g, 1)) << dump_running_scene_json();
    EXPECT_TRUE(cabin::hinted(v->button(1)));
    EXPECT_FALSE(drawn(v->cloth()));
    EXPECT_EQ(play::find_shown("LD_Progress_Back.png"), nullptr);  // the bar has left
    EXPECT_GE(count_effect("CleaningSponge.mp3"), 1);
}

void switches(play::Game& g, Cabin_View* v) {
    cabin::set_switches(g);
    EXPECT_EQ(find_pictures("CBNV_Popup_On.png").size(), size_t(Cabin_View::kSwitches));
    ASSERT_TRUE(cabin::ready(g, 2)) << dump_running_scene_json();
    EXPECT_FALSE(drawn(v->box(1)));
    EXPECT_EQ(v->button(1)->picture(), "CBNV_UpperBtnThumb2.png");
}

// The temperature box; piece 1 goes onto piece 2's place first and comes back.
void temperature(play::Game& g, Cabin_View* v) {
    cabin::open_box(g, 2);
    ASSERT_TRUE(g.wait_until([&] { return drawn(v->piece(2, 1)) && !play::busy(v->piece(2, 1)); }, 2));
    Vec2 home = v->piece(2, 1)->position();
    cabin::drop_piece(g, 2, 1, centre(v->target(2, 2)));
    EXPECT_EQ(v->piece(2, 1)->tag(), -1);
    ASSERT_TRUE(g.wait_until([&] { return drawn(v->piece(2, 1)) && !play::busy(v->tool_sprite()); }, 0.5));
    EXPECT_LT(play::distance(v->piece(2, 1)->position(), home), 0.5f);
    EXPECT_FALSE(drawn(v->tool_sprite()));
    EXPECT_TRUE(play::overlay_buttons_shown());
    // The box stays open: the rest goes in as usual.
    for (int i = 1; i <= Cabin_View::kPieces; ++i) {
        ASSERT_TRUE(g.wait_until([&] { return play::input_on() && !v->busy(); }, 2));
        cabin::drop_piece(g, 2, i, centre(v->target(2, i)));
    }
    ASSERT_TRUE(cabin::ready(g, 3)) << dump_running_scene_json();
    EXPECT_EQ(v->button(2)->picture(), "CBNV_TempratureThumb2.png");
}

void map(play::Game& g, Cabin_View* v) {
    cabin::set_pieces(g, 3);
    ASSERT_TRUE(cabin::ready(g, 4)) << dump_running_scene_json();
    EXPECT_EQ(v->button(3)->picture(), "CBNV_MapThumb2.png");
}

void power(play::Game& g, Cabin_View* v) {
    cabin::set_power(g);
    EXPECT_EQ(find_pictures("CBNV_Popup_Green.png").size(), size_t(Cabin_View::kSwitches + Cabin_View::kSliders));
    ASSERT_TRUE(cabin::ready(g, 5)) << dump_running_scene_json();
    EXPECT_EQ(v->button(4)->picture(), "CBNV_OnThumb.png");
}

void take_off(play::Game& g, Cabin_View* v) {
    float start = v->runway()->position().y;
    cabin::pull_lever(g);
    EXPECT_EQ(count_effect("Plane_Sound.mp3"), 1);
    EXPECT_TRUE(play::busy(v->cabin()));  // shaking
    ASSERT_TRUE(g.wait_until([&] { return v->runway()->position().y < start - 100; }, 4));
    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 12)) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
}

TEST(Cabin_View_Play, MapToTheLevelCompletePopup) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    boot.seed = 7;
    play::Game g(boot);
    ASSERT_TRUE(g.start_level(1, "Cabin_View")) << running_scene_name();
    EXPECT_EQ(Selected_Level, 1);
    Cabin_View* v = cabin::scene();
    ASSERT_NE(v, nullptr);

    for (void (*task)(play::Game&, Cabin_View*) : {wipe, switches, temperature, map, power, take_off}) {
        task(g, v);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(count_effect("Plane_Sound.mp3"), 1);
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
