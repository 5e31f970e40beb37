#pragma once
#include <utility>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/renderer.h"

namespace vl {

class Texture;

// Passed down the scene graph while drawing. World space is design points
// (y up); `view` maps it to target pixels (y down).
class RenderContext {
public:
    RenderContext(Renderer* r, const Affine& view);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
    Renderer* renderer() const { return renderer_; }
    const Affine& view() const { return view_; }

    // A textured quad: `local` is the rectangle in the node's space, `uv` the
    // part of the texture (0..1, v=0 at the picture's top row).
    void draw_quad(const Texture* tex, const Affine& world, const Rect& local, const Rect& uv,
                   Color4 color, BlendFunc blend = {}, bool flip_x = false);
    // Quads given in world design points, four vertices each (bl, br, tl, tr).
    void draw_world_quads(const Texture* tex, const Vertex* world_verts, int nquads,
                          BlendFunc blend);
    // Clip to a rectangle in world design points; nests by intersection.
    void push_clip(const Rect& world_rect);
    void pop_clip();
    int quads_drawn() const { return quads_; }

    // Kept from frame to frame (one set a thread), so drawing allocates nothing.
    struct Buffers {
        std::vector<ClipRect> clips;
        std::vector<Vertex> scratch;
        std::vector<int> indices;
        bool in_use = false;
    };

private:
    void apply_clip();
    Renderer* renderer_;
    Affine view_;
    bool own_buffers_ = false;
    Buffers* buffers_;
    std::vector<ClipRect>& clips_;
    std::vector<Vertex>& scratch_;
    std::vector<int>& indices_;
    int quads_ = 0;
};

// Inline: one call per sprite a frame.
inline void RenderContext::draw_quad(const Texture* tex, const Affine& world, const Rect& local,
                                     const Rect& uv, Color4 color, BlendFunc blend, bool flip_x) {
    Affine m = view_ * world;
    float u0 = uv.min_x(), u1 = uv.max_x();
    if (flip_x) std::swap(u0, u1);
    // Texture rows run top-down while local y runs up.
    float v_top = uv.min_y(), v_bottom = uv.max_y();
    Vec2 p0 = m.apply({local.min_x(), local.min_y()});
    Vec2 p1 = m.apply({local.max_x(), local.min_y()});
    Vec2 p2 = m.apply({local.min_x(), local.max_y()});
    Vec2 p3 = m.apply({local.max_x(), local.max_y()});
    Vertex v[4] = {{p0.x, p0.y, u0, v_bottom, color},
                   {p1.x, p1.y, u1, v_bottom, color},
                   {p2.x, p2.y, u0, v_top, color},
                   {p3.x, p3.y, u1, v_top, color}};
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    renderer_->draw_triangles(tex, v, 4, idx, 6, blend);
    ++quads_;
}

}  // namespace vl
