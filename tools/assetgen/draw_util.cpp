/*
 * Paints shapes, text and scenery on a cairo context owned by the caller, from colour parsing up
 * to whole backdrops. Helpers such as rrect, star and blob only append an outline to the current
 * path for the caller to fill or stroke, while others, such as fill_line and round_button, paint
 * at once and use the path up. The context is the shared state: a source chosen with set or vgrad
 * must come before the paint that uses it, and many helpers leave their colour and line width
 * behind.
 */
#include "draw_util.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace velorin::assetgen {

// Only a missing # or fewer than seven characters selects def. Each pair of hex digits is scaled
// to 0..1, so "#e74c3c" gives r = 231/255, about 0.91. Alpha is read from nine characters up and
// is otherwise 1.
RGBA hex(const std::string& s, RGBA def) {
    if (s.size() < 7 || s[0] != '#') return def;
    auto h = [&](int p) { return std::strtol(s.substr(p, 2).c_str(), nullptr, 16) / 255.0; };
    RGBA c{h(1), h(3), h(5), 1};
    if (s.size() >= 9) c.a = h(7);
    return c;
}

RGBA palette(int i) {
    static const char* p[] = {"#e74c3c", "#3498db", "#2ecc71", "#f39c12", "#9b59b6", "#1abc9c",
                              "#e67e22", "#e84393", "#34495e", "#f1c40f", "#16a085", "#d35400"};
    int n = int(sizeof(p) / sizeof(p[0]));
    // The double modulo keeps negative indices in range: for i = -1 it gives -1, then 11 after
    // adding 12, which is the last colour.
    return hex(p[((i % n) + n) % n]);
}

RGBA mix(RGBA a, RGBA b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void set(cairo_t* cr, RGBA c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Corner arcs larger than half the shorter side would overlap, so a 40 by 20 box asked for r =
    // 15 gets 10.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the context into an error state that stops further drawing. No path
    // is added in this case.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring before the caller strokes keeps the pen round. The path is not part of the saved
    // state, so it survives with its points already transformed.
    cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Uses up the current path in both branches. The stroke is centred on the path, so lw 3 reaches
// 1.5 beyond the shape. A negative line.r, as in the default, is a marker that derives the line
// from the fill.
void fill_line(cairo_t* cr, RGBA fill, double lw, RGBA line) {
    set(cr, fill);
    if (lw <= 0) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    set(cr, line.r < 0 ? darker(fill, 0.55) : line);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

static void font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Measures in bold, so the result matches text() only when that draws bold too.
double text_width(cairo_t* cr, const std::string& s, double size) {
    cairo_save(cr);
    font(cr, size, true);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, RGBA fill, RGBA outline,
          bool bold) {
    if (s.empty() || size < 2) return;
    cairo_save(cr);
    font(cr, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // Centres by the advance across and by the ink box down. y_bearing is negative for ink above
    // the baseline: with bearing -10 and height 10 the baseline lands at cy + 5 and the ink spans
    // cy - 5 to cy + 5.
    double x = cx - ext.x_advance / 2, y = cy - (ext.y_bearing + ext.height / 2);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (outline.a > 0) {
        set(cr, outline);
        cairo_set_line_width(cr, std::max(1.5, size / 6));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline goes down first so that the fill then covers its inner half and the letters
        // keep their shape.
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Walks 2n corners in steps of pi / n, alternating r1 and r2; n = 5 turns 36 degrees per corner.
// With rot at -pi / 2 the first r1 corner points up, as y runs down.
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int n, double rot) {
    cairo_new_sub_path(cr);
    for (int k = 0; k < 2 * n; ++k) {
        double a = rot + k * M_PI / n, r = (k % 2) ? r2 : r1;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (k == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void vgrad(cairo_t* cr, double y0, double y1, RGBA c0, RGBA c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, std::mt19937& g, int n, double wob) {
    std::vector<double> r(n);
    for (auto& v : r) v = 1 + urand(g, -wob, wob);
    cairo_new_sub_path(cr);
    // Runs to k = n inclusive: the last pass wraps through % n to corner 0, so the final curve
    // ends where the path began.
    for (int k = 0; k <= n; ++k) {
        double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
        double x0 = cx + rx * r[k % n] * cos(a0), y0 = cy + ry * r[k % n] * sin(a0);
        if (k == 0) { cairo_move_to(cr, x0, y0); continue; }
        double am = (a0 + a1) / 2 - M_PI / n;
        double xm = cx + rx * r[(k - 1) % n] * 1.08 * cos(am), ym = cy + ry * r[(k - 1) % n] * 1.08 * sin(am);
        cairo_curve_to(cr, xm, ym, xm, ym, x0, y0);
    }
    cairo_close_path(cr);
}

void symbol(cairo_t* cr, const std::string& sym, double cx, double cy, double r, const std::string& txt) {
    cairo_save(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, r * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (sym == "gear") {
        star(cr, cx, cy, r * 0.95, r * 0.7, 8, 0);
        cairo_fill(cr);
        set(cr, {0, 0, 0, 0.35});
        circle(cr, cx, cy, r * 0.32);
        cairo_fill(cr);
    } else if (sym == "grid") {
        double s = r * 0.5;
        for (int a = -1; a <= 1; a += 2)
            for (int b = -1; b <= 1; b += 2) { rrect(cr, cx + a * s * 0.55 - s / 2, cy + b * s * 0.55 - s / 2, s * 0.9, s * 0.9, s * 0.2); cairo_fill(cr); }
    } else if (sym == "check") {
        cairo_move_to(cr, cx - r * 0.55, cy);
        cairo_line_to(cr, cx - r * 0.12, cy + r * 0.45);
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.45);
        cairo_stroke(cr);
    } else if (sym == "x") {
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.45); cairo_line_to(cr, cx + r * 0.45, cy + r * 0.45);
        cairo_move_to(cr, cx + r * 0.45, cy - r * 0.45); cairo_line_to(cr, cx - r * 0.45, cy + r * 0.45);
        cairo_stroke(cr);
    } else if (sym == "more") {
        for (int a = -1; a <= 1; ++a) { circle(cr, cx + a * r * 0.45, cy, r * 0.16); cairo_fill(cr); }
    } else if (sym == "left" || sym == "right" || sym == "play") {
        // Mirrors the arrow: its tip lies at cx + d * 0.4r, to the right for 1 and to the left for
        // -1. The play triangle ignores d.
        double d = sym == "left" ? -1 : 1;
        if (sym == "play") {
            cairo_move_to(cr, cx - r * 0.35, cy - r * 0.55); cairo_line_to(cr, cx + r * 0.6, cy); cairo_line_to(cr, cx - r * 0.35, cy + r * 0.55);
            cairo_close_path(cr); cairo_fill(cr);
        } else {
            cairo_move_to(cr, cx - d * r * 0.15, cy - r * 0.5); cairo_line_to(cr, cx + d * r * 0.4, cy); cairo_line_to(cr, cx - d * r * 0.15, cy + r * 0.5);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + d * r * 0.4, cy); cairo_line_to(cr, cx - d * r * 0.55, cy); cairo_stroke(cr);
        }
    } else if (sym == "home") {
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.05); cairo_line_to(cr, cx, cy - r * 0.6); cairo_line_to(cr, cx + r * 0.6, cy - r * 0.05);
        cairo_close_path(cr); cairo_fill(cr);
        cairo_rectangle(cr, cx - r * 0.4, cy - r * 0.1, r * 0.8, r * 0.6); cairo_fill(cr);
    } else if (sym == "replay") {
        // Angles grow clockwise on screen because y runs down. The arc goes from -36 to 270
        // degrees, leaving a gap at the upper right for the arrowhead.
        cairo_arc(cr, cx, cy, r * 0.45, -M_PI * 0.2, M_PI * 1.5); cairo_stroke(cr);
        cairo_move_to(cr, cx + r * 0.15, cy - r * 0.75); cairo_line_to(cr, cx + r * 0.45, cy - r * 0.42); cairo_line_to(cr, cx + r * 0.05, cy - r * 0.25);
        cairo_close_path(cr); cairo_fill(cr);
    } else if (sym == "power") {
        cairo_arc(cr, cx, cy, r * 0.45, -M_PI * 0.3, M_PI * 1.3); cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - r * 0.65); cairo_line_to(cr, cx, cy - r * 0.1); cairo_stroke(cr);
    } else if (sym == "up") {
        cairo_move_to(cr, cx - r * 0.5, cy + r * 0.25); cairo_line_to(cr, cx, cy - r * 0.3); cairo_line_to(cr, cx + r * 0.5, cy + r * 0.25);
        cairo_stroke(cr);
    } else {  // text
        text(cr, txt, cx, cy, r * 1.0, kWhite, {0, 0, 0, 0.4});
    }
    cairo_restore(cr);
}

void round_button(cairo_t* cr, double cx, double cy, double r, RGBA c) {
    set(cr, {0, 0, 0, 0.25});
    circle(cr, cx, cy + r * 0.06, r);
    cairo_fill(cr);
    // The small inner circle sits up and to the left, so the light spot appears there and fades to
    // c at the rim. Both stops use alpha 1, so c.a has no effect.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    RGBA l = lighter(c, 0.4);
    cairo_pattern_add_color_stop_rgba(g, 0, l.r, l.g, l.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 1);
    circle(cr, cx, cy, r * 0.94);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, kWhite);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
}

void sky(cairo_t* cr, double W, double y0, double y1, RGBA top, RGBA bottom) {
    vgrad(cr, y0, y1, top, bottom);
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_fill(cr);
}

// Each part is filled on its own, so white builds up where two overlap: two layers at 0.9 cover
// 0.99.
void cloud_at(cairo_t* cr, double x, double y, double s, double a) {
    set(cr, {1, 1, 1, a});
    circle(cr, x, y, s * 0.5); cairo_fill(cr);
    circle(cr, x - s * 0.55, y + s * 0.15, s * 0.35); cairo_fill(cr);
    circle(cr, x + s * 0.55, y + s * 0.12, s * 0.38); cairo_fill(cr);
    rrect(cr, x - s * 0.9, y + s * 0.05, s * 1.8, s * 0.45, s * 0.2); cairo_fill(cr);
}

void ground(cairo_t* cr, double W, double y0, double y1, RGBA c) {
    set(cr, c);
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_fill(cr);
}

void building(cairo_t* cr, double x, double y, double w, double h, RGBA c) {
    cairo_rectangle(cr, x, y, w, h);
    fill_line(cr, c, 3);
    set(cr, alpha(hex("#bfe6ff"), 0.9));
    // The limits keep the 22 by 18 panes more than 2 units inside the right and bottom walls. A
    // 100 by 100 building gets columns at 12 and 48 and rows at 15 and 49; one no wider than 36
    // gets none.
    for (double wy = y + h * 0.15; wy < y + h - 20; wy += 34)
        for (double wx = x + 12; wx < x + w - 24; wx += 36) { cairo_rectangle(cr, wx, wy, 22, 18); }
    cairo_fill(cr);
}

void tower(cairo_t* cr, double x, double base, double h) {
    cairo_rectangle(cr, x - 14, base - h, 28, h);
    fill_line(cr, hex("#d0d3d4"), 3);
    // Drawn after the shaft and reaching 5 below its top, so the joint is hidden. x is the centre
    // line of both.
    rrect(cr, x - 45, base - h - 50, 90, 55, 10);
    fill_line(cr, hex("#5dade2"), 3, hex("#2c3e50"));
}

void tarmac_lines(cairo_t* cr, double W, double y, double dash, double off) {
    set(cr, hex("#f4d03f"));
    cairo_set_line_width(cr, 8);
    double d[] = {dash, dash};
    cairo_set_dash(cr, d, 2, off);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, W, y);
    cairo_stroke(cr);
    // Back to solid, or later strokes on this context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void wheel_at(cairo_t* cr, double cx, double cy, double r, double rot) {
    circle(cr, cx, cy, r);
    fill_line(cr, hex("#1c2833"), 2);
    circle(cr, cx, cy, r * 0.55);
    fill_line(cr, hex("#bdc3c7"), 2);
    set(cr, hex("#566573"));
    cairo_set_line_width(cr, r * 0.12);
    for (int k = 0; k < 3; ++k) {  // spokes: a turn is visible
        // rot is in radians. With spokes 120 degrees apart the wheel looks the same again after a
        // third of a turn.
        double a = rot + k * 2 * M_PI / 3;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.5 * cos(a), cy + r * 0.5 * sin(a));
    }
    cairo_stroke(cr);
    circle(cr, cx, cy, r * 0.12);
    set(cr, hex("#e74c3c"));
    cairo_fill(cr);
}

void hall_view(cairo_t* cr, double W, double H, std::mt19937& rng) {
    sky(cr, W, 0, H * 0.7);
    for (int k = 0; k < 4; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 60, 300), urand(rng, 40, 80));
    ground(cr, W, H * 0.7, H, hex("#85929e"));
    tarmac_lines(cr, W, H * 0.8, 40, 0);
}

void wall_with_window(cairo_t* cr, double W, double H, RGBA wall, double x, double y, double w, double h, double r) {
    ground(cr, W, 0, H, wall);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);  // the window: see-through to the plane behind
    rrect(cr, x, y, w, h, r);
    cairo_fill(cr);
    // CLEAR would turn the frame and whatever is drawn later into more erasing, so the operator
    // has to go back first.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(cr, 10);
    set(cr, hex("#7f8c8d"));
    rrect(cr, x, y, w, h, r);
    cairo_stroke(cr);
}

void counter_front(cairo_t* cr, double W, double H, double top, RGBA c0, RGBA c1, RGBA edge) {
    // top is a height measured up from the bottom: H = 600 and top = 200 fill y 400 to 600, with
    // the edge strip over the first 26.
    vgrad(cr, H - top, H, c0, c1);
    cairo_rectangle(cr, 0, H - top, W, top);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, H - top, W, 26);
    set(cr, edge);
    cairo_fill(cr);
}

}  // namespace velorin::assetgen
