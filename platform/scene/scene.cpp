/*
 * Sizes a scene and a full-screen layer from the director's design size as they are initialised,
 * and starts drawing a scene's tree with the identity transform and full opacity, 255.
 */
#include "platform/scene/scene.h"

#include "platform/render/render_context.h"
#include "platform/runtime/director.h"

namespace vl {

Scene* Scene::create() { return make_node<Scene>(); }

bool Scene::init() {
    set_content_size(Director::instance().design_size());
    return true;
}

void Scene::render(RenderContext& ctx) { visit(ctx, Affine::identity(), 255); }

Layer* Layer::create() { return make_node<Layer>(); }

bool Layer::init() {
    Size d = Director::instance().design_size();
    set_content_size(d);
    set_anchor_point({0.5f, 0.5f});
    set_position(d.width * 0.5f, d.height * 0.5f);
    return true;
}

}  // namespace vl
