#pragma once
// Level 3, cargo loading, step by step as a child plays it; the playthrough
// and the scene's edge-case tests share these.
#include "tests/play/play_helper.h"

namespace vl {
class Node;
}

namespace cargo {

// Bag k in the jeep (not the copy the finger carries).
vl::Node* jeep_bag(int k);
// The copy under the finger: the same picture on the scene's layer.
vl::Node* carried(int k);
vl::Vec2 world_position(const vl::Node* n);
// Bag k stands lifted out of the jeep, still, and the arrow points at it.
bool offered(int k);

// Each step records its failures; check HasFatalFailure() after one.
// The jeep drives in; no bag is offered before it stops and lifts bag 8.
void wait_for_the_jeep(play::Game& g);
// Bag k from the jeep along the arrow onto the belt loader and up into the plane.
void deliver_bag(play::Game& g, int k);
// The jeep leaves and the level-complete popup opens.
void wait_for_the_popup(play::Game& g);

}  // namespace cargo
