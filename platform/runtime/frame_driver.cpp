/*
 * Runs the game in fixed steps and passes input to the director through one function, deliver(). A
 * frame takes in posted rewards, steps the director, calls the hook and raises the frame count;
 * with a display it then pumps input, renders and presents. Scripted touches are turned into
 * window pixels first, so they look like screen input to the observer and the director. The posted
 * rewards sit behind a mutex, and the frame count and in-frame flag are atomics.
 */
#include "platform/runtime/frame_driver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/runtime/director.h"

namespace vl {

// The display's events go the same way as every other input.
class FrameDriver::Pump : public InputSink {
public:
    explicit Pump(FrameDriver& d) : d_(d) {}
    void touch(TouchPhase phase, int id, float px, float py) override {
        take({.kind = InputEvent::Kind::Touch, .phase = phase, .id = id, .x = px, .y = py});
    }
    void key_released(int code) override { take({.kind = InputEvent::Kind::Key, .id = code}); }
    void focus_lost() override { take({.kind = InputEvent::Kind::FocusLost}); }
    void enter_background() override { take({.kind = InputEvent::Kind::Background}); }
    void enter_foreground() override { take({.kind = InputEvent::Kind::Foreground}); }
    // Quitting goes straight to the director, past the live-input check and the observer, so it
    // works during a replay and leaves no event in a recording.
    void quit_requested() override { Director::instance().end(); }

private:
    void take(const InputEvent& e) {
        if (d_.live_input_) d_.deliver(e);
    }
    FrameDriver& d_;
};

bool FrameDriver::pump_display(bool wait) {
    Pump sink(*this);
    return wait ? display_->wait(sink) : display_->pump(sink);
}

void FrameDriver::frames(int n) {
    auto& d = Director::instance();
    // Checked before every frame, so fewer than n run if the director ends on the way.
    for (int i = 0; i < n && !d.ended(); ++i) {
        // Taken in before the step and outside the in-frame flag, so a reward carries the number
        // of frames already done, and a replay delivers it at the same point.
        take_posted_rewards();
        in_frame_.store(true, std::memory_order_relaxed);
        d.step(kFrame);
        if (hook_) hook_();
        // Counted before the pump: input pumped after the fifth step is numbered 5 and is first
        // seen by the sixth.
        frame_.fetch_add(1, std::memory_order_relaxed);
        in_frame_.store(false, std::memory_order_relaxed);
        if (!display_) continue;
        // On a quit this frame is still drawn and shown; the loop ends at its next check.
        if (!pump_display(false)) d.end();
        d.render(display_->renderer());
        display_->present();
    }
}

void FrameDriver::advance(double seconds) {
    // Written this way round so that NaN is turned away as well.
    if (!(seconds > 0)) return;
    // 0.1 s gives 6 frames; 0.005 s is 0.3 of a frame and gives none.
    frames(int(std::lround(seconds / kFrame)));
}

void FrameDriver::run_paced() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    auto& d = Director::instance();
    while (!d.ended()) {
        if (display_ && display_->hidden()) {
            if (!pump_display(true)) d.end();
            // Time spent hidden is not owed, so no burst of frames follows when the window comes
            // back.
            next = Clock::now();
            continue;
        }
        frames(1);
        // Counts on from the last deadline, not from now, so a slightly late wake-up doesn't add
        // up over many frames.
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        // After a stall (a debugger, a slow frame) start afresh rather than race to catch up.
        if (Clock::now() > next + std::chrono::milliseconds(100)) next = Clock::now();
    }
}

void FrameDriver::deliver(const InputEvent& e) {
    if (observer_) observer_(e);
    auto& d = Director::instance();
    switch (e.kind) {
        case InputEvent::Kind::Touch: d.touch(e.phase, e.id, e.x, e.y); break;
        case InputEvent::Kind::Key: d.key_released(e.id); break;
        case InputEvent::Kind::FocusLost: d.focus_lost(); break;
        case InputEvent::Kind::Background: d.enter_background(); break;
        case InputEvent::Kind::Foreground: d.enter_foreground(); break;
        case InputEvent::Kind::Reward:
            // With no handler set the reward goes no further, though the observer has seen it.
            if (reward_handler_) reward_handler_(e.reward);
            break;
    }
}

void FrameDriver::post_reward(RewardEvent e) {
    std::lock_guard<std::mutex> lock(posted_mu_);
    posted_.push_back(e);
}

void FrameDriver::take_posted_rewards() {
    std::vector<RewardEvent> taken;
    {
        std::lock_guard<std::mutex> lock(posted_mu_);
        if (posted_.empty()) return;
        // Swapped out so the lock is free while the handlers run; a handler may post another
        // reward, which waits for the next frame.
        taken.swap(posted_);
    }
    for (RewardEvent r : taken) deliver({.kind = InputEvent::Kind::Reward, .reward = r});
}

Vec2 FrameDriver::to_view(Vec2 design) const { return Director::instance().convert_to_view(design); }

void FrameDriver::touch(TouchPhase phase, Vec2 design, int id) {
    Vec2 v = to_view(design);
    deliver({.kind = InputEvent::Kind::Touch, .phase = phase, .id = id, .x = v.x, .y = v.y});
}

void FrameDriver::down(Vec2 p, int id) { touch(TouchPhase::Began, p, id); }
void FrameDriver::move(Vec2 p, int id) { touch(TouchPhase::Moved, p, id); }
void FrameDriver::up(Vec2 p, int id) { touch(TouchPhase::Ended, p, id); }
void FrameDriver::cancel(Vec2 p, int id) { touch(TouchPhase::Cancelled, p, id); }

void FrameDriver::tap(Vec2 p) {
    down(p);
    frames(2);
    up(p);
    frames(1);
}

void FrameDriver::drag(Vec2 from, Vec2 to, double seconds) {
    down(from);
    frames(1);
    // At least one move, however short the time. A drag of 0.1 s makes 6 moves and takes 8 frames,
    // with one after the down and one after the up.
    int n = std::max(1, int(std::lround(seconds / kFrame)));
    for (int i = 1; i <= n; ++i) {
        // Runs from 1/n to 1, so the last move is already at the end point when the finger lifts.
        float t = float(i) / float(n);
        move(from + (to - from) * t);
        frames(1);
    }
    up(to);
    frames(1);
}

void FrameDriver::back() {
    key(keys::Back);
    frames(1);
}

void FrameDriver::key(int code) { deliver({.kind = InputEvent::Kind::Key, .id = code}); }
void FrameDriver::focus_lost() { deliver({.kind = InputEvent::Kind::FocusLost}); }
void FrameDriver::background() { deliver({.kind = InputEvent::Kind::Background}); }
void FrameDriver::foreground() { deliver({.kind = InputEvent::Kind::Foreground}); }

}  // namespace vl
