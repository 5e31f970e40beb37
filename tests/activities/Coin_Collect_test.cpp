// Coin collect's edge cases, in the running game: where the finger must be
// for a lane change, the nose box, the score's arrival and the cheer, and
// the shake that holds the game for a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/minigames/Coin_Collect.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/sprite.h"
#include "platform/services/log.h"
#include "tests/play/coin_collect_steps.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

// Level 9 entered from the level map and coin collect chosen.
class Coin_Collect_Edge : public minigames::Minigame_Test {
protected:
    void SetUp() override {
        start_game(2, "Coin_Collect");
        if (!HasFatalFailure()) cc = coins::scene();
    }
    // The plane in `lane`, slid there if it is not.
    void put_plane_in(int lane) {
        if (cc->Lane() != lane) coins::slide_to_lane(g(), lane);
        ASSERT_TRUE(g().wait_until([&] { return cc->Plane()->number_of_running_actions() == 0; }, 0.2));
    }
    int cheers() const {
        int n = 0;
        for (const char* c : {"Appriciation_Well_Done.mp3", "Appriciation_Superb.mp3", "Appriciation_perfect.mp3",
                              "Appriciation_good_job.mp3", "Appriciation_fantastic.mp3"})
            n += play::count_effect(c);
        return n;
    }
    Coin_Collect* cc = nullptr;
};

struct Lane_Case {
    int from;
    float finger_x;
    int to;
};

void PrintTo(const Lane_Case& c, std::ostream* os) { *os << "lane " << c.from << ", finger at " << c.finger_x; }

class Coin_Collect_Lanes : public Coin_Collect_Edge, public ::testing::WithParamInterface<Lane_Case> {};

// A move to the left is undone in the same call while the finger stays 10
// or more right of the new lane.
const Lane_Case kLane_Cases[] = {
    {2, 131, 1}, {2, 132, 2}, {2, 310, 2}, {2, 329, 2}, {2, 330, 3},
    {1, 131, 1}, {1, 132, 2}, {3, 508, 3}, {3, 329, 2}, {3, 330, 3},
};

TEST_P(Coin_Collect_Lanes, OneMoveOfTheFingerTakesThePlaneToItsLane) {
    const Lane_Case& c = GetParam();
    put_plane_in(c.from);
    if (HasFatalFailure()) return;
    Vec2 down = play::centre(cc->Plane());
    g().press(down);
    g().driver().move({c.finger_x, down.y});
    g().driver().frames(1);
    EXPECT_EQ(cc->Lane(), c.to);
    EXPECT_EQ(cc->Plane()->position(), Coin_Collect::kLane[c.to]);
    g().release({c.finger_x, down.y});
}

INSTANTIATE_TEST_SUITE_P(Fingers, Coin_Collect_Lanes, ::testing::ValuesIn(kLane_Cases));

TEST_F(Coin_Collect_Edge, ThePlaneChangesLaneAtMostOnceInATenthOfASecond) {
    put_plane_in(1);
    if (HasFatalFailure()) return;
    Vec2 down = play::centre(cc->Plane());
    g().press(down);
    const Vec2 far_right{600, down.y};
    g().driver().move(far_right);
    g().driver().frames(1);
    EXPECT_EQ(cc->Lane(), 2);
    for (int i = 0; i < 4; ++i) {
        g().driver().move(far_right + Vec2{float(i % 2), 0});
        g().driver().frames(1);
        EXPECT_EQ(cc->Lane(), 2) << "move " << i;
    }
    ASSERT_TRUE(g().wait_until([&] { return cc->Plane()->number_of_running_actions() == 0; }, 0.1));
    g().driver().move(far_right);
    g().driver().frames(1);
    EXPECT_EQ(cc->Lane(), 3);
    g().release(far_right);
}

TEST_F(Coin_Collect_Edge, ACoinBesideTheNoseIsNotCollectedOneAtTheNoseIs) {
    put_plane_in(2);
    if (HasFatalFailure()) return;
    // A coin coming down a side lane, past the nose's height but level with
    // the plane's body when the plane jumps across to it.
    Sprite* coin = nullptr;
    int side = 0;
    ASSERT_TRUE(g().wait_until(
        [&] {
            for (int lane : {1, 3}) {
                Sprite* o = coins::coming_in_lane(lane);
                if (o && o->tag() % 5 != 0) {
                    coin = o;
                    side = lane;
                    return true;
                }
            }
            return false;
        },
        10));
    Vec2 down = play::centre(cc->Plane());
    g().press(down);
    ASSERT_TRUE(g().wait_until([&] { return coin->position().y <= 96; }, 5));
    const int score = cc->Score();
    g().driver().move({Coin_Collect::kLane[side].x, down.y});
    g().driver().frames(1);
    ASSERT_EQ(cc->Lane(), side);
    const Rect body = cc->Plane()->bounding_box();
    EXPECT_TRUE(body.intersects(coin->bounding_box())) << "the coin does not touch the plane";
    EXPECT_LT(coin->bounding_box().max_y(), body.max_y() - 30) << "the coin reaches the nose";
    g().release({Coin_Collect::kLane[side].x, down.y});
    const int made = cc->Objects_Made();
    ASSERT_TRUE(g().wait_until([&] { return cc->Objects_Made() > made + 3; }, 5));
    EXPECT_EQ(cc->Score(), score) << "collected by the body";

    // The next coin in the plane's lane meets the nose.
    ASSERT_TRUE(g().wait_until(
        [&] {
            Sprite* o = coins::coming_in_lane(side);
            return o && o->tag() % 5 != 0;
        },
        20));
    EXPECT_TRUE(g().wait_until([&] { return cc->Score() == score + 1; }, 5));
}

TEST_F(Coin_Collect_Edge, TheScoreShowsWhenTheTrailArrivesAndEveryFifthCoinCheers) {
    for (int coin = 1; coin <= 5; ++coin) {
        SCOPED_TRACE("coin " + std::to_string(coin));
        const int pickups = play::count_effect("Pickup_Coin.mp3"), cheered = cheers();
        ASSERT_TRUE(g().wait_until([&] { return play::count_effect("Pickup_Coin.mp3") > pickups; }, 60));
        EXPECT_EQ(cc->Score(), coin);
        EXPECT_EQ(coins::score_label(), std::to_string(coin - 1));
        g().driver().advance(0.3);
        EXPECT_EQ(coins::score_label(), std::to_string(coin - 1));
        EXPECT_EQ(cheers(), cheered);
        g().driver().advance(0.1);
        EXPECT_EQ(coins::score_label(), std::to_string(coin));
        EXPECT_EQ(cheers(), cheered + (coin == 5 ? 1 : 0));
    }
}

TEST_F(Coin_Collect_Edge, AHelicopterHitHoldsTheGameForTheShakeThenItRunsOn) {
    std::vector<std::string> log;
    set_log_sink([&](const std::string& l) { log.push_back(l); });
    // The sky scrolls 12 points a frame.
    Node* tile = play::find_pictures("CC_BG.png").front();
    float y0 = tile->position().y;
    g().driver().frames(1);
    EXPECT_FLOAT_EQ(tile->position().y, y0 - 12);

    // Into the lane of the next helicopter.
    Sprite* heli = nullptr;
    ASSERT_TRUE(g().wait_until(
        [&] {
            for (Sprite* o : cc->Live_Objects())
                if (o->tag() % 5 == 0 && o->position().y > 600) heli = o;
            return heli != nullptr;
        },
        10));
    coins::slide_to_lane(g(), heli->position().x < 200 ? 1 : heli->position().x < 400 ? 2 : 3);
    const int wrong = play::count_effect("Wrong_tap.mp3");
    ASSERT_TRUE(g().wait_until([&] { return cc->Shaking(); }, 5));
    EXPECT_EQ(play::count_effect("Wrong_tap.mp3"), wrong + 1);
    EXPECT_GE(play::count_effect("ohono.mp3"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "host: vibrate 50 ms"), log.end());

    // Held: no scrolling, no new object, nothing moves down, no lane change.
    const float sky = tile->position().y;
    const int made = cc->Objects_Made(), lane = cc->Lane();
    std::vector<float> ys;
    for (Sprite* o : cc->Live_Objects()) ys.push_back(o->position().y);
    Node* stage = cc->parent();
    bool shook = false;
    Vec2 down = play::centre(cc->Plane());
    g().press(down);
    g().glide(down, {lane == 1 ? 600.0f : 20.0f, down.y}, 0.3);
    g().release({lane == 1 ? 600.0f : 20.0f, down.y});
    for (int i = 0; i < 15; ++i) {
        g().driver().frames(1);
        shook = shook || stage->position() != Vec2{};
    }
    EXPECT_TRUE(cc->Shaking());
    EXPECT_TRUE(shook);
    EXPECT_EQ(tile->position().y, sky);
    EXPECT_EQ(cc->Objects_Made(), made);
    EXPECT_EQ(cc->Lane(), lane);
    std::vector<float> now;
    for (Sprite* o : cc->Live_Objects()) now.push_back(o->position().y);
    EXPECT_EQ(now, ys);

    // A second after the hit it runs on, the scene back in its place.
    ASSERT_TRUE(g().wait_until([&] { return !cc->Shaking(); }, 0.5));
    EXPECT_EQ(stage->position(), Vec2{});
    g().driver().frames(1);
    EXPECT_LT(tile->position().y, sky);
    EXPECT_TRUE(g().wait_until([&] { return cc->Objects_Made() > made; }, 1));
    set_log_sink(nullptr);
}

}  // namespace
