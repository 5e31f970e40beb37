#pragma once
// Level 5, the cabin cleaning, step by step as a child plays it; the
// playthrough and the scene's edge-case tests share these.
#include "tests/play/play_helper.h"

class Indoor_Cleaning;
namespace vl {
class Sprite;
}

namespace indoor {

// The running cabin scene, or nullptr.
Indoor_Cleaning* scene();
// Between picks: no tool and no bar moves, the hint is up, input is on.
bool ready(Indoor_Cleaning* ic);
// Waits until step `step` is ready for the child.
void wait_for_step(play::Game& g, int step);

// Where the finger goes so that a held tool's working end covers `dirt`:
// the vacuum's nozzle stands up and right of the finger, or up and left
// once the vacuum has turned at x 350; the duster's head above it, the mop's
// below it.
vl::Vec2 vacuum_finger_for(vl::Vec2 dirt);
// The finger that puts the vacuum's other side, which must not clean, there.
vl::Vec2 vacuum_wrong_side_for(vl::Vec2 dirt);
vl::Vec2 duster_finger_for(vl::Vec2 web);
vl::Vec2 mop_finger_for(vl::Vec2 stain);
// With a tool held, rubs at `finger` (a move each frame) until the target is
// clean or `frames` have passed; true when clean.
bool scrub(play::Game& g, vl::Sprite* target, vl::Vec2 finger, int frames = 600);

// Each step records its failures; check HasFatalFailure() after one.
void put_away_trash(play::Game& g);
void vacuum(play::Game& g);
void dust_webs(play::Game& g);
void repair_window(play::Game& g);
void mop(play::Game& g);
void straighten_covers(play::Game& g);
void sew(play::Game& g);
// The steps before `step`, in order.
void play_up_to(play::Game& g, int step);
// The locked design first: the desktop ad stand-in plays and pays from its
// worker thread, and the seat takes the design.
void choose_locked_design(play::Game& g);
// The done button opens the level-complete popup.
void press_done(play::Game& g);

}  // namespace indoor
