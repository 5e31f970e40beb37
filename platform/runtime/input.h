#pragma once

namespace vl {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// The ad SDK's three rewarded-ad events.
enum class RewardEvent { Loaded, FailedToLoad, Earned };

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

// One event as it enters a frame (see FrameDriver::deliver): what a
// recording holds. Touches are in window pixels, as a screen gives them.
struct InputEvent {
    enum class Kind { Touch, Key, FocusLost, Background, Foreground, Reward };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;  // touches
    int id = 0;                            // touch: the finger; key: its code
    float x = 0, y = 0;                    // touch: window pixels
    RewardEvent reward = RewardEvent::Earned;
    bool operator==(const InputEvent&) const = default;
};

}  // namespace vl
