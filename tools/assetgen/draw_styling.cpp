// Styling levels: dress-up and make-up.

#include <map>
#include <utility>
#include <vector>

#include "shape.hpp"

namespace velorin::assetgen {
namespace {

// Draws the dress-up doll and its clothes, and the make-up face and its cosmetics, as separate
// pictures to be laid over one another. Body and face are cut open at the eyes, and the whites,
// pupils and irises come from other pictures, so the eye offsets, 42 on the doll and 92 on the
// face, have to agree between them. clothes and makeup each feed one drawing function, with the
// real size or, for a thumbnail, with a fixed natural size under a cairo scale. mvcat reaches
// makeup through an altered copy of its entry.
const RGBA kSkin = hex("#f5cba7");

// The cap (300 x 180, centred at (345, 1690) on the body canvas) has its
// brim's lower outline at y 1630 (y up).
constexpr double kCapBrimBottom = 1630;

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
        // The torso is drawn after the legs and reaches down to 1440 - 560 = 880, so it covers
        // their tops at 900.
        rrect(cr, 228, Y(900), 70, 760, 30);   // legs
        rrect(cr, 318, Y(900), 70, 760, 30);
        fill_line(cr, kSkin, 4, line);
        rrect(cr, 205, Y(1440), 230, 560, 80);  // torso
        fill_line(cr, kSkin, 4, line);
        // Only this arm belongs to the body. The other is the part named hand, placed as its
        // mirror image: both leave a gap of 5 to the torso, which spans x 205 to 435.
        rrect(cr, 140, Y(1410), 60, 520, 30);  // left arm
        fill_line(cr, kSkin, 4, line);
        rrect(cr, 300, Y(1500), 70, 80, 20);  // neck
        fill_line(cr, kSkin, 4, line);
        // Even-odd turns the two eye ellipses into holes. Their radii are 26 and 20 while the
        // whites in dolleyes have 30 and 24, so whites lying behind the head leave no gap at the
        // rim.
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
        // The hair draws over the cap (both at local z 2, the hair added
        // later), so it stops below the cap's brim: the cap sits on it.
        cairo_save(cr);
        cairo_rectangle(cr, 0, Y(kCapBrimBottom), p.W, p.H);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ellipse(cr, ex, Y(ey + 10), hr * 1.18, hr * 1.2);
        ellipse(cr, ex, Y(ey - 40), hr * 0.92, hr * 1.02);
        fill_line(cr, hex("#5b2c0f"), 4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        rrect(cr, ex - hr * 1.18, Y(ey), 60, 220, 30);
        rrect(cr, ex + hr * 1.18 - 60, Y(ey), 60, 220, 30);
        fill_line(cr, hex("#5b2c0f"), 4);
        cairo_restore(cr);
    } else if (part == "blink") {
        for (int s = -1; s <= 1; s += 2) {
            // The lid has the same radii as the white, so skin covers the whole opening; the arc
            // below then draws the line of the shut eye.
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

// Layer 0 draws everything, 1 the dress alone and 2 its trimmings alone; the other types ignore
// layer. A type that matches no name here is drawn as a cap.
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
            // The belt comes after the buttons and lies over the lower half of the third one,
            // whose centre is at 0.28 + 2 * 0.16 = 0.6 H, the belt's top edge.
            rrect(cr, W * 0.22, H * 0.6, W * 0.56, H * 0.05, 4);
            set(cr, darker(c, 0.6));
            cairo_fill(cr);
        }
    } else {  // cap
        // With y pointing down, the angles from pi to 2 pi are the upper half of the circle. The
        // brim drawn next covers its flat lower edge.
        cairo_arc(cr, W / 2, H * 0.7, W * 0.36, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill_line(cr, c, 4);
        // The brim ends at 0.82 H. On a cap 180 high whose top is at y 1690 + 90 = 1780, that is
        // 1780 - 147.6 = 1632.4, and half the outline brings it to about 1630. kCapBrimBottom
        // holds that value for the hair, so the two must change together.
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
        // at() throws for a type that is not listed, so a new garment needs its size here as well
        // as a branch in clothes_draw.
        static const std::map<std::string, std::pair<double, double>> nat = {{"shoes", {300, 120}}, {"bottom", {320, 480}}, {"dress", {440, 560}}, {"cap", {300, 180}}};
        auto sz = nat.at(type);
        double s = p.m() * 0.8 / std::max(sz.first, sz.second);
        cairo_save(p.cr);
        // Centres the scaled garment, a little above the middle. The garment is then drawn at its
        // natural size under the scale, so outlines keep their proportion to it.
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
        // These whites are 3 larger each way than the holes cut further down, 55 and 36 against 52
        // and 33, so they fill the openings from behind.
        for (int s = -1; s <= 1; s += 2) { ellipse(cr, fx + s * 92, ey, 55, 36); fill_line(cr, kWhite, 0); }
        return;
    }
    RGBA line = darker(kSkin, 0.6);
    // The order hides the joins: the neck ends at 720 - 240 = 480, over the top that starts at
    // 520, and the face, with its chin at 947 - 330 = 617, covers the neck's upper end.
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
        // n counts from 1, since 0 would give a negative index. The remainder repeats five looks,
        // so 6 is the same as 1, and the hair colour above uses the same index as the cut.
        const int style = (n - 1) % 5;
        // The hair goes into a group of its own because the face is cut out of it below with
        // CLEAR. Drawn directly, that would also erase what the target already holds, such as the
        // tile behind a mvcat thumbnail.
        cairo_push_group(cr);
        auto cap = [&](double rx, double ry, double dy) { ellipse(cr, fx, fy + dy * sy, rx * sx, ry * sy); };
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, W, fy + 110 * sy);  // no ring of hair under the chin
        cairo_clip(cr);
        cap(345, 372, -4);  // the top of the head
        fill_line(cr, hc, 5);
        cairo_restore(cr);
        auto lock = [&](double x0, double w, double len) {
            // x0 is a lock's inner edge, so the left one has to start a whole width further out:
            // 255 and 92 give -347 to -255 on the left and 255 to 347 on the right.
            for (int s = -1; s <= 1; s += 2) rrect(cr, fx + s * x0 * sx - (s < 0 ? w * sx : 0), fy - 40 * sy, w * sx, len * sy, w * sx * 0.5);
            fill_line(cr, hc, 5);
        };
        // Style 2 matches none of these branches and keeps only the hair on the top of the head.
        if (style == 0) lock(255, 92, 520);        // long, past the shoulders
        else if (style == 1) lock(270, 76, 300);   // bob to the chin
        else if (style == 3) {                     // two buns up top
            for (int s = -1; s <= 1; s += 2) { circle(cr, fx + s * 285 * sx, fy - 265 * sy, 62 * sx); fill_line(cr, hc, 5); }
        } else if (style == 4) lock(262, 84, 600);  // very long
        // hairline: a fringe over the forehead, its shape per style
        const double top = fy - fry;
        // Lays the path from left to right and leaves it open, because it serves twice: closed
        // along the bottom to erase the face area, then as it is for the hair's edge.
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
        // The clip limits the erasing to the face, so hair outside this ellipse, the locks
        // included, is kept.
        ellipse(cr, fx, fy, frx, fry);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        hairline();
        cairo_line_to(cr, fx + 340 * sx, H);
        cairo_line_to(cr, fx - 340 * sx, H);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Without going back to OVER the edge line would erase too. The hairline is laid again
        // because cairo_fill emptied the path.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        hairline();
        set(cr, darker(hc, 0.6));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    } else if (type == "eyeball") {
        // 92 is a fixed distance and not a share of W, so that the eyes meet the openings in face.
        // A smaller copy therefore has to come from a cairo scale, as in makeup.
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
            // n % 3 adds up to two lashes to the basic three, spread evenly from 1.2 pi to 1.8 pi:
            // n = 1 gives four, at 1.2, 1.4, 1.6 and 1.8.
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
        // The sum in brackets is 340 - 305 - 130 + 3 = -92, so this moves right by 92 natural
        // units. The left earring, at 340 + 3 - 305 = 38, lands on 130, the middle of the 260 wide
        // box; the right one lands on 740, far outside it. makeup_draw still needs the full 680,
        // as it measures from W / 2.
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
    // The thumbnail settings go into a copy, so the entry behind p keeps its own properties.
    Entry e = p.e;
    e.props["type"] = types[k];
    e.props["n"] = "1";
    e.props["thumb"] = "1";
    // The height is cut to 0.9, which moves the thumbnail's centre up and leaves more room for the
    // caption at 0.82 H.
    P q{p.cr, e, p.W, p.H * 0.9, p.c, p.i, p.t};
    shape_makeup(q);
    text(p.cr, names[k], p.W / 2, p.H * 0.82, p.H * 0.1, kWhite, hex("#c0392b"));
}

// ----- backgrounds ---------------------------------------------------------

void dressing_room(P& p, bool mk) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    vgrad(cr, 0, H, mk ? hex("#fadbd8") : hex("#e8daef"), mk ? hex("#f5b7b1") : hex("#d2b4de"));
    cairo_paint(cr);
    // Stripes 40 wide, one every 80, gather in a single path that is filled once, down to the
    // floor line at y 200.
    for (double x = 0; x < W; x += 80) { cairo_rectangle(cr, x, 0, 40, p.Y(200)); }
    set(cr, {1, 1, 1, 0.18});
    cairo_fill(cr);
    ground(cr, W, p.Y(200), H, mk ? hex("#c39bd3") : hex("#a569bd"));
    // Both mirrors end above the floor at 200: 1000 - 700 = 300 for make-up and 1050 - 820 = 230
    // for dress-up.
    rrect(cr, mk ? 90 : 250, p.Y(mk ? 1000 : 1050), mk ? 420 : 330, mk ? 700 : 820, 160);
    fill_line(cr, alpha(hex("#d6eaf8"), 0.7), 12, hex("#f7dc6f"));
}

VARIANT(bg, dress) { dressing_room(p, false); }
VARIANT(bg, makeup) { dressing_room(p, true); }

}  // namespace
}  // namespace velorin::assetgen
