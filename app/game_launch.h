#pragma once
#include <string>
#include <vector>

struct AppOptions;

// Installs the host channel from the remaining flags and runs the first
// scene. Returns "" or an error for the user.
std::string launch_game(const AppOptions& o);
// Once a frame, before the engine's step (the ad stand-in's timers).
void game_frame(double dt);
// Takes the host channel down before the program ends.
void shutdown_game();
// The privacy-policy address the desktop program was given.
const std::string& privacy_policy_url();
