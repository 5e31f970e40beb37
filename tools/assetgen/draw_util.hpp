// Small cairo helpers shared by the picture shapes.
#pragma once

#include <cairo.h>

#include <cmath>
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

}  // namespace velorin::assetgen
