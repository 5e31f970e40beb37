/*
 * Times a hand-written SDL loop that moves, rotates and draws textured quads into an off-screen
 * software surface, and returns the median seconds per frame. Texture, quads and index list are
 * built once before timing starts. Each timed frame then clears the surface, advances the quads,
 * rewrites their vertices in place and submits them in a single geometry call. A negative quad
 * count or a frame count below one gives 0, and a failed surface or renderer gives -1.
 */
#include "bench/plain_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Velocities are pixels per frame and spin is radians per frame, so motion depends on the frame
// count, not on elapsed time.
struct Quad {
    float x, y, angle, sx, sy, vx, vy, spin;
    SDL_Color tint;
};

}  // namespace

double plain_sdl_frame_seconds(int nquads, int frames) {
    const int W = 640, H = 1136, T = 32;
    if (nquads < 0 || frames <= 0) return 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return -1;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return -1;
    }

    // A soft round blob, so blending does real work at the edges.
    std::vector<uint8_t> pixels(size_t(T) * T * 4);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float dx = x - 15.5f, dy = y - 15.5f;
            // Opaque up to 15 pixels from the centre, clear from 16 on: at x 0, y 15 the distance
            // is about 15.51, so alpha is about 0.49 and is stored as 125.
            float a = std::clamp(16.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &pixels[(size_t(y) * T + x) * 4];
            p[0] = uint8_t(x * 8);
            p[1] = uint8_t(y * 8);
            p[2] = 200;
            p[3] = uint8_t(a * 255);
        }
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, T, T);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), T * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);

    std::vector<Quad> quads(static_cast<size_t>(nquads));
    // The fixed seed gives every run the same quads; the braced list below draws its values left
    // to right, so reordering it changes the scene.
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, which keeps the result below 1.
        return float(seed >> 8) / float(1u << 24);
    };
    for (Quad& q : quads) {
        q = {rnd() * W, rnd() * H, rnd() * 6.283f, 1.0f, 1.0f,
             rnd() * 4 - 2, rnd() * 4 - 2, rnd() * 0.1f - 0.05f,
             SDL_Color{uint8_t(128 + rnd() * 127), uint8_t(128 + rnd() * 127),
                       uint8_t(128 + rnd() * 127), uint8_t(160 + rnd() * 95)}};
    }

    std::vector<SDL_Vertex> verts(static_cast<size_t>(nquads) * 4);
    std::vector<int> idx(static_cast<size_t>(nquads) * 6);
    for (int i = 0; i < nquads; ++i) {
        int b = i * 4, *d = &idx[size_t(i) * 6];
        // Two triangles share the edge between corners 1 and 2; quad 1 gets 4, 5, 6 and 5, 7, 6.
        d[0] = b; d[1] = b + 1; d[2] = b + 2; d[3] = b + 1; d[4] = b + 3; d[5] = b + 2;
    }
    static const float cu[4] = {0, 1, 0, 1}, cv[4] = {1, 1, 0, 0};
    static const float cx[4] = {-0.5f, 0.5f, -0.5f, 0.5f}, cy[4] = {0.5f, 0.5f, -0.5f, -0.5f};

    std::vector<double> times;
    times.reserve(size_t(frames));
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(r, 30, 30, 40, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < nquads; ++i) {
            Quad& q = quads[size_t(i)];
            q.x += q.vx;
            q.y += q.vy;
            q.angle += q.spin;
            // The flip follows the move, so a quad may sit just outside for one frame before
            // stepping back.
            if (q.x < 0 || q.x > W) q.vx = -q.vx;
            if (q.y < 0 || q.y > H) q.vy = -q.vy;
            float c = std::cos(q.angle), s = std::sin(q.angle);
            float hw = T * q.sx, hh = T * q.sy;
            SDL_Vertex* v = &verts[size_t(i) * 4];
            for (int k = 0; k < 4; ++k) {
                float lx = cx[k] * hw, ly = cy[k] * hh;
                v[k].position = {q.x + c * lx - s * ly, q.y + s * lx + c * ly};
                v[k].color = q.tint;
                v[k].tex_coord = {cu[k], cv[k]};
            }
        }
        if (nquads > 0)
            SDL_RenderGeometry(r, tex, verts.data(), int(verts.size()), idx.data(),
                               int(idx.size()));
        // SDL may queue draw commands; without the flush their work could fall outside the timed
        // span.
        SDL_RenderFlush(r);
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
    }

    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    // With an even count this picks the upper middle: of 4 frames, the third fastest.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
