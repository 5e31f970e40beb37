#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/object.h"

namespace vl {

class Action;
class RenderContext;
class Scene;

// Base of everything in the scene graph. A node owns its children (one
// reference each); everyone else keeps plain pointers.
class Node : public Object {
public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- transform -----------------------------------------------------
    void set_position(Vec2 p) { position_ = p; }
    void set_position(float x, float y) { set_position({x, y}); }
    Vec2 position() const { return position_; }
    void set_anchor_point(Vec2 a);
    Vec2 anchor_point() const { return anchor_; }
    virtual void set_content_size(Size s);
    Size content_size() const { return content_size_; }
    void set_scale(float s) { set_scale(s, s); }
    void set_scale(float sx, float sy) {
        scale_x_ = sx;
        scale_y_ = sy;
    }
    void set_scale_x(float sx) { set_scale(sx, scale_y_); }
    void set_scale_y(float sy) { set_scale(scale_x_, sy); }
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    // Degrees, clockwise.
    void set_rotation(float deg) { rotation_ = deg; }
    float rotation() const { return rotation_; }

    // Local space to parent space.
    Affine node_to_parent_transform() const;
    Affine node_to_world_transform() const;
    Affine world_to_node_transform() const;
    Vec2 convert_to_node_space(Vec2 world) const;
    Vec2 convert_to_world_space(Vec2 local) const;
    // Axis-aligned box of the transformed content rectangle, in parent space.
    Rect bounding_box() const;
    // The same in world (design) space.
    Rect world_bounding_box() const;

    // --- look ----------------------------------------------------------
    void set_visible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }
    // Visible together with every ancestor.
    bool shown_in_tree() const;
    // Whether a world point falls on the content rectangle.
    bool contains_world_point(Vec2 world) const;
    void set_opacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    // Children multiply their opacity by ours only when this is set.
    void set_cascade_opacity(bool c) { cascade_opacity_ = c; }
    bool cascade_opacity() const { return cascade_opacity_; }
    void set_color(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }

    // --- identity ------------------------------------------------------
    void set_tag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    void set_name(const std::string& n) { name_ = n; }
    const std::string& name() const { return name_; }
    // The platform type (Node, Sprite, Layer, ...) and the class that
    // built it (the game's own class name where it has one), for dumps.
    virtual const char* kind() const { return "Node"; }
    virtual const char* class_name() const { return kind(); }
    // Text shown, for dumps ("" when none).
    virtual std::string text() const { return {}; }
    // Picture shown, for dumps ("" when none).
    virtual std::string picture() const { return {}; }

    // --- tree ----------------------------------------------------------
    void add_child(Node* child);
    void add_child(Node* child, int local_z);
    void add_child(Node* child, int local_z, int tag);
    // cleanup stops the node's actions and schedules (and its children's).
    void remove_from_parent(bool cleanup = true);
    void remove_child(Node* child, bool cleanup = true);
    void remove_all_children(bool cleanup = true);
    Node* child_by_tag(int tag) const;
    Node* child_by_name(const std::string& name) const;
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // The children as they are drawn: by z, then in the order added. The
    // same whether or not a frame was drawn since the last change (drawing
    // sorts children() itself).
    std::vector<Node*> children_in_draw_order() const;
    void set_local_z_order(int z);
    int local_z_order() const { return local_z_; }
    // Which child of its parent it was (a later one draws above at equal z).
    unsigned arrival() const { return arrival_; }
    bool running() const { return running_; }
    // The scene this node is in, if any.
    Scene* scene() const;

    virtual void on_enter();
    virtual void on_exit();
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();

    // --- actions -------------------------------------------------------
    Action* run_action(Action* a);
    void stop_all_actions();
    void stop_action(Action* a);
    void stop_action_by_tag(int tag);
    int number_of_running_actions() const;

    // --- scheduling ----------------------------------------------------
    // Calls update(dt) every frame.
    void schedule_update();
    void unschedule_update();
    virtual void update(float dt) {}
    // Runs fn once after delay seconds. A second call with the same key
    // replaces the first.
    void schedule_once(std::function<void(float)> fn, float delay, const std::string& key);
    // Runs fn every interval seconds (0: every frame) after first_delay,
    // repeat+1 times in all (repeat_forever for no end).
    static constexpr unsigned repeat_forever = 0xffffffffu;
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat,
                  float first_delay, const std::string& key);
    void unschedule(const std::string& key);
    bool is_scheduled(const std::string& key) const;
    void unschedule_all();

    // Holds schedules, actions and event listeners of this node.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // --- drawing -------------------------------------------------------
    // Virtual so a node can wrap its subtree (a clipping scroll view).
    virtual void visit(RenderContext& ctx, const Affine& parent_world, uint8_t parent_opacity);
    virtual void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {}
    // Order in the last sorted drawing (larger draws later, i.e. on top).
    // Used to ask touch listeners top first.
    unsigned draw_order() const { return draw_order_; }

    Node();

protected:
    void sort_children() {
        if (children_dirty_) sort_children_now();
    }
    // Called when the content size changes.
    virtual void on_content_size_changed() {}

private:
    friend class Director;
    friend class ActionManager;
    void assign_draw_order(unsigned& counter);
    void sort_children_now();
    void detach_child(Node* child, bool cleanup);

    // What the action manager and the drawing walk read every frame first,
    // the rest after: a frame touches fewer cache lines of each node.
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool children_dirty_ = false;
    uint8_t opacity_ = 255;
    bool cascade_opacity_ = false;
    Color3 color_;
    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size content_size_;
    float scale_x_ = 1, scale_y_ = 1;
    float rotation_ = 0;
    // The cosine and sine of turn_deg_, kept while the rotation stays: a node
    // that moves without turning takes no sine and cosine each frame.
    mutable float turn_deg_ = 0, turn_cos_ = 1, turn_sin_ = 0;
    int local_z_ = 0;
    std::vector<Node*> children_;
    int tag_ = -1;
    unsigned arrival_ = 0;  // tie-break for equal z: order added
    unsigned arrivals_ = 0;
    unsigned draw_order_ = 0;
    Node* parent_ = nullptr;
    // The action manager's first and last entry of this node's actions.
    uint32_t first_action_ = UINT32_MAX, last_action_ = UINT32_MAX;
    std::string name_;
};

template <class T, class... Args>
T* make_node(Args&&... args) {
    T* n = new T(std::forward<Args>(args)...);
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

}  // namespace vl
