#pragma once
#include <cstdint>

#include "platform/core/geometry.h"

namespace vl {

class Texture;

// One vertex of a textured triangle: position in target pixels (origin top
// left, y down), texture coordinates in 0..1, colour multiplying the texel
// (straight alpha, opacity folded into a).
struct Vertex {
    float x, y;
    float u, v;
    Color4 color;
};

// GL blend factors by number, as particle files give them.
struct BlendFunc {
    uint32_t src = 770;  // SRC_ALPHA
    uint32_t dst = 771;  // ONE_MINUS_SRC_ALPHA
    static constexpr uint32_t ONE = 1, SRC_ALPHA = 770, ONE_MINUS_SRC_ALPHA = 771;
    bool additive() const { return dst == ONE; }
    constexpr bool operator==(const BlendFunc&) const = default;
};

struct ClipRect {
    int x, y, w, h;  // target pixels, origin top left
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void begin_frame(Color4 clear) = 0;
    // Triangles by index; texture null draws flat colour.
    virtual void draw_triangles(const Texture* tex, const Vertex* v, int nv, const int* idx,
                                int ni, BlendFunc blend) = 0;
    // nullptr removes the clip.
    virtual void set_clip(const ClipRect* r) = 0;
    virtual void end_frame() = 0;
    // Makes a picture ready to draw before its first draw (a GPU copy);
    // renderers that keep none do nothing.
    virtual void prepare(const Texture*) {}
};

}  // namespace vl
