#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/runtime/events.h"
#include "platform/scene/node.h"

namespace vl {

// A tappable picture inside a Menu: the normal picture, or the pressed one
// while a finger is down on it. Anchor (0.5, 0.5), content size = the
// normal picture's.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage*)>;
    // An empty pressed file keeps the normal picture while pressed.
    static MenuItemImage* create(const std::string& normal_file, const std::string& pressed_file,
                                 Callback callback);

    void set_callback(Callback cb) { callback_ = std::move(cb); }
    void set_enabled(bool e);
    bool enabled() const { return enabled_; }
    bool selected() const { return selected_; }
    // The picture shown now.
    Texture* shown_texture() const;

    // Runs the callback (the menu calls this on a tap).
    virtual void activate();
    virtual void select() { selected_ = true; }
    virtual void unselect() { selected_ = false; }

    const char* kind() const override { return "MenuItemImage"; }
    std::string picture() const override;
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

    MenuItemImage();

private:
    Ref<Texture> normal_, pressed_;
    std::string normal_file_, pressed_file_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Holds MenuItemImages as children and turns taps on them into their
// callbacks. Placed at (0, 0) with anchor (0, 0) by default, so items sit in
// its parent's coordinates.
class Menu : public Node {
public:
    static Menu* create() { return create_with_items({}); }
    template <class... Items>
    static Menu* create(MenuItemImage* first, Items*... rest) {
        return create_with_items({first, rest...});
    }
    static Menu* create_with_items(const std::vector<MenuItemImage*>& items);

    void add_item(MenuItemImage* item) { add_child(item); }
    void set_enabled(bool e);
    bool enabled() const { return enabled_; }
    // The item a finger is on now, if any.
    MenuItemImage* selected_item() const;

    const char* kind() const override { return "Menu"; }
    void on_enter() override;
    void on_exit() override;

    Menu();

private:
    template <class W>
    friend TouchListenerOne* make_widget_listener(W* w);
    bool touch_began(Touch* t);
    void touch_moved(Touch* t);
    void touch_ended(Touch* t, bool cancelled);
    MenuItemImage* item_at(Vec2 world) const;
    void drop_tracking();

    Ref<TouchListenerOne> listener_;
    bool enabled_ = true;
    // The item the touch began on; held, as a callback may remove it.
    Ref<MenuItemImage> tracked_;
    int touch_id_ = -1;
};

}  // namespace vl
