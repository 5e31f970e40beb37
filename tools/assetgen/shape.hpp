// What every group file of pictures shares: the drawing context of one
// picture and the registers its shapes join at start-up.
//
// A shape draws every picture whose manifest line names it. Where one shape
// covers the art of many scenes (the backgrounds, the hand-held tools, the
// labelled items), each scene's look is a variant or a tool, registered in the
// file of the group it belongs to.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "draw_util.hpp"
#include "manifest.hpp"

namespace velorin::assetgen {

// Cairo's y axis points down; positions taken from the scene layouts (y up,
// from the picture's lower-left corner) are flipped with Y.
struct P {
    cairo_t* cr;
    const Entry& e;
    double W, H;
    RGBA c;      // main colour
    int i;       // first index (series number)
    double t;    // phase within the series, 0..1
    double Y(double y) const { return H - y; }
    double m() const { return std::min(W, H); }
    std::string s(const std::string& k, const std::string& d = "") const { return e.str(k, d); }
    double n(const std::string& k, double d = 0) const { return e.num(k, d); }
};

using Fn = std::function<void(P&)>;
// Draws a tool into the box (0, 0, W, H); frame is the series position, flow
// whether the tool is running.
using ToolFn = std::function<void(cairo_t* cr, double W, double H, int frame, bool flow)>;
struct ToolDef {
    ToolFn draw;
    double w = 0, h = 0;  // the size of the tool's own picture, for its thumbnail (0: none)
};

// Each name is registered once; a second registration stops the generator, so
// two files cannot both claim a picture and leave the winner to link order.
bool add_shape(const std::string& name, Fn f);
bool add_variant(const std::string& shape, const std::string& key, Fn f);
bool add_tool(const std::string& type, double w, double h, ToolFn f);

const Fn* find_shape(const std::string& name);
const Fn* find_variant(const std::string& shape, const std::string& key);
const ToolDef* find_tool(const std::string& type);

// The same random numbers for a picture on every run.
inline std::mt19937 rng_for(const Entry& e) {
    std::seed_seq seq(e.name.begin(), e.name.end());
    return std::mt19937(seq);
}

}  // namespace velorin::assetgen

#define SHAPE(name)                                                                 \
    static void shape_##name(P& p);                                                 \
    [[maybe_unused]] static const bool reg_shape_##name = add_shape(#name, shape_##name); \
    static void shape_##name(P& p)
// One look of a shape, chosen by the picture's key (bg: scene=, item: icon=).
#define VARIANT(shape, key)                                                                          \
    static void variant_##shape##_##key(P& p);                                                       \
    [[maybe_unused]] static const bool reg_variant_##shape##_##key = add_variant(#shape, #key, variant_##shape##_##key); \
    static void variant_##shape##_##key(P& p)
// A hand-held tool (shape tool, type=name), its own picture w x h (0 x 0: none).
#define TOOL(name, w, h)                                                                   \
    static void tool_##name(cairo_t* cr, double W, double H, int frame, bool flow);        \
    [[maybe_unused]] static const bool reg_tool_##name = add_tool(#name, w, h, tool_##name); \
    static void tool_##name(cairo_t* cr, double W, double H, int frame, bool flow)
