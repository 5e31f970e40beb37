// Ground levels: cargo loading, the immigration desk, exterior wash and
// repair, wire repair; with the planes, vehicles and passengers that later
// scenes reuse.

#include <cmath>
#include <utility>

#include "shape.hpp"

namespace velorin::assetgen {
namespace {

// ----- planes, vehicles, people --------------------------------------------

SHAPE(wheel) { wheel_at(p.cr, p.W / 2, p.H / 2, p.m() / 2 - 2, 0); }

SHAPE(tyre) {  // 1 full, 2 half flat, 3 flat
    // Each step takes 22 percent off the height: 1, 0.78 and 0.56 for the three tyres.
    double f = 1 - 0.22 * (p.i - 1);
    cairo_save(p.cr);
    // The centre sinks as the tyre flattens, so the contact point stays near the ground. In a 100
    // by 100 picture the centre moves from 52 to about 73, while the lowest point only goes from
    // 98 to about 99.
    cairo_translate(p.cr, p.W / 2, p.H - (p.H / 2 - 2) * f);
    // Lost height bulges out sideways: the flat tyre is about 9 percent wider, 1 + 0.44 * 0.2.
    cairo_scale(p.cr, 1 + (1 - f) * 0.2, f);
    wheel_at(p.cr, 0, 0, p.m() / 2 - 4, 0.3);
    cairo_restore(p.cr);
}

// Side view built from fractions of W and H, so it fits any picture size. Parts go on from back to
// front: fuselage, fin, stripe, wing, windows, cockpit and, on request, the outline of a door.
// Later parts cover the edges of earlier ones, so the order matters.
void plane_side(cairo_t* cr, double W, double H, RGBA body, RGBA stripe, bool door) {
    // nose to the right
    double cy = H * 0.55, r = H * 0.2;
    cairo_move_to(cr, W * 0.06, cy - r * 0.6);
    cairo_line_to(cr, W * 0.82, cy - r);
    cairo_curve_to(cr, W * 0.97, cy - r, W * 0.99, cy + r * 0.3, W * 0.9, cy + r);
    cairo_line_to(cr, W * 0.12, cy + r);
    cairo_close_path(cr);
    fill_line(cr, body, 3, hex("#5d6d7e"));
    // The fin's two lower corners lie inside or at the edge of the fuselage, so that no gap shows
    // where they join.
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
    // Minimum sizes keep small planes readable: at W = 200 the spacing would be 9 but is held at
    // 14, which gives nine windows; at W = 1000 it is 45. The circles form one path and are filled
    // together.
    for (double x = W * 0.22; x < W * 0.8; x += std::max(14.0, W * 0.045)) circle(cr, x, cy - r * 0.3, std::max(3.0, r * 0.17));
    cairo_fill(cr);
    cairo_move_to(cr, W * 0.86, cy - r * 0.7); cairo_line_to(cr, W * 0.93, cy - r * 0.55); cairo_line_to(cr, W * 0.93, cy - r * 0.2); cairo_line_to(cr, W * 0.86, cy - r * 0.2);
    cairo_close_path(cr);
    fill_line(cr, hex("#2e4053"), 2);  // cockpit
    if (door) {
        // The door is a translucent outline without a fill, so the body colour and the stripe
        // remain visible through it.
        rrect(cr, W * 0.655, cy - r * 0.55, W * 0.06, r * 1.3, 6);
        set(cr, {0, 0, 0, 0.35});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

// View from above, in fractions of s around (cx, cy). Wings and tailplane are painted over the
// fuselage in the plane's own colour, and the cockpit goes on last near the nose.
void plane_top(cairo_t* cr, double cx, double cy, double s, RGBA c) {  // nose up
    ellipse(cr, cx, cy, s * 0.1, s * 0.46);
    fill_line(cr, kWhite, 3, kInk);
    // The wing is one swept shape: its front edge meets 0.16 s ahead of the centre and its tips
    // lie 0.06 s behind it.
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
        // The kind is held within 1 to 4 because it indexes the four colours: 0 becomes 1 and 9
        // becomes 4. The number painted on the plane is the limited one.
        int k = std::clamp(int(p.n("kind", 1)), 1, 4);
        if (p.n("fly") != 0) {  // flying: a soft shadow below
            // The shadow has to come before the plane and is shifted right and down, so it peeks
            // out from under it.
            ellipse(p.cr, p.W / 2 + 8, p.H / 2 + 10, p.W * 0.4, p.H * 0.12);
            set(p.cr, {0, 0, 0, 0.2});
            cairo_fill(p.cr);
        }
        plane_top(p.cr, p.W / 2, p.H / 2, p.m() * 0.98, hex(kc[k - 1]));
        text(p.cr, std::to_string(k), p.W / 2, p.H * 0.62, p.H * 0.18, kWhite, kInk);
    } else {
        // Any view other than top gives the side view, with a blue stripe unless color2 says
        // otherwise.
        plane_side(p.cr, p.W, p.H, p.c, hex(p.s("color2", "#3498db")), p.n("door") != 0);
    }
}

SHAPE(planebody) {  // exterior scene: 900 x 600, anchor (0.6, 0); see the manifest
    cairo_t* cr = p.cr;
    // Converts a scene x to a picture x: one picture pixel is 0.6 scene units, and scene x 375.47
    // falls on 540, which is 0.6 of the 900 width as the anchor asks. For example, 515 becomes
    // about 772.6.
    auto X = [](double sx) { return (sx - 375.47) / 0.6 + 540; };
    // The same scale for heights, with scene y 412.69 at the anchor's height of zero: 470 lies
    // 57.31 / 0.6, about 95.5, above it. Parts given in scene units stay aligned with the scene's
    // separate tyres and fan.
    auto YU = [&](double sy) { return p.Y((sy - 412.69) / 0.6); };
    RGBA body = hex("#f4f6f7"), line = hex("#5d6d7e"), blue = hex("#2e86de");
    // gear legs down to the tyres
    cairo_set_line_width(cr, 14);
    set(cr, hex("#566573"));
    // The legs are drawn before the fuselage, which then hides their upper ends.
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
    // The width must be a difference of two converted positions, here 450 / 0.6 = 750; the height
    // of 14 is already in picture pixels.
    cairo_rectangle(cr, X(110), YU(500), X(560) - X(110), 14);
    set(cr, blue);
    cairo_fill(cr);
    set(cr, hex("#5dade2"));
    // The loop counts in scene units, so a step of 28 is about 47 pixels, while the radius of 9 is
    // in pixels. It makes fourteen windows.
    for (double x = 150; x < 520; x += 28) circle(cr, X(x), YU(585), 9);
    cairo_fill(cr);
    cairo_move_to(cr, X(540), YU(600)); cairo_line_to(cr, X(572), YU(590)); cairo_line_to(cr, X(575), YU(565)); cairo_line_to(cr, X(540), YU(565));
    cairo_close_path(cr);
    fill_line(cr, hex("#2e4053"), 2);
    // wing and engine under it (engine fan at (334.51, 448.53))
    cairo_move_to(cr, X(230), YU(520)); cairo_line_to(cr, X(420), YU(520)); cairo_line_to(cr, X(300), YU(455)); cairo_line_to(cr, X(250), YU(455));
    cairo_close_path(cr);
    fill_line(cr, hex("#d5d8dc"), 3, line);
    // The lower edge has the larger y on the picture, so this difference is positive: 48 / 0.6 =
    // 80. The engine's middle height, 448, matches the fan's 448.53.
    rrect(cr, X(300), YU(472), X(375) - X(300), YU(424) - YU(472), 30);
    fill_line(cr, hex("#aab7b8"), 3, line);
    text(cr, "VELORIN", X(330), YU(540), 34, blue, {0, 0, 0, 0});
}

SHAPE(shadow) {
    ellipse(p.cr, p.W / 2, p.H / 2, p.W / 2 - 4, p.H / 2 - 4);
    // The gradient is round with a radius of half the width, so it fades to nothing at the left
    // and right ends, while a flat shadow is still fairly dark where the ellipse cuts it off above
    // and below.
    cairo_pattern_t* g = cairo_pattern_create_radial(p.W / 2, p.H / 2, 0, p.W / 2, p.H / 2, p.W / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(p.cr, g);
    cairo_fill(p.cr);
    // The context holds its own reference to the pattern once it is the source; this gives back
    // the one from its creation, which would otherwise leak.
    cairo_pattern_destroy(g);
}

// The jeep comes in two pictures, so that bags can stand between the far and the near wall of the
// bed. Any type other than the two jeep parts and the bus is drawn as a car. Wheels are separate
// pictures; car and bus get dark arches at the places listed for them.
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
        // The near wall is painted after the cab and overlaps it by 20, from x = 440 to 460, which
        // hides the joint.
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
        // A window is 80 wide and starts before W - 120, so the last one ends before W - 40 and
        // keeps clear of the rounded end.
        for (double x = 60; x < W - 120; x += 100) { rrect(cr, x, top + 30, 80, 70, 10); fill_line(cr, hex("#aed6f1"), 3, hex("#1b4f72")); }
        text(cr, "AIRPORT", W / 2, p.Y(120), 40, kWhite, darker(p.c));
    } else {
        rrect(cr, 8, p.Y(170), W - 16, 120, 36);
        fill_line(cr, p.c, 5);
        // The roof part rises from the top edge of the lower body, at 170; its window below starts
        // 5 higher, leaving a strip of paint.
        cairo_move_to(cr, W * 0.25, p.Y(170)); cairo_line_to(cr, W * 0.35, top); cairo_line_to(cr, W * 0.7, top); cairo_line_to(cr, W * 0.82, p.Y(170));
        cairo_close_path(cr);
        fill_line(cr, p.c, 5);
        cairo_move_to(cr, W * 0.3, p.Y(175)); cairo_line_to(cr, W * 0.37, top + 18); cairo_line_to(cr, W * 0.68, top + 18); cairo_line_to(cr, W * 0.76, p.Y(175));
        cairo_close_path(cr);
        fill_line(cr, hex("#aed6f1"), 3, hex("#1b4f72"));
    }
    // Testing k + 1 skips a last x that has no y, and an empty list simply gives no arches. They
    // must follow the body, as they are painted over its lower edge.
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
    // If either list has fewer than three values, both are replaced, so the belt never mixes a
    // given end with a default one.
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
        // The lights mirror each other: each is 40 wide and stands 38 from its side of the
        // picture.
        rrect(cr, s ? W - 78 : 38, p.Y(deck + 120), 40, 28, 6);
        fill_line(cr, hex("#e74c3c"), 2);
    }
    // The cab's foot reaches 10 below the chassis's top edge and is painted over it, so the two
    // join up.
    rrect(cr, 60, p.Y(deck + 250), 150, 110, 14);  // cab, further away
    fill_line(cr, darker(yellow, 0.9), 4);
    rrect(cr, 76, p.Y(deck + 235), 118, 56, 8);
    fill_line(cr, hex("#aed6f1"), 2, hex("#1b4f72"));
    // the belt: wide near the viewer, narrow at the door
    auto edge = [&](double f, int side) {
        double x = foot[0] + (top[0] - foot[0]) * f, hw = (foot[2] + (top[2] - foot[2]) * f) / 2;
        return std::pair<double, double>{x + side * hw, p.Y(foot[1] + (top[1] - foot[1]) * f)};
    };
    // Outlines the belt from foot left over the door to foot right. The two arguments widen it in
    // pixels at the foot and at the door, so one function serves both the rails and the belt.
    auto quad = [&](double grow0, double grow1) {
        auto a = edge(0, -1), b = edge(1, -1), c = edge(1, 1), d = edge(0, 1);
        cairo_move_to(cr, a.first - grow0, a.second); cairo_line_to(cr, b.first - grow1, b.second);
        cairo_line_to(cr, c.first + grow1, c.second); cairo_line_to(cr, d.first + grow0, d.second);
        cairo_close_path(cr);
    };
    // The rails are a wider shape under the belt; what the belt leaves uncovered, 16 at the foot
    // and 8 at the door, is what shows.
    quad(16, 8);  // side rails
    fill_line(cr, hex("#d68910"), 3);
    quad(0, 0);
    fill_line(cr, dark, 3, hex("#17202a"));
    set(cr, hex("#7f8c8d"));
    const int n = 12;
    double off = p.e.series_pos() * 0.5;
    for (int k = 0; k < n; ++k) {  // cleats, closer together towards the door
        // The power bunches the cleats towards the far end: k = 0 gives 0, k = 1 about 0.13, k = 6
        // about 0.67 and k = 11 about 0.98. The sum k + off must not pass n, because a negative
        // base has no real power of 1.6; the offsets 0 and 0.5 of two frames stay below it.
        double f = 1 - std::pow(1 - (k + off) / n, 1.6);
        auto l = edge(f, -1), r = edge(f, 1);
        // Cleats also get thinner with distance, from 7 at the foot towards 3 at the door, and
        // stop 4 short of each border.
        cairo_set_line_width(cr, 7 - 4 * f);
        cairo_move_to(cr, l.first + 4, l.second);
        cairo_line_to(cr, r.first - 4, r.second);
        cairo_stroke(cr);
    }
    // Painted last, the roller covers the belt's cut edge at the foot.
    ellipse(cr, foot[0], p.Y(foot[1]), foot[2] / 2 + 16, 14);  // roller at the foot
    fill_line(cr, hex("#566573"), 3, hex("#17202a"));
}

SHAPE(bag) {
    cairo_t* cr = p.cr;
    // Without a color entry the bag gets a palette colour from its number; steps of 5 keep
    // neighbouring numbers from taking neighbouring entries.
    RGBA c = p.e.has("color") ? p.c : palette(p.i * 5 + 1);
    double W = p.W, H = p.H;
    cairo_set_line_width(cr, std::max(6.0, W * 0.05));
    set(cr, darker(c, 0.5));
    // The handle is stroked as a full rounded box, and the body, starting at 0.2 H, then covers
    // its lower part so that an arch remains.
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
    // The number is centred on the tag, whose middle is at 0.48 H + 0.07 H = 0.55 H.
    text(cr, std::to_string(p.i), W / 2, H * 0.55, H * 0.12, kInk, {0, 0, 0, 0});
}

// One eye white of a passenger w pixels wide: eye part 1 draws it and the
// passenger's picture cuts the same shape out, so the two always match.
// (cx, cy) is the point between the eyes; side -1 is the left eye, +1 the right;
// inset shrinks the shape by that many pixels all round.
void eye_white(cairo_t* cr, double cx, double cy, double w, int side, double inset = 0) {
    // Sizes depend on w alone, so person and eyes get the same shape for the same w. At w = 200
    // the radii are 17 and 19.55, and the centres lie 28 to either side.
    double r = w * 0.085;
    ellipse(cr, cx + side * w * 0.14, cy, r - inset, r * 1.15 - inset);
}

// Builds the passenger around the point between the eyes: head, hair, smile and shoulders hang on
// it, while legs and hips have fixed shares of the height. This keeps the separately drawn eyes in
// place on passengers of different sizes.
SHAPE(person) {
    cairo_t* cr = p.cr;
    auto eye = p.e.nums("eye");
    // Both values of the eye entry are needed; with fewer, the eyes go to the middle at a fifth of
    // the height.
    double ex = eye.size() > 1 ? eye[0] : p.W / 2, ey = eye.size() > 1 ? p.Y(eye[1]) : p.H * 0.2;
    double W = p.W, H = p.H;
    double r = W * 0.3;  // head
    // The number picks one of ten skin tones: 1 gives 7/14 = 0.5 and 2 gives 4/14. The closed lids
    // in the eyes shape repeat this formula, so the two must change together.
    RGBA skin = mix(hex("#f5cba7"), hex("#a0522d"), (p.i * 37 % 10) / 14.0);
    RGBA c = p.c;
    // The chin is at 1.15 r below the eyes, so the shoulders start just under it.
    double shoulder = ey + r * 1.25;
    // legs and body
    rrect(cr, W * 0.28, H * 0.62, W * 0.18, H * 0.37, W * 0.06);
    rrect(cr, W * 0.54, H * 0.62, W * 0.18, H * 0.37, W * 0.06);
    fill_line(cr, hex("#2c3e50"), 3);
    // The body reaches down to 0.66 H and the legs start at 0.62 H; painted later, it hides their
    // tops.
    rrect(cr, W * 0.12, shoulder, W * 0.76, H * 0.66 - shoulder, W * 0.18);
    fill_line(cr, c, 3);
    rrect(cr, W * 0.02, shoulder + 10, W * 0.16, (H * 0.6 - shoulder) * 0.9, W * 0.08);  // arms
    rrect(cr, W * 0.82, shoulder + 10, W * 0.16, (H * 0.6 - shoulder) * 0.9, W * 0.08);
    fill_line(cr, darker(c, 0.85), 3);
    // The hands are centred near the arms' lower ends and come after them, so they cover the
    // sleeves' rounding.
    circle(cr, W * 0.1, shoulder + (H * 0.6 - shoulder) * 0.95, W * 0.08);
    circle(cr, W * 0.9, shoulder + (H * 0.6 - shoulder) * 0.95, W * 0.08);
    fill_line(cr, skin, 2);
    // head around the eyes
    circle(cr, ex, ey + r * 0.15, r);
    fill_line(cr, skin, 3, darker(skin, 0.6));
    RGBA hair = (p.i % 3 == 0) ? hex("#f4d03f") : (p.i % 3 == 1 ? hex("#5b2c0f") : hex("#1c2833"));
    cairo_save(cr);
    // Hair is a rectangle cut to a circle slightly larger than the head, so it also covers the
    // head's outline. It ends 0.25 r above the eye line.
    circle(cr, ex, ey + r * 0.15, r * 1.02);
    cairo_clip(cr);
    cairo_rectangle(cr, ex - r * 1.1, ey - r * 1.2, r * 2.2, r * 0.95);
    set(cr, hair);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(2.0, W * 0.02));
    set(cr, hex("#922b21"));
    // With y pointing down, angles between 0 and pi are the lower half of the circle, which makes
    // the arc a smile.
    cairo_arc(cr, ex, ey + r * 0.4, r * 0.35, 0.2 * M_PI, 0.8 * M_PI);  // smile
    cairo_stroke(cr);
    if (p.n("kid") != 0) { star(cr, ex + r * 0.8, ey - r * 0.7, r * 0.35, r * 0.15, 5); fill_line(cr, hex("#f1c40f"), 2); }
    text(cr, std::to_string(p.i), W / 2, (shoulder + H * 0.62) / 2, std::min(W * 0.3, 60.0), kWhite, darker(c));
    if (p.n("eyeholes") != 0) {
        // Where the eye whites and pupils draw behind the body, they show through holes of
        // part 1's shape, a little inside its edge so that no sliver of background shows.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // Clearing erases the skin down to full transparency. It has to come after everything
        // else, or later paint would close the holes again; the inset of 0.75 makes them slightly
        // smaller than the eye whites behind.
        for (int s = -1; s <= 1; s += 2) eye_white(cr, ex, ey, W, s, 0.75);
        cairo_fill(cr);
        // No save surrounds the clearing, so normal painting has to be set back by hand.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

// One face part per picture, chosen by number: whites, pupils, closed lids, glasses, and for any
// other number a bow tie. All except the tie are measured by the passenger's width rather than the
// picture's, so they fit over the face without scaling.
SHAPE(eyes) {  // parts of a passenger's face, centred on their own position
    cairo_t* cr = p.cr;
    int part = int(p.n("part", 1));
    // When w is missing, the picture is taken to be 0.55 of the passenger's width: 110 wide means
    // a passenger of 200.
    double w = p.n("w", p.W / 0.55);  // passenger width
    double dx = w * 0.14, r = w * 0.085, cx = p.W / 2, cy = p.H / 2;
    if (part == 1) {
        for (int s = -1; s <= 1; s += 2) {  // the rim stays inside the shape, so all of it shows through the hole
            eye_white(cr, cx, cy, w, s);
            set(cr, kInk);
            cairo_fill(cr);
            // The white is the same shape shrunk by 2, which leaves a dark rim of that width
            // inside the outline.
            eye_white(cr, cx, cy, w, s, 2);
            set(cr, kWhite);
            cairo_fill(cr);
        }
    } else if (part == 2) {
        // The pupils sit slightly right of and below the middle of the whites, and the same shift
        // for both makes them look in one direction.
        for (int s = -1; s <= 1; s += 2) { circle(cr, cx + s * dx + r * 0.15, cy + r * 0.1, r * 0.55); set(cr, hex("#1b2631")); cairo_fill(cr); }
    } else if (part == 3) {  // closed lids (blink)
        // The lids need the passenger's own number for the skin tone; who supplies it when it
        // differs from this picture's p.i.
        int who = int(p.n("who", p.i));
        RGBA skin = mix(hex("#f5cba7"), hex("#a0522d"), (who * 37 % 10) / 14.0);
        for (int s = -1; s <= 1; s += 2) {
            // A lid is larger than the eye, 1.15 r by 1.3 r against r by 1.15 r, so nothing of the
            // white shows around it.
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
        // The bridge joins the inner edges of the lenses: at w = 200 each centre is 28 from the
        // middle and each radius about 23, which leaves about 10 to span.
        cairo_move_to(cr, cx - dx + r * 1.35, cy); cairo_line_to(cr, cx + dx - r * 1.35, cy); cairo_stroke(cr);
    } else {  // bow tie
        // Two triangles meet in the middle, and the knot painted afterwards covers the meeting
        // point.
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
    // The bubble and its two shrinking dots do not touch, so each one is filled and outlined
    // separately.
    ellipse(cr, W * 0.52, H * 0.42, W * 0.47, H * 0.38);
    fill_line(cr, kWhite, 5, hex("#7f8c8d"));
    circle(cr, W * 0.16, H * 0.86, H * 0.06);
    fill_line(cr, kWhite, 4, hex("#7f8c8d"));
    circle(cr, W * 0.08, H * 0.95, H * 0.035);
    fill_line(cr, kWhite, 3, hex("#7f8c8d"));
}

// ----- immigration desk ----------------------------------------------------

void flag_at(cairo_t* cr, int k, double x, double y, double w, double h) {
    cairo_save(cr);
    // The clip gives the flag its rounded corners and also bounds the cairo_paint calls below,
    // which would otherwise colour the whole picture.
    rrect(cr, x, y, w, h, std::min(w, h) * 0.1);
    cairo_clip(cr);
    // Fills the flag with three equal bands, side by side or stacked. Each is 1 larger than its
    // third, so no thin seam shows between neighbours; the next band covers the surplus and the
    // clip cuts off the last one.
    auto H3 = [&](const char* a, const char* b, const char* c, bool vertical) {
        const char* cs[] = {a, b, c};
        for (int s = 0; s < 3; ++s) {
            if (vertical) cairo_rectangle(cr, x + w * s / 3, y, w / 3 + 1, h);
            else cairo_rectangle(cr, x, y + h * s / 3, w, h / 3 + 1);
            set(cr, hex(cs[s]));
            cairo_fill(cr);
        }
    };
    // Flags 1 to 5 have their own case, and any other number gets the red one with the white
    // cross.
    switch (k) {
        case 1: H3("#0055a4", "#ffffff", "#ef4135", true); break;
        case 2: H3("#000000", "#dd0000", "#ffce00", false); break;
        // The background is painted first and the emblem on top, an order that the other painted
        // flags follow too.
        case 3: set(cr, kWhite); cairo_paint(cr); circle(cr, x + w / 2, y + h / 2, h * 0.28); set(cr, hex("#bc002d")); cairo_fill(cr); break;
        case 4: set(cr, hex("#009b3a")); cairo_paint(cr); cairo_move_to(cr, x + w / 2, y + h * 0.1); cairo_line_to(cr, x + w * 0.9, y + h / 2); cairo_line_to(cr, x + w / 2, y + h * 0.9); cairo_line_to(cr, x + w * 0.1, y + h / 2); cairo_close_path(cr); set(cr, hex("#fedf00")); cairo_fill(cr); circle(cr, x + w / 2, y + h / 2, h * 0.2); set(cr, hex("#002776")); cairo_fill(cr); break;
        case 5: H3("#ff9933", "#ffffff", "#138808", false); circle(cr, x + w / 2, y + h / 2, h * 0.12); set(cr, hex("#000080")); cairo_set_line_width(cr, 2); cairo_stroke(cr); break;
        default: set(cr, hex("#d52b1e")); cairo_paint(cr); cairo_rectangle(cr, x + w * 0.42, y + h * 0.2, w * 0.16, h * 0.6); cairo_rectangle(cr, x + w * 0.3, y + h * 0.4, w * 0.4, h * 0.2); set(cr, kWhite); cairo_fill(cr); break;
    }
    // The border is drawn after the clip has gone, since the clip would cut away the outer half of
    // its line. The path has to be built again for it.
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
    // Signs count from 1, and the remainder keeps the index within the three colours; the name
    // below uses the same index, so the two arrays must stay in step.
    RGBA c = hex(cols[(p.i - 1) % 3]);
    rrect(p.cr, 5, 5, p.W - 10, p.H - 10, 14);
    fill_line(p.cr, c, 4, kWhite);
    // There are as many stars as the sign's number, 26 apart and centred: two stand at -13 and 13,
    // three at -26, 0 and 26.
    for (int k = 0; k < p.i; ++k) { star(p.cr, p.W / 2 + (k - (p.i - 1) / 2.0) * 26, p.H * 0.3, 12, 5, 5); fill_line(p.cr, kWhite, 0); }
    text(p.cr, names[(p.i - 1) % 3], p.W / 2, p.H * 0.64, p.H * 0.3, kWhite, darker(c));
}

SHAPE(seatsign) {
    rrect(p.cr, 5, 5, p.W - 10, p.H - 10, 14);
    // Number 1 is the window seat and any other number the aisle; the caption below makes the same
    // choice.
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
    // Preserving the path lets the same outline be stroked next without building it again.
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
    // Without a width and a height for the slots there is nothing to cut out, so the board stays
    // evenly tinted.
    if (size.size() < 2) return;
    const double pad = 8;  // room for a sign placed a few pixels off its slot
    for (size_t k = 0; k + 1 < at.size(); k += 2) {
        // Slot positions are centres, so half the size and the pad are taken off to reach the
        // corner. A slot of 100 by 80 gets a window of 116 by 96.
        double x = at[k] - size[0] / 2 - pad, y = p.Y(at[k + 1]) - size[1] / 2 - pad;
        double w = size[0] + 2 * pad, h = size[1] + 2 * pad;
        cairo_save(cr);
        // Clearing removes the tint painted before, so the signs behind show at full strength. The
        // save and restore around it bring normal painting back for the dashed edge.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
        // The 1.5 is half the line width, which puts the dashes' outer edge right on the window's
        // edge.
        rrect(cr, x + 1.5, y + 1.5, w - 3, h - 3, 8);  // dashed edge inside the pad, clear of the sign
        double d[] = {10, 7};
        cairo_set_dash(cr, d, 2, 0);
        set(cr, alpha(hex("#aab7b8"), 0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The dash pattern stays with the context until it is changed, so it is switched off to
        // keep later lines solid.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

SHAPE(passport) {
    cairo_t* cr = p.cr;
    RGBA cover = hex("#1a5276");
    // The closed passport is complete here and returns; the rest of the function draws the opened
    // one.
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
    // The pages leave 10 free on each side of the middle, and the cover showing there looks like
    // the fold.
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
    // The box is 220 by 150 and centred on the mark's place, (322, 228). If the scene moves the
    // mark, these numbers have to follow.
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
    // The inset of 6 leaves room for half of the 7 wide line. The ink is slightly transparent, so
    // the page shows through as under a real stamp.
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
    // The base ends at 0.84 of the height, where the pad starts, so the two meet without a gap.
    rrect(cr, 10, p.H * 0.62, p.W - 20, p.H * 0.22, 10);
    fill_line(cr, hex("#7b241c"), 3);
    rrect(cr, 12, p.H * 0.84, p.W - 24, p.H * 0.14, 8);  // pad, as wide as the mark
    fill_line(cr, hex("#c0392b"), 3);
}

SHAPE(printer) {
    cairo_t* cr = p.cr;
    // The paper is painted before the housing, which covers its lower edge so that the sheet seems
    // to come out of it.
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
    // The small ticket gets one word instead of the heading and mark places, and returns before
    // the marks are read.
    if (p.n("small") != 0) {
        text(cr, "TICKET", p.W / 2, p.H * 0.6, p.H * 0.25, hex("#2e86de"), {0, 0, 0, 0});
        return;
    }
    text(cr, "BOARDING PASS", p.W / 2, p.H * 0.12, p.H * 0.12, kWhite, {0, 0, 0, 0});
    // Positions come as x and y in turn. The captions are chosen by pair, k / 2, from an array of
    // three, so the list may hold three pairs at most.
    auto mk = p.e.nums("marks");
    static const char* cap[] = {"CLASS", "TO", "SEAT"};
    for (size_t k = 0; k + 1 < mk.size(); k += 2) {  // the three mark places
        double x = mk[k], y = p.Y(mk[k + 1]);
        // The box is 124 by 96 around the mark's centre. Its lower edge is 48 below that, so the
        // caption at 64 stands 16 under it.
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
    // The body is see-through and drawn without a dark edge, so things behind it can still be made
    // out.
    rrect(p.cr, 10, 40, p.W - 20, p.H - 50, 40);
    fill_line(p.cr, alpha(hex("#85c1e9"), 0.45), 6, alpha(hex("#d6eaf8"), 0.9));
    rrect(p.cr, p.W * 0.38, 8, p.W * 0.24, 60, 20);
    set(p.cr, alpha(hex("#d6eaf8"), 0.9));
    cairo_set_line_width(p.cr, 8);
    cairo_stroke(p.cr);
}

// Draws one item around (cx, cy) in the given colour. Items 1 to 8 have a case each and any other
// number gives the fireworks. The line width and round ends set at the start serve the parts that
// are stroked directly; the filled parts name their own outline width.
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
            // The two blades cross: each one starts near one ring and ends above the other.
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
            // Both ears are in one path and share a single fill.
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
    // The forbidden pictures leave out items 5 and 6, so number 5 shows item 7 and number 7 shows
    // item 9. The remainder sends number 8 back to item 1.
    if (p.n("forbidden") != 0) { static const int map[] = {1, 2, 3, 4, 7, 8, 9}; k = map[(p.i - 1) % 7]; }
    bool xray = p.n("xray") != 0;
    // On the x-ray every item has the same blue. Otherwise the colour follows the item after the
    // mapping, so the forbidden sign and the plain picture of an item match.
    RGBA c = xray ? hex("#1f618d") : palette(k + 2);
    scan_icon(p.cr, k, p.W / 2, p.H / 2, p.m() * 0.95, c);
    // The flag is tested again here because the ring and the bar must lie over the item.
    if (p.n("forbidden") != 0) {
        circle(p.cr, p.W / 2, p.H / 2, p.m() * 0.45);
        set(p.cr, alpha(hex("#e74c3c"), 0.9));
        cairo_set_line_width(p.cr, p.m() * 0.06);
        cairo_stroke(p.cr);
        // The bar's ends are 0.32 out in both directions, a distance of about 0.45 from the
        // centre, which is the ring's radius.
        cairo_move_to(p.cr, p.W / 2 - p.m() * 0.32, p.H / 2 - p.m() * 0.32);
        cairo_line_to(p.cr, p.W / 2 + p.m() * 0.32, p.H / 2 + p.m() * 0.32);
        cairo_stroke(p.cr);
    }
}

SHAPE(tray) {
    rrect(p.cr, 6, p.H * 0.25, p.W - 12, p.H * 0.7, p.H * 0.2);
    fill_line(p.cr, hex("#95a5a6"), 5, hex("#566573"));
    // The inner floor is lighter and set in from the rim, which gives the tray its depth.
    rrect(p.cr, 24, p.H * 0.3, p.W - 48, p.H * 0.52, p.H * 0.15);
    set(p.cr, hex("#bfc9ca"));
    cairo_fill(p.cr);
}

// ----- exterior wash and repair --------------------------------------------

SHAPE(fanblades) {
    cairo_t* cr = p.cr;
    double cx = p.W / 2, cy = p.H / 2, r = p.m() / 2 - 3;
    // Each frame turns the blades by 30 degrees. The outline repeats after three frames because
    // the blades are 90 degrees apart, but the red blade needs twelve to come round.
    double rot = p.e.series_pos() * M_PI / 6;  // frames turn the blades
    circle(cr, cx, cy, r);
    fill_line(cr, alpha(darker(p.c, 0.6), 0.6), 3, darker(p.c, 0.4));
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rot + k * M_PI / 2);
        // A blade reaches from 0.05 r to 0.95 r, so the hub painted at the end, with a radius of
        // 0.15 r, hides where the four meet.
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
    // An open cap shows a dark hole in place of the lettering.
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
        // The wires lie at 0.3, 0.5 and 0.7 of the height.
        double y = p.H * (0.3 + 0.2 * k);
        set(cr, hex(c[k]));
        cairo_move_to(cr, 14, y);
        // A repaired wire is one straight line. A broken one becomes two pieces in the same path,
        // with a gap from 0.42 to 0.6 of the width and ends bent 8 down and 8 up.
        if (fixed) cairo_line_to(cr, p.W - 14, y);
        else { cairo_line_to(cr, p.W * 0.42, y + 8); cairo_move_to(cr, p.W * 0.6, y - 8); cairo_line_to(cr, p.W - 14, y); }
        cairo_stroke(cr);
    }
}

SHAPE(dirt) {
    auto g = rng_for(p.e);
    for (int k = 0; k < 5; ++k) {
        // Centres and radii are limited so that a patch's nominal size stays within the picture:
        // 0.3 to 0.7 across, with a radius of at most 0.3.
        blob(p.cr, p.W * urand(g, 0.3, 0.7), p.H * urand(g, 0.35, 0.65), p.W * urand(g, 0.18, 0.3), p.H * urand(g, 0.2, 0.3), g);
        set(p.cr, alpha(k % 2 ? darker(p.c, 0.8) : p.c, 0.85));
        cairo_fill(p.cr);
    }
}

SHAPE(dust) {
    auto g = rng_for(p.e);
    for (int k = 0; k < 14; ++k) {
        // Fourteen small discs with a random mix of two browns make a grainier patch than the
        // large blobs of dirt.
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
        // Five cracks start 72 degrees apart, each turned by up to 0.3 radians either way, so they
        // spread evenly without looking regular.
        double a = k * 2 * M_PI / 5 + urand(g, -0.3, 0.3);
        double x = p.W / 2, y = p.H / 2;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 3; ++s) {
            // Each of the three steps has a length of 0.14 p.m(), and the direction bends only
            // after the step. A crack can therefore reach 0.42 p.m() at most and stays inside the
            // picture.
            x += cos(a) * p.m() * 0.14; y += sin(a) * p.m() * 0.14;
            a += urand(g, -0.5, 0.5);
            cairo_line_to(cr, x, y);
        }
        // Later cracks are thinner, from 6 for the first down to 3.6 for the fifth.
        cairo_set_line_width(cr, 6 - k * 0.6);
        cairo_stroke(cr);
    }
}

SHAPE(leaf) {
    cairo_t* cr = p.cr;
    cairo_save(cr);
    cairo_translate(cr, p.W / 2, p.H / 2);
    // Each number turns the leaf by a further 0.7 radians, about 40 degrees, so a group of them
    // does not look copied.
    cairo_rotate(cr, p.i * 0.7);
    double r = p.m() * 0.45;
    cairo_move_to(cr, -r, 0);
    cairo_curve_to(cr, -r * 0.3, -r * 0.7, r * 0.5, -r * 0.6, r, 0);
    cairo_curve_to(cr, r * 0.5, r * 0.6, -r * 0.3, r * 0.7, -r, 0);
    // The colour runs from orange to yellow in five steps and then starts again: number 4 is fully
    // yellow, number 5 orange.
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
        // Foam centres stay within the middle part of the picture. Bubbles of up to 34 lie over
        // one another, and each new one covers part of the earlier outlines.
        double x = urand(g, 0.05, 0.95) * p.W, y = urand(g, 0.2, 0.85) * p.H;
        circle(p.cr, x, y, urand(g, 14, 34));
        fill_line(p.cr, alpha(kWhite, 0.92), 2, alpha(hex("#aed6f1"), 0.9));
    }
}

SHAPE(shine) {
    rrect(p.cr, 10, p.H * 0.25, p.W - 20, p.H * 0.55, p.H * 0.25);
    // The gradient becomes the source between building the path and filling it; its two ends match
    // the band's upper edge and nearly its lower one.
    vgrad(p.cr, p.H * 0.25, p.H * 0.8, alpha(hex("#fdfefe"), 0.8), alpha(hex("#f7dc6f"), 0.6));
    cairo_fill(p.cr);
    for (int k = 0; k < 6; ++k) { star(p.cr, p.W * (0.1 + k * 0.16), p.H * 0.45, 22, 6, 4); fill_line(p.cr, kWhite, 0); }
}

SHAPE(spray) {  // water to the left
    auto g = rng_for(p.e);
    int f = p.e.series_pos();
    // The jet is 16 high where it leaves at the right edge and widens to almost the full height at
    // the left.
    cairo_move_to(p.cr, p.W, p.H / 2 - 8);
    cairo_line_to(p.cr, 10, 10);
    cairo_line_to(p.cr, 10, p.H - 10);
    cairo_line_to(p.cr, p.W, p.H / 2 + 8);
    cairo_close_path(p.cr);
    // The gradient starts at the right, so the water is dense at its outlet and fades towards the
    // left.
    cairo_pattern_t* gr = cairo_pattern_create_linear(p.W, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(gr, 0, 0.6, 0.85, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(gr, 1, 0.8, 0.95, 1, 0.3);
    cairo_set_source(p.cr, gr);
    cairo_fill(p.cr);
    cairo_pattern_destroy(gr);
    for (int k = 0; k < 16; ++k) {
        // The scatter shrinks towards the outlet so that drops stay in the jet: up to 0.4 of the
        // height at the far left but 0.08 at x = 0.8 of the width.
        double x = urand(g, 10, p.W * 0.8), y = p.H / 2 + urand(g, -0.4, 0.4) * p.H * (1 - x / p.W);
        // Each frame adds another 9 to the drops' x, which makes the spray flicker.
        circle(p.cr, x + f * 9, y, 5);
        set(p.cr, alpha(kWhite, 0.9));
        cairo_fill(p.cr);
    }
}

SHAPE(gantry) {  // washer holder: beam along the top, post at the right end; reaches off screen left
    cairo_t* cr = p.cr;
    double beamY = p.Y(840);
    // The beam, post and grip have fixed sizes for a picture 1280 wide, with the post in the last
    // 50.
    rrect(cr, 0, beamY, 1280, 50, 12);
    fill_line(cr, hex("#f1c40f"), 5, hex("#7d6608"));
    rrect(cr, 1230, beamY, 50, p.H - beamY - 10, 10);
    fill_line(cr, hex("#f1c40f"), 5, hex("#7d6608"));
    // The grip covers heights from 280 down to 140, and its lettering stands at the middle, 210.
    rrect(cr, 1160, p.Y(280), 120, 140, 20);  // the grip (anchor 0.9, 0.25)
    fill_line(cr, hex("#e74c3c"), 4);
    text(cr, "WASH", 1220, p.Y(210), 30, kWhite, {0, 0, 0, 0.5});
    circle(cr, 1190, p.Y(795), 22);
    fill_line(cr, hex("#566573"), 3);
    set(cr, hex("#7d6608"));
    cairo_set_line_width(cr, 6);
    // The stripes end at x = 1200 and so stop before the post at 1230. They are one path with one
    // stroke.
    for (double x = 40; x < 1200; x += 80) { cairo_move_to(cr, x, beamY + 5); cairo_line_to(cr, x + 40, beamY + 45); }
    cairo_stroke(cr);
}

SHAPE(washerarm) {  // hangs from its top; the brush turns from frame to frame
    cairo_t* cr = p.cr;
    // The rod runs to 0.45 of the height and the brush starts at 0.42, so the brush hides its end.
    cairo_rectangle(cr, p.W / 2 - 10, 0, 20, p.H * 0.45);
    fill_line(cr, hex("#7f8c8d"), 3);
    double top = p.H * 0.42;
    rrect(cr, 8, top, p.W - 16, p.H - top - 6, 30);
    fill_line(cr, hex("#3498db"), 4);
    set(cr, hex("#85c1e9"));
    cairo_set_line_width(cr, 8);
    // One frame shifts the bristle lines by 18, half of their spacing of 36, so two frames in turn
    // look like a rotation.
    double off = p.e.series_pos() * 18;
    for (double y = top + 10 + off; y < p.H - 10; y += 36) { cairo_move_to(cr, 14, y); cairo_line_to(cr, p.W - 14, y + 12); }
    cairo_stroke(cr);
}

SHAPE(gust) {  // air blowing left or right
    // Any direction other than left blows to the right.
    bool left = p.s("dir") == "left";
    cairo_t* cr = p.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k) {
        double y = p.H * (0.2 + 0.2 * k), len = p.W * (0.6 + 0.1 * (k % 2));
        // The streaks start 6 from the side the air comes from, and the sign of the length decides
        // which way they run.
        double x0 = left ? p.W - 6 : 6, x1 = left ? x0 - len : x0 + len;
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, (x0 + x1) / 2, y - 10, (x0 + x1) / 2, y + 10, x1, y);
        set(cr, alpha(hex("#d6eaf8"), 0.9));
        cairo_set_line_width(cr, 10);
        // The path is kept so that the same curve can be stroked twice, a wide pale line with a
        // narrow darker one on top.
        cairo_stroke_preserve(cr);
        set(cr, alpha(hex("#5dade2"), 0.9));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

SHAPE(flame) {  // points left from its right edge (anchor 1, 0.5)
    cairo_t* cr = p.cr;
    // The outer flame is widest at the burner on the right and comes to a point at the left, at
    // half the height.
    cairo_move_to(cr, p.W, p.H / 2 - p.H * 0.3);
    cairo_curve_to(cr, p.W * 0.5, p.H * 0.05, p.W * 0.2, p.H * 0.3, 4, p.H / 2);
    cairo_curve_to(cr, p.W * 0.2, p.H * 0.7, p.W * 0.5, p.H * 0.95, p.W, p.H / 2 + p.H * 0.3);
    cairo_close_path(cr);
    fill_line(cr, hex("#f39c12"), 0);
    // The inner parts are painted from large to small, since each would cover a smaller one drawn
    // before it.
    ellipse(cr, p.W * 0.62, p.H / 2, p.W * 0.36, p.H * 0.16);
    fill_line(cr, hex("#fdfefe"), 0);
    ellipse(cr, p.W * 0.7, p.H / 2, p.W * 0.28, p.H * 0.1);
    fill_line(cr, hex("#85c1e9"), 0);
}

SHAPE(wcpanel) {  // open service panel with the six terminals
    cairo_t* cr = p.cr;
    // Converts scene positions as the plane's body does, with 0.6 scene units to a pixel. Here
    // scene point (320, 568) is the picture's (500, 350).
    auto X = [](double sx) { return (sx - 320) / 0.6 + 500; };
    auto YU = [&](double sy) { return p.Y((sy - 568) / 0.6 + 350); };
    rrect(cr, 4, 4, p.W - 8, p.H - 8, 40);
    fill_line(cr, hex("#566573"), 6, hex("#2c3e50"));
    rrect(cr, 50, 50, p.W - 100, p.H - 100, 24);
    set(cr, hex("#1c2833"));
    cairo_fill(cr);
    static const char* c[] = {"#2e86de", "#e74c3c", "#27ae60"};
    // Heights of the terminals in scene units, in the order of the colours. On the left red is
    // lowest and green in the middle, on the right it is the other way round, so the finished
    // wires have to cross.
    double ly[] = {607.17, 477.73, 530.53}, ry[] = {708, 568, 428};
    for (int k = 0; k < 3; ++k) {
        // Left terminals span scene x 30 to 58 and right ones 582 to 610, which mirror each other
        // about 320. Each is 44 high and centred on its wire.
        rrect(cr, X(30), YU(ly[k]) - 22, X(58) - X(30), 44, 8);
        fill_line(cr, hex(c[k]), 3, hex("#d5d8dc"));
        rrect(cr, X(582), YU(ry[k]) - 22, X(610) - X(582), 44, 8);
        fill_line(cr, hex(c[k]), 3, hex("#d5d8dc"));
    }
    text(cr, "DANGER: HIGH VOLTAGE", p.W / 2, 90, 30, hex("#f4d03f"), {0, 0, 0, 0});
}

// Three parts: left and right are the loose ends with a frayed tip, anything else is the joined
// wire. Each branch builds a path and hands it to cable, then the loose ends add their strands.
SHAPE(wire) {
    cairo_t* cr = p.cr;
    static const char* cols[] = {"#2e86de", "#e74c3c", "#27ae60"};
    std::string part = p.s("part");
    // The right ends take their colour from the wire number, counted from 1; the other parts use
    // p.c.
    RGBA c = part == "right" ? hex(cols[(int(p.n("wire", 1)) - 1) % 3]) : p.c;
    auto frayed = [&](double x, double y, double dir) {
        set(cr, hex("#d68910"));
        cairo_set_line_width(cr, 3);
        // Five strands fan out from the tip, 22 long and up to 12 above or below it; dir is 1 for
        // right and -1 for left.
        for (int k = -2; k <= 2; ++k) { cairo_move_to(cr, x, y); cairo_line_to(cr, x + dir * 22, y + k * 6); }
        cairo_stroke(cr);
    };
    // Strokes whatever path the caller has just built and uses it up. The dark line of 24 under
    // the coloured one of 16 leaves an edge of 4 on each side.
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
        // The tip stops 30 short of the edge because the strands need 22 more.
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
        // The line is 24 wide with round ends that stick out by 12, so the ends are kept at least
        // that far from the picture's sides.
        x0 = std::max(x0, 12.0);
        x1 = std::min(x1, p.W - 12);
        cairo_move_to(cr, x0, y0);
        // Both control points lie at the middle x, each at its own end's height, so the wire
        // leaves both terminals level and changes height in between.
        cairo_curve_to(cr, (x0 + x1) / 2, y0, (x0 + x1) / 2, y1, x1, y1);
        cable();
    }
}

// ----- tools of the exterior wash and the desk -----------------------------

TOOL(blower, 220, 150) {  // nozzle at the left, fan housing at the right (fan child at (201,44))
    // Turns heights counted from the bottom, as used for the fan's place, into cairo's downward y.
    auto Y = [&](double y) { return H - y; };
    rrect(cr, 4, Y(100), 120, 60, 20);
    fill_line(cr, hex("#e67e22"), 4);
    // The housing reaches exactly to the tool's right edge at 175 + 45 = 220.
    circle(cr, 175, Y(70), 45);
    fill_line(cr, hex("#d35400"), 4);
    rrect(cr, 120, Y(140), 60, 40, 12);
    fill_line(cr, hex("#2c3e50"), 3);  // handle
}

TOOL(watermachine, 400, 560) {  // tank on wheels, hose nozzle at the top left
    rrect(cr, W * 0.15, H * 0.25, W * 0.75, H * 0.6, 30);
    fill_line(cr, hex("#2980b9"), 5);
    text(cr, "H2O", W * 0.52, H * 0.5, W * 0.14, kWhite, {0, 0, 0, 0.4});
    // The wheels are centred at 0.88 of the height and the tank ends at 0.85, so they cover its
    // lower edge.
    wheel_at(cr, W * 0.3, H * 0.88, W * 0.1, 0);
    wheel_at(cr, W * 0.78, H * 0.88, W * 0.1, 0);
    set(cr, hex("#1b2631"));
    cairo_set_line_width(cr, W * 0.04);
    // The hose starts inside the tank, just below its top, and bends up to the left.
    cairo_move_to(cr, W * 0.25, H * 0.28); cairo_curve_to(cr, W * 0.2, H * 0.1, W * 0.1, H * 0.08, W * 0.03, H * 0.07);
    cairo_stroke(cr);
}

TOOL(sponge, 200, 150) {
    rrect(cr, 10, H * 0.2, W - 20, H * 0.6, 26);
    fill_line(cr, hex("#f7dc6f"), 4, hex("#b7950b"));
    // A fixed seed keeps the holes in the same places on every call, so they do not jump between
    // frames.
    auto g = std::mt19937(5);
    for (int k = 0; k < 12; ++k) { circle(cr, urand(g, 30, W - 30), urand(g, H * 0.3, H * 0.7), 6); set(cr, hex("#d4ac0d")); cairo_fill(cr); }
}

TOOL(torch, 260, 240) {  // flame goes out at the left (2, 178)
    auto Y = [&](double y) { return H - y; };
    // The tube spans heights 156 to 200, so its middle is 178, where the flame is attached.
    rrect(cr, 4, Y(200), 150, 44, 18);
    fill_line(cr, hex("#7f8c8d"), 4);
    // The bottle is drawn second and covers the tube's last 24.
    rrect(cr, 130, Y(230), 120, 210, 30);
    fill_line(cr, hex("#c0392b"), 4);
    text(cr, "GAS", 190, Y(120), 30, kWhite, {0, 0, 0, 0.4});
}

TOOL(polish, 180, 240) {
    rrect(cr, W * 0.2, H * 0.3, W * 0.6, H * 0.66, 24);
    fill_line(cr, hex("#8e44ad"), 4);
    // The cap reaches slightly below the bottle's top at 0.3 of the height and is painted over it.
    rrect(cr, W * 0.35, H * 0.12, W * 0.3, H * 0.2, 8);
    fill_line(cr, hex("#ecf0f1"), 3);
    text(cr, "WAX", W / 2, H * 0.62, W * 0.18, kWhite, {0, 0, 0, 0.4});
}

TOOL(brush, 220, 200) {  // rotary buffer, the pad turns
    rrect(cr, W * 0.15, H * 0.08, W * 0.55, H * 0.3, 18);
    fill_line(cr, hex("#16a085"), 4);
    ellipse(cr, W * 0.45, H * 0.72, W * 0.42, H * 0.2);
    fill_line(cr, hex("#f0f3f4"), 4, hex("#7f8c8d"));
    set(cr, hex("#aab7b8"));
    cairo_set_line_width(cr, 5);
    for (int k = 0; k < 4; ++k) {
        // Each frame turns the four spokes by half a radian, about 29 degrees.
        double a = frame * 0.5 + k * M_PI / 2;
        cairo_move_to(cr, W * 0.45, H * 0.72);
        // The spokes' tips follow a flattened circle inside the pad, whose radii are 0.42 W and
        // 0.2 H, so the turning matches the slanted view.
        cairo_line_to(cr, W * 0.45 + W * 0.36 * cos(a), H * 0.72 + H * 0.16 * sin(a));
    }
    cairo_stroke(cr);
}

TOOL(pump, 240, 380) {  // pump body, hose up to the nozzle at (193, 343)
    auto Y = [&](double y) { return H - y; };
    rrect(cr, W * 0.15, H * 0.45, W * 0.55, H * 0.5, 20);
    fill_line(cr, hex("#c0392b"), 4);
    text(cr, "AIR", W * 0.42, H * 0.7, W * 0.15, kWhite, {0, 0, 0, 0.4});
    set(cr, hex("#1b2631"));
    cairo_set_line_width(cr, 12);
    // The hose ends at (180, 343), the middle of the nozzle piece, which is painted afterwards and
    // hides the end.
    cairo_move_to(cr, W * 0.5, H * 0.46); cairo_curve_to(cr, W * 0.5, H * 0.25, W * 0.7, Y(343) + 10, 180, Y(343));
    cairo_stroke(cr);
    rrect(cr, 160, Y(343) - 14, 40, 28, 6);
    fill_line(cr, hex("#7f8c8d"), 3);
}

TOOL(nozzle, 260, 200) {  // fuel nozzle; spout at the lower left... anchor (0.87, 0.13) is the grip end
    rrect(cr, W * 0.45, H * 0.15, W * 0.5, H * 0.45, 26);
    fill_line(cr, hex("#27ae60"), 4);
    cairo_move_to(cr, W * 0.5, H * 0.45); cairo_line_to(cr, W * 0.08, H * 0.8); cairo_line_to(cr, W * 0.14, H * 0.9); cairo_line_to(cr, W * 0.55, H * 0.58);
    cairo_close_path(cr);
    fill_line(cr, hex("#7f8c8d"), 3);
    // The drop is drawn while fuel flows. Odd frames move it 4 left and 6 down and enlarge it from
    // 8 to 11, so two frames make it drip.
    if (flow) {
        circle(cr, W * 0.09 - (frame % 2) * 4, H * 0.9 + (frame % 2) * 6, 8 + (frame % 2) * 3);
        set(cr, hex("#f4d03f"));
        cairo_fill(cr);
    }
    set(cr, kWhite);
    text(cr, "FUEL", W * 0.7, H * 0.37, W * 0.1, kWhite, {0, 0, 0, 0.4});
}

TOOL(scanner, 0, 0) {
    rrect(cr, W * 0.35, H * 0.45, W * 0.3, H * 0.5, 16);
    fill_line(cr, hex("#2c3e50"), 3);
    // The head comes after the grip and hides its top.
    ellipse(cr, W / 2, H * 0.3, W * 0.45, H * 0.26);
    fill_line(cr, hex("#34495e"), 5);
    ellipse(cr, W / 2, H * 0.3, W * 0.3, H * 0.15);
    fill_line(cr, hex("#58d68d"), 0);
}

// ----- backgrounds ---------------------------------------------------------

VARIANT(bg, apron) {  // 852 wide strips; dashes and poles show the scroll
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    // The layers go from far to near: sky, distant ground, building, near ground, then markings
    // and poles. Each one covers the lower edge of the one before.
    sky(cr, W, 0, p.Y(640));
    ground(cr, W, p.Y(700), p.Y(600), hex("#aab7b8"));
    building(cr, 0, p.Y(760), W, 140, hex("#d5d8dc"));
    ground(cr, W, p.Y(600), H, hex("#7f8c8d"));
    tarmac_lines(cr, W, p.Y(300), 60, 0);
    for (int k = 0; k < 3; ++k) {
        // The poles are 284 apart, a third of 852, so the spacing continues unbroken when strips
        // are joined: 658 + 284 is the next strip's 90.
        double x = 90 + k * 284;
        cairo_rectangle(cr, x, p.Y(640), 10, 90);
        fill_line(cr, hex("#f39c12"), 2);
    }
    set(cr, hex("#95a5a6"));
    cairo_rectangle(cr, 0, p.Y(560), W, 6);
    cairo_fill(cr);
}

VARIANT(bg, hall) {  // back: sky and runway behind the window
    auto rng = rng_for(p.e);
    hall_view(p.cr, p.W, p.H, rng);
}

VARIANT(bg, hallwall) {
    cairo_t* cr = p.cr;
    // The lettering at x = 160 stands on the wall to the left of the window, which begins at 330.
    // The floor comes last and covers the wall's lower part.
    wall_with_window(cr, p.W, p.H, hex("#d6eaf8"), 330, p.Y(1040), 300, 260, 24);
    text(cr, "GATE 4", 160, p.Y(980), 40, hex("#1b4f72"), {0, 0, 0, 0});
    ground(cr, p.W, p.Y(620), p.H, hex("#aab7b8"));
}

VARIANT(bg, desk) {  // counter front; see-through above it
    counter_front(p.cr, p.W, p.H, 580, hex("#5d6d7e"), hex("#2e4053"), hex("#aeb6bf"));
    text(p.cr, "CHECK-IN", p.W / 2, p.Y(40), 40, alpha(kWhite, 0.6), {0, 0, 0, 0});
}

VARIANT(bg, outdoor) {
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    auto rng = rng_for(p.e);
    sky(cr, W, 0, p.Y(520));
    // The clouds are scattered at random before the building is drawn, so it can hide those that
    // hang low.
    for (int k = 0; k < 4; ++k) cloud_at(cr, urand(rng, 0, W), urand(rng, 80, 380), urand(rng, 40, 90));
    building(cr, 10, p.Y(720), 300, 200, hex("#d5d8dc"));
    ground(cr, W, p.Y(520), H, hex("#7f8c8d"));
    tarmac_lines(cr, W, p.Y(300), 50, 0);
    // The darker strip is laid over the lower part of the tarmac as the ground nearest to the
    // viewer.
    ground(cr, W, p.Y(150), H, hex("#717d7e"));
}

VARIANT(item, door) {
    cairo_t* cr = p.cr;
    rrect(cr, 6, 6, p.W - 12, p.H - 12, 26);
    fill_line(cr, p.c, 5, hex("#566573"));
    circle(cr, p.W / 2, p.H * 0.3, p.W * 0.2);
    fill_line(cr, hex("#85c1e9"), 3);
}

VARIANT(item, grille) {
    cairo_t* cr = p.cr;
    circle(cr, p.W / 2, p.H / 2, p.m() / 2 - 4);
    fill_line(cr, alpha(p.c, 0.9), 4);
    set(cr, kInk);
    cairo_set_line_width(cr, 3);
    // Bars stand every 14 from x = 10 and run the full height but for 6 at each end; one stroke
    // draws them all.
    for (double x = 10; x < p.W; x += 14) { cairo_move_to(cr, x, 6); cairo_line_to(cr, x, p.H - 6); }
    cairo_stroke(cr);
}

}  // namespace
}  // namespace velorin::assetgen
