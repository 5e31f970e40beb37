/*
 * Loads walk scripts into memory and feeds ranges of their lines to a script runner that drives a
 * booted game. load_walk keeps each line of the file, comments included, so index i in a Walk
 * stands for file line i + 1 and run_lines can report positions from it. A caller boots the game
 * from the Walk's boot options first, then passes it to run_lines. The memory and quantile helpers
 * share no state with that path.
 */
#include "bench/walk.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/headless/script_runner.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"

namespace bench {

Walk load_walk(const std::string& path) {
    Walk w;
    w.path = path;
    w.boot.seed = 7;
    std::ifstream in(path);
    if (!in) return w;
    std::string line;
    while (std::getline(in, line)) {
        w.lines.push_back(line);
        // "# flags:" is eight characters, hence substr(8). "# flags: --seed 9 --offline" sets the
        // seed to 9 and online to false; words that match no flag are passed over.
        if (line.rfind("# flags:", 0) != 0) continue;
        std::istringstream is(line.substr(8));
        std::string f, v;
        while (is >> f) {
            if (f == "--offline") {
                w.boot.host.online = false;
            } else if (f == "--seed" && is >> v) {
                w.boot.seed = std::stoull(v);
            } else if (f == "--screen" && is >> v) {
                int sw = 0, sh = 0;
                if (std::sscanf(v.c_str(), "%dx%d", &sw, &sh) == 2 && sw > 0 && sh > 0)
                    w.boot.window = {float(sw), float(sh)};
            } else if (f == "--level-order" && is >> v) {
                w.boot.host.level_order = v;
            }
        }
    }
    // Set only once the file has been read through; the early return above leaves it false.
    w.ok = true;
    return w;
}

std::vector<std::string> walk_scripts(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".vls") out.push_back(e.path().string());
    // Directory iteration has no set order, so sorting keeps runs comparable.
    std::sort(out.begin(), out.end());
    return out;
}

std::string default_script_dir() { return VELORIN_SOURCE_DIR "/tools/scripts"; }

bool run_lines(play::Game& g, const Walk& w, size_t from, size_t to, const std::string& shots_dir,
               const std::function<void(size_t)>& before_line) {
    std::ostringstream out, err;
    vl::ScriptRunner runner(g.driver(), out, err);
    for (size_t i = from; i < to && i < w.lines.size(); ++i) {
        std::string line = w.lines[i];
        std::string first;
        // The text before '#' only serves to find the command; the runner still gets the whole
        // line.
        std::istringstream(line.substr(0, line.find('#'))) >> first;
        if (first == "shot" || first == "dump") {
            if (shots_dir.empty()) continue;
            std::istringstream is(line);
            std::string cmd, file;
            is >> cmd >> file;
            // Only the file name survives: "shot out/a.png" with shots_dir "/tmp/s" becomes "shot
            // /tmp/s/a.png".
            line = cmd + " " + shots_dir + "/" + std::filesystem::path(file).filename().string();
        }
        // Ends the range as a success, before before_line or the runner sees the line.
        if (first == "quit") return true;
        if (before_line) before_line(i);
        if (!runner.run_line(line, int(i + 1), w.path)) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return false;
        }
        // Checked after each line, so a game that ends on the last line of the range also gives
        // false.
        if (vl::Director::instance().ended()) return false;
    }
    return true;
}

bool level_scene_shown() {
    std::string s = vl::running_scene_name();
    return !s.empty() && s != "Loading_Screen" && s != "MainScreen" && s != "LevelScreen";
}

long status_kb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon must follow the name directly, so "Rss" does not match "RssAnon:".
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ':')
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

long resident_kb() { return status_kb("VmRSS"); }

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank without interpolating: four values at q = 0.5 give 0.5 * 3 + 0.5
    // = 2, the third smallest. The min keeps a q above 1 on the last value.
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

}  // namespace bench
