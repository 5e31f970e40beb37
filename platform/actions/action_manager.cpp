#include "platform/actions/action_manager.h"

#include <algorithm>

#include "platform/actions/action.h"
#include "platform/scene/node.h"

namespace vl {

void ActionManager::add(Action* a, Node* target) {
    a->retain();
    bool fresh = running_ > 0;
    entries_.push_back({target, a, false, fresh});
    fresh_ += fresh;
    a->start(target);
}

void ActionManager::remove(Action* a) {
    for (auto& e : entries_)
        if (!e.dead && e.action == a) {
            e.dead = true;
            ++dead_;
            e.action->stop();
        }
    compact();
}

void ActionManager::remove_all(Node* target) {
    for (auto& e : entries_)
        if (!e.dead && e.target == target) {
            e.dead = true;
            ++dead_;
            e.action->stop();
        }
    compact();
}

void ActionManager::remove_by_tag(Node* target, int tag) {
    for (auto& e : entries_)
        if (!e.dead && e.target == target && e.action->tag() == tag) {
            e.dead = true;
            ++dead_;
            e.action->stop();
            break;
        }
    compact();
}

int ActionManager::count(const Node* target) const {
    int n = 0;
    for (auto& e : entries_)
        if (!e.dead && e.target == target) ++n;
    return n;
}

void ActionManager::clear() {
    for (auto& e : entries_)
        if (!e.dead) {
            e.dead = true;
            ++dead_;
            e.action->stop();
        }
    compact();
}

void ActionManager::compact() {
    // Most frames end no action: no pass over every entry then.
    if (running_ > 0 || dead_ == 0) return;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [this](const Entry& e) {
        if (e.dead) {
            --dead_;
            e.action->release();
            if (e.fresh) --fresh_;
        }
        return e.dead;
    });
    entries_.erase(it, entries_.end());
}

void ActionManager::update(float dt) {
    ++running_;
    // Only what was added while stepping is fresh, and only until the next step.
    if (fresh_ > 0) {
        for (auto& e : entries_) e.fresh = false;
        fresh_ = 0;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.fresh) continue;
        if (!e.target->running() || e.target->paused()) continue;
        Action* a = e.action;
        a->retain();  // a callback may stop and drop it mid-step
        a->advance(dt);
        Entry& after = entries_[i];  // the vector may have grown
        if (!after.dead && a->done()) {
            after.dead = true;
            ++dead_;
        }
        a->release();
    }
    --running_;
    compact();
}

}  // namespace vl
