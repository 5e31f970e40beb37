/*
 * Turns one line of script text into a checked command without running it. The line is cut at its
 * comment, split on white space and matched against a table that fixes the argument count; numeric
 * arguments are then parsed and held to limits on time, frames and coordinates. The first failure
 * ends the work with a reason for the caller to report.
 */
#include "platform/backend/headless/script_line.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace vl {

namespace {
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream is(line);
    std::string t;
    while (is >> t) w.push_back(t);
    return w;
}

// The whole word must be a number: "12px" stops the parse before the end and fails. The text forms
// of infinity and NaN do parse, so they are refused by the last test.
bool number(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

// A day of play, in seconds and in frames: more is a slip of the keyboard.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxFrames = kMaxSeconds * 60;
// Far outside any screen, still exact in a float.
constexpr double kMaxCoordinate = 1e6;

struct Command {
    const char* name;
    int args;  // -1: a free text argument
};
const Command kCommands[] = {{"advance", 1}, {"frames", 1}, {"tap", 2},  {"down", 2},
                          {"move", 2},    {"up", 2},     {"drag", 5}, {"back", 0},
                          {"shot", -1},   {"dump", -1},  {"expect-scene", -1}, {"quit", 0}};
}  // namespace

bool parse_script_line(const std::string& raw, ScriptLine& out, std::string& why) {
    out = {};
    auto bad = [&](std::string reason) {
        why = std::move(reason);
        return false;
    };
    // With no '#', find gives npos and substr keeps the whole line. A '#' inside a word cuts it
    // too: "shot a#b.png" leaves the name "a".
    auto w = split(raw.substr(0, raw.find('#')));
    if (w.empty()) return true;
    const Command* spec = nullptr;
    for (auto& c : kCommands)
        if (w[0] == c.name) spec = &c;
    if (!spec) return bad("unknown command");
    if (spec->args >= 0) {
        if (int(w.size()) - 1 != spec->args) return bad("wrong number of arguments");
        for (size_t i = 1; i < w.size(); ++i) {
            double v;
            if (!number(w[i], v)) return bad("not a number: " + w[i]);
            out.numbers.push_back(v);
        }
    } else if (w.size() != 2) {
        return bad("needs one argument");
    } else {
        out.text = w[1];
    }
    const std::string& cmd = w[0];
    const auto& n = out.numbers;
    const bool is_point = cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up" || cmd == "drag";
    // Stopping at four leaves out drag's fifth number, which is its time and has its own limit
    // below.
    for (size_t i = 0; is_point && i < n.size() && i < 4; ++i)
        if (std::fabs(n[i]) > kMaxCoordinate) return bad("a point far off the screen");
    const bool timed = cmd == "advance" || cmd == "drag";
    // The time is the last number in both commands: the only one of advance, the fifth of drag.
    if (timed && n.back() < 0) return bad("negative time");
    if (timed && n.back() > kMaxSeconds) return bad("more than a day (86400 seconds)");
    if (cmd == "frames") {
        if (n[0] < 0 || n[0] != std::floor(n[0])) return bad("frames needs a whole number");
        if (n[0] > kMaxFrames) return bad("more than a day of frames (5184000)");
    }
    // Set only after every check has passed, so a refused line leaves the command empty even when
    // some numbers were already stored.
    out.command = cmd;
    return true;
}

}  // namespace vl
