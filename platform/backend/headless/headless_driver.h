#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/geometry.h"

namespace vl {

class SoftwareTarget;

// Drives the game without a window: exact 1/60 s frames, touches given in
// design points and converted as a screen touch would be, key releases, and
// screenshots through the software renderer.
class HeadlessDriver {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    HeadlessDriver();
    ~HeadlessDriver();

    void frames(int n);
    // Whole frames covering the time (rounded to the nearest frame).
    void advance(double seconds);
    void down(Vec2 design, int id = 0);
    void move(Vec2 design, int id = 0);
    void up(Vec2 design, int id = 0);
    // Down, two frames, up, one frame: a child's quick tap.
    void tap(Vec2 design);
    // Down at from, a move every frame along the way, up at to.
    void drag(Vec2 from, Vec2 to, double seconds);
    void back();
    bool screenshot(const std::string& path);
    // Runs after every frame (the window shows and pumps through it).
    void set_frame_hook(std::function<void()> fn) { hook_ = std::move(fn); }

private:
    Vec2 to_view(Vec2 design) const;
    std::unique_ptr<SoftwareTarget> target_;
    std::function<void()> hook_;
};

}  // namespace vl
