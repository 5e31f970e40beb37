// Frame cost of the scene graph against a plain SDL_RenderGeometry loop.
// Prints the figures that the README reports; not a test.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/collecting_renderer.h"
#include "bench/plain_loop.h"
#include "platform/actions/action.h"
#include "platform/backend/headless/software_target.h"
#include "platform/render/texture.h"
#include "platform/runtime/director.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "platform/services/random.h"

using namespace vl;
using Clock = std::chrono::steady_clock;

namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The same sprites by hand: each runs the same 1.5 s cycle (move, turn,
// move back), and its four vertices are built into one reused buffer.
struct Hand_Sprites {
    struct Quad {
        float x, y, angle, t;
        Color4 color;
    };
    std::vector<Quad> quads;
    std::vector<Vertex> verts;
    std::vector<int> idx;

    explicit Hand_Sprites(int n) {
        for (int i = 0; i < n; ++i)
            quads.push_back({float(random_int(0, 640)), float(random_int(0, 1136)), float(random_int(0, 359)), 0,
                             {uint8_t(random_int(100, 255)), 200, 200, uint8_t(random_int(128, 255))}});
        verts.resize(size_t(n) * 4);
        for (int i = 0; i < n; ++i) {
            int b = i * 4;
            for (int k : {b, b + 1, b + 2, b + 1, b + 3, b + 2}) idx.push_back(k);
        }
    }
    // Kept out of line so that a profile shows it by name.
    [[gnu::noinline]] void frame(float dt) {
        const float sx = 640.0f / 640, sy = -1136.0f / 1136;
        Vertex* v = verts.data();
        for (Quad& q : quads) {
            float seg = std::fmod(q.t, 1.5f);
            if (seg < 0.5f) { q.x += 16 * dt; q.y += 8 * dt; }
            else if (seg < 1.0f) q.angle += 60 * dt;
            else { q.x -= 16 * dt; q.y -= 8 * dt; }
            q.t += dt;
            float rad = q.angle * 3.14159265f / 180, c = std::cos(rad), s = std::sin(rad);
            static const float lx[4] = {-16, 16, -16, 16}, ly[4] = {-16, -16, 16, 16};
            static const float tu[4] = {0, 1, 0, 1}, tv[4] = {1, 1, 0, 0};
            for (int k = 0; k < 4; ++k) {
                float wx = q.x + c * lx[k] + s * ly[k], wy = q.y - s * lx[k] + c * ly[k];
                *v++ = {wx * sx, 1136 + wy * sy, tu[k], tv[k], q.color};
            }
        }
    }
};

Scene* sprites_scene(int n) {
    // The same soft round blob as the plain loop draws.
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = x - 15.5f, dy = y - 15.5f;
            float a = std::clamp(16.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(x * 8);
            p[1] = uint8_t(y * 8);
            p[2] = 200;
            p[3] = uint8_t(a * 255);
        }
    Texture* tex = TextureCache::instance().add("bench_quad", std::move(img));
    Scene* scene = Scene::create();
    for (int i = 0; i < n; ++i) {
        auto* s = Sprite::create_with_texture(tex);
        s->set_position(float(random_int(0, 640)), float(random_int(0, 1136)));
        s->set_rotation(float(random_int(0, 359)));
        s->set_color({uint8_t(random_int(100, 255)), 200, 200});
        s->set_opacity(uint8_t(random_int(128, 255)));
        scene->add_child(s);
        s->run_action(make_action<RepeatForever>(seq({make_action<MoveBy>(0.5, Vec2{8, 4}), make_action<RotateBy>(0.5, 30),
                                                      make_action<MoveBy>(0.5, Vec2{-8, -4})})));
    }
    return scene;
}


// Rounds of `frames` frames of the engine (update, transform, vertices into
// the collecting renderer) and of the hand loop, the two in turn each frame.
// The engine's frame is also timed in its two halves (update, then render),
// medians over every frame.
struct Cpu_Side {
    double engine_ns, hand_ns, ratio, ratio_lo, ratio_hi, teardown_ms, update_ns, render_ns;
};

Cpu_Side cpu_side(int n, int rounds, int frames) {
    auto& d = Director::instance();
    d.reset();
    random_seed(11);
    d.run_with_scene(sprites_scene(n));
    d.step(1.0 / 60);
    Collecting_Renderer collect;
    Hand_Sprites hand(n);
    std::vector<double> ratios, engine_cpu, hand_cpu, update, render;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> e, h;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            d.step(1.0 / 60);
            auto tm = Clock::now();
            d.render(collect);
            auto t1 = Clock::now();
            hand.frame(1.0f / 60);
            auto t2 = Clock::now();
            e.push_back(std::chrono::duration<double>(t1 - t0).count());
            update.push_back(std::chrono::duration<double>(tm - t0).count());
            render.push_back(std::chrono::duration<double>(t1 - tm).count());
            h.push_back(std::chrono::duration<double>(t2 - t1).count());
        }
        engine_cpu.push_back(median(e));
        hand_cpu.push_back(median(h));
        ratios.push_back(median(e) / median(h));
    }
    if (collect.used != size_t(n) * 4 || hand.verts.size() != size_t(n) * 4)
        std::fprintf(stderr, "frame_cost: %zu engine vertices, %zu hand vertices for %d sprites\n",
                     collect.used, hand.verts.size(), n);
    std::sort(ratios.begin(), ratios.end());
    // The scene going away: every node stops its actions.
    auto t0 = Clock::now();
    d.reset();
    double teardown = std::chrono::duration<double>(Clock::now() - t0).count();
    return {median(engine_cpu) / n * 1e9, median(hand_cpu) / n * 1e9, median(ratios), ratios.front(),
            ratios.back(), teardown * 1e3, median(update) / n * 1e9, median(render) / n * 1e9};
}
}  // namespace

// frame_cost [--cpu-only] [--rounds R] [--sprites N]: --cpu-only leaves out
// the software renderer's comparison and times only the CPU side; --sprites
// runs the CPU side at N sprites only (for a profile of one size).
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    bool cpu_only = false;
    int rounds = 15;
    std::vector<int> counts{1000, 5000, 20000};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--cpu-only") cpu_only = true;
        else if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--sprites" && i + 1 < argc) counts = {std::max(1, std::atoi(argv[++i]))};
    }
    const int n = 1000, frames = 300;
    auto& d = Director::instance();
    // Pixels equal design points, so both draw 32 x 32 quads.
    d.set_window_size({640, 1136});
    if (!cpu_only) {
        d.run_with_scene(sprites_scene(n));
        d.step(1.0 / 60);
        std::vector<double> update_only, update_render;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            d.step(1.0 / 60);
            update_only.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        SoftwareTarget target(640, 1136);
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            d.step(1.0 / 60);
            d.render(target.renderer());
            update_render.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        double plain = plain_sdl_frame_seconds(n, frames);
        double ours = median(update_render);
        std::printf("sprites: %d, frames: %d\n", n, frames);
        std::printf("scene graph, update only:            %.3f ms/frame\n", median(update_only) * 1e3);
        std::printf("scene graph, update + software render: %.3f ms/frame\n", ours * 1e3);
        std::printf("plain SDL_RenderGeometry loop:        %.3f ms/frame\n", plain * 1e3);
        std::printf("ratio (ours / plain):                 %.3f\n", plain > 0 ? ours / plain : 0.0);
    }

    // The CPU side with no drawing library.
    std::printf("CPU side, no drawing library (%d rounds of 100 frames, the two sides in turn each frame):\n",
                rounds);
    std::printf("sprites  engine ns/sprite  hand ns/sprite  ratio median (rounds lo to hi)  teardown"
                "  engine: update + render ns/sprite\n");
    for (int count : counts) {
        Cpu_Side c = cpu_side(count, rounds, 100);
        std::printf("%7d  %16.1f  %14.1f  %.2f (%.2f to %.2f)  %21.1f ms  %.1f + %.1f\n", count, c.engine_ns,
                    c.hand_ns, c.ratio, c.ratio_lo, c.ratio_hi, c.teardown_ms, c.update_ns, c.render_ns);
    }
    d.reset();
    return 0;
}
