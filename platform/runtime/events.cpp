/*
 * Touches and keys reach the listeners here, in an order rebuilt for each dispatch. Listeners live
 * in one retained list; those added while a dispatch runs wait in a second list, and a removal
 * just sets a mark. When the outermost dispatch returns, the flush merges the two lists and
 * releases the marked listeners, so handlers may add and remove listeners freely. A touch goes
 * first to the one-at-a-time listeners, where claims made at the start decide who hears the rest,
 * then to the all-at-once ones unless it was swallowed.
 */
#include "platform/runtime/events.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace vl {

TouchListenerOne* TouchListenerOne::create() {
    auto* l = new TouchListenerOne();
    l->autorelease();
    return l;
}

TouchListenerAll* TouchListenerAll::create() {
    auto* l = new TouchListenerAll();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

// Added again before a removal inside a handler was flushed: keep it.
bool EventDispatcher::revive(EventListener* l) {
    // False means the listener is in neither list, so the caller has to retain and append it. True
    // means it still holds its place and its reference, and the caller just sets its new node or
    // priority.
    if (!l->registered_) return false;
    if (l->removed_) {
        l->removed_ = false;
        // A revived listener counts as newly added, so ties in the sort treat it as the latest.
        l->order_ = next_order_++;
    }
    return true;
}

void EventDispatcher::add_with_scene_graph_priority(EventListener* l, Node* node) {
    if (!l) return;
    if (revive(l)) {
        l->node_ = node;
        return;
    }
    // This reference is given back in flush_pending(), and registered_ keeps a second add from
    // taking another.
    l->retain();
    l->registered_ = true;
    l->removed_ = false;
    l->node_ = node;
    l->order_ = next_order_++;
    (dispatching_ ? pending_ : listeners_).push_back(l);
}

void EventDispatcher::add_with_fixed_priority(EventListener* l, int priority) {
    if (!l) return;
    if (revive(l)) {
        l->node_ = nullptr;
        // Zero is stored as 1, so it ranks after the scene-graph listeners and ties with an
        // explicit 1, where the earlier added goes first.
        l->fixed_priority_ = priority == 0 ? 1 : priority;
        return;
    }
    l->retain();
    l->registered_ = true;
    l->removed_ = false;
    l->node_ = nullptr;
    l->fixed_priority_ = priority == 0 ? 1 : priority;
    l->order_ = next_order_++;
    (dispatching_ ? pending_ : listeners_).push_back(l);
}

void EventDispatcher::remove(EventListener* l) {
    if (!l || !l->registered_) return;
    // Inside a dispatch the flush below returns at once. The mark alone then silences the
    // listener, which stays alive for the loop that may still hold its pointer.
    l->removed_ = true;
    flush_pending();
}

void EventDispatcher::remove_for_node(Node* node) {
    for (auto* l : listeners_)
        if (l->node_ == node) l->removed_ = true;
    // A listener added and dropped within the same dispatch is still in this list.
    for (auto* l : pending_)
        if (l->node_ == node) l->removed_ = true;
    flush_pending();
}

void EventDispatcher::remove_all() {
    for (auto* l : listeners_) l->removed_ = true;
    for (auto* l : pending_) l->removed_ = true;
    flush_pending();
}

void EventDispatcher::flush_pending() {
    // Nested dispatches raise the count above one, so the lists change when the outermost one is
    // done.
    if (dispatching_) return;
    // The merge comes before the sweep, so a listener that was added and then removed during a
    // dispatch is released here too.
    for (auto* l : pending_) listeners_.push_back(l);
    pending_.clear();
    auto it = std::remove_if(listeners_.begin(), listeners_.end(), [](EventListener* l) {
        if (!l->removed_) return false;
        l->registered_ = false;
        l->node_ = nullptr;
        // The release comes last because it may destroy the listener.
        l->release();
        return true;
    });
    listeners_.erase(it, listeners_.end());
}

bool EventDispatcher::active(const EventListener* l) const {
    if (l->removed_ || !l->enabled_) return false;
    // A scene-graph listener hears events while its node runs unpaused. A fixed-priority one has
    // no node to ask.
    if (l->node_) return l->node_->running() && !l->node_->paused();
    return true;
}

// Returns a copy, so a handler that changes the lists can't upset the loop walking it. Handlers
// can still remove or disable a later entry, which is why the callers check again before each
// call.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Kind kind) {
    std::vector<EventListener*> out;
    for (auto* l : listeners_)
        if (l->kind() == kind && !l->removed_) out.push_back(l);
    std::stable_sort(out.begin(), out.end(), [](EventListener* a, EventListener* b) {
        // Negative fixed priorities rank -1, nodes 0 and the other fixed ones 1. Listeners with
        // priorities 3 and -5 and one on a node are asked in the order -5, node, 3.
        auto rank = [](EventListener* l) { return l->node_ ? 0 : (l->fixed_priority_ < 0 ? -1 : 1); };
        int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        if (ra == 0) {
            unsigned da = a->node_->draw_order(), db = b->node_->draw_order();
            if (da != db) return da > db;
            // Within one draw order the later added goes first, the reverse of the fixed-priority
            // tie below.
            return a->order_ > b->order_;
        }
        if (a->fixed_priority_ != b->fixed_priority_) return a->fixed_priority_ < b->fixed_priority_;
        return a->order_ < b->order_;
    });
    return out;
}

bool EventDispatcher::touch_active(int id) const {
    for (auto& t : touches_)
        if (t.id == id) return true;
    return false;
}

void EventDispatcher::dispatch_touch(TouchPhase phase, int id, Vec2 design, Vec2 view_px) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    if (phase == TouchPhase::Began) {
        if (it != touches_.end()) {
            // A second down for a live id: close the old touch first.
            dispatch_touch(TouchPhase::Cancelled, id, it->location, it->location_in_view);
        }
        touches_.push_back({id, design, design, design, view_px});
        // The nested cancel erased an entry and push_back may move the storage, so the iterator is
        // taken afresh.
        it = touches_.end() - 1;
    } else {
        if (it == touches_.end()) return;  // an up or move with no down
        it->previous_location = it->location;
        it->location = design;
        it->location_in_view = view_px;
    }
    // Handlers get a pointer to this copy, since a nested dispatch may change touches_ under them.
    // The pointer is good for the length of the call.
    Touch touch = *it;
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // Erased before any handler runs, so touch_active() is already false inside on_ended and
    // on_cancelled.
    if (ending) touches_.erase(it);

    ++dispatching_;
    Event ev;
    // A swallowing claimant hides the touch from all-at-once listeners too.
    bool swallowed = false;
    for (auto* base : ordered(EventListener::Kind::TouchOne)) {
        auto* l = static_cast<TouchListenerOne*>(base);
        bool claimed = l->claimed_.count(id) > 0;
        if (phase == TouchPhase::Began) {
            if (!enabled_ || !active(l) || !l->on_began) continue;
            if (l->on_began(&touch, &ev)) {
                l->claimed_.insert(id);
                if (l->swallow) {
                    swallowed = true;
                    // Later listeners aren't asked, so they hold no claim on this id and stay
                    // silent for its moves and end.
                    break;
                }
            }
        } else if (claimed) {
            // Set before the activity checks: a paused claimant still hides its touch from the
            // all-at-once listeners.
            if (l->swallow) swallowed = true;
            if (ending) l->claimed_.erase(id);
            // The end of a claimed touch gets through even with input off,
            // so a drag never sticks.
            if (!ending && (!enabled_ || !active(l))) continue;
            // A listener removed by an earlier handler loses its claim but gets no call.
            if (ending && l->removed_) continue;
            if (phase == TouchPhase::Moved && l->on_moved) l->on_moved(&touch, &ev);
            if (phase == TouchPhase::Ended && l->on_ended) l->on_ended(&touch, &ev);
            if (phase == TouchPhase::Cancelled) {
                if (l->on_cancelled) l->on_cancelled(&touch, &ev);
                else if (l->on_ended) l->on_ended(&touch, &ev);
            }
            if (l->swallow) break;
        }
    }
    if (enabled_ && !swallowed) {
        std::vector<Touch*> list{&touch};
        for (auto* base : ordered(EventListener::Kind::TouchAll)) {
            auto* l = static_cast<TouchListenerAll*>(base);
            if (!active(l)) continue;
            auto& fn = phase == TouchPhase::Began   ? l->on_began
                       : phase == TouchPhase::Moved ? l->on_moved
                       : phase == TouchPhase::Ended ? l->on_ended
                                                    : l->on_cancelled;
            if (fn) fn(list, &ev);
        }
    }
    --dispatching_;
    // Does nothing in a nested dispatch; the outer one flushes.
    flush_pending();
}

void EventDispatcher::dispatch_key(int code, bool released) {
    if (!enabled_) return;
    ++dispatching_;
    Event ev;
    for (auto* base : ordered(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<KeyboardListener*>(base);
        if (!active(l)) continue;
        auto& fn = released ? l->on_key_released : l->on_key_pressed;
        if (fn) fn(code, &ev);
    }
    --dispatching_;
    flush_pending();
}

void EventDispatcher::forget_touches() {
    touches_.clear();
    // Claims go with the touches. One left behind would send a listener the moves of a later touch
    // with the same id, even if it had turned that touch down.
    for (auto* l : listeners_)
        if (l->kind() == EventListener::Kind::TouchOne) static_cast<TouchListenerOne*>(l)->claimed_.clear();
}

void EventDispatcher::cancel_all_touches() {
    // Walks a copy because each cancel erases its touch from touches_.
    auto live = touches_;
    for (auto& t : live) dispatch_touch(TouchPhase::Cancelled, t.id, t.location, t.location_in_view);
}

}  // namespace vl
