/*
 * Turns touches into horizontal movement of an inner container and keeps it moving after the
 * finger lifts. Touches come from the view's own listener or from buttons inside it, and both
 * routes meet in intercept_touch, which follows one touch id at a time. A drag moves the container
 * at once and adds up the distance; update turns that into a speed while the drag lasts, and
 * afterwards runs a glide, a coast or a spring-back. Positions are the container's x, which rests
 * between min_offset(), zero or negative, and 0.
 */
#include "platform/scene/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_context.h"
#include "platform/runtime/director.h"
#include "platform/scene/button.h"

namespace vl {

namespace {
// Feel of the motion, in points and seconds.
constexpr float kResistance = 0.5f;      // share of a drag applied past an end
constexpr float kMaxOvershoot = 0.5f;    // of the view width
constexpr float kMaxSpeed = 4000.0f;
constexpr float kFriction = 4.0f;        // coasting speed decays as exp(-k t)
constexpr float kOvershootFriction = 25.0f;
constexpr float kStopSpeed = 15.0f;
constexpr float kSpring = 12.0f;         // spring-back closes the gap as exp(-k t)

}  // namespace

ScrollView::ScrollView() {
    auto* l = TouchListenerOne::create();
    l->swallow = true;
    l->on_began = [this](Touch* t, Event*) {
        if (!scroll_enabled_ || touch_id_ != -1 || !running() || !shown_in_tree()) return false;
        if (!view_rect_world().contains(t->location)) return false;
        intercept_touch(TouchPhase::Began, t, nullptr);
        return true;
    };
    l->on_moved = [this](Touch* t, Event*) { intercept_touch(TouchPhase::Moved, t, nullptr); };
    l->on_ended = [this](Touch* t, Event*) { intercept_touch(TouchPhase::Ended, t, nullptr); };
    l->on_cancelled = [this](Touch* t, Event*) {
        intercept_touch(TouchPhase::Cancelled, t, nullptr);
    };
    listener_ = l;
}

bool ScrollView::init() {
    inner_ = Node::create();
    add_child(inner_);
    return true;
}

ScrollView* ScrollView::create(Size view_size) {
    auto* sv = make_node<ScrollView>();
    if (!sv) return nullptr;
    sv->set_content_size(view_size);
    sv->inner_->set_content_size(view_size);
    sv->layout();
    return sv;
}

// The search starts at the parent, so a scroll view passed as n is not its own answer. Null gives
// null.
ScrollView* ScrollView::enclosing(const Node* n) {
    for (Node* p = n ? n->parent() : nullptr; p; p = p->parent())
        if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
    return nullptr;
}

void ScrollView::on_enter() {
    Node::on_enter();
    Director::instance().events().add_with_scene_graph_priority(listener_.get(), this);
    schedule_update();
}

void ScrollView::on_exit() {
    // A touch id kept across an exit would make the view refuse every new touch after it is
    // entered again.
    touch_id_ = -1;
    if (dragging_) let_go();
    dragging_ = false;
    Node::on_exit();
}

void ScrollView::on_content_size_changed() {
    // inner_ is null until init has run, so an earlier size change has nothing to lay out.
    if (inner_) layout();
}

void ScrollView::set_swallow_touches(bool s) { listener_->swallow = s; }

void ScrollView::set_scroll_enabled(bool e) {
    scroll_enabled_ = e;
    // Ends a drag or a coast at once. A glide already started runs on, and content past an end
    // still springs back, because update does not look at scroll_enabled_.
    if (!e) {
        touch_id_ = -1;
        dragging_ = false;
        coasting_ = false;
        velocity_ = 0;
    }
}

void ScrollView::set_inner_size(Size s) {
    Size v = content_size();
    inner_->set_content_size({std::max(s.width, v.width), std::max(s.height, v.height)});
    layout();
}

Size ScrollView::inner_size() const { return inner_->content_size(); }

float ScrollView::min_offset() const {
    // A view 600 wide over content 1500 wide gives -900. The cap at 0 also keeps the bounds in
    // order for the std::clamp calls that use this as their lower end.
    return std::min(0.0f, content_size().width - inner_->content_size().width);
}

float ScrollView::offset() const { return inner_->position().x; }

// Keeps the container's top edge on the view's and its x within the ends.
void ScrollView::layout() {
    Size v = content_size();
    Size in = inner_->content_size();
    if (in.width < v.width || in.height < v.height)
        inner_->set_content_size({std::max(in.width, v.width), std::max(in.height, v.height)});
    in = inner_->content_size();
    float x = std::clamp(inner_->position().x, min_offset(), 0.0f);
    // y points up, so a view 400 high with content 1000 high puts the container at -600 and its
    // top at 400.
    inner_->set_position(x, v.height - in.height);
}

void ScrollView::set_offset(float x) { inner_->set_position(x, inner_->position().y); }

Rect ScrollView::view_rect_world() const {
    Size cs = content_size();
    return node_to_world_transform().apply(Rect(0, 0, cs.width, cs.height));
}

// Content held past an end counts as moving even while the finger is still; a drag within the ends
// does not.
bool ScrollView::moving() const { return gliding_ || coasting_ || offset() > 0 || offset() < min_offset(); }

void ScrollView::jump_to_left() {
    gliding_ = coasting_ = false;
    velocity_ = 0;
    set_offset(0);
}

void ScrollView::jump_to_right() {
    gliding_ = coasting_ = false;
    velocity_ = 0;
    set_offset(min_offset());
}

void ScrollView::scroll_to_left(float seconds, bool attenuated) { start_glide(0, seconds, attenuated); }

void ScrollView::scroll_to_right(float seconds, bool attenuated) {
    start_glide(min_offset(), seconds, attenuated);
}

// Replaces any coast. The target is stored now, so a later change of the inner size does not shift
// where the glide ends.
void ScrollView::start_glide(float to, float seconds, bool attenuated) {
    coasting_ = false;
    velocity_ = 0;
    if (seconds <= 0) {
        gliding_ = false;
        set_offset(to);
        return;
    }
    gliding_ = true;
    glide_from_ = offset();
    glide_to_ = to;
    glide_time_ = seconds;
    glide_elapsed_ = 0;
    glide_ease_ = attenuated;
}

float ScrollView::local_x(Vec2 world) const { return convert_to_node_space(world).x; }

void ScrollView::intercept_touch(TouchPhase phase, Touch* t, Button* sender) {
    switch (phase) {
        case TouchPhase::Began:
            // A second finger is ignored until the followed touch ends or is cancelled.
            if (touch_id_ == -1 && scroll_enabled_) begin(t);
            break;
        case TouchPhase::Moved:
            if (t->id == touch_id_) move(t, sender);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (t->id == touch_id_) {
                touch_id_ = -1;
                let_go();
            }
            break;
    }
}

void ScrollView::begin(Touch* t) {
    touch_id_ = t->id;
    // Measured in the view's space, which stays put while the content moves; in the container's
    // space each drag step would alter the next reading.
    start_x_ = last_x_ = local_x(t->location);
    dragging_ = false;
    gliding_ = coasting_ = false;  // a finger stops the motion
    velocity_ = 0;
    frame_moved_ = 0;
}

void ScrollView::move(Touch* t, Button* sender) {
    float x = local_x(t->location);
    float dx = x - last_x_;
    // Updated below the threshold too, so the content does not jump when the drag starts. With a
    // start at 100 and moves to 106 and 113, the second passes the threshold and shifts the
    // content by 7, not 13.
    last_x_ = x;
    if (!scroll_enabled_) return;
    if (!dragging_) {
        if (std::fabs(x - start_x_) <= kDragThreshold) return;
        dragging_ = true;
        // Only touches forwarded by a button bring a sender; the view's own listener passes null.
        if (sender) sender->cancel_press();
    }
    float pos = offset();
    float lo = min_offset();
    float want = pos + dx;
    float next = want;
    if (!bounce_) {
        next = std::clamp(want, lo, 0.0f);
    } else if (pos > 0 || pos < lo) {
        // Already past an end: the content follows the finger only part of the way.
        next = pos + dx * kResistance;
    } else if (want > 0) {
        // Only the part past the end is halved: from -10 a drag of 30 wants 20 and gets 10. A
        // further 10 then takes the branch above and gives 15.
        next = want * kResistance;
    } else if (want < lo) {
        next = lo + (want - lo) * kResistance;
    }
    if (bounce_) {
        float limit = content_size().width * kMaxOvershoot;
        next = std::clamp(next, lo - limit, limit);
    }
    // Counts what the content really moved, after resistance and clamping, so the release speed
    // matches the picture and not the finger. Several moves may add up between two updates.
    frame_moved_ += next - pos;
    set_offset(next);
}

void ScrollView::let_go() {
    bool was_dragging = dragging_;
    dragging_ = false;
    // A touch that never became a drag starts no coast, though update still springs back content
    // that it stopped past an end.
    if (!was_dragging) return;
    coasting_ = std::fabs(velocity_) > kStopSpeed;
    velocity_ = std::clamp(velocity_, -kMaxSpeed, kMaxSpeed);
}

void ScrollView::update(float dt) {
    // The drag speed below divides by dt.
    if (dt <= 0) return;
    float lo = min_offset();
    // A steady 10 points per frame at 1/60 s is 600 points per second, and the speed climbs 300,
    // 450, 525 towards it. Each frame without movement halves it.
    if (dragging_) {
        // Smoothed, so a finger that stops before lifting leaves no speed.
        velocity_ = velocity_ * 0.5f + (frame_moved_ / dt) * 0.5f;
        frame_moved_ = 0;
        return;
    }
    frame_moved_ = 0;
    if (gliding_) {
        glide_elapsed_ += dt;
        // Frame times are float sums of 1/60: a little slack ends 1 s at 60 frames.
        float t = glide_elapsed_ + 1e-4f >= glide_time_ ? 1.0f : glide_elapsed_ / glide_time_;
        // The eased curve is cubic: at half time it has covered 0.875 of the way, where the linear
        // one has covered 0.5.
        float k = glide_ease_ ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
        set_offset(glide_from_ + (glide_to_ - glide_from_) * k);
        if (t >= 1.0f) {
            gliding_ = false;
            // Sets the exact end, which the float interpolation above may miss by a rounding
            // error.
            set_offset(glide_to_);
        }
        return;
    }
    float x = offset();
    // Taken before the step, so the frame that crosses an end still slows with the lighter
    // friction.
    bool outside = x > 0 || x < lo;
    if (coasting_) {
        x += velocity_ * dt;
        if (!bounce_ && (x > 0 || x < lo)) {
            x = std::clamp(x, lo, 0.0f);
            coasting_ = false;
            velocity_ = 0;
        }
        // Over 1/60 s a speed of 600 falls to about 561 within the ends and about 396 beyond them.
        velocity_ *= std::exp(-(outside ? kOvershootFriction : kFriction) * dt);
        float limit = content_size().width * kMaxOvershoot;
        x = std::clamp(x, lo - limit, limit);
        if (std::fabs(velocity_) < kStopSpeed) {
            coasting_ = false;
            velocity_ = 0;
        }
        set_offset(x);
        // Once the coast has died the code falls through, so a spring-back begins in this same
        // update.
        if (coasting_) return;
        outside = x > 0 || x < lo;
    }
    if (outside) {
        // Spring back to the nearest end.
        float target = x > 0 ? 0.0f : lo;
        // The exponential makes the pace independent of the frame rate: at 1/60 s a gap of 100
        // shrinks to about 82. It would approach the end without arriving, hence the snap within
        // half a point.
        float next = target + (x - target) * std::exp(-kSpring * dt);
        if (std::fabs(next - target) < 0.5f) next = target;
        set_offset(next);
    }
}

void ScrollView::visit(RenderContext& ctx, const Affine& parent_world, uint8_t parent_opacity) {
    if (!visible()) return;
    if (!clipping_) {
        Node::visit(ctx, parent_world, parent_opacity);
        return;
    }
    Size cs = content_size();
    Affine world = parent_world * node_to_parent_transform();
    ctx.push_clip(world.apply(Rect(0, 0, cs.width, cs.height)));
    Node::visit(ctx, parent_world, parent_opacity);
    // Must pair with the push, or the clip would stay in force for nodes drawn later.
    ctx.pop_clip();
}

}  // namespace vl
