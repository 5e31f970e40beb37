#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/headless/software_target.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

using namespace vl;

namespace {

constexpr int W = 200, H = 200;

// Design space y up, 1 point = 1 pixel.
const Affine kView{1, 0, 0, -1, 0, float(H)};

// Texture: left half red, right half green.
Texture* split_texture() {
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = x < 8 ? 255 : 0;
            p[1] = x < 8 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    return new Texture(std::move(img), "split");
}

void expect_near(Color4 got, Color4 want, int tol, const char* where) {
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
}

void flat_rect(Renderer& r, const Texture* tex, float x0, float y0, float x1, float y1, Color4 c,
               BlendFunc blend) {
    Vertex v[4] = {{x0, y0, 0, 0, c}, {x1, y0, 1, 0, c}, {x0, y1, 0, 1, c}, {x1, y1, 1, 1, c}};
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    r.draw_triangles(tex, v, 4, idx, 6, blend);
}

}  // namespace

TEST(SoftwareRenderer, RotatedScaledTintedFadedQuad) {
    SoftwareTarget target(W, H);
    ASSERT_TRUE(target.ok());
    Texture* tex = split_texture();
    target.renderer().begin_frame({0, 0, 0, 255});
    RenderContext ctx(&target.renderer(), kView);
    // Local 40x20 quad, scaled 2x along x, then turned 90 degrees
    // anticlockwise, centred at (100, 100): it covers x 90..110, y 60..140.
    Affine scale{2, 0, 0, 1, 0, 0}, turn{0, 1, -1, 0, 0, 0}, move{1, 0, 0, 1, 100, 100};
    ctx.draw_quad(tex, move * turn * scale, Rect(-20, -10, 40, 20), Rect(0, 0, 1, 1),
                  Color4{255, 128, 255, 128});
    target.renderer().end_frame();

    // The texture's left (red) end lands at the bottom of the screen: local
    // (-15, 0) -> world (100, 70) -> pixel (100, 130). Tint keeps red,
    // alpha 128 over black halves it.
    expect_near(target.pixel(100, 130), {128, 0, 0, 255}, 3, "red end");
    // Green end: tinted to 128, then halved.
    expect_near(target.pixel(100, 70), {0, 64, 0, 255}, 3, "green end");
    // Inside only because of the x scale (unscaled it would end at y 80).
    expect_near(target.pixel(100, 65), {0, 64, 0, 255}, 3, "scaled length");
    // Inside the unrotated footprint, outside the rotated one.
    expect_near(target.pixel(115, 100), {0, 0, 0, 255}, 0, "rotated away");
    expect_near(target.pixel(100, 150), {0, 0, 0, 255}, 0, "beyond the end");
    tex->release();
}

TEST(SoftwareRenderer, AlphaAndAdditiveBlend) {
    struct Case {
        bool textured;
        BlendFunc blend;
        Color4 want;
    };
    // Background (100, 0, 0); drawn colour (0, 0, 200) at alpha 128.
    const Case cases[] = {
        {false, {}, {50, 0, 100, 255}},
        {false, {BlendFunc::SRC_ALPHA, BlendFunc::ONE}, {100, 0, 100, 255}},
        {true, {}, {50, 0, 100, 255}},
        {true, {BlendFunc::SRC_ALPHA, BlendFunc::ONE}, {100, 0, 100, 255}},
    };
    Image white(4, 4);
    white.fill({255, 255, 255, 255});
    Texture* tex = new Texture(white, "white");
    for (const Case& c : cases) {
        SoftwareTarget target(W, H);
        target.renderer().begin_frame({100, 0, 0, 255});
        flat_rect(target.renderer(), c.textured ? tex : nullptr, 20, 20, 180, 180,
                  {0, 0, 200, 128}, c.blend);
        target.renderer().end_frame();
        std::string where = std::string(c.textured ? "textured" : "flat") +
                            (c.blend.additive() ? " additive" : " alpha");
        expect_near(target.pixel(100, 100), c.want, 3, where.c_str());
        expect_near(target.pixel(5, 5), {100, 0, 0, 255}, 0, where.c_str());
    }
    tex->release();
}

TEST(SoftwareRenderer, ClipLimitsDrawingUntilRemoved) {
    SoftwareTarget target(W, H);
    Renderer& r = target.renderer();
    r.begin_frame({0, 0, 0, 255});
    ClipRect left{0, 0, 100, 200};
    r.set_clip(&left);
    flat_rect(r, nullptr, 0, 0, W, H, {255, 0, 0, 255}, {});
    ClipRect none{50, 50, 0, 0};
    r.set_clip(&none);  // an empty clip hides everything
    flat_rect(r, nullptr, 0, 0, W, H, {0, 0, 255, 255}, {});
    r.set_clip(nullptr);
    flat_rect(r, nullptr, 0, 150, W, H, {0, 255, 0, 255}, {});
    r.end_frame();

    expect_near(target.pixel(50, 50), {255, 0, 0, 255}, 0, "inside clip");
    expect_near(target.pixel(150, 50), {0, 0, 0, 255}, 0, "outside clip");
    expect_near(target.pixel(150, 175), {0, 255, 0, 255}, 0, "after clip removed");
}

TEST(SoftwareRenderer, BatchesOnlyMatchingDrawsAndKeepsOrder) {
    SoftwareTarget target(W, H);
    SdlRenderer& r = target.sdl_renderer();
    Image a(2, 2), b(2, 2);
    a.fill({255, 0, 0, 255});
    b.fill({0, 0, 255, 255});
    Texture* ta = new Texture(a, "a");
    Texture* tb = new Texture(b, "b");

    r.begin_frame({0, 0, 0, 255});
    uint64_t before = r.geometry_calls();
    for (int i = 0; i < 10; ++i) flat_rect(r, ta, i * 10.f, 0, i * 10.f + 10, 10, {}, {});
    r.flush();
    EXPECT_EQ(r.geometry_calls() - before, 1u) << "ten quads, one texture, one call";

    // a, b, a overlapping: the last one must end up on top.
    before = r.geometry_calls();
    flat_rect(r, ta, 50, 50, 150, 150, {}, {});
    flat_rect(r, tb, 50, 50, 150, 150, {}, {});
    flat_rect(r, ta, 100, 100, 150, 150, {}, {});
    flat_rect(r, ta, 50, 100, 60, 110, {}, {BlendFunc::SRC_ALPHA, BlendFunc::ONE});
    r.end_frame();
    EXPECT_EQ(r.geometry_calls() - before, 4u);
    expect_near(target.pixel(75, 75), {0, 0, 255, 255}, 0, "b over a");
    expect_near(target.pixel(125, 125), {255, 0, 0, 255}, 0, "second a over b");
    expect_near(target.pixel(55, 105), {255, 0, 255, 255}, 0, "additive a over b");
    ta->release();
    tb->release();
}

TEST(SoftwareRenderer, TextureCopiesFollowTextureLifetime) {
    Image img(8, 8);
    img.fill({0, 255, 0, 255});
    Texture* survivor = new Texture(img, "survivor");
    {
        SoftwareTarget target(W, H);
        SdlRenderer& r = target.sdl_renderer();
        Texture* gone = new Texture(img, "gone");
        r.begin_frame({0, 0, 0, 255});
        flat_rect(r, survivor, 0, 0, 10, 10, {}, {});
        flat_rect(r, gone, 20, 20, 30, 30, {}, {});
        EXPECT_EQ(r.uploaded_textures(), 2u);
        // Destroyed while its triangles are still waiting in the batch.
        gone->release();
        EXPECT_EQ(r.uploaded_textures(), 1u);
        r.end_frame();
        expect_near(target.pixel(25, 25), {0, 255, 0, 255}, 0, "pending draw kept");
    }
    // The renderer is gone; destroying a texture it had uploaded must not
    // reach it.
    survivor->release();
}
