/*
 * Defines small value types for 2D positions, extents, boxes, colours and affine maps; they own
 * nothing and copy freely. Rect joins a Vec2 and a Size and works out its far edges and middle on
 * each call, so changing either field takes effect at once. Affine carries points and boxes
 * between coordinate spaces: its product chains two maps and its inverse leads back. Where == is
 * defined it is exact, with no tolerance for float rounding.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vl {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Origin is the lower-left corner (y grows upwards in design space).
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float min_x() const { return origin.x; }
    float min_y() const { return origin.y; }
    float max_x() const { return origin.x + size.width; }
    float max_y() const { return origin.y + size.height; }
    float mid_x() const { return origin.x + size.width * 0.5f; }
    float mid_y() const { return origin.y + size.height * 0.5f; }
    // The edges count as inside, so a point on a border shared by two rects is in both; a negative
    // width or height contains nothing.
    bool contains(Vec2 p) const {
        return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
    }
    // Touching is enough: (0, 0, 10, 10) and (10, 0, 5, 5) intersect, because 10 < 10 is false.
    bool intersects(const Rect& o) const {
        return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() ||
                 o.max_y() < min_y());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): apply o first, then this.
    Affine operator*(const Affine& o) const {
        // With o a move by (5, 0) and this a scale by 2, tx = 2 * 5 + 0 = 10, so the move is
        // scaled too; the other way round it stays 5.
        return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
                b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
    }
    // A singular map (a node scaled to 0) has no inverse; sending every point
    // far away keeps NaN and infinity out of hit tests.
    Affine inverse() const {
        float det = a * d - b * c;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e9f, 1e9f};
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Gives the upright box round the four mapped corners, since a turned rect is no longer a
    // Rect. A quarter turn (x' = -y, y' = x) takes (0, 0, 4, 2) to (-2, 0, 2, 4). At other angles
    // the box is larger than the shape, so mapping it back does not restore r.
    Rect apply(const Rect& r) const {
        Vec2 p[4] = {apply(r.origin), apply({r.max_x(), r.min_y()}), apply({r.min_x(), r.max_y()}),
                     apply({r.max_x(), r.max_y()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace vl
