#pragma once
#include <algorithm>
#include <cmath>

namespace vl {

// Where the emulated screen sits in a window of another shape: scaled to the
// largest size that keeps its aspect, centred, with bands on the other
// sides. The view is whole output pixels; scale_x/scale_y map the screen
// exactly onto it, so drawing and touches use the same numbers.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;  // the view, in output pixels
    float scale_x = 1, scale_y = 1;  // output pixels per screen pixel

    static Letterbox fit(int out_w, int out_h, int screen_w, int screen_h) {
        Letterbox b;
        if (out_w <= 0 || out_h <= 0 || screen_w <= 0 || screen_h <= 0) return b;
        const double s = std::min(double(out_w) / screen_w, double(out_h) / screen_h);
        b.w = std::clamp(int(std::lround(screen_w * s)), 1, out_w);
        b.h = std::clamp(int(std::lround(screen_h * s)), 1, out_h);
        b.x = (out_w - b.w) / 2;
        b.y = (out_h - b.h) / 2;
        b.scale_x = float(b.w) / float(screen_w);
        b.scale_y = float(b.h) / float(screen_h);
        return b;
    }

    bool identity() const { return x == 0 && y == 0 && scale_x == 1 && scale_y == 1; }
    bool contains(float ox, float oy) const { return ox >= x && oy >= y && ox < x + w && oy < y + h; }
    // Output pixel to screen pixel, and back.
    float screen_x(float ox) const { return (ox - float(x)) / scale_x; }
    float screen_y(float oy) const { return (oy - float(y)) / scale_y; }
    float out_x(float sx) const { return float(x) + sx * scale_x; }
    float out_y(float sy) const { return float(y) + sy * scale_y; }
};

}  // namespace vl
