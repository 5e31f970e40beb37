#pragma once
#include <functional>
#include <string>

#include "platform/render/texture.h"
#include "platform/runtime/events.h"
#include "platform/scene/node.h"

namespace vl {

// A push button that reports the life of each press to a callback.
// Anchor (0.5, 0.5), content size = the normal picture's.
class Button : public Node {
public:
    // Values are fixed: game code compares them as numbers.
    enum class TouchEvent { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };
    using Callback = std::function<void(Button*, TouchEvent)>;

    // Empty pressed or disabled files keep the normal picture for that state.
    static Button* create(const std::string& normal_file, const std::string& pressed_file = "",
                          const std::string& disabled_file = "");

    void set_callback(Callback cb) { callback_ = std::move(cb); }
    // Disabled: touches pass through and the disabled picture shows, if there is one.
    // Disabling during a press ends it without further events.
    void set_enabled(bool e);
    bool enabled() const { return enabled_; }
    // Not bright: drawn greyed; still works while enabled.
    void set_bright(bool b) { bright_ = b; }
    bool bright() const { return bright_; }
    // Grows by the zoom scale while pressed (drawing only: the node's own
    // scale, which actions may animate, is left alone). On by default only
    // when there is no pressed picture, so a press always shows.
    void set_zoom_on_press(bool z) { zoom_on_press_ = z; }
    bool zoom_on_press() const { return zoom_on_press_; }
    void set_zoom_scale(float s) { zoom_scale_ = s; }
    float zoom_scale() const { return zoom_scale_; }
    // The drawing scale now: 1, or 1 + zoom scale while pressed and zooming.
    float press_zoom() const;
    void set_swallow_touches(bool s);
    bool swallow_touches() const;

    bool pressed() const { return pressed_; }
    bool highlighted() const { return highlighted_; }
    // Ends the current press with Canceled; the finger's later moves and its
    // release still reach an enclosing scroll view.
    void cancel_press();
    Texture* shown_texture() const;
    bool hit(Vec2 world) const;

    const char* kind() const override { return "Button"; }
    std::string picture() const override;
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
    void on_enter() override;
    void on_exit() override;

    Button();

private:
    template <class W>
    friend TouchListenerOne* make_widget_listener(W* w);
    bool touch_began(Touch* t);
    void touch_moved(Touch* t);
    void touch_ended(Touch* t, bool cancelled);
    void emit(TouchEvent e);
    void forward(TouchPhase phase, Touch* t);

    Ref<Texture> normal_, pressed_tex_, disabled_;
    std::string normal_file_, pressed_file_, disabled_file_;
    Ref<TouchListenerOne> listener_;
    Callback callback_;
    bool enabled_ = true;
    bool bright_ = true;
    bool zoom_on_press_ = false;
    float zoom_scale_ = 0.1f;
    bool pressed_ = false;      // a press is live (Began sent, no end yet)
    bool highlighted_ = false;  // the finger is on the button now
    int touch_id_ = -1;         // the claimed finger, even after cancel_press
};

}  // namespace vl
