#pragma once
// Level 1, the cabin controls, step by step as a child plays it; the
// playthrough and the scene's edge-case tests share these. Touches only:
// the scene is read to find where to touch.
#include <optional>

#include "tests/play/play_helper.h"

class Cabin_View;
namespace vl {
class Node;
}

namespace cabin {

Cabin_View* scene();
// The arrow points just above `n` and the scene takes touches.
bool hinted(const vl::Node* n);
// Step `step` is on, its hint is up and nothing is held.
bool ready(play::Game& g, int step);

// Each step records its failures; check HasFatalFailure() after one.
// Picks the cloth and rubs the four spots, one pass a frame, until each is
// clean; the passes that took dirt off. The finger lifts with the last pass
// unless `keep_down`.
int wipe_panel(play::Game& g, bool keep_down = false);
// Taps the button of step 1 to 4 and waits until its box stands open.
void open_box(play::Game& g, int step);
// Opens the overhead box and turns on its eight switches.
void set_switches(play::Game& g);
// Drags piece i of step 2 or 3 so that the held picture's centre lands on
// `to`, by way of `via` when given (a path that must not pass a target).
void drop_piece(play::Game& g, int step, int i, vl::Vec2 to, std::optional<vl::Vec2> via = {});
// Opens the box of step 2 or 3 and places its five pieces.
void set_pieces(play::Game& g, int step);
// Opens the power box and slides its three knobs up.
void set_power(play::Game& g);
// Pulls the launch lever.
void pull_lever(play::Game& g);
// Plays every step before `step` and waits until it is ready.
void reach(play::Game& g, int step);

}  // namespace cabin
