#pragma once

#include <cairo.h>

#include "manifest.hpp"

namespace velorin::assetgen {

// Draws the picture of a png entry onto a cleared ARGB32 surface of its size.
// Returns false for an unknown shape (a plain labelled box is drawn instead).
bool draw_picture(cairo_t* cr, const Entry& e);
// The short name printed on a picture: the file stem without its screen prefix.
std::string short_label(const std::string& file);

}  // namespace velorin::assetgen
