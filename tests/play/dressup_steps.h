#pragma once
// Level 6, dress-up, step by step as a child plays it; the playthrough and
// the scene's edge-case tests share these.
#include <string>

#include "activities/styling/Dressup_View.h"
#include "tests/play/play_helper.h"

namespace dressup {

using DV = Dressup_View;

// The running dress-up scene, or nullptr.
DV* scene();
// The picture the worn item of category c shows with item i on.
std::string worn(int c, int item);
// The main panel has arrived and its four buttons have popped in.
bool main_panel_ready();
// The side panel has arrived on `page` and its three buttons have popped in.
bool page_ready(int page);

// Each step records its failures; check HasFatalFailure() after one.
// The character has faded in and the main panel waits for a tap.
void wait_for_the_character(play::Game& g);
// Main panel: tap category c; the side panel swaps in on page 1.
void open_category(play::Game& g, int c);
// Side panel: turn to the item's page, tap it and see it land.
void wear(play::Game& g, int c, int item);
// The locked item 2 of category c: the ad stand-in shows its rewarded ad
// and pays from its worker thread after 3 s; then the item flies on.
void buy_locked_item(play::Game& g, int c);
// The back button: the side panel leaves and the main panel returns.
void back_to_main(play::Game& g);

}  // namespace dressup
