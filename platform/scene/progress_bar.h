#pragma once
#include <string>

#include "platform/render/texture.h"
#include "platform/scene/node.h"

namespace vl {

// A bar that shows part of its picture: `percentage` of it, grown from
// `midpoint` (normalised picture coordinates, y up) along the axes that
// `bar_change_rate` selects. A rate component of 0 keeps that axis full.
//   midpoint (0, y), rate (1, 0): fills left to right
//   midpoint (1, y), rate (1, 0): right to left
//   midpoint (x, 0), rate (0, 1): bottom to top
// Anchor (0.5, 0.5), content size = the picture's.
class ProgressBar : public Node {
public:
    static ProgressBar* create(const std::string& file);

    // Clamped to 0..100.
    void set_percentage(float p);
    float percentage() const { return percentage_; }
    void set_midpoint(Vec2 m);
    Vec2 midpoint() const { return midpoint_; }
    void set_bar_change_rate(Vec2 r);
    Vec2 bar_change_rate() const { return rate_; }
    Texture* texture() const { return texture_.get(); }

    // The shown part in normalised picture coordinates (origin bottom left).
    Rect visible_rect() const;

    const char* kind() const override { return "ProgressBar"; }
    std::string picture() const override { return file_; }
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

    ProgressBar();

private:
    Ref<Texture> texture_;
    std::string file_;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace vl
