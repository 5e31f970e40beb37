/*
 * Maps world quads and clip rectangles through the view to target pixels for the renderer. A
 * context borrows its thread's kept buffers, or allocates a set when those are in use, until its
 * destructor. The clip stack's top already includes every clip below it, so the renderer needs
 * just that one.
 */
#include "platform/render/render_context.h"

#include <algorithm>

#include "platform/render/texture.h"

namespace vl {

namespace {
RenderContext::Buffers* take_buffers(bool& owned) {
    static thread_local RenderContext::Buffers shared;
    // A context made while another is alive on this thread gets buffers of its own.
    owned = shared.in_use;
    RenderContext::Buffers* b = owned ? new RenderContext::Buffers : &shared;
    b->in_use = true;
    // Clips left by an earlier context must not carry over; the index pattern can, as it suits any
    // batch.
    b->clips.clear();
    return b;
}
}  // namespace

// own_buffers_ is declared before buffers_, so its default is set first and cannot overwrite what
// take_buffers stores.
RenderContext::RenderContext(Renderer* r, const Affine& view)
    : renderer_(r),
      view_(view),
      buffers_(take_buffers(own_buffers_)),
      clips_(buffers_->clips),
      scratch_(buffers_->scratch),
      indices_(buffers_->indices) {}

RenderContext::~RenderContext() {
    if (own_buffers_)
        delete buffers_;
    else
        buffers_->in_use = false;
}

void RenderContext::draw_world_quads(const Texture* tex, const Vertex* world_verts, int nquads,
                                     BlendFunc blend) {
    if (nquads <= 0) return;
    scratch_.resize(size_t(nquads) * 4);
    for (int i = 0; i < nquads * 4; ++i) {
        Vertex v = world_verts[i];
        Vec2 p = view_.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        scratch_[i] = v;
    }
    // Old entries stay right as the list grows: from 2 quads to 3, only q = 2 is filled, with 8,
    // 9, 10, 9, 11, 10.
    if (indices_.size() < size_t(nquads) * 6) {
        size_t have = indices_.size() / 6;
        indices_.resize(size_t(nquads) * 6);
        for (size_t q = have; q < size_t(nquads); ++q) {
            int b = int(q * 4);
            int* d = &indices_[q * 6];
            d[0] = b; d[1] = b + 1; d[2] = b + 2; d[3] = b + 1; d[4] = b + 3; d[5] = b + 2;
        }
    }
    renderer_->draw_triangles(tex, scratch_.data(), nquads * 4, indices_.data(), nquads * 6, blend);
    quads_ += nquads;
}

void RenderContext::push_clip(const Rect& world_rect) {
    Rect px = view_.apply(world_rect);
    // Rounds outwards to keep partly covered pixels: 10.2 to 20.5 gives x = 10, w = 11.
    ClipRect c{int(std::floor(px.min_x())), int(std::floor(px.min_y())), 0, 0};
    c.w = int(std::ceil(px.max_x())) - c.x;
    c.h = int(std::ceil(px.max_y())) - c.y;
    if (!clips_.empty()) {
        const ClipRect& o = clips_.back();
        int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        // Clips that don't meet get size zero, not negative: 0 to 10 against 15 to 20 gives w = 0.
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(c);
    apply_clip();
}

void RenderContext::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
    apply_clip();
}

void RenderContext::apply_clip() {
    renderer_->set_clip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace vl
