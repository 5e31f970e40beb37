#pragma once
#include "platform/scene/scene.h"

// A small scene that shows what the engine layer draws: turning, scaled and
// fading sprites, an outlined label and a particle burst.
class Demo_Scene : public vl::Layer {
public:
    static vl::Scene* createScene();
    bool init() override;
    const char* class_name() const override { return "Demo_Scene"; }
};
