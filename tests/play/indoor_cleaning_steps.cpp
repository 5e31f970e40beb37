/*
 * Plays the cabin cleaning by touch and checks what the scene shows after each action. The steps
 * run by play_up_to begin at wait_for_step, which polls the scene until it is idle and at the
 * right step number, so they have to be played in order. Vacuum, duster and mop share wipe, which
 * differs only in the tool, the targets and the function that turns a target's place into a
 * finger's place. A fatal assertion leaves only the function it stands in, so callers look at
 * HasFatalFailure before they go on.
 */
#include "tests/play/indoor_cleaning_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "activities/cabin/Indoor_Cleaning.h"
#include "activities/cabin/Window_Popup.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace indoor {

using IC = Indoor_Cleaning;

namespace {
// The vacuum's facing nozzle from the finger (its picture at 0.6, anchored
// at (0.08, 0.88)): up and right, or up and left once turned.
constexpr Vec2 kNozzleRight{29.64f, 82.1f};
constexpr Vec2 kNozzleLeft{-39.64f, 82.1f};
constexpr float kTurnX = 350;

// Where the arrow points: its anchor, in design points.
Vec2 arrow_point(const Hand_Indication* hand) {
    const Sprite* a = hand->Arrow1;
    return a->parent()->convert_to_world_space(a->position());
}

// Leaves the finger down at `to`; the caller has to release it there for the drop to happen.
void carry(play::Game& g, Vec2 from, Vec2 to) {
    g.press(from);
    g.glide(from, to, 0.3);
}

// Step `step`: picks its tool, rubs targets 1..n clean, lets go.
void wipe(play::Game& g, int step, Sprite* (IC::*holder)() const, Sprite* (IC::*target)(int) const, int n,
          Vec2 (*finger_for)(Vec2)) {
    // A timeout in here ends only wait_for_step, so without the check below the tool would be
    // pressed in a scene that is not ready, or through a null scene.
    wait_for_step(g, step);
    if (::testing::Test::HasFatalFailure()) return;
    IC* ic = scene();
    g.press(play::shown_centre((ic->*holder)()));
    ASSERT_TRUE(ic->busy());
    for (int k = 1; k <= n; ++k) {
        Sprite* t = (ic->*target)(k);
        // The finger is worked out in the scene's own points, then put where
        // this screen shows them.
        Vec2 finger = t->parent()->convert_to_world_space(finger_for(t->position()));
        // Not fatal: a target that stays dirty is recorded and the same held tool goes on to the
        // next one.
        EXPECT_TRUE(scrub(g, t, finger)) << "target " << k;
    }
    g.release({320, 300});
}
}  // namespace

IC* scene() { return kit::scene_of<IC>(); }

bool ready(IC* ic) {
    for (Node* bar : play::find_pictures("LD_Progress_Back.png"))
        if (play::busy(bar)) return false;
    // The null test stands before the first use of `ic`, so callers may pass scene() straight in
    // while another scene is running.
    return ic && !ic->busy() && play::input_on() && ic->hand()->Arrow1->visible() && !play::busy(ic->tool_sprite());
}

void wait_for_step(play::Game& g, int step) {
    ASSERT_TRUE(g.wait_until([step] { return ready(scene()) && scene()->step() == step; }, 6))
        << "step " << step << dump_running_scene_json();
}

// Tries the right-facing offset first and keeps it if the finger stays short of the turn. Dirt at
// x 300 gives 270.36, which is kept; dirt at x 400 gives 370.36, past 350, so the left-facing
// offset puts the finger at 439.64 instead.
Vec2 vacuum_finger_for(Vec2 dirt) {
    Vec2 right = dirt - kNozzleRight;
    return right.x < kTurnX ? right : dirt - kNozzleLeft;
}

Vec2 vacuum_wrong_side_for(Vec2 dirt) {
    Vec2 right = dirt - kNozzleRight;
    return right.x >= kTurnX ? right : dirt - kNozzleLeft;
}

// y grows upwards, so the finger goes 129 below the web here, and 342 above the stain for the mop.
Vec2 duster_finger_for(Vec2 web) { return web - Vec2{0, 129}; }

Vec2 mop_finger_for(Vec2 stain) { return stain + Vec2{0, 342}; }

// The finger's x cycles through -1, 0 and +1 around `finger`, so that successive moves differ. A
// target already at opacity 0 returns true without a move, and one that clears on the last frame
// still counts.
bool scrub(play::Game& g, Sprite* target, Vec2 finger, int frames) {
    for (int n = 0; n < frames && target->opacity() > 0; ++n) {
        g.driver().move(finger + Vec2{float(n % 3) - 1, 0});
        g.driver().frames(1);
    }
    return target->opacity() == 0;
}

void put_away_trash(play::Game& g) {
    IC* ic = scene();
    for (int i = 1; i <= IC::kTrash; ++i) {
        SCOPED_TRACE("trash " + std::to_string(i));
        wait_for_step(g, 0);
        if (::testing::Test::HasFatalFailure()) return;
        Rect bin = ic->dustbin()->world_bounding_box();
        // The drop point is 50 below the bin's top edge: a bin reaching up to y 300 is aimed at y
        // 250.
        Vec2 mouth{bin.mid_x(), bin.max_y() - 50};
        carry(g, centre(ic->trash(i)), mouth);
        g.release(mouth);
        EXPECT_FALSE(drawn(ic->trash(i)));
    }
}

void vacuum(play::Game& g) { wipe(g, 1, &IC::vacuum, &IC::spot, IC::kSpots, vacuum_finger_for); }

void dust_webs(play::Game& g) { wipe(g, 2, &IC::duster, &IC::web, IC::kWebs, duster_finger_for); }

void repair_window(play::Game& g) {
    wait_for_step(g, 3);
    if (::testing::Test::HasFatalFailure()) return;
    IC* ic = scene();
    // The window stands half off the right edge.
    Rect w = ic->window()->world_bounding_box();
    // Taps midway between the window's left edge and the screen's right edge at 640, since the
    // window's own centre may lie off screen. A left edge at 560 gives x 600.
    g.driver().tap({(w.min_x() + 640) / 2, w.mid_y()});
    Window_Popup* wp = ic->window_popup();
    // The pieces wobble for good; the container itself must be still.
    auto popup_ready = [&] {
        return wp->opened() && !wp->busy() && IC_W_Hand->Arrow1->visible() && !play::busy(wp->tool_sprite()) &&
               !play::busy(wp->plate()) && wp->container()->number_of_running_actions() == 0;
    };
    // Each piece from where the arrow points onto the plate.
    for (int n = 1; n <= Window_Popup::kPieces; ++n) {
        ASSERT_TRUE(g.wait_until(popup_ready, 4)) << "piece " << n;
        Vec2 plate = centre(wp->plate());
        // The arrow is read anew for each piece, after popup_ready has seen it visible, so the
        // order of the pieces is the hint's and is not fixed here.
        carry(g, arrow_point(IC_W_Hand), plate);
        g.release(plate);
        EXPECT_EQ(wp->collected(), n);
    }
    // The new pane from the plate into the frame.
    ASSERT_TRUE(g.wait_until([&] { return popup_ready() && drawn(wp->thumb(4)); }, 4));
    carry(g, centre(wp->thumb(4)), {320, 568});
    g.release({320, 568});
    EXPECT_TRUE(drawn(wp->new_pane()));
    ASSERT_TRUE(g.wait_until([&] { return ic->window()->file_name() == "IC_Full_Glass.png"; }, 5));
    EXPECT_FALSE(drawn(wp->container()));
}

void mop(play::Game& g) { wipe(g, 4, &IC::mop, &IC::stain, IC::kStains, mop_finger_for); }

void straighten_covers(play::Game& g) {
    IC* ic = scene();
    for (int k = 1; k <= IC::kCovers; ++k) {
        // All covers belong to step 5, so this waits for the scene to settle between taps rather
        // than for a new step.
        wait_for_step(g, 5);
        if (::testing::Test::HasFatalFailure()) return;
        g.driver().tap(centre(ic->cover(k)));
        EXPECT_EQ(ic->cover(k)->tag(), 1) << "cover " << k;
    }
}

void sew(play::Game& g) {
    wait_for_step(g, 6);
    if (::testing::Test::HasFatalFailure()) return;
    IC* ic = scene();
    Vec2 tear = centre(ic->stitches());
    carry(g, centre(ic->needle_plate()), tear);
    g.release(tear);
    // Nine stitches, then the tear fades and the plate leaves.
    ASSERT_TRUE(g.wait_until([&] { return ic->step() == 7 && ic->stitches()->opacity() == 0; }, 6));
}

void play_up_to(play::Game& g, int step) {
    // The index in this table is the scene's step number, so the order matters. A `step` of 3
    // plays entries 0, 1 and 2 and leaves the scene heading for step 3; 0 plays nothing, and
    // anything above 7 stops after sew.
    void (*const kSteps[])(play::Game&) = {put_away_trash, vacuum,           dust_webs, repair_window,
                                           mop,            straighten_covers, sew};
    for (int s = 0; s < step && s < int(std::size(kSteps)); ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        kSteps[s](g);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void choose_locked_design(play::Game& g) {
    IC* ic = scene();
    Sprite* locked = ic->circle(IC::kLockedDesign);
    ASSERT_TRUE(g.wait_until([&] { return drawn(locked) && locked->scale_x() == 1.0f && !play::busy(locked); }, 4));
    // Read before the tap, because the payment is checked as a rise of one and not as a total.
    const int paid = g.host().state().rewards_paid;
    g.driver().tap(centre(locked));
    EXPECT_TRUE(g.host().state().rewarded_shown);
    EXPECT_EQ(ic->seat()->file_name(), "IC_Sheet.png");
    ASSERT_TRUE(g.wait_until([&] { return g.host().state().rewards_paid == paid + 1; }, 5));
    // The paid count can rise before the scene has heard of it, so the host's events are waited
    // for before the seat is given its short time to change.
    g.host().wait_for_events();
    ASSERT_TRUE(g.wait_until([&] { return ic->seat()->file_name() == "IC_Seat_Use_2.png"; }, 1));
    EXPECT_FALSE(ic->design_locked());
    EXPECT_EQ(registered_reward_listener(), nullptr);
}

void press_done(play::Game& g) {
    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
}

}  // namespace indoor
