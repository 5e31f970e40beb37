// Plane parking's edge cases, in the running game: a plane let go on
// another kind's area, and the hidden plane after the last parking.
#include <gtest/gtest.h>

#include "activities/minigames/Parking_View.h"
#include "platform/runtime/scene_dump.h"
#include "shell/Globals.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/parking_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

// Level 9 entered from the level map and plane parking chosen.
class Parking_View_Edge : public minigames::Minigame_Test {
protected:
    void SetUp() override { start_game(1, "Parking_View"); }
};

TEST_F(Parking_View_Edge, APlaneLetGoOnAnotherKindsAreaFliesOffUnparked) {
    // One plane for each other area, each caught afresh.
    for (int other = 1; other <= Parking_View::kKinds; ++other) {
        int kind = parking::catch_plane(g());
        if (HasFatalFailure()) return;
        if (kind == other) {
            parking::park_held_plane(g());  // its own ring: this one parks
        } else {
            SCOPED_TRACE("kind " + std::to_string(kind) + " let go on area " + std::to_string(other));
            parking::release_held_plane(g(), Parking_View::kArea[other]);
        }
        if (HasFatalFailure()) return;
    }
    Parking_View* pv = parking::scene();
    int parked = 0;
    for (int k = 1; k <= Parking_View::kKinds; ++k) parked += pv->Parked(k);
    EXPECT_EQ(pv->Planes_Left(), 16 - parked);
    EXPECT_EQ(parking::counter(), std::to_string(16 - parked));
}

TEST_F(Parking_View_Edge, TheHiddenPlaneAfterTheLastParkingCannotBeCaught) {
    for (int n = 1; n <= Parking_View::kStands; ++n) {
        parking::catch_plane(g());
        if (HasFatalFailure()) return;
        parking::park_held_plane(g());
        if (HasFatalFailure()) return;
    }
    Parking_View* pv = parking::scene();
    Node* plane = pv->Plane();
    ASSERT_FALSE(plane->visible());
    // Where it hid, at the last stand, and on along a drag to the ring's place.
    const Vec2 hid = play::centre(plane);
    const int taps = play::count_effect("Tap_Button.mp3"), exits = play::count_effect("Tool_Exit.mp3");
    g().press(hid);
    g().glide(hid, Parking_View::kArea[pv->Kind()], 0.3);
    g().release(Parking_View::kArea[pv->Kind()]);
    EXPECT_FALSE(pv->busy());
    EXPECT_EQ(play::count_effect("Tap_Button.mp3"), taps);
    EXPECT_EQ(play::count_effect("Tool_Exit.mp3"), exits);
    EXPECT_EQ(parking::ring(), nullptr);
    EXPECT_TRUE(play::overlay_buttons_shown());
    EXPECT_FALSE(plane->visible());
    EXPECT_FALSE(pv->Drawing());
    parking::wait_for_the_popup(g());
}

}  // namespace
