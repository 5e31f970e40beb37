#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/software_target.h"
#include "platform/render/texture.h"
#include "platform/runtime/director.h"
#include "platform/scene/scene.h"
#include "platform/services/assets.h"
#include "platform/services/log.h"
#include "tests/platform/fixture.h"

namespace vl::test {

// A flat picture registered in the texture cache under `name`.
inline Texture* solid(const std::string& name, int w, int h, Color4 c) {
    Image img(w, h);
    img.fill(c);
    return TextureCache::instance().add(name, std::move(img));
}

// A running scene driven through the real director and dispatcher.
class WidgetTest : public PlatformTest {
protected:
    static void tap(Vec2 p, int id = 0) {
        touch(TouchPhase::Began, p, id);
        touch(TouchPhase::Ended, p, id);
    }
    // Moves a finger from a to b in `steps` moves, one frame apart.
    static void drag(Vec2 a, Vec2 b, int steps, bool lift = true, int id = 0) {
        touch(TouchPhase::Began, a, id);
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            touch(TouchPhase::Moved, a + (b - a) * t, id);
            Director::instance().step(1.0 / 60);
        }
        if (lift) touch(TouchPhase::Ended, b, id);
    }
    // Renders the running scene one design point per pixel.
    std::unique_ptr<SoftwareTarget> render() {
        Size d = Director::instance().design_size();
        auto t = std::make_unique<SoftwareTarget>(int(d.width), int(d.height));
        if (t->ok()) Director::instance().render(t->renderer());
        return t;
    }
    // The rendered pixel under a design point.
    static Color4 at(SoftwareTarget& t, Vec2 design) {
        return t.pixel(int(design.x), t.height() - 1 - int(design.y));
    }
};

// Counts the touches that reach below every node (what a swallow hides).
struct BelowCounter {
    int began = 0;
    Ref<TouchListenerOne> listener;  // outlives a director reset
    BelowCounter() {
        listener = TouchListenerOne::create();
        listener->on_began = [this](Touch*, Event*) {
            ++began;
            return false;
        };
        Director::instance().events().add_with_fixed_priority(listener.get(), 1);
    }
    ~BelowCounter() { Director::instance().events().remove(listener.get()); }
};

}  // namespace vl::test
