// The in-flight service's edges: the orders and passengers over many seeds,
// the first second, the cake menu, a thing made before it is wanted, a
// served sandwich that is gone for good, the end's timing, and leaving a
// maker through its overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "activities/food/Plane_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "shell/Globals.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace {

using PV = Plane_View;

class Plane_View_Test : public play::Level_Test {
protected:
    void SetUp() override {
        start(10, "Plane_View", 7);
        if (HasFatalFailure()) return;
        pv = service::scene();
        ASSERT_NE(pv, nullptr);
    }
    bool wait(const std::function<bool()>& pred, double s) { return g().wait_until(pred, s); }
    // Serves orders until the open one asks for `item`; false if it never does.
    bool serve_until_wanted(int item) {
        for (int n = 0; n < PV::kOrders && !HasFatalFailure(); ++n) {
            service::wait_for_an_order(g());
            if (service::wanted() == item) return true;
            service::serve(g(), service::wanted());
        }
        return false;
    }
    PV* pv = nullptr;
};

TEST_F(Plane_View_Test, OverManySeedsTheNineOrdersAreEachThingOnceForNineDifferentPassengers) {
    std::vector<int> first;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_seed(seed);
        Scene* scene = PV::createScene();
        auto* a = static_cast<PV*>(scene->children().front());
        std::vector<int> order = a->orders();
        // A second visit at once draws afresh, not the same list again.
        auto* b = static_cast<PV*>(PV::createScene()->children().front());
        EXPECT_NE(b->orders(), order);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        first.push_back(order.front());

        // Open and close the bubble well past the ninth order: it never
        // reads a tenth, and every order goes to a new passenger.
        for (int n = 0; n < 2 * PV::kOrders + 4; ++n) a->Thinking_Popup_Open_Close();
        EXPECT_EQ(a->order_index(), PV::kOrders - 1);
        std::set<int> who(a->served_passengers().begin(), a->served_passengers().end());
        EXPECT_EQ(who.size(), size_t(PV::kOrders));
        EXPECT_TRUE(*who.begin() >= 1 && *who.rbegin() <= PV::kPassengers);
        Director::instance().replace_scene(scene);
        g().driver().frames(2);
    }
    // The first order is not one fixed thing.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 5u);
}

TEST_F(Plane_View_Test, TouchesInTheFirstSecondDoNothing) {
    ASSERT_EQ(pv->step(), -1);
    ASSERT_TRUE(wait(play::input_on, 0.2));
    g().driver().tap(centre(pv->meal_slot(1)));
    g().driver().tap(centre(pv->cold_drink()));
    EXPECT_EQ(service::carried(), nullptr);
    EXPECT_TRUE(drawn(pv->meal_slot(1)));
    EXPECT_EQ(running_scene_name(), "Plane_View");
    EXPECT_EQ(pv->step(), -1);
}

TEST_F(Plane_View_Test, CakesArePickedOnlyFromTheOpenMenuAndComeBackWithTheirPicture) {
    service::wait_for_an_order(g());
    ASSERT_FALSE(HasFatalFailure());
    int want = service::wanted();
    int other = want == 1 ? 2 : 1;
    Sprite* slot = pv->cake_slot(other);
    // Closed: the fan place holds nothing to pick.
    g().driver().tap({146.77f, 168.64f});
    EXPECT_EQ(service::carried(), nullptr);

    service::toggle_the_cake_menu(g());
    ASSERT_TRUE(pv->cake_menu_open());
    Vec2 from = centre(slot), away{500, 560};
    g().press(from);
    ASSERT_NE(service::carried(), nullptr);
    EXPECT_TRUE(drawn(slot));
    EXPECT_EQ(slot->file_name(), "PLNV_CakeThumbEmpty.png");
    g().glide(from, away, 0.3);
    g().release(away);
    g().driver().advance(0.15);
    EXPECT_EQ(slot->file_name(), "PLNV_CakeThumbEmpty.png");
    EXPECT_TRUE(wait([&] { return slot->file_name() == "PLNV_CakeThumb_" + std::to_string(other) + ".png"; }, 0.1));
    EXPECT_EQ(service::wanted(), want);

    // The dish closes the menu again, cakes on show or not.
    service::toggle_the_cake_menu(g());
    EXPECT_FALSE(pv->cake_menu_open());
    EXPECT_FALSE(drawn(slot));
}

TEST_F(Plane_View_Test, ASandwichMadeBeforeItIsWantedWaitsAndOnceServedIsGoneForGood) {
    service::wait_for_an_order(g());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(service::wanted(), service::kSandwich) << "the seed must ask for something else first";
    int want = service::wanted(), order = pv->order_index();
    service::make(g(), service::kSandwich);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(pv->sandwich()->tag(), 1);
    EXPECT_EQ(pv->sandwich()->opacity(), 255);
    EXPECT_TRUE(drawn(pv->sandwich()));
    EXPECT_EQ(service::wanted(), want);
    EXPECT_EQ(pv->order_index(), order);

    ASSERT_TRUE(serve_until_wanted(service::kSandwich));
    service::serve(g(), service::kSandwich);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(drawn(pv->sandwich()));
    // The plate is still there; the sandwich cannot be picked a second time.
    ASSERT_TRUE(wait([&] { return !play::busy(pv->tool_sprite()) && play::input_on(); }, 1));
    g().press(centre(pv->sandwich_plate()));
    EXPECT_EQ(service::carried(), nullptr);
    EXPECT_FALSE(drawn(pv->sandwich()));
    g().release(centre(pv->sandwich_plate()));
}

TEST_F(Plane_View_Test, AServedMealOrCakeShrinksAndTurnsAllTheWayIntoTheMouthOverHalfASecond) {
    int want = 0;
    for (int n = 0; n < PV::kOrders && !HasFatalFailure(); ++n) {
        service::wait_for_an_order(g());
        if (service::wanted() <= 5 || service::wanted() == 9) {
            want = service::wanted();
            break;
        }
        service::serve(g(), service::wanted());
    }
    ASSERT_NE(want, 0);
    if (want <= PV::kCakes) service::toggle_the_cake_menu(g());
    ASSERT_FALSE(HasFatalFailure());
    Sprite* tool = pv->tool_sprite();
    Vec2 from = centre(pv->Holder_Of_Item(want)), to = service::over_the_passenger(want);
    g().press(from);
    ASSERT_TRUE(pv->busy());
    for (int i = 1; i <= 30 && pv->busy(); ++i) {
        g().driver().move(from + (to - from) * (float(i) / 30));
        g().driver().frames(1);
    }
    ASSERT_FALSE(pv->busy()) << "he did not take item " << want;
    const double hit = Director::instance().time();
    Vec2 mouth = pv->passenger(pv->current_passenger())->position() + Vec2{0, 100};
    float start = (tool->position() - mouth).length();
    g().driver().advance(0.25);
    // Halfway through the flight it is halfway there and half its size.
    EXPECT_TRUE(tool->visible());
    EXPECT_NEAR(tool->scale_x(), Item_Scale / 2, 0.08);
    EXPECT_GT((tool->position() - mouth).length(), start * 0.3f);
    ASSERT_TRUE(wait([&] { return !tool->visible(); }, 0.5));
    EXPECT_NEAR(Director::instance().time() - hit, 0.5, 0.05);
    g().release(to);
}

TEST_F(Plane_View_Test, TheNinthServeEndsTheLevelOnePointOneSecondsAfterItsFlight) {
    for (int n = 0; n < PV::kOrders; ++n) {
        service::wait_for_an_order(g());
        if (!HasFatalFailure()) service::serve(g(), service::wanted());
        ASSERT_FALSE(HasFatalFailure()) << "order " << n + 1;
    }
    double eaten = -1, done = -1;
    for (const SoundRecord& r : Audio::instance().records()) {
        if (r.op != "effect") continue;
        if (r.file == "Cake_Eat.mp3" || r.file == "Food_Eating.mp3" || r.file == "drinkGlass.mp3" ||
            r.file == "Icecream_Eating.mp3")
            eaten = r.time;
    }
    ASSERT_TRUE(wait([&] { return play::level_complete_shown(); }, 5));
    for (const SoundRecord& r : Audio::instance().records())
        if (r.op == "effect" && r.file == "View_Done_Particle.mp3") done = r.time;
    ASSERT_GT(eaten, 0);
    // Every flight takes 0.5 s; View_Done follows 1.1 s later, its sparkle 0.2 s after that.
    EXPECT_NEAR(done - eaten, 0.5 + 1.1 + 0.2, 0.05);
    EXPECT_EQ(pv->order_index(), PV::kOrders - 1);
}

TEST_F(Plane_View_Test, LeavingAMakerThroughItsOverlayEndsOnTheLevelMapWithNothingUnderIt) {
    service::wait_for_an_order(g());
    service::open_the_maker(g(), service::kColdDrink);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Director::instance().stack_depth(), 2u);
    makers::leave_through_the_overlay(g());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
    EXPECT_EQ(PLNV_STN, nullptr);
    EXPECT_EQ(CLDRNKV_STN, nullptr);
    EXPECT_TRUE(play::no_missing_assets());
}

}  // namespace
