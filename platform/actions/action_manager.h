#pragma once
#include <cstddef>
#include <vector>

namespace vl {

class Action;
class Node;

// Runs every node's actions each frame. Actions of a node that is not
// running (left the graph, or its scene is covered) or is paused are held.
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
    struct Entry {
        Node* target;
        Action* action;  // one reference held
        bool dead = false;
        bool fresh = true;
    };
    std::vector<Entry> entries_;
    int running_ = 0;
    std::size_t fresh_ = 0;  // entries marked fresh
    std::size_t dead_ = 0;   // entries marked dead, not yet dropped
    void compact();
};

}  // namespace vl
