// The cafeteria's edges: what an order can hold, hints for the open order,
// the coffee's way from the machine and back, the done button and the
// customer cycle.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "activities/food/Cafeteria.h"
#include "platform/runtime/director.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "shell/Scene_Kit.h"
#include "tests/play/cafeteria_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using cafeteria::kAway;
using cafeteria::kCustomer;
using cafeteria::kSwitch;
using play::count_effect;
using play::distance;

namespace {

using CA = Cafeteria;

// Level 2 entered from the level map; the scene's own state read alongside.
class Cafeteria_Test : public play::Level_Test {
protected:
    void SetUp() override {
        start(2, "Cafeteria", 7);
        if (HasFatalFailure()) return;
        ca = kit::scene_of<CA>();
        ASSERT_NE(ca, nullptr);
        Audio::instance().clear_records();  // the sounds of the way here
    }

    FrameDriver& drv() { return g().driver(); }
    bool wait(const std::function<bool()>& pred, double seconds) { return g().wait_until(pred, seconds); }
    // The thing bubble item i still asks for, or 0.
    int wish(int i) const {
        Sprite* item = ca->bubble_item(i);
        for (int k = 1; k <= CA::kThings; ++k)
            if (item->visible() && item->name() == CA::Thing_Picture(k)) return k;
        return 0;
    }
    void next_order() { cafeteria::wait_for_an_order(g()); }
    void serve(int k) { cafeteria::serve(g(), k); }
    void brew() { cafeteria::brew(g()); }
    void serve_order() { cafeteria::serve_the_order(g()); }
    // Serves orders until the open one satisfies `pred`; false after `limit`.
    bool serve_until(const std::function<bool()>& pred, int limit = 30) {
        for (int n = 0; n < limit && !HasFatalFailure(); ++n) {
            next_order();
            if (pred()) return true;
            serve_order();
        }
        return false;
    }
    // A finger down on `from` and over to `to`, still down.
    void hold_over(Vec2 from, Vec2 to) {
        g().press(from);
        g().glide(from, to, 0.1);
    }

    Sprite* hand() const { return ca->hand()->Hand; }
    // The hand's glide starts at `start` within the next second.
    bool glide_from(Vec2 start) {
        return wait([&] { return distance(hand()->position(), start) < 0.01f; }, 1);
    }
    // The hint for an order comes 0.75 s after its bubble starts to open.
    void wait_hint() {
        ASSERT_TRUE(wait([this] { return hand()->position().x < Hand_Indication::kFar; }, 1)) << "no hint";
    }

    CA* ca = nullptr;
};

// Customer 1 walks in for 1 s, then thinks; the hint comes 0.75 s after
// the bubble starts to open.
TEST_F(Cafeteria_Test, TheFirstCustomerWalksInThinksAndIsHinted) {
    Sprite* first = nullptr;
    for (Node* n : ca->children())
        if (n->picture() == "PLNV_Charcter_1.png") first = static_cast<Sprite*>(n);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->visible()) << "the level settled after the walk had begun";
    auto now = [] { return Director::instance().time(); };
    ASSERT_TRUE(wait([&] { return first->visible(); }, 2));
    double in = now();
    ASSERT_TRUE(wait([this] { return ca->bubble()->name() == "OPEN"; }, 2));
    EXPECT_NEAR(now() - in, 1.0, 0.05);
    EXPECT_LT(distance(first->position(), {250, 575}), 0.5f);
    EXPECT_EQ(count_effect("PanelIn.mp3"), 1);
    double open = now();
    wait_hint();
    // A tap on the switch waits 0.6 s more before the hand shows.
    bool tap = wish(2) == CA::kCoffee || (wish(1) == CA::kCoffee && !wish(2));
    EXPECT_NEAR(now() - open, tap ? 1.35 : 0.75, 0.05);
}

TEST_F(Cafeteria_Test, AnOrderIsOneOfSixOrOneOfEachHalf) {
    std::set<int> singles;
    int pairs = 0;
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE("order " + std::to_string(n + 1));
        next_order();
        Sprite* item1 = ca->bubble_item(1);
        Sprite* item2 = ca->bubble_item(2);
        EXPECT_EQ(item1->file_name(), item1->name());
        if (ca->order_size() == 1) {
            EXPECT_TRUE(wish(1) >= 1 && wish(1) <= 6);
            EXPECT_FALSE(item2->visible());
            EXPECT_EQ(item2->name(), "");
            EXPECT_EQ(item1->position(), (Vec2{168, 153}));
            singles.insert(wish(1));
        } else {
            ASSERT_EQ(ca->order_size(), 2);
            EXPECT_TRUE(wish(1) >= 1 && wish(1) <= 3) << wish(1);
            EXPECT_TRUE(wish(2) >= 4 && wish(2) <= 6) << wish(2);
            EXPECT_EQ(item2->file_name(), item2->name());
            EXPECT_EQ(item1->position(), (Vec2{90, 141}));
            EXPECT_EQ(item2->position(), (Vec2{250, 147}));
            ++pairs;
        }
        serve_order();
    }
    EXPECT_EQ(singles.size(), 6u) << "a single wish never asked for some thing";
    EXPECT_GT(pairs, 0);
}

// The hand shows one hint at a time: item 2's, until item 2 is served; then
// item 1's. Served in either order, the customer takes both.
TEST_F(Cafeteria_Test, ItemTwoServedFirstThenTheHintPointsAtItemOne) {
    ASSERT_TRUE(serve_until([this] { return ca->order_size() == 2 && wish(2) != CA::kCoffee; }));
    int first = wish(1), second = wish(2), before = ca->customers_served();
    wait_hint();
    EXPECT_EQ(hand()->position(), ca->place(second)->position());
    drv().advance(0.8);  // 0.7 s into the 1 s glide
    Vec2 start = ca->place(second)->position(), end{450, 897};
    EXPECT_LT(distance(hand()->position(), end), 0.5f * distance(start, end)) << "the glide heads for item 2";

    serve(second);
    EXPECT_EQ(wish(2), 0);
    EXPECT_EQ(wish(1), first);
    EXPECT_EQ(ca->customers_served(), before);
    EXPECT_TRUE(glide_from(ca->place(first)->position())) << "the hint is renewed after a serve";
    drv().advance(1.12);  // a wait of 0.1 s, then the glide of 1 s
    EXPECT_LT(distance(hand()->position(), {360, 897}), 1) << "the glide ends at item 1";

    serve(first);
    EXPECT_EQ(ca->customers_served(), before + 1);
}

TEST_F(Cafeteria_Test, CoffeeBrewsOnceAndGoesBackReadyWhenLetGoAway) {
    next_order();
    // Not before it is brewed.
    drv().tap(ca->place(CA::kCoffee)->position());
    EXPECT_FALSE(ca->busy());
    EXPECT_TRUE(ca->cup()->visible());

    drv().tap(kSwitch);
    EXPECT_TRUE(ca->coffee_switch()->flipped_x());
    EXPECT_EQ(count_effect("Coffee_Pouring.mp3"), 1);
    drv().advance(0.5);
    drv().tap(ca->place(CA::kCoffee)->position());  // still pouring
    EXPECT_FALSE(ca->busy());
    EXPECT_TRUE(ca->coffee()->scale_x() > 0.3f && ca->coffee()->scale_x() < 0.8f) << "the cup fills as it pours";
    ASSERT_TRUE(wait([this] { return ca->coffee_ready(); }, 0.6));
    EXPECT_FALSE(ca->coffee_switch()->flipped_x());
    // The pouring sound stops when the pour ends, not before.
    const SoundRecord* pour = nullptr;
    double stopped = -1;
    for (const SoundRecord& r : Audio::instance().records()) {
        if (r.op == "effect" && r.file == "Coffee_Pouring.mp3") pour = &r;
        if (pour && r.op == "stop" && r.id == pour->id && stopped < 0) stopped = r.time;
    }
    ASSERT_NE(pour, nullptr);
    EXPECT_NEAR(stopped - pour->time, 1.0, 0.05);
    EXPECT_TRUE(play::input_on());

    // The switch does nothing while the coffee waits.
    drv().frames(2);
    drv().tap(kSwitch);
    EXPECT_FALSE(ca->coffee_switch()->flipped_x());
    EXPECT_EQ(count_effect("Coffee_Pouring.mp3"), 1);

    // Let go away from the customer: it flies back, the cup shows once it is home.
    g().press(ca->place(CA::kCoffee)->position());
    ASSERT_TRUE(ca->busy());
    EXPECT_FALSE(ca->cup()->visible());
    EXPECT_EQ(ca->tool_sprite()->file_name(), CA::Thing_Picture(CA::kCoffee));
    g().glide(ca->place(CA::kCoffee)->position(), kAway, 0.1);
    g().release(kAway);
    drv().advance(0.15);
    EXPECT_FALSE(ca->cup()->visible());
    drv().advance(0.1);
    EXPECT_TRUE(ca->cup()->visible());
    EXPECT_FALSE(ca->tool_sprite()->visible());
    EXPECT_LT(distance(ca->tool_sprite()->position(), ca->place(CA::kCoffee)->position()), 0.5f);
    EXPECT_TRUE(ca->coffee_ready());
    EXPECT_NEAR(ca->coffee()->scale_x(), 1.0f, 0.01f);

    g().press(ca->place(CA::kCoffee)->position());
    EXPECT_TRUE(ca->busy()) << "a returned coffee can be picked again";
}

TEST_F(Cafeteria_Test, WrongThingIsKeptOverTheCustomerAndReturnedWithoutAHint) {
    next_order();
    int wrong = 1;
    while (wrong == wish(1) || wrong == wish(2)) ++wrong;
    hold_over(ca->place(wrong)->position(), kCustomer);
    drv().advance(0.3);
    EXPECT_TRUE(ca->busy()) << "the customer took a thing he did not ask for";
    EXPECT_TRUE(ca->tool_sprite()->visible());
    EXPECT_EQ(count_effect("tool_particle.mp3"), 0);
    g().release(kCustomer);
    EXPECT_FALSE(ca->busy());
    drv().advance(0.25);
    EXPECT_FALSE(ca->tool_sprite()->visible());
    EXPECT_LT(distance(ca->tool_sprite()->position(), ca->place(wrong)->position()), 0.5f);
    EXPECT_FALSE(ca->place(wrong)->visible()) << "a hit area must stay undrawn";
    drv().advance(2);
    EXPECT_EQ(hand()->opacity(), 0) << "no hint follows a release";
}

// A coffee brewed ahead waits in its cup: the hint glides from there, since
// the switch would do nothing.
TEST_F(Cafeteria_Test, ABrewedCoffeeIsHintedFromItsCup) {
    next_order();
    if (wish(1) != CA::kCoffee && wish(2) != CA::kCoffee) brew();
    ASSERT_TRUE(serve_until([this] { return wish(1) == CA::kCoffee || wish(2) == CA::kCoffee; }));
    if (!ca->coffee_ready()) {
        // This order asks for it first: the hint taps the switch.
        drv().advance(0.9);
        EXPECT_LT(distance(hand()->position(), {50, 775}), 1);
        serve_order();
        brew();
        ASSERT_TRUE(serve_until([this] { return wish(1) == CA::kCoffee || wish(2) == CA::kCoffee; }));
    }
    ASSERT_TRUE(ca->coffee_ready());
    wait_hint();
    int other = wish(1) == CA::kCoffee ? 0 : wish(1);
    if (other) {  // item 2's hint shows, and item 2 is the coffee
        EXPECT_EQ(hand()->position(), ca->place(CA::kCoffee)->position());
        serve(other);
    }
    EXPECT_TRUE(glide_from(ca->place(CA::kCoffee)->position()));
    drv().advance(0.7);
    EXPECT_GT(distance(hand()->position(), {50, 775}), 100) << "the hint taps the switch";
}

TEST_F(Cafeteria_Test, TheFifthCustomerBringsTheDoneButtonOnceAndTheCycleGoesOn) {
    Sprite* done = ca->overlay()->Done_Button();
    std::vector<int> seen;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("customer " + std::to_string(n));
        next_order();
        seen.push_back(ca->customer());
        EXPECT_EQ(done->opacity(), n <= 5 ? 0 : 255);
        for (int i : {1, 2}) {
            int k = wish(i);
            if (!k) continue;
            if (k == CA::kCoffee && !ca->coffee_ready()) brew();
            ASSERT_TRUE(wait([this] { return ca->tool_sprite()->number_of_running_actions() == 0; }, 0.5));
            serve(k);
            // Every thing served by a later customer, not only the last of
            // an order, leaves the button as it was.
            EXPECT_EQ(count_effect("Button_Scale.mp3"), n < 5 ? 0 : 1);
        }
        EXPECT_EQ(ca->customers_served(), n);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(done->opacity(), 255);
    EXPECT_FALSE(PopupOpen);
}

// The walk out takes 7.5 s from the last thing taken and leaves the
// customer hidden at his start.
TEST_F(Cafeteria_Test, ServedCustomerWalksOutAndWaitsAtHisStart) {
    next_order();
    Sprite* first = nullptr;
    for (Node* n : ca->children())
        if (n->picture() == "PLNV_Charcter_1.png") first = static_cast<Sprite*>(n);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(distance(first->position(), {250, 575}), 0.5f);
    double taken = 0;
    for (int i : {1, 2}) {
        int k = wish(i);
        if (!k) continue;
        if (k == CA::kCoffee) brew();
        serve(k);
        taken = Director::instance().time();
    }
    ASSERT_EQ(ca->customers_served(), 1);
    ASSERT_TRUE(wait([&] { return !first->visible(); }, 8));
    EXPECT_NEAR(Director::instance().time() - taken, 7.5, 0.45);  // the glide up took 0.4 s
    EXPECT_LT(distance(first->position(), {-250, 575}), 0.5f);
}

}  // namespace
