// Level 9's coin collect from the level map through 30 simulated minutes of
// play with lane changes, as a child plays it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "activities/minigames/Coin_Collect.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/sprite.h"
#include "shell/Globals.h"
#include "tests/play/coin_collect_steps.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

// Follows every object from the frame it comes to the frame it goes, and
// tells from the plane's lane what should have become of it.
class Watcher {
public:
    explicit Watcher(Coin_Collect* cc) : cc_(cc) {}

    void look() {
        const Rect plane = cc_->Plane()->bounding_box();
        std::map<int, Seen> now;
        for (Sprite* o : cc_->Live_Objects()) {
            const int n = o->tag();
            auto it = seen_.find(n);
            Seen s = it != seen_.end() ? it->second : first_sight(o);
            s.passed = o->bounding_box().max_y() < plane.min_y();
            // The plane's lane while the object still comes towards it.
            if (o->bounding_box().min_y() > plane.max_y() + 2 * Coin_Collect::kSpeed)
                s.in_lane = o->position().x == plane.mid_x();
            now[n] = s;
        }
        for (auto& [n, s] : seen_)
            if (!now.count(n)) gone(n, s);
        seen_ = std::move(now);
        max_live = std::max(max_live, int(cc_->Live_Objects().size()));
    }

    int expected_score = 0;
    int expected_shakes = 0;
    int helicopters = 0;
    int objects = 0;
    int max_live = 0;

private:
    struct Seen {
        bool helicopter = false;
        bool in_lane = false;
        bool passed = false;  // wholly below the plane
    };

    Seen first_sight(Sprite* o) {
        const int n = o->tag();
        EXPECT_EQ(n, objects + 1) << "an object was made and gone unseen";
        objects = n;
        Seen s;
        s.helicopter = o->picture() == "CC_Helicopter.png";
        EXPECT_EQ(s.helicopter, n % 5 == 0) << "object " << n << " is " << o->picture();
        if (!s.helicopter) {
            EXPECT_EQ(o->picture().rfind("CC_Coin", 0), 0u) << o->picture();
        }
        helicopters += s.helicopter;
        return s;
    }

    // Met at the nose, or let pass and taken away well below the screen.
    void gone(int n, const Seen& s) {
        const bool met = !s.passed;
        EXPECT_EQ(met, s.in_lane) << "object " << n << (met ? " met the plane" : " passed");
        if (!met) return;
        if (s.helicopter)
            ++expected_shakes;
        else
            ++expected_score;
    }

    Coin_Collect* cc_;
    std::map<int, Seen> seen_;
};

TEST(Coin_Collect_Playthrough, ThirtyMinutesWithLaneChanges) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g(play::Boot{.seed = 7});
    minigames::open_chooser(g);
    if (HasFatalFailure()) return;
    minigames::choose(g, 2, "Coin_Collect");
    if (HasFatalFailure()) return;
    Coin_Collect* cc = coins::scene();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(coins::score_label(), "0");
    const size_t children = cc->children().size();

    Watcher w(cc);
    std::mt19937 child(7);
    auto& d = Director::instance();
    const double end = d.time() + 30 * 60;
    double next_slide = d.time() + 2;
    int slides = 0, shakes = 0;
    bool was_shaking = false;
    while (d.time() < end && !HasFailure()) {
        g.driver().frames(1);
        w.look();
        if (cc->Shaking() && !was_shaking) ++shakes;
        was_shaking = cc->Shaking();
        ASSERT_LE(cc->children().size(), children + 4) << "objects pile up";
        ASSERT_FALSE(PopupOpen);
        // Now and then the child slides the plane to another lane, when no
        // object is about to meet it.
        if (d.time() >= next_slide && !cc->Shaking() && coins::clear_of_objects(400)) {
            int lane = std::uniform_int_distribution<int>(1, 2)(child);
            if (lane >= cc->Lane()) ++lane;
            coins::slide_to_lane(g, lane);
            ++slides;
            w.look();
            next_slide = d.time() + std::uniform_real_distribution<double>(1, 8)(child);
        }
    }
    ASSERT_FALSE(HasFailure());
    std::printf("%d objects (%d helicopters), %d slides, score %d, %d shakes\n", w.objects, w.helicopters, slides,
                cc->Score(), shakes);
    EXPECT_GT(slides, 300);
    EXPECT_GT(w.objects, 30 * 60 / 0.8 * 0.9);
    EXPECT_EQ(w.helicopters, w.objects / 5);
    EXPECT_LE(w.max_live, 3);

    EXPECT_GT(w.expected_score, 100);
    EXPECT_GT(w.expected_shakes, 10);
    EXPECT_EQ(cc->Score(), w.expected_score);
    EXPECT_EQ(shakes, w.expected_shakes);
    g.driver().advance(0.5);
    EXPECT_EQ(coins::score_label(), std::to_string(cc->Score()));
    EXPECT_EQ(play::count_effect("Pickup_Coin.mp3"), cc->Score());
    EXPECT_EQ(play::count_effect("ohono.mp3"), shakes);

    // It never ends: no level-complete popup.
    EXPECT_EQ(play::find_shown("BT_LCPopup.png"), nullptr);
    EXPECT_EQ(running_scene_name(), "Coin_Collect");
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
