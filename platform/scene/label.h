#pragma once
#include <string>

#include "platform/render/font.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"

namespace vl {

// One or more lines of TTF text, drawn like a sprite. Content size is the
// rasterised picture's size (one font pixel per design point). Anchor (0.5, 0.5).
class Label : public Node {
public:
    // A font that cannot be found is logged and counted, and the fallback font is used.
    static Label* create(const std::string& text, const std::string& font_file, float size);

    void set_string(const std::string& s);
    const std::string& string() const { return text_; }
    void set_font_size(float size);
    float font_size() const { return style_.size; }
    void set_text_color(Color4 c);
    Color4 text_color() const { return style_.color; }
    // width in pixels; 0 or less removes the outline.
    void enable_outline(Color4 c, int width);
    void disable_outline() { enable_outline(style_.outline_color, 0); }
    int outline_width() const { return style_.outline; }
    const std::string& font_path() const { return style_.font_file; }

    // The current picture (null for empty text); brings it up to date first.
    Texture* texture();

    const char* kind() const override { return "Label"; }
    std::string text() const override { return text_; }
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

    Label();

private:
    void rasterise();

    std::string text_;
    TextStyle style_;
    Ref<Texture> texture_;
    bool dirty_ = true;
};

}  // namespace vl
