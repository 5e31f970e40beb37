/*
 * Turns touches into Began, Moved, Ended and Canceled reports and draws the picture that fits the
 * button's state. One finger is claimed by id in touch_began and kept until its release, while
 * separate flags say whether the press still counts and whether the finger is over the button.
 * Each touch step goes to an enclosing scroll view before the callback, so moves and releases look
 * at the pressed flag again after forwarding and stay silent once a press was cancelled.
 */
#include "platform/scene/button.h"

#include "platform/render/render_context.h"
#include "platform/runtime/director.h"
#include "platform/scene/scroll_view.h"

namespace vl {

namespace {
// A part of the button clipped away by a scroll view cannot be pressed.
bool inside_clipping_ancestors(const Node* n, Vec2 world) {
    // Nested scroll views are checked from the inside out; one clipping view that does not contain
    // the point is enough to refuse it.
    for (ScrollView* sv = ScrollView::enclosing(n); sv; sv = ScrollView::enclosing(sv))
        if (sv->clipping_enabled() && !sv->view_rect_world().contains(world)) return false;
    return true;
}
}  // namespace

Button::Button() {
    set_anchor_point({0.5f, 0.5f});
    listener_ = make_widget_listener(this);
}

Button* Button::create(const std::string& normal_file, const std::string& pressed_file,
                       const std::string& disabled_file) {
    auto* b = make_node<Button>();
    if (!b) return nullptr;
    auto& cache = TextureCache::instance();
    b->normal_file_ = normal_file;
    b->pressed_file_ = pressed_file;
    b->disabled_file_ = disabled_file;
    b->normal_ = cache.get(normal_file);
    if (!pressed_file.empty()) b->pressed_tex_ = cache.get(pressed_file);
    if (!disabled_file.empty()) b->disabled_ = cache.get(disabled_file);
    b->zoom_on_press_ = pressed_file.empty();
    if (b->normal_) b->set_content_size(b->normal_->size());
    return b;
}

void Button::on_enter() {
    Node::on_enter();
    // Registered on every entry: a cleanup on removal drops the listener.
    Director::instance().events().add_with_scene_graph_priority(listener_.get(), this);
}

void Button::on_exit() {
    // A removal may drop the listener before the finger lifts.
    pressed_ = highlighted_ = false;
    // A stale id would make touch_began refuse every touch after the button enters again.
    touch_id_ = -1;
    Node::on_exit();
}

// Disabling leaves touch_id_ alone, so the finger's remaining moves and release still reach the
// scroll view while the callback stays silent.
void Button::set_enabled(bool e) {
    enabled_ = e;
    if (!e) pressed_ = highlighted_ = false;
}

void Button::set_swallow_touches(bool s) { listener_->swallow = s; }
bool Button::swallow_touches() const { return listener_->swallow; }

float Button::press_zoom() const {
    return zoom_on_press_ && highlighted_ ? 1.0f + zoom_scale_ : 1.0f;
}

// Disabled wins over pressed, and each falls back to the normal picture when its own is missing.
// picture() follows the same order and must be changed with it.
Texture* Button::shown_texture() const {
    if (!enabled_ && disabled_) return disabled_.get();
    if (highlighted_ && pressed_tex_) return pressed_tex_.get();
    return normal_.get();
}

std::string Button::picture() const {
    if (!enabled_ && disabled_) return disabled_file_;
    if (highlighted_ && pressed_tex_) return pressed_file_;
    return normal_file_;
}

bool Button::hit(Vec2 world) const {
    Vec2 p = convert_to_node_space(world);
    Size cs = content_size();
    return p.x >= 0 && p.y >= 0 && p.x <= cs.width && p.y <= cs.height;
}

void Button::emit(TouchEvent e) {
    if (!callback_) return;
    Ref<Button> keep(this);  // the callback may remove us
    // Called through a copy, so the running function survives a callback that calls set_callback.
    Callback cb = callback_;
    cb(this, e);
}

void Button::forward(TouchPhase phase, Touch* t) {
    if (ScrollView* sv = ScrollView::enclosing(this)) {
        Ref<ScrollView> keep(sv);
        sv->intercept_touch(phase, t, this);
    }
}

void Button::cancel_press() {
    if (!pressed_) return;
    // Cleared before the callback runs, so a nested cancel_press returns at once and Canceled is
    // sent once.
    pressed_ = highlighted_ = false;
    emit(TouchEvent::Canceled);
}

bool Button::touch_began(Touch* t) {
    // An id of -1 means no finger is claimed; a second finger is refused while the first is down.
    if (!enabled_ || touch_id_ != -1 || !running() || !shown_in_tree()) return false;
    if (!hit(t->location) || !inside_clipping_ancestors(this, t->location)) return false;
    Ref<Button> keep(this);
    touch_id_ = t->id;
    pressed_ = highlighted_ = true;
    forward(TouchPhase::Began, t);
    emit(TouchEvent::Began);
    return true;
}

void Button::touch_moved(Touch* t) {
    if (t->id != touch_id_) return;
    Ref<Button> keep(this);
    forward(TouchPhase::Moved, t);
    if (!pressed_) return;
    highlighted_ = hit(t->location);
    emit(TouchEvent::Moved);
}

void Button::touch_ended(Touch* t, bool cancelled) {
    if (t->id != touch_id_) return;
    Ref<Button> keep(this);
    touch_id_ = -1;
    forward(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, t);
    if (!pressed_) return;
    // Only the release point counts: a finger that slid off and came back still gives Ended.
    bool inside = !cancelled && hit(t->location);
    pressed_ = highlighted_ = false;
    emit(inside ? TouchEvent::Ended : TouchEvent::Canceled);
}

void Button::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
    Texture* tex = shown_texture();
    if (!tex || opacity == 0) return;
    Size cs = content_size();
    Affine m = world;
    float z = press_zoom();
    if (z != 1.0f) {
        // Grow about the centre.
        float cx = cs.width * 0.5f, cy = cs.height * 0.5f;
        // The offset keeps the centre still: with width 100 and zoom 1.1, cx - z * cx is 50 - 55 =
        // -5, so the picture spans -5 to 105.
        m = world * Affine{z, 0, 0, z, cx - z * cx, cy - z * cy};
    }
    Color3 c = color();
    if (!bright_) {
        // Greyed: the colour darkened towards mid grey.
        c = {uint8_t(c.r / 2), uint8_t(c.g / 2), uint8_t(c.b / 2)};
    }
    ctx.draw_quad(tex, m, Rect(0, 0, cs.width, cs.height), Rect(0, 0, 1, 1),
                  {c.r, c.g, c.b, opacity});
}

}  // namespace vl
