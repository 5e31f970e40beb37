#pragma once
// Plane parking step by step as a child plays it; the playthrough and the
// scene's edge-case tests share these.
#include "tests/play/play_helper.h"

class Parking_View;

namespace parking {

Parking_View* scene();
// The counter's text.
std::string counter();
// The ring that shows where the held plane parks, or nullptr.
vl::Node* ring();

// Each step records its failures; check HasFatalFailure() after one.
// Waits for the flying plane to come well up the apron and touches it: it
// stops under the finger, the ring shows on its kind's area, the overlay's
// buttons hide. Returns the plane's kind.
int catch_plane(play::Game& g);
// The held plane onto its ring: it taxis into its kind's next stand and the
// counter goes down by one.
void park_held_plane(play::Game& g);
// The held plane let go at `where`, off every ring: it flies off the top,
// nothing is parked, and a new plane comes.
void release_held_plane(play::Game& g, vl::Vec2 where);
// After the last plane: the level-complete popup, the counter at 0.
void wait_for_the_popup(play::Game& g);

}  // namespace parking
