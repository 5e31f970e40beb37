#pragma once
// Level 9's chooser as a child uses it; both mini-games' playthroughs and
// edge-case tests, and the monkey's way into them, start here.
#include <string>

#include "tests/play/play_helper.h"

namespace minigames {

// The chooser's button `type` (1 parking, 2 coin collect) has popped in and takes taps.
bool button_ready(int type);
// From the title screen through the level map's button 9 to the chooser,
// its buttons ready.
void open_chooser(play::Game& g);
// Taps the chooser's button `type`; its game comes up settled.
void choose(play::Game& g, int type, const std::string& scene);
// The same once level 9 is started (the chooser may still be coming),
// for the monkey: false when it fails.
bool choose_from_chooser(play::Game& g, int type, const std::string& scene);

// A test that boots its own game (one a process) and starts one of level
// 9's games from the level map through the chooser.
class Minigame_Test : public play::Level_Test {
protected:
    void start_game(int type, const std::string& scene);
};

}  // namespace minigames
