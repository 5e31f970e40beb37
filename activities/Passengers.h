#pragma once
#include "platform/scene/sprite.h"

namespace vl {
class Action;
}

// The five travellers who walk up to the immigration desk and the cafeteria
// counter: the same pictures, eyes and breathing in both places.
namespace passengers {

inline constexpr int kCount = 5;

// Passenger i (1 to kCount) on `parent` at `start`, z -1, mirrored at 1.3 and
// hidden, breathing for good; eye parts 1 to 3 as children, part 3 blinking.
vl::Sprite* Put_Passenger(vl::Node* parent, int i, vl::Vec2 start);

// A bobbing walk: moving by `by` while hopping down (height -20) `hops`
// times, each hop taking `hop_time` and followed by a rest of `rest`.
vl::Action* Walk(float seconds, vl::Vec2 by, int hops, float hop_time, float rest);

}  // namespace passengers
