// Frame cost of the scene graph against a plain SDL_RenderGeometry loop.
// Prints the figures that the README reports; not a test.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int n = 1000, frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    auto& d = Director::instance();
    // Pixels equal design points, so both draw 32 x 32 quads.
    d.set_window_size({640, 1136});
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
    d.reset();
    return 0;
}
