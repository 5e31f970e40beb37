// Food levels: in-flight service, the sandwich, cold-drink and ice-cream
// makers, the cafeteria.

#include <cmath>

#include "shape.hpp"

namespace velorin::assetgen {
namespace {

// Draws one food picture centred on (cx, cy), with measures given as fractions of s so that the
// same code serves an icon, a picture on a plate and the goods on the cafe3 counter. The chain of
// type tests picks one branch; a type that matches none of them draws nothing and leaves the
// context as it was. The parameter n matters to cake and meal, empty to colddrink and icecream,
// and straw to colddrink.
void food_icon(cairo_t* cr, const std::string& type, double cx, double cy, double s, int n, bool empty, bool straw) {
    // The origin moves to the picture's centre, so the branches below use offsets either side of
    // zero, with negative y upwards. The restore at the end undoes this shift along with any line
    // width, source or fill rule set on the way.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The outline grows with the icon but never gets thinner than 2: s = 100 gives 2.5, while
    // anything below s = 80 stays at 2.
    auto lw = std::max(2.0, s * 0.025);
    if (type == "cake") {
        static const char* cream[] = {"#fadbd8", "#f9e79f", "#d2b4de", "#abebc6"};
        static const char* sponge[] = {"#a04000", "#f5b041", "#6e2c00", "#f0b27a"};
        // Cakes are numbered from 1 and the four colour pairs repeat: n = 4 gives k = 3 and n = 5
        // goes back to k = 0. The stacked form depends on n itself, so n = 8 shares the colours of
        // cake 4 but is drawn as a slice.
        int k = (n - 1) % 4;
        if (n == 4) {  // the stack: three tiers
            // Each tier is narrower by 0.1 s on both sides and so stays centred. Tiers step up by
            // 0.22 s but are 0.24 s high, which lets them overlap by 0.02 s and leaves no gap.
            // Tiers 0 and 2 take the sponge colour, tier 1 the cream.
            for (int t = 0; t < 3; ++t) { rrect(cr, -s * (0.42 - t * 0.1), s * (0.2 - t * 0.22), s * (0.84 - t * 0.2), s * 0.24, s * 0.06); fill_line(cr, hex(t % 2 ? cream[k] : sponge[k]), lw); }
        } else {
            cairo_move_to(cr, -s * 0.42, s * 0.35); cairo_line_to(cr, s * 0.42, s * 0.35); cairo_line_to(cr, s * 0.42, -s * 0.05); cairo_line_to(cr, -s * 0.42, -s * 0.2); cairo_close_path(cr);
            fill_line(cr, hex(sponge[k]), lw);
            // The cream reuses the slice's sloping top edge and must come after the sponge, whose
            // upper part it covers. It is 0.12 s thick at the left and 0.1 s at the right.
            cairo_move_to(cr, -s * 0.42, -s * 0.2); cairo_line_to(cr, s * 0.42, -s * 0.05); cairo_line_to(cr, s * 0.42, s * 0.05); cairo_line_to(cr, -s * 0.42, -s * 0.08); cairo_close_path(cr);
            fill_line(cr, hex(cream[k]), lw);
        }
        circle(cr, 0, -s * 0.3, s * 0.09);
        fill_line(cr, hex("#e74c3c"), lw);
        text(cr, std::to_string(n), s * 0.3, s * 0.25, s * 0.22, kWhite, kInk);
    } else if (type == "meal") {
        ellipse(cr, 0, s * 0.1, s * 0.46, s * 0.3);
        fill_line(cr, kWhite, lw, hex("#aab7b8"));
        // Meal 1 is rice and every other number is pasta; the caption below repeats the same test,
        // so a third dish needs a change in both places.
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
        // At this height the bread triangle is about 0.4 s wide either side of the middle, (0.18 +
        // 0.35) / 0.6 * 0.45, so the green line runs from edge to edge.
        cairo_move_to(cr, -s * 0.4, s * 0.18); cairo_line_to(cr, s * 0.4, s * 0.18);
        set(cr, hex("#27ae60")); cairo_set_line_width(cr, s * 0.06); cairo_stroke(cr);
    } else if (type == "colddrink" || type == "juice") {
        cairo_move_to(cr, -s * 0.28, -s * 0.42); cairo_line_to(cr, s * 0.28, -s * 0.42); cairo_line_to(cr, s * 0.2, s * 0.45); cairo_line_to(cr, -s * 0.2, s * 0.45); cairo_close_path(cr);
        fill_line(cr, alpha(hex("#d6eaf8"), 0.8), lw, hex("#5d6d7e"));
        if (!empty) {
            // The drink follows the glass's taper just inside its walls: at y = -0.2 s the glass
            // is about 0.26 s wide on each side and the drink 0.25 s. If the glass shape changes,
            // these corners have to change with it.
            cairo_move_to(cr, -s * 0.25, -s * 0.2); cairo_line_to(cr, s * 0.25, -s * 0.2); cairo_line_to(cr, s * 0.2, s * 0.43); cairo_line_to(cr, -s * 0.2, s * 0.43); cairo_close_path(cr);
            fill_line(cr, type == "juice" ? hex("#f39c12") : hex("#e67e22"), 0);
        }
        // Juice has its straw whatever the flag says, which is why the cafe counter can pass false
        // for it. The straw comes after the drink so that it shows in front, starting inside the
        // glass and ending above the rim at -0.42 s.
        if (straw || type == "juice") { cairo_move_to(cr, s * 0.05, s * 0.1); cairo_line_to(cr, s * 0.2, -s * 0.55); set(cr, hex("#e74c3c")); cairo_set_line_width(cr, s * 0.06); cairo_stroke(cr); }
    } else if (type == "icecream") {
        cairo_move_to(cr, -s * 0.22, -s * 0.05); cairo_line_to(cr, s * 0.22, -s * 0.05); cairo_line_to(cr, 0, s * 0.48); cairo_close_path(cr);
        fill_line(cr, hex("#f0b27a"), lw, hex("#a04000"));
        // The scoop reaches down to 0.04 s and the cone starts at -0.05 s, so the scoop has to be
        // drawn after the cone to sit in it and hide its upper edge.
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
            // The five holes are collected in one path and filled together after the loop. Even k
            // puts a hole above the middle and odd k below, with x running from -0.3 s to 0.3 s.
            for (int k = 0; k < 5; ++k) { circle(cr, -s * 0.3 + k * s * 0.15, (k % 2 ? 1 : -1) * s * 0.12, s * 0.05); }
            set(cr, hex("#d4ac0d")); cairo_fill(cr);
        } else {
            // The fixed seed starts the same random sequence on each call, so the cabbage's wavy
            // outline does not change from one picture to the next.
            std::mt19937 g(7);
            blob(cr, 0, 0, s * 0.46, s * 0.36, g, 12, 0.12);
            fill_line(cr, hex("#58d68d"), lw * 2, hex("#1e8449"));
            set(cr, hex("#abebc6")); cairo_set_line_width(cr, lw * 2);
            cairo_move_to(cr, -s * 0.35, 0); cairo_line_to(cr, s * 0.35, 0); cairo_stroke(cr);
        }
    } else if (type == "cucumber" || type == "tomato" || type == "onion") {
        RGBA outer = type == "cucumber" ? hex("#1e8449") : type == "tomato" ? hex("#c0392b") : hex("#d7bde2");
        RGBA inner = type == "cucumber" ? hex("#abebc6") : type == "tomato" ? hex("#ec7063") : hex("#f5eef8");
        // A smaller disc laid over a larger one leaves a rim 0.09 s wide as the skin, which saves
        // stroking a thick ring.
        circle(cr, 0, 0, s * 0.45);
        fill_line(cr, outer, lw);
        circle(cr, 0, 0, s * 0.36);
        fill_line(cr, inner, 0);
        // The second onion ring relies on the source and line width set for the first, since a
        // stroke clears the path but keeps both.
        if (type == "onion") { circle(cr, 0, 0, s * 0.24); set(cr, outer); cairo_set_line_width(cr, lw * 1.5); cairo_stroke(cr); circle(cr, 0, 0, s * 0.12); cairo_stroke(cr); }
        else for (int k = 0; k < 6; ++k) { circle(cr, s * 0.2 * cos(k * M_PI / 3), s * 0.2 * sin(k * M_PI / 3), s * 0.04); set(cr, darker(outer)); cairo_fill(cr); }
    } else if (type == "burger") {
        // With y pointing down, the arc from pi to 2 pi is the upper half of the circle; closing
        // the path gives the bun its flat underside. The layers below follow without gaps: 0 to
        // 0.1 s, 0.1 to 0.24 s and 0.24 to 0.38 s.
        cairo_arc(cr, 0, 0, s * 0.42, M_PI, 2 * M_PI); cairo_close_path(cr); fill_line(cr, hex("#e59866"), lw);
        rrect(cr, -s * 0.45, 0, s * 0.9, s * 0.1, 4); fill_line(cr, hex("#58d68d"), lw);
        rrect(cr, -s * 0.42, s * 0.1, s * 0.84, s * 0.14, 6); fill_line(cr, hex("#6e2c00"), lw);
        rrect(cr, -s * 0.42, s * 0.24, s * 0.84, s * 0.14, 8); fill_line(cr, hex("#e59866"), lw);
    } else if (type == "donut") {
        // Even-odd filling turns the inner circle into a hole whichever way the two circles run,
        // so whatever lies behind the donut shows through. The rule has to be in force when the
        // path is filled, hence the switch back afterwards.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle(cr, 0, 0, s * 0.42); circle(cr, 0, 0, s * 0.15);
        fill_line(cr, hex("#f1948a"), lw, hex("#a04000"));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (type == "croissant") {
        // rolled segments along a bow, fattest in the middle, drawn from the tips in
        for (int k : {-2, 2, -1, 1, 0}) {
            // The middle segment, k = 0, points straight up at -90 degrees and each step turns it
            // by 0.62 radians, about 36 degrees. The tips therefore lie some 71 degrees to either
            // side.
            double a = -M_PI / 2 + k * 0.62, R = s * 0.34;
            cairo_save(cr);
            // Multiplying the vertical part by 0.8 flattens the bow, and the shift of 0.28 s
            // brings it back to the middle: segment 0 ends up at 0.28 s - 0.272 s, almost at the
            // origin.
            cairo_translate(cr, R * cos(a), s * 0.28 + R * sin(a) * 0.8);
            cairo_rotate(cr, a + M_PI / 2);
            // The radii shrink towards the tips, from 0.12 s by 0.17 s at k = 0 to 0.08 s by 0.11
            // s at k = 2 or -2.
            ellipse(cr, 0, 0, s * (0.12 - 0.02 * std::abs(k)), s * (0.17 - 0.03 * std::abs(k)));
            cairo_restore(cr);
            // Cairo keeps the current path across a restore, so the turned ellipse can be filled
            // here after the rotation has been dropped.
            fill_line(cr, k == 0 ? hex("#f0b27a") : hex("#e59866"), lw, hex("#a04000"));
        }
    } else if (type == "pizza") {
        cairo_move_to(cr, -s * 0.4, -s * 0.3); cairo_line_to(cr, s * 0.4, -s * 0.3); cairo_line_to(cr, 0, s * 0.45); cairo_close_path(cr);
        fill_line(cr, hex("#f7dc6f"), lw, hex("#ca6f1e"));
        // The middle topping sits 0.15 s lower than the outer two, which keeps all three inside
        // the narrowing slice.
        for (int k = 0; k < 3; ++k) { circle(cr, (k - 1) * s * 0.15, -s * 0.1 + (k % 2) * s * 0.15, s * 0.06); set(cr, hex("#c0392b")); cairo_fill(cr); }
    } else if (type == "coffee") {
        rrect(cr, -s * 0.3, -s * 0.25, s * 0.52, s * 0.6, s * 0.1); fill_line(cr, kWhite, lw, hex("#6e2c00"));
        cairo_arc(cr, s * 0.25, s * 0.05, s * 0.12, -M_PI / 2, M_PI / 2); set(cr, hex("#6e2c00")); cairo_set_line_width(cr, lw * 1.5); cairo_stroke(cr);
        // The coffee's surface is centred at -0.04 s because the mug spans -0.3 s to 0.22 s; the
        // handle is what makes the whole picture look centred.
        ellipse(cr, -s * 0.04, -s * 0.22, s * 0.24, s * 0.05); fill_line(cr, hex("#6e2c00"), 0);
        for (int k = 0; k < 2; ++k) { cairo_move_to(cr, -s * 0.1 + k * s * 0.12, -s * 0.32); cairo_curve_to(cr, -s * 0.16 + k * s * 0.12, -s * 0.4, -s * 0.04 + k * s * 0.12, -s * 0.44, -s * 0.1 + k * s * 0.12, -s * 0.5); }
        set(cr, hex("#aab7b8")); cairo_stroke(cr);
    }
    cairo_restore(cr);
}

SHAPE(food) {
    // The icon takes 95 percent of p.m(), leaving a small margin for outlines. A missing number
    // counts as dish 1, and the two flags are on for any value but zero.
    food_icon(p.cr, p.s("type"), p.W / 2, p.H / 2, p.m() * 0.95, int(p.n("n", 1)), p.n("empty") != 0, p.n("straw") != 0);
}

SHAPE(plate) {
    ellipse(p.cr, p.W / 2, p.H / 2, p.W / 2 - 4, p.H / 2 - 4);
    // Half of an outline falls outside its path. At p.m() = 200 the line is 8 wide, so its outer 4
    // just fill the margin left around the ellipse.
    fill_line(p.cr, kWhite, std::max(2.0, p.m() * 0.04), hex("#aab7b8"));
    ellipse(p.cr, p.W / 2, p.H / 2, p.W * 0.34, p.H * 0.3);
    set(p.cr, hex("#ecf0f1"));
    cairo_fill(p.cr);
}

SHAPE(trolley) {
    // A cart standing in the aisle: a top rail, a shelf across the middle
    // for the dishes, wheels at the foot.
    rrect(p.cr, 6, 20, p.W - 12, p.H - 60, 18);
    fill_line(p.cr, hex("#bdc3c7"), 5, hex("#566573"));
    // The upper shelf has a fixed place near the rail, while the lower one moves with the cart's
    // height.
    for (double y : {30.0, p.H * 0.48}) {
        rrect(p.cr, 20, y, p.W - 40, 30, 10);
        set(p.cr, hex("#ecf0f1"));
        cairo_fill(p.cr);
    }
    // The body ends 40 above the lower edge and the wheels reach up to 44 above it, so they
    // overlap it by 4 and look attached.
    wheel_at(p.cr, 50, p.H - 24, 20, 0);
    wheel_at(p.cr, p.W - 50, p.H - 24, 20, 0);
    text(p.cr, "SNACKS", p.W / 2, p.H * 0.62, 30, hex("#2c3e50"), {0, 0, 0, 0});
}

// Draws the body of one of three machines. The kind chooses a colour and a set of positions, and
// the bay, nozzle, grate and switch plate are then placed from those positions; tanks and titles
// have fixed places of their own. The glass and the switch are separate pictures, so these numbers
// must agree with where the scene puts them.
SHAPE(drinkmachine) {
    cairo_t* cr = p.cr;
    std::string kind = p.s("kind");
    double W = p.W, H = p.H;
    // Blue is the fallback colour here, whereas the fallback for the positions below is the coffee
    // layout, so a new kind has to be added to both chains.
    RGBA c = kind == "icecream" ? hex("#f8c8dc") : kind == "coffee" ? hex("#6e2c00") : hex("#3498db");
    // The bay is centred on gx and its foot follows gy, sx and sy are the centre of the switch
    // plate, and nozzle sets the height of the bay's top.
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
    // The nozzle begins 10 above the bay and is 40 high, so 30 of it hangs into the dark opening.
    // It has to follow the bay's fill to stay visible.
    rrect(cr, sp.gx - 25, bayTop - 10, 50, 40, 8);
    fill_line(cr, hex("#aab7b8"), 3);
    // drip grate under the glass
    rrect(cr, sp.gx - 110, bayBot - 34, 220, 24, 8);
    fill_line(cr, hex("#aab7b8"), 3, hex("#566573"));
    set(cr, hex("#566573"));
    // Slots start every 22 from gx - 95, which gives nine; the last ends at gx + 91, inside the
    // grate's 220 width.
    for (double x = sp.gx - 95; x < sp.gx + 95; x += 22) { cairo_rectangle(cr, x, bayBot - 28, 10, 12); }
    cairo_fill(cr);
    // what the machine holds, in a window of its own
    auto tank = [&](double x, double y, double w, double h, RGBA fill, double level) {
        // Tank contents are a plain rectangle cut to the tank's rounded outline. The outline is
        // built a second time because filling it has used up the first path.
        rrect(cr, x, y, w, h, 24);
        fill_line(cr, hex("#eaf2f8"), 5, darker(c, 0.5));
        cairo_save(cr);
        rrect(cr, x, y, w, h, 24);
        cairo_clip(cr);
        // The level is a share of the height counted from the bottom: the drink tank, 300 high at
        // 0.7, is filled from y = 200 down to 410.
        cairo_rectangle(cr, x, y + h * (1 - level), w, h * level);
        set(cr, fill);
        cairo_fill(cr);
        // Dropping the clip here frees later drawing from the tank's outline. The pale strip comes
        // last so that it lies over the contents like a reflection on glass.
        cairo_restore(cr);
        rrect(cr, x + 14, y + 14, 16, h - 28, 8);
        set(cr, alpha(kWhite, 0.6));
        cairo_fill(cr);
    };
    auto rng = rng_for(p.e);
    if (kind == "drink") {
        tank(50, 110, 280, 300, hex("#e67e22"), 0.7);
        set(cr, alpha(kWhite, 0.7));
        // The ranges keep whole bubbles in the liquid: with the largest radius of 14 they reach
        // from y = 206 to 404, and the liquid from 200 to 410.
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
            // The coffee in this tank starts at y = 180, so beans at 200 and 210 with a half
            // height of 8 lie below its surface.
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
    // Narrow machines get smaller lettering: W = 360 gives size 40, and from W = 450 upwards it
    // stays at 50. Coffee has a fixed size to go with its fixed place.
    text(cr, title, tx, ty, kind == "coffee" ? 40 : std::min(50.0, W / 9), kWhite, darker(c, 0.5));
}

// The part name selects one piece, and each named piece returns early; any other name falls
// through to the whole glass. Back, fill and front use the same outline at nearly the same inset,
// so pictures of equal size line up when stacked, with the contents between the tinted back and
// the unfilled front.
SHAPE(cup) {  // machine glass parts and the glasses the child carries
    cairo_t* cr = p.cr;
    std::string part = p.s("part");
    double W = p.W, H = p.H;
    // Builds the path and leaves it to the caller to fill, stroke or clip. The foot is 12 percent
    // narrower on each side, so a glass 100 wide stands on a base from 12 to 88.
    auto glass_path = [&](double x0, double y0, double w, double h) {
        cairo_move_to(cr, x0, y0); cairo_line_to(cr, x0 + w, y0); cairo_line_to(cr, x0 + w * 0.88, y0 + h); cairo_line_to(cr, x0 + w * 0.12, y0 + h); cairo_close_path(cr);
    };
    if (part == "holder") {
        rrect(cr, 10, H * 0.82, W - 20, H * 0.15, 14);
        fill_line(cr, hex("#7f8c8d"), 4);
        // The glass ends at 0.82 H, exactly where the holder's base begins, so changing one means
        // changing the other.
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
        // The first picture already shows some drink: with six frames the level goes from 1/6 to
        // 1.
        double level = (p.e.series_pos() + 1.0) / p.e.series_count();
        // The factor 0.92 leaves 8 percent free below the rim even when full. For H = 224 the
        // surface is at about 181 in the first of six frames and at 28 in the last.
        double top = 12 + (H - 24) * (1 - level * 0.92);
        cairo_save(cr);
        glass_path(12, 12, W - 24, H - 24);
        cairo_clip(cr);
        // The rectangle is larger than the glass on purpose; the clip trims it to the sloping
        // walls and the foot.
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
    // Long series of more than 12 frames end with four stream frames, shorter ones with two: 15
    // frames switch at k = 11, 6 frames at k = 4.
    bool stream = k >= n - (n > 12 ? 4 : 2);
    if (p.e.ranges.empty() || n <= 10) stream = stream && n < 10;  // CA_Liquid_Flow: grows over the frames
    if (n == 10) {  // coffee: one pour from the tap down into the cup and off again
        // The last frame stays on screen once the pour is over, so it shows
        // only the tap's last drop.
        if (k == n - 1) {
            ellipse(cr, p.W / 2, 9, p.W * 0.18, p.W * 0.24);
            fill_line(cr, p.c, 0);
            return;
        }
        double top = 4, len = p.H - 8;
        // The pour lengthens by a sixth per frame and is complete at k = 5. Frames 6 and 7 keep it
        // at full length, and frame 8 leaves the lower half, which ends at the same p.H - 4.
        if (k < 6) len *= (k + 1.0) / 6;     // grows from the tap down
        else if (k == 8) top = p.H * 0.5, len = p.H * 0.5 - 4;  // the tail falls into the cup
        rrect(cr, p.W * 0.25, top, p.W * 0.5, len, p.W * 0.25);
        fill_line(cr, p.c, 0);
        // A pale spot at y = 20 and then at y = 60 gives the two otherwise equal frames a downward
        // movement.
        if (k == 6 || k == 7) { circle(cr, p.W / 2, 20 + 40 * (k - 6), p.W * 0.1); set(cr, alpha(kWhite, 0.5)); cairo_fill(cr); }
        return;
    }
    if (stream) {
        rrect(cr, p.W * 0.3, 2, p.W * 0.4, p.H - 4, p.W * 0.2);
        fill_line(cr, alpha(p.c, 0.95), 0);
        // The spots wander because their height depends on the frame: with p.H = 120, frame 4 puts
        // them at 78, 107 and 36. The remainder needs p.H of at least 21, or the divisor would be
        // zero.
        for (int d = 0; d < 3; ++d) { circle(cr, p.W / 2 + ((k + d) % 2 ? 3 : -3), 10 + ((k * 17 + d * 29) % int(p.H - 20)), p.W * 0.12); set(cr, alpha(kWhite, 0.5)); cairo_fill(cr); }
        return;
    }
    // The fall is divided among the frames before the stream starts. With 6 frames and p.H = 124,
    // y goes from 20.5 at k = 0 to 95.5 at k = 3; the lower bound of 1 avoids dividing by zero in
    // a series of two.
    double y = 8 + (p.H - 24) * (k + 0.5) / std::max(1, n - (n > 12 ? 4 : 2));
    for (int d = 0; d < 2; ++d) {
        // The second drop is 0.45 p.H further on and comes in again at the top when it passes the
        // end: 95.5 + 55.8 = 151.3 wraps to 39.3, then 6 is added.
        double yy = std::fmod(y + d * p.H * 0.45, p.H - 12) + 6;
        ellipse(cr, p.W / 2, yy, p.W * 0.2, p.W * 0.28);
        fill_line(cr, p.c, 0);
    }
}

// Works like the cup: holder and back return early, while front and the whole cone share an
// outline and the waffle lines. The front is stroked but not filled, so what lies behind it stays
// visible.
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
    // The lines start at fifths of the rim and run towards the tip, ending at -9, -3, 3 and 9 from
    // the middle. They stop at 0.7 H, before the cone gets too narrow for them.
    for (int k = 1; k < 5; ++k) { cairo_move_to(cr, 10 + k * (W - 20) / 5, 20); cairo_line_to(cr, W / 2 + (k - 2.5) * 6, H * 0.7); }
    cairo_stroke(cr);
}

SHAPE(swirl) {  // the ice cream grows in three frames
    int k = p.e.series_pos() + 1;
    // Each frame draws its lower layers again, so it is a complete picture. Layers shrink from 0.8
    // to 0.6 to 0.4 of the width, and the upper one is drawn later to overlap the one below by
    // 0.02 p.H.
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

// ----- backgrounds ---------------------------------------------------------

VARIANT(bg, planecabin) {  // seen from above
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    ground(cr, W, 0, H, hex("#d6dbdf"));
    cairo_rectangle(cr, W / 2 - 60, 0, 120, H);
    set(cr, hex("#a93226"));
    cairo_fill(cr);
    // The first pair of windows, at y = 60, disappears under the front wall painted afterwards
    // down to 190; the first pair to be seen starts at 220.
    for (double y = 60; y < H; y += 160) {
        rrect(cr, 4, y, 22, 70, 10); fill_line(cr, hex("#85c1e9"), 3, hex("#566573"));
        rrect(cr, W - 26, y, 22, 70, 10); fill_line(cr, hex("#85c1e9"), 3, hex("#566573"));
    }
    // the front wall above the first row: luggage bins either side, an exit sign over the aisle
    vgrad(cr, 0, 190, hex("#aeb6bf"), hex("#d5d8dc"));
    cairo_rectangle(cr, 0, 0, W, 190);
    cairo_fill(cr);
    for (int s = 0; s < 2; ++s) {
        // Both bins have the same width and mirror each other, leaving 160 free in the middle for
        // the sign. With W = 800 they span 30 to 320 and 480 to 770.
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
}

VARIANT(bg, kitchen) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    ground(cr, W, 0, H, hex("#fdebd0"));
    set(cr, hex("#f5cba7"));
    cairo_set_line_width(cr, 3);
    // Tile lines stop at the worktop's height, 460, the same value that starts the worktop below;
    // move them together.
    for (double y = 0; y < p.Y(460); y += 64) { cairo_move_to(cr, 0, y); cairo_line_to(cr, W, y); }
    for (double x = 0; x < W; x += 64) { cairo_move_to(cr, x, 0); cairo_line_to(cr, x, p.Y(460)); }
    cairo_stroke(cr);
    vgrad(cr, p.Y(460), H, hex("#a9cce3"), hex("#5d6d7e"));
    cairo_rectangle(cr, 0, p.Y(460), W, 460);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, p.Y(460), W, 24); set(cr, hex("#d6eaf8")); cairo_fill(cr);
}

VARIANT(bg, cafe1) {
    auto rng = rng_for(p.e);
    hall_view(p.cr, p.W, p.H, rng);
}

VARIANT(bg, cafe2) {
    cairo_t* cr = p.cr;
    // The wall comes first, then the board, then the floor, which covers the wall's lower part.
    wall_with_window(cr, p.W, p.H, hex("#f5cba7"), 15, p.Y(1000), 230, 190, 20);
    rrect(cr, 300, p.Y(1060), 300, 180, 16);  // menu board
    fill_line(cr, hex("#2c3e50"), 6, hex("#a04000"));
    text(cr, "CAFE", 450, p.Y(1000), 50, hex("#f7dc6f"), {0, 0, 0, 0});
    text(cr, "MENU", 450, p.Y(930), 34, kWhite, {0, 0, 0, 0});
    ground(cr, p.W, p.Y(620), p.H, hex("#d68910"));
}

VARIANT(bg, cafe3) {  // counter with two shelves and the foods at the counter places 1..5
    cairo_t* cr = p.cr;
    counter_front(cr, p.W, p.H, 370, hex("#ca6f1e"), hex("#873600"), hex("#f0b27a"));
    cairo_rectangle(cr, 0, p.Y(215), p.W, 14); set(cr, hex("#f0b27a")); cairo_fill(cr);
    // The array's order is the order of the counter places. Heights near 98 belong to the lower
    // row and those near 275 to the upper one.
    struct { const char* type; double x, y; } foods[] = {{"burger", 564, 98}, {"donut", 308, 98}, {"croissant", 565, 274}, {"juice", 51, 98}, {"pizza", 51, 275}};
    for (auto& f : foods) food_icon(cr, f.type, f.x, p.Y(f.y), 100, 1, false, false);
}

}  // namespace
}  // namespace velorin::assetgen
