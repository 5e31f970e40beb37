#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/runtime/input.h"

namespace vl {

class InputSink;
class Renderer;

// What a real screen lends the frame loop: its pending input and a place to
// show the frame (the SDL window is one).
class Display {
public:
    virtual ~Display() = default;
    // Feeds every pending event to `sink`; false once the user asked to quit.
    virtual bool pump(InputSink& sink) = 0;
    virtual Renderer& renderer() = 0;
    virtual void present() = 0;
    // Minimised or hidden: nothing to draw for.
    virtual bool hidden() const { return false; }
    // Sleeps until an event comes, then feeds it and any others like pump().
    virtual bool wait(InputSink& sink) { return pump(sink); }
};

// The engine's frame loop, the same with a window and without: exact 1/60 s
// steps of the director, the game's per-frame hook after each, and with a
// display its pump and present. Touches are given in design points and
// converted as a screen touch would be.
//
// Every input enters the game through deliver(), whether from a script, a
// test, the display's pump or a posted reward, so one observer sees it all
// (a recording is made here). Frame numbers count the frames this driver
// has run; an event delivered at frame N lands after N frames and before
// the next one's step.
class FrameDriver {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    void frames(int n);
    // Whole frames covering the time (rounded to the nearest frame).
    void advance(double seconds);
    // Frames at the wall clock's pace until the director ends (a window's
    // run). While the display is hidden no frame runs: it waits on events.
    void run_paced();
    // Frames run so far.
    uint64_t frame() const { return frame_.load(std::memory_order_relaxed); }
    // Inside a frame's step or hook (a fault there belongs to frame() + 1).
    bool in_frame() const { return in_frame_.load(std::memory_order_relaxed); }

    void down(Vec2 design, int id = 0);
    void move(Vec2 design, int id = 0);
    void up(Vec2 design, int id = 0);
    void cancel(Vec2 design, int id = 0);
    // Down, two frames, up, one frame: a child's quick tap.
    void tap(Vec2 design);
    // Down at from, a move every frame along the way, up at to.
    void drag(Vec2 from, Vec2 to, double seconds);
    // The back key, then one frame.
    void back();
    void key(int code);
    void focus_lost();
    void background();
    void foreground();

    // The one way in for every event above; the observer sees it first.
    void deliver(const InputEvent& e);
    // Called with every event before it enters the game; one at a time
    // (nullptr clears it).
    void set_input_observer(std::function<void(const InputEvent&)> fn) { observer_ = std::move(fn); }

    // From any thread: a rewarded-ad event the game takes in on this thread
    // before the next frame's step, through the reward handler. So a reward
    // fired at a random moment lands on a frame, and a replay repeats it.
    void post_reward(RewardEvent e);
    void set_reward_handler(std::function<void(RewardEvent)> fn) { reward_handler_ = std::move(fn); }

    // Off: the display's input is dropped (a replay owns the game's input);
    // closing the window still quits.
    void set_live_input(bool on) { live_input_ = on; }

    // Runs after every step, before the display (the host's timers).
    void set_frame_hook(std::function<void()> fn) { hook_ = std::move(fn); }
    // Not owned; null runs without a screen.
    void set_display(Display* d) { display_ = d; }

private:
    // What the display's pump feeds: into deliver().
    class Pump;
    bool pump_display(bool wait);
    void take_posted_rewards();
    Vec2 to_view(Vec2 design) const;
    void touch(TouchPhase phase, Vec2 design, int id);

    std::function<void()> hook_;
    std::function<void(const InputEvent&)> observer_;
    std::function<void(RewardEvent)> reward_handler_;
    Display* display_ = nullptr;
    bool live_input_ = true;
    std::atomic<uint64_t> frame_{0};
    std::atomic<bool> in_frame_{false};
    std::mutex posted_mu_;
    std::vector<RewardEvent> posted_;
};

}  // namespace vl
