#pragma once
#include <string>

#include "platform/render/image.h"

namespace vl {

struct TextStyle {
    std::string font_file;   // resolved path of a TTF/OTF; empty or missing uses the fallback font
    float size = 24;         // pixel height
    Color4 color{255, 255, 255, 255};
    int outline = 0;         // outline width in pixels, 0 for none
    Color4 outline_color{0, 0, 0, 255};
};

// Rasterises one line (or several, split at '\n', centred) of UTF-8 text.
// Returns an empty image for empty text. Never throws; a font that cannot
// be opened falls back to the built-in fallback font path.
Image render_text(const std::string& utf8, const TextStyle& style);

// Path of the font used when a requested one is missing.
const std::string& fallback_font_path();

}  // namespace vl
