#include "platform/scene/progress_bar.h"

#include <algorithm>

#include "platform/render/render_context.h"

namespace vl {

ProgressBar::ProgressBar() { set_anchor_point({0.5f, 0.5f}); }

ProgressBar* ProgressBar::create(const std::string& file) {
    auto* b = make_node<ProgressBar>();
    if (!b) return nullptr;
    b->file_ = file;
    b->texture_ = TextureCache::instance().get(file);
    if (b->texture_) b->set_content_size(b->texture_->size());
    return b;
}

void ProgressBar::set_percentage(float p) {
    // NaN would poison every later step of a progress action.
    if (!(p == p)) p = 0;
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

void ProgressBar::set_midpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressBar::set_bar_change_rate(Vec2 r) {
    rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

Rect ProgressBar::visible_rect() const {
    float p = percentage_ / 100.0f;
    // Each axis spans rate*p + (1 - rate) around the midpoint, pushed back
    // inside 0..1 where it sticks out, so a midpoint on an edge grows from it.
    auto span = [p](float mid, float rate, float& lo, float& hi) {
        float len = rate * p + (1.0f - rate);
        lo = mid - len * 0.5f;
        hi = mid + len * 0.5f;
        if (lo < 0) { hi -= lo; lo = 0; }
        if (hi > 1) { lo -= hi - 1; hi = 1; }
        lo = std::max(0.0f, lo);
    };
    float x0, x1, y0, y1;
    span(midpoint_.x, rate_.x, x0, x1);
    span(midpoint_.y, rate_.y, y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressBar::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    Rect v = visible_rect();
    if (v.size.width <= 0 || v.size.height <= 0) return;
    Size cs = content_size();
    Rect local(v.min_x() * cs.width, v.min_y() * cs.height, v.size.width * cs.width,
               v.size.height * cs.height);
    // Texture rows run top-down: v = 1 - y.
    Rect uv(v.min_x(), 1.0f - v.max_y(), v.size.width, v.size.height);
    Color3 c = color();
    ctx.draw_quad(texture_.get(), world, local, uv, {c.r, c.g, c.b, opacity});
}

}  // namespace vl
