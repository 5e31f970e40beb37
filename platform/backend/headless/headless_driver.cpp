/*
 * Plays the game from code: touches given in design points are converted to view coordinates and
 * handed to the Director, and frames() is the one place that steps it. tap, drag and back run
 * their own frames, while down, move and up deliver the touch and leave the stepping to the
 * caller.
 */
#include "platform/backend/headless/headless_driver.h"

#include <cmath>

#include "platform/backend/headless/software_target.h"
#include "platform/runtime/director.h"
#include "platform/runtime/input.h"

namespace vl {

HeadlessDriver::HeadlessDriver() = default;
HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::frames(int n) {
    auto& d = Director::instance();
    for (int i = 0; i < n && !d.ended(); ++i) {
        d.step(kFrame);
        if (hook_) hook_();
    }
}

void HeadlessDriver::advance(double seconds) {
    // The negated test turns away NaN along with zero and negative times. Rounding then decides:
    // 0.02 s is 1.2 frames and runs one, 0.008 s is 0.48 and runs none.
    if (!(seconds > 0)) return;
    frames(int(std::lround(seconds / kFrame)));
}

Vec2 HeadlessDriver::to_view(Vec2 design) const { return Director::instance().convert_to_view(design); }

void HeadlessDriver::down(Vec2 p, int id) {
    Vec2 v = to_view(p);
    Director::instance().touch(TouchPhase::Began, id, v.x, v.y);
}

void HeadlessDriver::move(Vec2 p, int id) {
    Vec2 v = to_view(p);
    Director::instance().touch(TouchPhase::Moved, id, v.x, v.y);
}

void HeadlessDriver::up(Vec2 p, int id) {
    Vec2 v = to_view(p);
    Director::instance().touch(TouchPhase::Ended, id, v.x, v.y);
}

void HeadlessDriver::tap(Vec2 p) {
    down(p);
    frames(2);
    up(p);
    frames(1);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, double seconds) {
    down(from);
    frames(1);
    // At least one move is sent, so a drag of zero seconds still reaches its end; 0.5 s gives 30
    // moves, the last with t = 1.
    int n = std::max(1, int(std::lround(seconds / kFrame)));
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n);
        move(from + (to - from) * t);
        frames(1);
    }
    up(to);
    frames(1);
}

void HeadlessDriver::back() {
    Director::instance().key_released(keys::Back);
    frames(1);
}

bool HeadlessDriver::screenshot(const std::string& path) {
    Size px = Director::instance().window_size();
    int w = std::max(1, int(px.width)), h = std::max(1, int(px.height));
    if (!target_ || target_->width() != w || target_->height() != h)
        target_ = std::make_unique<SoftwareTarget>(w, h);
    Director::instance().render(target_->renderer());
    return target_->save_png(path);
}

}  // namespace vl
