/*
 * Plays the in-flight service and its three makers with simulated touches, waiting before each
 * touch until the scene can take it. serve() is the main path: it has a missing thing made first,
 * opens the cake menu for a cake, then carries the thing to the passenger. make() taps the thing
 * so that its maker comes up over the cabin, plays that maker's steps in order and waits for the
 * pop. A failed ASSERT leaves only the function it stands in, so the longer steps ask
 * HasFatalFailure() before they go on. The maker steps share Last_Drop, which each drop or switch
 * tap overwrites.
 */
#include "tests/play/plane_view_steps.h"

#include <gtest/gtest.h>

#include <functional>

#include "activities/food/Coldrink_View.h"
#include "activities/food/IceCream_View.h"
#include "activities/food/Plane_View.h"
#include "activities/food/Sandwich_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/runtime/transition.h"
#include "platform/scene/node.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace makers {

namespace {
// Still, shown, and the maker takes touches.
bool ready(const Node* n) { return n && drawn(n) && !play::busy(n) && play::input_on(); }

// A piece carried from `from` until the finger stands on `to`, frame by
// frame; the time `landed` first held, or -1.
double carry(play::Game& g, Vec2 from, Vec2 to, const std::function<bool()>& landed) {
    g.press(from);
    double at = -1;
    // One move and one frame for each of 24 steps; the last has i / n = 1, so the finger ends
    // exactly on `to`.
    const int n = 24;
    for (int i = 1; i <= n; ++i) {
        g.driver().move(from + (to - from) * (float(i) / float(n)));
        g.driver().frames(1);
        // Only the first frame counts, and the finger still travels to the end. Nothing is asked
        // after the release, so a piece that lands only when let go gives -1.
        if (at < 0 && landed()) at = Director::instance().time();
    }
    g.release(to);
    return at;
}
}  // namespace

// It is -1 before the first drop, and again after a carry that never landed, which is what the
// ASSERT_GE after each carry catches.
double Last_Drop = -1;

Pour_Maker* pour_maker() { return kit::scene_of<Pour_Maker>(); }
Sandwich_View* sandwich() { return kit::scene_of<Sandwich_View>(); }

bool push(play::Game& g, Scene* (*make)(), const std::string& name) {
    Director::instance().push_scene(Transition::create(Transition::Style::FadeUp, 0.5f, make()));
    return g.wait_for_scene(name, 3);
}

void set_the_glass(play::Game& g) {
    Pour_Maker* m = pour_maker();
    ASSERT_NE(m, nullptr) << running_scene_name();
    ASSERT_TRUE(g.wait_until([m] { return m->step() == 0 && ready(m->holder()); }, 3)) << dump_running_scene_json();
    // The landing shows on the target: the place under the nozzle gets tag 1.
    // carry_the_full_glass_back() reads the holder's tag in the same way.
    Last_Drop = carry(g, centre(m->holder()), centre(m->glass_place()), [m] { return m->glass_place()->tag() == 1; });
    ASSERT_GE(Last_Drop, 0) << "the glass was not set";
}

void flip_the_switch(play::Game& g, int step) {
    Pour_Maker* m = pour_maker();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(g.wait_until([m, step] { return m->step() == step && play::input_on(); }, 5)) << "step " << step;
    // Only a change of the tag is checked, not its value, so the same code serves the first flip
    // and the second.
    int tag = m->machine_switch()->tag();
    g.driver().down(centre(m->machine_switch()));
    g.driver().frames(1);
    // Taken between down and up, so it is the time of the frame that handled the touch and not
    // that of the release.
    Last_Drop = Director::instance().time();
    g.release(centre(m->machine_switch()));
    ASSERT_NE(m->machine_switch()->tag(), tag) << "the switch did not react";
}

void carry_the_full_glass_back(play::Game& g) {
    Pour_Maker* m = pour_maker();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(g.wait_until([m] { return m->step() == 3 && play::input_on(); }, 3));
    Last_Drop = carry(g, centre(m->glass_place()), centre(m->holder()), [m] { return m->holder()->tag() == 1; });
    ASSERT_GE(Last_Drop, 0) << "the full glass was not taken back";
}

void add_ingredient(play::Game& g, int step) {
    Sandwich_View* s = sandwich();
    ASSERT_NE(s, nullptr);
    // Steps 2, 3 and 5 need kSlices pieces each, the others one. Steps 0 and 1 are the breads,
    // numbered from 1, so step 0 takes small_bread(1); step 4 is the cabbage and step 6 the top.
    bool slices = step == 2 || step == 3 || step == 5;
    for (int k = 1; k <= (slices ? Sandwich_View::kSlices : 1); ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        Sprite* small = slices ? s->small_slice(step, k)
                        : step <= 1 ? s->small_bread(step + 1)
                        : step == 4 ? s->small_cabbage()
                                    : s->small_top();
        Sprite* big = slices ? s->slot(step, k)
                      : step <= 1 ? s->big_bread(step + 1)
                      : step == 4 ? s->big_cabbage()
                                  : s->big_top();
        // The tray has to be still as well as the piece, since both ends of the carry are read
        // from the sprites' boxes right after this wait.
        ASSERT_TRUE(g.wait_until([&] { return s->step() == step && ready(small) && !play::busy(s->tray()); }, 3))
            << dump_running_scene_json();
        // A slice rides 25 points above the finger.
        Vec2 to = centre(big) - Vec2{0, slices ? 25.0f : 0.0f};
        Last_Drop = carry(g, centre(small), to, [big] { return big->tag() == 1; });
        ASSERT_GE(Last_Drop, 0) << "ingredient " << step << " was not placed";
    }
}

// The order is fixed by the maker's own step counter: the glass at step 0, the switch at 1 and 2,
// the glass back at 3. A step played early would wait until its timeout.
void make_the_cold_drink(play::Game& g) {
    set_the_glass(g);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 1);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 2);
    if (!testing::Test::HasFatalFailure()) carry_the_full_glass_back(g);
}

// There is no carry back here: after the second flip, make() goes straight on to wait for the pop.
void make_the_ice_cream(play::Game& g) {
    set_the_glass(g);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 1);
    if (!testing::Test::HasFatalFailure()) flip_the_switch(g, 2);
}

void make_the_sandwich(play::Game& g) {
    for (int step = 0; step <= 6 && !testing::Test::HasFatalFailure(); ++step) {
        SCOPED_TRACE("ingredient " + std::to_string(step));
        add_ingredient(g, step);
    }
}

// Input may still be off when this returns, as it asks only for the name and the end of the
// transition. make() waits for the trolley afterwards for that reason.
void wait_for_the_pop(play::Game& g, const std::string& under) {
    ASSERT_TRUE(g.wait_until([&] { return running_scene_name() == under && !Director::instance().in_transition(); }, 6))
        << running_scene_name();
}

void leave_through_the_overlay(play::Game& g) {
    Node* level = nullptr;
    // The assignment in the condition keeps the button found in the frame that passed, and the tap
    // below uses it.
    ASSERT_TRUE(g.wait_until([&] { return (level = play::find_shown("BT_Level.png")) && play::input_on(); }, 3));
    g.driver().tap(centre(level));
    Node* yes = nullptr;
    // The yes button can be found while the popup is still moving; its centre is worth tapping
    // only once the popup and everything in it are at rest.
    ASSERT_TRUE(g.wait_until([&] { return (yes = play::find_shown("BT_YES.png")) && !play::busy(play::find_shown("BT_EXIT_POPUP.png")) &&
                   play::input_on(); }, 3))
        << "no exit popup";
    g.driver().tap(centre(yes));
    ASSERT_TRUE(g.wait_for_scene("LevelScreen", 5)) << running_scene_name();
}

void Maker_Test::open(Scene* (*make)(), const std::string& name) {
    // Has to come before the Game is built, as the constructor raises the very count this reads.
    ASSERT_TRUE(play::first_game_in_process());
    game_ = std::make_unique<play::Game>(play::Boot{.seed = 7});
    ASSERT_TRUE(game_->open_level_map());
    Selected_Level = 10;  // as level 10 would have set it
    ASSERT_TRUE(push(*game_, make, name)) << running_scene_name();
}

}  // namespace makers

namespace service {

namespace {
// The trolley takes touches: nothing moves there and input is on.
bool trolley_ready() {
    Plane_View* pv = scene();
    // Only the layer's own actions and those of the tool sprite with its children are looked at.
    // An animated bubble does not hold this back; order_open() adds that check.
    return pv && pv->step() == 0 && play::input_on() && !pv->busy() && pv->number_of_running_actions() == 0 &&
           !play::busy(pv->tool_sprite()) && !Director::instance().in_transition();
}
}  // namespace

Plane_View* scene() { return kit::scene_of<Plane_View>(); }

bool order_open() {
    Plane_View* pv = scene();
    return pv && pv->bubble()->name() == "OPEN" && !play::busy(pv->bubble()) && trolley_ready();
}

int wanted() {
    Plane_View* pv = scene();
    if (!pv || pv->bubble()->name() != "OPEN") return 0;
    // The item is found by comparing pictures, from 1 up to kOrders. Unlike order_open(), this
    // does not ask for a still bubble or for input, so it can be read while a thing is held.
    for (int item = 1; item <= Plane_View::kOrders; ++item)
        if (pv->bubble_item()->name() == Plane_View::Item_Picture(item)) return item;
    return 0;
}

Vec2 over_the_passenger(int item) {
    Rect b = scene()->passenger(scene()->current_passenger())->world_bounding_box();
    // For a box with its left edge at 100 and its middle at 400, the finger goes to (135, 435), or
    // to (135, 410) with a cold drink, which then rides at 435.
    Vec2 p{b.min_x() + 35, b.mid_y() + 35};
    return item == kColdDrink || item == kIceCream ? p - Vec2{0, 25} : p;
}

Node* carried() {
    Plane_View* pv = scene();
    // The tool sprite is there between carries too; being drawn is what marks it as held.
    return pv && drawn(pv->tool_sprite()) ? pv->tool_sprite() : nullptr;
}

void wait_for_an_order(play::Game& g) {
    ASSERT_TRUE(g.wait_until(order_open, 4)) << dump_running_scene_json();
}

void toggle_the_cake_menu(play::Game& g) {
    Plane_View* pv = scene();
    ASSERT_TRUE(g.wait_until(trolley_ready, 2));
    // The menu's state is noted first, so the same tap and wait serve for opening and for closing.
    bool was_open = pv->cake_menu_open();
    g.driver().tap(centre(pv->cake_stack()));
    ASSERT_TRUE(g.wait_until([&] { return pv->cake_menu_open() != was_open && trolley_ready(); }, 1))
        << "the cake menu did not move";
}

bool way_to_maker(play::Game& g, int item) {
    static const char* const kMaker[] = {"Sandwich_View", "Coldrink_View", "IceCream_View"};
    // This also keeps the index into kMaker within 0 to 2: item 7 gives 7 - 6 = 1, Coldrink_View.
    if (item < kSandwich || item > kIceCream) return false;
    // Online, the level comes through the loading screen and its ad first.
    if (!g.wait_until(trolley_ready, 20)) return false;
    Plane_View* pv = scene();
    Sprite* thing = pv->Holder_Of_Item(item);
    if (thing->tag() != 2) return false;  // already made
    // Online, an interstitial over the cabin takes the first tap.
    for (int tries = 0; tries < 3; ++tries) {
        // A sandwich is started from its plate, the other two from the thing itself.
        g.driver().tap(centre(item == kSandwich ? pv->sandwich_plate() : thing));
        if (g.wait_for_scene(kMaker[item - kSandwich], 3)) return true;
        // Another tap makes sense only when the cabin is back and takes touches; otherwise the way
        // in has failed.
        if (!g.wait_until(trolley_ready, 3)) return false;
    }
    return false;
}

void open_the_maker(play::Game& g, int item) {
    ASSERT_TRUE(way_to_maker(g, item)) << "item " << item << ", running " << running_scene_name();
}

void make(play::Game& g, int item) {
    open_the_maker(g, item);
    if (testing::Test::HasFatalFailure()) return;
    if (item == kSandwich) makers::make_the_sandwich(g);
    if (item == kColdDrink) makers::make_the_cold_drink(g);
    if (item == kIceCream) makers::make_the_ice_cream(g);
    if (testing::Test::HasFatalFailure()) return;
    makers::wait_for_the_pop(g, "Plane_View");
    if (testing::Test::HasFatalFailure()) return;
    // Its ready step comes a moment after the cabin shows again.
    ASSERT_TRUE(g.wait_until([item] { return scene()->Holder_Of_Item(item)->tag() == 1 && trolley_ready(); }, 2))
        << "not ready on the trolley";
}

void serve(play::Game& g, int item) {
    Plane_View* pv = scene();
    ASSERT_NE(pv, nullptr);
    Sprite* thing = pv->Holder_Of_Item(item);
    // Tag 2 means not made yet and tag 1 ready. The cabin stays on the stack below the maker, so
    // pv and thing are still used after make().
    if (item >= kSandwich && item <= kIceCream && thing->tag() == 2) make(g, item);
    if (item <= Plane_View::kCakes && !pv->cake_menu_open()) toggle_the_cake_menu(g);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(g.wait_until(trolley_ready, 2));
    // The order's number and the start point are read after any making and menu opening, because
    // those steps change what stands on the trolley.
    int order = pv->order_index();
    Vec2 from = centre(thing), to = over_the_passenger(item);
    g.press(from);
    ASSERT_NE(carried(), nullptr) << "item " << item << " was not picked up";
    g.glide(from, to, 0.4);
    g.release(to);
    // Either sign will do: the bubble closing, or the next order having begun.
    ASSERT_TRUE(g.wait_until([&] { return pv->bubble()->name() == "CLOSE" || pv->order_index() != order; }, 1))
        << "he did not take item " << item;
}

void offer_a_wrong_thing(play::Game& g) {
    Plane_View* pv = scene();
    int want = wanted();
    // Item 9, or 5 when 9 is the one wanted. Both lie outside 6 to 8, so neither has to be made
    // first. An order must be open when this is called.
    int meal = want == 9 ? 5 : 9;
    Sprite* slot = pv->Holder_Of_Item(meal);
    Vec2 from = centre(slot), to = over_the_passenger(meal);
    g.press(from);
    g.glide(from, to, 0.4);
    // Time for him to take it by mistake while the finger still holds it over him.
    g.driver().advance(0.3);
    EXPECT_NE(carried(), nullptr) << "he took a thing he did not ask for";
    EXPECT_EQ(wanted(), want);
    g.release(to);
    EXPECT_TRUE(g.wait_until([&] { return carried() == nullptr && drawn(slot); }, 0.3)) << "the meal did not go back";
    EXPECT_EQ(wanted(), want);
}

}  // namespace service
