// The pictures of the stand-in pack: one drawing per SHAPE of the manifest.
// Cairo's y axis points down; positions taken from the scene layouts (y up,
// from the picture's lower-left corner) are flipped with P::Y.
#include "draw.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "draw_util.hpp"

namespace velorin::assetgen {

namespace {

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
std::map<std::string, Fn>& shapes() {
    static std::map<std::string, Fn> m;
    return m;
}
struct Reg {
    Reg(const char* name, Fn f) { shapes()[name] = std::move(f); }
};
#define SHAPE(name) \
    static void shape_##name(P& p); \
    static Reg reg_##name(#name, shape_##name); \
    static void shape_##name(P& p)

std::mt19937 rng_for(const Entry& e) {
    std::seed_seq seq(e.name.begin(), e.name.end());
    return std::mt19937(seq);
}
double urand(std::mt19937& g, double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }

// ----- generic pieces -------------------------------------------------------

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, std::mt19937& g, int n = 9, double wob = 0.25) {
    std::vector<double> r(n);
    for (auto& v : r) v = 1 + urand(g, -wob, wob);
    cairo_new_sub_path(cr);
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

}  // namespace

std::string short_label(const std::string& file) {
    std::string s = file.substr(0, file.rfind('.'));
    static const char* pre[] = {"CLDRNKV_", "CLDRNK_", "ICRMV_", "SNDWV_", "PLNV_", "CBNV_", "ODCV_", "MLS_", "IC_W_",
                                "CL_", "ID_", "IC_", "CA_", "DV_", "MV_", "PV_", "CC_", "WC_", "MS_", "LS_", "LD_", "BT_", "LC_"};
    for (const char* p : pre) {
        std::string ps(p);
        if (s.rfind(ps, 0) == 0 && s.size() > ps.size()) { s = s.substr(ps.size()); break; }
    }
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

namespace {

// ----- UI ------------------------------------------------------------------

SHAPE(solid) {
    set(p.cr, p.c);
    cairo_paint(p.cr);
}

SHAPE(button) {
    double r = p.m() / 2 * 0.96;
    round_button(p.cr, p.W / 2, p.H / 2, r, p.c);
    symbol(p.cr, p.s("sym", "text"), p.W / 2, p.H / 2 - (p.e.has("label") && p.s("label") != "-" ? r * 0.12 : 0), r * 0.7, p.s("text", "?"));
}

SHAPE(toggle) {
    bool on = p.n("on") != 0;
    RGBA c = on ? hex("#2ecc71") : hex("#95a5a6");
    rrect(p.cr, 4, 4, p.W - 8, p.H - 8, p.H / 2);
    fill_line(p.cr, c, 4, kWhite);
    double r = p.H / 2 - 10;
    double x = on ? p.W - 8 - r - 4 : 8 + r + 4;
    circle(p.cr, x, p.H / 2, r);
    fill_line(p.cr, kWhite, 2, darker(c));
    text(p.cr, on ? "ON" : "OFF", on ? p.W * 0.36 : p.W * 0.64, p.H / 2, p.H * 0.32, kWhite, {0, 0, 0, 0.4});
}

SHAPE(panel) {
    cairo_t* cr = p.cr;
    double b = std::max(8.0, p.m() * 0.04);
    rrect(cr, b, b, p.W - 2 * b, p.H - 2 * b, p.m() * 0.08);
    set(cr, {0, 0, 0, 0.3});
    cairo_fill(cr);
    rrect(cr, b * 0.5, b * 0.3, p.W - 2 * b, p.H - 2 * b, p.m() * 0.08);
    vgrad(cr, 0, p.H, lighter(p.c, 0.25), p.c);
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, b * 0.7);
    cairo_stroke(cr);
    std::string title = p.s("title", "-");
    double head = title != "-" ? p.m() * 0.14 : 0;  // title strip below the top border
    double tcy = b * 2.2 + p.m() * 0.07, tsize = title != "-" ? std::min(p.m() * 0.1, p.W / (title.size() * 0.75 + 1)) : 0;
    if (title != "-" && p.e.has("title_above")) {
        // Children reach up to y title_above: the title fits in the band above them, or they would cover it.
        double top = b * 0.65, bottom = p.Y(p.n("title_above")) - b * 0.3;
        tcy = (top + bottom) / 2;
        tsize = std::min(tsize, (bottom - top) * 0.8);
        head = bottom - b * 2.2;
    }
    // inner area
    rrect(cr, b * 2.2, b * 2.2 + head, p.W - b * 4.4, p.H - b * 4.4 - head, p.m() * 0.05);
    set(cr, alpha(lighter(p.c, 0.75), 0.9));
    cairo_fill(cr);
    if (title != "-") text(cr, title, p.W / 2, tcy, tsize, kWhite, darker(p.c, 0.5));
    // row captions (settings popup): caption at the left of each toggle row
    std::string rows = p.s("rows");
    size_t pos = 0;
    while (!rows.empty() && pos < rows.size()) {
        size_t comma = rows.find(',', pos);
        std::string it = rows.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        auto colon = it.find(':');
        if (colon != std::string::npos) {
            double y = std::atof(it.substr(colon + 1).c_str());
            text(cr, it.substr(0, colon), p.W * 0.36, p.Y(y), p.m() * 0.075, darker(p.c, 0.45), {0, 0, 0, 0});
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    int stars = int(p.n("stars"));
    for (int k = 0; k < stars; ++k) {
        double x = p.W / 2 + (k - 1) * p.W * 0.22, y = p.H * (k == 1 ? 0.26 : 0.3);
        star(cr, x, y, p.W * 0.09, p.W * 0.04, 5);
        fill_line(cr, hex("#f1c40f"), 4, hex("#b7950b"));
    }
    int slots = int(p.n("slots"));
    if (slots > 0) {  // tool panel: dim circles where the thumbnails wait
        static const double xs3[] = {127.15, 314.88, 508.59}, xs2[] = {220, 418};
        for (int k = 0; k < slots; ++k) {
            double x = ((slots == 3 ? xs3[k] : xs2[k]) - 320) / 0.6 + p.W / 2;
            circle(cr, x, p.H * 0.58, p.H * 0.33);
            set(cr, alpha(darker(p.c, 0.8), 0.5));
            cairo_fill(cr);
        }
    }
}

SHAPE(frame) {
    double b = p.n("border", std::max(8.0, p.m() * 0.07));
    cairo_t* cr = p.cr;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rrect(cr, 2, 2, p.W - 4, p.H - 4, b * 1.2);
    rrect(cr, b, b, p.W - 2 * b, p.H - 2 * b, b * 0.6);
    fill_line(cr, p.c, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int k = 0; k < 4; ++k) {  // bolts
        double x = k % 2 ? p.W - b / 2 : b / 2, y = k / 2 ? p.H - b / 2 : b / 2;
        circle(cr, x, y, b * 0.18);
        fill_line(cr, lighter(p.c), 1);
    }
}

SHAPE(badge) {
    rrect(p.cr, 3, 3, p.W - 6, p.H - 6, p.H * 0.3);
    fill_line(p.cr, p.c, 3, kWhite);
    text(p.cr, p.s("text", "AD"), p.W * 0.58, p.H / 2, p.H * 0.5, kWhite, darker(p.c));
    cairo_move_to(p.cr, p.W * 0.12, p.H * 0.3); cairo_line_to(p.cr, p.W * 0.3, p.H / 2); cairo_line_to(p.cr, p.W * 0.12, p.H * 0.7);
    cairo_close_path(p.cr);
    set(p.cr, kWhite);
    cairo_fill(p.cr);
}

SHAPE(hand) {
    cairo_t* cr = p.cr;
    RGBA skin = hex("#f5c89a");
    double fx = p.W * 0.6;  // fingertip at the top, 60 % across
    rrect(cr, fx - p.W * 0.1, 4, p.W * 0.2, p.H * 0.55, p.W * 0.1);  // index finger
    fill_line(cr, skin, 4, hex("#b07a4a"));
    rrect(cr, p.W * 0.15, p.H * 0.42, p.W * 0.72, p.H * 0.5, p.W * 0.2);  // fist
    fill_line(cr, skin, 4, hex("#b07a4a"));
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, p.W * (0.3 + 0.14 * k), p.H * 0.48);
        cairo_line_to(cr, p.W * (0.3 + 0.14 * k), p.H * 0.62);
    }
    rrect(cr, p.W * 0.05, p.H * 0.5, p.W * 0.22, p.H * 0.16, p.W * 0.08);  // thumb
    fill_line(cr, skin, 3, hex("#b07a4a"));
    rrect(cr, p.W * 0.22, p.H * 0.88, p.W * 0.58, p.H * 0.12 - 3, 6);  // cuff
    fill_line(cr, hex("#3498db"), 3);
}

SHAPE(ring) {
    cairo_t* cr = p.cr;
    double r = p.m() / 2;
    cairo_set_line_width(cr, r * 0.18);
    set(cr, hex("#ffffff"));
    circle(cr, p.W / 2, p.H / 2, r * 0.86);
    cairo_stroke(cr);
    set(cr, hex("#f39c12"));
    cairo_set_line_width(cr, r * 0.1);
    circle(cr, p.W / 2, p.H / 2, r * 0.86);
    cairo_stroke(cr);
    set(cr, alpha(hex("#f39c12"), 0.25));
    circle(cr, p.W / 2, p.H / 2, r * 0.75);
    cairo_fill(cr);
}

SHAPE(arrow) {
    cairo_t* cr = p.cr;
    double w = p.W, h = p.H;
    cairo_move_to(cr, w / 2, 3);
    cairo_line_to(cr, w - 3, h * 0.48);
    cairo_line_to(cr, w * 0.68, h * 0.48);
    cairo_line_to(cr, w * 0.68, h - 3);
    cairo_line_to(cr, w * 0.32, h - 3);
    cairo_line_to(cr, w * 0.32, h * 0.48);
    cairo_line_to(cr, 3, h * 0.48);
    cairo_close_path(cr);
    vgrad(cr, 0, h, hex("#ffe066"), hex("#ff8c1a"));
    cairo_fill_preserve(cr);
    set(cr, hex("#a04000"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

SHAPE(bar) {
    cairo_t* cr = p.cr;
    std::string part = p.s("part");
    if (part == "back") {
        rrect(cr, 3, 3, p.W - 6, p.H - 6, p.H / 2 - 3);
        fill_line(cr, hex("#2c3e50"), 5, kWhite);
        rrect(cr, 20, (p.H - 56) / 2, p.W - 40, 56, 28);  // groove where the fill sits
        set(cr, hex("#1b2631"));
        cairo_fill(cr);
    } else if (part == "fill") {
        rrect(cr, 1, 1, p.W - 2, p.H - 2, p.H / 2 - 1);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, p.W, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.3, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.98, 0.8, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.85, 0.4);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (double x = 20; x < p.W; x += 40) {  // stripes: the fill's growth is visible
            cairo_move_to(cr, x, 4); cairo_line_to(cr, x - 16, p.H - 4);
        }
        set(cr, {1, 1, 1, 0.35});
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    } else {  // marker: a small plane
        cairo_save(cr);
        cairo_translate(cr, p.W / 2, p.H / 2);
        ellipse(cr, 0, 0, p.W * 0.45, p.H * 0.16);
        fill_line(cr, kWhite, 3, hex("#2c3e50"));
        cairo_move_to(cr, -p.W * 0.05, 0); cairo_line_to(cr, -p.W * 0.2, -p.H * 0.45); cairo_line_to(cr, p.W * 0.05, -p.H * 0.45); cairo_line_to(cr, p.W * 0.15, 0);
        cairo_close_path(cr);
        fill_line(cr, hex("#e74c3c"), 2);
        cairo_move_to(cr, -p.W * 0.05, 0); cairo_line_to(cr, -p.W * 0.2, p.H * 0.45); cairo_line_to(cr, p.W * 0.05, p.H * 0.45); cairo_line_to(cr, p.W * 0.15, 0);
        cairo_close_path(cr);
        fill_line(cr, hex("#e74c3c"), 2);
        cairo_restore(cr);
    }
}

SHAPE(spinner) {
    cairo_t* cr = p.cr;
    double cx = p.W / 2, cy = p.H * 0.42, r = p.m() * 0.34;
    int n = 8;
    int lead = p.e.series_pos() * 2;  // the bright dot moves on each frame
    for (int k = 0; k < n; ++k) {
        double a = 2 * M_PI * k / n - M_PI / 2;
        int d = ((lead - k) % n + n) % n;
        double v = 1.0 - d / double(n);
        circle(cr, cx + r * cos(a), cy + r * sin(a), r * (0.14 + 0.1 * v));
        set(cr, mix(hex("#bdc3c7"), hex("#e67e22"), v));
        cairo_fill(cr);
    }
}

SHAPE(title) {
    cairo_t* cr = p.cr;
    rrect(cr, p.W * 0.04, p.H * 0.1, p.W * 0.92, p.H * 0.62, p.H * 0.2);
    fill_line(cr, hex("#1e90ff"), 10, kWhite);
    text(cr, p.s("text"), p.W / 2, p.H * 0.41, p.H * 0.38, hex("#ffd32a"), hex("#8a4b00"));
    rrect(cr, p.W * 0.3, p.H * 0.66, p.W * 0.4, p.H * 0.24, p.H * 0.1);
    fill_line(cr, hex("#ff6b6b"), 6, kWhite);
    text(cr, p.s("sub"), p.W / 2, p.H * 0.78, p.H * 0.14, kWhite, darker(hex("#ff6b6b")));
}

SHAPE(card) {
    cairo_t* cr = p.cr;
    RGBA c = palette(p.i + (p.e.has("num") ? 0 : 3));
    rrect(cr, 6, 6, p.W - 12, p.H - 12, p.m() * 0.12);
    fill_line(cr, c, 8, kWhite);
    rrect(cr, p.W * 0.1, p.H * 0.08, p.W * 0.8, p.H * 0.6, p.m() * 0.08);
    set(cr, lighter(c, 0.6));
    cairo_fill(cr);
    std::string num = p.s("num");
    if (!num.empty()) {
        text(cr, num, p.W / 2, p.H * 0.38, p.H * 0.38, kWhite, darker(c, 0.5));
    } else {
        std::string icon = p.s("icon");
        if (icon == "coin") {
            circle(cr, p.W / 2, p.H * 0.38, p.H * 0.2);
            fill_line(cr, hex("#f1c40f"), 6, hex("#b7950b"));
            text(cr, "$", p.W / 2, p.H * 0.38, p.H * 0.22, hex("#b7950b"), {0, 0, 0, 0});
        } else {
            cairo_save(cr);
            cairo_translate(cr, p.W / 2, p.H * 0.38);
            ellipse(cr, 0, 0, p.W * 0.3, p.H * 0.06);
            fill_line(cr, kWhite, 4, kInk);
            cairo_move_to(cr, -p.W * 0.02, 0); cairo_line_to(cr, -p.W * 0.12, -p.H * 0.2); cairo_line_to(cr, p.W * 0.05, -p.H * 0.2); cairo_line_to(cr, p.W * 0.12, 0);
            cairo_close_path(cr);
            fill_line(cr, hex("#3498db"), 3);
            cairo_restore(cr);
        }
    }
    text(cr, p.s("text"), p.W / 2, p.H * 0.82, p.H * 0.13, kWhite, darker(c, 0.5));
}

SHAPE(circle) {
    double r = p.m() / 2 - 3;
    circle(p.cr, p.W / 2, p.H / 2, r);
    fill_line(p.cr, p.c, std::max(3.0, r * 0.1), hex(p.s("ring", "#888888")));
}

SHAPE(glow) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, p.H);
    cairo_pattern_add_color_stop_rgba(g, 0, p.c.r, p.c.g, p.c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, p.c.r, p.c.g, p.c.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, p.c.r, p.c.g, p.c.b, 0);
    rrect(p.cr, 0, 0, p.W, p.H, p.H / 2);
    cairo_set_source(p.cr, g);
    cairo_fill(p.cr);
    cairo_pattern_destroy(g);
}

SHAPE(dummy) {
    cairo_set_line_width(p.cr, 3);
    double d[] = {8, 6};
    cairo_set_dash(p.cr, d, 2, 0);
    cairo_rectangle(p.cr, 2, 2, p.W - 4, p.H - 4);
    set(p.cr, {1, 1, 1, 0.25});
    cairo_fill_preserve(p.cr);
    set(p.cr, hex("#e74c3c"));
    cairo_stroke(p.cr);
}

SHAPE(counter) {
    cairo_t* cr = p.cr;
    rrect(cr, 4, 4, p.W - 8, p.H - 8, p.H * 0.3);
    fill_line(cr, hex("#2c3e50"), 5, hex("#f1c40f"));
    rrect(cr, p.W * 0.33, p.H * 0.16, p.W * 0.6, p.H * 0.68, p.H * 0.2);  // window for the label at (180, 53)
    set(cr, hex("#1b2631"));
    cairo_fill(cr);
    double cx = p.W * 0.15, cy = p.H / 2;
    if (p.s("icon") == "coin") {
        circle(cr, cx, cy, p.H * 0.3);
        fill_line(cr, hex("#f1c40f"), 4, hex("#b7950b"));
    } else {
        ellipse(cr, cx, cy, p.H * 0.1, p.H * 0.36);
        fill_line(cr, kWhite, 3, kInk);
        ellipse(cr, cx, cy, p.H * 0.38, p.H * 0.08);
        fill_line(cr, kWhite, 3, kInk);
    }
}

}  // namespace
}  // namespace velorin::assetgen

// ----- backgrounds ---------------------------------------------------------
namespace velorin::assetgen {
namespace {

void sky(cairo_t* cr, double W, double y0, double y1, RGBA top = hex("#4fb3ff"), RGBA bottom = hex("#cdefff")) {
    vgrad(cr, y0, y1, top, bottom);
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_fill(cr);
}

void cloud_at(cairo_t* cr, double x, double y, double s, double a = 0.9) {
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
    for (double wy = y + h * 0.15; wy < y + h - 20; wy += 34)
        for (double wx = x + 12; wx < x + w - 24; wx += 36) { cairo_rectangle(cr, wx, wy, 22, 18); }
    cairo_fill(cr);
}

void tower(cairo_t* cr, double x, double base, double h) {
    cairo_rectangle(cr, x - 14, base - h, 28, h);
    fill_line(cr, hex("#d0d3d4"), 3);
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
    cairo_set_dash(cr, nullptr, 0, 0);
}

void seat_side(cairo_t* cr, double x, double y, double w, double h, RGBA c) {
    rrect(cr, x, y, w, h * 0.75, w * 0.25);
    fill_line(cr, c, 3);
    rrect(cr, x - w * 0.1, y + h * 0.62, w * 1.2, h * 0.38, w * 0.2);
    fill_line(cr, darker(c, 0.85), 3);
}

void food_icon(cairo_t* cr, const std::string& type, double cx, double cy, double s, int n, bool empty, bool straw);

SHAPE(bg) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    std::string sc = p.s("scene");
    auto rng = rng_for(p.e);
    if (sc == "loading") {
        sky(cr, W, 0, H, hex("#2e86de"), hex("#a3d8ff"));
        for (int k = 0; k < 7; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 80, H * 0.6), urand(rng, 60, 130), 0.8);
        ground(cr, W, p.Y(260), H, hex("#7dcea0"));
        ground(cr, W, p.Y(170), p.Y(60), hex("#566573"));
        tarmac_lines(cr, W, p.Y(115), 40, 0);
        tower(cr, 520, p.Y(260), 300);
        building(cr, 40, p.Y(420), 360, 160, hex("#aab7b8"));
    } else if (sc == "sky") {
        sky(cr, W, 0, H, hex("#3c9df0"), hex("#d6f0ff"));
        set(cr, hex("#fff3b0"));
        circle(cr, 520, 150, 70);
        cairo_fill(cr);
    } else if (sc == "airport") {  // sky left transparent above y 820
        ground(cr, W, p.Y(820), p.Y(600), alpha(hex("#aeb6bf"), 1));
        building(cr, 20, p.Y(800), 420, 200, hex("#d5d8dc"));
        tower(cr, 540, p.Y(600), 200);
        ground(cr, W, p.Y(600), p.Y(380), hex("#5d6d7e"));  // road, cars at y 530 and 430
        tarmac_lines(cr, W, p.Y(490), 50, 0);
        ground(cr, W, p.Y(380), H, hex("#58d68d"));
        for (int k = 0; k < 10; ++k) { circle(cr, urand(rng, 0, W), p.Y(urand(rng, 30, 340)), urand(rng, 20, 45)); set(cr, hex("#28b463")); cairo_fill(cr); }
    } else if (sc == "apron") {  // 852 wide strips; dashes and poles show the scroll
        sky(cr, W, 0, p.Y(640));
        ground(cr, W, p.Y(700), p.Y(600), hex("#aab7b8"));
        building(cr, 0, p.Y(760), W, 140, hex("#d5d8dc"));
        ground(cr, W, p.Y(600), H, hex("#7f8c8d"));
        tarmac_lines(cr, W, p.Y(300), 60, 0);
        for (int k = 0; k < 3; ++k) {
            double x = 90 + k * 284;
            cairo_rectangle(cr, x, p.Y(640), 10, 90);
            fill_line(cr, hex("#f39c12"), 2);
        }
        set(cr, hex("#95a5a6"));
        cairo_rectangle(cr, 0, p.Y(560), W, 6);
        cairo_fill(cr);
    } else if (sc == "hall" || sc == "cafe1") {
        sky(cr, W, 0, H * 0.7);
        for (int k = 0; k < 4; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 60, 300), urand(rng, 40, 80));
        ground(cr, W, H * 0.7, H, hex("#85929e"));
        tarmac_lines(cr, W, H * 0.8, 40, 0);
    } else if (sc == "hallwall" || sc == "cafe2") {
        bool cafe = sc == "cafe2";
        ground(cr, W, 0, H, cafe ? hex("#f5cba7") : hex("#d6eaf8"));
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);  // the window: see-through to the plane behind
        if (cafe) rrect(cr, 15, p.Y(1000), 230, 190, 20);
        else rrect(cr, 330, p.Y(1040), 300, 260, 24);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, 10);
        set(cr, hex("#7f8c8d"));
        if (cafe) rrect(cr, 15, p.Y(1000), 230, 190, 20);
        else rrect(cr, 330, p.Y(1040), 300, 260, 24);
        cairo_stroke(cr);
        if (cafe) {  // menu board
            rrect(cr, 300, p.Y(1060), 300, 180, 16);
            fill_line(cr, hex("#2c3e50"), 6, hex("#a04000"));
            text(cr, "CAFE", 450, p.Y(1000), 50, hex("#f7dc6f"), {0, 0, 0, 0});
            text(cr, "MENU", 450, p.Y(930), 34, kWhite, {0, 0, 0, 0});
        } else {
            text(cr, "GATE 4", 160, p.Y(980), 40, hex("#1b4f72"), {0, 0, 0, 0});
        }
        ground(cr, W, p.Y(620), H, cafe ? hex("#d68910") : hex("#aab7b8"));
    } else if (sc == "desk" || sc == "cafe3") {  // counter front; see-through above it
        bool cafe = sc == "cafe3";
        double top = cafe ? 370 : 580;
        vgrad(cr, p.Y(top), H, cafe ? hex("#ca6f1e") : hex("#5d6d7e"), cafe ? hex("#873600") : hex("#2e4053"));
        cairo_rectangle(cr, 0, p.Y(top), W, top);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, p.Y(top), W, 26);
        set(cr, cafe ? hex("#f0b27a") : hex("#aeb6bf"));
        cairo_fill(cr);
        if (cafe) {  // two shelves and the foods at the counter places 1..5
            cairo_rectangle(cr, 0, p.Y(215), W, 14); set(cr, hex("#f0b27a")); cairo_fill(cr);
            struct { const char* type; double x, y; } foods[] = {{"burger", 564, 98}, {"donut", 308, 98}, {"croissant", 565, 274}, {"juice", 51, 98}, {"pizza", 51, 275}};
            for (auto& f : foods) food_icon(cr, f.type, f.x, p.Y(f.y), 100, 1, false, false);
        } else {
            text(cr, "CHECK-IN", W / 2, p.Y(40), 40, alpha(kWhite, 0.6), {0, 0, 0, 0});
        }
    } else if (sc == "outdoor") {
        sky(cr, W, 0, p.Y(520));
        for (int k = 0; k < 4; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 80, 380), urand(rng, 40, 90));
        building(cr, 10, p.Y(720), 300, 200, hex("#d5d8dc"));
        ground(cr, W, p.Y(520), H, hex("#7f8c8d"));
        tarmac_lines(cr, W, p.Y(300), 50, 0);
        ground(cr, W, p.Y(150), H, hex("#717d7e"));
    } else if (sc == "cabin") {
        ground(cr, W, 0, H, hex("#ebedef"));
        // aisle floor in perspective
        cairo_move_to(cr, 230, p.Y(760)); cairo_line_to(cr, 410, p.Y(760)); cairo_line_to(cr, 620, H); cairo_line_to(cr, 20, H); cairo_close_path(cr);
        fill_line(cr, hex("#5d6d7e"), 0);
        cairo_move_to(cr, 290, p.Y(760)); cairo_line_to(cr, 350, p.Y(760)); cairo_line_to(cr, 420, H); cairo_line_to(cr, 220, H); cairo_close_path(cr);
        fill_line(cr, hex("#c0392b"), 0);
        for (int k = 0; k < 4; ++k) {  // seat rows on both sides
            double y = p.Y(700 - k * 130), s = 0.6 + k * 0.25;
            seat_side(cr, 60 - k * 30, y, 120 * s, 130 * s, hex("#2e86c1"));
            seat_side(cr, 470 + k * 10, y, 120 * s, 130 * s, hex("#2e86c1"));
        }
        ground(cr, W, 0, p.Y(1000), hex("#d5d8dc"));
        for (int k = 0; k < 3; ++k) { rrect(cr, 80 + k * 180, p.Y(1080), 120, 50, 10); fill_line(cr, hex("#aab7b8"), 3); }
    } else if (sc == "cockpit") {  // windscreen see-through between y 640 and 860
        vgrad(cr, p.Y(640), H, hex("#34495e"), hex("#1b2631"));
        cairo_rectangle(cr, 0, p.Y(640), W, 640);
        cairo_fill(cr);
        ground(cr, W, 0, p.Y(860), hex("#2c3e50"));
        for (int k = 0; k < 6; ++k) {  // overhead panels, each with a row of little switches and a lamp
            rrect(cr, 40 + k * 95, p.Y(1080), 70, 120, 10);
            fill_line(cr, hex("#566573"), 3);
            for (int j = 0; j < 3; ++j) { rrect(cr, 50 + k * 95 + j * 18, p.Y(1040), 12, 26, 4); fill_line(cr, hex("#d5d8dc"), 0); }
            circle(cr, 75 + k * 95, p.Y(1000), 8);
            fill_line(cr, k % 2 ? hex("#2ecc71") : hex("#f4d03f"), 0);
        }
        cairo_move_to(cr, 300, p.Y(860)); cairo_line_to(cr, 340, p.Y(860)); cairo_line_to(cr, 330, p.Y(640)); cairo_line_to(cr, 310, p.Y(640)); cairo_close_path(cr);
        fill_line(cr, hex("#2c3e50"), 0);
        cairo_move_to(cr, 0, p.Y(860)); cairo_line_to(cr, 40, p.Y(860)); cairo_line_to(cr, 0, p.Y(640)); cairo_close_path(cr);
        cairo_move_to(cr, W, p.Y(860)); cairo_line_to(cr, W - 40, p.Y(860)); cairo_line_to(cr, W, p.Y(640)); cairo_close_path(cr);
        set(cr, hex("#2c3e50")); cairo_fill(cr);
        for (int k = 0; k < 12; ++k) {  // round dials with ticks and a needle
            double gx = 60 + (k % 6) * 105, gy = p.Y(k < 6 ? 380 : 150);
            circle(cr, gx, gy, 24);
            fill_line(cr, hex("#fdfefe"), 4, hex("#85c1e9"));
            set(cr, kInk);
            cairo_set_line_width(cr, 2);
            for (int t = 0; t < 8; ++t) {
                double a = M_PI * (0.75 + 1.5 * t / 7);
                cairo_move_to(cr, gx + 17 * cos(a), gy + 17 * sin(a));
                cairo_line_to(cr, gx + 21 * cos(a), gy + 21 * sin(a));
            }
            cairo_stroke(cr);
            double a = M_PI * (0.9 + 0.17 * k);
            cairo_move_to(cr, gx, gy);
            cairo_line_to(cr, gx + 16 * cos(a), gy + 16 * sin(a));
            set(cr, hex("#e74c3c"));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    } else if (sc == "runway") {  // sky above, runway below; each frame moves the centre line
        sky(cr, W, 0, p.Y(1300), hex("#1f77d0"), hex("#bfe3ff"));
        for (int k = 0; k < 6; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 60, 600), urand(rng, 60, 140));
        ground(cr, W, p.Y(1300), H, hex("#58d68d"));
        cairo_move_to(cr, W / 2 - 40, p.Y(1300)); cairo_line_to(cr, W / 2 + 40, p.Y(1300)); cairo_line_to(cr, W, H); cairo_line_to(cr, 0, H); cairo_close_path(cr);
        fill_line(cr, hex("#566573"), 0);
        double off = p.e.series_pos() * 60;
        for (double y = p.Y(1300) + off; y < H; y += 120) {
            double f = (y - p.Y(1300)) / (H - p.Y(1300));
            cairo_rectangle(cr, W / 2 - 4 - 16 * f, y, 8 + 32 * f, 40 + 40 * f);
        }
        set(cr, kWhite);
        cairo_fill(cr);
    } else if (sc == "planecabin") {  // seen from above
        ground(cr, W, 0, H, hex("#d6dbdf"));
        cairo_rectangle(cr, W / 2 - 60, 0, 120, H);
        set(cr, hex("#a93226"));
        cairo_fill(cr);
        for (double y = 60; y < H; y += 160) {
            rrect(cr, 4, y, 22, 70, 10); fill_line(cr, hex("#85c1e9"), 3, hex("#566573"));
            rrect(cr, W - 26, y, 22, 70, 10); fill_line(cr, hex("#85c1e9"), 3, hex("#566573"));
        }
        // the front wall above the first row: luggage bins either side, an exit sign over the aisle
        vgrad(cr, 0, 190, hex("#aeb6bf"), hex("#d5d8dc"));
        cairo_rectangle(cr, 0, 0, W, 190);
        cairo_fill(cr);
        for (int s = 0; s < 2; ++s) {
            rrect(cr, s ? W / 2 + 80 : 30, 40, W / 2 - 110, 110, 18);
            fill_line(cr, hex("#ecf0f1"), 4, hex("#85929e"));
            rrect(cr, (s ? W / 2 + 80 : 30) + (W / 2 - 110) / 2 - 30, 120, 60, 12, 6);
            set(cr, hex("#85929e")); cairo_fill(cr);
        }
        rrect(cr, W / 2 - 55, 60, 110, 50, 10);
        fill_line(cr, hex("#27ae60"), 3, hex("#1e8449"));
        text(cr, "EXIT", W / 2, 85, 30, kWhite, {0, 0, 0, 0});
        cairo_rectangle(cr, 0, 186, W, 8);
        set(cr, hex("#85929e")); cairo_fill(cr);
    } else if (sc == "kitchen") {
        ground(cr, W, 0, H, hex("#fdebd0"));
        set(cr, hex("#f5cba7"));
        cairo_set_line_width(cr, 3);
        for (double y = 0; y < p.Y(460); y += 64) { cairo_move_to(cr, 0, y); cairo_line_to(cr, W, y); }
        for (double x = 0; x < W; x += 64) { cairo_move_to(cr, x, 0); cairo_line_to(cr, x, p.Y(460)); }
        cairo_stroke(cr);
        vgrad(cr, p.Y(460), H, hex("#a9cce3"), hex("#5d6d7e"));
        cairo_rectangle(cr, 0, p.Y(460), W, 460);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, p.Y(460), W, 24); set(cr, hex("#d6eaf8")); cairo_fill(cr);
    } else if (sc == "dress" || sc == "makeup") {
        bool mk = sc == "makeup";
        vgrad(cr, 0, H, mk ? hex("#fadbd8") : hex("#e8daef"), mk ? hex("#f5b7b1") : hex("#d2b4de"));
        cairo_paint(cr);
        for (double x = 0; x < W; x += 80) { cairo_rectangle(cr, x, 0, 40, p.Y(200)); }
        set(cr, {1, 1, 1, 0.18});
        cairo_fill(cr);
        ground(cr, W, p.Y(200), H, mk ? hex("#c39bd3") : hex("#a569bd"));
        rrect(cr, mk ? 90 : 250, p.Y(mk ? 1000 : 1050), mk ? 420 : 330, mk ? 700 : 820, 160);
        fill_line(cr, alpha(hex("#d6eaf8"), 0.7), 12, hex("#f7dc6f"));
    } else if (sc == "parking") {  // top view: four stand areas, runway up the middle
        ground(cr, W, 0, H, hex("#52be80"));
        cairo_rectangle(cr, 240, 0, 160, H); set(cr, hex("#566573")); cairo_fill(cr);
        set(cr, kWhite);
        double d[] = {50, 40};
        cairo_set_dash(cr, d, 2, 0);
        cairo_set_line_width(cr, 8);
        cairo_move_to(cr, 320, 0); cairo_line_to(cr, 320, H); cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        struct { double x, y; const char* c; } area[] = {{119, 344, "#e74c3c"}, {119, 766, "#3498db"}, {530, 766, "#2ecc71"}, {530, 344, "#f1c40f"}};
        for (int k = 0; k < 4; ++k) {
            rrect(cr, area[k].x - 110, p.Y(area[k].y + 170), 220, 340, 20);
            fill_line(cr, alpha(hex("#7f8c8d"), 1), 8, hex(area[k].c));
            text(cr, std::to_string(k + 1), area[k].x, p.Y(area[k].y), 60, alpha(hex(area[k].c), 0.8), {0, 0, 0, 0});
        }
        static const double stands[16][2] = {{72, 244}, {66, 96}, {169, 184}, {167, 50}, {59, 653}, {62, 505}, {170, 623}, {168, 475},
                                             {568, 665}, {569, 520}, {472, 617}, {477, 471}, {571, 248}, {569, 106}, {481, 184}, {479, 45}};
        for (int k = 0; k < 16; ++k) {  // the parked planes come to rest 200 above their stand
            circle(cr, stands[k][0], p.Y(stands[k][1] + 200), 34);
            set(cr, alpha(hex(area[k / 4].c), 0.5));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    } else if (sc == "coinsky") {  // seamless vertically: everything is drawn at y and y +- H
        vgrad(cr, 0, H, hex("#5dade2"), hex("#5dade2"));
        cairo_paint(cr);
        for (int k = 0; k < 9; ++k) {
            double x = urand(rng, 0, W), y = urand(rng, 0, H), s = urand(rng, 70, 160);
            for (int d = -1; d <= 1; ++d) cloud_at(cr, x, y + d * H, s, 0.85);
        }
        for (int k = 0; k < 5; ++k) {
            double x = urand(rng, 0, W), y = urand(rng, 0, H);
            const std::mt19937 form = rng;  // every copy the same shape, or the tiles do not meet
            rng.discard(64);
            for (int d = -1; d <= 1; ++d) {  // little islands in the sea below: sand, then grass
                auto g = form;
                blob(cr, x, y + d * H, 74, 52, g);
                set(cr, hex("#f7dc6f")); cairo_fill(cr);
                g = form;
                blob(cr, x, y + d * H, 60, 40, g);
                set(cr, hex("#58d68d")); cairo_fill(cr);
            }
        }
    } else {
        set(cr, p.c);
        cairo_paint(cr);
    }
    text(cr, short_label(p.e.name), W - 10 - text_width(cr, short_label(p.e.name), 16) / 2, H - 14, 16, alpha(kWhite, 0.8), {0, 0, 0, 0.5});
}

SHAPE(cloud) {
    cloud_at(p.cr, p.W / 2, p.H * 0.5, p.H * 0.65, 0.95);
}

}  // namespace
}  // namespace velorin::assetgen

// ----- vehicles, planes, people --------------------------------------------
namespace velorin::assetgen {
namespace {

void wheel_at(cairo_t* cr, double cx, double cy, double r, double rot) {
    circle(cr, cx, cy, r);
    fill_line(cr, hex("#1c2833"), 2);
    circle(cr, cx, cy, r * 0.55);
    fill_line(cr, hex("#bdc3c7"), 2);
    set(cr, hex("#566573"));
    cairo_set_line_width(cr, r * 0.12);
    for (int k = 0; k < 3; ++k) {  // spokes: a turn is visible
        double a = rot + k * 2 * M_PI / 3;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.5 * cos(a), cy + r * 0.5 * sin(a));
    }
    cairo_stroke(cr);
    circle(cr, cx, cy, r * 0.12);
    set(cr, hex("#e74c3c"));
    cairo_fill(cr);
}

SHAPE(wheel) { wheel_at(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 2, 0); }

SHAPE(tyre) {  // 1 full, 2 half flat, 3 flat
    double f = 1 - 0.22 * (p.i - 1);
    cairo_save(p.cr);
    cairo_translate(p.cr, p.W / 2, p.H - (p.H / 2 - 2) * f);
    cairo_scale(p.cr, 1 + (1 - f) * 0.2, f);
    wheel_at(p.cr, 0, 0, p.m() / 2 - 4, 0.3);
    cairo_restore(p.cr);
}

void plane_side(cairo_t* cr, double W, double H, RGBA body, RGBA stripe, bool door) {
    // nose to the right
    double cy = H * 0.55, r = H * 0.2;
    cairo_move_to(cr, W * 0.06, cy - r * 0.6);
    cairo_line_to(cr, W * 0.82, cy - r);
    cairo_curve_to(cr, W * 0.97, cy - r, W * 0.99, cy + r * 0.3, W * 0.9, cy + r);
    cairo_line_to(cr, W * 0.12, cy + r);
    cairo_close_path(cr);
    fill_line(cr, body, 3, hex("#5d6d7e"));
    cairo_move_to(cr, W * 0.05, cy - r * 0.5); cairo_line_to(cr, W * 0.02, H * 0.06); cairo_line_to(cr, W * 0.13, H * 0.06); cairo_line_to(cr, W * 0.24, cy - r * 0.8);
    cairo_close_path(cr);
    fill_line(cr, stripe, 3);  // tail fin
    cairo_rectangle(cr, W * 0.12, cy + r * 0.2, W * 0.75, r * 0.25);
    set(cr, stripe);
    cairo_fill(cr);
    cairo_move_to(cr, W * 0.36, cy + r * 0.3); cairo_line_to(cr, W * 0.6, cy + r * 0.3); cairo_line_to(cr, W * 0.44, H * 0.97); cairo_line_to(cr, W * 0.36, H * 0.97);
    cairo_close_path(cr);
    fill_line(cr, darker(body, 0.85), 3, hex("#5d6d7e"));  // wing
    set(cr, hex("#5dade2"));
    for (double x = W * 0.22; x < W * 0.8; x += std::max(14.0, W * 0.045)) circle(cr, x, cy - r * 0.3, std::max(3.0, r * 0.17));
    cairo_fill(cr);
    cairo_move_to(cr, W * 0.86, cy - r * 0.7); cairo_line_to(cr, W * 0.93, cy - r * 0.55); cairo_line_to(cr, W * 0.93, cy - r * 0.2); cairo_line_to(cr, W * 0.86, cy - r * 0.2);
    cairo_close_path(cr);
    fill_line(cr, hex("#2e4053"), 2);  // cockpit
    if (door) {
        rrect(cr, W * 0.655, cy - r * 0.55, W * 0.06, r * 1.3, 6);
        set(cr, {0, 0, 0, 0.35});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void plane_top(cairo_t* cr, double cx, double cy, double s, RGBA c) {  // nose up
    ellipse(cr, cx, cy, s * 0.1, s * 0.46);
    fill_line(cr, kWhite, 3, kInk);
    cairo_move_to(cr, cx - s * 0.48, cy + s * 0.06); cairo_line_to(cr, cx, cy - s * 0.16); cairo_line_to(cr, cx + s * 0.48, cy + s * 0.06); cairo_line_to(cr, cx, cy + s * 0.04);
    cairo_close_path(cr);
    fill_line(cr, c, 3);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.42); cairo_line_to(cr, cx, cy + s * 0.3); cairo_line_to(cr, cx + s * 0.2, cy + s * 0.42);
    cairo_close_path(cr);
    fill_line(cr, c, 3);
    ellipse(cr, cx, cy - s * 0.34, s * 0.05, s * 0.06);
    set(cr, hex("#2e4053"));
    cairo_fill(cr);
}

SHAPE(plane) {
    if (p.s("view") == "top") {
        static const char* kc[] = {"#e74c3c", "#3498db", "#2ecc71", "#f1c40f"};
        int k = std::clamp(int(p.n("kind", 1)), 1, 4);
        if (p.n("fly") != 0) {  // flying: a soft shadow below
            ellipse(p.cr, p.W / 2 + 8, p.H / 2 + 10, p.W * 0.4, p.H * 0.12);
            set(p.cr, {0, 0, 0, 0.2});
            cairo_fill(p.cr);
        }
        plane_top(p.cr, p.W / 2, p.H / 2, p.m() * 0.98, hex(kc[k - 1]));
        text(p.cr, std::to_string(k), p.W / 2, p.H * 0.62, p.H * 0.18, kWhite, kInk);
    } else {
        plane_side(p.cr, p.W, p.H, p.c, hex(p.s("color2", "#3498db")), p.n("door") != 0);
    }
}

SHAPE(planebody) {  // exterior scene: 900 x 600, anchor (0.6, 0); see the manifest
    cairo_t* cr = p.cr;
    auto X = [](double sx) { return (sx - 375.47) / 0.6 + 540; };
    auto YU = [&](double sy) { return p.Y((sy - 412.69) / 0.6); };
    RGBA body = hex("#f4f6f7"), line = hex("#5d6d7e"), blue = hex("#2e86de");
    // gear legs down to the tyres
    cairo_set_line_width(cr, 14);
    set(cr, hex("#566573"));
    cairo_move_to(cr, X(515), YU(470)); cairo_line_to(cr, X(515), YU(425));
    cairo_move_to(cr, X(235), YU(470)); cairo_line_to(cr, X(235), YU(428));
    cairo_stroke(cr);
    // tail fin on the left, up to y 760
    cairo_move_to(cr, X(70), YU(560)); cairo_line_to(cr, X(60), YU(765)); cairo_line_to(cr, X(130), YU(765)); cairo_line_to(cr, X(200), YU(590));
    cairo_close_path(cr);
    fill_line(cr, blue, 4);
    // fuselage y 470..615, nose right
    cairo_move_to(cr, X(56), YU(560));
    cairo_curve_to(cr, X(60), YU(610), X(90), YU(615), X(140), YU(615));
    cairo_line_to(cr, X(520), YU(615));
    cairo_curve_to(cr, X(585), YU(612), X(592), YU(520), X(560), YU(478));
    cairo_line_to(cr, X(150), YU(470));
    cairo_curve_to(cr, X(100), YU(480), X(60), YU(520), X(56), YU(560));
    cairo_close_path(cr);
    fill_line(cr, body, 4, line);
    cairo_rectangle(cr, X(110), YU(500), X(560) - X(110), 14);
    set(cr, blue);
    cairo_fill(cr);
    set(cr, hex("#5dade2"));
    for (double x = 150; x < 520; x += 28) circle(cr, X(x), YU(585), 9);
    cairo_fill(cr);
    cairo_move_to(cr, X(540), YU(600)); cairo_line_to(cr, X(572), YU(590)); cairo_line_to(cr, X(575), YU(565)); cairo_line_to(cr, X(540), YU(565));
    cairo_close_path(cr);
    fill_line(cr, hex("#2e4053"), 2);
    // wing and engine under it (engine fan at (334.51, 448.53))
    cairo_move_to(cr, X(230), YU(520)); cairo_line_to(cr, X(420), YU(520)); cairo_line_to(cr, X(300), YU(455)); cairo_line_to(cr, X(250), YU(455));
    cairo_close_path(cr);
    fill_line(cr, hex("#d5d8dc"), 3, line);
    rrect(cr, X(300), YU(472), X(375) - X(300), YU(424) - YU(472), 30);
    fill_line(cr, hex("#aab7b8"), 3, line);
    text(cr, "VELORIN", X(330), YU(540), 34, blue, {0, 0, 0, 0});
}

SHAPE(shadow) {
    ellipse(p.cr, p.W / 2, p.H / 2, p.W / 2 - 4, p.H / 2 - 4);
    cairo_pattern_t* g = cairo_pattern_create_radial(p.W / 2, p.H / 2, 0, p.W / 2, p.H / 2, p.W / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(p.cr, g);
    cairo_fill(p.cr);
    cairo_pattern_destroy(g);
}

SHAPE(vehicle) {
    cairo_t* cr = p.cr;
    std::string type = p.s("type");
    double W = p.W, H = p.H;
    if (type == "jeep_front" || type == "jeep_back") {
        // bed on the left (x 40..420), cab on the right; wheels at (186,12), (680,12)
        if (type == "jeep_back") {
            rrect(cr, 40, p.Y(300), 400, 170, 16);  // far wall of the bed
            fill_line(cr, p.c, 4);
            return;
        }
        cairo_move_to(cr, 440, p.Y(140)); cairo_line_to(cr, 440, p.Y(330)); cairo_line_to(cr, 560, p.Y(420)); cairo_line_to(cr, 720, p.Y(420));
        cairo_line_to(cr, 770, p.Y(260)); cairo_line_to(cr, 795, p.Y(240)); cairo_line_to(cr, 795, p.Y(60)); cairo_line_to(cr, 440, p.Y(60));
        cairo_close_path(cr);
        fill_line(cr, p.c, 5);  // cab
        cairo_move_to(cr, 480, p.Y(320)); cairo_line_to(cr, 570, p.Y(395)); cairo_line_to(cr, 700, p.Y(395)); cairo_line_to(cr, 740, p.Y(270)); cairo_line_to(cr, 480, p.Y(270));
        cairo_close_path(cr);
        fill_line(cr, hex("#aed6f1"), 3, hex("#1b4f72"));
        rrect(cr, 20, p.Y(170), 440, 120, 14);  // near wall of the bed: hides the bags' lower half
        fill_line(cr, lighter(p.c, 0.15), 5);
        cairo_rectangle(cr, 20, p.Y(80), 775, 30);
        set(cr, hex("#34495e"));
        cairo_fill(cr);
        text(cr, "CARGO", 240, p.Y(110), 44, kWhite, darker(p.c));
        circle(cr, 780, p.Y(200), 14);
        set(cr, hex("#f9e79f"));
        cairo_fill(cr);
        return;
    }
    // car / bus; wheels are children at the given points
    auto wh = p.e.nums("wheels");
    double top = type == "bus" ? p.Y(H - 10) : p.Y(H * 0.92);
    if (type == "bus") {
        rrect(cr, 8, top, W - 16, p.Y(40) - top, 30);
        fill_line(cr, p.c, 5);
        for (double x = 60; x < W - 120; x += 100) { rrect(cr, x, top + 30, 80, 70, 10); fill_line(cr, hex("#aed6f1"), 3, hex("#1b4f72")); }
        text(cr, "AIRPORT", W / 2, p.Y(120), 40, kWhite, darker(p.c));
    } else {
        rrect(cr, 8, p.Y(170), W - 16, 120, 36);
        fill_line(cr, p.c, 5);
        cairo_move_to(cr, W * 0.25, p.Y(170)); cairo_line_to(cr, W * 0.35, top); cairo_line_to(cr, W * 0.7, top); cairo_line_to(cr, W * 0.82, p.Y(170));
        cairo_close_path(cr);
        fill_line(cr, p.c, 5);
        cairo_move_to(cr, W * 0.3, p.Y(175)); cairo_line_to(cr, W * 0.37, top + 18); cairo_line_to(cr, W * 0.68, top + 18); cairo_line_to(cr, W * 0.76, p.Y(175));
        cairo_close_path(cr);
        fill_line(cr, hex("#aed6f1"), 3, hex("#1b4f72"));
    }
    for (size_t k = 0; k + 1 < wh.size(); k += 2) {  // wheel arches
        circle(cr, wh[k], p.Y(wh[k + 1]), 58);
        set(cr, hex("#1c2833"));
        cairo_fill(cr);
    }
}

SHAPE(loader) {
    // Belt loader seen from behind: the wheels (children of the strip) stand at
    // its left and right, the belt runs from its foot at the bottom, where the
    // bags are dropped, away from the viewer up to the cargo door. Positions
    // come from the manifest (y up); frame 2 moves the belt's cleats by half a step.
    cairo_t* cr = p.cr;
    double W = p.W;
    auto foot = p.e.nums("foot"), top = p.e.nums("top");  // x, y, belt width
    if (foot.size() < 3 || top.size() < 3) {
        foot = {W / 2, 20, 190};
        top = {W / 2, p.H * 0.65, 84};
    }
    double deck = p.n("deck", p.H * 0.35);  // wheel axle height
    RGBA yellow = hex("#f5b041"), dark = hex("#2c3e50");
    // chassis rear, behind the wheels' upper half
    rrect(cr, 18, p.Y(deck + 150), W - 36, 180, 22);
    fill_line(cr, yellow, 4);
    cairo_rectangle(cr, 18, p.Y(deck + 5), W - 36, 26);
    set(cr, darker(yellow, 0.6));
    cairo_fill(cr);
    for (int s = 0; s < 2; ++s) {  // tail lights
        rrect(cr, s ? W - 78 : 38, p.Y(deck + 120), 40, 28, 6);
        fill_line(cr, hex("#e74c3c"), 2);
    }
    rrect(cr, 60, p.Y(deck + 250), 150, 110, 14);  // cab, further away
    fill_line(cr, darker(yellow, 0.9), 4);
    rrect(cr, 76, p.Y(deck + 235), 118, 56, 8);
    fill_line(cr, hex("#aed6f1"), 2, hex("#1b4f72"));
    // the belt: wide near the viewer, narrow at the door
    auto edge = [&](double f, int side) {
        double x = foot[0] + (top[0] - foot[0]) * f, hw = (foot[2] + (top[2] - foot[2]) * f) / 2;
        return std::pair<double, double>{x + side * hw, p.Y(foot[1] + (top[1] - foot[1]) * f)};
    };
    auto quad = [&](double grow0, double grow1) {
        auto a = edge(0, -1), b = edge(1, -1), c = edge(1, 1), d = edge(0, 1);
        cairo_move_to(cr, a.first - grow0, a.second); cairo_line_to(cr, b.first - grow1, b.second);
        cairo_line_to(cr, c.first + grow1, c.second); cairo_line_to(cr, d.first + grow0, d.second);
        cairo_close_path(cr);
    };
    quad(16, 8);  // side rails
    fill_line(cr, hex("#d68910"), 3);
    quad(0, 0);
    fill_line(cr, dark, 3, hex("#17202a"));
    set(cr, hex("#7f8c8d"));
    const int n = 12;
    double off = p.e.series_pos() * 0.5;
    for (int k = 0; k < n; ++k) {  // cleats, closer together towards the door
        double f = 1 - std::pow(1 - (k + off) / n, 1.6);
        auto l = edge(f, -1), r = edge(f, 1);
        cairo_set_line_width(cr, 7 - 4 * f);
        cairo_move_to(cr, l.first + 4, l.second);
        cairo_line_to(cr, r.first - 4, r.second);
        cairo_stroke(cr);
    }
    ellipse(cr, foot[0], p.Y(foot[1]), foot[2] / 2 + 16, 14);  // roller at the foot
    fill_line(cr, hex("#566573"), 3, hex("#17202a"));
}

SHAPE(bag) {
    cairo_t* cr = p.cr;
    RGBA c = p.e.has("color") ? p.c : palette(p.i * 5 + 1);
    double W = p.W, H = p.H;
    cairo_set_line_width(cr, std::max(6.0, W * 0.05));
    set(cr, darker(c, 0.5));
    rrect(cr, W * 0.34, H * 0.04, W * 0.32, H * 0.3, W * 0.08);  // handle
    cairo_stroke(cr);
    rrect(cr, W * 0.06, H * 0.2, W * 0.88, H * 0.72, W * 0.1);
    fill_line(cr, c, std::max(3.0, W * 0.02));
    set(cr, darker(c, 0.75));
    cairo_rectangle(cr, W * 0.26, H * 0.2, W * 0.07, H * 0.72);
    cairo_rectangle(cr, W * 0.67, H * 0.2, W * 0.07, H * 0.72);
    cairo_fill(cr);
    rrect(cr, W * 0.4, H * 0.48, W * 0.2, H * 0.14, 4);  // tag
    fill_line(cr, kWhite, 2, kInk);
    text(cr, std::to_string(p.i), W / 2, H * 0.55, H * 0.12, kInk, {0, 0, 0, 0});
}

// One eye white of a passenger w pixels wide: eye part 1 draws it and the
// passenger's picture cuts the same shape out, so the two always match.
// (cx, cy) is the point between the eyes; side -1 is the left eye, +1 the right;
// inset shrinks the shape by that many pixels all round.
void eye_white(cairo_t* cr, double cx, double cy, double w, int side, double inset = 0) {
    double r = w * 0.085;
    ellipse(cr, cx + side * w * 0.14, cy, r - inset, r * 1.15 - inset);
}

SHAPE(person) {
    cairo_t* cr = p.cr;
    auto eye = p.e.nums("eye");
    double ex = eye.size() > 1 ? eye[0] : p.W / 2, ey = eye.size() > 1 ? p.Y(eye[1]) : p.H * 0.2;
    double W = p.W, H = p.H;
    double r = W * 0.3;  // head
    RGBA skin = mix(hex("#f5cba7"), hex("#a0522d"), (p.i * 37 % 10) / 14.0);
    RGBA c = p.c;
    double shoulder = ey + r * 1.25;
    // legs and body
    rrect(cr, W * 0.28, H * 0.62, W * 0.18, H * 0.37, W * 0.06);
    rrect(cr, W * 0.54, H * 0.62, W * 0.18, H * 0.37, W * 0.06);
    fill_line(cr, hex("#2c3e50"), 3);
    rrect(cr, W * 0.12, shoulder, W * 0.76, H * 0.66 - shoulder, W * 0.18);
    fill_line(cr, c, 3);
    rrect(cr, W * 0.02, shoulder + 10, W * 0.16, (H * 0.6 - shoulder) * 0.9, W * 0.08);  // arms
    rrect(cr, W * 0.82, shoulder + 10, W * 0.16, (H * 0.6 - shoulder) * 0.9, W * 0.08);
    fill_line(cr, darker(c, 0.85), 3);
    circle(cr, W * 0.1, shoulder + (H * 0.6 - shoulder) * 0.95, W * 0.08);
    circle(cr, W * 0.9, shoulder + (H * 0.6 - shoulder) * 0.95, W * 0.08);
    fill_line(cr, skin, 2);
    // head around the eyes
    circle(cr, ex, ey + r * 0.15, r);
    fill_line(cr, skin, 3, darker(skin, 0.6));
    RGBA hair = (p.i % 3 == 0) ? hex("#f4d03f") : (p.i % 3 == 1 ? hex("#5b2c0f") : hex("#1c2833"));
    cairo_save(cr);
    circle(cr, ex, ey + r * 0.15, r * 1.02);
    cairo_clip(cr);
    cairo_rectangle(cr, ex - r * 1.1, ey - r * 1.2, r * 2.2, r * 0.95);
    set(cr, hair);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(2.0, W * 0.02));
    set(cr, hex("#922b21"));
    cairo_arc(cr, ex, ey + r * 0.4, r * 0.35, 0.2 * M_PI, 0.8 * M_PI);  // smile
    cairo_stroke(cr);
    if (p.n("kid") != 0) { star(cr, ex + r * 0.8, ey - r * 0.7, r * 0.35, r * 0.15, 5); fill_line(cr, hex("#f1c40f"), 2); }
    text(cr, std::to_string(p.i), W / 2, (shoulder + H * 0.62) / 2, std::min(W * 0.3, 60.0), kWhite, darker(c));
    if (p.n("eyeholes") != 0) {
        // Where the eye whites and pupils draw behind the body, they show through holes of
        // part 1's shape, a little inside its edge so that no sliver of background shows.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (int s = -1; s <= 1; s += 2) eye_white(cr, ex, ey, W, s, 0.75);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

SHAPE(eyes) {  // parts of a passenger's face, centred on their own position
    cairo_t* cr = p.cr;
    int part = int(p.n("part", 1));
    double w = p.n("w", p.W / 0.55);  // passenger width
    double dx = w * 0.14, r = w * 0.085, cx = p.W / 2, cy = p.H / 2;
    if (part == 1) {
        for (int s = -1; s <= 1; s += 2) {  // the rim stays inside the shape, so all of it shows through the hole
            eye_white(cr, cx, cy, w, s);
            set(cr, kInk);
            cairo_fill(cr);
            eye_white(cr, cx, cy, w, s, 2);
            set(cr, kWhite);
            cairo_fill(cr);
        }
    } else if (part == 2) {
        for (int s = -1; s <= 1; s += 2) { circle(cr, cx + s * dx + r * 0.15, cy + r * 0.1, r * 0.55); set(cr, hex("#1b2631")); cairo_fill(cr); }
    } else if (part == 3) {  // closed lids (blink)
        int who = int(p.n("who", p.i));
        RGBA skin = mix(hex("#f5cba7"), hex("#a0522d"), (who * 37 % 10) / 14.0);
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, cx + s * dx, cy, r * 1.15, r * 1.3);
            fill_line(cr, skin, 0);
            cairo_set_line_width(cr, std::max(2.0, r * 0.3));
            set(cr, kInk);
            cairo_arc(cr, cx + s * dx, cy - r * 0.3, r * 0.9, 0.15 * M_PI, 0.85 * M_PI);
            cairo_stroke(cr);
        }
    } else if (part == 4) {  // glasses over the open eyes
        cairo_set_line_width(cr, 4);
        set(cr, hex("#1b2631"));
        for (int s = -1; s <= 1; s += 2) { circle(cr, cx + s * dx, cy, r * 1.35); cairo_stroke(cr); }
        cairo_move_to(cr, cx - dx + r * 1.35, cy); cairo_line_to(cr, cx + dx - r * 1.35, cy); cairo_stroke(cr);
    } else {  // bow tie
        cairo_move_to(cr, cx, cy); cairo_line_to(cr, 4, 4); cairo_line_to(cr, 4, p.H - 4); cairo_close_path(cr);
        cairo_move_to(cr, cx, cy); cairo_line_to(cr, p.W - 4, 4); cairo_line_to(cr, p.W - 4, p.H - 4); cairo_close_path(cr);
        fill_line(cr, hex("#c0392b"), 3);
        circle(cr, cx, cy, p.H * 0.18);
        fill_line(cr, hex("#922b21"), 2);
    }
}

SHAPE(bubble) {  // thought bubble, tail at the lower left (anchor 0.1..0.25, 0)
    cairo_t* cr = p.cr;
    double W = p.W, H = p.H;
    ellipse(cr, W * 0.52, H * 0.42, W * 0.47, H * 0.38);
    fill_line(cr, kWhite, 5, hex("#7f8c8d"));
    circle(cr, W * 0.16, H * 0.86, H * 0.06);
    fill_line(cr, kWhite, 4, hex("#7f8c8d"));
    circle(cr, W * 0.08, H * 0.95, H * 0.035);
    fill_line(cr, kWhite, 3, hex("#7f8c8d"));
}

}  // namespace
}  // namespace velorin::assetgen

// ----- immigration desk ----------------------------------------------------
namespace velorin::assetgen {
namespace {

void flag_at(cairo_t* cr, int k, double x, double y, double w, double h) {
    cairo_save(cr);
    rrect(cr, x, y, w, h, std::min(w, h) * 0.1);
    cairo_clip(cr);
    auto H3 = [&](const char* a, const char* b, const char* c, bool vertical) {
        const char* cs[] = {a, b, c};
        for (int s = 0; s < 3; ++s) {
            if (vertical) cairo_rectangle(cr, x + w * s / 3, y, w / 3 + 1, h);
            else cairo_rectangle(cr, x, y + h * s / 3, w, h / 3 + 1);
            set(cr, hex(cs[s]));
            cairo_fill(cr);
        }
    };
    switch (k) {
        case 1: H3("#0055a4", "#ffffff", "#ef4135", true); break;
        case 2: H3("#000000", "#dd0000", "#ffce00", false); break;
        case 3: set(cr, kWhite); cairo_paint(cr); circle(cr, x + w / 2, y + h / 2, h * 0.28); set(cr, hex("#bc002d")); cairo_fill(cr); break;
        case 4: set(cr, hex("#009b3a")); cairo_paint(cr); cairo_move_to(cr, x + w / 2, y + h * 0.1); cairo_line_to(cr, x + w * 0.9, y + h / 2); cairo_line_to(cr, x + w / 2, y + h * 0.9); cairo_line_to(cr, x + w * 0.1, y + h / 2); cairo_close_path(cr); set(cr, hex("#fedf00")); cairo_fill(cr); circle(cr, x + w / 2, y + h / 2, h * 0.2); set(cr, hex("#002776")); cairo_fill(cr); break;
        case 5: H3("#ff9933", "#ffffff", "#138808", false); circle(cr, x + w / 2, y + h / 2, h * 0.12); set(cr, hex("#000080")); cairo_set_line_width(cr, 2); cairo_stroke(cr); break;
        default: set(cr, hex("#d52b1e")); cairo_paint(cr); cairo_rectangle(cr, x + w * 0.42, y + h * 0.2, w * 0.16, h * 0.6); cairo_rectangle(cr, x + w * 0.3, y + h * 0.4, w * 0.4, h * 0.2); set(cr, kWhite); cairo_fill(cr); break;
    }
    cairo_restore(cr);
    rrect(cr, x, y, w, h, std::min(w, h) * 0.1);
    set(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

SHAPE(flag) { flag_at(p.cr, p.i, 5, 5, p.W - 10, p.H - 22); }

SHAPE(classsign) {
    static const char* names[] = {"ECO", "BUS", "1ST"};
    static const char* cols[] = {"#3498db", "#9b59b6", "#f1c40f"};
    RGBA c = hex(cols[(p.i - 1) % 3]);
    rrect(p.cr, 5, 5, p.W - 10, p.H - 10, 14);
    fill_line(p.cr, c, 4, kWhite);
    for (int k = 0; k < p.i; ++k) { star(p.cr, p.W / 2 + (k - (p.i - 1) / 2.0) * 26, p.H * 0.3, 12, 5, 5); fill_line(p.cr, kWhite, 0); }
    text(p.cr, names[(p.i - 1) % 3], p.W / 2, p.H * 0.64, p.H * 0.3, kWhite, darker(c));
}

SHAPE(seatsign) {
    rrect(p.cr, 5, 5, p.W - 10, p.H - 10, 14);
    fill_line(p.cr, p.i == 1 ? hex("#1abc9c") : hex("#e67e22"), 4, kWhite);
    rrect(p.cr, p.W * 0.2, p.H * 0.2, p.W * 0.3, p.H * 0.45, 8);  // a seat
    fill_line(p.cr, kWhite, 0);
    rrect(p.cr, p.W * 0.2, p.H * 0.55, p.W * 0.45, p.H * 0.15, 6);
    fill_line(p.cr, kWhite, 0);
    text(p.cr, p.i == 1 ? "WIN" : "AISLE", p.W * 0.72, p.H * 0.45, p.H * 0.2, kWhite, {0, 0, 0, 0.5});
}

SHAPE(board) {
    // The board draws above the signs that stand on it: a frame, a title strip
    // and a faint tint, with clear windows where the signs stand.
    cairo_t* cr = p.cr;
    rrect(cr, 4, 4, p.W - 8, p.H - 8, 18);
    set(cr, {0.11, 0.16, 0.2, 0.15});
    cairo_fill_preserve(cr);
    set(cr, hex("#aab7b8"));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    double strip = p.Y(p.n("strip", 31));  // title strip's centre, y up
    rrect(cr, 14, strip - 19, p.W - 28, 38, 10);
    set(cr, hex("#f39c12"));
    cairo_fill(cr);
    text(cr, p.s("title"), p.W / 2, strip, 26, kWhite, {0, 0, 0, 0});
    auto at = p.e.nums("slots"), size = p.e.nums("slot");
    if (size.size() < 2) return;
    const double pad = 8;  // room for a sign placed a few pixels off its slot
    for (size_t k = 0; k + 1 < at.size(); k += 2) {
        double x = at[k] - size[0] / 2 - pad, y = p.Y(at[k + 1]) - size[1] / 2 - pad;
        double w = size[0] + 2 * pad, h = size[1] + 2 * pad;
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
        rrect(cr, x + 1.5, y + 1.5, w - 3, h - 3, 8);  // dashed edge inside the pad, clear of the sign
        double d[] = {10, 7};
        cairo_set_dash(cr, d, 2, 0);
        set(cr, alpha(hex("#aab7b8"), 0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

SHAPE(passport) {
    cairo_t* cr = p.cr;
    RGBA cover = hex("#1a5276");
    if (p.n("open") == 0) {
        rrect(cr, 8, 8, p.W - 16, p.H - 16, 24);
        fill_line(cr, cover, 6, hex("#0b2a40"));
        circle(cr, p.W / 2, p.H * 0.42, p.W * 0.2);
        set(cr, hex("#f4d03f"));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        text(cr, "PASSPORT", p.W / 2, p.H * 0.75, p.W * 0.11, hex("#f4d03f"), {0, 0, 0, 0});
        return;
    }
    // opened top/bottom: photo page above, stamp page below (mark at (322, 228))
    rrect(cr, 6, 6, p.W - 12, p.H - 12, 30);
    fill_line(cr, cover, 6);
    rrect(cr, 24, 24, p.W - 48, p.H / 2 - 34, 16);
    fill_line(cr, hex("#fdfefe"), 3, hex("#aab7b8"));
    rrect(cr, 24, p.H / 2 + 10, p.W - 48, p.H / 2 - 34, 16);
    fill_line(cr, hex("#fef9e7"), 3, hex("#aab7b8"));
    rrect(cr, 60, 80, 200, 250, 12);
    fill_line(cr, hex("#d6eaf8"), 3, hex("#85929e"));
    circle(cr, 160, 170, 60);
    fill_line(cr, hex("#f5cba7"), 3);
    set(cr, hex("#aab7b8"));
    for (int k = 0; k < 5; ++k) { cairo_rectangle(cr, 300, 100 + k * 50, 280, 14); }
    cairo_fill(cr);
    text(cr, "VISAS", p.W / 2, p.H / 2 + 60, 40, hex("#b7950b"), {0, 0, 0, 0});
    rrect(cr, 322 - 110, p.Y(228) - 75, 220, 150, 20);  // where the stamp lands
    double d[] = {14, 10};
    cairo_set_dash(cr, d, 2, 0);
    set(cr, hex("#d5d8dc"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

SHAPE(stampmark) {
    cairo_t* cr = p.cr;
    RGBA red = hex("#c0392b");
    ellipse(cr, p.W / 2, p.H / 2, p.W / 2 - 6, p.H / 2 - 6);
    set(cr, alpha(red, 0.85));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    text(cr, "OK", p.W / 2, p.H / 2, p.H * 0.45, alpha(red, 0.9), {0, 0, 0, 0});
}

SHAPE(stamp) {
    cairo_t* cr = p.cr;
    circle(cr, p.W / 2, p.H * 0.18, p.W * 0.17);  // knob
    fill_line(cr, hex("#a04000"), 4);
    rrect(cr, p.W * 0.4, p.H * 0.25, p.W * 0.2, p.H * 0.4, 8);
    fill_line(cr, hex("#ca6f1e"), 3);
    rrect(cr, 10, p.H * 0.62, p.W - 20, p.H * 0.22, 10);
    fill_line(cr, hex("#7b241c"), 3);
    rrect(cr, 12, p.H * 0.84, p.W - 24, p.H * 0.14, 8);  // pad, as wide as the mark
    fill_line(cr, hex("#c0392b"), 3);
}

SHAPE(printer) {
    cairo_t* cr = p.cr;
    rrect(cr, p.W * 0.2, 6, p.W * 0.6, p.H * 0.3, 8);
    fill_line(cr, kWhite, 3, hex("#aab7b8"));
    rrect(cr, 6, p.H * 0.28, p.W - 12, p.H * 0.68, 20);
    fill_line(cr, hex("#5d6d7e"), 4);
    cairo_rectangle(cr, p.W * 0.15, p.H * 0.45, p.W * 0.7, 12);
    set(cr, hex("#1b2631"));
    cairo_fill(cr);
    circle(cr, p.W * 0.82, p.H * 0.75, 10);
    set(cr, hex("#2ecc71"));
    cairo_fill(cr);
    text(cr, "TICKETS", p.W * 0.45, p.H * 0.72, p.H * 0.12, kWhite, {0, 0, 0, 0});
}

SHAPE(ticket) {
    cairo_t* cr = p.cr;
    rrect(cr, 4, 4, p.W - 8, p.H - 8, p.H * 0.12);
    fill_line(cr, hex("#fdfefe"), 3, hex("#2e86de"));
    cairo_rectangle(cr, 4, 4, p.W - 8, p.H * 0.22);
    set(cr, hex("#2e86de"));
    cairo_fill(cr);
    if (p.n("small") != 0) {
        text(cr, "TICKET", p.W / 2, p.H * 0.6, p.H * 0.25, hex("#2e86de"), {0, 0, 0, 0});
        return;
    }
    text(cr, "BOARDING PASS", p.W / 2, p.H * 0.12, p.H * 0.12, kWhite, {0, 0, 0, 0});
    auto mk = p.e.nums("marks");
    static const char* cap[] = {"CLASS", "TO", "SEAT"};
    for (size_t k = 0; k + 1 < mk.size(); k += 2) {  // the three mark places
        double x = mk[k], y = p.Y(mk[k + 1]);
        rrect(cr, x - 62, y - 48, 124, 96, 10);
        double d[] = {8, 6};
        cairo_set_dash(cr, d, 2, 0);
        set(cr, hex("#aab7b8"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        text(cr, cap[k / 2], x, y + 64, 16, hex("#7f8c8d"), {0, 0, 0, 0});
    }
}

SHAPE(xraybag) {
    rrect(p.cr, 10, 40, p.W - 20, p.H - 50, 40);
    fill_line(p.cr, alpha(hex("#85c1e9"), 0.45), 6, alpha(hex("#d6eaf8"), 0.9));
    rrect(p.cr, p.W * 0.38, 8, p.W * 0.24, 60, 20);
    set(p.cr, alpha(hex("#d6eaf8"), 0.9));
    cairo_set_line_width(p.cr, 8);
    cairo_stroke(p.cr);
}

void scan_icon(cairo_t* cr, int k, double cx, double cy, double s, RGBA c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (k) {
        case 1:  // knife
            cairo_move_to(cr, -s * 0.4, s * 0.1); cairo_line_to(cr, s * 0.25, -s * 0.25); cairo_line_to(cr, s * 0.1, s * 0.1); cairo_close_path(cr);
            fill_line(cr, lighter(c, 0.5), s * 0.03, c);
            rrect(cr, s * 0.05, 0, s * 0.35, s * 0.14, 4); fill_line(cr, darker(c), 2); break;
        case 2:  // scissors
            circle(cr, -s * 0.22, s * 0.2, s * 0.12); circle(cr, s * 0.22, s * 0.2, s * 0.12); set(cr, c); cairo_stroke(cr);
            cairo_move_to(cr, -s * 0.15, s * 0.1); cairo_line_to(cr, s * 0.2, -s * 0.4); cairo_move_to(cr, s * 0.15, s * 0.1); cairo_line_to(cr, -s * 0.2, -s * 0.4); cairo_stroke(cr); break;
        case 3:  // lighter
            rrect(cr, -s * 0.15, -s * 0.15, s * 0.3, s * 0.5, 6); fill_line(cr, c, 2);
            cairo_move_to(cr, 0, -s * 0.2); cairo_curve_to(cr, -s * 0.15, -s * 0.35, 0, -s * 0.45, 0, -s * 0.45); cairo_curve_to(cr, s * 0.1, -s * 0.35, s * 0.1, -s * 0.25, 0, -s * 0.2);
            fill_line(cr, hex("#f39c12"), 0); break;
        case 4:  // bottle
            rrect(cr, -s * 0.15, -s * 0.15, s * 0.3, s * 0.55, 10); fill_line(cr, c, 2);
            rrect(cr, -s * 0.06, -s * 0.38, s * 0.12, s * 0.25, 4); fill_line(cr, c, 2); break;
        case 5:  // book
            rrect(cr, -s * 0.35, -s * 0.28, s * 0.7, s * 0.56, 6); fill_line(cr, c, 2);
            cairo_move_to(cr, 0, -s * 0.28); cairo_line_to(cr, 0, s * 0.28); set(cr, darker(c)); cairo_stroke(cr); break;
        case 6:  // teddy
            circle(cr, 0, s * 0.12, s * 0.24); fill_line(cr, c, 2);
            circle(cr, 0, -s * 0.2, s * 0.16); fill_line(cr, c, 2);
            circle(cr, -s * 0.14, -s * 0.33, s * 0.07); circle(cr, s * 0.14, -s * 0.33, s * 0.07); fill_line(cr, c, 2); break;
        case 7:  // hammer
            cairo_rectangle(cr, -s * 0.05, -s * 0.2, s * 0.1, s * 0.6); fill_line(cr, darker(c, 0.8), 2);
            rrect(cr, -s * 0.3, -s * 0.38, s * 0.6, s * 0.2, 5); fill_line(cr, c, 2); break;
        case 8:  // spray can
            rrect(cr, -s * 0.17, -s * 0.25, s * 0.34, s * 0.65, 8); fill_line(cr, c, 2);
            cairo_rectangle(cr, -s * 0.06, -s * 0.38, s * 0.12, s * 0.13); fill_line(cr, darker(c), 2); break;
        default:  // fireworks
            rrect(cr, -s * 0.1, -s * 0.2, s * 0.2, s * 0.6, 5); fill_line(cr, c, 2);
            star(cr, 0, -s * 0.3, s * 0.2, s * 0.08, 6); fill_line(cr, hex("#f1c40f"), 2); break;
    }
    cairo_restore(cr);
}

SHAPE(scanitem) {
    int k = p.i;
    if (p.n("forbidden") != 0) { static const int map[] = {1, 2, 3, 4, 7, 8, 9}; k = map[(p.i - 1) % 7]; }
    bool xray = p.n("xray") != 0;
    RGBA c = xray ? hex("#1f618d") : palette(k + 2);
    scan_icon(p.cr, k, p.W / 2, p.H / 2, p.m() * 0.95, c);
    if (p.n("forbidden") != 0) {
        circle(p.cr, p.W / 2, p.H / 2, p.m() * 0.45);
        set(p.cr, alpha(hex("#e74c3c"), 0.9));
        cairo_set_line_width(p.cr, p.m() * 0.06);
        cairo_stroke(p.cr);
        cairo_move_to(p.cr, p.W / 2 - p.m() * 0.32, p.H / 2 - p.m() * 0.32);
        cairo_line_to(p.cr, p.W / 2 + p.m() * 0.32, p.H / 2 + p.m() * 0.32);
        cairo_stroke(p.cr);
    }
}

SHAPE(tray) {
    rrect(p.cr, 6, p.H * 0.25, p.W - 12, p.H * 0.7, p.H * 0.2);
    fill_line(p.cr, hex("#95a5a6"), 5, hex("#566573"));
    rrect(p.cr, 24, p.H * 0.3, p.W - 48, p.H * 0.52, p.H * 0.15);
    set(p.cr, hex("#bfc9ca"));
    cairo_fill(p.cr);
}

// ----- exterior wash and repair --------------------------------------------

SHAPE(fanblades) {
    cairo_t* cr = p.cr;
    double cx = p.W / 2, cy = p.H / 2, r = p.m() / 2 - 3;
    double rot = p.e.series_pos() * M_PI / 6;  // frames turn the blades
    circle(cr, cx, cy, r);
    fill_line(cr, alpha(darker(p.c, 0.6), 0.6), 3, darker(p.c, 0.4));
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rot + k * M_PI / 2);
        ellipse(cr, r * 0.5, 0, r * 0.45, r * 0.16);
        fill_line(cr, k == 0 ? hex("#e74c3c") : p.c, 2);
        cairo_restore(cr);
    }
    circle(cr, cx, cy, r * 0.15);
    fill_line(cr, kWhite, 2, kInk);
}

SHAPE(cap) {
    circle(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 4);
    fill_line(p.cr, hex("#aab7b8"), 4, hex("#566573"));
    if (p.n("open") != 0) { circle(p.cr, p.W / 2, p.H / 2, p.m() * 0.3); set(p.cr, hex("#1b2631")); cairo_fill(p.cr); }
    else text(p.cr, "FUEL", p.W / 2, p.H / 2, p.H * 0.2, kInk, {0, 0, 0, 0});
}

SHAPE(wirebox) {
    cairo_t* cr = p.cr;
    rrect(cr, 4, 4, p.W - 8, p.H - 8, 10);
    fill_line(cr, hex("#34495e"), 3, hex("#aab7b8"));
    static const char* c[] = {"#2e86de", "#e74c3c", "#27ae60"};
    bool fixed = p.n("fixed") != 0;
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 3; ++k) {
        double y = p.H * (0.3 + 0.2 * k);
        set(cr, hex(c[k]));
        cairo_move_to(cr, 14, y);
        if (fixed) cairo_line_to(cr, p.W - 14, y);
        else { cairo_line_to(cr, p.W * 0.42, y + 8); cairo_move_to(cr, p.W * 0.6, y - 8); cairo_line_to(cr, p.W - 14, y); }
        cairo_stroke(cr);
    }
}

SHAPE(dirt) {
    auto g = rng_for(p.e);
    for (int k = 0; k < 5; ++k) {
        blob(p.cr, p.W * urand(g, 0.3, 0.7), p.H * urand(g, 0.35, 0.65), p.W * urand(g, 0.18, 0.3), p.H * urand(g, 0.2, 0.3), g);
        set(p.cr, alpha(k % 2 ? darker(p.c, 0.8) : p.c, 0.85));
        cairo_fill(p.cr);
    }
}

SHAPE(dust) {
    auto g = rng_for(p.e);
    for (int k = 0; k < 14; ++k) {
        circle(p.cr, p.W * urand(g, 0.2, 0.8), p.H * urand(g, 0.25, 0.8), p.m() * urand(g, 0.05, 0.14));
        set(p.cr, alpha(mix(hex("#7e6b52"), hex("#b8a88a"), urand(g, 0, 1)), 0.9));
        cairo_fill(p.cr);
    }
}

SHAPE(crack) {
    auto g = rng_for(p.e);
    cairo_t* cr = p.cr;
    set(cr, hex("#1b2631"));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5 + urand(g, -0.3, 0.3);
        double x = p.W / 2, y = p.H / 2;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 3; ++s) {
            x += cos(a) * p.m() * 0.14; y += sin(a) * p.m() * 0.14;
            a += urand(g, -0.5, 0.5);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 6 - k * 0.6);
        cairo_stroke(cr);
    }
}

SHAPE(leaf) {
    cairo_t* cr = p.cr;
    cairo_save(cr);
    cairo_translate(cr, p.W / 2, p.H / 2);
    cairo_rotate(cr, p.i * 0.7);
    double r = p.m() * 0.45;
    cairo_move_to(cr, -r, 0);
    cairo_curve_to(cr, -r * 0.3, -r * 0.7, r * 0.5, -r * 0.6, r, 0);
    cairo_curve_to(cr, r * 0.5, r * 0.6, -r * 0.3, r * 0.7, -r, 0);
    RGBA c = mix(hex("#d35400"), hex("#f4d03f"), (p.i % 5) / 4.0);
    fill_line(cr, c, 3);
    cairo_move_to(cr, -r, 0); cairo_line_to(cr, r * 0.9, 0);
    set(cr, darker(c));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

SHAPE(foam) {  // soap layer: white foam over the fuselage
    auto g = rng_for(p.e);
    for (int k = 0; k < 70; ++k) {
        double x = urand(g, 0.05, 0.95) * p.W, y = urand(g, 0.2, 0.85) * p.H;
        circle(p.cr, x, y, urand(g, 14, 34));
        fill_line(p.cr, alpha(kWhite, 0.92), 2, alpha(hex("#aed6f1"), 0.9));
    }
}

SHAPE(shine) {
    rrect(p.cr, 10, p.H * 0.25, p.W - 20, p.H * 0.55, p.H * 0.25);
    vgrad(p.cr, p.H * 0.25, p.H * 0.8, alpha(hex("#fdfefe"), 0.8), alpha(hex("#f7dc6f"), 0.6));
    cairo_fill(p.cr);
    for (int k = 0; k < 6; ++k) { star(p.cr, p.W * (0.1 + k * 0.16), p.H * 0.45, 22, 6, 4); fill_line(p.cr, kWhite, 0); }
}

SHAPE(spray) {  // water to the left
    auto g = rng_for(p.e);
    int f = p.e.series_pos();
    cairo_move_to(p.cr, p.W, p.H / 2 - 8);
    cairo_line_to(p.cr, 10, 10);
    cairo_line_to(p.cr, 10, p.H - 10);
    cairo_line_to(p.cr, p.W, p.H / 2 + 8);
    cairo_close_path(p.cr);
    cairo_pattern_t* gr = cairo_pattern_create_linear(p.W, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(gr, 0, 0.6, 0.85, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(gr, 1, 0.8, 0.95, 1, 0.3);
    cairo_set_source(p.cr, gr);
    cairo_fill(p.cr);
    cairo_pattern_destroy(gr);
    for (int k = 0; k < 16; ++k) {
        double x = urand(g, 10, p.W * 0.8), y = p.H / 2 + urand(g, -0.4, 0.4) * p.H * (1 - x / p.W);
        circle(p.cr, x + f * 9, y, 5);
        set(p.cr, alpha(kWhite, 0.9));
        cairo_fill(p.cr);
    }
}

SHAPE(gantry) {  // washer holder: beam along the top, post at the right end; reaches off screen left
    cairo_t* cr = p.cr;
    double beamY = p.Y(840);
    rrect(cr, 0, beamY, 1280, 50, 12);
    fill_line(cr, hex("#f1c40f"), 5, hex("#7d6608"));
    rrect(cr, 1230, beamY, 50, p.H - beamY - 10, 10);
    fill_line(cr, hex("#f1c40f"), 5, hex("#7d6608"));
    rrect(cr, 1160, p.Y(280), 120, 140, 20);  // the grip (anchor 0.9, 0.25)
    fill_line(cr, hex("#e74c3c"), 4);
    text(cr, "WASH", 1220, p.Y(210), 30, kWhite, {0, 0, 0, 0.5});
    circle(cr, 1190, p.Y(795), 22);
    fill_line(cr, hex("#566573"), 3);
    set(cr, hex("#7d6608"));
    cairo_set_line_width(cr, 6);
    for (double x = 40; x < 1200; x += 80) { cairo_move_to(cr, x, beamY + 5); cairo_line_to(cr, x + 40, beamY + 45); }
    cairo_stroke(cr);
}

SHAPE(washerarm) {  // hangs from its top; the brush turns from frame to frame
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, p.W / 2 - 10, 0, 20, p.H * 0.45);
    fill_line(cr, hex("#7f8c8d"), 3);
    double top = p.H * 0.42;
    rrect(cr, 8, top, p.W - 16, p.H - top - 6, 30);
    fill_line(cr, hex("#3498db"), 4);
    set(cr, hex("#85c1e9"));
    cairo_set_line_width(cr, 8);
    double off = p.e.series_pos() * 18;
    for (double y = top + 10 + off; y < p.H - 10; y += 36) { cairo_move_to(cr, 14, y); cairo_line_to(cr, p.W - 14, y + 12); }
    cairo_stroke(cr);
}

SHAPE(gust) {  // air blowing left or right
    bool left = p.s("dir") == "left";
    cairo_t* cr = p.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k) {
        double y = p.H * (0.2 + 0.2 * k), len = p.W * (0.6 + 0.1 * (k % 2));
        double x0 = left ? p.W - 6 : 6, x1 = left ? x0 - len : x0 + len;
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, (x0 + x1) / 2, y - 10, (x0 + x1) / 2, y + 10, x1, y);
        set(cr, alpha(hex("#d6eaf8"), 0.9));
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        set(cr, alpha(hex("#5dade2"), 0.9));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

SHAPE(flame) {  // points left from its right edge (anchor 1, 0.5)
    cairo_t* cr = p.cr;
    cairo_move_to(cr, p.W, p.H / 2 - p.H * 0.3);
    cairo_curve_to(cr, p.W * 0.5, p.H * 0.05, p.W * 0.2, p.H * 0.3, 4, p.H / 2);
    cairo_curve_to(cr, p.W * 0.2, p.H * 0.7, p.W * 0.5, p.H * 0.95, p.W, p.H / 2 + p.H * 0.3);
    cairo_close_path(cr);
    fill_line(cr, hex("#f39c12"), 0);
    ellipse(cr, p.W * 0.62, p.H / 2, p.W * 0.36, p.H * 0.16);
    fill_line(cr, hex("#fdfefe"), 0);
    ellipse(cr, p.W * 0.7, p.H / 2, p.W * 0.28, p.H * 0.1);
    fill_line(cr, hex("#85c1e9"), 0);
}

SHAPE(wcpanel) {  // open service panel with the six terminals
    cairo_t* cr = p.cr;
    auto X = [](double sx) { return (sx - 320) / 0.6 + 500; };
    auto YU = [&](double sy) { return p.Y((sy - 568) / 0.6 + 350); };
    rrect(cr, 4, 4, p.W - 8, p.H - 8, 40);
    fill_line(cr, hex("#566573"), 6, hex("#2c3e50"));
    rrect(cr, 50, 50, p.W - 100, p.H - 100, 24);
    set(cr, hex("#1c2833"));
    cairo_fill(cr);
    static const char* c[] = {"#2e86de", "#e74c3c", "#27ae60"};
    double ly[] = {607.17, 477.73, 530.53}, ry[] = {708, 568, 428};
    for (int k = 0; k < 3; ++k) {
        rrect(cr, X(30), YU(ly[k]) - 22, X(58) - X(30), 44, 8);
        fill_line(cr, hex(c[k]), 3, hex("#d5d8dc"));
        rrect(cr, X(582), YU(ry[k]) - 22, X(610) - X(582), 44, 8);
        fill_line(cr, hex(c[k]), 3, hex("#d5d8dc"));
    }
    text(cr, "DANGER: HIGH VOLTAGE", p.W / 2, 90, 30, hex("#f4d03f"), {0, 0, 0, 0});
}

SHAPE(wire) {
    cairo_t* cr = p.cr;
    static const char* cols[] = {"#2e86de", "#e74c3c", "#27ae60"};
    std::string part = p.s("part");
    RGBA c = part == "right" ? hex(cols[(int(p.n("wire", 1)) - 1) % 3]) : p.c;
    auto frayed = [&](double x, double y, double dir) {
        set(cr, hex("#d68910"));
        cairo_set_line_width(cr, 3);
        for (int k = -2; k <= 2; ++k) { cairo_move_to(cr, x, y); cairo_line_to(cr, x + dir * 22, y + k * 6); }
        cairo_stroke(cr);
    };
    auto cable = [&]() {
        set(cr, darker(c, 0.6));
        cairo_set_line_width(cr, 24);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        set(cr, c);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
    };
    if (part == "left") {  // from the terminal at the left edge to a frayed tip at the right
        double y = p.H / 2;
        cairo_move_to(cr, 4, y);
        cairo_curve_to(cr, p.W * 0.4, y + 40, p.W * 0.6, y + 40, p.W - 30, y - 10);
        cable();
        frayed(p.W - 30, y - 10, 1);
    } else if (part == "right") {  // from the right terminal to a frayed tip at the left
        double y = p.H / 2;
        cairo_move_to(cr, p.W - 4, y);
        cairo_line_to(cr, 30, y);
        cable();
        frayed(30, y, -1);
    } else {  // whole: from the left terminal to the right end
        auto a = p.e.nums("from"), b = p.e.nums("to");
        double x0 = a.size() > 1 ? a[0] : 0, y0 = a.size() > 1 ? p.Y(a[1]) : p.H / 2;
        double x1 = b.size() > 1 ? b[0] : p.W, y1 = b.size() > 1 ? p.Y(b[1]) : p.H / 2;
        x0 = std::max(x0, 12.0);
        x1 = std::min(x1, p.W - 12);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, (x0 + x1) / 2, y0, (x0 + x1) / 2, y1, x1, y1);
        cable();
    }
}

}  // namespace
}  // namespace velorin::assetgen

// ----- tools ---------------------------------------------------------------
namespace velorin::assetgen {
namespace {

// Draws tool `type` into the box (0,0,W,H) (cairo coordinates).
void tool_draw(cairo_t* cr, const std::string& type, double W, double H, int frame, bool flow) {
    auto Y = [&](double y) { return H - y; };
    if (type == "blower") {  // nozzle at the left, fan housing at the right (fan child at (201,44))
        rrect(cr, 4, Y(100), 120, 60, 20);
        fill_line(cr, hex("#e67e22"), 4);
        circle(cr, 175, Y(70), 45);
        fill_line(cr, hex("#d35400"), 4);
        rrect(cr, 120, Y(140), 60, 40, 12);
        fill_line(cr, hex("#2c3e50"), 3);  // handle
    } else if (type == "watermachine") {  // tank on wheels, hose nozzle at the top left
        rrect(cr, W * 0.15, H * 0.25, W * 0.75, H * 0.6, 30);
        fill_line(cr, hex("#2980b9"), 5);
        text(cr, "H2O", W * 0.52, H * 0.5, W * 0.14, kWhite, {0, 0, 0, 0.4});
        wheel_at(cr, W * 0.3, H * 0.88, W * 0.1, 0);
        wheel_at(cr, W * 0.78, H * 0.88, W * 0.1, 0);
        set(cr, hex("#1b2631"));
        cairo_set_line_width(cr, W * 0.04);
        cairo_move_to(cr, W * 0.25, H * 0.28); cairo_curve_to(cr, W * 0.2, H * 0.1, W * 0.1, H * 0.08, W * 0.03, H * 0.07);
        cairo_stroke(cr);
    } else if (type == "sponge") {
        rrect(cr, 10, H * 0.2, W - 20, H * 0.6, 26);
        fill_line(cr, hex("#f7dc6f"), 4, hex("#b7950b"));
        auto g = std::mt19937(5);
        for (int k = 0; k < 12; ++k) { circle(cr, urand(g, 30, W - 30), urand(g, H * 0.3, H * 0.7), 6); set(cr, hex("#d4ac0d")); cairo_fill(cr); }
    } else if (type == "torch") {  // flame goes out at the left (2, 178)
        rrect(cr, 4, Y(200), 150, 44, 18);
        fill_line(cr, hex("#7f8c8d"), 4);
        rrect(cr, 130, Y(230), 120, 210, 30);
        fill_line(cr, hex("#c0392b"), 4);
        text(cr, "GAS", 190, Y(120), 30, kWhite, {0, 0, 0, 0.4});
    } else if (type == "polish") {
        rrect(cr, W * 0.2, H * 0.3, W * 0.6, H * 0.66, 24);
        fill_line(cr, hex("#8e44ad"), 4);
        rrect(cr, W * 0.35, H * 0.12, W * 0.3, H * 0.2, 8);
        fill_line(cr, hex("#ecf0f1"), 3);
        text(cr, "WAX", W / 2, H * 0.62, W * 0.18, kWhite, {0, 0, 0, 0.4});
    } else if (type == "brush") {  // rotary buffer, the pad turns
        rrect(cr, W * 0.15, H * 0.08, W * 0.55, H * 0.3, 18);
        fill_line(cr, hex("#16a085"), 4);
        ellipse(cr, W * 0.45, H * 0.72, W * 0.42, H * 0.2);
        fill_line(cr, hex("#f0f3f4"), 4, hex("#7f8c8d"));
        set(cr, hex("#aab7b8"));
        cairo_set_line_width(cr, 5);
        for (int k = 0; k < 4; ++k) {
            double a = frame * 0.5 + k * M_PI / 2;
            cairo_move_to(cr, W * 0.45, H * 0.72);
            cairo_line_to(cr, W * 0.45 + W * 0.36 * cos(a), H * 0.72 + H * 0.16 * sin(a));
        }
        cairo_stroke(cr);
    } else if (type == "pump") {  // pump body, hose up to the nozzle at (193, 343)
        rrect(cr, W * 0.15, H * 0.45, W * 0.55, H * 0.5, 20);
        fill_line(cr, hex("#c0392b"), 4);
        text(cr, "AIR", W * 0.42, H * 0.7, W * 0.15, kWhite, {0, 0, 0, 0.4});
        set(cr, hex("#1b2631"));
        cairo_set_line_width(cr, 12);
        cairo_move_to(cr, W * 0.5, H * 0.46); cairo_curve_to(cr, W * 0.5, H * 0.25, W * 0.7, Y(343) + 10, 180, Y(343));
        cairo_stroke(cr);
        rrect(cr, 160, Y(343) - 14, 40, 28, 6);
        fill_line(cr, hex("#7f8c8d"), 3);
    } else if (type == "nozzle") {  // fuel nozzle; spout at the lower left... anchor (0.87, 0.13) is the grip end
        rrect(cr, W * 0.45, H * 0.15, W * 0.5, H * 0.45, 26);
        fill_line(cr, hex("#27ae60"), 4);
        cairo_move_to(cr, W * 0.5, H * 0.45); cairo_line_to(cr, W * 0.08, H * 0.8); cairo_line_to(cr, W * 0.14, H * 0.9); cairo_line_to(cr, W * 0.55, H * 0.58);
        cairo_close_path(cr);
        fill_line(cr, hex("#7f8c8d"), 3);
        if (flow) {
            circle(cr, W * 0.09 - (frame % 2) * 4, H * 0.9 + (frame % 2) * 6, 8 + (frame % 2) * 3);
            set(cr, hex("#f4d03f"));
            cairo_fill(cr);
        }
        set(cr, kWhite);
        text(cr, "FUEL", W * 0.7, H * 0.37, W * 0.1, kWhite, {0, 0, 0, 0.4});
    } else if (type == "scanner") {
        rrect(cr, W * 0.35, H * 0.45, W * 0.3, H * 0.5, 16);
        fill_line(cr, hex("#2c3e50"), 3);
        ellipse(cr, W / 2, H * 0.3, W * 0.45, H * 0.26);
        fill_line(cr, hex("#34495e"), 5);
        ellipse(cr, W / 2, H * 0.3, W * 0.3, H * 0.15);
        fill_line(cr, hex("#58d68d"), 0);
    } else if (type == "vacuum") {  // nozzle at the top left, pipe down to the body at the bottom
        rrect(cr, 4, 20, 170, 110, 26);
        fill_line(cr, hex("#566573"), 5);
        rrect(cr, 10, 4, 150, 30, 10);
        fill_line(cr, hex("#1b2631"), 3);
        cairo_set_line_width(cr, 44);
        set(cr, hex("#aab7b8"));
        cairo_move_to(cr, 110, 120); cairo_line_to(cr, 150, H - 420);
        cairo_stroke(cr);
        rrect(cr, 30, H - 440, W - 40, 420, 90);
        fill_line(cr, hex("#e74c3c"), 6);
        wheel_at(cr, 80, H - 40, 36, 0);
        wheel_at(cr, W - 70, H - 40, 36, 0);
        text(cr, "VAC", W / 2 + 10, H - 250, 60, kWhite, {0, 0, 0, 0.4});
    } else if (type == "duster") {  // feather head at the top
        cairo_rectangle(cr, W / 2 - 12, H * 0.35, 24, H * 0.63);
        fill_line(cr, hex("#a04000"), 3);
        for (int k = 0; k < 9; ++k) {
            double a = -M_PI / 2 + (k - 4) * 0.22 + (frame % 2) * 0.08;
            cairo_save(cr);
            cairo_translate(cr, W / 2, H * 0.36);
            cairo_rotate(cr, a);
            ellipse(cr, H * 0.16, 0, H * 0.17, W * 0.09);
            fill_line(cr, k % 2 ? hex("#ff7675") : hex("#fd79a8"), 2);
            cairo_restore(cr);
        }
    } else if (type == "mop") {  // handle from the top (anchor 0.5, 1), mop head at the bottom
        cairo_rectangle(cr, W / 2 - 12, 0, 24, H * 0.75);
        fill_line(cr, hex("#a04000"), 3);
        for (int k = 0; k < 9; ++k) {
            rrect(cr, 20 + k * (W - 40) / 9.0, H * 0.72, (W - 40) / 9.0 - 4, H * 0.26, 10);
            fill_line(cr, hex("#ecf0f1"), 2, hex("#aab7b8"));
        }
    } else if (type == "needle") {  // tip at the upper left, thread to the bottom centre
        set(cr, hex("#aab7b8"));
        cairo_set_line_width(cr, 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 12, 12); cairo_line_to(cr, W * 0.8, H * 0.55);
        cairo_stroke(cr);
        circle(cr, W * 0.78, H * 0.54, 9);
        set(cr, hex("#566573"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        set(cr, hex("#e74c3c"));
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, W * 0.78, H * 0.54); cairo_curve_to(cr, W * 0.9, H * 0.8, W * 0.5, H * 0.75, W * 0.5, H - 4);
        cairo_stroke(cr);
    } else {
        rrect(cr, 6, 6, W - 12, H - 12, 16);
        fill_line(cr, hex("#95a5a6"), 3);
    }
}

SHAPE(tool) {
    std::string type = p.s("type");
    if (p.n("thumb") != 0) {  // a panel thumbnail: the tool fitted in a round tile
        circle(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 4);
        fill_line(p.cr, hex("#ecf0f1"), 5, hex("#2c3e50"));
        static const std::map<std::string, std::pair<double, double>> natural = {
            {"blower", {220, 150}}, {"watermachine", {400, 560}}, {"sponge", {200, 150}}, {"torch", {260, 240}},
            {"polish", {180, 240}}, {"brush", {220, 200}}, {"pump", {240, 380}}, {"nozzle", {260, 200}}};
        auto it = natural.find(type);
        double nw = it == natural.end() ? p.W : it->second.first, nh = it == natural.end() ? p.H : it->second.second;
        double s = p.m() * 0.62 / std::max(nw, nh);
        cairo_save(p.cr);
        cairo_translate(p.cr, p.W / 2 - nw * s / 2, p.H / 2 - nh * s / 2);
        cairo_scale(p.cr, s, s);
        tool_draw(p.cr, type, nw, nh, 0, false);
        cairo_restore(p.cr);
        return;
    }
    tool_draw(p.cr, type, p.W, p.H, p.e.series_pos(), p.n("flow") != 0);
}

// ----- cabin cleaning ------------------------------------------------------

SHAPE(window) {
    cairo_t* cr = p.cr;
    rrect(cr, 4, 4, p.W - 8, p.H - 8, p.W * 0.4);
    fill_line(cr, hex("#d5d8dc"), 5, hex("#7f8c8d"));
    rrect(cr, p.W * 0.16, p.H * 0.12, p.W * 0.68, p.H * 0.76, p.W * 0.3);
    vgrad(cr, 0, p.H, hex("#5dade2"), hex("#d6eaf8"));
    cairo_fill(cr);
    if (p.n("broken") != 0) {
        set(cr, kWhite);
        cairo_set_line_width(cr, 4);
        double cx = p.W * 0.45, cy = p.H * 0.45;
        for (int k = 0; k < 7; ++k) {
            double a = k * 0.9;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + cos(a) * p.W * 0.3, cy + sin(a) * p.H * 0.35);
        }
        cairo_stroke(cr);
        circle(cr, cx, cy, p.W * 0.12);
        cairo_stroke(cr);
    } else {
        cloud_at(cr, p.W * 0.5, p.H * 0.6, p.W * 0.2);
    }
}

void seat_pattern(cairo_t* cr, double x, double y, double w, double h, int pat) {
    static const char* base[] = {"#2e86c1", "#e74c3c", "#27ae60", "#8e44ad", "#f39c12", "#16a085"};
    RGBA c = hex(base[pat % 6]);
    cairo_save(cr);
    rrect(cr, x, y, w, h, w * 0.2);
    cairo_clip_preserve(cr);
    fill_line(cr, c, 0);
    set(cr, alpha(kWhite, 0.35));
    if (pat == 1) for (double xx = x; xx < x + w; xx += 30) { cairo_rectangle(cr, xx, y, 12, h); }
    if (pat == 2) for (double yy = y; yy < y + h; yy += 30) for (double xx = x; xx < x + w; xx += 30) circle(cr, xx + 15, yy + 15, 7);
    if (pat == 3) for (double yy = y; yy < y + h; yy += 36) { cairo_rectangle(cr, x, yy, w, 14); }
    if (pat == 4) for (double yy = y; yy < y + h; yy += 50) for (double xx = x; xx < x + w; xx += 50) star(cr, xx + 25, yy + 25, 16, 7, 5);
    if (pat == 5) for (double xx = x - h; xx < x + w; xx += 40) { cairo_move_to(cr, xx, y); cairo_line_to(cr, xx + 20, y); cairo_line_to(cr, xx + 20 + h, y + h); cairo_line_to(cr, xx + h, y + h); cairo_close_path(cr); }
    cairo_fill(cr);
    cairo_restore(cr);
    rrect(cr, x, y, w, h, w * 0.2);
    set(cr, darker(c, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

SHAPE(seats) {  // two seats side by side; headrests at the top
    int pat = int(p.n("pattern"));
    for (int k = 0; k < 2; ++k) {
        double x = 40 + k * 480;
        seat_pattern(p.cr, x, 40, 440, 480, pat);                   // back
        seat_pattern(p.cr, x - 20, 480, 480, 220, pat);             // cushion
        rrect(p.cr, x + 120, 10, 200, 80, 30);                       // headrest
        fill_line(p.cr, hex("#d5d8dc"), 4);
    }
    rrect(p.cr, 460, 300, 80, 360, 20);  // armrest
    fill_line(p.cr, hex("#7f8c8d"), 4);
}

SHAPE(seatthumb) { seat_pattern(p.cr, 14, 14, p.W - 28, p.H - 28, int(p.n("pattern"))); }

SHAPE(seatrow) {  // a row of seat backs seen from above/behind
    for (int k = 0; k < 4; ++k) {
        double x = 30 + k * 260 + (k >= 2 ? 30 : 0);
        rrect(p.cr, x, 40, 220, p.H - 60, 40);
        fill_line(p.cr, hex("#2874a6"), 5);
        rrect(p.cr, x + 50, 10, 120, 60, 20);
        fill_line(p.cr, hex("#d5d8dc"), 4);
    }
}

SHAPE(stitches) {  // a tear; frame k shows k-1 of the ten stitches
    cairo_t* cr = p.cr;
    ellipse(cr, p.W / 2, p.H / 2, p.W * 0.42, p.H * 0.22);
    fill_line(cr, hex("#f7dc6f"), 10, hex("#1b4f72"));
    int done = p.i - 1;
    set(cr, hex("#e74c3c"));
    cairo_set_line_width(cr, 24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < done; ++k) {
        double x = p.W * 0.14 + k * p.W * 0.08;
        cairo_move_to(cr, x, p.H * 0.22);
        cairo_line_to(cr, x + p.W * 0.04, p.H * 0.78);
    }
    cairo_stroke(cr);
}

SHAPE(trash) {
    cairo_t* cr = p.cr;
    double W = p.W, H = p.H;
    switch ((p.i - 1) % 5) {
        case 0: rrect(cr, W * 0.3, H * 0.15, W * 0.4, H * 0.7, 12); fill_line(cr, hex("#e74c3c"), 3); break;  // can
        case 1: { std::mt19937 g(3); blob(cr, W / 2, H / 2, W * 0.35, H * 0.3, g); fill_line(cr, hex("#fdfefe"), 3, hex("#7f8c8d")); break; }  // paper
        case 2: cairo_arc(cr, W / 2, H * 0.2, H * 0.55, M_PI * 0.3, M_PI * 0.7); cairo_set_line_width(cr, W * 0.16); set(cr, hex("#f4d03f")); cairo_stroke(cr); break;  // banana
        case 3: rrect(cr, W * 0.35, H * 0.25, W * 0.3, H * 0.65, 10); fill_line(cr, alpha(hex("#5dade2"), 0.9), 3); rrect(cr, W * 0.42, H * 0.1, W * 0.16, H * 0.18, 4); fill_line(cr, hex("#2e86de"), 2); break;  // bottle
        default: rrect(cr, W * 0.15, H * 0.3, W * 0.7, H * 0.5, 6); fill_line(cr, hex("#ca6f1e"), 3); break;  // box
    }
}

SHAPE(web) {
    cairo_t* cr = p.cr;
    double cx = p.W / 2, cy = p.H / 2, r = p.m() / 2 - 6;
    set(cr, alpha(hex("#ecf0f1"), 0.95));
    cairo_set_line_width(cr, 4);
    const int spokes = 6 + 2 * (p.i % 2);  // the two webs differ
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.i * 0.4);
    cairo_translate(cr, -cx, -cy);
    for (int k = 0; k < spokes; ++k) { cairo_move_to(cr, cx, cy); cairo_line_to(cr, cx + r * cos(k * 2 * M_PI / spokes), cy + r * sin(k * 2 * M_PI / spokes)); }
    cairo_stroke(cr);
    for (int ring = 1; ring <= 4; ++ring) {
        for (int k = 0; k <= spokes; ++k) {
            double a = k * 2 * M_PI / spokes, rr = r * ring / 4.5;
            if (k == 0) cairo_move_to(cr, cx + rr * cos(a), cy + rr * sin(a));
            else cairo_line_to(cr, cx + rr * cos(a), cy + rr * sin(a));
        }
        cairo_stroke(cr);
    }
    circle(cr, cx + r * 0.3, cy + r * 0.2, r * 0.1);
    set(cr, hex("#1b2631"));
    cairo_fill(cr);
}

SHAPE(dustbin) {  // back: inside and rim; front: the body drawn over the trash
    cairo_t* cr = p.cr;
    double W = p.W, H = p.H;
    if (p.s("part") == "back") {
        ellipse(cr, W / 2, H * 0.3, W * 0.46, H * 0.06);
        fill_line(cr, hex("#1e8449"), 5);
        cairo_rectangle(cr, W * 0.08, H * 0.3, W * 0.84, H * 0.66);
        set(cr, hex("#145a32"));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, W * 0.04, H * 0.3);
        cairo_line_to(cr, W * 0.96, H * 0.3);
        cairo_line_to(cr, W * 0.86, H * 0.98);
        cairo_line_to(cr, W * 0.14, H * 0.98);
        cairo_close_path(cr);
        fill_line(cr, hex("#27ae60"), 6);
        set(cr, hex("#1e8449"));
        for (int k = 1; k < 5; ++k) { cairo_rectangle(cr, W * (0.12 + k * 0.15), H * 0.4, W * 0.05, H * 0.5); }
        cairo_fill(cr);
        text(cr, "TRASH", W / 2, H * 0.66, W * 0.12, kWhite, {0, 0, 0, 0.4});
    }
}

SHAPE(pincushion) {
    cairo_t* cr = p.cr;
    ellipse(cr, p.W / 2, p.H * 0.75, p.W * 0.46, p.H * 0.2);
    fill_line(cr, hex("#aab7b8"), 4);
    circle(cr, p.W / 2, p.H * 0.55, p.H * 0.32);
    fill_line(cr, hex("#e74c3c"), 4);
    if (p.n("needle") != 0) {
        set(cr, hex("#566573"));
        cairo_set_line_width(cr, 6);
        cairo_move_to(cr, p.W * 0.5, p.H * 0.5); cairo_line_to(cr, p.W * 0.92, p.H * 0.08);
        cairo_stroke(cr);
    }
}

SHAPE(windowframe) {  // close-up of the window: opening 515 x 510 px around the pane
    cairo_t* cr = p.cr;
    double W = p.W, H = p.H;
    // opening in picture pixels: design (154,451)-(463,757) at 0.6 around (320,568)
    double ox = (154 - 320) / 0.6 + W / 2, oy = H / 2 - (757 - 568) / 0.6;
    double ow = 309 / 0.6, oh = 306 / 0.6;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rrect(cr, 10, 10, W - 20, H - 20, 120);
    rrect(cr, ox, oy, ow, oh, 90);
    fill_line(cr, hex("#d5d8dc"), 8, hex("#7f8c8d"));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    rrect(cr, ox, oy, ow, oh, 90);
    set(cr, alpha(hex("#1b2631"), 0.85));
    cairo_fill(cr);
    rrect(cr, ox - 20, oy - 20, ow + 40, oh + 40, 100);
    set(cr, hex("#aab7b8"));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
}

SHAPE(glasspiece) {  // pale glass with red > 0: the pixel test reads red
    cairo_t* cr = p.cr;
    int piece = int(p.n("piece", 1));
    bool thumb = p.n("thumb") != 0;
    RGBA glass = {0.62, 0.86, 0.98, 1.0};  // opaque: the pixel test wants alpha and red
    auto shard = [&](double cx, double cy, double r, unsigned seed) {
        std::mt19937 g(seed);
        int n = 6;
        cairo_new_sub_path(cr);
        for (int k = 0; k < n; ++k) {
            double a = 2 * M_PI * k / n + urand(g, -0.3, 0.3), rr = r * urand(g, 0.7, 1.0);
            double x = cx + rr * cos(a), y = cy + rr * sin(a);
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        fill_line(cr, glass, 5, hex("#2e86c1"));
        cairo_move_to(cr, cx - r * 0.4, cy - r * 0.2); cairo_line_to(cr, cx + r * 0.1, cy - r * 0.5);
        set(cr, alpha(kWhite, 0.9));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    };
    if (piece == 4) {  // the whole pane
        double inset = thumb ? 14 : 50;
        rrect(cr, inset, inset, p.W - 2 * inset, p.H - 2 * inset, p.m() * 0.25);
        fill_line(cr, glass, 6, hex("#2e86c1"));
        cairo_move_to(cr, p.W * 0.3, p.H * 0.25); cairo_line_to(cr, p.W * 0.5, p.H * 0.2);
        cairo_move_to(cr, p.W * 0.25, p.H * 0.4); cairo_line_to(cr, p.W * 0.55, p.H * 0.3);
        set(cr, alpha(kWhite, 0.9));
        cairo_set_line_width(cr, thumb ? 6 : 12);
        cairo_stroke(cr);
        return;
    }
    if (thumb) { shard(p.W / 2, p.H / 2, p.m() * 0.44, 11 + piece); return; }
    auto h = p.e.nums("hint");
    double hx = h.size() > 1 ? h[0] : p.W / 2, hy = h.size() > 1 ? p.Y(h[1]) : p.H / 2;
    // keep the blob inside the canvas; it always covers the hint point
    double r = 120;
    double cx = std::clamp(hx, r + 4, p.W - r - 4), cy = std::clamp(hy, r + 4, p.H - r - 4);
    shard(cx, cy, r + std::hypot(cx - hx, cy - hy), 11 + piece);
}

// ----- cabin controls ------------------------------------------------------

void cbtn_icon(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    set(cr, kWhite);
    cairo_set_line_width(cr, s * 0.08);
    if (icon == "switches") {
        for (int k = -1; k <= 1; ++k) { rrect(cr, k * s * 0.3 - s * 0.08, -s * 0.3, s * 0.16, s * 0.6, 4); cairo_fill(cr); }
    } else if (icon == "thermo") {
        rrect(cr, -s * 0.08, -s * 0.4, s * 0.16, s * 0.6, s * 0.08); cairo_stroke(cr);
        circle(cr, 0, s * 0.3, s * 0.16); set(cr, hex("#e74c3c")); cairo_fill(cr);
    } else if (icon == "map") {
        cairo_move_to(cr, -s * 0.4, -s * 0.3); cairo_line_to(cr, -s * 0.1, -s * 0.4); cairo_line_to(cr, s * 0.15, -s * 0.3); cairo_line_to(cr, s * 0.4, -s * 0.4);
        cairo_line_to(cr, s * 0.4, s * 0.3); cairo_line_to(cr, s * 0.15, s * 0.4); cairo_line_to(cr, -s * 0.1, s * 0.3); cairo_line_to(cr, -s * 0.4, s * 0.4); cairo_close_path(cr);
        cairo_stroke(cr);
    } else if (icon == "power") {
        symbol(cr, "power", 0, 0, s * 0.6, "");
    } else {  // lever
        rrect(cr, -s * 0.06, -s * 0.35, s * 0.12, s * 0.6, 4); cairo_fill(cr);
        circle(cr, 0, -s * 0.38, s * 0.14); set(cr, hex("#e74c3c")); cairo_fill(cr);
    }
    cairo_restore(cr);
}

SHAPE(cbtn) {
    bool done = p.n("done") != 0;
    rrect(p.cr, 6, 6, p.W - 12, p.H - 12, 24);
    fill_line(p.cr, done ? hex("#27ae60") : hex("#34495e"), 5, hex("#bdc3c7"));
    cbtn_icon(p.cr, p.s("icon"), p.W / 2, p.H * 0.45, p.H * 0.7);
    if (done) { circle(p.cr, p.W - 30, 30, 18); fill_line(p.cr, hex("#f1c40f"), 2); }
}

SHAPE(cloth) {
    auto g = rng_for(p.e);
    blob(p.cr, p.W / 2, p.H / 2, p.W * 0.42, p.H * 0.4, g, 8, 0.15);
    fill_line(p.cr, hex("#5dade2"), 4, hex("#1f618d"));
    set(p.cr, alpha(kWhite, 0.5));
    cairo_set_line_width(p.cr, 4);
    for (int k = 0; k < 4; ++k) { cairo_move_to(p.cr, p.W * 0.2, p.H * (0.3 + k * 0.12)); cairo_line_to(p.cr, p.W * 0.8, p.H * (0.3 + k * 0.12)); }
    cairo_stroke(p.cr);
}

void tile_shape(cairo_t* cr, int set_no, int k, double cx, double cy, double s) {
    switch (k) {
        case 1: circle(cr, cx, cy, s * 0.45); break;
        case 2: rrect(cr, cx - s * 0.42, cy - s * 0.42, s * 0.84, s * 0.84, s * 0.1); break;
        case 3: cairo_move_to(cr, cx, cy - s * 0.48); cairo_line_to(cr, cx + s * 0.48, cy + s * 0.4); cairo_line_to(cr, cx - s * 0.48, cy + s * 0.4); cairo_close_path(cr); break;
        case 4: star(cr, cx, cy, s * 0.5, s * 0.24, 5); break;
        default: star(cr, cx, cy, s * 0.48, s * 0.42, 6, 0); break;
    }
    (void)set_no;
}

SHAPE(tile) {  // temperature (set 2) and map (set 3) pieces: shape k with its text
    int set_no = int(p.n("set", 2));
    RGBA c = set_no == 2 ? mix(hex("#3498db"), hex("#e74c3c"), (p.i - 1) / 4.0) : palette(p.i + 2);
    tile_shape(p.cr, set_no, p.i, p.W / 2, p.H / 2, p.m() * 0.95);
    fill_line(p.cr, c, 5, kWhite);
    std::string t = set_no == 2 ? std::to_string(16 + 2 * p.i) + "°" : std::string(1, char('A' + p.i - 1));
    text(p.cr, t, p.W / 2, p.H * 0.55, p.m() * 0.26, kWhite, darker(c));
}

SHAPE(cbox) {  // the four popup boxes; the children's places are marked
    cairo_t* cr = p.cr;
    std::string kind = p.s("kind");
    rrect(cr, 6, 6, p.W - 12, p.H - 12, 50);
    fill_line(cr, hex("#2c3e50"), 10, hex("#95a5a6"));
    rrect(cr, 30, 30, p.W - 60, p.H - 60, 36);
    set(cr, hex("#34495e"));
    cairo_fill(cr);
    auto s = p.e.nums("slots");
    int set_no = int(p.n("set", 2));
    for (size_t k = 0; k + 1 < s.size(); k += 2) {  // silhouettes where the pieces go
        tile_shape(cr, set_no, int(k / 2) + 1, s[k], p.Y(s[k + 1]), 150 * 0.95);
        set(cr, alpha(kBlack, 0.45));
        cairo_fill_preserve(cr);
        set(cr, alpha(kWhite, 0.5));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    if (kind == "switch") {
        for (int k = 0; k < 8; ++k) {  // switch wells and light rings
            double x = 192 + 190 * (k % 4), y = k < 4 ? 650.04 : 329.19, ly = k < 4 ? 806.08 : 489.49;
            rrect(cr, x - 80, p.Y(y) - 110, 160, 220, 20);
            set(cr, hex("#1b2631"));
            cairo_fill(cr);
            circle(cr, x, p.Y(ly), 50);
            set(cr, hex("#17202a"));
            cairo_fill(cr);
        }
        text(cr, "OVERHEAD", p.W / 2, 70, 40, kWhite, {0, 0, 0, 0});
    } else if (kind == "power") {
        auto rails = p.e.nums("rails");
        for (double x : rails) {
            rrect(cr, x - 30, p.Y(760), 60, 560, 30);
            set(cr, hex("#1b2631"));
            cairo_fill(cr);
            text(cr, "ON", x, p.Y(790), 30, hex("#2ecc71"), {0, 0, 0, 0});
            text(cr, "OFF", x, p.Y(170), 30, hex("#e74c3c"), {0, 0, 0, 0});
        }
        text(cr, "POWER", p.W / 2, 70, 40, kWhite, {0, 0, 0, 0});
    } else {
        text(cr, kind == "temp" ? "TEMPERATURE" : "MAP", p.W / 2, 70, 40, kWhite, {0, 0, 0, 0});
    }
}

SHAPE(lever) {
    bool on = p.n("on") != 0;
    rrect(p.cr, 10, 10, p.W - 20, p.H - 20, 20);
    fill_line(p.cr, hex("#566573"), 4, hex("#1b2631"));
    double y = on ? p.H * 0.3 : p.H * 0.7;
    rrect(p.cr, p.W * 0.25, y - 30, p.W * 0.5, 60, 14);
    fill_line(p.cr, on ? hex("#2ecc71") : hex("#bdc3c7"), 4, kWhite);
    text(p.cr, on ? "ON" : "OFF", p.W / 2, on ? p.H * 0.75 : p.H * 0.25, p.H * 0.14, kWhite, {0, 0, 0, 0});
}

SHAPE(light) {
    circle(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 3);
    cairo_pattern_t* g = cairo_pattern_create_radial(p.W * 0.4, p.H * 0.4, 2, p.W / 2, p.H / 2, p.m() / 2);
    RGBA l = lighter(p.c, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, p.c.r, p.c.g, p.c.b);
    cairo_set_source(p.cr, g);
    cairo_fill_preserve(p.cr);
    cairo_pattern_destroy(g);
    set(p.cr, darker(p.c, 0.5));
    cairo_set_line_width(p.cr, 4);
    cairo_stroke(p.cr);
}

SHAPE(knob) {
    rrect(p.cr, 6, 6, p.W - 12, p.H - 12, 18);
    fill_line(p.cr, hex("#f39c12"), 4, hex("#7e5109"));
    set(p.cr, hex("#7e5109"));
    for (int k = 0; k < 3; ++k) { cairo_rectangle(p.cr, p.W * 0.2, p.H * (0.3 + 0.18 * k), p.W * 0.6, 6); }
    cairo_fill(p.cr);
}

SHAPE(item) {  // generic labelled object
    std::string icon = p.s("icon");
    cairo_t* cr = p.cr;
    if (icon == "holder") {  // a little basket; the cloth lies over its right rim
        const RGBA wick = hex("#d4a373"), dark = hex("#8d5524");
        cairo_arc(cr, p.W / 2, p.H * 0.42, p.W * 0.32, M_PI, 2 * M_PI);  // handle
        set(cr, dark);
        cairo_set_line_width(cr, p.W * 0.06);
        cairo_stroke(cr);
        cairo_move_to(cr, p.W * 0.05, p.H * 0.42); cairo_line_to(cr, p.W * 0.95, p.H * 0.42);
        cairo_line_to(cr, p.W * 0.84, p.H * 0.94); cairo_line_to(cr, p.W * 0.16, p.H * 0.94); cairo_close_path(cr);
        fill_line(cr, wick, 4, dark);
        cairo_save(cr);
        cairo_move_to(cr, p.W * 0.05, p.H * 0.42); cairo_line_to(cr, p.W * 0.95, p.H * 0.42);
        cairo_line_to(cr, p.W * 0.84, p.H * 0.94); cairo_line_to(cr, p.W * 0.16, p.H * 0.94); cairo_close_path(cr);
        cairo_clip(cr);
        set(cr, alpha(dark, 0.55));
        cairo_set_line_width(cr, 3);
        for (double y = p.H * 0.52; y < p.H * 0.94; y += p.H * 0.1) { cairo_move_to(cr, 0, y); cairo_line_to(cr, p.W, y); }
        for (double x = p.W * 0.12; x < p.W; x += p.W * 0.11) { cairo_move_to(cr, x, p.H * 0.42); cairo_line_to(cr, p.W / 2 + (x - p.W / 2) * 0.8, p.H); }
        cairo_stroke(cr);
        cairo_restore(cr);
        rrect(cr, p.W * 0.02, p.H * 0.38, p.W * 0.96, p.H * 0.09, p.H * 0.04);  // rim
        fill_line(cr, lighter(wick, 0.2), 3, dark);
    } else if (icon == "door") {
        rrect(cr, 6, 6, p.W - 12, p.H - 12, 26);
        fill_line(cr, p.c, 5, hex("#566573"));
        circle(cr, p.W / 2, p.H * 0.3, p.W * 0.2);
        fill_line(cr, hex("#85c1e9"), 3);
    } else if (icon == "grille") {
        circle(cr, p.W / 2, p.H / 2, p.m() / 2 - 4);
        fill_line(cr, alpha(p.c, 0.9), 4);
        set(cr, kInk);
        cairo_set_line_width(cr, 3);
        for (double x = 10; x < p.W; x += 14) { cairo_move_to(cr, x, 6); cairo_line_to(cr, x, p.H - 6); }
        cairo_stroke(cr);
    } else if (icon == "cover") {  // a headrest cover
        rrect(cr, 8, 8, p.W - 16, p.H - 16, 30);
        fill_line(cr, p.c, 4, hex("#2874a6"));
        cairo_rectangle(cr, 8, p.H * 0.4, p.W - 16, 16);
        set(cr, hex("#2874a6"));
        cairo_fill(cr);
    } else {
        rrect(cr, 8, 8, p.W - 16, p.H - 16, 20);
        fill_line(cr, p.c, 4);
    }
}

}  // namespace
}  // namespace velorin::assetgen

// ----- food and drink ------------------------------------------------------
namespace velorin::assetgen {
namespace {

void food_icon(cairo_t* cr, const std::string& type, double cx, double cy, double s, int n, bool empty, bool straw) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    auto lw = std::max(2.0, s * 0.025);
    if (type == "cake") {
        static const char* cream[] = {"#fadbd8", "#f9e79f", "#d2b4de", "#abebc6"};
        static const char* sponge[] = {"#a04000", "#f5b041", "#6e2c00", "#f0b27a"};
        int k = (n - 1) % 4;
        if (n == 4) {  // the stack: three tiers
            for (int t = 0; t < 3; ++t) { rrect(cr, -s * (0.42 - t * 0.1), s * (0.2 - t * 0.22), s * (0.84 - t * 0.2), s * 0.24, s * 0.06); fill_line(cr, hex(t % 2 ? cream[k] : sponge[k]), lw); }
        } else {
            cairo_move_to(cr, -s * 0.42, s * 0.35); cairo_line_to(cr, s * 0.42, s * 0.35); cairo_line_to(cr, s * 0.42, -s * 0.05); cairo_line_to(cr, -s * 0.42, -s * 0.2); cairo_close_path(cr);
            fill_line(cr, hex(sponge[k]), lw);
            cairo_move_to(cr, -s * 0.42, -s * 0.2); cairo_line_to(cr, s * 0.42, -s * 0.05); cairo_line_to(cr, s * 0.42, s * 0.05); cairo_line_to(cr, -s * 0.42, -s * 0.08); cairo_close_path(cr);
            fill_line(cr, hex(cream[k]), lw);
        }
        circle(cr, 0, -s * 0.3, s * 0.09);
        fill_line(cr, hex("#e74c3c"), lw);
        text(cr, std::to_string(n), s * 0.3, s * 0.25, s * 0.22, kWhite, kInk);
    } else if (type == "meal") {
        ellipse(cr, 0, s * 0.1, s * 0.46, s * 0.3);
        fill_line(cr, kWhite, lw, hex("#aab7b8"));
        if (n == 1) {  // rice and chicken
            ellipse(cr, -s * 0.15, s * 0.08, s * 0.2, s * 0.14); fill_line(cr, hex("#fdfefe"), lw, hex("#d5d8dc"));
            ellipse(cr, s * 0.17, s * 0.08, s * 0.16, s * 0.12); fill_line(cr, hex("#ca6f1e"), lw);
        } else {  // pasta
            ellipse(cr, 0, s * 0.08, s * 0.3, s * 0.18); fill_line(cr, hex("#f4d03f"), lw);
            circle(cr, 0, s * 0.05, s * 0.08); fill_line(cr, hex("#c0392b"), lw);
        }
        text(cr, n == 1 ? "RICE" : "PASTA", 0, -s * 0.32, s * 0.16, kWhite, kInk);
    } else if (type == "sandwich") {
        cairo_move_to(cr, -s * 0.45, s * 0.25); cairo_line_to(cr, s * 0.45, s * 0.25); cairo_line_to(cr, 0, -s * 0.35); cairo_close_path(cr);
        fill_line(cr, hex("#f5cba7"), lw, hex("#a04000"));
        cairo_move_to(cr, -s * 0.4, s * 0.18); cairo_line_to(cr, s * 0.4, s * 0.18);
        set(cr, hex("#27ae60")); cairo_set_line_width(cr, s * 0.06); cairo_stroke(cr);
    } else if (type == "colddrink" || type == "juice") {
        cairo_move_to(cr, -s * 0.28, -s * 0.42); cairo_line_to(cr, s * 0.28, -s * 0.42); cairo_line_to(cr, s * 0.2, s * 0.45); cairo_line_to(cr, -s * 0.2, s * 0.45); cairo_close_path(cr);
        fill_line(cr, alpha(hex("#d6eaf8"), 0.8), lw, hex("#5d6d7e"));
        if (!empty) {
            cairo_move_to(cr, -s * 0.25, -s * 0.2); cairo_line_to(cr, s * 0.25, -s * 0.2); cairo_line_to(cr, s * 0.2, s * 0.43); cairo_line_to(cr, -s * 0.2, s * 0.43); cairo_close_path(cr);
            fill_line(cr, type == "juice" ? hex("#f39c12") : hex("#e67e22"), 0);
        }
        if (straw || type == "juice") { cairo_move_to(cr, s * 0.05, s * 0.1); cairo_line_to(cr, s * 0.2, -s * 0.55); set(cr, hex("#e74c3c")); cairo_set_line_width(cr, s * 0.06); cairo_stroke(cr); }
    } else if (type == "icecream") {
        cairo_move_to(cr, -s * 0.22, -s * 0.05); cairo_line_to(cr, s * 0.22, -s * 0.05); cairo_line_to(cr, 0, s * 0.48); cairo_close_path(cr);
        fill_line(cr, hex("#f0b27a"), lw, hex("#a04000"));
        if (!empty) { circle(cr, 0, -s * 0.18, s * 0.22); fill_line(cr, hex("#f8c8dc"), lw, hex("#c0392b")); circle(cr, 0, -s * 0.42, s * 0.06); fill_line(cr, hex("#e74c3c"), lw); }
    } else if (type == "bread" || type == "cheese" || type == "cabbage") {
        if (type == "bread") {
            rrect(cr, -s * 0.46, -s * 0.36, s * 0.92, s * 0.72, s * 0.2);
            fill_line(cr, hex("#d68910"), lw * 2);
            rrect(cr, -s * 0.38, -s * 0.28, s * 0.76, s * 0.56, s * 0.15);
            fill_line(cr, hex("#fdebd0"), 0);
        } else if (type == "cheese") {
            rrect(cr, -s * 0.44, -s * 0.34, s * 0.88, s * 0.68, s * 0.06);
            fill_line(cr, hex("#f7dc6f"), lw * 2, hex("#b7950b"));
            for (int k = 0; k < 5; ++k) { circle(cr, -s * 0.3 + k * s * 0.15, (k % 2 ? 1 : -1) * s * 0.12, s * 0.05); }
            set(cr, hex("#d4ac0d")); cairo_fill(cr);
        } else {
            std::mt19937 g(7);
            blob(cr, 0, 0, s * 0.46, s * 0.36, g, 12, 0.12);
            fill_line(cr, hex("#58d68d"), lw * 2, hex("#1e8449"));
            set(cr, hex("#abebc6")); cairo_set_line_width(cr, lw * 2);
            cairo_move_to(cr, -s * 0.35, 0); cairo_line_to(cr, s * 0.35, 0); cairo_stroke(cr);
        }
    } else if (type == "cucumber" || type == "tomato" || type == "onion") {
        RGBA outer = type == "cucumber" ? hex("#1e8449") : type == "tomato" ? hex("#c0392b") : hex("#d7bde2");
        RGBA inner = type == "cucumber" ? hex("#abebc6") : type == "tomato" ? hex("#ec7063") : hex("#f5eef8");
        circle(cr, 0, 0, s * 0.45);
        fill_line(cr, outer, lw);
        circle(cr, 0, 0, s * 0.36);
        fill_line(cr, inner, 0);
        if (type == "onion") { circle(cr, 0, 0, s * 0.24); set(cr, outer); cairo_set_line_width(cr, lw * 1.5); cairo_stroke(cr); circle(cr, 0, 0, s * 0.12); cairo_stroke(cr); }
        else for (int k = 0; k < 6; ++k) { circle(cr, s * 0.2 * cos(k * M_PI / 3), s * 0.2 * sin(k * M_PI / 3), s * 0.04); set(cr, darker(outer)); cairo_fill(cr); }
    } else if (type == "burger") {
        cairo_arc(cr, 0, 0, s * 0.42, M_PI, 2 * M_PI); cairo_close_path(cr); fill_line(cr, hex("#e59866"), lw);
        rrect(cr, -s * 0.45, 0, s * 0.9, s * 0.1, 4); fill_line(cr, hex("#58d68d"), lw);
        rrect(cr, -s * 0.42, s * 0.1, s * 0.84, s * 0.14, 6); fill_line(cr, hex("#6e2c00"), lw);
        rrect(cr, -s * 0.42, s * 0.24, s * 0.84, s * 0.14, 8); fill_line(cr, hex("#e59866"), lw);
    } else if (type == "donut") {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle(cr, 0, 0, s * 0.42); circle(cr, 0, 0, s * 0.15);
        fill_line(cr, hex("#f1948a"), lw, hex("#a04000"));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (type == "croissant") {
        // rolled segments along a bow, fattest in the middle, drawn from the tips in
        for (int k : {-2, 2, -1, 1, 0}) {
            double a = -M_PI / 2 + k * 0.62, R = s * 0.34;
            cairo_save(cr);
            cairo_translate(cr, R * cos(a), s * 0.28 + R * sin(a) * 0.8);
            cairo_rotate(cr, a + M_PI / 2);
            ellipse(cr, 0, 0, s * (0.12 - 0.02 * std::abs(k)), s * (0.17 - 0.03 * std::abs(k)));
            cairo_restore(cr);
            fill_line(cr, k == 0 ? hex("#f0b27a") : hex("#e59866"), lw, hex("#a04000"));
        }
    } else if (type == "pizza") {
        cairo_move_to(cr, -s * 0.4, -s * 0.3); cairo_line_to(cr, s * 0.4, -s * 0.3); cairo_line_to(cr, 0, s * 0.45); cairo_close_path(cr);
        fill_line(cr, hex("#f7dc6f"), lw, hex("#ca6f1e"));
        for (int k = 0; k < 3; ++k) { circle(cr, (k - 1) * s * 0.15, -s * 0.1 + (k % 2) * s * 0.15, s * 0.06); set(cr, hex("#c0392b")); cairo_fill(cr); }
    } else if (type == "coffee") {
        rrect(cr, -s * 0.3, -s * 0.25, s * 0.52, s * 0.6, s * 0.1); fill_line(cr, kWhite, lw, hex("#6e2c00"));
        cairo_arc(cr, s * 0.25, s * 0.05, s * 0.12, -M_PI / 2, M_PI / 2); set(cr, hex("#6e2c00")); cairo_set_line_width(cr, lw * 1.5); cairo_stroke(cr);
        ellipse(cr, -s * 0.04, -s * 0.22, s * 0.24, s * 0.05); fill_line(cr, hex("#6e2c00"), 0);
        for (int k = 0; k < 2; ++k) { cairo_move_to(cr, -s * 0.1 + k * s * 0.12, -s * 0.32); cairo_curve_to(cr, -s * 0.16 + k * s * 0.12, -s * 0.4, -s * 0.04 + k * s * 0.12, -s * 0.44, -s * 0.1 + k * s * 0.12, -s * 0.5); }
        set(cr, hex("#aab7b8")); cairo_stroke(cr);
    }
    cairo_restore(cr);
}

SHAPE(food) {
    food_icon(p.cr, p.s("type"), p.W / 2, p.H / 2, p.m() * 0.95, int(p.n("n", 1)), p.n("empty") != 0, p.n("straw") != 0);
}

SHAPE(plate) {
    ellipse(p.cr, p.W / 2, p.H / 2, p.W / 2 - 4, p.H / 2 - 4);
    fill_line(p.cr, kWhite, std::max(2.0, p.m() * 0.04), hex("#aab7b8"));
    ellipse(p.cr, p.W / 2, p.H / 2, p.W * 0.34, p.H * 0.3);
    set(p.cr, hex("#ecf0f1"));
    cairo_fill(p.cr);
}

SHAPE(trolley) {
    rrect(p.cr, 6, 20, p.W - 12, p.H - 60, 18);
    fill_line(p.cr, hex("#bdc3c7"), 5, hex("#566573"));
    rrect(p.cr, 20, 30, p.W - 40, 30, 10);
    set(p.cr, hex("#ecf0f1"));
    cairo_fill(p.cr);
    wheel_at(p.cr, 50, p.H - 24, 20, 0);
    wheel_at(p.cr, p.W - 50, p.H - 24, 20, 0);
    text(p.cr, "SNACKS", p.W / 2, p.H * 0.62, 30, hex("#2c3e50"), {0, 0, 0, 0});
}

SHAPE(drinkmachine) {
    cairo_t* cr = p.cr;
    std::string kind = p.s("kind");
    double W = p.W, H = p.H;
    RGBA c = kind == "icecream" ? hex("#f8c8dc") : kind == "coffee" ? hex("#6e2c00") : hex("#3498db");
    struct Spec { double gx, gy, sx, sy, nozzle; } sp{};
    if (kind == "drink") sp = {271.36, 261.65, 417.28, 539.84, 385};
    else if (kind == "icecream") sp = {418.99, 138.77, 603.31, 613.23, 380};
    else sp = {395, 184, 275, 535, 270};
    rrect(cr, 8, 8, W - 16, H - 16, 40);
    fill_line(cr, c, 6, darker(c, 0.5));
    // a bay around the glass, the nozzle above it
    double bayTop = p.Y(sp.nozzle + 20), bayBot = p.Y(std::max(20.0, sp.gy - 130));
    rrect(cr, sp.gx - 120, bayTop, 240, bayBot - bayTop, 24);
    set(cr, hex("#1b2631"));
    cairo_fill(cr);
    rrect(cr, sp.gx - 25, bayTop - 10, 50, 40, 8);
    fill_line(cr, hex("#aab7b8"), 3);
    // drip grate under the glass
    rrect(cr, sp.gx - 110, bayBot - 34, 220, 24, 8);
    fill_line(cr, hex("#aab7b8"), 3, hex("#566573"));
    set(cr, hex("#566573"));
    for (double x = sp.gx - 95; x < sp.gx + 95; x += 22) { cairo_rectangle(cr, x, bayBot - 28, 10, 12); }
    cairo_fill(cr);
    // what the machine holds, in a window of its own
    auto tank = [&](double x, double y, double w, double h, RGBA fill, double level) {
        rrect(cr, x, y, w, h, 24);
        fill_line(cr, hex("#eaf2f8"), 5, darker(c, 0.5));
        cairo_save(cr);
        rrect(cr, x, y, w, h, 24);
        cairo_clip(cr);
        cairo_rectangle(cr, x, y + h * (1 - level), w, h * level);
        set(cr, fill);
        cairo_fill(cr);
        cairo_restore(cr);
        rrect(cr, x + 14, y + 14, 16, h - 28, 8);
        set(cr, alpha(kWhite, 0.6));
        cairo_fill(cr);
    };
    auto rng = rng_for(p.e);
    if (kind == "drink") {
        tank(50, 110, 280, 300, hex("#e67e22"), 0.7);
        set(cr, alpha(kWhite, 0.7));
        for (int k = 0; k < 9; ++k) { circle(cr, urand(rng, 80, 310), urand(rng, 220, 390), urand(rng, 6, 14)); cairo_fill(cr); }
        rrect(cr, 50, 430, 280, 18, 9);  // the tank's pipe down to the nozzle
        set(cr, hex("#aab7b8")); cairo_fill(cr);
    } else if (kind == "icecream") {
        tank(60, 110, 300, 210, hex("#f8c8dc"), 0.65);
        for (int k = 0; k < 3; ++k) {  // swirls of ice cream in the tub
            ellipse(cr, 130 + k * 80, 250 - (k % 2) * 16, 46, 24);
            fill_line(cr, k == 1 ? hex("#fdebd0") : hex("#f5b7b1"), 3, hex("#c0392b"));
        }
    } else {
        tank(300, 130, 200, 100, hex("#6f4e37"), 0.5);
        for (int k = 0; k < 5; ++k) {  // beans
            double x = 330 + k * 36, y = 200 + (k % 2) * 10;
            ellipse(cr, x, y, 12, 8); fill_line(cr, hex("#3e2723"), 0);
        }
    }
    // switch plate behind the switch child
    circle(cr, sp.sx, p.Y(sp.sy), 62);
    fill_line(cr, lighter(c, 0.5), 4, darker(c, 0.5));
    std::string title = kind == "icecream" ? "ICE CREAM" : kind == "coffee" ? "COFFEE" : "COLD DRINKS";
    // the coffee machine's switch and lamp sit along its top edge, and its left part is off screen
    double tx = kind == "coffee" ? 400 : W / 2, ty = kind == "coffee" ? 272 : 60;
    text(cr, title, tx, ty, kind == "coffee" ? 40 : std::min(50.0, W / 9), kWhite, darker(c, 0.5));
}

SHAPE(cup) {  // machine glass parts and the glasses the child carries
    cairo_t* cr = p.cr;
    std::string part = p.s("part");
    double W = p.W, H = p.H;
    auto glass_path = [&](double x0, double y0, double w, double h) {
        cairo_move_to(cr, x0, y0); cairo_line_to(cr, x0 + w, y0); cairo_line_to(cr, x0 + w * 0.88, y0 + h); cairo_line_to(cr, x0 + w * 0.12, y0 + h); cairo_close_path(cr);
    };
    if (part == "holder") {
        rrect(cr, 10, H * 0.82, W - 20, H * 0.15, 14);
        fill_line(cr, hex("#7f8c8d"), 4);
        glass_path(W * 0.2, H * 0.12, W * 0.6, H * 0.7);
        fill_line(cr, alpha(hex("#d6eaf8"), 0.75), 4, hex("#5d6d7e"));
        if (p.n("full") != 0) { glass_path(W * 0.23, H * 0.3, W * 0.54, H * 0.5); fill_line(cr, p.c, 0); }
        return;
    }
    if (part == "back") { glass_path(8, 8, W - 16, H - 16); fill_line(cr, alpha(hex("#aed6f1"), 0.55), 0); return; }
    if (part == "front") {
        glass_path(8, 8, W - 16, H - 16);
        set(cr, hex("#5d6d7e")); cairo_set_line_width(cr, 5); cairo_stroke(cr);
        cairo_move_to(cr, W * 0.25, H * 0.15); cairo_line_to(cr, W * 0.3, H * 0.8);
        set(cr, alpha(kWhite, 0.7)); cairo_set_line_width(cr, 8); cairo_stroke(cr);
        return;
    }
    if (part == "fill") {  // the level rises from frame 1 to 6
        double level = (p.e.series_pos() + 1.0) / p.e.series_count();
        double top = 12 + (H - 24) * (1 - level * 0.92);
        cairo_save(cr);
        glass_path(12, 12, W - 24, H - 24);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, top, W, H);
        set(cr, alpha(p.c, 0.95));
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // whole glass
    glass_path(8, 8, W - 16, H - 16);
    fill_line(cr, alpha(hex("#d6eaf8"), 0.7), 5, hex("#5d6d7e"));
    if (p.n("full") != 0) { glass_path(14, H * 0.25, W - 28, H * 0.7); fill_line(cr, p.c, 0); }
}

SHAPE(pour) {  // frames: drops falling, the last frames a steady stream
    cairo_t* cr = p.cr;
    int n = p.e.series_count(), k = p.e.series_pos();
    bool stream = k >= n - (n > 12 ? 4 : 2);
    if (p.e.ranges.empty() || n <= 10) stream = stream && n < 10;  // CA_Liquid_Flow: grows over the frames
    if (n == 10) {  // coffee stream grows from the tap down
        double len = (k + 1.0) / n * (p.H - 8);
        rrect(cr, p.W * 0.25, 4, p.W * 0.5, len, p.W * 0.25);
        fill_line(cr, p.c, 0);
        return;
    }
    if (stream) {
        rrect(cr, p.W * 0.3, 2, p.W * 0.4, p.H - 4, p.W * 0.2);
        fill_line(cr, alpha(p.c, 0.95), 0);
        for (int d = 0; d < 3; ++d) { circle(cr, p.W / 2 + ((k + d) % 2 ? 3 : -3), 10 + ((k * 17 + d * 29) % int(p.H - 20)), p.W * 0.12); set(cr, alpha(kWhite, 0.5)); cairo_fill(cr); }
        return;
    }
    double y = 8 + (p.H - 24) * (k + 0.5) / std::max(1, n - (n > 12 ? 4 : 2));
    for (int d = 0; d < 2; ++d) {
        double yy = std::fmod(y + d * p.H * 0.45, p.H - 12) + 6;
        ellipse(cr, p.W / 2, yy, p.W * 0.2, p.W * 0.28);
        fill_line(cr, p.c, 0);
    }
}

SHAPE(cone) {
    cairo_t* cr = p.cr;
    std::string part = p.s("part");
    double W = p.W, H = p.H;
    auto cone_path = [&](double x0, double y0, double w, double h) { cairo_move_to(cr, x0, y0); cairo_line_to(cr, x0 + w, y0); cairo_line_to(cr, x0 + w / 2, y0 + h); cairo_close_path(cr); };
    if (part == "holder") {
        rrect(cr, 10, H * 0.55, W - 20, H * 0.4, 20);
        fill_line(cr, hex("#aab7b8"), 4);
        circle(cr, W / 2, H * 0.55, W * 0.22);
        set(cr, hex("#566573"));
        cairo_fill(cr);
        if (p.n("full") != 0) { cone_path(W * 0.3, H * 0.15, W * 0.4, H * 0.62); fill_line(cr, hex("#f0b27a"), 4, hex("#a04000")); }
        return;
    }
    if (part == "back") { cone_path(10, 20, W - 20, H - 30); fill_line(cr, hex("#e59866"), 0); return; }
    cone_path(10, 20, W - 20, H - 30);
    if (part == "front") { set(cr, hex("#a04000")); cairo_set_line_width(cr, 5); cairo_stroke(cr); }
    else fill_line(cr, hex("#f0b27a"), 5, hex("#a04000"));
    set(cr, alpha(hex("#a04000"), 0.6));
    cairo_set_line_width(cr, 3);
    for (int k = 1; k < 5; ++k) { cairo_move_to(cr, 10 + k * (W - 20) / 5, 20); cairo_line_to(cr, W / 2 + (k - 2.5) * 6, H * 0.7); }
    cairo_stroke(cr);
}

SHAPE(swirl) {  // the ice cream grows in three frames
    int k = p.e.series_pos() + 1;
    for (int t = 0; t < k; ++t) {
        double w = p.W * (0.8 - t * 0.2), y = p.H * (0.78 - t * 0.24);
        ellipse(p.cr, p.W / 2, y, w / 2, p.H * 0.13);
        fill_line(p.cr, hex("#f8c8dc"), 4, hex("#c0392b"));
    }
}

SHAPE(mug) {
    rrect(p.cr, 8, p.H * 0.2, p.W * 0.72, p.H * 0.75, 14);
    fill_line(p.cr, kWhite, 4, hex("#6e2c00"));
    cairo_arc(p.cr, p.W * 0.8, p.H * 0.55, p.H * 0.16, -M_PI / 2, M_PI / 2);
    set(p.cr, hex("#6e2c00"));
    cairo_set_line_width(p.cr, 8);
    cairo_stroke(p.cr);
}

SHAPE(coffeetop) {
    ellipse(p.cr, p.W / 2, p.H / 2, p.W / 2 - 2, p.H / 2 - 2);
    fill_line(p.cr, hex("#6e2c00"), 0);
    ellipse(p.cr, p.W * 0.45, p.H * 0.45, p.W * 0.2, p.H * 0.18);
    set(p.cr, hex("#d68910"));
    cairo_fill(p.cr);
}

}  // namespace
}  // namespace velorin::assetgen

// ----- dress-up and make-up ------------------------------------------------
namespace velorin::assetgen {
namespace {

const RGBA kSkin = hex("#f5cba7");

// Dress-up body canvas 640 x 1800 (y up): feet 153, hips 900, shoulders 1430, eyes (337,1552).
SHAPE(doll) {
    cairo_t* cr = p.cr;
    std::string part = p.s("part");
    auto Y = [&](double y) { return p.Y(y); };
    double ex = 337, ey = 1552, hr = 125;
    if (part == "shadow") {
        ellipse(cr, 300, Y(80), 210, 40);
        set(cr, {0, 0, 0, 0.3});
        cairo_fill(cr);
    } else if (part == "body") {
        RGBA line = darker(kSkin, 0.6);
        rrect(cr, 228, Y(900), 70, 760, 30);   // legs
        rrect(cr, 318, Y(900), 70, 760, 30);
        fill_line(cr, kSkin, 4, line);
        rrect(cr, 205, Y(1440), 230, 560, 80);  // torso
        fill_line(cr, kSkin, 4, line);
        rrect(cr, 140, Y(1410), 60, 520, 30);  // left arm
        fill_line(cr, kSkin, 4, line);
        rrect(cr, 300, Y(1500), 70, 80, 20);  // neck
        fill_line(cr, kSkin, 4, line);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // head with see-through eye holes
        circle(cr, ex, Y(ey - 20), hr);
        ellipse(cr, ex - 42, Y(ey), 26, 20);
        ellipse(cr, ex + 42, Y(ey), 26, 20);
        fill_line(cr, kSkin, 4, line);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        set(cr, hex("#c0392b"));
        cairo_set_line_width(cr, 6);
        cairo_arc(cr, ex, Y(ey - 30), 50, 0.25 * M_PI, 0.75 * M_PI);
        cairo_stroke(cr);
    } else if (part == "hand") {
        rrect(cr, 440, Y(1410), 60, 520, 30);
        fill_line(cr, kSkin, 4, darker(kSkin, 0.6));
        circle(cr, 470, Y(880), 40);
        fill_line(cr, kSkin, 4, darker(kSkin, 0.6));
    } else if (part == "hair") {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ellipse(cr, ex, Y(ey + 10), hr * 1.18, hr * 1.2);
        ellipse(cr, ex, Y(ey - 40), hr * 0.92, hr * 1.02);
        fill_line(cr, hex("#5b2c0f"), 4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        rrect(cr, ex - hr * 1.18, Y(ey), 60, 220, 30);
        rrect(cr, ex + hr * 1.18 - 60, Y(ey), 60, 220, 30);
        fill_line(cr, hex("#5b2c0f"), 4);
    } else if (part == "blink") {
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, ex + s * 42, Y(ey), 30, 24);
            fill_line(cr, kSkin, 0);
            cairo_arc(cr, ex + s * 42, Y(ey) - 4, 24, 0.15 * M_PI, 0.85 * M_PI);
            set(cr, kInk);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
}

SHAPE(dolleyes) {  // 200 x 70 at the eye point: whites, or the pupils
    bool white = p.s("part") == "white";
    for (int s = -1; s <= 1; s += 2) {
        double cx = p.W / 2 + s * 42 * (p.W / 200.0), cy = p.H / 2;
        if (white) { ellipse(p.cr, cx, cy, 30, 24); fill_line(p.cr, kWhite, 0); }
        else { circle(p.cr, cx, cy, 13); fill_line(p.cr, hex("#1f618d"), 0); circle(p.cr, cx, cy, 6); set(p.cr, kBlack); cairo_fill(p.cr); }
    }
}

void clothes_draw(cairo_t* cr, const std::string& type, int n, int layer, double W, double H) {
    RGBA c = palette(n * 5 + (type == "cap" ? 1 : type == "shoes" ? 2 : 0));  // 5 and 12 share no factor: six distinct colours
    if (type == "shoes") {
        for (int s = 0; s < 2; ++s) {
            double x = s == 0 ? W * 0.05 : W * 0.55;
            rrect(cr, x, H * 0.35, W * 0.4, H * 0.55, H * 0.25);
            fill_line(cr, c, 4);
            cairo_rectangle(cr, x, H * 0.78, W * 0.4, H * 0.12);
            set(cr, darker(c, 0.5));
            cairo_fill(cr);
        }
    } else if (type == "bottom") {
        if (n % 2) {  // skirt
            cairo_move_to(cr, W * 0.2, H * 0.04); cairo_line_to(cr, W * 0.8, H * 0.04); cairo_line_to(cr, W * 0.98, H * 0.6); cairo_line_to(cr, W * 0.02, H * 0.6); cairo_close_path(cr);
        } else {  // trousers
            cairo_move_to(cr, W * 0.18, H * 0.04); cairo_line_to(cr, W * 0.82, H * 0.04); cairo_line_to(cr, W * 0.86, H * 0.98); cairo_line_to(cr, W * 0.54, H * 0.98);
            cairo_line_to(cr, W * 0.5, H * 0.3); cairo_line_to(cr, W * 0.46, H * 0.98); cairo_line_to(cr, W * 0.14, H * 0.98); cairo_close_path(cr);
        }
        fill_line(cr, c, 4);
        cairo_rectangle(cr, W * 0.18, H * 0.04, W * 0.64, H * 0.06);
        set(cr, darker(c, 0.6));
        cairo_fill(cr);
    } else if (type == "dress") {  // layer 1 the dress, layer 2 collar and buttons on top
        if (layer != 2) {
            cairo_move_to(cr, W * 0.25, H * 0.04); cairo_line_to(cr, W * 0.75, H * 0.04); cairo_line_to(cr, W * 0.95, H * 0.25); cairo_line_to(cr, W * 0.82, H * 0.36);
            cairo_line_to(cr, W * 0.78, H * 0.98); cairo_line_to(cr, W * 0.22, H * 0.98); cairo_line_to(cr, W * 0.18, H * 0.36); cairo_line_to(cr, W * 0.05, H * 0.25); cairo_close_path(cr);
            fill_line(cr, c, 4);
        }
        if (layer != 1) {
            cairo_move_to(cr, W * 0.38, H * 0.04); cairo_line_to(cr, W * 0.5, H * 0.16); cairo_line_to(cr, W * 0.62, H * 0.04); cairo_close_path(cr);
            fill_line(cr, kWhite, 3, darker(c));
            for (int k = 0; k < 4; ++k) { circle(cr, W * 0.5, H * (0.28 + k * 0.16), W * 0.025); set(cr, hex("#f1c40f")); cairo_fill(cr); }
            rrect(cr, W * 0.22, H * 0.6, W * 0.56, H * 0.05, 4);
            set(cr, darker(c, 0.6));
            cairo_fill(cr);
        }
    } else {  // cap
        cairo_arc(cr, W / 2, H * 0.7, W * 0.36, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill_line(cr, c, 4);
        rrect(cr, W * 0.08, H * 0.66, W * 0.84, H * 0.16, H * 0.08);
        fill_line(cr, darker(c, 0.7), 4);
        star(cr, W / 2, H * 0.5, W * 0.08, W * 0.035, 5);
        bool yellow = c.r > 0.8 && c.g > 0.6 && c.b < 0.4;  // a gold badge would vanish on a yellow cap
        fill_line(cr, yellow ? kWhite : hex("#f1c40f"), 2, yellow ? hex("#b7950b") : RGBA{-1, 0, 0, 0});
    }
}

SHAPE(clothes) {
    std::string type = p.s("type");
    int n = int(p.n("n", 1)), layer = int(p.n("layer", 0));
    if (p.n("thumb") != 0) {
        static const std::map<std::string, std::pair<double, double>> nat = {{"shoes", {300, 120}}, {"bottom", {320, 480}}, {"dress", {440, 560}}, {"cap", {300, 180}}};
        auto sz = nat.at(type);
        double s = p.m() * 0.8 / std::max(sz.first, sz.second);
        cairo_save(p.cr);
        cairo_translate(p.cr, p.W / 2 - sz.first * s / 2, p.H / 2 - sz.second * s / 2 - p.H * 0.04);
        cairo_scale(p.cr, s, s);
        clothes_draw(p.cr, type, n, 0, sz.first, sz.second);
        cairo_restore(p.cr);
        return;
    }
    clothes_draw(p.cr, type, n, layer, p.W, p.H);
}

SHAPE(arrowbtn) {
    rrect(p.cr, 6, 6, p.W - 12, p.H - 12, 24);
    fill_line(p.cr, hex("#e84393"), 4, kWhite);
    symbol(p.cr, "up", p.W / 2, p.H / 2 + 4, p.H * 0.4, "");
}

SHAPE(beam) {
    cairo_move_to(p.cr, p.W * 0.3, 0); cairo_line_to(p.cr, p.W * 0.7, 0); cairo_line_to(p.cr, p.W, p.H); cairo_line_to(p.cr, 0, p.H); cairo_close_path(p.cr);
    vgrad(p.cr, 0, p.H, {1, 1, 0.85, 0}, {1, 1, 0.85, 0.7});
    cairo_fill(p.cr);
}

// Make-up base: 1000 x 1700, face centre (392,947), eyes at (392 +- 92, 1015) (y up).
SHAPE(face) {
    cairo_t* cr = p.cr;
    double fx = 392, fy = p.Y(947), ey = p.Y(1015);
    if (p.s("part") == "white") {
        for (int s = -1; s <= 1; s += 2) { ellipse(cr, fx + s * 92, ey, 55, 36); fill_line(cr, kWhite, 0); }
        return;
    }
    RGBA line = darker(kSkin, 0.6);
    rrect(cr, 60, p.Y(520), 760, 520, 200);  // shoulders and top
    fill_line(cr, hex("#2e86de"), 6);
    rrect(cr, fx - 90, p.Y(720), 180, 240, 40);  // neck
    fill_line(cr, kSkin, 5, line);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ellipse(cr, fx, fy, 300, 330);
    for (int s = -1; s <= 1; s += 2) ellipse(cr, fx + s * 92, ey, 52, 33);
    fill_line(cr, kSkin, 6, line);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int s = -1; s <= 1; s += 2) { ellipse(cr, fx + s * 305, p.Y(960), 36, 70); fill_line(cr, kSkin, 5, line); }  // ears
    cairo_move_to(cr, fx, p.Y(960)); cairo_line_to(cr, fx - 22, p.Y(890)); cairo_line_to(cr, fx + 10, p.Y(885));
    set(cr, line);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void makeup_draw(cairo_t* cr, const std::string& type, int n, double W, double H) {
    RGBA c = palette(n * 5 + (type == "lips" ? 0 : type == "hair" ? 3 : 7));
    if (type == "hair") {
        // Drawn over the face, so the face below the hairline is cut out again.
        // The face (rx 300, ry 330) sits at (0.54 W, 0.38 H) of this picture.
        RGBA hc = std::vector<RGBA>{hex("#5b2c0f"), hex("#f4d03f"), hex("#1c2833"), hex("#c0392b"), hex("#8e44ad")}[(n - 1) % 5];
        const double sx = W / 760, sy = H / 1000;
        const double fx = W * 0.54, fy = H * 0.38, frx = 300 * sx, fry = 330 * sy;
        const int style = (n - 1) % 5;
        cairo_push_group(cr);
        auto cap = [&](double rx, double ry, double dy) { ellipse(cr, fx, fy + dy * sy, rx * sx, ry * sy); };
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, W, fy + 110 * sy);  // no ring of hair under the chin
        cairo_clip(cr);
        cap(345, 372, -4);  // the top of the head
        fill_line(cr, hc, 5);
        cairo_restore(cr);
        auto lock = [&](double x0, double w, double len) {
            for (int s = -1; s <= 1; s += 2) rrect(cr, fx + s * x0 * sx - (s < 0 ? w * sx : 0), fy - 40 * sy, w * sx, len * sy, w * sx * 0.5);
            fill_line(cr, hc, 5);
        };
        if (style == 0) lock(255, 92, 520);        // long, past the shoulders
        else if (style == 1) lock(270, 76, 300);   // bob to the chin
        else if (style == 3) {                     // two buns up top
            for (int s = -1; s <= 1; s += 2) { circle(cr, fx + s * 285 * sx, fy - 265 * sy, 62 * sx); fill_line(cr, hc, 5); }
        } else if (style == 4) lock(262, 84, 600);  // very long
        // hairline: a fringe over the forehead, its shape per style
        const double top = fy - fry;
        auto hairline = [&]() {
            double l = fx - 340 * sx, r = fx + 340 * sx, side = fy - 60 * sy;
            cairo_move_to(cr, l, side);
            if (style == 4) {  // straight fringe
                cairo_line_to(cr, fx - 260 * sx, top + 150 * sy);
                cairo_line_to(cr, fx + 260 * sx, top + 150 * sy);
            } else if (style == 1 || style == 3) {  // side-swept
                cairo_curve_to(cr, fx - 200 * sx, top + 40 * sy, fx - 60 * sx, top + 70 * sy, fx + 40 * sx, top + 150 * sy);
                cairo_curve_to(cr, fx + 120 * sx, top + 110 * sy, fx + 240 * sx, top + 90 * sy, r, side);
            } else {  // parted in the middle
                cairo_curve_to(cr, fx - 200 * sx, top + 170 * sy, fx - 60 * sx, top + 130 * sy, fx, top + 60 * sy);
                cairo_curve_to(cr, fx + 60 * sx, top + 130 * sy, fx + 200 * sx, top + 170 * sy, r, side);
            }
            cairo_line_to(cr, r, side);
        };
        cairo_save(cr);
        ellipse(cr, fx, fy, frx, fry);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        hairline();
        cairo_line_to(cr, fx + 340 * sx, H);
        cairo_line_to(cr, fx - 340 * sx, H);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        hairline();
        set(cr, darker(hc, 0.6));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    } else if (type == "eyeball") {
        for (int s = -1; s <= 1; s += 2) { circle(cr, W / 2 + s * 92, H / 2, 30); fill_line(cr, c, 0); circle(cr, W / 2 + s * 92, H / 2, 13); set(cr, kBlack); cairo_fill(cr); circle(cr, W / 2 + s * 92 + 8, H / 2 - 8, 6); set(cr, kWhite); cairo_fill(cr); }
    } else if (type == "eyeshadow") {
        for (int s = -1; s <= 1; s += 2) { ellipse(cr, W / 2 + s * 92, H * 0.5, 70, 30); set(cr, alpha(c, 0.6)); cairo_fill(cr); }
    } else if (type == "blush") {
        for (int s = -1; s <= 1; s += 2) { ellipse(cr, W / 2 + s * 140, H / 2, 60, 34); set(cr, alpha(std::vector<RGBA>{hex("#ff7675"), hex("#fd79a8"), hex("#fab1a0"), hex("#e17055"), hex("#f78fb3")}[(n - 1) % 5], 0.55)); cairo_fill(cr); }
    } else if (type == "eyelash") {
        set(cr, kInk);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int s = -1; s <= 1; s += 2) {
            double cx = W / 2 + s * 92, cy = H * 0.62;
            cairo_arc(cr, cx, cy + 20, 58, 1.15 * M_PI, 1.85 * M_PI);
            cairo_stroke(cr);
            for (int k = 0; k < 3 + n % 3; ++k) { double a = (1.2 + 0.6 * k / (2.0 + n % 3)) * M_PI; cairo_move_to(cr, cx + 58 * cos(a), cy + 20 + 58 * sin(a)); cairo_line_to(cr, cx + 78 * cos(a), cy + 20 + 78 * sin(a)); }
            cairo_stroke(cr);
        }
    } else if (type == "eyebrow") {
        set(cr, std::vector<RGBA>{hex("#5b2c0f"), hex("#1c2833"), hex("#a04000"), hex("#7d6608"), hex("#4a235a")}[(n - 1) % 5]);
        cairo_set_line_width(cr, 10 + n * 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int s = -1; s <= 1; s += 2) { cairo_move_to(cr, W / 2 + s * 40, H * 0.6); cairo_curve_to(cr, W / 2 + s * 80, H * 0.2, W / 2 + s * 120, H * 0.2, W / 2 + s * 150, H * 0.55); cairo_stroke(cr); }
    } else if (type == "lips") {
        cairo_move_to(cr, W * 0.08, H * 0.5);
        cairo_curve_to(cr, W * 0.3, H * 0.1, W * 0.45, H * 0.15, W * 0.5, H * 0.3);
        cairo_curve_to(cr, W * 0.55, H * 0.15, W * 0.7, H * 0.1, W * 0.92, H * 0.5);
        cairo_curve_to(cr, W * 0.7, H * 0.95, W * 0.3, H * 0.95, W * 0.08, H * 0.5);
        cairo_close_path(cr);
        fill_line(cr, std::vector<RGBA>{hex("#e74c3c"), hex("#ff6b9d"), hex("#c0392b"), hex("#ff7f50"), hex("#b0417a")}[(n - 1) % 5], 3);
    } else if (type == "earring") {  // at the ears, about 305 px either side of the face centre
        for (int s = -1; s <= 1; s += 2) {
            double cx = W / 2 + 3 + s * 305, cy = H * 0.3;
            circle(cr, cx, cy, 10);
            fill_line(cr, hex("#f1c40f"), 2);
            if (n % 2) { star(cr, cx, cy + 60, 34, 15, 5); fill_line(cr, c, 3); }
            else { circle(cr, cx, cy + 55, 28); set(cr, c); cairo_set_line_width(cr, 8); cairo_stroke(cr); }
        }
    }
}

SHAPE(makeup) {
    std::string type = p.s("type");
    int n = int(p.n("n", 1));
    if (p.n("thumb") != 0) {
        static const std::map<std::string, std::pair<double, double>> nat = {
            {"hair", {760, 1000}}, {"eyeball", {300, 90}}, {"eyeshadow", {330, 90}}, {"blush", {440, 100}},
            {"eyelash", {330, 100}}, {"eyebrow", {340, 70}}, {"lips", {160, 80}}, {"earring", {680, 200}}};
        auto sz = nat.at(type);
        if (type == "earring") sz = {260, 200};  // only one earring in the thumbnail
        double s = p.m() * 0.82 / std::max(sz.first, sz.second);
        cairo_save(p.cr);
        cairo_translate(p.cr, p.W / 2 - sz.first * s / 2, p.H / 2 - sz.second * s / 2 - p.H * 0.04);
        cairo_scale(p.cr, s, s);
        if (type == "earring") cairo_translate(p.cr, -(680 / 2.0 - 305 - 130 + 3), 0);
        makeup_draw(p.cr, type, n, type == "earring" ? 680 : sz.first, sz.second);
        cairo_restore(p.cr);
        return;
    }
    makeup_draw(p.cr, type, n, p.W, p.H);
}

SHAPE(mvcat) {
    static const char* types[] = {"hair", "eyeball", "eyeshadow", "blush", "eyelash", "eyebrow", "lips", "earring"};
    static const char* names[] = {"HAIR", "EYES", "SHADOW", "BLUSH", "LASHES", "BROWS", "LIPS", "EARRINGS"};
    int k = (p.i - 1) % 8;
    circle(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 6);
    fill_line(p.cr, hex("#fdedec"), 8, hex("#fd79a8"));
    Entry e = p.e;
    e.props["type"] = types[k];
    e.props["n"] = "1";
    e.props["thumb"] = "1";
    P q{p.cr, e, p.W, p.H * 0.9, p.c, p.i, p.t};
    shapes()["makeup"](q);
    text(p.cr, names[k], p.W / 2, p.H * 0.82, p.H * 0.1, kWhite, hex("#c0392b"));
}

// ----- mini-games ----------------------------------------------------------

SHAPE(coin) {  // the spin frames squeeze the coin across
    double sx = p.n("spin") != 0 ? std::max(0.12, std::fabs(std::cos(p.t * M_PI))) : 1.0;
    cairo_save(p.cr);
    cairo_translate(p.cr, p.W / 2, p.H / 2);
    cairo_scale(p.cr, sx, 1);
    circle(p.cr, 0, 0, p.m() / 2 - 3);
    fill_line(p.cr, hex("#f1c40f"), 4, hex("#b7950b"));
    circle(p.cr, 0, 0, p.m() * 0.33);
    set(p.cr, hex("#b7950b"));
    cairo_set_line_width(p.cr, 3);
    cairo_stroke(p.cr);
    cairo_restore(p.cr);
    if (sx > 0.5) text(p.cr, "$", p.W / 2, p.H / 2, p.H * 0.4 * sx, hex("#9a7d0a"), {0, 0, 0, 0});
}

SHAPE(heli) {  // seen from above, nose down; the rotor mast is at (W/2 + 10, H/2 - 25)
    cairo_t* cr = p.cr;
    const double sx = p.W / 240, sy = p.H / 200;
    const double mx = p.W / 2 + 10 * sx, my = p.Y(p.H / 2 - 25 * sy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s = -1; s <= 1; s += 2) {  // landing skids
        cairo_move_to(cr, mx + s * 58 * sx, my - 50 * sy);
        cairo_line_to(cr, mx + s * 58 * sx, my + 62 * sy);
        set(cr, hex("#566573"));
        cairo_set_line_width(cr, 9 * sx);
        cairo_stroke(cr);
        cairo_move_to(cr, mx + s * 58 * sx, my - 25 * sy); cairo_line_to(cr, mx + s * 30 * sx, my - 25 * sy);
        cairo_move_to(cr, mx + s * 58 * sx, my + 35 * sy); cairo_line_to(cr, mx + s * 30 * sx, my + 35 * sy);
        cairo_set_line_width(cr, 6 * sx);
        cairo_stroke(cr);
    }
    // tail boom up to the tail fin and the small tail rotor
    cairo_move_to(cr, mx - 14 * sx, my - 30 * sy); cairo_line_to(cr, mx - 6 * sx, 14 * sy);
    cairo_line_to(cr, mx + 6 * sx, 14 * sy); cairo_line_to(cr, mx + 14 * sx, my - 30 * sy); cairo_close_path(cr);
    fill_line(cr, hex("#c0392b"), 3);
    rrect(cr, mx - 34 * sx, 24 * sy, 68 * sx, 14 * sy, 6 * sx);
    fill_line(cr, hex("#922b21"), 3);
    ellipse(cr, mx + 16 * sx, 16 * sy, 6 * sx, 15 * sy);
    fill_line(cr, alpha(hex("#2c3e50"), 0.8), 2);
    // cabin with a white stripe and the cockpit bubble at the nose
    ellipse(cr, mx, my + 8 * sy, 44 * sx, 66 * sy);
    fill_line(cr, hex("#e74c3c"), 4);
    cairo_save(cr);
    ellipse(cr, mx, my + 8 * sy, 44 * sx, 66 * sy);
    cairo_clip(cr);
    cairo_rectangle(cr, mx - 50 * sx, my - 18 * sy, 100 * sx, 12 * sy);
    set(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
    ellipse(cr, mx, my + 40 * sy, 32 * sx, 30 * sy);
    fill_line(cr, hex("#85c1e9"), 3, hex("#1f618d"));
    ellipse(cr, mx - 10 * sx, my + 32 * sy, 10 * sx, 7 * sy);
    set(cr, alpha(kWhite, 0.8));
    cairo_fill(cr);
    circle(cr, mx, my, 9 * sx);  // mast under the rotor
    fill_line(cr, hex("#7f8c8d"), 2);
}

SHAPE(rotor) {  // spins about its anchor (0.65, 0.52): the hub sits there
    cairo_t* cr = p.cr;
    const double hx = p.W * 0.65, hy = p.Y(p.H * 0.52);
    const double r = std::min({hx, p.W - hx, hy, p.H - hy}) - 3;
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, k * M_PI / 2 + 0.3);
        rrect(cr, -r, -7, 2 * r, 14, 7);
        fill_line(cr, alpha(hex("#2c3e50"), 0.9), 2);
        cairo_restore(cr);
    }
    circle(cr, hx, hy, r * 1.0);  // faint disc of the spinning blades
    set(cr, alpha(kWhite, 0.12));
    cairo_fill(cr);
    circle(cr, hx, hy, 12);
    fill_line(cr, hex("#7f8c8d"), 2);
}

SHAPE(particle) {  // white-ish so that the plist colours tint it
    cairo_t* cr = p.cr;
    std::string type = p.s("type");
    double cx = p.W / 2, cy = p.H / 2, r = p.m() / 2;
    auto radial = [&](double a0) {
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, a0);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    };
    if (type == "star") { star(cr, cx, cy, r * 0.95, r * 0.4, 5); fill_line(cr, kWhite, 0); radial(0.5); }
    else if (type == "dot" || type == "spark") radial(1.0);
    else if (type == "bubble") { circle(cr, cx, cy, r - 3); set(cr, {1, 1, 1, 0.25}); cairo_fill_preserve(cr); set(cr, kWhite); cairo_set_line_width(cr, 3); cairo_stroke(cr); circle(cr, cx - r * 0.35, cy - r * 0.35, r * 0.15); cairo_fill(cr); }
    else if (type == "smoke" || type == "dust") { radial(0.8); }
    else if (type == "drop") { cairo_move_to(cr, cx, 2); cairo_curve_to(cr, cx + r * 0.9, p.H * 0.55, cx + r * 0.6, p.H - 2, cx, p.H - 2); cairo_curve_to(cr, cx - r * 0.6, p.H - 2, cx - r * 0.9, p.H * 0.55, cx, 2); fill_line(cr, kWhite, 0); }
    else if (type == "confetti") { rrect(cr, 1, 1, p.W - 2, p.H - 2, 3); fill_line(cr, kWhite, 0); }
    else { cairo_move_to(cr, cx, 2); cairo_line_to(cr, p.W - 4, cy); cairo_line_to(cr, cx + 3, p.H - 2); cairo_line_to(cr, 3, cy + 4); cairo_close_path(cr); fill_line(cr, kWhite, 0); }
}

const std::set<std::string>& unlabelled() {
    static const std::set<std::string> s = {"bg", "solid", "particle", "frame", "glow", "shadow", "dummy", "foam", "shine", "spray", "gust", "flame",
                                            "pour", "swirl", "beam", "doll", "dolleyes", "face", "cup", "cone", "eyes", "glasspiece", "windowframe",
                                            "wire", "person", "title", "button", "toggle", "panel", "badge", "ring", "arrow", "hand", "bar", "card", "cbox",
                                            "makeup", "clothes", "mvcat", "coffeetop", "rotor", "counter", "stitches", "wcpanel", "gantry", "tile", "classsign",
                                            "seatsign", "board", "ticket", "flag", "stampmark", "scanitem", "xraybag", "dirt", "dust", "crack", "leaf",
                                            "web", "light", "plate", "cloud", "coin", "bag", "wheel", "tyre", "fanblades", "lever", "knob", "cap"};
    return s;
}

}  // namespace

bool draw_picture(cairo_t* cr, const Entry& e) {
    // A single file's number is the last number in its name (PLNV_Charcter_7.png -> 7).
    int num = e.i();
    if (e.idx.empty()) {
        std::string stem = e.name.substr(0, e.name.rfind('.'));
        size_t k = stem.size();
        while (k > 0 && std::isdigit(static_cast<unsigned char>(stem[k - 1]))) --k;
        if (k < stem.size()) num = std::atoi(stem.c_str() + k);
    }
    RGBA c = hex(e.str("color"), palette(num));
    P p{cr, e, double(e.w), double(e.h), c, num, e.phase()};
    auto it = shapes().find(e.shape);
    bool known = it != shapes().end();
    cairo_save(cr);
    if (known) it->second(p);
    else shapes()["item"](p);
    cairo_restore(cr);
    // The short name, small, where it helps a person reading a screenshot.
    std::string label = e.str("label", unlabelled().count(e.shape) && !e.has("label") ? "-" : short_label(e.name));
    if (label != "-" && !label.empty()) {
        double size = std::clamp(std::min(e.w, e.h) * 0.1, 9.0, 20.0);
        double tw = text_width(cr, label, size);
        if (tw > e.w * 0.96) size *= e.w * 0.96 / tw;
        text(cr, label, e.w / 2, e.h - size * 0.75, size, kWhite, {0, 0, 0, 0.8});
    }
    return known;
}

}  // namespace velorin::assetgen
