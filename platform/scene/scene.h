#pragma once
#include "platform/scene/node.h"

namespace vl {

// The root of one screen: fills the design space.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* kind() const override { return "Scene"; }
    // Transitions draw through this; plain scenes draw their tree.
    virtual void render(RenderContext& ctx);
    virtual bool is_transition() const { return false; }
};

// A full-screen layer: anchor at its centre so scaling it keeps (320, 568)
// in place.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* kind() const override { return "Layer"; }
};

}  // namespace vl
