#include "platform/render/texture.h"
#include "platform/scene/sprite.h"
#include "tests/platform/fixture.h"

namespace vl::test {
namespace {

// A 20x10 picture: its left half opaque, its right half clear.
Sprite* half_sprite(Scene* scene) {
    Image img(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) img.pixel(x, y)[3] = 255;
    auto* s = Sprite::create_with_texture(TextureCache::instance().add("half.png", img));
    s->set_position(100, 100);
    scene->add_child(s);
    return s;
}

class PixelHit : public PlatformTest {};

TEST_F(PixelHit, AnswersByTheDrawnPixelThroughTheTransform) {
    Sprite* s = half_sprite(scene);
    struct Case {
        float rotation, scale;
        bool flip;
        Vec2 point;
        bool hit;
    } cases[] = {
        {0, 1, false, {95, 100}, true},     // left half
        {0, 1, false, {105, 100}, false},   // clear right half, inside the box
        {0, 1, false, {80, 100}, false},    // outside the picture
        {0, 2, false, {85, 100}, true},     // scaled up, the left half reaches further
        {0, 1, true, {95, 100}, false},     // flipped: the opaque half is on the right
        {0, 1, true, {105, 100}, true},
        {180, 1, false, {105, 100}, true},  // turned half a circle
    };
    for (auto& c : cases) {
        s->set_rotation(c.rotation);
        s->set_scale(c.scale);
        s->set_flipped_x(c.flip);
        EXPECT_EQ(s->hit_pixel(c.point), c.hit)
            << "rot " << c.rotation << " scale " << c.scale << " flip " << c.flip << " at " << c.point.x << ","
            << c.point.y;
    }
}

TEST_F(PixelHit, ClockwiseQuarterTurnPutsTheOpaqueHalfOnTop) {
    Sprite* s = half_sprite(scene);
    s->set_rotation(90);
    // The picture's left edge turns to the top: opaque pixels above the centre.
    EXPECT_TRUE(s->hit_pixel({100, 108}));
    EXPECT_FALSE(s->hit_pixel({100, 92}));
}

TEST_F(PixelHit, ZeroScaleHiddenAndEmptyNeverHit) {
    Sprite* s = half_sprite(scene);
    s->set_scale(0);
    EXPECT_FALSE(s->hit_pixel({100, 100}));
    EXPECT_FALSE(s->hit_pixel({95, 100}));
    s->set_scale(1);
    s->set_visible(false);
    EXPECT_FALSE(s->hit_pixel({95, 100}));
    Sprite* empty = Sprite::create();
    scene->add_child(empty);
    EXPECT_FALSE(empty->hit_pixel({0, 0}));
}

}  // namespace
}  // namespace vl::test
