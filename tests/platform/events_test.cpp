/*
 * Drives the director's event dispatcher with made-up touches, key releases and focus or
 * background changes, then compares what was heard with an expected sequence. The listeners built
 * by the fixture's helpers append "name:phase" to one shared log, so the order of entries shows
 * the order in which listeners were asked. take() returns the log and empties it, which makes each
 * expectation cover just the events since the previous take(). Touches enter as design points, are
 * converted to view pixels by PlatformTest::touch, and come back through the listener callbacks.
 * Several tests replace a callback after listen() to record touches or to change the listeners
 * during dispatch.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"

namespace vl::test {
namespace {

class EventsTest : public PlatformTest {
protected:
    EventDispatcher& events() { return Director::instance().events(); }

    // A one-touch listener on `node` that writes "name:phase" to the log.
    TouchListenerOne* listen(Node* node, const std::string& name, bool claim = true,
                             bool swallow = false) {
        auto* l = TouchListenerOne::create();
        l->swallow = swallow;
        // The name and the answer are captured by value because the listener outlives this call.
        // The returned claim decides whether this listener hears the rest of the touch.
        l->on_began = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->on_moved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->on_ended = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->on_cancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        // A null node leaves the listener unregistered, so the caller can give it a fixed priority
        // instead.
        if (node) events().add_with_scene_graph_priority(l, node);
        return l;
    }
    TouchListenerAll* listen_all(const std::string& name) {
        auto* l = TouchListenerAll::create();
        // Builds one callback per phase. The name is copied into each, and the phase pointer stays
        // valid because the arguments are string literals. A call that carries any number of
        // touches other than one is marked "(n)", so an unexpected batch would fail the
        // comparison.
        auto note = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& t, Event*) {
                log.push_back(name + ":" + phase + (t.size() == 1 ? "" : "(n)"));
            };
        };
        l->on_began = note("began");
        l->on_moved = note("moved");
        l->on_ended = note("ended");
        l->on_cancelled = note("cancelled");
        // A positive fixed priority puts this listener after those tied to the scene graph, so a
        // swallowed touch does not reach it.
        events().add_with_fixed_priority(l, 1);
        return l;
    }
    std::vector<std::string> take() {
        auto out = log;
        log.clear();
        return out;
    }
    using Log = std::vector<std::string>;
    Log log;
    // The listeners from listen() ignore where the touch is, and the nodes are given no size, so
    // this point has no part in who hears it.
    const Vec2 p{100, 200};
};

TEST_F(EventsTest, ListenersAreAskedTopDrawnFirst) {
    Node* a = add_node();
    Node* b = add_node();          // same z, added later: draws over a
    Node* c = add_node();
    c->set_local_z_order(-1);      // draws under everything
    Node* d = add_node(a);         // a's child draws over a, under b
    Node* e = add_node(b);
    e->set_local_z_order(-2);      // behind its parent b, over d
    // Drawing runs c, a, d, e, b, and the scene listeners are asked in the reverse: b, e, d, a, c.
    for (auto [n, name] : {std::pair{a, "a"}, {b, "b"}, {c, "c"}, {d, "d"}, {e, "e"}}) listen(n, name);
    auto* first = listen(nullptr, "fixed-");
    // Fixed priorities below zero go ahead of the scene graph listeners and those above zero go
    // after them, whatever the z orders are.
    events().add_with_fixed_priority(first, -5);
    auto* last = listen(nullptr, "fixed+");
    events().add_with_fixed_priority(last, 5);

    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    EXPECT_EQ(take(), (Log{"fixed-:began", "b:began", "e:began", "d:began", "a:began", "c:began",
                           "fixed+:began", "fixed-:ended", "b:ended", "e:ended", "d:ended",
                           "a:ended", "c:ended", "fixed+:ended"}));

    // Z orders changed between two touches must show in the next one, so an order kept from the
    // first touch would fail here. Drawing now runs e, b at 0, then a, d at 1, then c at 3.
    c->set_local_z_order(3);
    a->set_local_z_order(1);
    touch(TouchPhase::Began, p);
    EXPECT_EQ(take(), (Log{"fixed-:began", "c:began", "d:began", "a:began", "b:began", "e:began",
                           "fixed+:began"}));
}

TEST_F(EventsTest, OnlyASwallowingClaimHidesTheTouch) {
    Node* low = add_node();
    Node* mid = add_node();
    Node* top = add_node();
    listen(low, "low");
    listen(mid, "mid", true, true);
    listen(top, "top", false, true);  // swallows only what it claims
    listen_all("all");
    // The top listener declines, so its swallow flag has no effect and mid is asked. Mid claims
    // and swallows, so low and the all-at-once listener are not told of the began, nor of the move
    // and end that follow.
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Moved, p + Vec2{5, 0});
    touch(TouchPhase::Ended, p);
    EXPECT_EQ(take(), (Log{"top:began", "mid:began", "mid:moved", "mid:ended"}));

    // A claim without a swallow: every claimant and the all-at-once listener hear it.
    events().remove_all();
    listen(low, "low");
    listen(mid, "mid");
    listen(top, "top", false);
    listen_all("all");
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Moved, p + Vec2{5, 0});
    touch(TouchPhase::Ended, p);
    EXPECT_EQ(take(), (Log{"top:began", "mid:began", "low:began", "all:began", "mid:moved",
                           "low:moved", "all:moved", "mid:ended", "low:ended", "all:ended"}));
}

TEST_F(EventsTest, AClaimedTouchGetsItsMovesAndEndWithItsLocations) {
    Node* n = add_node();
    Node* other = add_node();
    auto* l = listen(n, "n");
    listen(other, "other", false);
    std::vector<Touch> seen;
    // These callbacks replace the logging ones from listen(), so "n" writes nothing to the log.
    // Each Touch is copied so that its locations stay as they were at that event.
    l->on_began = [&](Touch* t, Event*) {
        seen.push_back(*t);
        return t->id == 0;  // claims the first finger only
    };
    l->on_moved = [&](Touch* t, Event*) { seen.push_back(*t); };
    l->on_ended = [&](Touch* t, Event*) { seen.push_back(*t); };

    touch(TouchPhase::Began, {100, 200}, 0);
    touch(TouchPhase::Began, {300, 400}, 1);
    touch(TouchPhase::Moved, {110, 220}, 0);
    // Both listeners declined finger 1, so its move and its end reach neither of them.
    touch(TouchPhase::Moved, {310, 420}, 1);
    touch(TouchPhase::Moved, {120, 240}, 0);
    touch(TouchPhase::Ended, {310, 420}, 1);
    touch(TouchPhase::Ended, {130, 250}, 0);
    EXPECT_EQ(take(), (Log{"other:began", "other:began"}));
    ASSERT_EQ(seen.size(), 5u);  // began 0, began 1, two moves of 0, end of 0
    auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; };
    EXPECT_TRUE(near(seen[0].location, {100, 200}));
    EXPECT_EQ(seen[1].id, 1);
    EXPECT_TRUE(near(seen[3].location, {120, 240}));
    // The previous location belongs to the finger itself: finger 1 moved to (310, 420) in between,
    // yet finger 0 still reports (110, 220).
    EXPECT_TRUE(near(seen[3].previous_location, {110, 220}));
    EXPECT_TRUE(near(seen[4].location, {130, 250}));
    EXPECT_TRUE(near(seen[4].start_location, {100, 200}));
    Vec2 px = Director::instance().convert_to_view({130, 250});
    EXPECT_TRUE(near(seen[4].location_in_view, px));
    EXPECT_FALSE(events().touch_active(0));
    EXPECT_FALSE(events().touch_active(1));
}

TEST_F(EventsTest, SwitchedOffNothingNewIsHeardButAClaimedTouchEnds) {
    Node* n = add_node();
    listen(n, "n");
    listen_all("all");
    auto* keys = KeyboardListener::create();
    keys->on_key_released = [this](int code, Event*) { log.push_back("key:" + std::to_string(code)); };
    events().add_with_scene_graph_priority(keys, n);

    touch(TouchPhase::Began, p, 0);
    // From here the move of finger 0 is dropped, finger 1 is not offered to anyone, and the key
    // release is lost. The end of finger 0 still reaches n, which claimed it while events were on,
    // but not the all-at-once listener.
    events().set_enabled(false);
    touch(TouchPhase::Moved, p + Vec2{1, 1}, 0);
    touch(TouchPhase::Began, p, 1);
    touch(TouchPhase::Moved, p + Vec2{1, 1}, 1);
    Director::instance().key_released(keys::Back);
    touch(TouchPhase::Ended, p, 0);
    touch(TouchPhase::Ended, p, 1);
    EXPECT_EQ(take(), (Log{"n:began", "all:began", "n:ended"}));

    // A cancel gets through too.
    events().set_enabled(true);
    touch(TouchPhase::Began, p, 2);
    events().set_enabled(false);
    // As with the end above, the claimant hears the cancel and the all-at-once listener does not.
    Director::instance().focus_lost();
    EXPECT_EQ(take(), (Log{"n:began", "all:began", "n:cancelled"}));

    events().set_enabled(true);
    // The key released while events were off is not replayed; the single key entry comes from this
    // call.
    Director::instance().key_released(keys::Back);
    touch(TouchPhase::Began, p, 3);
    EXPECT_EQ(take(), (Log{"key:" + std::to_string(keys::Back), "n:began", "all:began"}));
}

TEST_F(EventsTest, FocusLossAndBackgroundCancelTouchesInProgress) {
    Node* n = add_node();
    listen(n, "n");
    listen_all("all");
    touch(TouchPhase::Began, p, 0);
    // With events on, the cancel goes to the claimant and to the all-at-once listener, and the
    // touch is forgotten.
    Director::instance().focus_lost();
    touch(TouchPhase::Moved, p, 0);  // the finger was already let go of
    touch(TouchPhase::Ended, p, 0);
    EXPECT_EQ(take(), (Log{"n:began", "all:began", "n:cancelled", "all:cancelled"}));

    touch(TouchPhase::Began, p, 4);
    Director::instance().enter_background();
    // Asked before the finger is lifted, so it is going to the background that ends the touch, not
    // the Ended below.
    EXPECT_FALSE(events().touch_active(4));
    touch(TouchPhase::Ended, p, 4);
    Director::instance().enter_foreground();
    EXPECT_EQ(take(), (Log{"n:began", "all:began", "n:cancelled", "all:cancelled"}));
    EXPECT_TRUE(Director::instance().animating());
}

TEST_F(EventsTest, ListenersAddedOrRemovedInAHandlerTakeEffectAfterTheEvent) {
    Node* top = add_node();
    Node* below = add_node();
    below->set_local_z_order(-1);
    Node* doomed = add_node();
    doomed->set_local_z_order(-2);
    auto* first = listen(top, "top");
    auto* lower = listen(doomed, "doomed");
    bool done = false;
    // The handler changes the listeners once, on the first touch; later touches just log and
    // claim. It holds test locals by reference, so it must not run after the test body returns.
    first->on_began = [&](Touch*, Event*) {
        log.push_back("top:began");
        if (!done) {
            done = true;
            listen(below, "added");      // would be asked later in this very event
            events().remove(lower);
            doomed->remove_from_parent();  // and its node, mid-dispatch
        }
        return true;
    };
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    Log first_touch = take();
    EXPECT_EQ(first_touch.front(), "top:began");
    // The new listener was not offered the began, so it has no claim and the end passes it by too.
    // What "doomed" hears during this first touch is left open.
    EXPECT_EQ(std::count(first_touch.begin(), first_touch.end(), "added:began"), 0);
    EXPECT_EQ(std::count(first_touch.begin(), first_touch.end(), "added:ended"), 0);

    touch(TouchPhase::Began, p);
    EXPECT_EQ(take(), (Log{"top:began", "added:began"}));
    // The touch is still held across this frame, so the end below also shows that freeing the node
    // leaves the other claims intact.
    step();  // the removed node goes away at the frame's end
    touch(TouchPhase::Ended, p);
    EXPECT_EQ(take(), (Log{"top:ended", "added:ended"}));
}

TEST_F(EventsTest, AListenerRemovedAndAddedAgainInOneHandlerStays) {
    Node* top = add_node();
    Node* other = add_node();
    other->set_local_z_order(-1);
    auto* first = listen(top, "top");
    auto* again = listen(other, "again");
    bool done = false;
    first->on_began = [&](Touch*, Event*) {
        log.push_back("top:began");
        if (!done) {
            done = true;
            // Removing and adding the same listener while an event is being sent must leave it
            // registered. If the removal were applied afterwards without regard to the new
            // registration, "again" would be absent from the second touch.
            events().remove(again);
            events().add_with_scene_graph_priority(again, other);
        }
        return true;
    };
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    // The first touch's log is thrown away, so the test does not fix whether "again" hears that
    // one.
    take();
    touch(TouchPhase::Began, p);
    EXPECT_EQ(take(), (Log{"top:began", "again:began"}));
}

TEST_F(EventsTest, PausedOrDetachedNodesListenersAreSilent) {
    Node* n = add_node();
    Node* gone = add_node();
    // Holds the node after it leaves its parent, so that it can be added back further down.
    Ref<Node> keep(gone);
    listen(n, "n");
    listen(gone, "gone");
    auto* keys = KeyboardListener::create();
    keys->on_key_released = [this](int, Event*) { log.push_back("key"); };
    events().add_with_scene_graph_priority(keys, n);
    n->pause();
    // Removal without cleanup keeps the node's listeners registered but silent, which is why
    // adding the node back is enough to wake them.
    gone->remove_from_parent(false);  // kept, but out of the graph
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    Director::instance().key_released(keys::Back);
    EXPECT_TRUE(take().empty());

    n->resume();
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    Director::instance().key_released(keys::Back);
    EXPECT_EQ(take(), (Log{"n:began", "n:ended", "key"}));

    // Added back last at the same z, the node now draws over n and so is asked first.
    scene->add_child(gone);
    touch(TouchPhase::Began, p);
    EXPECT_EQ(take(), (Log{"gone:began", "n:began"}));
}

TEST_F(EventsTest, CleanupDropsANodesListeners) {
    Node* n = add_node();
    Node* child = add_node(n);
    listen(n, "n");
    listen(child, "child");
    size_t before = events().listener_count();
    n->remove_from_parent();
    // Two fewer: the node's own listener and its child's, so cleanup reaches down the tree. The
    // count drops at once, before the frame that frees the nodes.
    EXPECT_EQ(events().listener_count(), before - 2);
    step();  // both nodes are freed here
    touch(TouchPhase::Began, p);
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace vl::test
