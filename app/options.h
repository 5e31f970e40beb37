#pragma once
#include <string>
#include <vector>

// The desktop program's own flags; the rest go to the game's host channel.
struct AppOptions {
    bool headless = false;
    std::string script;       // "" none, "-" standard input
    int screen_w = 720, screen_h = 1280;
    float zoom = 1.0f;
    std::string trace;
    bool seeded = false;
    unsigned long long seed = 0;
    std::string data_dir;
    std::string assets_dir;
    bool demo = false;
    bool help = false;
    std::vector<std::string> rest;  // flags for the host channel
};

// Returns "" or an error message.
std::string parse_app_options(int argc, char** argv, AppOptions& o);
const char* app_usage();
