#include "platform/backend/headless/script_runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/backend/headless/software_target.h"
#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/scene_dump.h"
#include "platform/services/lines.h"

namespace vl {

namespace {
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream is(line);
    std::string t;
    while (is >> t) w.push_back(t);
    return w;
}

bool number(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

// A script line is a command and a few numbers or a file name.
constexpr size_t kMaxLine = 4096;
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

ScriptRunner::ScriptRunner(FrameDriver& driver, std::ostream& out, std::ostream& err)
    : driver_(driver), out_(out), err_(err) {}
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::screenshot(const std::string& path) {
    Size px = Director::instance().window_size();
    int w = std::max(1, int(px.width)), h = std::max(1, int(px.height));
    if (!shots_ || shots_->width() != w || shots_->height() != h) shots_ = std::make_unique<SoftwareTarget>(w, h);
    Director::instance().render(shots_->renderer());
    return shots_->save_png(path);
}

int ScriptRunner::run(std::istream& in, const std::string& source) {
    std::string line;
    int number = 0;
    bool too_long = false;
    while (read_capped_line(in, line, kMaxLine, too_long)) {
        ++number;
        if (too_long) {
            err_ << source << ":" << number << ": line longer than " << kMaxLine << " bytes\n";
            return exit_ = BadLine;
        }
        if (!run_line(line, number, source)) return exit_;
        if (Director::instance().ended()) break;
    }
    if (in.bad()) {
        err_ << source << ": cannot read further\n";
        return exit_ = BadLine;
    }
    return exit_;
}

int ScriptRunner::run_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        err_ << "cannot read script " << path << ": " << std::strerror(errno) << "\n";
        return exit_ = BadLine;
    }
    if (S_ISDIR(st.st_mode)) {
        err_ << "cannot read script " << path << ": it is a folder\n";
        return exit_ = BadLine;
    }
    std::ifstream f(path);
    if (!f) {
        err_ << "cannot read script " << path << ": " << std::strerror(errno) << "\n";
        return exit_ = BadLine;
    }
    return run(f, path);
}

bool ScriptRunner::run_line(const std::string& raw, int line_no, const std::string& source) {
    std::string line = raw.substr(0, raw.find('#'));
    auto w = split(line);
    if (w.empty()) return true;
    auto bad = [&](const std::string& why) {
        err_ << source << ":" << line_no << ": " << why << ": " << raw << "\n";
        exit_ = BadLine;
        return false;
    };
    const Command* spec = nullptr;
    for (auto& c : kCommands)
        if (w[0] == c.name) spec = &c;
    if (!spec) return bad("unknown command");
    std::vector<double> n;
    if (spec->args >= 0) {
        if (int(w.size()) - 1 != spec->args) return bad("wrong number of arguments");
        for (size_t i = 1; i < w.size(); ++i) {
            double v;
            if (!number(w[i], v)) return bad("not a number: " + w[i]);
            n.push_back(v);
        }
    } else if (w.size() != 2) {
        return bad("needs one argument");
    }
    const std::string& cmd = w[0];
    auto pt = [&](size_t i) { return Vec2{float(n[i]), float(n[i + 1])}; };
    const bool is_point = cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up" || cmd == "drag";
    for (size_t i = 0; is_point && i < n.size() && i < 4; ++i)
        if (std::fabs(n[i]) > kMaxCoordinate) return bad("a point far off the screen");
    if (cmd == "advance") {
        if (n[0] < 0) return bad("negative time");
        if (n[0] > kMaxSeconds) return bad("more than a day (86400 seconds)");
        driver_.advance(n[0]);
    } else if (cmd == "frames") {
        if (n[0] < 0 || n[0] != std::floor(n[0])) return bad("frames needs a whole number");
        if (n[0] > kMaxFrames) return bad("more than a day of frames (5184000)");
        driver_.frames(int(n[0]));
    } else if (cmd == "tap") {
        driver_.tap(pt(0));
    } else if (cmd == "down") {
        driver_.down(pt(0));
    } else if (cmd == "move") {
        driver_.move(pt(0));
    } else if (cmd == "up") {
        driver_.up(pt(0));
    } else if (cmd == "drag") {
        if (n[4] < 0) return bad("negative time");
        if (n[4] > kMaxSeconds) return bad("more than a day (86400 seconds)");
        driver_.drag(pt(0), pt(2), n[4]);
    } else if (cmd == "back") {
        driver_.back();
    } else if (cmd == "shot") {
        if (!screenshot(w[1])) return bad("cannot write screenshot " + w[1]);
    } else if (cmd == "dump") {
        std::string json = dump_running_scene_json();
        if (w[1] == "-") {
            out_ << json << std::endl;
        } else {
            std::ofstream f(w[1]);
            f << json << "\n";
            f.close();  // a full disk shows only here
            if (!f) return bad("cannot write " + w[1]);
        }
    } else if (cmd == "expect-scene") {
        std::string now = running_scene_name();
        if (now != w[1]) {
            err_ << source << ":" << line_no << ": expected scene " << w[1] << " but " << (now.empty() ? "none" : now)
                 << " is running\n";
            exit_ = ExpectFailed;
            return false;
        }
    } else if (cmd == "quit") {
        Director::instance().end();
        return false;
    }
    return true;
}

}  // namespace vl
