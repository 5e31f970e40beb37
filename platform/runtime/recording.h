#pragma once
// Record and replay: every event that enters a FrameDriver, with its frame,
// in a small text file that the desktop program writes for --record and
// plays back for --replay, and that an in-process run (a soak, a test) can
// write the same way.
//
// Making one in process (the game booted as the desktop program boots it:
// same seed, screen, host answers and starting settings):
//
//   vl::Recording head;                  // seed, screen, host flags, settings
//   head.seed = 7;
//   head.screen_w = 640; head.screen_h = 1136;
//   head.args = {"--offline"};           // as on velorin's command line
//   vl::Recorder rec(driver, head);      // before the first frame you want kept
//   rec.stream_to("fault.rec", &err);    // optional: each event hits the file as it comes
//   rec.end_on_crash();                  // optional: a crash still writes the end line
//   ... drive the game through `driver` (down/move/up/back/focus_lost/
//       background/foreground, and post_reward from any thread) ...
//   rec.save("fault.rec", &err);         // or finish() when streaming; ends at this frame
//
// and `velorin --headless --replay fault.rec --script check.vls` plays it to
// the same frame, then runs the script. In process, replay(rec, driver)
// does the same into a freshly booted game.
//
// In the tests, play::Game::recording_header() is that header for a booted
// game. The recording holds input only: drive the game through the driver's
// methods (never the Director's input calls), and do nothing else to it (no
// scene run directly, no director reset), or the replay goes another way.
//
// Rewarded-ad events from another thread must go through
// FrameDriver::post_reward, which hands them to the game on the frame
// thread; calling the game's reward functions directly from a thread is not
// repeatable. Rewards that the desktop host's own ad stand-in pays follow
// from the recorded input and are not recorded.
//
// The file (text, one item a line; '#' lines and blank lines are ignored):
//
//   velorin-recording 1          the version line, first
//   seed 7                       the seed every random draw came from
//   screen 640x1136              the emulated screen, window pixels
//   arg --offline                the host's flags, one word a line, in order
//   arg --level-order
//   arg 3,1,2,4,5,6,7,8,9,10
//   setting b SoundOn 1          a stored setting the run started from:
//                                type (b, i or s), key, value
//   note stuck in Cargo_Loading  free text (what a soak found)
//   0 down 0 360 640             the events in frame order: the frame, then
//   2 up 0 360 640                 down|move|up|cancel FINGER X Y  (window pixels)
//   9 key 6                        key CODE  (6 is the back key)
//   9 focus-lost                   focus-lost | background | foreground
//   40 reward earned               reward loaded|failed|earned
//   end 600                      the frame the run ended on; last
//
// Words in arg and setting lines escape '%', spaces and control bytes as
// %XX; a lone % is the empty word. A frame number is how many frames had run
// when the event entered (it lands before the next frame's step). Touch
// positions are written so that they read back to the same float.
//
// Version, order, every number and the end line are checked: a bad version,
// an unknown line, frames going backwards or past the end, a number out of
// range (frames over kMaxFrame, points beyond 1e6 pixels, a screen outside
// 1x1 to 16384x16384), a line over 4096 bytes, a missing end line (a cut-off
// file) or anything after it is an error naming the line; nothing is kept.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/runtime/input.h"
#include "platform/services/settings.h"

namespace vl {

class FrameDriver;

struct Recording {
    static constexpr int kVersion = 1;
    // About 190 days at 60 frames a second: more is a corrupt number.
    static constexpr uint64_t kMaxFrame = 1000000000;
    static constexpr size_t kMaxEvents = 50000000;

    struct Event {
        uint64_t frame = 0;
        InputEvent input;
        bool operator==(const Event&) const = default;
    };

    uint64_t seed = 0;
    int screen_w = 720, screen_h = 1280;
    std::vector<std::string> args;               // host flags, as command-line words
    std::vector<Settings::Entry> settings;       // the stored settings at the start
    std::vector<std::string> notes;
    std::vector<Event> events;                   // in frame order
    uint64_t end_frame = 0;                      // not before the last event

    bool operator==(const Recording&) const = default;
};

// The file's text for `r`.
std::string format_recording(const Recording& r);
// Reads a whole recording; false with "source:line: why" in `error` and `out`
// left empty on any fault.
bool parse_recording(std::istream& in, const std::string& source, Recording& out, std::string& error);
bool load_recording(const std::string& path, Recording& out, std::string& error);
// Writes the file whole (through a temporary file and a rename).
bool save_recording(const std::string& path, const Recording& r, std::string& error);

// Takes every event that enters `driver` from now on, stamped with the
// frames run since the recorder started. One recorder a driver at a time;
// it lets go of the driver when it goes.
class Recorder {
public:
    Recorder(FrameDriver& driver, Recording header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Frames since the recorder started.
    uint64_t frame() const;
    // The recording so far, ending at this frame.
    Recording recording() const;
    // The recording so far, written whole; recording goes on.
    bool save(const std::string& path, std::string* error = nullptr) const;

    // Also writes the file as the run goes: the header now, each event as it
    // enters (before the game sees it, so a crash it causes is on file),
    // the end line at finish(). False when the file cannot be opened.
    bool stream_to(const std::string& path, std::string* error = nullptr);
    // Writes the end line at this frame and closes the streamed file. False
    // (with the reason) when any write failed. Recording stops taking events.
    bool finish(std::string* error = nullptr);
    // A fatal signal (segfault, abort, bus or float error, illegal
    // instruction) or a sanitizer's report in this process writes the
    // streamed file's end line, at the frame the fault came in, before the
    // process dies; the replay then runs into the same fault. For the most
    // recent recorder that asked; undone when it goes.
    void end_on_crash();
    // What end_on_crash() runs: async-signal-safe, idempotent.
    void end_stream_now() noexcept;

private:
    void take(const InputEvent& e);
    void write_line(const std::string& line);

    FrameDriver& driver_;
    Recording rec_;
    uint64_t start_ = 0;
    int fd_ = -1;
    bool write_failed_ = false;
    bool finished_ = false;
    std::string path_;
    std::string write_error_;
};

// Plays a recording into `driver` from its current frame: each event at its
// frame, until end_frame frames have run or the director ends. The display's
// own input is dropped meanwhile. Returns the frames run.
uint64_t replay(const Recording& r, FrameDriver& driver);

// Installs the recorded settings in the store (after set_folder). False
// when one is refused.
bool restore_settings(const Recording& r);

}  // namespace vl
