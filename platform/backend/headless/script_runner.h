#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace vl {

class FrameDriver;
class SoftwareTarget;

// Runs a script of one command a line against the running game:
//   advance SECONDS | frames N | tap X Y | down X Y | move X Y | up X Y |
//   drag X1 Y1 X2 Y2 SECONDS | back | shot FILE.png | dump FILE.json|- |
//   expect-scene NAME | quit
// Coordinates are design points; '#' starts a comment.
class ScriptRunner {
public:
    enum Exit { Ok = 0, ExpectFailed = 1, BadLine = 2 };
    ScriptRunner(FrameDriver& driver, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    // Returns the exit code for the program. A line longer than 4096 bytes,
    // a number out of range (over a day of time, a point far off the
    // screen) and a read error stop the run with BadLine.
    int run(std::istream& in, const std::string& source);
    // The same from a file; a folder or an unreadable file is BadLine.
    int run_file(const std::string& path);
    // One line; false when the run must stop (quit, error), with exit_code() set.
    bool run_line(const std::string& line, int number, const std::string& source);
    int exit_code() const { return exit_; }

private:
    // The running scene, software-rendered at the window's size.
    bool screenshot(const std::string& path);

    FrameDriver& driver_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<SoftwareTarget> shots_;
    int exit_ = Ok;
};

}  // namespace vl
