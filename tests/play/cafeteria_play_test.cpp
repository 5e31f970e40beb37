// Level 2 from the level map to the level-complete popup, as a child plays it:
// five customers served by dragging what their bubble shows, the coffee
// brewed first, a wrong thing refused, then the done button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "shell/Globals.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;
using play::find_shown;

namespace {

// Where the six things stand on the counter (hit areas are not drawn).
const Vec2 kPlace[7] = {{}, {564, 98}, {308, 98}, {565, 274}, {51, 98}, {51, 275}, {120, 558}};
constexpr int kCoffee = 6;
// A finger here holds the thing over the customer.
const Vec2 kCustomer{412, 897};

std::string thing_picture(int k) { return "CA_Popup_Item_" + std::to_string(k) + ".png"; }

Node* bubble() { return find_shown("ID_Thinking_Popup.png"); }

// The things the open bubble still shows, read off its drawn items.
std::vector<int> wishes() {
    std::vector<int> out;
    Node* b = bubble();
    if (!b) return out;
    for (Node* item : b->children())
        for (int k = 1; k <= 6; ++k)
            if (drawn(item) && item->picture() == thing_picture(k) && item->scale_x() > 0.79f) out.push_back(k);
    return out;
}

// A customer stands at the counter with his bubble fully open and input on.
bool order_open() {
    Node* b = bubble();
    return b && !play::busy(b) && b->scale_x() > 0.59f && !wishes().empty() && play::input_on();
}

// The copy of thing k under the finger (the bubble holds the other copies).
Node* carried(int k) {
    for (Node* n : play::find_pictures(thing_picture(k)))
        if (drawn(n) && n->parent() && n->parent()->picture() != "ID_Thinking_Popup.png") return n;
    return nullptr;
}

Node* coffee() { return play::find_pictures("CA_Coffee.png").front(); }

// Step: brew a coffee with the machine's switch.
void brew(play::Game& g) {
    Node* sw = find_shown("CA_Machine_Off.png");
    ASSERT_NE(sw, nullptr);
    g.driver().tap(centre(sw));
    ASSERT_TRUE(g.wait_until([] { return play::busy(find_shown("CA_Machine_Off.png")); }, 0.1)) << "the switch did not react";
    ASSERT_TRUE(g.wait_until([] { return !play::busy(find_shown("CA_Machine_Off.png")); }, 1.5));
    EXPECT_NEAR(coffee()->scale_x(), 1.0f, 0.01f) << "the cup did not fill";
}

// Step: drag thing k from the counter up to the customer and let go there.
void serve(play::Game& g, int k) {
    g.press(kPlace[k]);
    ASSERT_NE(carried(k), nullptr) << "thing " << k << " was not picked up";
    g.glide(kPlace[k], kCustomer, 0.4);
    g.release(kCustomer);
}

// Step: a thing the customer did not ask for is held over him, kept in the
// hand, and goes back to the counter when let go.
void offer_wrong_thing(play::Game& g) {
    std::vector<int> want = wishes();
    int wrong = 1;
    while (wrong == kCoffee || std::find(want.begin(), want.end(), wrong) != want.end()) ++wrong;
    g.press(kPlace[wrong]);
    g.glide(kPlace[wrong], kCustomer, 0.4);
    g.driver().advance(0.3);
    EXPECT_NE(carried(wrong), nullptr) << "a wrong thing was taken";
    EXPECT_EQ(wishes(), want);
    g.release(kCustomer);
    EXPECT_TRUE(g.wait_until([&] { return carried(wrong) == nullptr; }, 0.3)) << "the wrong thing did not go back";
    EXPECT_EQ(wishes(), want);
}

// Step: the whole order of the customer at the counter; the next one comes.
void serve_order(play::Game& g, bool& two_things, bool& coffee_served) {
    std::vector<int> want = wishes();
    two_things = two_things || want.size() == 2;
    for (int k : want) {
        SCOPED_TRACE("thing " + std::to_string(k));
        if (k == kCoffee) {
            brew(g);
            coffee_served = true;
        }
        // A served thing shrinks out of the bubble.
        ASSERT_TRUE(g.wait_until([] { return !play::busy(find_shown("CA_Machine_Off.png")); }, 1.0));
        serve(g, k);
        ASSERT_TRUE(g.wait_until(
            [&] {
                auto now = wishes();
                return std::find(now.begin(), now.end(), k) == now.end();
            },
            0.5))
            << dump_running_scene_json();
    }
    ASSERT_TRUE(g.wait_until([] { return bubble() == nullptr; }, 1.5)) << "the bubble did not close";
}

int count_effect(const std::string& file) {
    int n = 0;
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) ++n;
    return n;
}

TEST(Cafeteria_Playthrough, FiveCustomersThenTheDoneButton) {
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = 7;
    play::Game g(boot);

    ASSERT_TRUE(g.open_level_map()) << running_scene_name();
    ASSERT_TRUE(g.tap_level(2));
    ASSERT_TRUE(g.wait_for_scene("Cafeteria", 15)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 2);

    ASSERT_TRUE(g.wait_until(order_open, 5)) << dump_running_scene_json();
    offer_wrong_thing(g);

    bool two_things = false, coffee_served = false;
    for (int customer = 1; customer <= 5; ++customer) {
        SCOPED_TRACE("customer " + std::to_string(customer));
        ASSERT_TRUE(g.wait_until(order_open, 5)) << dump_running_scene_json();
        // Until the fifth is served the done button cannot be seen.
        Node* done = find_shown("BT_Done.png");
        EXPECT_EQ(done, nullptr);
        serve_order(g, two_things, coffee_served);
    }
    // The seed gives both kinds of wish; a change of the random draws shows here.
    EXPECT_TRUE(two_things);
    EXPECT_TRUE(coffee_served);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);

    Node* done = nullptr;
    ASSERT_TRUE(g.wait_until([&] { return (done = find_shown("BT_Done.png")) && play::input_on(); }, 1));
    g.driver().tap(centre(done));
    Node* popup = nullptr;
    ASSERT_TRUE(g.wait_until(
        [&] {
            popup = find_shown("BT_LCPopup.png");
            return popup && !play::busy(popup) && play::input_on();
        },
        5))
        << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(running_scene_name(), "Cafeteria");

    EXPECT_EQ(Assets::missing_count(), 0u) << [] {
        std::string s;
        for (auto& n : Assets::missing_names()) s += n + " ";
        return s;
    }();
}

}  // namespace
