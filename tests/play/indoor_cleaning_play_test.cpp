// Level 5 from the level map to the level-complete popup, as a child plays
// it: the eight cabin tasks, the window close-up inside them, the locked
// seat design paid for by the desktop's rewarded-ad stand-in, the done button.
#include <gtest/gtest.h>

#include <string>

#include "activities/cabin/Indoor_Cleaning.h"
#include "activities/cabin/Window_Popup.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;
using play::find_shown;

namespace {

using IC = Indoor_Cleaning;

IC* cabin() { return dynamic_cast<IC*>(play::shown_scene()->children().front()); }

// Where the arrow points: its anchor, in design points.
Vec2 arrow_point(Hand_Indication* hand) {
    Sprite* a = hand->Arrow1;
    return a->parent()->convert_to_world_space(a->position());
}

// Between steps: no tool and no bar moves, the hint is up, input is on.
bool ready(IC* ic) {
    for (Node* bar : play::find_pictures("LD_Progress_Back.png"))
        if (play::busy(bar)) return false;
    return !ic->busy() && play::input_on() && ic->hand()->Arrow1->visible() && !play::busy(ic->tool_sprite());
}

class Cabin_Play {
public:
    explicit Cabin_Play(play::Game& g) : g_(g) {}

    void carry(Vec2 from, Vec2 to, double seconds = 0.3) {
        g_.press(from);
        g_.glide(from, to, seconds);
    }
    // Rubs at `finger` until the target is clean (a pass each frame).
    bool scrub(Sprite* target, Vec2 finger) {
        for (int n = 0; n < 600 && target->opacity() > 0; ++n) {
            g_.driver().move(finger + Vec2{float(n % 3) - 1, 0});
            g_.driver().frames(1);
        }
        return target->opacity() == 0;
    }
    void lift(Vec2 at) { g_.release(at); }

    void trash(IC* ic) {
        for (int i = 1; i <= IC::kTrash; ++i) {
            ASSERT_TRUE(g_.wait_until([&] { return ready(ic); }, 3)) << "trash " << i;
            Rect bin = ic->dustbin()->world_bounding_box();
            Vec2 mouth{bin.mid_x(), bin.max_y() - 50};
            carry(centre(ic->trash(i)), mouth);
            lift(mouth);
            EXPECT_FALSE(drawn(ic->trash(i)));
        }
    }

    // The vacuum's nozzle stands up and right of the finger, or up and left
    // once it has turned at x 350.
    void vacuum(IC* ic) {
        ASSERT_TRUE(g_.wait_until([&] { return ready(ic) && ic->step() == 1; }, 4));
        g_.press(centre(ic->vacuum()));
        ASSERT_TRUE(ic->busy());
        for (int k = 1; k <= IC::kSpots; ++k) {
            Vec2 s = ic->spot(k)->position();
            Vec2 f{s.x - 29.64f, s.y - 82.1f};
            if (f.x >= 350) f = {s.x + 39.64f, s.y - 82.1f};
            EXPECT_TRUE(scrub(ic->spot(k), f)) << "spot " << k;
        }
        lift({320, 300});
    }

    void webs(IC* ic) {
        ASSERT_TRUE(g_.wait_until([&] { return ready(ic) && ic->step() == 2; }, 4));
        g_.press(centre(ic->duster()));
        for (int k = 1; k <= IC::kWebs; ++k)
            EXPECT_TRUE(scrub(ic->web(k), ic->web(k)->position() - Vec2{0, 129})) << "web " << k;
        lift({320, 300});
    }

    void window(IC* ic) {
        ASSERT_TRUE(g_.wait_until([&] { return ready(ic) && ic->step() == 3; }, 4));
        Rect w = ic->window()->world_bounding_box();
        g_.driver().tap({(w.min_x() + 640) / 2, w.mid_y()});
        Window_Popup* wp = ic->window_popup();
        // The pieces wobble for good; the container itself must be still.
        auto popup_ready = [&] {
            return wp->opened() && !wp->busy() && IC_W_Hand->Arrow1->visible() && !play::busy(wp->tool_sprite()) &&
                   !play::busy(wp->plate()) && wp->container()->number_of_running_actions() == 0;
        };
        // Each piece where the arrow points, onto the plate.
        for (int n = 1; n <= Window_Popup::kPieces; ++n) {
            ASSERT_TRUE(g_.wait_until(popup_ready, 4)) << "piece " << n;
            Vec2 plate = centre(wp->plate());
            carry(arrow_point(IC_W_Hand), plate);
            lift(plate);
            EXPECT_EQ(wp->collected(), n);
        }
        // The new pane from the plate into the frame.
        ASSERT_TRUE(g_.wait_until([&] { return popup_ready() && drawn(wp->thumb(4)); }, 4));
        carry(centre(wp->thumb(4)), {320, 568});
        lift({320, 568});
        EXPECT_TRUE(drawn(wp->new_pane()));
        ASSERT_TRUE(g_.wait_until([&] { return ic->window()->file_name() == "IC_Full_Glass.png"; }, 5));
        EXPECT_FALSE(drawn(wp->container()));
    }

    void stains(IC* ic) {
        ASSERT_TRUE(g_.wait_until([&] { return ready(ic) && ic->step() == 4; }, 4));
        g_.press(centre(ic->mop()));
        for (int k = 1; k <= IC::kStains; ++k)
            EXPECT_TRUE(scrub(ic->stain(k), ic->stain(k)->position() + Vec2{0, 342})) << "stain " << k;
        lift({320, 300});
    }

    void covers(IC* ic) {
        for (int k = 1; k <= IC::kCovers; ++k) {
            ASSERT_TRUE(g_.wait_until([&] { return ready(ic) && ic->step() == 5; }, 4)) << "cover " << k;
            g_.driver().tap(centre(ic->cover(k)));
            EXPECT_EQ(ic->cover(k)->tag(), 1);
        }
    }

    void sew(IC* ic) {
        ASSERT_TRUE(g_.wait_until([&] { return ready(ic) && ic->step() == 6; }, 4));
        Vec2 tear = centre(ic->stitches());
        carry(centre(ic->needle_plate()), tear);
        lift(tear);
        // Nine stitches, then the tear fades and the plate leaves.
        ASSERT_TRUE(g_.wait_until([&] { return ic->step() == 7 && ic->stitches()->opacity() == 0; }, 6));
    }

    // The locked design first: the ad plays, pays from its thread, and the
    // seat takes the design.
    void design(IC* ic) {
        Sprite* locked = ic->circle(IC::kLockedDesign);
        ASSERT_TRUE(g_.wait_until([&] { return drawn(locked) && locked->scale_x() == 1.0f && !play::busy(locked); }, 4));
        g_.driver().tap(centre(locked));
        EXPECT_TRUE(g_.host().state().rewarded_shown);
        EXPECT_EQ(ic->seat()->file_name(), "IC_Sheet.png");
        ASSERT_TRUE(g_.wait_until([&] { return g_.host().state().rewards_paid == 1; }, 5));
        g_.host().wait_for_events();
        ASSERT_TRUE(g_.wait_until([&] { return ic->seat()->file_name() == "IC_Seat_Use_2.png"; }, 1));
        EXPECT_FALSE(ic->design_locked());
        EXPECT_EQ(registered_reward_listener(), nullptr);
    }

    void done(IC* ic) {
        Sprite* button = ic->overlay()->Done_Button();
        ASSERT_TRUE(g_.wait_until([&] { return button->opacity() == 255 && drawn(button); }, 4));
        g_.driver().tap(centre(button));
        ASSERT_TRUE(g_.wait_until(play::level_complete_shown, 5)) << dump_running_scene_json();
        EXPECT_TRUE(PopupOpen);
    }

private:
    play::Game& g_;
};

TEST(Indoor_Cleaning_Play, MapToLevelCompleteThroughTouchesOnly) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    boot.seed = 7;
    play::Game g(boot);
    ASSERT_TRUE(g.open_level_map()) << running_scene_name();
    ASSERT_TRUE(g.tap_level(5));
    ASSERT_TRUE(g.wait_for_scene("Indoor_Cleaning", 15)) << running_scene_name();
    IC* ic = cabin();
    ASSERT_NE(ic, nullptr);

    Cabin_Play p(g);
    {
        SCOPED_TRACE("trash");
        p.trash(ic);
    }
    {
        SCOPED_TRACE("vacuum");
        p.vacuum(ic);
    }
    {
        SCOPED_TRACE("webs");
        p.webs(ic);
    }
    {
        SCOPED_TRACE("window");
        p.window(ic);
    }
    {
        SCOPED_TRACE("stains");
        p.stains(ic);
    }
    {
        SCOPED_TRACE("covers");
        p.covers(ic);
    }
    {
        SCOPED_TRACE("sewing");
        p.sew(ic);
    }
    {
        SCOPED_TRACE("design");
        p.design(ic);
    }
    {
        SCOPED_TRACE("done");
        p.done(ic);
    }
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
