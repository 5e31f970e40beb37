// Small cairo helpers shared by the picture shapes.
#pragma once

#include <cairo.h>

#include <cmath>
#include <random>
#include <string>

namespace velorin::assetgen {

struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
};

RGBA hex(const std::string& s, RGBA def = {0.5, 0.5, 0.5, 1});
RGBA palette(int i);                     // a bright colour per index
RGBA mix(RGBA a, RGBA b, double t);      // a..b
inline RGBA darker(RGBA c, double f = 0.65) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline RGBA lighter(RGBA c, double t = 0.45) { return mix(c, {1, 1, 1, c.a}, t); }
inline RGBA alpha(RGBA c, double a) { return {c.r, c.g, c.b, a}; }
const RGBA kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kInk{0.15, 0.15, 0.2, 1};

void set(cairo_t* cr, RGBA c);
void rrect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
// Fill the current path and stroke it with a darker line (lw 0: no line).
void fill_line(cairo_t* cr, RGBA fill, double lw = 3, RGBA line = {-1, 0, 0, 0});
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, RGBA fill,
          RGBA outline = {0, 0, 0, 0.85}, bool bold = true);
double text_width(cairo_t* cr, const std::string& s, double size);
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int n, double rot = -M_PI / 2);
void vgrad(cairo_t* cr, double y0, double y1, RGBA c0, RGBA c1);  // sets a vertical gradient source

inline double urand(std::mt19937& g, double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }
// A wobbly closed path around (cx, cy); its shape comes from g.
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, std::mt19937& g, int n = 9, double wob = 0.25);
// A white button symbol (gear, grid, check, x, more, left, right, play, home,
// replay, power, up) of radius r; any other sym prints txt.
void symbol(cairo_t* cr, const std::string& sym, double cx, double cy, double r, const std::string& txt);
void round_button(cairo_t* cr, double cx, double cy, double r, RGBA c);
void wheel_at(cairo_t* cr, double cx, double cy, double r, double rot);

// Scenery that several groups' backgrounds share (cairo coordinates, y down).
void sky(cairo_t* cr, double W, double y0, double y1, RGBA top = hex("#4fb3ff"), RGBA bottom = hex("#cdefff"));
void cloud_at(cairo_t* cr, double x, double y, double s, double a = 0.9);
void ground(cairo_t* cr, double W, double y0, double y1, RGBA c);  // a band of colour across the picture
void building(cairo_t* cr, double x, double y, double w, double h, RGBA c);
void tower(cairo_t* cr, double x, double base, double h);
void tarmac_lines(cairo_t* cr, double W, double y, double dash, double off);
// The terminal's view out (the immigration hall and the cafeteria): sky, clouds, apron.
void hall_view(cairo_t* cr, double W, double H, std::mt19937& rng);
// A wall with a framed see-through window (the rounded rectangle x, y, w, h, r).
void wall_with_window(cairo_t* cr, double W, double H, RGBA wall, double x, double y, double w, double h, double r);
// A counter front `top` pixels high at the bottom, see-through above it.
void counter_front(cairo_t* cr, double W, double H, double top, RGBA c0, RGBA c1, RGBA edge);

}  // namespace velorin::assetgen
