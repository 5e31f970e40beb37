/*
 * Reads a script line by line, has each line parsed and checked, then carries it out through the
 * frame driver or directly against the Director and the running scene. run_file() checks the path
 * and passes the open stream to run(), which calls run_line() until a line returns false, the game
 * ends or the input runs out. The result lives in exit_, which the failing step sets just before
 * it stops the run.
 */
#include "platform/backend/headless/script_runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/backend/headless/script_line.h"
#include "platform/backend/headless/software_target.h"
#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/scene_dump.h"
#include "platform/services/lines.h"

namespace vl {

ScriptRunner::ScriptRunner(FrameDriver& driver, std::ostream& out, std::ostream& err)
    : driver_(driver), out_(out), err_(err) {}
ScriptRunner::~ScriptRunner() = default;

// The target is kept from shot to shot and made anew only when the window's size differs, with
// each side at least one pixel.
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
    while (read_capped_line(in, line, kMaxScriptLine, too_long)) {
        ++number;
        if (too_long) {
            err_ << source << ":" << number << ": line longer than " << kMaxScriptLine << " bytes\n";
            return exit_ = BadLine;
        }
        // False means quit as well as failure; exit_ tells them apart, since quit leaves it as it
        // was.
        if (!run_line(line, number, source)) return exit_;
        if (Director::instance().ended()) break;
    }
    // A read error ends the loop just as the end of the input does, so it has to be told apart
    // here, or a script cut short would pass as complete.
    if (in.bad()) {
        err_ << source << ": cannot read further\n";
        return exit_ = BadLine;
    }
    // Nothing sets exit_ back to Ok, so a failure in an earlier run on the same runner is still
    // returned here.
    return exit_;
}

int ScriptRunner::run_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        err_ << "cannot read script " << path << ": " << std::strerror(errno) << "\n";
        return exit_ = BadLine;
    }
    // On POSIX systems a folder can often be opened for reading and fails only at the first read,
    // so it is ruled out before the stream is made.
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

// Parsing finishes before anything is run, so a malformed line has no effect on the game. Errors
// quote the source, the line number and the raw text, comment included.
bool ScriptRunner::run_line(const std::string& raw, int line_no, const std::string& source) {
    auto bad = [&](const std::string& why) {
        err_ << source << ":" << line_no << ": " << why << ": " << raw << "\n";
        exit_ = BadLine;
        return false;
    };
    ScriptLine l;
    std::string why;
    if (!parse_script_line(raw, l, why)) return bad(why);
    const std::string& cmd = l.command;
    const auto& n = l.numbers;
    // Takes two neighbouring numbers as a point: drag uses 0 and 2 for its ends and leaves index 4
    // for the seconds.
    auto pt = [&](size_t i) { return Vec2{float(n[i]), float(n[i + 1])}; };
    if (cmd.empty()) {
        return true;
    } else if (cmd == "advance") {
        driver_.advance(n[0]);
    } else if (cmd == "frames") {
        // The parser has already refused fractions, negatives and anything over 5184000, so the
        // cast to int loses nothing.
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
        driver_.drag(pt(0), pt(2), n[4]);
    } else if (cmd == "back") {
        driver_.back();
    } else if (cmd == "shot") {
        if (!screenshot(l.text)) return bad("cannot write screenshot " + l.text);
    } else if (cmd == "dump") {
        std::string json = dump_running_scene_json();
        if (l.text == "-") {
            out_ << json << std::endl;
        } else {
            std::ofstream f(l.text);
            f << json << "\n";
            f.close();  // a full disk shows only here
            if (!f) return bad("cannot write " + l.text);
        }
    } else if (cmd == "expect-scene") {
        std::string now = running_scene_name();
        // The name must match exactly. A mismatch gives ExpectFailed rather than BadLine, so a
        // caller can tell a failed check from a broken script.
        if (now != l.text) {
            err_ << source << ":" << line_no << ": expected scene " << l.text << " but " << (now.empty() ? "none" : now)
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
