#pragma once
// Level 10, the in-flight service, and the three makers it pushes, step by
// step as a child plays them; the playthrough and the scenes' edge-case
// tests share these.
#include <memory>
#include <string>

#include "tests/play/play_helper.h"

namespace vl {
class Node;
class Scene;
}  // namespace vl
class Pour_Maker;
class Plane_View;
class Sandwich_View;

namespace makers {

// The running maker's layer, or nullptr.
Pour_Maker* pour_maker();
Sandwich_View* sandwich();

// Pushes a maker over the running scene as the service does (0.5 s
// fade-up) and waits until it takes touches.
bool push(play::Game& g, vl::Scene* (*make)(), const std::string& name);

// Each step records its failures; check HasFatalFailure() after one. Each
// also notes the simulated time its drop landed or its tap went in.
extern double Last_Drop;
// The pour makers: the empty glass (or cone) from its holder under the
// nozzle; the switch, at the step that wants it; the full glass back.
void set_the_glass(play::Game& g);
void flip_the_switch(play::Game& g, int step);
void carry_the_full_glass_back(play::Game& g);
// Ingredient `step` of the sandwich onto the plate, every slice of it.
void add_ingredient(play::Game& g, int step);

// A whole maker, and then its pop back to `under`.
void make_the_cold_drink(play::Game& g);
void make_the_ice_cream(play::Game& g);
void make_the_sandwich(play::Game& g);
void wait_for_the_pop(play::Game& g, const std::string& under);

// The overlay's level button, then yes: the level map, by a fade.
void leave_through_the_overlay(play::Game& g);

// A maker pushed over the level map, in a game of its own.
class Maker_Test : public ::testing::Test {
protected:
    void open(vl::Scene* (*make)(), const std::string& name);
    play::Game& g() { return *game_; }

private:
    std::unique_ptr<play::Game> game_;
};

}  // namespace makers

namespace service {

inline constexpr int kSandwich = 6, kColdDrink = 7, kIceCream = 8;

Plane_View* scene();
// An order's bubble stands fully open over its passenger and input is on.
bool order_open();
// The item the open bubble asks for (1 to 9), or 0.
int wanted();
// A finger there holds a thing over the current passenger (for a drink or
// an ice cream, which ride 25 points above the finger, lower by that).
vl::Vec2 over_the_passenger(int item);
// What the finger holds, or nullptr.
vl::Node* carried();

void wait_for_an_order(play::Game& g);
// The cake stack tapped: the menu opens (or closes) and input returns.
void toggle_the_cake_menu(play::Game& g);
// The thing not yet made tapped: its maker runs, pushed over the cabin.
void open_the_maker(play::Game& g, int item);
// The same for a run that cannot stop on a failed check (the monkey's way
// in): false when the maker did not come up.
bool way_to_maker(play::Game& g, int item);
// Made in its maker, back in the cabin and ready on the trolley.
void make(play::Game& g, int item);
// Item 1 to 9 from the trolley onto the current passenger, let go there;
// made first, or the cake menu opened first, when it needs it.
void serve(play::Game& g, int item);
// A meal he did not ask for is held over him, kept in the hand, and goes
// back to the trolley when let go.
void offer_a_wrong_thing(play::Game& g);

}  // namespace service
