#include "draw_util.hpp"

#include <cstdlib>

namespace velorin::assetgen {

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
    return hex(p[((i % n) + n) % n]);
}

RGBA mix(RGBA a, RGBA b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void set(cairo_t* cr, RGBA c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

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
    double x = cx - ext.x_advance / 2, y = cy - (ext.y_bearing + ext.height / 2);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (outline.a > 0) {
        set(cr, outline);
        cairo_set_line_width(cr, std::max(1.5, size / 6));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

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

}  // namespace velorin::assetgen
