/*
 * Tests nodes for their defaults, transforms, coordinate conversions, removal, draw order and
 * opacity. The geometry cases mostly compare boxes and points with values worked out by hand,
 * within a small tolerance. The drawing cases render the scene into a RecordingRenderer and read
 * the order or alpha back from the first vertex colour of each draw. Nodes are added to the
 * fixture's running scene, so schedules and actions advance with its frames.
 */
#include <cmath>

#include "fixture.h"
#include "platform/actions/action.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"
#include "platform/scene/sprite.h"

namespace vl::test {
namespace {

using NodeTest = PlatformTest;

void expect_rect_near(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.min_x(), want.min_x(), 1e-3f);
    EXPECT_NEAR(got.min_y(), want.min_y(), 1e-3f);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3f);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3f);
}

// The tolerance can be loosened for results that have been through several float transforms.
void expect_near(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST_F(NodeTest, DefaultsAndIdentity) {
    Node* n = add_node();
    EXPECT_EQ(n->tag(), -1);
    EXPECT_EQ(n->opacity(), 255);
    EXPECT_EQ(n->color(), (Color3{255, 255, 255}));
    EXPECT_TRUE(n->visible());
    EXPECT_FALSE(n->cascade_opacity());
    EXPECT_TRUE(n->running());
    EXPECT_EQ(n->scene(), scene);
    Node* c = Node::create();
    n->add_child(c, 4, 9);
    c->set_name("wheel");
    EXPECT_EQ(c->parent(), n);
    EXPECT_EQ(c->local_z_order(), 4);
    EXPECT_EQ(n->child_by_tag(9), c);
    EXPECT_EQ(n->child_by_name("wheel"), c);
    EXPECT_TRUE(c->running()) << "entering a running parent";
    // Both calls must be refused and leave the tree as it was: c stays a single child of n and
    // gains no children.
    n->add_child(c);  // already has a parent
    c->add_child(n);  // would make a cycle
    EXPECT_EQ(n->children().size(), 1u);
    EXPECT_TRUE(c->children().empty());
    c->remove_from_parent();
    EXPECT_FALSE(c->running());
    EXPECT_EQ(c->parent(), nullptr);
}

TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 pos, anchor;
        float sx, sy, rot;
        Rect want;
    };
    // Content 100 x 50 throughout.
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, {50, 75, 100, 50}},
        {"top-right anchor", {100, 100}, {1, 1}, 1, 1, 0, {0, 50, 100, 50}},
        {"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {0, 87.5f, 200, 25}},
        {"flipped", {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}},
        {"90 clockwise about the origin", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"90 clockwise about the centre", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, {75, 50, 50, 100}},
        {"45 and scaled", {0, 0}, {0.5f, 0.5f}, 2, 2, 45, {-150 * 0.70710678f, -150 * 0.70710678f,
                                                          300 * 0.70710678f, 300 * 0.70710678f}},
        {"scaled to zero", {30, 40}, {0.5f, 0.5f}, 0, 0, 0, {30, 40, 0, 0}},
    };
    // The y axis points up and positive rotation is clockwise, so a quarter turn takes the corner
    // (100, 0) to (0, -100). Size and anchor scale together: 100 x 50 scaled by 2 and 0.5 is 200 x
    // 25, and its centre at (100, 100) puts the corner at (0, 87.5). At 45 degrees a 200 x 100 box
    // spans (200 + 100) * 0.7071, about 212, both ways.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = add_node();
        n->set_content_size({100, 50});
        n->set_position(c.pos);
        n->set_anchor_point(c.anchor);
        n->set_scale(c.sx, c.sy);
        n->set_rotation(c.rot);
        expect_rect_near(n->bounding_box(), c.want);
    }
}

// A node keeps its rotation's sine and cosine until the rotation changes:
// turned, turned back and turned again, it maps exactly as a fresh node with
// the same rotation does.
TEST_F(NodeTest, TurningAgainGivesTheTransformOfAFreshNode) {
    // Builds a node that has had no other rotation, set up in the same way as the reused one
    // below.
    auto fresh = [&](float rot) {
        Node* n = add_node();
        n->set_content_size({100, 50});
        n->set_anchor_point({0.5f, 0.5f});
        n->set_position(30, 40);
        n->set_rotation(rot);
        return n->bounding_box();
    };
    Node* n = add_node();
    n->set_content_size({100, 50});
    n->set_anchor_point({0.5f, 0.5f});
    n->set_position(30, 40);
    // The list covers returning to an earlier angle, setting the same angle twice, and negative
    // zero, which compares equal to zero.
    for (float rot : {30.0f, 0.0f, 30.0f, 45.0f, -0.0f, 90.0f, 90.0f, 0.0f}) {
        SCOPED_TRACE(rot);
        n->set_rotation(rot);
        // Compared exactly, not within a tolerance, so even a small leftover from an earlier angle
        // would fail.
        EXPECT_EQ(n->bounding_box(), fresh(rot));
    }
}

TEST_F(NodeTest, ConversionsThroughAParentChain) {
    Node* parent = add_node();
    parent->set_content_size({200, 100});
    parent->set_anchor_point({0.5f, 0.5f});
    parent->set_position(320, 568);
    parent->set_rotation(90);
    parent->set_scale(2);
    Node* child = add_node(parent);
    child->set_content_size({10, 10});
    child->set_anchor_point({0.5f, 0.5f});
    child->set_position(150, 50);  // 50 right of the parent's centre

    // The parent's centre is its position; 50 to its right, turned 90
    // clockwise and doubled, is 100 below it.
    expect_near(parent->convert_to_world_space({100, 50}), {320, 568});
    // The child's own centre (5, 5) sits at its position in the parent, and takes the same path to
    // world space.
    expect_near(child->convert_to_world_space({5, 5}), {320, 468});
    expect_near(child->convert_to_node_space({320, 468}), {5, 5});
    // The child's x runs down the screen and its y to the right, doubled.
    expect_near(child->convert_to_world_space({6, 5}), {320, 466});
    expect_near(child->convert_to_world_space({5, 6}), {322, 468});
    // World points far from the child must survive the trip there and back; the looser tolerance
    // allows for float rounding on these larger values.
    for (Vec2 w : {Vec2{0, 0}, Vec2{640, 1136}, Vec2{123.5f, -40}}) {
        expect_near(child->convert_to_world_space(child->convert_to_node_space(w)), w, 1e-2f);
    }
    // The world box doubles the 10 x 10 child to 20 x 20 around (320, 468), and the quarter turn
    // leaves a square unchanged. The plain bounding box is in the parent's space, so it knows
    // nothing of the parent's scale or turn: 150 - 5 = 145 and 50 - 5 = 45.
    expect_rect_near(child->world_bounding_box(), {310, 458, 20, 20});
    expect_rect_near(child->bounding_box(), {145, 45, 10, 10});
}

TEST_F(NodeTest, ANodeScaledToZeroHitsNothing) {
    Image img(8, 8);
    img.fill({255, 255, 255, 255});
    Texture* tex = TextureCache::instance().add("node_test_white.png", std::move(img));
    struct Case {
        const char* name;
        float sx, sy, parent_scale;
    };
    // A zero on either axis, or in a parent, leaves a transform that cannot be inverted.
    const Case cases[] = {{"both axes", 0, 0, 1}, {"x only", 0, 1, 1}, {"y only", 1, 0, 1},
                          {"through its parent", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = add_node();
        parent->set_scale(c.parent_scale);
        Sprite* s = Sprite::create_with_texture(tex);
        parent->add_child(s);
        s->set_position(100, 100);
        s->set_scale(c.sx, c.sy);
        // The points include the sprite's own position and the origin, where a parent scaled to
        // zero gathers everything.
        for (Vec2 w : {Vec2{100, 100}, Vec2{0, 0}, Vec2{104, 103}}) {
            Vec2 local = s->convert_to_node_space(w);
            // The converted point must be a finite number yet lie outside the content, so a caller
            // that tests the rectangle itself gets a miss, just as hit_pixel gives one.
            EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
            Size cs = s->content_size();
            EXPECT_FALSE(Rect(0, 0, cs.width, cs.height).contains(local));
            EXPECT_FALSE(s->hit_pixel(w));
        }
        parent->remove_from_parent();
    }
}

TEST_F(NodeTest, RemovalWithAndWithoutCleanup) {
    Node* n = add_node();
    // Keeps the node alive through both removals, so the same object can be added again.
    Ref<Node> keep(n);
    Node* child = add_node(n);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, 0, Node::repeat_forever, 0, "tick");
    // This action does not finish by itself, so a count of zero at the end can come from cleanup
    // alone.
    n->run_action(make_action<RepeatForever>(make_action<Delay>(0.1)));
    frames(3);
    // Without cleanup, the child's schedule is held rather than dropped: it stays at 3 calls while
    // detached and goes on to 6 once the node is back.
    n->remove_from_parent(false);
    frames(3);
    EXPECT_EQ(calls, 3) << "held while out of the graph";
    scene->add_child(n);
    EXPECT_TRUE(child->running());
    frames(3);
    EXPECT_EQ(calls, 6);
    // Cleanup drops the node's actions and its child's schedule for good, so adding the node back
    // does not restart them.
    n->remove_from_parent(true);
    scene->add_child(n);
    frames(3);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(n->number_of_running_actions(), 0);
    EXPECT_FALSE(child->is_scheduled("tick"));
}

TEST_F(NodeTest, ChildrenDrawByZThenByArrival) {
    Image img(2, 2);
    img.fill({255, 255, 255, 255});
    Texture* tex = TextureCache::instance().add("node_test_z.png", std::move(img));
    std::vector<Sprite*> s;
    for (int z : {0, -1, 2, 0, -1}) {
        s.push_back(Sprite::create_with_texture(tex));
        scene->add_child(s.back(), z);
        // The red channel holds the arrival number, 1 to 5, which identifies each sprite in the
        // recorded draws.
        s.back()->set_color({uint8_t(s.size()), 0, 0});
    }
    // Moving the first sprite from 0 to 3 makes the z orders, by arrival, 3, -1, 2, 0, -1. Drawn
    // by z and then by arrival, that gives 2, 5, 4, 3, 1.
    s[0]->set_local_z_order(3);
    RecordingRenderer r;
    Director::instance().render(r);
    std::vector<int> order;
    for (auto& d : r.draws) order.push_back(d.color.r);
    EXPECT_EQ(order, (std::vector<int>{2, 5, 4, 3, 1}));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereAsked) {
    Image img(2, 2);
    img.fill({255, 255, 255, 255});
    Texture* tex = TextureCache::instance().add("node_test_fade.png", std::move(img));
    // outer (cascades, 128) > middle (no cascade, 255) > leaf (255)
    // outer (cascades, 128) > cascading (cascades, 128) > leaf2 (255)
    Sprite* outer = Sprite::create_with_texture(tex);
    outer->set_opacity(128);
    outer->set_cascade_opacity(true);
    scene->add_child(outer);
    Sprite* middle = Sprite::create_with_texture(tex);
    outer->add_child(middle);
    Sprite* leaf = Sprite::create_with_texture(tex);
    middle->add_child(leaf);
    Sprite* cascading = Sprite::create_with_texture(tex);
    cascading->set_opacity(128);
    cascading->set_cascade_opacity(true);
    outer->add_child(cascading);
    Sprite* leaf2 = Sprite::create_with_texture(tex);
    leaf2->set_color({10, 20, 30});
    cascading->add_child(leaf2);
    Sprite* plain = Sprite::create_with_texture(tex);
    // This sprite does not cascade, so its child is drawn at its own full opacity.
    plain->set_opacity(100);
    scene->add_child(plain);
    Sprite* plain_child = Sprite::create_with_texture(tex);
    plain->add_child(plain_child);

    RecordingRenderer r;
    Director::instance().render(r);
    // Opacities multiply down a cascading chain: 128 * 128 / 255 is about 64 for "cascading", and
    // leaf2 at 255 keeps that 64. Middle is dimmed to 128 by outer but passes nothing on, so its
    // leaf is back at 255.
    std::vector<int> alpha;
    for (auto& d : r.draws) alpha.push_back(d.color.a);
    // outer, middle, leaf, cascading, leaf2, plain, plain_child
    EXPECT_EQ(alpha, (std::vector<int>{128, 128, 255, 64, 64, 100, 255}));
    ASSERT_EQ(r.draws.size(), 7u);
    // Draw 4 is leaf2. Its colour arrives unchanged although its alpha is 64, so fading does not
    // darken the vertex colour.
    EXPECT_EQ(r.draws[4].color.r, 10);
    EXPECT_EQ(r.draws[4].color.b, 30);
}

}  // namespace
}  // namespace vl::test
