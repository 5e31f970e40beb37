#pragma once
#include <functional>
#include <set>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/runtime/input.h"

namespace vl {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;           // design points (GL space, y up)
    Vec2 previous_location;
    Vec2 start_location;
    Vec2 location_in_view;   // window pixels, y down
};

struct Event {
    bool stopped = false;
};

class EventListener : public Object {
public:
    enum class Kind { TouchOne, TouchAll, Keyboard };
    explicit EventListener(Kind k) : kind_(k) {}
    Kind kind() const { return kind_; }
    void set_enabled(bool e) { enabled_ = e; }
    bool enabled() const { return enabled_; }
    Node* node() const { return node_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr;  // scene-graph priority when set
    int fixed_priority_ = 0;
    unsigned order_ = 0;
};

// One touch at a time: a listener that claims a touch in on_began gets its
// moves and its end or cancel.
class TouchListenerOne : public EventListener {
public:
    TouchListenerOne() : EventListener(Kind::TouchOne) {}
    static TouchListenerOne* create();
    std::function<bool(Touch*, Event*)> on_began;
    std::function<void(Touch*, Event*)> on_moved, on_ended, on_cancelled;
    // A swallowing listener hides the touches it claims from the listeners after it.
    bool swallow = false;

private:
    friend class EventDispatcher;
    std::set<int> claimed_;
};

// A swallowing listener for a widget with touch_began(Touch*) -> bool,
// touch_moved(Touch*) and touch_ended(Touch*, bool cancelled).
template <class W>
TouchListenerOne* make_widget_listener(W* w) {
    auto* l = TouchListenerOne::create();
    l->swallow = true;
    l->on_began = [w](Touch* t, Event*) { return w->touch_began(t); };
    l->on_moved = [w](Touch* t, Event*) { w->touch_moved(t); };
    l->on_ended = [w](Touch* t, Event*) { w->touch_ended(t, false); };
    l->on_cancelled = [w](Touch* t, Event*) { w->touch_ended(t, true); };
    return l;
}

class TouchListenerAll : public EventListener {
public:
    TouchListenerAll() : EventListener(Kind::TouchAll) {}
    static TouchListenerAll* create();
    std::function<void(const std::vector<Touch*>&, Event*)> on_began, on_moved, on_ended,
        on_cancelled;
};

class KeyboardListener : public EventListener {
public:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
    static KeyboardListener* create();
    std::function<void(int, Event*)> on_key_pressed, on_key_released;
};

class EventDispatcher {
public:
    // Asked in drawing order of the node, what draws on top first.
    void add_with_scene_graph_priority(EventListener* l, Node* node);
    // Negative priorities come before scene-graph listeners, positive after.
    void add_with_fixed_priority(EventListener* l, int priority);
    void remove(EventListener* l);
    void remove_for_node(Node* node);
    void remove_all();

    // Switched off, no listener hears anything new; a touch claimed before
    // still gets its end or cancel.
    void set_enabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    void dispatch_touch(TouchPhase phase, int id, Vec2 design, Vec2 view_px);
    void dispatch_key(int code, bool released);
    // Cancels every touch in progress (focus lost, background).
    void cancel_all_touches();
    // Drops touches in progress without telling anyone (a reset between runs).
    void forget_touches();
    size_t listener_count() const { return listeners_.size(); }
    bool touch_active(int id) const;

private:
    bool active(const EventListener* l) const;
    bool revive(EventListener* l);
    std::vector<EventListener*> ordered(EventListener::Kind kind);
    void flush_pending();

    std::vector<EventListener*> listeners_;  // one reference each
    std::vector<EventListener*> pending_;
    unsigned next_order_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    std::vector<Touch> touches_;
};

}  // namespace vl
