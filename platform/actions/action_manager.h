#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

class Action;
class Node;

// Runs every node's actions each frame, in the order they were added.
// Actions of a node that is not running (left the graph, or its scene is
// covered) or is paused are held. What a node runs is chained through its
// entries, so stopping a node's actions costs what that node runs, not what
// every node runs.
class ActionManager {
public:
    void add(Action* a, Node* target);
    void remove(Action* a);
    void remove_all(Node* target);
    void remove_by_tag(Node* target, int tag);
    int count(const Node* target) const;
    void update(float dt);
    void clear();

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Entry {
        Node* target;
        Action* action;  // one reference held; null once dropped
        uint32_t next;   // the target's next live entry, in the order added
        bool dead;
    };
    std::vector<Entry> entries_;
    std::size_t dead_ = 0;  // entries marked dead, not yet dropped
    int stepping_ = 0;      // inside update(): what ends is dropped after it
    int busy_ = 0;          // entries followed by index: none may move
    std::vector<uint32_t> ended_;  // died while stepping, dropped after it
    std::vector<Action*> dropping_;

    // Takes live entry i off its target's chain.
    void unlink(uint32_t i);
    void mark_dead(uint32_t i);
    // Lets go of dead entry i's action: now, or after the step.
    void let_go(uint32_t i);
    void drop_ended();
    void compact();
};

}  // namespace vl
