/*
 * Lets a menu turn taps into callbacks on its picture items. The menu alone listens for touches:
 * it picks the topmost item under the finger, tracks that item until the release, and activates it
 * if the finger lifts on it. Sliding onto a different item does not switch to it. The item itself
 * only keeps its selected state, which chooses the picture to draw, and its callback.
 */
#include "platform/scene/menu.h"

#include <algorithm>

#include "platform/render/render_context.h"
#include "platform/runtime/director.h"

namespace vl {

namespace {
}  // namespace

// --- MenuItemImage ------------------------------------------------------------
MenuItemImage::MenuItemImage() { set_anchor_point({0.5f, 0.5f}); }

MenuItemImage* MenuItemImage::create(const std::string& normal_file,
                                     const std::string& pressed_file, Callback callback) {
    auto* item = make_node<MenuItemImage>();
    if (!item) return nullptr;
    item->normal_file_ = normal_file;
    item->pressed_file_ = pressed_file;
    item->normal_ = TextureCache::instance().get(normal_file);
    if (!pressed_file.empty()) item->pressed_ = TextureCache::instance().get(pressed_file);
    item->callback_ = std::move(callback);
    // This size is also the touch area, so an item with only a pressed picture takes its size from
    // that one.
    if (item->normal_) item->set_content_size(item->normal_->size());
    else if (item->pressed_) item->set_content_size(item->pressed_->size());
    return item;
}

void MenuItemImage::set_enabled(bool e) {
    enabled_ = e;
    if (!e) selected_ = false;
}

Texture* MenuItemImage::shown_texture() const {
    if (selected_ && pressed_) return pressed_.get();
    return normal_ ? normal_.get() : pressed_.get();
}

std::string MenuItemImage::picture() const {
    return selected_ && pressed_ ? pressed_file_ : normal_file_;
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    // Holds the item until the callback returns, since the callback may remove it from its menu.
    Ref<MenuItemImage> keep(this);
    Callback cb = callback_;  // the callback may replace itself
    cb(this);
}

void MenuItemImage::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
    Texture* t = shown_texture();
    if (!t || opacity == 0) return;
    // The touch area stays the content size whatever is drawn: a 120 wide pressed picture on a 100
    // wide item starts at x = -10 and overhangs by 10 on both sides.
    Size cs = content_size();
    Color3 c = color();
    // A pressed picture of another size is centred on the item.
    Rect r((cs.width - t->width()) * 0.5f, (cs.height - t->height()) * 0.5f, float(t->width()),
           float(t->height()));
    ctx.draw_quad(t, world, r, Rect(0, 0, 1, 1), {c.r, c.g, c.b, opacity});
}

// --- Menu -------------------------------------------------------------------
Menu::Menu() {
    listener_ = make_widget_listener(this);
}

Menu* Menu::create_with_items(const std::vector<MenuItemImage*>& items) {
    auto* m = make_node<Menu>();
    if (!m) return nullptr;
    // Null entries are skipped, and add_child ignores an item that already has a parent.
    for (auto* it : items)
        if (it) m->add_child(it);
    return m;
}

void Menu::on_enter() {
    Node::on_enter();
    // Registered on every entry: a cleanup on removal drops the listener.
    Director::instance().events().add_with_scene_graph_priority(listener_.get(), this);
}

void Menu::on_exit() {
    drop_tracking();
    Node::on_exit();
}

void Menu::set_enabled(bool e) {
    enabled_ = e;
    if (!e) drop_tracking();
}

MenuItemImage* Menu::selected_item() const {
    return tracked_ && tracked_->selected() ? tracked_.get() : nullptr;
}

// Looks at direct children only. Hidden ancestors are not checked here, because touch_began has
// already tested shown_in_tree for the menu.
MenuItemImage* Menu::item_at(Vec2 world) const {
    MenuItemImage* best = nullptr;
    for (Node* c : children()) {
        auto* item = dynamic_cast<MenuItemImage*>(c);
        if (!item || !item->enabled() || !item->visible()) continue;
        if (!item->contains_world_point(world)) continue;
        // Where items overlap the one drawn on top wins.
        if (!best || item->draw_order() > best->draw_order()) best = item;
    }
    return best;
}

void Menu::drop_tracking() {
    if (tracked_) tracked_->unselect();
    tracked_ = Ref<MenuItemImage>();
    touch_id_ = -1;
}

bool Menu::touch_began(Touch* t) {
    // A tracked item means a finger is already down, so further fingers are refused until it lifts
    // or tracking is dropped.
    if (!enabled_ || tracked_ || !running() || !shown_in_tree()) return false;
    MenuItemImage* item = item_at(t->location);
    if (!item) return false;
    tracked_ = item;
    touch_id_ = t->id;
    item->select();
    return true;
}

void Menu::touch_moved(Touch* t) {
    if (!tracked_ || t->id != touch_id_) return;
    // The item may have been removed, disabled or hidden since the touch began; it then loses its
    // highlight but stays tracked, and can be selected again if it qualifies on a later move.
    bool on = tracked_->parent() == this && tracked_->enabled() && tracked_->visible() &&
              tracked_->contains_world_point(t->location);
    if (on && !tracked_->selected()) tracked_->select();
    if (!on && tracked_->selected()) tracked_->unselect();
}

void Menu::touch_ended(Touch* t, bool cancelled) {
    if (!tracked_ || t->id != touch_id_) return;
    // Taken before drop_tracking, which clears tracked_. Tracking ends before activate, so the
    // callback finds the menu free for a new touch and may disable or remove it.
    Ref<MenuItemImage> item = tracked_;
    drop_tracking();
    if (cancelled || !enabled_) return;
    if (item->parent() != this || !item->enabled() || !item->shown_in_tree()) return;
    if (!item->contains_world_point(t->location)) return;
    Ref<Menu> keep(this);
    item->activate();
}

}  // namespace vl
