#include "platform/actions/action_manager.h"

#include <algorithm>
#include <cstdint>

#include "platform/actions/action.h"
#include "platform/scene/node.h"

namespace vl {

namespace {
constexpr uint16_t kUncounted = 0xffff;

// A long list's steps wait on memory, not on work: each follows an action
// to its parts to the running part. An action's parts are made just before
// it, so with the slot pool they lie in the lines right below it; fetching
// those a few entries ahead lets the step find them in the cache.
constexpr size_t kAhead = 8;
constexpr int kLinesBelow = 4;

inline void fetch_ahead(const Action* a) {
    if (!a) return;  // a dead entry
    auto at = reinterpret_cast<std::uintptr_t>(a);
    for (int k = 0; k <= kLinesBelow; ++k) __builtin_prefetch(reinterpret_cast<const void*>(at - 64 * k));
}
}  // namespace

void ActionManager::add(Action* a, Node* target) {
    a->retain();
    if (a->entries_ != kUncounted) ++a->entries_;
    auto i = uint32_t(entries_.size());
    entries_.push_back({target, a, kNone, false});
    if (target->last_action_ == kNone) target->first_action_ = i;
    else entries_[target->last_action_].next = i;
    target->last_action_ = i;
    a->start(target);
}

void ActionManager::unlink(uint32_t i) {
    Node* t = entries_[i].target;
    uint32_t next = entries_[i].next;
    if (t->first_action_ == i) {
        t->first_action_ = next;
        if (next == kNone) t->last_action_ = kNone;
        return;
    }
    uint32_t p = t->first_action_;
    while (entries_[p].next != i) p = entries_[p].next;
    entries_[p].next = next;
    if (t->last_action_ == i) t->last_action_ = p;
}

void ActionManager::mark_dead(uint32_t i) {
    Entry& e = entries_[i];
    e.dead = true;
    ++dead_;
    if (e.action->entries_ != kUncounted) --e.action->entries_;
}

void ActionManager::let_go(uint32_t i) {
    // Inside a step the reference is kept until the step is over, so a
    // callback may stop and drop what is still running up the stack.
    if (stepping_ > 0) {
        ended_.push_back(i);
        return;
    }
    Action* a = entries_[i].action;
    entries_[i].action = nullptr;
    a->release();  // may come back here: entries may be added, none moves
}

void ActionManager::remove(Action* a) {
    if (a->entries_ == 0) return;
    ++busy_;
    a->retain();  // each entry's release below leaves it alive
    auto take = [&](uint32_t i) {
        unlink(i);
        mark_dead(i);
        a->stop();
        let_go(i);
    };
    // Its entry is on the chain of the node it last started on; only an
    // action run on several nodes at once needs the whole list.
    if (Node* t = a->target())
        for (uint32_t i = t->first_action_; i != kNone;) {
            uint32_t next = entries_[i].next;
            if (!entries_[i].dead && entries_[i].action == a) take(i);
            i = next;
        }
    for (uint32_t i = 0; a->entries_ != 0 && i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].action == a) take(i);
    a->release();
    --busy_;
    compact();
}

void ActionManager::remove_all(Node* target) {
    uint32_t first = target->first_action_;
    if (first == kNone) return;
    ++busy_;
    target->first_action_ = target->last_action_ = kNone;
    // Every one is stopped before any is let go, as the node sees them.
    for (uint32_t i = first; i != kNone; i = entries_[i].next) {
        mark_dead(i);
        entries_[i].action->stop();
    }
    // The chain's links stay as they are: nothing moves while busy.
    for (uint32_t i = first; i != kNone; i = entries_[i].next) let_go(i);
    --busy_;
    compact();
}

void ActionManager::remove_by_tag(Node* target, int tag) {
    for (uint32_t i = target->first_action_; i != kNone; i = entries_[i].next)
        if (entries_[i].action->tag() == tag) {
            ++busy_;
            unlink(i);
            mark_dead(i);
            entries_[i].action->stop();
            let_go(i);
            --busy_;
            compact();
            return;
        }
}

int ActionManager::count(const Node* target) const {
    int n = 0;
    for (uint32_t i = target->first_action_; i != kNone; i = entries_[i].next) ++n;
    return n;
}

void ActionManager::clear() {
    ++busy_;
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead) {
            Node* t = entries_[i].target;
            t->first_action_ = t->last_action_ = kNone;
            mark_dead(i);
            entries_[i].action->stop();
            if (stepping_ > 0) ended_.push_back(i);
        }
    // Outside a step, a dead entry still holding its action is one of these.
    if (stepping_ == 0)
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].dead && entries_[i].action) let_go(i);
    --busy_;
    compact();
}

void ActionManager::drop_ended() {
    if (ended_.empty()) return;
    // Let go in the order they were added, as they stand in the list.
    std::sort(ended_.begin(), ended_.end());
    std::vector<Action*> batch;
    batch.swap(dropping_);  // kept from frame to frame: no allocation
    for (uint32_t i : ended_) {
        batch.push_back(entries_[i].action);
        entries_[i].action = nullptr;
    }
    ended_.clear();
    for (Action* a : batch) a->release();
    batch.clear();
    dropping_.swap(batch);
}

void ActionManager::compact() {
    // The step skips dead entries; dropping them is a pass over all of them
    // and every node that runs one, so it waits until half are dead: a scene
    // torn down node by node costs what it holds, not its square.
    if (busy_ > 0 || stepping_ > 0 || dead_ == 0 || dead_ * 2 < entries_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead) entries_[kept++] = entries_[i];
    entries_.resize(kept);
    dead_ = 0;
    for (Entry& e : entries_) e.target->first_action_ = e.target->last_action_ = kNone;
    for (uint32_t i = 0; i < kept; ++i) {
        Entry& e = entries_[i];
        Node* t = e.target;
        e.next = kNone;
        if (t->last_action_ == kNone) t->first_action_ = i;
        else entries_[t->last_action_].next = i;
        t->last_action_ = i;
    }
}

void ActionManager::update(float dt) {
    ++stepping_;
    ++busy_;
    // What is added while stepping lies past the end, for the next step.
    const size_t end = entries_.size();
    for (size_t i = 0; i < end; ++i) {
        if (i + kAhead < end) fetch_ahead(entries_[i + kAhead].action);
        const Entry& e = entries_[i];
        if (e.dead) continue;
        if (!e.target->running() || e.target->paused()) continue;
        Action* a = e.action;
        a->retain();  // a callback may stop and drop it mid-step
        a->advance(dt);
        if (!entries_[i].dead && a->done()) {
            unlink(uint32_t(i));
            mark_dead(uint32_t(i));
            ended_.push_back(uint32_t(i));
        }
        a->release();
    }
    --busy_;
    if (--stepping_ == 0) drop_ended();
    compact();
}

}  // namespace vl
