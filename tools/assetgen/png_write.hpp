#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace velorin::assetgen {

// Encodes an ARGB32 cairo surface as an 8-bit RGBA PNG (always with an alpha
// channel, even when every pixel is opaque; cairo would then drop it).
std::vector<unsigned char> encode_png(cairo_surface_t* s);
bool write_png(cairo_surface_t* s, const std::string& path);

}  // namespace velorin::assetgen
