// Cabin levels: cabin cleaning, the window glass, cabin controls.

#include <cmath>

#include "shape.hpp"

namespace velorin::assetgen {
namespace {

void seat_side(cairo_t* cr, double x, double y, double w, double h, RGBA c) {
    rrect(cr, x, y, w, h * 0.75, w * 0.25);
    fill_line(cr, c, 3);
    rrect(cr, x - w * 0.1, y + h * 0.62, w * 1.2, h * 0.38, w * 0.2);
    fill_line(cr, darker(c, 0.85), 3);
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
            // Seven cracks 0.9 rad apart end at 5.4 rad, which leaves a last gap of about 0.88 and
            // so a nearly even star.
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

// Paints a rounded panel in a base colour, lays pattern 1 to 5 over it and outlines it. The colour
// wraps round with pat % 6 but the patterns compare pat itself, so 7 gives the red of 1 without
// its stripes. pat must not be negative, as it indexes the colour table.
void seat_pattern(cairo_t* cr, double x, double y, double w, double h, int pat) {
    static const char* base[] = {"#2e86c1", "#e74c3c", "#27ae60", "#8e44ad", "#f39c12", "#16a085"};
    RGBA c = hex(base[pat % 6]);
    cairo_save(cr);
    rrect(cr, x, y, w, h, w * 0.2);
    // Preserving the path lets the next call fill the same outline that now clips the pattern.
    cairo_clip_preserve(cr);
    fill_line(cr, c, 0);
    set(cr, alpha(kWhite, 0.35));
    if (pat == 1) for (double xx = x; xx < x + w; xx += 30) { cairo_rectangle(cr, xx, y, 12, h); }
    if (pat == 2) for (double yy = y; yy < y + h; yy += 30) for (double xx = x; xx < x + w; xx += 30) circle(cr, xx + 15, yy + 15, 7);
    if (pat == 3) for (double yy = y; yy < y + h; yy += 36) { cairo_rectangle(cr, x, yy, w, 14); }
    if (pat == 4) for (double yy = y; yy < y + h; yy += 50) for (double xx = x; xx < x + w; xx += 50) star(cr, xx + 25, yy + 25, 16, 7, 5);
    // Each band leans right by h on its way down, so the first starts h left of the panel;
    // starting at x would leave the lower left corner bare.
    if (pat == 5) for (double xx = x - h; xx < x + w; xx += 40) { cairo_move_to(cr, xx, y); cairo_line_to(cr, xx + 20, y); cairo_line_to(cr, xx + 20 + h, y + h); cairo_line_to(cr, xx + h, y + h); cairo_close_path(cr); }
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill used up the path, so the outline is built again. It is stroked after the restore
    // because the clip would cut off the outer half of the line.
    rrect(cr, x, y, w, h, w * 0.2);
    set(cr, darker(c, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

SHAPE(seats) {  // two seats side by side; headrests at the top
    int pat = int(p.n("pattern"));
    for (int k = 0; k < 2; ++k) {
        // Fixed pixels: the backs cover x 40..480 and 520..960, and the wider cushions 20..500 and
        // 500..980, so the cushions meet in the middle.
        double x = 40 + k * 480;
        seat_pattern(p.cr, x, 40, 440, 480, pat);                   // back
        seat_pattern(p.cr, x - 20, 480, 480, 220, pat);             // cushion
        rrect(p.cr, x + 120, 10, 200, 80, 30);                       // headrest
        fill_line(p.cr, hex("#d5d8dc"), 4);
    }
    // Drawn last, over x 460..540, to cover the 40 px gap between the backs and the seam of the
    // cushions.
    rrect(p.cr, 460, 300, 80, 360, 20);  // armrest
    fill_line(p.cr, hex("#7f8c8d"), 4);
}

SHAPE(seatthumb) { seat_pattern(p.cr, 14, 14, p.W - 28, p.H - 28, int(p.n("pattern"))); }

SHAPE(seatrow) {  // a row of seat backs seen from above/behind
    for (int k = 0; k < 4; ++k) {
        // The seats start at 30, 290, 580 and 840; the extra 30 from the third on widens the
        // middle gap from 40 to 70 px.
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
    // Frame 1 shows the open tear and frame 11 all ten stitches; with a count of zero or less the
    // loop draws nothing.
    int done = p.i - 1;
    set(cr, hex("#e74c3c"));
    cairo_set_line_width(cr, 24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < done; ++k) {
        // Stitch k starts at 0.14 + 0.08k of the width, so the tenth runs from 0.86 to 0.90 and
        // still lies within the tear, which ends at 0.92.
        double x = p.W * 0.14 + k * p.W * 0.08;
        cairo_move_to(cr, x, p.H * 0.22);
        cairo_line_to(cr, x + p.W * 0.04, p.H * 0.78);
    }
    cairo_stroke(cr);
}

SHAPE(trash) {
    cairo_t* cr = p.cr;
    double W = p.W, H = p.H;
    // Numbers from 1 up repeat after five: 6 is a can again. A number of 0 gives -1 and lands in
    // the default, the box.
    switch ((p.i - 1) % 5) {
        case 0: rrect(cr, W * 0.3, H * 0.15, W * 0.4, H * 0.7, 12); fill_line(cr, hex("#e74c3c"), 3); break;  // can
        // The fixed seed gives the generator the same sequence on each call, so the crumpled
        // outline does not change between runs.
        case 1: { std::mt19937 g(3); blob(cr, W / 2, H / 2, W * 0.35, H * 0.3, g); fill_line(cr, hex("#fdfefe"), 3, hex("#7f8c8d")); break; }  // paper
        // With y running down, angles around half pi point to the bottom, so this is a sagging arc
        // whose thick stroke makes the body; its lowest point is at 0.75 of the height.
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
    // An odd number gives 8 spokes, an even one 6.
    const int spokes = 6 + 2 * (p.i % 2);  // the two webs differ
    // Moving the origin to the centre, turning and moving back rotates about the centre, so the
    // code below can go on using plain picture coordinates.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.i * 0.4);
    cairo_translate(cr, -cx, -cy);
    for (int k = 0; k < spokes; ++k) { cairo_move_to(cr, cx, cy); cairo_line_to(cr, cx + r * cos(k * 2 * M_PI / spokes), cy + r * sin(k * 2 * M_PI / spokes)); }
    cairo_stroke(cr);
    for (int ring = 1; ring <= 4; ++ring) {
        // Running k up to and including spokes returns to the first spoke and closes the ring.
        for (int k = 0; k <= spokes; ++k) {
            // Dividing by 4.5 puts the outermost ring at 4 / 4.5, about 0.89 of the radius, so the
            // spoke ends stick out beyond it.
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
    // A part other than "back" gets the front. The back's rim is centred at 0.3 of the height,
    // where the front's top edge lies, so two pictures of the same size line up when stacked; keep
    // both values equal.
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
    // Painted after the base so that it hides the middle of the base and seems to sit in it.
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
    // Dividing by 0.6 turns points into picture pixels. The left edge is 166 points left of 320,
    // so about 277 px left of the centre; the top is 189 points above 568, so 315 px above it.
    double ow = 309 / 0.6, oh = 306 / 0.6;
    // With two nested outlines in one path, even-odd leaves the inner one unfilled, which cuts the
    // opening out of the wall.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rrect(cr, 10, 10, W - 20, H - 20, 120);
    rrect(cr, ox, oy, ow, oh, 90);
    fill_line(cr, hex("#d5d8dc"), 8, hex("#7f8c8d"));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The opening gets its own dark coat at 0.85 alpha, so what lies behind still shows through
    // faintly.
    rrect(cr, ox, oy, ow, oh, 90);
    set(cr, alpha(hex("#1b2631"), 0.85));
    cairo_fill(cr);
    // The ring's path runs 20 px outside the opening; a 14 px line covers 13 to 27 px out and
    // leaves a strip of wall visible inside it.
    rrect(cr, ox - 20, oy - 20, ow + 40, oh + 40, 100);
    set(cr, hex("#aab7b8"));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
}

SHAPE(glasspiece) {  // pale glass with red > 0: the pixel test reads red
    // Piece 4 is the whole pane and other numbers are shards. A shard is drawn centred and scaled
    // to the canvas as a thumb, or around the entry's hint point at a fixed radius of 120.
    cairo_t* cr = p.cr;
    int piece = int(p.n("piece", 1));
    bool thumb = p.n("thumb") != 0;
    RGBA glass = {0.62, 0.86, 0.98, 1.0};  // opaque: the pixel test wants alpha and red
    // Corners past the canvas edge are pulled in to a margin, so a piece near
    // the edge keeps its whole outline and still covers its centre.
    auto shard = [&](double cx, double cy, double r, unsigned seed) {
        // The seed depends on the piece alone, so the thumb and the full picture get the same
        // jitter and show the same shard at two sizes, apart from corners pulled in at the edge.
        std::mt19937 g(seed);
        int n = 6;
        const double margin = 8;
        cairo_new_sub_path(cr);
        for (int k = 0; k < n; ++k) {
            // Corners sit about 1.05 rad apart and move by at most 0.3 each, so neighbours keep
            // some 0.45 rad between them and cannot swap places, which would make the outline
            // cross itself.
            double a = 2 * M_PI * k / n + urand(g, -0.3, 0.3), rr = r * urand(g, 0.7, 1.0);
            double x = std::clamp(cx + rr * cos(a), margin, p.W - margin);
            double y = std::clamp(cy + rr * sin(a), margin, p.H - margin);
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        fill_line(cr, glass, 5, hex("#2e86c1"));
        // The highlight keeps twice the margin so that it stays off the rim of a clamped piece.
        // std::clamp needs its lower bound not above the upper one, so the canvas must measure at
        // least 32 px each way.
        auto in_x = [&](double x) { return std::clamp(x, 2 * margin, p.W - 2 * margin); };
        auto in_y = [&](double y) { return std::clamp(y, 2 * margin, p.H - 2 * margin); };
        cairo_move_to(cr, in_x(cx - r * 0.4), in_y(cy - r * 0.2));
        cairo_line_to(cr, in_x(cx + r * 0.1), in_y(cy - r * 0.5));
        set(cr, alpha(kWhite, 0.9));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    };
    if (piece == 4) {  // the whole pane
        if (thumb) {
            rrect(cr, 14, 14, p.W - 28, p.H - 28, p.m() * 0.25);
        } else {
            // Fills the frame's opening, (154, 451) 309 x 306 points, as seen
            // from the pane's place (320, 568) at scale 0.6, 10 points in from
            // its sides and 14 from its top (the canvas ends there).
            auto px = [&](double pt) { return pt / 0.6 + p.W / 2; };
            // Takes points above the centre: scaled, added to half the height as a distance from
            // the bottom, then flipped to cairo's direction.
            auto py = [&](double pt) { return p.Y(pt / 0.6 + p.H / 2); };
            // The left side is -156 points from the centre, so 260 px left of it; the right is 133
            // points, about 222 px. The pane is therefore off centre, like the opening it fills.
            double x0 = px(154 - 320 + 10), x1 = px(463 - 320 - 10);
            // The top is 175 points up, about 292 px, and the bottom 107 points down, about 178
            // px, which makes the pane 470 px high. Change these numbers together with those in
            // windowframe.
            double top = py(757 - 568 - 14), bottom = py(451 - 568 + 10);
            rrect(cr, x0, top, x1 - x0, bottom - top, 70);
        }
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
    // The hint is an x, y pair with y counted from the bottom; with fewer than two numbers the
    // shard goes to the middle.
    double hx = h.size() > 1 ? h[0] : p.W / 2, hy = h.size() > 1 ? p.Y(h[1]) : p.H / 2;
    // Around the hint point, where the arrow sends the finger.
    shard(hx, hy, 120, 11 + piece);
}

// ----- cabin controls ------------------------------------------------------

void cbtn_icon(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    cairo_save(cr);
    // With the origin at the icon's centre, the offsets below are fractions of the size s around
    // zero.
    cairo_translate(cr, cx, cy);
    set(cr, kWhite);
    cairo_set_line_width(cr, s * 0.08);
    if (icon == "switches") {
        for (int k = -1; k <= 1; ++k) { rrect(cr, k * s * 0.3 - s * 0.08, -s * 0.3, s * 0.16, s * 0.6, 4); cairo_fill(cr); }
    } else if (icon == "thermo") {
        rrect(cr, -s * 0.08, -s * 0.4, s * 0.16, s * 0.6, s * 0.08); cairo_stroke(cr);
        circle(cr, 0, s * 0.3, s * 0.16); set(cr, hex("#e74c3c")); cairo_fill(cr);
    } else if (icon == "map") {
        // The top edge zigzags between -0.3 and -0.4, and the bottom edge, drawn backwards, is
        // offset to match, so the sheet is 0.7 s tall at each fold.
        cairo_move_to(cr, -s * 0.4, -s * 0.3); cairo_line_to(cr, -s * 0.1, -s * 0.4); cairo_line_to(cr, s * 0.15, -s * 0.3); cairo_line_to(cr, s * 0.4, -s * 0.4);
        cairo_line_to(cr, s * 0.4, s * 0.3); cairo_line_to(cr, s * 0.15, s * 0.4); cairo_line_to(cr, -s * 0.1, s * 0.3); cairo_line_to(cr, -s * 0.4, s * 0.4); cairo_close_path(cr);
        cairo_stroke(cr);
    } else if (icon == "power") {
        symbol(cr, "power", 0, 0, s * 0.6, "");
    } else {  // lever
        // Also drawn for an icon name that none of the branches above knows.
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

// Adds the outline of piece k to the path and leaves painting to the caller: the tile fills it in
// colour, and cbox uses the same outline for a dark silhouette. Numbers other than 1 to 4 give the
// blunt six-pointed star.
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
    // In set 2 the colour runs from blue to red over five pieces: piece 1 mixes at 0, piece 3 at
    // 0.5, piece 5 at 1. Dividing by 4.0 rather than 4 keeps the fractions.
    RGBA c = set_no == 2 ? mix(hex("#3498db"), hex("#e74c3c"), (p.i - 1) / 4.0) : palette(p.i + 2);
    tile_shape(p.cr, set_no, p.i, p.W / 2, p.H / 2, p.m() * 0.95);
    fill_line(p.cr, c, 5, kWhite);
    // Piece 1 reads 18° and piece 5 reads 26°; in the other set piece 1 is A and piece 3 is C.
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
    // The list is flat, x then y, and a leftover single number is skipped. The position gives the
    // shape: k = 0 is piece 1 and k = 4 is piece 3, so the slots must be listed in piece order.
    for (size_t k = 0; k + 1 < s.size(); k += 2) {  // silhouettes where the pieces go
        // Tiles are drawn at 0.95 of p.m(), so this size, 142.5 px, matches a tile whose p.m() is
        // 150.
        tile_shape(cr, set_no, int(k / 2) + 1, s[k], p.Y(s[k + 1]), 150 * 0.95);
        set(cr, alpha(kBlack, 0.45));
        // Keeps the outline so that the pale border can be stroked along it.
        cairo_fill_preserve(cr);
        set(cr, alpha(kWhite, 0.5));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    if (kind == "switch") {
        for (int k = 0; k < 8; ++k) {  // switch wells and light rings
            // Columns fall at x 192, 382, 572 and 762, and k 4 to 7 repeat them in the lower row.
            // Each ring sits 156 to 160 px above the middle of its well.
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
            // The groove runs from height 760 down to 200; ON and OFF stand 30 px beyond its two
            // ends.
            rrect(cr, x - 30, p.Y(760), 60, 560, 30);
            set(cr, hex("#1b2631"));
            cairo_fill(cr);
            text(cr, "ON", x, p.Y(790), 30, hex("#2ecc71"), {0, 0, 0, 0});
            text(cr, "OFF", x, p.Y(170), 30, hex("#e74c3c"), {0, 0, 0, 0});
        }
        text(cr, "POWER", p.W / 2, 70, 40, kWhite, {0, 0, 0, 0});
    } else {
        // Any kind other than switch, power and temp ends up with the MAP heading.
        text(cr, kind == "temp" ? "TEMPERATURE" : "MAP", p.W / 2, 70, 40, kWhite, {0, 0, 0, 0});
    }
}

SHAPE(lever) {
    bool on = p.n("on") != 0;
    rrect(p.cr, 10, 10, p.W - 20, p.H - 20, 20);
    fill_line(p.cr, hex("#566573"), 4, hex("#1b2631"));
    // The handle is up at 0.3 of the height when on and down at 0.7 when off; the word goes to the
    // free end, at 0.75 or 0.25.
    double y = on ? p.H * 0.3 : p.H * 0.7;
    rrect(p.cr, p.W * 0.25, y - 30, p.W * 0.5, 60, 14);
    fill_line(p.cr, on ? hex("#2ecc71") : hex("#bdc3c7"), 4, kWhite);
    text(p.cr, on ? "ON" : "OFF", p.W / 2, on ? p.H * 0.75 : p.H * 0.25, p.H * 0.14, kWhite, {0, 0, 0, 0});
}

SHAPE(light) {
    circle(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 3);
    // The inner circle lies up and to the left of the middle, so the pale spot is off centre and
    // the lamp looks round.
    cairo_pattern_t* g = cairo_pattern_create_radial(p.W * 0.4, p.H * 0.4, 2, p.W / 2, p.H / 2, p.m() / 2);
    RGBA l = lighter(p.c, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, p.c.r, p.c.g, p.c.b);
    cairo_set_source(p.cr, g);
    cairo_fill_preserve(p.cr);
    // The context holds its own reference to the source, so ours can be dropped as soon as it is
    // set.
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

// ----- cleaning tools --------------------------------------------------------

TOOL(vacuum, 0, 0) {  // nozzle at the top left, pipe down to the body at the bottom
    rrect(cr, 4, 20, 170, 110, 26);
    fill_line(cr, hex("#566573"), 5);
    rrect(cr, 10, 4, 150, 30, 10);
    fill_line(cr, hex("#1b2631"), 3);
    cairo_set_line_width(cr, 44);
    set(cr, hex("#aab7b8"));
    // Starts inside the nozzle, whose lower edge is at 130, and ends 20 px below the top of the
    // body, which is painted next and covers the cut end.
    cairo_move_to(cr, 110, 120); cairo_line_to(cr, 150, H - 420);
    cairo_stroke(cr);
    rrect(cr, 30, H - 440, W - 40, 420, 90);
    fill_line(cr, hex("#e74c3c"), 6);
    wheel_at(cr, 80, H - 40, 36, 0);
    wheel_at(cr, W - 70, H - 40, 36, 0);
    text(cr, "VAC", W / 2 + 10, H - 250, 60, kWhite, {0, 0, 0, 0.4});
}

TOOL(duster, 0, 0) {  // feather head at the top
    cairo_rectangle(cr, W / 2 - 12, H * 0.35, 24, H * 0.63);
    fill_line(cr, hex("#a04000"), 3);
    for (int k = 0; k < 9; ++k) {
        // Nine feathers fan out 0.22 rad apart, up to 0.88 either side of straight up. Odd frames
        // turn them all by 0.08, so alternating frames make the head flutter.
        double a = -M_PI / 2 + (k - 4) * 0.22 + (frame % 2) * 0.08;
        // Saved and restored for each feather, or the turns would add up from one to the next.
        cairo_save(cr);
        cairo_translate(cr, W / 2, H * 0.36);
        cairo_rotate(cr, a);
        // Centred 0.16 H out with a half length of 0.17 H, so each feather reaches slightly behind
        // the pivot and the fan has no hole at the handle.
        ellipse(cr, H * 0.16, 0, H * 0.17, W * 0.09);
        fill_line(cr, k % 2 ? hex("#ff7675") : hex("#fd79a8"), 2);
        cairo_restore(cr);
    }
}

TOOL(mop, 0, 0) {  // handle from the top (anchor 0.5, 1), mop head at the bottom
    cairo_rectangle(cr, W / 2 - 12, 0, 24, H * 0.75);
    fill_line(cr, hex("#a04000"), 3);
    for (int k = 0; k < 9; ++k) {
        // The strands share the width less 20 px on each side: at W = 220 each takes 20 px, 16 of
        // it painted. They begin at 0.72 H, above the handle's end at 0.75 H, and so hide it.
        rrect(cr, 20 + k * (W - 40) / 9.0, H * 0.72, (W - 40) / 9.0 - 4, H * 0.26, 10);
        fill_line(cr, hex("#ecf0f1"), 2, hex("#aab7b8"));
    }
}

TOOL(needle, 0, 0) {  // tip at the upper left, thread to the bottom centre
    set(cr, hex("#aab7b8"));
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 12, 12); cairo_line_to(cr, W * 0.8, H * 0.55);
    cairo_stroke(cr);
    // The eye sits just short of the blunt end at 0.8 W, and the thread below starts from the same
    // point; move the two together.
    circle(cr, W * 0.78, H * 0.54, 9);
    set(cr, hex("#566573"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    set(cr, hex("#e74c3c"));
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, W * 0.78, H * 0.54); cairo_curve_to(cr, W * 0.9, H * 0.8, W * 0.5, H * 0.75, W * 0.5, H - 4);
    cairo_stroke(cr);
}

// ----- backgrounds ---------------------------------------------------------

VARIANT(bg, cabin) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    ground(cr, W, 0, H, hex("#ebedef"));
    // aisle floor in perspective
    cairo_move_to(cr, 230, p.Y(760)); cairo_line_to(cr, 410, p.Y(760)); cairo_line_to(cr, 620, H); cairo_line_to(cr, 20, H); cairo_close_path(cr);
    fill_line(cr, hex("#5d6d7e"), 0);
    cairo_move_to(cr, 290, p.Y(760)); cairo_line_to(cr, 350, p.Y(760)); cairo_line_to(cr, 420, H); cairo_line_to(cr, 220, H); cairo_close_path(cr);
    fill_line(cr, hex("#c0392b"), 0);
    for (int k = 0; k < 4; ++k) {  // seat rows on both sides
        // Rows go from far to near: the heights fall from 700 to 310 while the scale grows from
        // 0.6 to 1.35, so nearer seats cover those behind.
        double y = p.Y(700 - k * 130), s = 0.6 + k * 0.25;
        // Both columns move outwards as the rows come nearer, which keeps to the perspective of
        // the floor.
        seat_side(cr, 60 - k * 30, y, 120 * s, 130 * s, hex("#2e86c1"));
        seat_side(cr, 470 + k * 10, y, 120 * s, 130 * s, hex("#2e86c1"));
    }
    // Painted after the seats, over everything above height 1000; the three panels then go on top
    // of it.
    ground(cr, W, 0, p.Y(1000), hex("#d5d8dc"));
    for (int k = 0; k < 3; ++k) { rrect(cr, 80 + k * 180, p.Y(1080), 120, 50, 10); fill_line(cr, hex("#aab7b8"), 3); }
}

VARIANT(bg, cockpit) {  // windscreen see-through between y 640 and 860
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    vgrad(cr, p.Y(640), H, hex("#34495e"), hex("#1b2631"));
    // Covers heights 0 to 640. The band between this and the overhead panel is left unpainted
    // apart from the posts, and stays transparent because the surface starts out cleared.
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
    // The middle post narrows from 40 px at the top to 20 at the bottom; the side posts below
    // taper to a point at the picture's edges.
    cairo_move_to(cr, 300, p.Y(860)); cairo_line_to(cr, 340, p.Y(860)); cairo_line_to(cr, 330, p.Y(640)); cairo_line_to(cr, 310, p.Y(640)); cairo_close_path(cr);
    fill_line(cr, hex("#2c3e50"), 0);
    cairo_move_to(cr, 0, p.Y(860)); cairo_line_to(cr, 40, p.Y(860)); cairo_line_to(cr, 0, p.Y(640)); cairo_close_path(cr);
    cairo_move_to(cr, W, p.Y(860)); cairo_line_to(cr, W - 40, p.Y(860)); cairo_line_to(cr, W, p.Y(640)); cairo_close_path(cr);
    set(cr, hex("#2c3e50")); cairo_fill(cr);
    for (int k = 0; k < 12; ++k) {  // round dials with ticks and a needle
        // Six columns from x 60 to 585, in two rows at heights 380 and 150.
        double gx = 60 + (k % 6) * 105, gy = p.Y(k < 6 ? 380 : 150);
        circle(cr, gx, gy, 24);
        fill_line(cr, hex("#fdfefe"), 4, hex("#85c1e9"));
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        for (int t = 0; t < 8; ++t) {
            // Eight ticks run from 0.75 pi to 2.25 pi; as y points down, they go from lower left
            // over the top to lower right and leave the gap at the bottom.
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
}

VARIANT(bg, runway) {  // sky above, runway below; each frame moves the centre line
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    // The horizon 300 px above the middle, which the window shows before the
    // take-off; the sky above it fills the window once the view has rolled away.
    const double horizon = H / 2 + 300;
    auto rng = rng_for(p.e);
    sky(cr, W, 0, p.Y(horizon), hex("#1f77d0"), hex("#bfe3ff"));
    for (int k = 0; k < 6; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 60, 600), urand(rng, 60, 140));
    ground(cr, W, p.Y(horizon), H, hex("#58d68d"));
    cairo_move_to(cr, W / 2 - 40, p.Y(horizon)); cairo_line_to(cr, W / 2 + 40, p.Y(horizon)); cairo_line_to(cr, W, H); cairo_line_to(cr, 0, H); cairo_close_path(cr);
    fill_line(cr, hex("#566573"), 0);
    // One step of series_pos shifts the dashes by 60 px, half of their 120 px spacing.
    double off = p.e.series_pos() * 60;
    for (double y = p.Y(horizon) + off; y < H; y += 120) {
        // f is 0 at the horizon and 1 at the bottom edge, so a dash grows from 8 x 40 to 40 x 80
        // px as it comes nearer. Its left side moves out by half the added width, which keeps it
        // on the centre line.
        double f = (y - p.Y(horizon)) / (H - p.Y(horizon));
        cairo_rectangle(cr, W / 2 - 4 - 16 * f, y, 8 + 32 * f, 40 + 40 * f);
    }
    set(cr, kWhite);
    cairo_fill(cr);
}

VARIANT(item, cover) {  // a headrest cover
    cairo_t* cr = p.cr;
    rrect(cr, 8, 8, p.W - 16, p.H - 16, 30);
    fill_line(cr, p.c, 4, hex("#2874a6"));
    cairo_rectangle(cr, 8, p.H * 0.4, p.W - 16, 16);
    set(cr, hex("#2874a6"));
    cairo_fill(cr);
}

VARIANT(item, holder) {  // a little basket; the cloth lies over its right rim
    cairo_t* cr = p.cr;
    const RGBA wick = hex("#d4a373"), dark = hex("#8d5524");
    // From pi to 2 pi is the upper half circle here. It is drawn first, so that the body and the
    // rim cover its ends.
    cairo_arc(cr, p.W / 2, p.H * 0.42, p.W * 0.32, M_PI, 2 * M_PI);  // handle
    set(cr, dark);
    cairo_set_line_width(cr, p.W * 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, p.W * 0.05, p.H * 0.42); cairo_line_to(cr, p.W * 0.95, p.H * 0.42);
    cairo_line_to(cr, p.W * 0.84, p.H * 0.94); cairo_line_to(cr, p.W * 0.16, p.H * 0.94); cairo_close_path(cr);
    fill_line(cr, wick, 4, dark);
    cairo_save(cr);
    // The basket's outline is traced a second time to serve as the clip for the weave, so both
    // copies must keep the same corners.
    cairo_move_to(cr, p.W * 0.05, p.H * 0.42); cairo_line_to(cr, p.W * 0.95, p.H * 0.42);
    cairo_line_to(cr, p.W * 0.84, p.H * 0.94); cairo_line_to(cr, p.W * 0.16, p.H * 0.94); cairo_close_path(cr);
    cairo_clip(cr);
    set(cr, alpha(dark, 0.55));
    cairo_set_line_width(cr, 3);
    for (double y = p.H * 0.52; y < p.H * 0.94; y += p.H * 0.1) { cairo_move_to(cr, 0, y); cairo_line_to(cr, p.W, y); }
    // Each upright ends at 0.8 of its distance from the middle, following the tapered sides: one
    // starting at 0.12 W ends near 0.2 W.
    for (double x = p.W * 0.12; x < p.W; x += p.W * 0.11) { cairo_move_to(cr, x, p.H * 0.42); cairo_line_to(cr, p.W / 2 + (x - p.W / 2) * 0.8, p.H); }
    cairo_stroke(cr);
    // Lifts the clip before the rim is drawn, since the rim is wider than the body and would lose
    // its ends.
    cairo_restore(cr);
    rrect(cr, p.W * 0.02, p.H * 0.38, p.W * 0.96, p.H * 0.09, p.H * 0.04);  // rim
    fill_line(cr, lighter(wick, 0.2), 3, dark);
}

}  // namespace
}  // namespace velorin::assetgen
