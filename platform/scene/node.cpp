/*
 * Implements the scene tree: ownership of children, transforms, entering and leaving, and drawing
 * order. A parent holds one reference to each child, and the running state passes down the tree as
 * nodes are added, entered or removed. Actions, schedules and touch listeners live in the
 * director's managers, keyed by node, so cleanup and the destructor must clear them there.
 * Children are sorted lazily: changes only set a dirty flag, and the next visit or draw-order pass
 * sorts them.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/action.h"
#include "platform/render/render_context.h"
#include "platform/runtime/director.h"
#include "platform/scene/scene.h"

namespace vl {

Node* Node::create() { return make_node<Node>(); }

Node::Node() = default;

// The managers are cleared first so that none keeps an entry for a dead node. Children lose their
// parent link before the release, as they live on if something else holds them.
Node::~Node() {
    auto& d = Director::instance();
    d.actions().remove_all(this);
    d.scheduler().unschedule_all(this);
    d.events().remove_for_node(this);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::set_position(Vec2 p) { position_ = p; }
void Node::set_anchor_point(Vec2 a) { anchor_ = a; }
void Node::set_content_size(Size s) {
    if (s == content_size_) return;
    content_size_ = s;
    on_content_size_changed();
}
void Node::set_scale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
}
void Node::set_rotation(float deg) { rotation_ = deg; }

Affine Node::node_to_parent_transform() const {
    // Most nodes are not turned: no sine and cosine for them (exactly 1 and 0).
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        // At 90 degrees sn is 1 and cs is about 0, so at scale 1 the local x axis (a, b) becomes
        // (0, -1) and points down.
        float rad = rotation_ * float(M_PI) / 180.0f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Clockwise in a y-up space.
    float a = cs * scale_x_, b = -sn * scale_x_, c = sn * scale_y_, d = cs * scale_y_;
    float ax = anchor_.x * content_size_.width, ay = anchor_.y * content_size_.height;
    // The translation puts the anchor point exactly on position_. For size 100 x 50, anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100), it is (200 - 100, 100 - 50) = (100, 50),
    // and the centre (50, 25) maps to (200, 100).
    return {a, b, c, d, position_.x - (a * ax + c * ay), position_.y - (b * ax + d * ay)};
}

Affine Node::node_to_world_transform() const {
    Affine m = node_to_parent_transform();
    // Each ancestor multiplies from the left, so the node's own transform applies first. Nothing
    // is cached: every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = p->node_to_parent_transform() * m;
    return m;
}

Affine Node::world_to_node_transform() const { return node_to_world_transform().inverse(); }

Vec2 Node::convert_to_node_space(Vec2 world) const { return world_to_node_transform().apply(world); }
Vec2 Node::convert_to_world_space(Vec2 local) const { return node_to_world_transform().apply(local); }

bool Node::shown_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Testing in local space makes rotation and scale count. All four edges belong to the node.
bool Node::contains_world_point(Vec2 world) const {
    Vec2 p = convert_to_node_space(world);
    return p.x >= 0 && p.y >= 0 && p.x <= content_size_.width && p.y <= content_size_.height;
}

Rect Node::bounding_box() const {
    return node_to_parent_transform().apply(Rect(0, 0, content_size_.width, content_size_.height));
}

Rect Node::world_bounding_box() const {
    return node_to_world_transform().apply(Rect(0, 0, content_size_.width, content_size_.height));
}

void Node::add_child(Node* child) { add_child(child, child ? child->local_z_ : 0); }

void Node::add_child(Node* child, int local_z, int tag) {
    add_child(child, local_z);
    if (child) child->tag_ = tag;
}

// A null child, the node itself, a child that already has a parent or an ancestor of this node is
// ignored silently. To move a child, remove it from its old parent first.
void Node::add_child(Node* child, int local_z) {
    if (!child || child == this || child->parent_) return;
    for (Node* p = parent_; p; p = p->parent_)
        if (p == child) return;  // no cycles
    child->retain();
    child->parent_ = this;
    child->local_z_ = local_z;
    child->arrival_ = arrivals_++;
    children_.push_back(child);
    children_dirty_ = true;
    // Comes last, so on_enter already sees the parent and the final place in the list.
    if (running_) child->on_enter();
}

void Node::detach_child(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Exit and cleanup run while the parent link is still set, so overrides can still look up the
    // tree.
    if (child->running_) child->on_exit();
    // Without cleanup, actions, schedules and listeners stay registered, which suits a node that
    // will be added again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(it);
    // Dropped at the next safe point, so a callback of the child (or one
    // running on it) can finish first.
    child->autorelease();
}

void Node::remove_from_parent(bool cleanup) {
    if (parent_) parent_->detach_child(this, cleanup);
}

void Node::remove_child(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detach_child(child, cleanup);
}

void Node::remove_all_children(bool cleanup) {
    // Iterates over a copy, because detach_child erases from children_.
    auto kids = children_;
    for (Node* c : kids) detach_child(c, cleanup);
}

Node* Node::child_by_tag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::child_by_name(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::set_local_z_order(int z) {
    if (z == local_z_) return;
    local_z_ = z;
    if (parent_) parent_->children_dirty_ = true;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor counts, so this is null for a tree whose root is not a Scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::on_enter() {
    // Set before the loop, so a child added by another child's on_enter is entered by add_child;
    // the loop's check skips those already running.
    running_ = true;
    auto kids = children_;
    for (Node* c : kids)
        if (!c->running_) c->on_enter();
}

void Node::on_exit() {
    running_ = false;
    auto kids = children_;
    for (Node* c : kids)
        if (c->running_) c->on_exit();
}

void Node::cleanup() {
    stop_all_actions();
    unschedule_all();
    Director::instance().events().remove_for_node(this);
    auto kids = children_;
    for (Node* c : kids) c->cleanup();
}

Action* Node::run_action(Action* a) {
    if (!a) return nullptr;
    Director::instance().actions().add(a, this);
    return a;
}

void Node::stop_all_actions() { Director::instance().actions().remove_all(this); }
void Node::stop_action(Action* a) {
    // The target check keeps a node from stopping an action that belongs to another node.
    if (a && a->target() == this) Director::instance().actions().remove(a);
}
void Node::stop_action_by_tag(int tag) { Director::instance().actions().remove_by_tag(this, tag); }
int Node::number_of_running_actions() const { return Director::instance().actions().count(this); }

void Node::schedule_update() { Director::instance().scheduler().schedule_update(this); }
void Node::unschedule_update() { Director::instance().scheduler().unschedule_update(this); }

void Node::schedule_once(std::function<void(float)> fn, float delay, const std::string& key) {
    Director::instance().scheduler().schedule(this, std::move(fn), 0, 0, delay, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat,
                    float first_delay, const std::string& key) {
    Director::instance().scheduler().schedule(this, std::move(fn), interval, repeat, first_delay, key);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }
bool Node::is_scheduled(const std::string& key) const {
    return Director::instance().scheduler().is_scheduled(this, key);
}
void Node::unschedule_all() { Director::instance().scheduler().unschedule_all(this); }

void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

namespace {
// Lower z comes first; equal z goes by arrival, so later additions are drawn on top.
bool drawn_before(const Node* a, const Node* b) {
    if (a->local_z_order() != b->local_z_order()) return a->local_z_order() < b->local_z_order();
    return a->arrival() < b->arrival();
}
}  // namespace

void Node::sort_children() {
    if (!children_dirty_) return;
    std::stable_sort(children_.begin(), children_.end(), drawn_before);
    children_dirty_ = false;
}

std::vector<Node*> Node::children_in_draw_order() const {
    std::vector<Node*> out = children_;
    // A const call cannot reorder children_, so it sorts the copy and leaves the dirty flag for
    // sort_children.
    if (children_dirty_) std::stable_sort(out.begin(), out.end(), drawn_before);
    return out;
}

// Numbers nodes in the order visit draws them: children below z 0, the node, then the rest. With
// children at z -1 and 0 and a counter of 0, they get 1 and 3 and the node gets 2. Hidden nodes
// are numbered too. Menu compares these numbers to find the top item, so both walks must keep the
// same order.
void Node::assign_draw_order(unsigned& counter) {
    sort_children();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->local_z_ < 0; ++i) children_[i]->assign_draw_order(counter);
    draw_order_ = ++counter;
    for (; i < children_.size(); ++i) children_[i]->assign_draw_order(counter);
}

void Node::visit(RenderContext& ctx, const Affine& parent_world, uint8_t parent_opacity) {
    if (!visible_) return;
    sort_children();
    Affine world = parent_world * node_to_parent_transform();
    // Adding 127 rounds to the nearest step: 150 under a parent at 100 gives 15127 / 255 = 59,
    // where plain division gives 58. Two values of 255 still give 255.
    uint8_t shown = uint8_t((unsigned(opacity_) * parent_opacity + 127) / 255);
    // Without cascading, children start again from full opacity, so the fading of nodes further up
    // does not reach them either.
    uint8_t to_children = cascade_opacity_ ? shown : 255;
    size_t i = 0;
    // Relies on the sort above: negative z values come first, so the loop stops at the first child
    // that belongs in front.
    for (; i < children_.size() && children_[i]->local_z_ < 0; ++i)
        children_[i]->visit(ctx, world, to_children);
    draw(ctx, world, shown);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx, world, to_children);
}

}  // namespace vl
