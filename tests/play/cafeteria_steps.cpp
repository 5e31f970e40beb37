/*
 * Finds the cafeteria scene's nodes by picture and turns them into touches for the play tests. The
 * queries look everything up afresh and keep no state, so they can be polled in wait_until. An
 * order goes from wait_for_an_order to serve_the_order, which brews when coffee is wanted and
 * hands over each thing through serve. A fatal assertion leaves only its own function, so a step
 * built from other steps checks HasFatalFailure before going on.
 */
#include "tests/play/cafeteria_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "activities/food/Cafeteria.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::drawn;
using play::find_shown;

namespace cafeteria {

namespace {
std::string thing_picture(int k) { return kit::numbered("CA_Popup_Item_%d.png", k); }

Node* bubble() { return find_shown("ID_Thinking_Popup.png"); }
Node* first_of(const std::string& picture) {
    auto all = play::find_pictures(picture);
    return all.empty() ? nullptr : all.front();
}
Node* machine_switch() { return first_of("CA_Machine_Off.png"); }

// The customer spot is in the scene's own points; the screen fit moves it.
Vec2 customer_point() { return kit::scene_of<Cafeteria>()->convert_to_world_space(kCustomer); }

bool wanted(int k) {
    auto w = wishes();
    return std::find(w.begin(), w.end(), k) != w.end();
}
}  // namespace

// Where the scene's own nodes stand on this screen, not their design spots.
Vec2 place(int k) { return play::centre(kit::scene_of<Cafeteria>()->place(k)); }

// Empty both when no bubble is shown and when everything in it was served. The order is that of
// the bubble's children.
std::vector<int> wishes() {
    std::vector<int> out;
    Node* b = bubble();
    if (!b) return out;
    for (Node* item : b->children()) {
        // A served thing keeps its picture while it shrinks away.
        if (!drawn(item) || item->name().empty()) continue;
        int k = play::number_in(item->picture());
        // A picture such as CA_Popup_Item_4.png gives 4; numbers outside the six things are
        // dropped.
        if (k >= 1 && k <= 6) out.push_back(k);
    }
    return out;
}

// A bubble on screen is not enough: it may still be growing or already be served empty.
bool order_open() {
    Node* b = bubble();
    return b && !play::busy(b) && b->scale_x() > 0.59f && !wishes().empty() && play::input_on();
}

Node* carried(int k) {
    for (Node* n : play::find_pictures(thing_picture(k)))
        if (drawn(n) && n->parent() && n->parent()->picture() != "ID_Thinking_Popup.png") return n;
    return nullptr;
}

bool coffee_ready() {
    Node* coffee = first_of("CA_Coffee.png");
    return coffee && coffee->scale_x() > 0.99f && !play::busy(machine_switch());
}

void wait_for_an_order(play::Game& g) {
    ASSERT_TRUE(g.wait_until(order_open, 12)) << dump_running_scene_json();
}

void brew(play::Game& g) {
    g.driver().tap(play::centre(kit::scene_of<Cafeteria>()->coffee_switch()));
    // Checked right after the tap, because coffee_ready needs the switch at rest and would wait on
    // a tap that did nothing.
    ASSERT_TRUE(play::busy(machine_switch())) << "the switch did not react";
    ASSERT_TRUE(g.wait_until(coffee_ready, 1.2)) << "the cup did not fill";
}

void serve(play::Game& g, int k) {
    g.press(place(k));
    ASSERT_NE(carried(k), nullptr) << "thing " << k << " was not picked up";
    g.glide(place(k), customer_point(), 0.4);
    g.release(customer_point());
}

// Needs at least one of things 1 to 5 to be unwanted, or the search below finds nothing to pick
// up.
void offer_a_wrong_thing(play::Game& g) {
    std::vector<int> want = wishes();
    // The lowest thing that is neither coffee nor wanted: wishes of 1, 2 and 6 give 3.
    int wrong = 1;
    while (wrong == kCoffee || std::find(want.begin(), want.end(), wrong) != want.end()) ++wrong;
    g.press(place(wrong));
    g.glide(place(wrong), customer_point(), 0.4);
    // Time for the customer to take the thing, if he were going to, while the finger still holds
    // it.
    g.driver().advance(0.3);
    EXPECT_NE(carried(wrong), nullptr) << "he took a thing he did not ask for";
    EXPECT_EQ(wishes(), want);
    g.release(customer_point());
    EXPECT_TRUE(g.wait_until([&] { return carried(wrong) == nullptr; }, 0.3)) << "the wrong thing did not go back";
    EXPECT_EQ(wishes(), want);
}

void serve_the_order(play::Game& g) {
    // The list is read once, before the first serving, so it does not shrink under the loop.
    for (int k : wishes()) {
        SCOPED_TRACE("thing " + std::to_string(k));
        if (k == kCoffee && !coffee_ready()) brew(g);
        if (testing::Test::HasFatalFailure()) return;
        // A thing on its way back blocks the next touch for 0.2 s.
        ASSERT_TRUE(g.wait_until([] { return play::input_on() && !play::busy(bubble()); }, 1.0));
        serve(g, k);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_FALSE(wanted(k)) << "he did not take it";
    }
    ASSERT_TRUE(g.wait_until([] { return bubble() == nullptr; }, 1.5)) << "the bubble did not close";
}

void tap_done(play::Game& g) { ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json(); }

}  // namespace cafeteria
