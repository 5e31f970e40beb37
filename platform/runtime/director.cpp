#include "platform/runtime/director.h"

#include <algorithm>
#include <chrono>

#include "platform/core/object.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/runtime/transition.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"

namespace vl {

double simulated_time() { return Director::instance().time(); }

// Never destroyed, so nodes left at exit never reach a dead director.
Director& Director::instance() {
    static auto* d = new Director();
    return *d;
}

Vec2 Director::convert_to_gl(Vec2 px) const {
    float w = window_px_.width > 0 ? window_px_.width : design_.width;
    float h = window_px_.height > 0 ? window_px_.height : design_.height;
    return {px.x * design_.width / w, design_.height - px.y * design_.height / h};
}

Vec2 Director::convert_to_view(Vec2 p) const {
    float w = window_px_.width > 0 ? window_px_.width : design_.width;
    float h = window_px_.height > 0 ? window_px_.height : design_.height;
    return {p.x * w / design_.width, (design_.height - p.y) * h / design_.height};
}

Scene* Director::running_scene() const { return stack_.empty() ? nullptr : stack_.back(); }

bool Director::in_transition() const {
    Scene* s = running_scene();
    return s && s->is_transition();
}

Scene* Director::shown_scene() const {
    Scene* s = running_scene();
    if (s && s->is_transition()) return static_cast<Transition*>(s)->incoming();
    return s;
}

void Director::run_with_scene(Scene* s) {
    if (!s) return;
    if (stack_.empty() && pending_.empty()) {
        s->retain();
        stack_.push_back(s);
        s->on_enter();
        return;
    }
    replace_scene(s);
}

bool Director::take_change(Scene* s) {
    if (leaving_ && !in_leave_) return false;
    if (s) s->retain();
    return true;
}

void Director::replace_scene(Scene* s) {
    if (s && take_change(s)) pending_.push_back({Change::Replace, s, in_leave_});
}

void Director::push_scene(Scene* s) {
    if (s && take_change(s)) pending_.push_back({Change::Push, s, in_leave_});
}

void Director::pop_scene() {
    if (take_change(nullptr)) pending_.push_back({Change::Pop, nullptr, in_leave_});
}

void Director::replace_all_scenes(Scene* s) {
    if (s && take_change(s)) pending_.push_back({Change::ReplaceAll, s, in_leave_});
}

// Every node of the scenes shown, but `keep` and what hangs on it.
static void hold_tree(Node* n, const Node* keep, std::vector<Node*>& held) {
    if (n == keep) return;
    if (!n->paused()) {
        n->pause();
        n->retain();
        held.push_back(n);
    }
    for (Node* c : n->children()) hold_tree(c, keep, held);
}

void Director::choose_leave(const Node* keep) {
    if (leaving_) return;
    leaving_ = true;
    for (Scene* s : stack_) {
        hold_tree(s, keep, held_);
        if (s->is_transition()) {
            auto* t = static_cast<Transition*>(s);
            if (t->outgoing()) hold_tree(t->outgoing(), keep, held_);
            hold_tree(t->incoming(), keep, held_);
        }
    }
    std::erase_if(pending_, [](const Pending& p) {
        if (p.leave) return false;
        if (p.scene) p.scene->release();
        return true;
    });
}

void Director::leave(const std::function<void()>& change, const Node* keep) {
    choose_leave(keep);
    size_t before = std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.leave; });
    in_leave_ = true;
    change();
    in_leave_ = false;
    size_t after = std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.leave; });
    if (after == before && !leave_transition_ && !ended_) {
        // Nowhere to go: the scene carries on.
        for (Node* n : held_) n->resume();
        leave_arrived();
    }
}

// A leave through a transition arrives when the transition ends; until then
// no other change is taken.
void Director::leave_applied(Scene* now_running) {
    if (now_running && now_running->is_transition()) {
        leave_transition_ = now_running;
        return;
    }
    bool more = std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.leave; });
    if (!more) leave_arrived();
}

void Director::leave_arrived() {
    leaving_ = false;
    leave_transition_ = nullptr;
    // Let go at the frame's end, not inside the callback that ended the leave.
    for (Node* n : held_) n->autorelease();
    held_.clear();
}

// The scene being left stops and goes away at the pool's next drain, never
// in the middle of its own callback.
static void drop_scene(Scene* s, bool cleanup) {
    s->on_exit();
    if (cleanup) s->cleanup();
    s->autorelease();
}

// A change during a transition finishes with it at once. The transition
// holds its own references to both scenes and they go with it, so only the
// stack's reference to it is dropped here.
void Director::abandon_transition(Transition* t) {
    if (t == leave_transition_) leave_transition_ = nullptr;
    if (Scene* out = t->outgoing()) {
        out->on_exit();
        // Left by a push, it is still on the stack underneath, covered again.
        if (!t->outgoing_stays()) out->cleanup();
    }
    t->set_outgoing(nullptr, false);
    t->incoming()->on_exit();
    t->incoming()->cleanup();
    drop_scene(t, true);
    events_.set_enabled(true);
}

void Director::apply_pending() {
    while (!pending_.empty()) {
        Pending p = pending_.front();
        pending_.erase(pending_.begin());
        Scene* top = running_scene();
        switch (p.kind) {
            case Change::ReplaceAll:
                while (stack_.size() > 1) {
                    Scene* below = stack_.front();
                    stack_.erase(stack_.begin());
                    below->cleanup();
                    below->autorelease();
                }
                [[fallthrough]];
            case Change::Replace: {
                if (top) stack_.pop_back();
                if (top && top->is_transition()) {
                    abandon_transition(static_cast<Transition*>(top));
                    top = nullptr;
                }
                if (p.scene->is_transition()) {
                    static_cast<Transition*>(p.scene)->set_outgoing(top, false);
                    if (top) top->autorelease();  // the transition holds it now
                } else if (top) {
                    drop_scene(top, true);
                }
                stack_.push_back(p.scene);
                p.scene->on_enter();
                if (p.leave) leave_applied(p.scene);
                break;
            }
            case Change::Push: {
                if (top && top->is_transition()) {
                    // One change at a time: the push (and what follows it) waits
                    // for the transition to end rather than being lost.
                    pending_.insert(pending_.begin(), p);
                    return;
                }
                if (p.scene->is_transition()) {
                    static_cast<Transition*>(p.scene)->set_outgoing(top, true);
                } else if (top) {
                    top->on_exit();
                }
                stack_.push_back(p.scene);
                p.scene->on_enter();
                if (p.leave) leave_applied(p.scene);
                break;
            }
            case Change::Pop: {
                if (!top || stack_.size() < 2) {
                    if (top && stack_.size() == 1 && pending_.empty()) end();
                    break;
                }
                stack_.pop_back();
                if (top->is_transition()) abandon_transition(static_cast<Transition*>(top));
                else drop_scene(top, true);
                running_scene()->on_enter();
                if (p.leave) leave_applied(running_scene());
                break;
            }
            case Change::None:
                break;
        }
    }
}

void Director::finish_transition(Scene* transition, Scene* incoming) {
    if (stack_.empty() || stack_.back() != transition) return;
    incoming->retain();
    stack_.back() = incoming;
    transition->on_exit();
    transition->cleanup();
    transition->autorelease();
    if (transition == leave_transition_) leave_arrived();
}

void Director::update_draw_order() {
    unsigned counter = 0;
    for (Scene* s : stack_) {
        s->assign_draw_order(counter);
        if (s->is_transition()) {
            auto* t = static_cast<Transition*>(s);
            if (t->outgoing()) t->outgoing()->assign_draw_order(counter);
            t->incoming()->assign_draw_order(counter);
        }
    }
}

void Director::step(double dt) {
    if (!animating_) return;
    apply_pending();
    actions_.update(float(dt));
    scheduler_.update(float(dt));
    time_ += dt;
    ++frames_;
    AutoreleasePool::drain();
}

namespace {
// Pictures decoded ahead go to the renderer in the slack of frames, so that
// the frame which first shows one does not also upload it: a frame drawn in
// under 12 ms takes them up until it has spent 12, and one drawn in under 20
// still takes one, so that a scene of steady middling frames (the level map
// on a software renderer) does not leave every upload to the next scene's
// first frame.
constexpr double kFrameWithUploads = 0.012, kFrameForOne = 0.020;
using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
}  // namespace

void Director::render(Renderer& r) {
    const Clock::time_point start = Clock::now();
    Affine view{r.width() / design_.width, 0, 0, -r.height() / design_.height, 0, float(r.height())};
    RenderContext ctx(&r, view);
    r.begin_frame({0, 0, 0, 255});
    if (Scene* s = running_scene()) s->render(ctx);
    if (overlay_drawer_) overlay_drawer_(ctx);
    r.end_frame();
    if (since(start) < kFrameForOne)
        TextureCache::instance().offer_decoded_ahead([&](const Texture& t) {
            r.prepare(&t);
            return since(start) < kFrameWithUploads;
        });
}

void Director::touch(TouchPhase phase, int id, float px, float py) {
    Vec2 design = convert_to_gl({px, py});
    // A touch the filter took stays with it until the finger lifts.
    auto taken = std::find(filtered_touches_.begin(), filtered_touches_.end(), id);
    if (taken != filtered_touches_.end()) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) filtered_touches_.erase(taken);
        return;
    }
    if (phase == TouchPhase::Began && touch_filter_ && touch_filter_(phase, id, design)) {
        filtered_touches_.push_back(id);
        return;
    }
    update_draw_order();
    events_.dispatch_touch(phase, id, convert_to_gl({px, py}), {px, py});
}

void Director::key_released(int code) {
    update_draw_order();
    events_.dispatch_key(code, true);
}

void Director::focus_lost() { events_.cancel_all_touches(); }

void Director::enter_background() {
    events_.cancel_all_touches();
    Audio::instance().pause_all();
    if (on_background_) on_background_();
    else stop_animation();
}

void Director::enter_foreground() {
    Audio::instance().resume_all();
    if (on_foreground_) on_foreground_();
    else start_animation();
}

void Director::reset() {
    leave_arrived();
    in_leave_ = false;
    for (auto& p : pending_)
        if (p.scene) p.scene->release();
    pending_.clear();
    while (!stack_.empty()) {
        Scene* s = stack_.back();
        stack_.pop_back();
        if (s->is_transition()) {
            auto* t = static_cast<Transition*>(s);
            if (t->outgoing()) {
                t->outgoing()->on_exit();
                t->outgoing()->cleanup();
            }
            t->set_outgoing(nullptr, false);
            t->incoming()->on_exit();
            t->incoming()->cleanup();
        }
        s->on_exit();
        s->cleanup();
        s->release();
    }
    AutoreleasePool::drain();
    actions_.clear();
    scheduler_.clear();
    events_.remove_all();
    events_.forget_touches();
    events_.set_enabled(true);
    filtered_touches_.clear();
    time_ = 0;
    frames_ = 0;
    animating_ = true;
    ended_ = false;
}

}  // namespace vl
