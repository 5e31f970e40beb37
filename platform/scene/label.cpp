#include "platform/scene/label.h"

#include <algorithm>
#include <optional>

#include "platform/render/render_context.h"
#include "platform/services/assets.h"

namespace vl {

Label::Label() { set_anchor_point({0.5f, 0.5f}); }

Label* Label::create(const std::string& text, const std::string& font_file, float size) {
    Label* l = make_node<Label>();
    if (!l) return nullptr;
    // No name asks for the default font; a name not found is a counted miss.
    std::optional<std::string> path;
    if (!font_file.empty()) path = Assets::resolve(font_file);
    l->style_.font_file = path ? *path : fallback_font_path();
    l->style_.size = size;
    l->text_ = text;
    l->rasterise();
    return l;
}

// Text, size and outline change the picture's size, which callers read
// straight after setting them, so those rasterise at once; a colour change
// waits for the next draw.
void Label::set_string(const std::string& s) {
    if (s == text_ && !dirty_) return;
    text_ = s;
    rasterise();
}

void Label::set_font_size(float size) {
    if (size == style_.size && !dirty_) return;
    style_.size = size;
    rasterise();
}

void Label::set_text_color(Color4 c) {
    if (c == style_.color) return;
    style_.color = c;
    dirty_ = true;
}

void Label::enable_outline(Color4 c, int width) {
    width = std::max(0, width);
    if (width == style_.outline && (width == 0 || c == style_.outline_color)) {
        style_.outline_color = c;
        return;
    }
    style_.outline_color = c;
    style_.outline = width;
    rasterise();
}

void Label::rasterise() {
    dirty_ = false;
    Image img = render_text(text_, style_);
    if (img.empty()) {
        texture_ = Ref<Texture>();
        set_content_size({});
        return;
    }
    auto* t = new Texture(std::move(img));
    texture_ = t;
    t->release();  // the Ref holds it now
    set_content_size(t->size());
}

Texture* Label::texture() {
    if (dirty_) rasterise();
    return texture_.get();
}

void Label::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
    Texture* t = texture();
    if (!t || opacity == 0) return;
    Size cs = content_size();
    Color3 c = color();
    ctx.draw_quad(t, world, Rect(0, 0, cs.width, cs.height), Rect(0, 0, 1, 1),
                  {c.r, c.g, c.b, opacity});
}

}  // namespace vl
