#include "platform/runtime/frame_driver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/runtime/director.h"
#include "platform/runtime/input.h"

namespace vl {

void FrameDriver::frames(int n) {
    auto& d = Director::instance();
    for (int i = 0; i < n && !d.ended(); ++i) {
        d.step(kFrame);
        if (hook_) hook_();
        if (!display_) continue;
        if (!display_->pump(d)) d.end();
        d.render(display_->renderer());
        display_->present();
    }
}

void FrameDriver::advance(double seconds) {
    if (!(seconds > 0)) return;
    frames(int(std::lround(seconds / kFrame)));
}

void FrameDriver::run_paced() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    auto& d = Director::instance();
    while (!d.ended()) {
        if (display_ && display_->hidden()) {
            if (!display_->wait(d)) d.end();
            next = Clock::now();
            continue;
        }
        frames(1);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        // After a stall (a debugger, a slow frame) start afresh rather than race to catch up.
        if (Clock::now() > next + std::chrono::milliseconds(100)) next = Clock::now();
    }
}

Vec2 FrameDriver::to_view(Vec2 design) const { return Director::instance().convert_to_view(design); }

void FrameDriver::down(Vec2 p, int id) {
    Vec2 v = to_view(p);
    Director::instance().touch(TouchPhase::Began, id, v.x, v.y);
}

void FrameDriver::move(Vec2 p, int id) {
    Vec2 v = to_view(p);
    Director::instance().touch(TouchPhase::Moved, id, v.x, v.y);
}

void FrameDriver::up(Vec2 p, int id) {
    Vec2 v = to_view(p);
    Director::instance().touch(TouchPhase::Ended, id, v.x, v.y);
}

void FrameDriver::tap(Vec2 p) {
    down(p);
    frames(2);
    up(p);
    frames(1);
}

void FrameDriver::drag(Vec2 from, Vec2 to, double seconds) {
    down(from);
    frames(1);
    int n = std::max(1, int(std::lround(seconds / kFrame)));
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n);
        move(from + (to - from) * t);
        frames(1);
    }
    up(to);
    frames(1);
}

void FrameDriver::back() {
    Director::instance().key_released(keys::Back);
    frames(1);
}

}  // namespace vl
