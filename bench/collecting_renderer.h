#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/render/renderer.h"

// Takes the vertices as a drawing library's batch would (one buffer, reused)
// and draws nothing: what is left is the engine's own CPU side.
class Collecting_Renderer : public vl::Renderer {
public:
    int width() const override { return 640; }
    int height() const override { return 1136; }
    void begin_frame(vl::Color4) override { used = 0; }
    // The indices are the library's business (the hand loop makes them once).
    // The vertices go where the hand loop writes its own: into a buffer kept
    // at its size, nothing asked of the vector but on growth.
    void draw_triangles(const vl::Texture*, const vl::Vertex* v, int nv, const int*, int, vl::BlendFunc) override {
        if (used + size_t(nv) > verts.size()) verts.resize(used + size_t(nv));
        std::memcpy(verts.data() + used, v, sizeof(vl::Vertex) * size_t(nv));
        used += size_t(nv);
    }
    void set_clip(const vl::ClipRect*) override {}
    void end_frame() override {}
    std::vector<vl::Vertex> verts;
    size_t used = 0;
};
