#pragma once
#include <string>
#include <vector>

// The desktop program's own flags; the rest go to the game's host channel.
struct AppOptions {
    bool headless = false;
    std::string script;       // "" none, "-" standard input
    int screen_w = 720, screen_h = 1280;
    bool screen_given = false;
    float zoom = 0.0f;        // 0: the largest that fits the display
    std::string trace;
    bool seeded = false;
    unsigned long long seed = 0;
    std::string data_dir;
    std::string assets_dir;
    std::string record;  // "" none
    std::string replay;  // "" none
    bool demo = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> rest;  // flags for the host channel, their values checked
};

// Returns "" or an error message.
std::string parse_app_options(int argc, char** argv, AppOptions& o);
// Every flag with its meaning and default.
const char* app_usage();
// "velorin 1.2.3"
const char* app_version();
