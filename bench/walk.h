#pragma once
// A walk script (tools/scripts/*.vls) played by the benchmarks: the game is
// booted as the script's "# flags:" line asks, and its lines run through the
// script runner, with or without the screenshot and dump lines.
#include <memory>
#include <string>
#include <vector>

#include "tests/play/play_helper.h"

namespace bench {

struct Walk {
    std::string path;
    std::vector<std::string> lines;
    play::Boot boot;
    bool ok = false;
};

// Reads a script and the boot flags it names (--seed, --offline,
// --screen, --level-order); ok is false when it cannot be read.
Walk load_walk(const std::string& path);
// The walk scripts of a folder, sorted by name.
std::vector<std::string> walk_scripts(const std::string& dir);
// Where the walk scripts live in the source tree this was built from.
std::string default_script_dir();

// Runs lines [from, to) of a walk; shot and dump lines are skipped unless
// `shots_dir` is given (then the shots are written there). `before_line`
// runs ahead of each line. False when a line failed or the game ended.
bool run_lines(play::Game& g, const Walk& w, size_t from, size_t to, const std::string& shots_dir,
               const std::function<void(size_t)>& before_line = {});

// The class of the shown scene's main layer, and whether it is a level's
// (not the loading screen, the title or the level map).
bool level_scene_shown();

// A /proc/self/status figure in kB ("VmRSS", "RssAnon", "RssFile"), 0 if absent.
long status_kb(const std::string& field);
// Resident memory of this process in kB (VmRSS), 0 when unknown.
long resident_kb();

// Median, a quantile, spread helpers over seconds.
double quantile(std::vector<double> v, double q);

}  // namespace bench
