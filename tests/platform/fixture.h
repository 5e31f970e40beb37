#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/runtime/director.h"
#include "platform/scene/scene.h"
#include "platform/services/assets.h"
#include "platform/services/log.h"

namespace vl::test {

// A running scene driven frame by frame through the real director.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_log_quiet(true);
        Director::instance().reset();
        Assets::reset_missing();
        scene = Scene::create();
        Director::instance().run_with_scene(scene);
    }
    void TearDown() override { Director::instance().reset(); }

    // One frame at 60 fps; `frame` is the number of the frame being run, so
    // a callback can note when it fired.
    void step() {
        ++frame;
        Director::instance().step(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    Node* add_node(Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene)->add_child(n);
        return n;
    }

    // A finger at a design point, sent as window pixels.
    static void touch(TouchPhase phase, Vec2 design, int id = 0) {
        Vec2 px = Director::instance().convert_to_view(design);
        Director::instance().touch(phase, id, px.x, px.y);
    }

    Scene* scene = nullptr;
    int frame = 0;
};

// Keeps what was drawn: each call's texture, first vertex colour and
// corners, and every clip set.
class RecordingRenderer : public Renderer {
public:
    struct Draw {
        const Texture* tex;
        Color4 color;
        std::vector<Vertex> verts;
    };
    int width() const override { return 640; }
    int height() const override { return 1136; }
    void begin_frame(Color4) override {
        draws.clear();
        clips.clear();
    }
    void draw_triangles(const Texture* tex, const Vertex* v, int nv, const int*, int,
                        BlendFunc) override {
        draws.push_back({tex, nv > 0 ? v[0].color : Color4{}, std::vector<Vertex>(v, v + nv)});
    }
    void set_clip(const ClipRect* r) override {
        if (r) clips.push_back(*r);
    }
    void end_frame() override {}

    std::vector<Draw> draws;
    std::vector<ClipRect> clips;
};

}  // namespace vl::test
