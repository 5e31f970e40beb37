#pragma once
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

}  // namespace vl
