/*
 * Keeps per-frame updates and timers in one vector and runs them from update(). Callbacks may add
 * or remove entries while that loop runs, so removal only marks an entry dead, and the outermost
 * update() erases it at the end. Entries added during a run are marked fresh and wait for the next
 * update() call.
 */
#include "platform/runtime/scheduler.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace vl {

namespace {
// Frame times are sums of 1/60; a little slack keeps 1.0 s at 60 frames.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::schedule_update(Node* target) {
    // A dead entry doesn't count, so a node can unschedule and schedule again within one frame.
    for (auto& e : entries_)
        if (!e.dead && e.is_update && e.target == target) return;
    Entry e;
    e.target = target;
    e.is_update = true;
    e.fresh = running_ > 0;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule_update(Node* target) {
    for (auto& e : entries_)
        if (e.is_update && e.target == target) e.dead = true;
}

void Scheduler::schedule(Node* target, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, const std::string& key) {
    // One live timer per node and key: scheduling again replaces the old one and its elapsed time
    // starts from zero.
    unschedule(target, key);
    Entry e;
    e.target = target;
    e.key = key;
    e.fn = std::move(fn);
    e.interval = std::max(0.0f, interval);
    e.delay = std::max(0.0f, delay);
    e.repeat = repeat;
    e.fresh = running_ > 0;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& e : entries_)
        if (!e.is_update && e.target == target && e.key == key) e.dead = true;
}

bool Scheduler::is_scheduled(const Node* target, const std::string& key) const {
    for (auto& e : entries_)
        if (!e.dead && !e.is_update && e.target == target && e.key == key) return true;
    return false;
}

void Scheduler::unschedule_all(Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.dead = true;
}

void Scheduler::clear() {
    for (auto& e : entries_) e.dead = true;
    // During a run the entries must stay, because update() still indexes the vector after a
    // callback returns.
    if (running_ == 0) entries_.clear();
}

bool Scheduler::ready(const Entry& e) const {
    // Dead is tested first, so the raw target pointer is not followed once its node has been
    // unscheduled. A held timer gains no elapsed time, as this check comes before the addition.
    return !e.dead && e.target->running() && !e.target->paused();
}

void Scheduler::update(float dt) {
    ++running_;
    for (auto& e : entries_) e.fresh = false;
    // Per-frame updates first, then timers; both in the order scheduled.
    for (int pass = 0; pass < 2; ++pass) {
        // By index, since a callback can grow the vector and invalidate iterators.
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].fresh || entries_[i].is_update != (pass == 0)) continue;
            if (!ready(entries_[i])) continue;
            if (pass == 0) {
                Node* t = entries_[i].target;
                t->update(dt);
                continue;
            }
            Entry* e = &entries_[i];
            e->elapsed += dt;
            // The first wait is the delay, or the interval when the delay is zero. Interval 0.5
            // with delay 2 fires at 2.0, 2.5, 3.0; without a delay, at 0.5, 1.0.
            double due = e->delay_done || e->fired > 0 ? e->interval : e->delay;
            if (!e->delay_done && e->delay == 0) {
                e->delay_done = true;
                due = e->interval;
            }
            // Catches up after a long frame: interval 0.1 and a step of 0.25 fire twice and carry
            // 0.05 over.
            while (!e->dead && e->elapsed + kSlack >= due) {
                e->elapsed -= due;
                if (e->elapsed < 0) e->elapsed = 0;
                // repeat counts the calls after the first: 0 fires once, 2 fires three times.
                bool last = e->repeat != Node::repeat_forever && e->fired >= e->repeat;
                ++e->fired;
                e->delay_done = true;
                auto fn = e->fn;  // the call may schedule and grow the vector
                // Marked before the call, so the callback can schedule the same key again and get
                // a new entry.
                if (last) e->dead = true;
                fn(float(due));
                // The callback may have moved the vector's storage, so the pointer is taken again.
                e = &entries_[i];
                if (e->interval <= 0) break;  // at most once a frame
                due = e->interval;
            }
        }
    }
    --running_;
    if (running_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.dead; }),
                       entries_.end());
}

}  // namespace vl
