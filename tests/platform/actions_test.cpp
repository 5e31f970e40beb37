/*
 * Runs actions on nodes of a live scene one frame at a time and checks on which frame they end,
 * what values they leave behind and in what order they step. Time is counted in frames of 1/60 s,
 * so a 0.5 s action has to be over after exactly 30 steps. A test hands an action to a node,
 * advances the fixture's frame counter with step() or frames(), and then reads the node. The later
 * tests change the set of running actions from inside callbacks, where the order in which actions
 * were added decides what still runs in that frame. The animation tests at the end do the same
 * with sprites whose images come from files written during set-up.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixture.h"
#include "platform/actions/action.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/scene/sprite.h"
#include "tests/common/temp_dir.h"

namespace vl::test {
namespace {

using ActionTest = PlatformTest;

Action* move_by(double d, float x, float y) { return make_action<MoveBy>(d, Vec2{x, y}); }
Action* repeat(Action* a, unsigned n) { return make_action<Repeat>(a, n); }

// The frame on which each action (run alone on a fresh node) is over.
TEST_F(ActionTest, CompositionsEndOnTheFrameTheSumOfTheirPartsGives) {
    // The action is built by a function rather than stored, so it comes into being when its case
    // runs and no two cases share one.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        int frames;
    };
    // Expected frames are the total seconds times 60: the 0.1 + 0.2 sequence repeated 100 times
    // lasts 30 s, so 1800 frames. That case guards against time lost at the seams: if each round
    // ended one frame late, it would take 1900. A spawn counts as its longest part, so 4 rounds of
    // 0.25 s make 60 frames.
    const Case cases[] = {
        {"move 0.5 s", [] { return move_by(0.5, 10, 0); }, 30},
        {"delay 0.3 s", [] { return delay(0.3); }, 18},
        {"sequence 0.1 + 0.2 + 0.2", [] { return seq({delay(0.1), move_by(0.2, 1, 0), delay(0.2)}); }, 30},
        {"sequence ending on an instant", [] { return seq({delay(0.3), call([] {})}); }, 18},
        {"spawn takes its longest part", [] { return spawn({delay(0.2), move_by(0.5, 1, 1), delay(0.1)}); }, 30},
        {"repeat 3 of a 0.1 + 0.2 sequence", [] { return repeat(seq({delay(0.1), move_by(0.2, 1, 0)}), 3); }, 54},
        {"repeat 100 of a 0.1 + 0.2 sequence", [] { return repeat(seq({delay(0.1), move_by(0.2, 1, 0)}), 100); }, 1800},
        {"repeat 7 of 1/60 s", [] { return repeat(delay(1.0 / 60), 7); }, 7},
        {"repeat 4 of a spawn", [] { return repeat(spawn({delay(0.25), move_by(0.1, 1, 0)}), 4); }, 60},
        {"sequence of repeats", [] { return seq({repeat(delay(0.1), 3), repeat(delay(0.05), 4)}); }, 30},
        {"ease-back-out keeps the time", [] { return make_action<EaseBackOut>(move_by(0.5, 10, 0)); }, 30},
        {"ease around a sequence", [] { return make_action<EaseBackIn>(seq({delay(0.2), move_by(0.3, 1, 0)})); }, 30},
        {"jump 0.75 s", [] { return make_action<JumpBy>(0.75, Vec2{10, 0}, 20.0f, 3); }, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = add_node();
        n->run_action(c.make());
        // Taken after run_action and before any step, so the first step counts as frame 1. The
        // loop's cap of 5000 is far above the longest case (1800) and turns an action that never
        // ends into a failed comparison instead of a hang.
        int start = frame;
        while (n->number_of_running_actions() > 0 && frame - start < 5000) step();
        EXPECT_EQ(frame - start, c.frames);
        n->remove_from_parent();
    }
}

// Compositions with nothing to run, and one run again after it ended: each
// knows it is over on the frame it should, however it got there.
TEST_F(ActionTest, EmptyAndRerunCompositionsEndOnTime) {
    // Same layout as the table above, but here the frames come from how often an action is
    // stepped, not from its length.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        int frames;
    };
    // An action without length still needs one step to be seen as over, hence 1. A repeat spends
    // one frame on each empty round, so 5 rounds take 5 frames. Inside a sequence, empty parts
    // cost nothing: two of them before a 0.1 s delay still give 6 frames.
    const Case cases[] = {
        {"empty sequence", [] { return seq({}); }, 1},
        {"sequence of nothing but null", [] { return seq({nullptr, nullptr}); }, 1},
        {"empty spawn", [] { return spawn({}); }, 1},
        {"repeat 0 times", [] { return repeat(move_by(0.5, 10, 0), 0); }, 1},
        {"repeat 5 of an empty sequence", [] { return repeat(seq({}), 5); }, 5},
        {"repeat 3 of an instant", [] { return repeat(call([] {}), 3); }, 3},
        {"sequence of empty sequences", [] { return seq({seq({}), seq({}), delay(0.1)}); }, 6},
    };
    // Frames until the node has no action left (at most 500).
    auto run_out = [&](Node* n, Action* a) {
        n->run_action(a);
        int start = frame;
        while (n->number_of_running_actions() > 0 && frame - start < 500) step();
        return frame - start;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = add_node();
        EXPECT_EQ(run_out(n, c.make()), c.frames);
        // Matters for the repeat of 0 times: it must not apply even the first part of the move it
        // wraps.
        EXPECT_EQ(n->position(), Vec2(0, 0));
        n->remove_from_parent();
    }
    // The same sequence, once it has ended, runs its full time again.
    Node* n = add_node();
    // Lasts 0.1 + 0.1 s, so 12 frames a run. The second run moves on from where the first one left
    // the node, which is why the final x is 5 + 5 = 10.
    Action* again = seq({delay(0.1), move_by(0.1, 5, 0)});
    // The node gives up its hold on an action that has ended. This extra reference keeps the
    // sequence alive for the second run and is paired with the release at the end.
    again->retain();
    for (int run = 0; run < 2; ++run) EXPECT_EQ(run_out(n, again), 12) << "run " << run;
    EXPECT_EQ(n->position(), Vec2(10, 0));
    again->release();
}

TEST_F(ActionTest, InstantsInsideSequencesFireOnTheFrameOfTheirTurn) {
    Node* n = add_node();
    std::vector<int> fired;
    // Makes a new call action each time, since one action object can't stand at several places of
    // a sequence. The frame is read when the call fires, not when it is made.
    auto note = [&] { return call([&] { fired.push_back(frame); }); };
    n->run_action(seq({note(), delay(0.1), note(), move_by(0.25, 1, 0), note(), note()}));
    // Both actions write to the same list, so their entries interleave by frame. The 90 frames run
    // well past the repeat's end at frame 36; a fourth round would show up as an extra 48.
    n->run_action(repeat(seq({delay(0.2), note()}), 3));
    frames(90);
    // The first runs on the first frame; 0.1 s later is frame 6; 0.35 s is frame 21;
    // the repeat adds frames 12, 24 and 36.
    EXPECT_EQ(fired, (std::vector<int>{1, 6, 12, 21, 21, 24, 36}));
}

TEST_F(ActionTest, ActionsReachTheirEndValues) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // Each action starts from a fresh node, so "by" and "to" actions can be checked against plain
    // numbers. Rotating by 400 has to leave 400, not 40, because the rotation isn't wrapped into
    // one turn. The fade-in case fades out first, as a new node is already at 255 and would pass
    // without any change.
    const Case cases[] = {
        {"move to", [] { return make_action<MoveTo>(0.5, Vec2{30, -40}); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(30, -40)); }},
        {"jump to lands", [] { return make_action<JumpTo>(0.5, Vec2{90, 10}, 50.0f, 2); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(90, 10)); }},
        {"scale to", [] { return make_action<ScaleTo>(0.3, 2.0f, 0.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->scale_x(), 2.0f); EXPECT_FLOAT_EQ(n->scale_y(), 0.5f); }},
        {"scale by", [] { return make_action<ScaleBy>(0.3, 3.0f); },
         [](Node* n) { EXPECT_NEAR(n->scale_x(), 3.0f, 1e-4f); EXPECT_NEAR(n->scale_y(), 3.0f, 1e-4f); }},
        {"rotate by", [] { return make_action<RotateBy>(0.3, 400.0f); },
         [](Node* n) { EXPECT_NEAR(n->rotation(), 400.0f, 1e-3f); }},
        {"fade out", [] { return make_action<FadeOut>(0.3); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fade to", [] { return make_action<FadeTo>(0.3, uint8_t(100)); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 100); }},
        {"fade in after fade out", [] { return seq({make_action<FadeOut>(0.1), make_action<FadeIn>(0.1)}); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"tint to", [] { return make_action<TintTo>(0.2, Color3{20, 40, 60}); },
         [](Node* n) { EXPECT_EQ(n->color(), (Color3{20, 40, 60})); }},
        {"hide", [] { return make_action<Hide>(); }, [](Node* n) { EXPECT_FALSE(n->visible()); }},
        {"hide then show", [] { return seq({make_action<Hide>(), make_action<Show>()}); },
         [](Node* n) { EXPECT_TRUE(n->visible()); }},
        {"place", [] { return make_action<Place>(Vec2{7, 8}); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(7, 8)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = add_node();
        n->run_action(c.make());
        // The longest case takes 0.5 s, or 30 frames, so 10 are left over. They also show that the
        // end value stays put once the action is gone.
        frames(40);
        EXPECT_EQ(n->number_of_running_actions(), 0);
        c.check(n);
        n->remove_from_parent();
    }
}

TEST_F(ActionTest, RotateToTurnsTheShorterWay) {
    Node* n = add_node();
    // From 350 to 10 the short way is +20 degrees, which passes 360 at half time; the long way,
    // -340, would be at 180 there. fmod makes the checks accept the end angle either as 370 or as
    // 10.
    n->set_rotation(350);
    n->run_action(make_action<RotateTo>(1.0, 10.0f));
    frames(30);
    EXPECT_NEAR(std::fmod(n->rotation(), 360.0f), 0.0f, 0.5f);
    frames(30);
    EXPECT_NEAR(std::fmod(n->rotation(), 360.0f), 10.0f, 1e-3f);
}

TEST_F(ActionTest, EaseBackCurvesDipAndOvershoot) {
    EXPECT_FLOAT_EQ(EaseBackIn::curve(0), 0);
    EXPECT_FLOAT_EQ(EaseBackIn::curve(1), 1);
    EXPECT_FLOAT_EQ(EaseBackOut::curve(0), 0);
    EXPECT_FLOAT_EQ(EaseBackOut::curve(1), 1);
    // Back easing with the usual overshoot of 1.70158.
    const struct {
        // The two curves mirror each other: out at t is 1 minus in at 1 - t. For t = 0.2, in at
        // 0.8 is 0.29420, so out is 0.70580. In the middle, in is 0.25 * (2.70158 * 0.5 - 1.70158)
        // = -0.08770.
        float t, in, out;
    } points[] = {{0.2f, -0.04645f, 0.70580f}, {0.5f, -0.08770f, 1.08770f}, {0.8f, 0.29420f, 1.04645f}};
    for (auto& p : points) {
        EXPECT_NEAR(EaseBackIn::curve(p.t), p.in, 1e-4f) << p.t;
        EXPECT_NEAR(EaseBackOut::curve(p.t), p.out, 1e-4f) << p.t;
    }

    // Driven through a move: behind the start early on, past the end late.
    Node* in = add_node();
    Node* out = add_node();
    in->run_action(make_action<EaseBackIn>(move_by(1.0, 100, 0)));
    out->run_action(make_action<EaseBackOut>(move_by(1.0, 100, 0)));
    // Frame 12 of 60 is t = 0.2, where the ease-in curve gives -0.04645, so the node stands at
    // about x = -4.6, behind its start.
    frames(12);
    EXPECT_LT(in->position().x, -4.0f);
    // Now at frame 48, t = 0.8: the ease-out curve gives 1.04645, about x = 104.6. The last 12
    // frames must bring both moves to exactly 100, however far they strayed.
    frames(36);
    EXPECT_GT(out->position().x, 104.0f);
    frames(12);
    EXPECT_FLOAT_EQ(in->position().x, 100);
    EXPECT_FLOAT_EQ(out->position().x, 100);
}

TEST_F(ActionTest, JumpsReachTheirHeightAtTheMiddleOfEachJump) {
    // frame is how far to run before looking, and want is the position expected there.
    struct Case {
        int jumps;
        int frame;
        Vec2 want;
    };
    // 1 s jumps by (120, 0) from (0, 0), 50 high.
    const Case cases[] = {
        {1, 30, {60, 50}}, {1, 15, {30, 37.5f}}, {2, 15, {30, 50}},
        {2, 30, {60, 0}},  {2, 45, {90, 50}},    {2, 60, {120, 0}},
    };
    // x grows evenly while y follows one parabola per jump. A single jump at a quarter of its time
    // is at 4 * 50 * 0.25 * 0.75 = 37.5. With two jumps the same frame 15 is the top of the first
    // one, so 50, and frame 30 is the landing between them, so 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps, frame " << c.frame);
        Node* n = add_node();
        n->run_action(make_action<JumpBy>(1.0, Vec2{120, 0}, 50.0f, c.jumps));
        frames(c.frame);
        EXPECT_NEAR(n->position().x, c.want.x, 0.01f);
        EXPECT_NEAR(n->position().y, c.want.y, 0.01f);
        n->remove_from_parent();
    }
}

TEST_F(ActionTest, TheLargestRepeatCountRunsOn) {
    Node* n = add_node();
    // 4294967295 is the largest 32-bit unsigned value: adding one to it wraps to 0, and read as a
    // signed int it is -1. Either slip would end the repeat early. 600 frames are 50 rounds of 0.2
    // s, each going 10 right and 10 back, so x ends near 0.
    n->run_action(repeat(seq({move_by(0.1, 10, 0), move_by(0.1, -10, 0)}), 4294967295u));
    int calls = 0;
    Node* m = add_node();
    m->run_action(repeat(call([&] { ++calls; }), 4294967295u));
    frames(600);
    EXPECT_EQ(n->number_of_running_actions(), 1);
    EXPECT_NEAR(n->position().x, 0, 1e-3f);
    // An instant repeated for ever runs once a frame rather than spinning.
    EXPECT_EQ(m->number_of_running_actions(), 1);
    EXPECT_EQ(calls, 600);
}

TEST_F(ActionTest, ByActionsOnOneNodeAddUp) {
    Node* n = add_node();
    n->set_position(10, 10);
    // Five actions change the same position and rotation at once. This works only if each adds its
    // own change for the frame to the node's present value; one that wrote its start plus progress
    // would wipe out what the others did.
    n->run_action(move_by(1.0, 100, 0));
    n->run_action(move_by(0.5, 0, 40));
    n->run_action(make_action<JumpBy>(1.0, Vec2{-20, 0}, 30.0f, 1));
    n->run_action(make_action<RotateBy>(1.0, 90.0f));
    n->run_action(make_action<RotateBy>(0.5, -30.0f));
    // Half way the long move has given +50 and the jump -10 in x. The short move has finished its
    // +40 in y while the jump is at its top, +30. The rotations stand at 45 and -30.
    frames(30);
    EXPECT_NEAR(n->position().x, 10 + 50 - 10, 1e-3f);
    EXPECT_NEAR(n->position().y, 10 + 40 + 30, 1e-3f);
    EXPECT_NEAR(n->rotation(), 45 - 30, 1e-3f);
    // At the end the jump has landed, so its height is gone from y: 10 + 40 = 50. In x it is 10 +
    // 100 - 20 = 90.
    frames(30);
    EXPECT_NEAR(n->position().x, 90, 1e-3f);
    EXPECT_NEAR(n->position().y, 50, 1e-3f);
    EXPECT_NEAR(n->rotation(), 60, 1e-3f);
}

TEST_F(ActionTest, ActionsAreHeldOffTheGraphAndWhilePausedAndStopWithCleanup) {
    // The Ref keeps the node alive while it has no parent, both before it is added and after it is
    // removed.
    Ref<Node> n(Node::create());
    // Moves one point a frame, so x tells how many frames the action has really run.
    n->run_action(move_by(0.5, 30, 0));
    frames(10);
    EXPECT_EQ(n->position().x, 0) << "not in the scene yet";
    scene->add_child(n.get());
    frames(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3f);
    n->pause();
    // As long as the whole action. If time went on while paused, the move would jump to its end on
    // resuming.
    frames(30);
    EXPECT_NEAR(n->position().x, 10, 1e-3f);
    n->resume();
    frames(10);
    EXPECT_NEAR(n->position().x, 20, 1e-3f);
    n->remove_from_parent(false);
    frames(5);
    EXPECT_EQ(n->number_of_running_actions(), 1) << "held, not dropped, without cleanup";
    // The node needs a parent again, so that the next call really removes it, this time with
    // cleanup, which drops the held action.
    scene->add_child(n.get());
    n->remove_from_parent(true);
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

TEST_F(ActionTest, StopByTagAndStopOne) {
    Node* n = add_node();
    Action* a = n->run_action(move_by(1, 60, 0));
    Action* b = move_by(1, 0, 60);
    // The tag is set before the action is run, and stop_action_by_tag finds it later without a
    // pointer to it.
    b->set_tag(7);
    n->run_action(b);
    // The control: it has no tag and isn't stopped, so it must reach its full 60 while the two
    // moves stay at the 30 they had at frame 30.
    n->run_action(make_action<RotateBy>(1, 60.0f));
    frames(30);
    n->stop_action(a);
    n->stop_action_by_tag(7);
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3f);
    EXPECT_NEAR(n->position().y, 30, 1e-3f);
    EXPECT_NEAR(n->rotation(), 60, 1e-3f);
}

// An action run from a callback waits for the next frame's step, again and
// again, also after one run and stopped within the same frame.
TEST_F(ActionTest, ActionsRunFromACallbackStartOnTheNextFrame) {
    Node* a = add_node();
    Node* b = add_node();
    Node* c = add_node();
    // The callback fires on frame 6. The move it gives to b takes its first step on frame 7, 60 /
    // 6 = 10 points, and ends on frame 12. There the inner callback starts c's move, which first
    // steps on frame 13 with 30 / 6 = 5 points.
    a->run_action(seq({delay(0.1), call([&] {
                           b->run_action(seq({move_by(0.1, 60, 0), call([&] { c->run_action(move_by(0.1, 0, 30)); })}));
                           c->stop_action(c->run_action(move_by(0.1, 100, 0)));
                       })}));
    frames(6);
    EXPECT_EQ(b->position(), Vec2(0, 0)) << "added during frame 6";
    step();
    EXPECT_NEAR(b->position().x, 10, 1e-3f);
    frames(5);
    EXPECT_NEAR(b->position().x, 60, 1e-3f);
    EXPECT_EQ(c->position(), Vec2(0, 0)) << "added during frame 12";
    step();
    EXPECT_NEAR(c->position().y, 5, 1e-3f);
    frames(10);
    EXPECT_NEAR(c->position().y, 30, 1e-3f);
    // The move by 100 was run and stopped inside one callback, so it must never have taken a step.
    EXPECT_EQ(c->position().x, 0);
    EXPECT_EQ(b->number_of_running_actions() + c->number_of_running_actions(), 0);
}

TEST_F(ActionTest, CallbackStoppingItsOwnNodesActions) {
    Node* n = add_node();
    Node* other = add_node();
    // The callback stops the very sequence it is called from, so the sequence has to survive until
    // the call returns and then go no further: the move after it never starts and x stays 0.
    n->run_action(seq({delay(0.1), call([n] { n->stop_all_actions(); }), move_by(0.1, 100, 0)}));
    n->run_action(move_by(1.0, 0, 60));
    // On another node, so the stop must not touch it; it runs its full second to x = 60.
    other->run_action(move_by(1.0, 60, 0));
    frames(60);
    // The frame-6 callback runs before the second move's turn in that frame.
    EXPECT_EQ(n->position().x, 0);
    EXPECT_NEAR(n->position().y, 5, 1e-3f);
    EXPECT_EQ(n->number_of_running_actions(), 0);
    EXPECT_NEAR(other->position().x, 60, 1e-3f);
}

TEST_F(ActionTest, CallbackRemovingNodesMidFrame) {
    Node* self = add_node();
    Node* later = add_node();
    // The callback takes this node out of the scene, and its position is read afterwards, so the
    // test needs a reference of its own.
    Ref<Node> keep_later(later);
    Node* spare = add_node();
    bool after_removal = false;
    self->run_action(seq({delay(0.1), call([&] {
                              later->remove_from_parent();
                              self->remove_from_parent();
                          }),
                          call([&] { after_removal = true; })}));
    // Runs after the callback in the same frame: must not move once removed.
    later->run_action(move_by(1.0, 60, 0));
    // Removing its own node also ends the sequence, so the call after RemoveSelf must not run. It
    // shares the flag with the first sequence, as neither may get past its removal.
    spare->run_action(seq({delay(0.1), make_action<RemoveSelf>(), call([&] { after_removal = true; })}));
    frames(60);
    EXPECT_FALSE(after_removal);
    EXPECT_TRUE(scene->children().empty());
    // One point a frame for frames 1 to 5; the removal on frame 6 comes before this node's turn.
    EXPECT_NEAR(later->position().x, 5, 1e-3f);
    EXPECT_EQ(later->number_of_running_actions(), 0);
}

TEST_F(ActionTest, CallbackReplacingTheSceneMidFrame) {
    Node* n = add_node();
    Scene* next = nullptr;
    int old_moves = 0;
    // The director only notes the request. The call after it still runs in the same frame, and the
    // old scene stays the running one until the frame is over.
    n->run_action(seq({delay(0.1), call([&next] {
                           next = Scene::create();
                           Director::instance().replace_scene(next);
                       }),
                       call([&] { ++old_moves; })}));
    n->run_action(make_action<RepeatForever>(seq({delay(1.0 / 60), call([&] { ++old_moves; })})));
    frames(6);
    // Read after frame 6 is complete, so it includes whatever the old scene still ran after the
    // request. From here on the count must not change.
    int at_replace = old_moves;
    EXPECT_EQ(Director::instance().running_scene(), scene) << "the change waits for a safe point";
    frames(10);
    EXPECT_EQ(Director::instance().running_scene(), next);
    // The rest of the frame ran; nothing of the old scene after it.
    EXPECT_EQ(old_moves, at_replace);
}

// Writes its letter to the log once a frame, for ever.
Action* ticker(std::string& log, char c) {
    // The delay of one frame makes each round last a frame. The log is held by reference, so it
    // must outlive the action.
    return make_action<RepeatForever>(seq({delay(1.0 / 60), call([&log, c] { log += c; })}));
}

// Stopping what one node runs, all of it, one action or by tag, leaves every
// other node's actions stepping in the order they were added, also once the
// list has dropped the stopped ones.
TEST_F(ActionTest, StoppingOneNodesActionsKeepsTheRestInTheOrderAdded) {
    std::string log;
    std::vector<Node*> n;
    for (int i = 0; i < 4; ++i) n.push_back(add_node());
    // Holds the second action of each node, the one with the capital letter, to stop it by pointer
    // or tag it later.
    std::vector<Action*> upper;
    for (int i = 0; i < 4; ++i) n[i]->run_action(ticker(log, char('a' + i)));
    // Added in a second pass, so the two actions of one node aren't neighbours in the order. The
    // log has to read abcdABCD, not aAbBcCdD.
    for (int i = 0; i < 4; ++i) upper.push_back(n[i]->run_action(ticker(log, char('A' + i))));
    upper[3]->set_tag(5);
    // Gives the letters of one single frame: what earlier frames wrote is cleared first.
    auto frame_log = [&] {
        log.clear();
        step();
        return log;
    };
    EXPECT_EQ(frame_log(), "abcdABCD");
    n[1]->stop_all_actions();
    EXPECT_EQ(frame_log(), "acdACD");
    // Each the last its node ran: a node's next action goes after the one before.
    n[2]->stop_action(upper[2]);
    n[2]->run_action(ticker(log, 'w'));
    // Tag 5 is on D, the last action n[3] was given, so d keeps running. New letters go to the
    // end: C and D are gone, and w and x follow A.
    n[3]->stop_action_by_tag(5);
    n[1]->run_action(ticker(log, 'x'));
    EXPECT_EQ(frame_log(), "acdAwx");
    EXPECT_EQ(n[0]->number_of_running_actions(), 2);
    EXPECT_EQ(n[1]->number_of_running_actions(), 1);
    EXPECT_EQ(n[2]->number_of_running_actions(), 2);
    EXPECT_EQ(n[3]->number_of_running_actions(), 1);
    // Most of the list is stopped now, so it is compacted.
    n[0]->stop_all_actions();
    n[3]->stop_all_actions();
    EXPECT_EQ(frame_log(), "cwx");
    n[0]->run_action(ticker(log, 'y'));
    n[2]->run_action(ticker(log, 'z'));
    EXPECT_EQ(frame_log(), "cwxyz");
    EXPECT_EQ(n[2]->number_of_running_actions(), 3);
    // Actions that were never given a tag answer to -1. A stop by tag takes just one of them, so c
    // goes while w and z stay.
    n[2]->stop_action_by_tag(-1);  // the first of its three
    EXPECT_EQ(frame_log(), "wxyz");
    n[2]->stop_all_actions();
    EXPECT_EQ(frame_log(), "xy");
    EXPECT_EQ(n[2]->number_of_running_actions(), 0);
}

// A callback stops another node's actions before their turn in the frame
// and its own node's, and runs new ones on both: those wait for the next
// frame and then run in the order they were run.
TEST_F(ActionTest, CallbackStoppingAndRerunningTwoNodesMidFrame) {
    std::string log;
    Node* a = add_node();
    Node* b = add_node();
    // Added before both tickers, so on frame 6 its callback comes first and stops them before they
    // can write. y is run before z, and the next frame must keep that order although b was added
    // to the scene after a.
    a->run_action(seq({delay(0.1), call([&] {
                           b->stop_all_actions();
                           b->run_action(ticker(log, 'y'));
                           a->stop_all_actions();
                           a->run_action(ticker(log, 'z'));
                       })}));
    a->run_action(ticker(log, 'a'));
    b->run_action(ticker(log, 'b'));
    frames(5);
    EXPECT_EQ(log, "ababababab");
    log.clear();
    step();
    EXPECT_EQ(log, "") << "both stopped before their turn; the new ones wait";
    step();
    EXPECT_EQ(log, "yz");
    EXPECT_EQ(a->number_of_running_actions(), 1);
    EXPECT_EQ(b->number_of_running_actions(), 1);
}

// Writes three small PNG files into a temporary directory and makes it a search directory, so that
// the tests can load the frames by bare file name. A fatal failure here keeps the test body from
// running.
class AnimationTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        for (int i = 1; i <= 3; ++i) {
            // Widths tell the frames apart.
            Image img(2 + i, 4);
            img.fill({255, 0, 0, 255});
            ASSERT_TRUE(img.save_png((dir / ("anim_f" + std::to_string(i) + ".png")).string()));
        }
        Assets::add_search_dir(dir.string());
    }
    // Must be declared before dir, which is initialised from it: members are set up in the order
    // they are declared.
    Temp_Dir tmp{"vl-anim"};
    const std::filesystem::path dir = tmp.path();
};

TEST_F(AnimationTest, FramesFromFilesShowInTurn) {
    // The missing file is left out of both frames and names, so the two lists still match by
    // index. It takes up no time either: three frames of 0.1 s make a round of 18 steps.
    Animation anim = Animation::from_files(
        {"anim_f1.png", "anim_missing.png", "anim_f2.png", "anim_f3.png"}, 0.1f);
    ASSERT_EQ(anim.frames.size(), 3u);
    EXPECT_EQ(anim.names, (std::vector<std::string>{"anim_f1.png", "anim_f2.png", "anim_f3.png"}));

    Sprite* s = Sprite::create();
    scene->add_child(s);
    s->run_action(repeat(make_action<Animate>(anim), 2));
    std::vector<float> widths;
    // Entry f - 1 holds the width seen after step f. 40 steps go past the end at 36, to see what
    // remains.
    for (int i = 0; i < 40; ++i) {
        step();
        widths.push_back(s->content_size().width);
    }
    // 6 frames each, twice over: frames 1-5, 6-11, 12-17, then again.
    for (int f : {1, 5}) EXPECT_EQ(widths[f - 1], 3) << "frame " << f;
    for (int f : {6, 11}) EXPECT_EQ(widths[f - 1], 4) << "frame " << f;
    for (int f : {12, 17}) EXPECT_EQ(widths[f - 1], 5) << "frame " << f;
    for (int f : {18, 23}) EXPECT_EQ(widths[f - 1], 3) << "frame " << f;
    // Step 36 ends the second round. The last image has to stay instead of flipping back to the
    // first.
    EXPECT_EQ(widths[35], 5);
    EXPECT_EQ(s->number_of_running_actions(), 0);
    EXPECT_EQ(s->texture(), anim.frames[2]);
}

TEST_F(AnimationTest, AnAnimationWithoutFramesNeverSpins) {
    Animation anim = Animation::from_files({"anim_none_1.png", "anim_none_2.png"}, 0.1f);
    EXPECT_TRUE(anim.frames.empty());
    Sprite* s = Sprite::create();
    scene->add_child(s);
    // Without frames the action has no length, so a repeat that tried to use up the frame's time
    // would never get done. Each round must cost a step, with a huge count as well as with no
    // count at all.
    s->run_action(repeat(make_action<Animate>(anim), 4294967295u));
    s->run_action(make_action<RepeatForever>(make_action<Animate>(anim)));
    frames(10);  // returns at all
    EXPECT_EQ(s->texture(), nullptr);
}

}  // namespace
}  // namespace vl::test
