#pragma once
#include "platform/runtime/events.h"
#include "platform/runtime/input.h"
#include "platform/scene/node.h"

namespace vl {

class Button;

// A horizontally scrolling window onto an inner container. Draws only
// inside its own rectangle. Anchor (0, 0); content size = the view size.
//
// Buttons inside forward their touches here, so a drag that starts on a
// button still scrolls; once it passes a small threshold the button's press
// is cancelled.
class ScrollView : public Node {
public:
    static ScrollView* create(Size view_size);
    bool init() override;

    // Add scrolled content here, in inner coordinates (origin bottom left).
    Node* inner() const { return inner_; }
    // Never smaller than the view.
    void set_inner_size(Size s);
    Size inner_size() const;
    // The container's x: 0 at the left end, min_offset() at the right end.
    float offset() const;
    float min_offset() const;

    void jump_to_left();
    void jump_to_right();
    // Glides to an end over `seconds`, easing out when attenuated.
    void scroll_to_left(float seconds, bool attenuated);
    void scroll_to_right(float seconds, bool attenuated);
    void set_bounce_enabled(bool b) { bounce_ = b; }
    bool bounce_enabled() const { return bounce_; }
    // Off: drags do nothing; the content's own buttons still work.
    void set_scroll_enabled(bool e);
    bool scroll_enabled() const { return scroll_enabled_; }
    void set_clipping_enabled(bool c) { clipping_ = c; }
    bool clipping_enabled() const { return clipping_; }
    void set_swallow_touches(bool s);
    // The view rectangle in world space.
    Rect view_rect_world() const;

    bool dragging() const { return dragging_; }
    // Gliding, coasting or springing back.
    bool moving() const;

    // Touches of widgets inside; sender may be cancelled once a drag starts.
    void intercept_touch(TouchPhase phase, Touch* t, Button* sender);
    // The nearest scroll view holding n, if any.
    static ScrollView* enclosing(const Node* n);

    const char* kind() const override { return "ScrollView"; }
    void visit(RenderContext& ctx, const Affine& parent_world, uint8_t parent_opacity) override;
    void update(float dt) override;
    void on_enter() override;
    void on_exit() override;

    ScrollView();

    // Movement past this many points turns a touch into a drag.
    static constexpr float kDragThreshold = 10.0f;

protected:
    void on_content_size_changed() override;

private:
    void begin(Touch* t);
    void move(Touch* t, Button* sender);
    void let_go();
    void set_offset(float x);
    void start_glide(float to, float seconds, bool attenuated);
    float local_x(Vec2 world) const;
    void layout();

    Node* inner_ = nullptr;  // our child
    Ref<TouchListenerOne> listener_;
    bool bounce_ = true;
    bool scroll_enabled_ = true;
    bool clipping_ = true;

    int touch_id_ = -1;
    float start_x_ = 0;    // touch x at the start, view space
    float last_x_ = 0;
    bool dragging_ = false;
    float frame_moved_ = 0;  // drag distance since the last update
    float velocity_ = 0;     // points per second

    bool gliding_ = false;
    float glide_from_ = 0, glide_to_ = 0, glide_time_ = 0, glide_elapsed_ = 0;
    bool glide_ease_ = false;
    bool coasting_ = false;
};

}  // namespace vl
