#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vl {

// A script line is a command and a few numbers or a file name.
constexpr size_t kMaxScriptLine = 4096;

// One line of a script, read and checked but not yet run.
struct ScriptLine {
    std::string command;          // "" for a blank or comment line
    std::vector<double> numbers;  // the numeric arguments, in order
    std::string text;             // the one argument of shot, dump and expect-scene
};

// Reads one line against the command table and its limits (see
// ScriptRunner): false, with the reason in `why`, for an unknown command, a
// wrong number of arguments, a malformed number or one out of range.
bool parse_script_line(const std::string& raw, ScriptLine& out, std::string& why);

}  // namespace vl
