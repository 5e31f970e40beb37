#pragma once
// Level 8, make-up, step by step as a child plays it; the playthrough and
// the scene's edge-case tests share these.
#include <string>

#include "activities/styling/Makeup_View.h"
#include "tests/play/play_helper.h"

namespace makeup {

using MV = Makeup_View;

// The running make-up scene, or nullptr.
MV* scene();
// Category c's face layer is shown with item i.
bool wearing(int c, int item);
// The strip neither glides nor follows a finger.
bool strip_still();
// The item panel stands in with category c's five items and the strip's
// buttons take taps again.
bool item_panel_ready(int c);

// Each step records its failures; check HasFatalFailure() after one.
// The strip has entered at its right end and glided to its left end.
void wait_for_the_strip(play::Game& g);
// Drags the strip, as a finger would, until category c's button can be tapped.
void bring_into_view(play::Game& g, int c);
// Brings category c into view, taps it and waits for its items.
void choose(play::Game& g, int c);
// Taps item i of the current category; its face layer takes it at once.
void apply(play::Game& g, int c, int item);
// Slot 2: the ad stand-in shows its rewarded ad and pays from its worker
// thread after 3 s; then category c takes item 2.
void buy_slot_2(play::Game& g, int c);

}  // namespace makeup
