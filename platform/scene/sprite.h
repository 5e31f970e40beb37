#pragma once
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"

namespace vl {

// A picture. Anchor (0.5, 0.5) by default, content size = the picture's.
class Sprite : public Node {
public:
    // Missing file: an empty sprite of size zero (the miss is logged and counted).
    static Sprite* create(const std::string& file);
    static Sprite* create();
    static Sprite* create_with_texture(Texture* tex);

    // Takes the new picture's content size.
    void set_texture(const std::string& file);
    void set_texture(Texture* tex);
    Texture* texture() const { return texture_.get(); }
    const std::string& file_name() const { return file_; }
    void set_flipped_x(bool f) { flipped_x_ = f; }
    bool flipped_x() const { return flipped_x_; }
    void set_blend_func(BlendFunc b) { blend_ = b; }
    BlendFunc blend_func() const { return blend_; }

    // Whether the sprite draws a non-transparent pixel under a world point.
    bool hit_pixel(Vec2 world, uint8_t alpha_threshold = 0) const;

    const char* kind() const override { return "Sprite"; }
    std::string picture() const override { return file_; }
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

    Sprite();

protected:
    // Drawn every frame: next to the node's own fields, the name last.
    Ref<Texture> texture_;
    BlendFunc blend_;
    bool flipped_x_ = false;
    std::string file_;
};

}  // namespace vl
