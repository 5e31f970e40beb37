#pragma once
#include <string>
#include <vector>

struct AppOptions;
struct DesktopConfig;

// Reads the host channel's flags from the remaining ones, before any window
// opens. Returns "" or an error for the user.
std::string prepare_game(const AppOptions& o);
// The host's answers that prepare_game read.
const DesktopConfig& desktop_config();
// Installs the host channel and runs the first scene.
void launch_game(const AppOptions& o);
// Once a frame, before the engine's step (the ad stand-in's timers).
void game_frame(double dt);
// Takes the host channel down before the program ends.
void shutdown_game();
// The privacy-policy address the desktop program was given.
const std::string& privacy_policy_url();
