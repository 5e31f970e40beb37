#pragma once
#include <functional>

#include "platform/core/geometry.h"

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
class FrameDriver {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    void frames(int n);
    // Whole frames covering the time (rounded to the nearest frame).
    void advance(double seconds);
    // Frames at the wall clock's pace until the director ends (a window's
    // run). While the display is hidden no frame runs: it waits on events.
    void run_paced();

    void down(Vec2 design, int id = 0);
    void move(Vec2 design, int id = 0);
    void up(Vec2 design, int id = 0);
    // Down, two frames, up, one frame: a child's quick tap.
    void tap(Vec2 design);
    // Down at from, a move every frame along the way, up at to.
    void drag(Vec2 from, Vec2 to, double seconds);
    void back();

    // Runs after every step, before the display (the host's timers).
    void set_frame_hook(std::function<void()> fn) { hook_ = std::move(fn); }
    // Not owned; null runs without a screen.
    void set_display(Display* d) { display_ = d; }

private:
    Vec2 to_view(Vec2 design) const;
    std::function<void()> hook_;
    Display* display_ = nullptr;
};

}  // namespace vl
