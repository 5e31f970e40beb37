#pragma once
// Level 2, the cafeteria, step by step as a child plays it; the playthrough
// and the scene's edge-case tests share these.
#include <vector>

#include "tests/play/play_helper.h"

namespace vl {
class Node;
}

namespace cafeteria {

inline constexpr int kCoffee = 6;
// In the scene layer's points, so right as they stand on the design's shape
// only (the steps fit them to the screen): a finger at kCustomer holds a thing
// over the customer; kSwitch is the coffee machine's switch.
inline constexpr vl::Vec2 kCustomer{412, 897};
inline constexpr vl::Vec2 kSwitch{51, 776};
inline constexpr vl::Vec2 kAway{320, 600};

// Where thing k (1 to 6) stands on the counter; the hit areas are not drawn.
vl::Vec2 place(int k);
// The things the bubble still asks for, item 1 first.
std::vector<int> wishes();
// A customer stands at the counter, his bubble fully open, input on.
bool order_open();
// The copy of thing k under the finger (the bubble holds the others), or nullptr.
vl::Node* carried(int k);
// The cup is full and the switch is off again.
bool coffee_ready();

// Each step records its failures; check HasFatalFailure() after one.
void wait_for_an_order(play::Game& g);
// The switch on; the cup fills in a second.
void brew(play::Game& g);
// Thing k from the counter up to the customer, let go there.
void serve(play::Game& g, int k);
// A thing he did not ask for is held over him, kept in the hand, and goes
// back to the counter when let go.
void offer_a_wrong_thing(play::Game& g);
// Everything the customer asks for, item 1 first, brewing the coffee when
// it is wanted and not yet in its cup; then he walks out.
void serve_the_order(play::Game& g);
// The pulsing done button, tapped: the level-complete popup opens.
void tap_done(play::Game& g);

}  // namespace cafeteria
