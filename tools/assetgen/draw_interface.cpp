// Pictures shared by every screen: buttons, popups, hints, the generic
// shapes (background, tool, item) that the groups fill in, and the
// backgrounds of the loading, title and map screens.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw.hpp"
#include "shape.hpp"

namespace velorin::assetgen {
namespace {

// Draws the pictures that the screens share, one SHAPE body per picture, from the size and
// properties that p carries. Parts go down back to front, so a later part covers the edge of an
// earlier one. bg, tool and item hand the work on: they look up a scene, tool or icon by name and
// fall back to a plain fill or box when none is found. Cairo keeps fill rule, clip and transform
// until they are changed, so a body that draws on afterwards first puts the old state back.
SHAPE(solid) {
    set(p.cr, p.c);
    cairo_paint(p.cr);
}

SHAPE(button) {
    double r = p.m() / 2 * 0.96;
    round_button(p.cr, p.W / 2, p.H / 2, r, p.c);
    // A label that is given and is not "-" lifts the symbol by r * 0.12, or 5.76 for r = 48, to
    // leave room under it; otherwise the symbol stays in the middle. The label itself is not drawn
    // here.
    symbol(p.cr, p.s("sym", "text"), p.W / 2, p.H / 2 - (p.e.has("label") && p.s("label") != "-" ? r * 0.12 : 0), r * 0.7, p.s("text", "?"));
}

SHAPE(toggle) {
    bool on = p.n("on") != 0;
    RGBA c = on ? hex("#2ecc71") : hex("#95a5a6");
    rrect(p.cr, 4, 4, p.W - 8, p.H - 8, p.H / 2);
    fill_line(p.cr, c, 4, kWhite);
    double r = p.H / 2 - 10;
    // The two rest positions mirror each other: with W = 200 and H = 80 the radius is 30, and x is
    // 158 when on and 42 when off.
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
    // Same size as the shadow but moved up and left, which leaves the shadow showing by b * 0.5 on
    // the right and b * 0.7 at the bottom.
    rrect(cr, b * 0.5, b * 0.3, p.W - 2 * b, p.H - 2 * b, p.m() * 0.08);
    vgrad(cr, 0, p.H, lighter(p.c, 0.25), p.c);
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, b * 0.7);
    cairo_stroke(cr);
    std::string title = p.s("title", "-");
    double head = title != "-" ? p.m() * 0.14 : 0;  // title strip below the top border
    // A long title shrinks to fit the width: 10 characters on a panel 500 wide get at most 500 /
    // 8.5 = 58.8. Centre and size are only starting values, which the two cases below may replace.
    double tcy = b * 2.2 + p.m() * 0.07, tsize = title != "-" ? std::min(p.m() * 0.1, p.W / (title.size() * 0.75 + 1)) : 0;
    if (title != "-" && p.e.has("title_above")) {
        // Children reach up to y title_above: the title fits in the band above them, or they would cover it.
        double top = b * 0.65, bottom = p.Y(p.n("title_above")) - b * 0.3;
        // top is the inner edge of the white border, whose line is b * 0.7 wide about y = b * 0.3.
        // The title is centred between there and bottom, and its size is then held to 80 % of that
        // band.
        tcy = (top + bottom) / 2;
        tsize = std::min(tsize, (bottom - top) * 0.8);
        // The inner area starts at b * 2.2 + head, so taking off b * 2.2 here puts its top exactly
        // at bottom.
        head = bottom - b * 2.2;
    } else if (title != "-" && p.e.has("ad_at")) {
        // The icon ad shows at the top, its point ad_at up the panel: the title goes just below its frame.
        tcy = p.Y(p.n("ad_at") - p.n("ad_h") / 2) + tsize * 0.8;
        head = tcy + tsize * 0.6 - b * 2.2;
    }
    // inner area
    rrect(cr, b * 2.2, b * 2.2 + head, p.W - b * 4.4, p.H - b * 4.4 - head, p.m() * 0.05);
    set(cr, alpha(lighter(p.c, 0.75), 0.9));
    cairo_fill(cr);
    if (title != "-") text(cr, title, p.W / 2, tcy, tsize, kWhite, darker(p.c, 0.5));
    // row captions (settings popup): caption at the left of each toggle row
    std::string rows = p.s("rows");
    size_t pos = 0;
    // rows holds caption:y pairs with commas between them. "Sound:420,Music:300" puts Sound at 420
    // and Music at 300; a piece without a colon is skipped, and a comma at the very end simply
    // ends the loop.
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
        // The row is laid out for three stars: with W = 500 they are at x 140, 250 and 360, the
        // middle one a little higher. Fewer stars fill it from the left and are not centred again.
        double x = p.W / 2 + (k - 1) * p.W * 0.22, y = p.H * (k == 1 ? 0.26 : 0.3);
        star(cr, x, y, p.W * 0.09, p.W * 0.04, 5);
        fill_line(cr, hex("#f1c40f"), 4, hex("#b7950b"));
    }
    int slots = int(p.n("slots"));
    if (slots > 0) {  // tool panel: dim circles where the thumbnails wait
        static const double xs3[] = {127.15, 314.88, 508.59}, xs2[] = {220, 418};
        // Any count other than 3 reads the table with two entries, so slots must not go above 3.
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
    // Even-odd makes the inner rectangle a hole in the outer one, so what lies behind the frame
    // shows through. The rule is put back before the bolts, as it would otherwise stay on the
    // context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rrect(cr, 2, 2, p.W - 4, p.H - 4, b * 1.2);
    rrect(cr, b, b, p.W - 2 * b, p.H - 2 * b, b * 0.6);
    fill_line(cr, p.c, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int k = 0; k < 4; ++k) {  // bolts
        // k % 2 picks left or right and k / 2 top or bottom, so k = 2 is the lower left bolt. b /
        // 2 is the middle of the border strip.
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
    // The finger reaches down to about 0.55 H, past the fist's top at 0.42 H, so the fist drawn
    // after it covers its lower end.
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
    // White goes under orange on the same circle and is wider, so it shows as a rim on both sides:
    // for r = 100 white covers 77 to 95 and orange 81 to 91. The faint disc ends at 75 and does
    // not touch the ring.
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
        // With the origin in the middle, the two wings are the same outline with only the sign of
        // y changed. They sweep to the left, so the nose points right.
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
        // d is how many places dot k lies behind the lead, wrapped to 0 to 7; the added n is
        // needed because % of a negative number is not positive in C++. With lead 2, dot 2 has d =
        // 0 and is brightest, while dot 3 has d = 7 and v = 0.125. The lead moves two places a
        // frame, so four frames close the circle.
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

// Backgrounds: one variant per scene=, in its group's file; the file's name in
// the corner. A background with design=W,H is drawn at that size in the
// middle of its larger picture, and the rest is its bleed: the drawing's
// edges carried outward (mirroring would repeat things a child might try to
// touch), so that a screen taller or wider than the design sees scenery
// where it would see bands, and everything drawn keeps its place.
SHAPE(bg) {
    // design counts only when it holds exactly two numbers; otherwise the scene is drawn at full
    // size and has no bleed.
    const std::vector<double> design = p.e.nums("design");
    const double W = design.size() == 2 ? design[0] : p.W, H = design.size() == 2 ? design[1] : p.H;
    cairo_surface_t* middle = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W), int(H));
    cairo_t* cr = cairo_create(middle);
    // The scene gets its own context and the design size as its W and H, so it can place things
    // without knowing about the larger picture.
    P inner{cr, p.e, W, H, p.c, p.i, p.t};
    if (const Fn* scene = find_variant("bg", p.s("scene"))) {
        (*scene)(inner);
    } else {
        set(cr, p.c);
        cairo_paint(cr);
    }
    // The text is centred on x, so half its width is taken off to end the name 10 before the right
    // edge. That margin also keeps it out of the last column, which the bleed repeats.
    text(cr, short_label(p.e.name), W - 10 - text_width(cr, short_label(p.e.name), 16) / 2, H - 14, 16, alpha(kWhite, 0.8), {0, 0, 0, 0.5});
    cairo_destroy(cr);
    // Whole pixels keep the copy sharp: a width of 721 against a design of 640 gives 40, not 40.5.
    // A picture smaller than the design gives a negative offset and trims the scene on both sides.
    const double dx = std::floor((p.W - W) / 2), dy = std::floor((p.H - H) / 2);
    cairo_save(p.cr);
    // SOURCE replaces the target's pixels, alpha included, so what a scene left transparent stays
    // transparent.
    cairo_set_operator(p.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(p.cr, middle, dx, dy);
    // PAD makes the bleed: outside the surface cairo repeats its outermost pixels, where the
    // default would give nothing. It belongs to the pattern made by cairo_set_source_surface, so
    // it has to be set after that call.
    cairo_pattern_set_extend(cairo_get_source(p.cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(p.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(p.cr);
    cairo_restore(p.cr);
    cairo_surface_destroy(middle);
}

VARIANT(bg, loading) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    auto rng = rng_for(p.e);
    sky(cr, W, 0, H, hex("#2e86de"), hex("#a3d8ff"));
    for (int k = 0; k < 7; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 80, H * 0.6), urand(rng, 60, 130), 0.8);
    ground(cr, W, p.Y(260), H, hex("#7dcea0"));
    ground(cr, W, p.Y(170), p.Y(60), hex("#566573"));
    tarmac_lines(cr, W, p.Y(115), 40, 0);
    tower(cr, 520, p.Y(260), 300);
    building(cr, 40, p.Y(420), 360, 160, hex("#aab7b8"));
}

VARIANT(bg, sky) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    sky(cr, W, 0, H, hex("#3c9df0"), hex("#d6f0ff"));
    set(cr, hex("#fff3b0"));
    circle(cr, 520, 150, 70);
    cairo_fill(cr);
}

VARIANT(bg, airport) {  // sky left transparent above y 820
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    auto rng = rng_for(p.e);
    // The surface starts out clear and no sky is painted, so the part above stays transparent.
    // Three bands follow without a gap: 820 to 600, 600 to 380, and 380 to the bottom.
    ground(cr, W, p.Y(820), p.Y(600), alpha(hex("#aeb6bf"), 1));
    building(cr, 20, p.Y(800), 420, 200, hex("#d5d8dc"));
    tower(cr, 540, p.Y(600), 200);
    ground(cr, W, p.Y(600), p.Y(380), hex("#5d6d7e"));  // road, cars at y 530 and 430
    tarmac_lines(cr, W, p.Y(490), 50, 0);
    ground(cr, W, p.Y(380), H, hex("#58d68d"));
    for (int k = 0; k < 10; ++k) { circle(cr, urand(rng, 0, W), p.Y(urand(rng, 30, 340)), urand(rng, 20, 45)); set(cr, hex("#28b463")); cairo_fill(cr); }
}

SHAPE(cloud) {
    cloud_at(p.cr, p.W / 2, p.H * 0.5, p.H * 0.65, 0.95);
}

// Draws tool `type` into the box (0,0,W,H) (cairo coordinates).
void tool_draw(cairo_t* cr, const std::string& type, double W, double H, int frame, bool flow) {
    // An unknown type still gets a picture, a plain grey box.
    if (const ToolDef* tool = find_tool(type)) {
        tool->draw(cr, W, H, frame, flow);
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
        const ToolDef* tool = find_tool(type);
        // A tool with no width of its own, or an unknown one, is laid out at the picture's size
        // instead.
        bool sized = tool && tool->w > 0;
        double nw = sized ? tool->w : p.W, nh = sized ? tool->h : p.H;
        // The longer side becomes 0.62 of p.m(): if that is 100, a tool of 200 by 100 gets s =
        // 0.31 and measures 62 by 31. The corners of a square tool, 43.8 from the centre, still
        // lie within the tile's radius of 46.
        double s = p.m() * 0.62 / std::max(nw, nh);
        cairo_save(p.cr);
        // The shift comes before the scale, so it is in the tile's pixels; the tool then draws in
        // its own measures and its line widths shrink with it.
        cairo_translate(p.cr, p.W / 2 - nw * s / 2, p.H / 2 - nh * s / 2);
        cairo_scale(p.cr, s, s);
        tool_draw(p.cr, type, nw, nh, 0, false);
        cairo_restore(p.cr);
        return;
    }
    tool_draw(p.cr, type, p.W, p.H, p.e.series_pos(), p.n("flow") != 0);
}

// A generic labelled object; icon= picks a variant from the groups' files.
SHAPE(item) {
    if (const Fn* icon = find_variant("item", p.s("icon"))) {
        (*icon)(p);
        return;
    }
    rrect(p.cr, 8, 8, p.W - 16, p.H - 16, 20);
    fill_line(p.cr, p.c, 4);
}

SHAPE(particle) {  // white-ish so that the plist colours tint it
    cairo_t* cr = p.cr;
    std::string type = p.s("type");
    double cx = p.W / 2, cy = p.H / 2, r = p.m() / 2;
    // Paints the whole picture white with alpha a0 in the centre and none from radius r outward,
    // where the last stop carries on, so the corners stay clear.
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

}  // namespace
}  // namespace velorin::assetgen
