#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vl {

class Node;

// Per-frame updates and timers, each owned by a node. Entries of a node that
// is not running or is paused are held, not dropped.
class Scheduler {
public:
    void schedule_update(Node* target);
    void unschedule_update(Node* target);
    void schedule(Node* target, std::function<void(float)> fn, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    bool is_scheduled(const Node* target, const std::string& key) const;
    void unschedule_all(Node* target);
    void update(float dt);
    size_t size() const { return entries_.size(); }
    void clear();

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> fn;
        bool is_update = false;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = 0, fired = 0;
        bool delay_done = false;
        bool dead = false;
        bool fresh = true;
    };
    bool ready(const Entry& e) const;
    std::vector<Entry> entries_;
    int running_ = 0;
};

}  // namespace vl
