/*
 * Shows a texture and tells whether a world point lies on a visible pixel of it. Setting a texture
 * replaces the picture, its name and the content size together. Drawing and hit testing both
 * stretch the texture over the current content size, so resizing the node later scales both alike.
 */
#include "platform/scene/sprite.h"

#include <cmath>

#include "platform/render/render_context.h"
#include "platform/services/assets.h"

namespace vl {

Sprite::Sprite() { set_anchor_point({0.5f, 0.5f}); }

Sprite* Sprite::create() { return make_node<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->set_texture(file);
    return s;
}

Sprite* Sprite::create_with_texture(Texture* tex) {
    Sprite* s = create();
    if (s) s->set_texture(tex);
    return s;
}

void Sprite::set_texture(const std::string& file) {
    Texture* t = TextureCache::instance().get(file);
    texture_ = t;
    file_ = file;
    set_content_size(t ? t->size() : Size{});
}

void Sprite::set_texture(Texture* tex) {
    texture_ = tex;
    file_ = tex ? tex->name() : std::string();
    set_content_size(tex ? tex->size() : Size{});
}

bool Sprite::hit_pixel(Vec2 world, uint8_t threshold) const {
    if (!texture_ || !visible()) return false;
    Size cs = content_size();
    if (cs.width <= 0 || cs.height <= 0) return false;
    Vec2 p = convert_to_node_space(world);
    // NaN would slip through the range test below, where every comparison with it is false, and
    // reach the int casts.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (p.x < 0 || p.y < 0 || p.x >= cs.width || p.y >= cs.height) return false;
    // Scales points to pixels: x 25 in a sprite 100 wide with a 200 pixel texture is column 50.
    // Rows are counted against y, so ty is reversed.
    int tx = int(p.x * texture_->width() / cs.width);
    int ty = texture_->height() - 1 - int(p.y * texture_->height() / cs.height);
    if (flipped_x_) tx = texture_->width() - 1 - tx;
    return texture_->alpha_at(tx, ty) > threshold;
}

void Sprite::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    Size cs = content_size();
    Color3 c = color();
    ctx.draw_quad(texture_.get(), world, Rect(0, 0, cs.width, cs.height), Rect(0, 0, 1, 1),
                  {c.r, c.g, c.b, opacity}, blend_, flipped_x_);
}

}  // namespace vl
