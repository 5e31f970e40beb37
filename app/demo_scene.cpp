/*
 * Builds a scene from textures made in code, so the sky and the tiles need no asset files. init
 * adds the sky, four tiles turning without end, a label and a particle burst, then a listener that
 * adds sparkles at each touch.
 */
#include "app/demo_scene.h"

#include <cmath>

#include "platform/actions/action.h"
#include "platform/render/texture.h"
#include "platform/runtime/events.h"
#include "platform/runtime/director.h"
#include "platform/scene/label.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"

using namespace vl;

namespace {
// A rounded tile with a stripe, so rotation and flips are easy to see.
Texture* demo_texture(const char* key, Color4 c) {
    // A pixel is inside when it lies within 16 of the middle square that reaches 30 from the
    // centre at 47.5. At x = 2 the distance is 15.5 and the pixel shows; at x = 1 it is 16.5, so a
    // clear border two pixels wide remains.
    Image img(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            float dx = std::max(0.0f, std::fabs(x - 47.5f) - 30), dy = std::max(0.0f, std::fabs(y - 47.5f) - 30);
            bool inside = dx * dx + dy * dy < 16 * 16;
            uint8_t* p = img.pixel(x, y);
            bool stripe = y < 30;
            p[0] = stripe ? 255 : c.r;
            p[1] = stripe ? 255 : c.g;
            p[2] = stripe ? 255 : c.b;
            p[3] = inside ? 255 : 0;
        }
    return TextureCache::instance().add(key, std::move(img));
}
}  // namespace

Scene* Demo_Scene::createScene() {
    Scene* s = Scene::create();
    if (auto* l = make_node<Demo_Scene>()) s->add_child(l);
    return s;
}

bool Demo_Scene::init() {
    if (!Layer::init()) return false;
    Image sky(4, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = sky.pixel(x, y);
            // At y = 63 the values reach 123 and 203, so they still fit in a byte.
            p[0] = uint8_t(60 + y);
            p[1] = uint8_t(140 + y);
            p[2] = 240;
            p[3] = 255;
        }
    auto* bg = Sprite::create_with_texture(TextureCache::instance().add("demo_sky", std::move(sky)));
    bg->set_position(320, 568);
    // Stretches the 4 by 64 picture over the whole 640 by 1136 design area.
    bg->set_scale(640.0f / 4, 1136.0f / 64);
    add_child(bg, -1);

    struct Item { Vec2 pos; float rot, sx, sy; uint8_t opacity; Color4 col; };
    const Item items[] = {
        {{160, 850}, 30, 1.5f, 1.5f, 255, {240, 80, 80, 255}},
        {{480, 850}, -45, 2.0f, 1.0f, 160, {80, 200, 90, 255}},
        {{160, 560}, 0, 1.0f, 2.2f, 90, {250, 200, 40, 255}},
        {{480, 560}, 90, 1.2f, 1.2f, 255, {170, 90, 230, 255}},
    };
    int i = 0;
    for (auto& it : items) {
        // Each tile has its own colour and so needs its own cache key, demo_tile0 to demo_tile3.
        auto* s = Sprite::create_with_texture(demo_texture(("demo_tile" + std::to_string(i++)).c_str(), it.col));
        s->set_position(it.pos);
        s->set_rotation(it.rot);
        s->set_scale(it.sx, it.sy);
        s->set_opacity(it.opacity);
        add_child(s);
        // One round takes 3 seconds. The second scaling undoes the first, so the size does not
        // creep, while the quarter turns add up to a full one after four rounds.
        s->run_action(make_action<RepeatForever>(seq({make_action<RotateBy>(2.0, 90), make_action<ScaleBy>(0.5, 1.2f),
                                                       make_action<ScaleBy>(0.5, 1 / 1.2f)})));
    }
    // The label and the particles are optional: when one cannot be created, the rest of the scene
    // still comes up.
    if (auto* label = Label::create("Velorin", "IMPACT.TTF", 72)) {
        label->set_position(320, 1000);
        label->set_text_color({255, 220, 60, 255});
        label->enable_outline({40, 20, 90, 255}, 4);
        add_child(label, 5);
    }
    if (auto* burst = ParticleSystem::create("PhaseCompleteParticle.plist")) {
        burst->set_position(320, 300);
        add_child(burst, 4);
    }
    // Every tap sparkles where it lands.
    auto* l = TouchListenerOne::create();
    // The touch is converted into the layer's space, because the sparkle becomes its child. Each
    // sparkle removes itself after 2.5 seconds; otherwise they would pile up with every tap.
    l->on_began = [this](Touch* t, Event*) {
        if (auto* p = ParticleSystem::create("Tool_Complete.plist")) {
            p->set_position(convert_to_node_space(t->location));
            add_child(p, 6);
            p->run_action(seq({delay(2.5), make_action<RemoveSelf>()}));
        }
        return true;
    };
    Director::instance().events().add_with_scene_graph_priority(l, this);
    return true;
}
