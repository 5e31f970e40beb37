#pragma once

namespace vl {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

namespace keys {
// The phone's back key; the desktop maps Escape and Backspace to it.
constexpr int Back = 6;
}  // namespace keys

// What a backend feeds into the game. Positions are window pixels of the
// emulated screen, origin top left.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touch(TouchPhase phase, int id, float px, float py) = 0;
    virtual void key_released(int code) = 0;
    virtual void focus_lost() = 0;
    virtual void enter_background() = 0;
    virtual void enter_foreground() = 0;
    virtual void quit_requested() = 0;
};

}  // namespace vl
