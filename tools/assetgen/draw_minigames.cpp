// Mini-games: plane parking and coin collect.

#include <cmath>

#include "shape.hpp"

namespace velorin::assetgen {
namespace {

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

// ----- backgrounds ---------------------------------------------------------

VARIANT(bg, parking) {  // top view: four stand areas, runway up the middle
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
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
}

VARIANT(bg, coinsky) {  // seamless vertically: everything is drawn at y and y +- H
    cairo_t* cr = p.cr;
    const double W = p.W, H = p.H;
    auto rng = rng_for(p.e);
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
}

}  // namespace
}  // namespace velorin::assetgen
