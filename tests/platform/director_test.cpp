/*
 * Drives the director's stack of scenes frame by frame and checks which scene runs, how deep the
 * stack is, whether input is on and which scenes are still alive. A requested change is applied by
 * a later step, so the tests step before they look at its result. Nodes that move one point a
 * frame serve as clocks: their position tells how long their scene has really run. Plain pushes
 * and pops come first, then transitions and changes that cut into them, and last the leave, which
 * overrides what the scene itself asks for.
 */
#include <cmath>

#include "fixture.h"
#include "platform/actions/action.h"
#include "platform/render/texture.h"
#include "platform/runtime/transition.h"
#include "platform/scene/sprite.h"

namespace vl::test {
namespace {

// Counts the scenes alive, to see that dropped ones really go.
class CountedScene : public Scene {
public:
    CountedScene() { ++alive; }
    ~CountedScene() override { --alive; }
    // One count for all tests, so it has to be set back to 0 before each.
    static inline int alive = 0;
};

class DirectorTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        CountedScene::alive = 0;
    }
    Director& director() { return Director::instance(); }
    // The pointer returned doesn't keep the scene alive. Whether it lives on depends on the
    // director, which is what the count is meant to show.
    static CountedScene* counted() { return make_node<CountedScene>(); }
    // A node in `s` moving right 60 points a second, with a one-shot at 0.5 s
    // that notes its frame.
    Node* busy_node(Scene* s, int* fired_at) {
        // After k frames of its scene's own time the node is at x = k, up to 60. The one-shot is
        // due on the scene's 30th frame.
        Node* n = Node::create();
        s->add_child(n);
        n->run_action(make_action<MoveBy>(1.0, Vec2{60, 0}));
        // Writes through the pointer when it fires, so the int must outlive the schedule. It
        // stores the global frame, which also shows how long the scene was held.
        n->schedule_once([this, fired_at](float) { *fired_at = frame; }, 0.5f, "once");
        return n;
    }
};

TEST_F(DirectorTest, APushedSceneHoldsTheCoveredOneUntilItIsOnTopAgain) {
    int fired = 0, top_fired = 0;
    Node* below = busy_node(scene, &fired);
    frames(10);
    Scene* top = Scene::create();
    busy_node(top, &top_fired);
    director().push_scene(top);
    frames(60);  // frames 11 to 70
    EXPECT_EQ(director().stack_depth(), 2u);
    EXPECT_EQ(director().running_scene(), top);
    EXPECT_FALSE(scene->running());
    EXPECT_NEAR(below->position().x, 10, 1e-3f);
    EXPECT_EQ(fired, 0);
    // The pushed scene's first frame is 11, so its 30th, when 0.5 s have passed, is 40.
    EXPECT_EQ(top_fired, 40);
    // Nor does the covered scene hear touches.
    int heard = 0;
    auto* l = TouchListenerOne::create();
    l->on_began = [&](Touch*, Event*) { return ++heard > 0; };
    // The listener belongs to a node of the covered scene and tests no position, so being covered
    // is the one thing that keeps the touch from it.
    director().events().add_with_scene_graph_priority(l, below);
    touch(TouchPhase::Began, {10, 10});
    touch(TouchPhase::Ended, {10, 10});
    EXPECT_EQ(heard, 0);

    director().pop_scene();
    frames(20);  // frame 71 is the covered scene's 11th
    EXPECT_EQ(director().running_scene(), scene);
    EXPECT_TRUE(scene->running());
    // The covered scene had 10 frames before the push and needs 20 more to reach its 30th: 71 to
    // 90. If its clock had gone on while covered, the one-shot would have fired at once on its
    // return.
    EXPECT_EQ(fired, 90);
    EXPECT_NEAR(below->position().x, 30, 1e-3f);
    EXPECT_EQ(below->parent(), scene);
    touch(TouchPhase::Began, {10, 10});
    EXPECT_EQ(heard, 1);

    director().pop_scene();  // popping the last scene ends the program
    step();
    EXPECT_TRUE(director().ended());
}

TEST_F(DirectorTest, APushThroughATransitionCoversTheSceneWhenItEnds) {
    int fired = 0;
    Node* below = busy_node(scene, &fired);
    Scene* top = Scene::create();
    // 0.25 s are 15 frames. The transition takes no place of its own on the stack, so the depth is
    // 2 once it is over.
    director().push_scene(Transition::create(Transition::Style::Fade, 0.25f, top));
    frames(15);
    EXPECT_EQ(director().running_scene(), top);
    EXPECT_EQ(director().stack_depth(), 2u);
    EXPECT_FALSE(scene->running());
    // Read here instead of computed, so the test doesn't depend on how far the scene got while the
    // transition ran. From now on it must not move.
    float x = below->position().x;
    frames(60);
    EXPECT_EQ(below->position().x, x);
    EXPECT_EQ(fired, 0);
    director().pop_scene();
    frames(60);
    EXPECT_TRUE(scene->running());
    EXPECT_GT(fired, 0);
    EXPECT_NEAR(below->position().x, 60, 1e-3f);
}

TEST_F(DirectorTest, ATransitionSwitchesInputOffAtItsStartAndOnAtItsEnd) {
    // Each style runs twice, once with input already off. In both runs input must be on at the
    // end: a transition doesn't bring back the state it found.
    const Transition::Style styles[] = {Transition::Style::Fade, Transition::Style::FadeUp,
                                        Transition::Style::FadeTilesBL};
    for (auto style : styles) {
        for (bool off_before : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << (off_before ? ", input off before" : ""));
            int heard = 0;
            Scene* next = Scene::create();
            auto* l = TouchListenerOne::create();
            l->on_began = [&](Touch*, Event*) {
                ++heard;
                return false;
            };
            director().events().add_with_scene_graph_priority(l, next);
            if (off_before) director().events().set_enabled(false);
            director().replace_scene(Transition::create(style, 0.5f, next));
            // The transition is requested but not begun, so the first step after this is its frame
            // 1 and its end is due on frame 30.
            int start = frame;
            step();
            EXPECT_TRUE(director().in_transition());
            EXPECT_FALSE(director().events().enabled());
            while (frame - start < 29) step();
            // The last frame of the transition. The touch must be lost for good, not kept and
            // delivered once input is back: heard is 1 in the end, not 2.
            touch(TouchPhase::Began, {100, 100}, 7);
            touch(TouchPhase::Ended, {100, 100}, 7);
            EXPECT_FALSE(director().events().enabled());
            EXPECT_EQ(heard, 0);
            step();  // frame 30: 0.5 s
            EXPECT_FALSE(director().in_transition());
            EXPECT_EQ(director().running_scene(), next);
            EXPECT_TRUE(director().events().enabled());
            touch(TouchPhase::Began, {100, 100}, 7);
            touch(TouchPhase::Ended, {100, 100}, 7);
            EXPECT_EQ(heard, 1);
            // The old scene has been replaced, so the fixture's pointer moves on to the one now
            // running.
            scene = next;
        }
    }
}

TEST_F(DirectorTest, TheIncomingScenesActionsStartWithTheTransition) {
    int fired = 0;
    // Nothing else holds this scene for the first five frames, before the director is given it.
    Ref<Scene> next(Scene::create());
    Node* n = busy_node(next.get(), &fired);
    frames(5);  // not running yet: nothing moves
    EXPECT_EQ(n->position().x, 0);
    int start = frame;
    // The scene's clock starts with the transition: at half time its one-shot has fired, 30 frames
    // in, and its node is at 30.
    director().replace_scene(Transition::create(Transition::Style::FadeUp, 1.0f, next.get()));
    frames(30);
    EXPECT_TRUE(director().in_transition());
    EXPECT_EQ(fired - start, 30);
    EXPECT_NEAR(n->position().x, 30, 1e-3f);
    frames(30);
    EXPECT_FALSE(director().in_transition());
    // Becoming the running scene must not start the actions over; the move just ends along with
    // the transition.
    EXPECT_NEAR(n->position().x, 60, 1e-3f);
}

TEST_F(DirectorTest, TransitionsDrawTheirWayFromOneSceneToTheOther) {
    // Fills the whole 640 by 1136 screen when its sprite is centred at (320, 568), so a scene is
    // one draw and is easy to count.
    Image img(640, 1136);
    img.fill({255, 255, 255, 255});
    Texture* tex = TextureCache::instance().add("director_test_full.png", std::move(img));
    auto full = [tex](Scene* s) {
        Sprite* sp = Sprite::create_with_texture(tex);
        sp->set_position(320, 568);
        s->add_child(sp);
    };
    full(scene);

    // Fade: the old scene under black growing to full at the middle.
    Scene* next = Scene::create();
    full(next);
    director().replace_scene(Transition::create(Transition::Style::Fade, 1.0f, next));
    // A quarter of the way. The black is full at half time, so here it is at half strength: 255 /
    // 2, about 128. It is drawn after the scene and without a texture.
    frames(15);
    RecordingRenderer r;
    director().render(r);
    ASSERT_EQ(r.draws.size(), 2u);
    EXPECT_EQ(r.draws[0].tex, tex);
    EXPECT_EQ(r.draws[1].tex, nullptr);
    EXPECT_NEAR(r.draws[1].color.a, 128, 1);
    // Finishes the 60 frames, so that the next transition starts from a scene at rest.
    frames(45);

    // Fade-up: bottom row of tiles shrinks first.
    Scene* third = Scene::create();
    full(third);
    director().replace_scene(Transition::create(Transition::Style::FadeUp, 1.0f, third));
    frames(18);
    director().render(r);
    ASSERT_GE(r.clips.size(), 2u);
    // Clip y grows downwards, so the bottom row has the larger y. At frame 18 of 60 it has already
    // shrunk more than the top row. This style changes only the height, so the widths are equal.
    ClipRect bottom = r.clips.front(), top = r.clips.back();
    EXPECT_GT(bottom.y, top.y);
    EXPECT_LT(bottom.h, top.h);
    EXPECT_EQ(bottom.w, top.w);
    frames(42);

    // Tiles from the bottom-left corner.
    Scene* fourth = Scene::create();
    full(fourth);
    director().replace_scene(Transition::create(Transition::Style::FadeTilesBL, 1.0f, fourth));
    frames(18);
    director().render(r);
    ASSERT_GE(r.clips.size(), 2u);
    // Here tiles shrink in both directions, starting at the corner with the smallest x and largest
    // y, so the first clip is smaller than the last in width and height.
    ClipRect corner = r.clips.front(), far = r.clips.back();
    EXPECT_LT(corner.x, far.x);
    EXPECT_GT(corner.y, far.y);
    EXPECT_LT(corner.w, far.w);
    EXPECT_LT(corner.h, far.h);
    frames(42);
    EXPECT_EQ(director().running_scene(), fourth);
}

TEST_F(DirectorTest, ReplaceAllScenesDropsTheWholeStack) {
    // Three changes are queued before one step, which applies them in order: the first takes the
    // place of the fixture's scene, and the other two go on top, for a depth of 3.
    director().replace_scene(counted());
    director().push_scene(counted());
    director().push_scene(counted());
    step();
    EXPECT_EQ(director().stack_depth(), 3u);
    EXPECT_EQ(CountedScene::alive, 3);
    CountedScene* last = counted();
    director().replace_all_scenes(last);
    step();
    EXPECT_EQ(director().stack_depth(), 1u);
    EXPECT_EQ(director().running_scene(), last);
    EXPECT_EQ(CountedScene::alive, 1);

    CountedScene* after = counted();
    // This push is still waiting when the next call empties the stack. Its scene must be dropped
    // like the others, leaving one alive.
    director().push_scene(counted());
    director().replace_all_scenes(Transition::create(Transition::Style::Fade, 0.2f, after));
    frames(30);
    EXPECT_EQ(director().stack_depth(), 1u);
    EXPECT_EQ(director().running_scene(), after);
    EXPECT_EQ(CountedScene::alive, 1);
    EXPECT_TRUE(director().events().enabled());
}

TEST_F(DirectorTest, AChangeDuringATransitionEndsItCleanly) {
    enum class Change { Replace, ReplaceAll, Pop };
    // push tells how the first transition came about; change is what cuts into it. first_on_top
    // marks the case where the original scene comes back.
    struct Case {
        const char* name;
        bool push;
        Change change;
        size_t depth;  // after the change
        bool first_on_top;
    };
    const Case cases[] = {
        {"replace over a replace", false, Change::Replace, 1, false},
        {"replace over a push", true, Change::Replace, 2, false},
        {"replace all over a replace", false, Change::ReplaceAll, 1, false},
        {"replace all over a push", true, Change::ReplaceAll, 1, false},
        {"pop over a push", true, Change::Pop, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scenes held from the previous case go away in the reset, so the count is zeroed after
        // it; the other way round they would take it below 0.
        director().reset();
        CountedScene::alive = 0;
        CountedScene* first = counted();
        director().run_with_scene(first);
        CountedScene* incoming = counted();
        Scene* t = Transition::create(Transition::Style::FadeUp, 1.0f, incoming);
        if (c.push) director().push_scene(t);
        else director().replace_scene(t);
        // Well inside the 60 frames of the transition, so the change has to end it early and turn
        // input back on.
        frames(10);
        ASSERT_TRUE(director().in_transition());
        ASSERT_FALSE(director().events().enabled());
        CountedScene* last = c.change == Change::Pop ? nullptr : counted();
        if (c.change == Change::Replace) director().replace_scene(last);
        if (c.change == Change::ReplaceAll) director().replace_all_scenes(last);
        if (c.change == Change::Pop) director().pop_scene();
        frames(2);
        EXPECT_EQ(director().running_scene(), c.first_on_top ? first : last);
        EXPECT_FALSE(director().in_transition());
        EXPECT_TRUE(director().events().enabled());
        EXPECT_EQ(director().stack_depth(), c.depth);
        // The count matches the stack exactly, so the scene that was on its way in must be gone.
        // For a replace over a push, what remains is the first scene and the new one on top of it.
        EXPECT_EQ(CountedScene::alive, int(c.depth));
        if (c.push && c.change == Change::Replace) {
            EXPECT_FALSE(first->running()) << "covered again";
            director().pop_scene();
            step();
            EXPECT_EQ(director().running_scene(), first);
        }
        // In several cases first has been destroyed by now. It is used only after the comparison
        // shows that it is the running scene.
        if (director().running_scene() == first) {
            EXPECT_TRUE(first->running());
        }
    }
}

TEST_F(DirectorTest, APushDuringATransitionWaitsForItsEnd) {
    Ref<Scene> next(Scene::create());
    Scene* popup = nullptr;
    // Runs on the incoming scene's clock, which starts with the transition: 0.2 s is frame 12, and
    // the transition ends on frame 30. At frame 29 the popup exists but has to wait; two frames
    // later it is on top.
    next->schedule_once([&](float) {
        popup = Scene::create();
        director().push_scene(popup);
    }, 0.2f, "popup");
    director().replace_scene(Transition::create(Transition::Style::Fade, 0.5f, next.get()));
    frames(29);
    EXPECT_TRUE(director().in_transition());
    ASSERT_NE(popup, nullptr);
    frames(2);
    EXPECT_EQ(director().stack_depth(), 2u);
    EXPECT_EQ(director().running_scene(), popup);
    EXPECT_FALSE(next->running());
}

// The leave: a change the scene already queued is dropped, one it asks for
// while the leave's transition runs is refused, the scene holds still but
// the node that carries the leave out, and afterwards changes work again.
TEST_F(DirectorTest, TheLeaveWinsOverTheScenesOwnChanges) {
    Node* keep = Node::create();
    scene->add_child(keep);
    int fired = 0, kept_fired = 0;
    busy_node(scene, &fired);
    keep->schedule_once([&](float) { ++kept_fired; }, 0.2f, "kept");
    Scene* own = counted();
    director().replace_scene(own);  // on its way, not yet applied
    // From here the scene is frozen apart from this node. Its one-shot fires after 12 frames,
    // while the busy node's, due by frame 30, doesn't.
    director().choose_leave(keep);
    EXPECT_TRUE(director().leaving());
    frames(30);
    EXPECT_EQ(director().running_scene(), scene) << "the queued change was dropped";
    EXPECT_EQ(fired, 0) << "the scene holds still";
    EXPECT_EQ(kept_fired, 1);

    Scene* target = Scene::create();
    // Changes asked for inside this function count as the leave itself and are carried out. The
    // three calls further down come from outside while the leave is under way, so they have no
    // effect.
    director().leave([&] { director().replace_all_scenes(Transition::create(Transition::Style::Fade, 0.5f, target)); });
    frames(1);
    ASSERT_TRUE(director().in_transition());
    director().replace_scene(counted());
    director().push_scene(counted());
    director().pop_scene();
    frames(40);
    EXPECT_EQ(director().running_scene(), target);
    EXPECT_FALSE(director().leaving());
    // Gives the refused scenes time to be released. The count also covers the scene that was
    // queued before the leave, so 0 means that none of them was kept.
    frames(2);
    EXPECT_EQ(CountedScene::alive, 0) << "refused scenes were not kept";
    Scene* after = Scene::create();
    director().replace_scene(after);
    frames(1);
    EXPECT_EQ(director().running_scene(), after);
}

// A leave that leads nowhere (a level with no scene) gives the scene back.
TEST_F(DirectorTest, ALeaveToNowhereLetsTheSceneCarryOn) {
    int fired = 0;
    busy_node(scene, &fired);
    // The function asks for no change, so the leave is over as soon as the call returns.
    director().leave([] {});
    EXPECT_FALSE(director().leaving());
    frames(40);
    EXPECT_EQ(fired, 30) << "the scene's schedule ran on time";
    // An ordinary change must work again too, which shows that the director no longer refuses
    // requests.
    Scene* next = Scene::create();
    director().replace_scene(next);
    frames(1);
    EXPECT_EQ(director().running_scene(), next);
}

}  // namespace
}  // namespace vl::test
