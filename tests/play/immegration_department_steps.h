#pragma once
// Level 4, the immigration desk, step by step as a child plays it; the
// playthrough and the scene's edge-case tests share these.
#include <string>

#include "tests/play/play_helper.h"

namespace vl {
class Node;
}

namespace immigration {

// The running desk layer.
vl::Node* desk();
// A picture among the desk layer's own children (not in the bubble, on the
// pass or under the finger).
vl::Node* on_desk(const std::string& picture);
// A child picture of the first node showing `parent_picture`.
vl::Node* child_of(const std::string& parent_picture, const std::string& prefix);
// The passenger at the desk (1 to 5), 0 when none is shown.
int shown_passenger();
// The wish (class, flag or seat number) that the bubble shows.
int wish(const char* prefix);
// The tool sprite: the desk's child at z 2 that carries a picture.
vl::Node* carried();

// One desk, played step by step. Each step returns false (with a failure
// recorded) when the desk cannot go on; the steps run in this order.
struct Desk_Player {
    play::Game& g;

    int passenger = 0;
    vl::Node* me = nullptr;  // this desk's layer
    int class_wish = 0, flag_wish = 0, seat_wish = 0;
    vl::Node* pass = nullptr;
    vl::Node* items[6] = {};  // the bag's items 1 to 5 on the scan panel

    bool walk_in();
    bool open_passport();   // 0: tap the closed passport
    bool stamp();           // 1: the stamp onto the stamp page
    bool close_passport();  // 2: tap the stamped passport
    bool take_ticket();     // 3: a ticket onto the pass's place; reads the wishes
    bool class_sign();      // 4
    bool flag();            // 5
    bool seat_sign();       // 6
    bool hand_over_pass();  // 7: the marked pass to the passenger
    bool scan_bag();        // 8: the scanner over the bag
    bool find_items();      // 9: the scan panel and its items
    bool remove_forbidden();  // 9: the four forbidden items onto the tray
    bool walk_out();        // 10: the panel closes and the passenger goes

    // Every step in turn; returns the passenger served.
    int play_desk();

    // --- touches the steps share ---------------------------------------------
    // The hint of the step is up and the desk takes touches; a failure if not.
    bool wait_arrow(const char* what, double timeout = 6);
    // Where to touch a node; a failure, and a touch that hits nothing, if it is missing.
    vl::Vec2 at(const vl::Node* n, const char* what = "a node");
    // Down and along, finger still down.
    void drag(vl::Vec2 from, vl::Vec2 to);
    // The arrow once it shows, or null after half a second.
    vl::Node* wait_for_the_arrow();
    // Drags the desk sign onto the arrow above its mark on the pass.
    bool deliver_sign(const char* pattern, int n, const char* mark_prefix);
};

}  // namespace immigration
