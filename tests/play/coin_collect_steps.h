#pragma once
// Coin collect as a child plays it; the playthrough and the scene's
// edge-case tests share these.
#include <string>

#include "tests/play/play_helper.h"

class Coin_Collect;
namespace vl {
class Sprite;
}

namespace coins {

Coin_Collect* scene();
// The score label's text.
std::string score_label();
// No object is within `ahead` points above the plane's nose or still level
// with the plane: a slide now cannot race a hit.
bool clear_of_objects(float ahead);
// The oldest live object that has not yet reached the plane, in `lane`, or nullptr.
vl::Sprite* coming_in_lane(int lane);

// Each step records its failures; check HasFatalFailure() after one.
// A finger down on the plane slides to lane `lane`'s x and lifts: the plane
// ends in that lane (through the middle lane on the way, if need be).
void slide_to_lane(play::Game& g, int lane);

}  // namespace coins
