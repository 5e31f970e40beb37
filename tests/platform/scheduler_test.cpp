/*
 * Pins down when scheduled callbacks run, counted in frames of 1/60 s. Each test schedules on
 * nodes of the fixture's scene, advances it with frames() and compares the frame numbers or call
 * counts with the delays asked for. Names act as keys on a node: they replace, query and cancel a
 * schedule. The later tests cover pausing, nodes outside the scene, and callbacks that change the
 * scene while they run.
 */
#include "fixture.h"

namespace vl::test {
namespace {

using SchedulerTest = PlatformTest;

class Ticker : public Node {
public:
    void update(float dt) override {
        ++ticks;
        total += dt;
    }
    int ticks = 0;
    double total = 0;
};

TEST_F(SchedulerTest, OneShotLandsOnTheFrameOfItsDelay) {
    struct Case {
        float delay;
        int frame;
    };
    // A delay of zero fires on the next frame, not inside the call. Otherwise the frame is the
    // delay times 60, so 0.1 s gives 6 and 2.5 s gives 150.
    const Case cases[] = {{0.0f, 1}, {1.0f / 60, 1}, {0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {2.5f, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay);
        Node* n = add_node();
        std::vector<int> fired;
        int start = frame;
        n->schedule_once([&](float) { fired.push_back(frame - start); }, c.delay, "once");
        EXPECT_TRUE(n->is_scheduled("once"));
        // The 30 extra frames would reveal a second call or a late one.
        frames(c.frame + 30);
        EXPECT_EQ(fired, std::vector<int>{c.frame});
        EXPECT_FALSE(n->is_scheduled("once"));
        n->remove_from_parent();
    }
}

TEST_F(SchedulerTest, RepeatingScheduleKeepsIntervalFirstDelayAndCount) {
    struct Case {
        float interval;
        unsigned repeat;
        float first_delay;
        std::vector<int> frames;
    };
    // A first delay of zero means waiting one interval: 0.5 s first fires at frame 30. In the last
    // row 0.05 s gives frame 3, and an interval of zero then fires on each of the next four
    // frames.
    const Case cases[] = {
        // repeat + 1 calls in all
        {0.1f, 2, 0.3f, {18, 24, 30}},
        {0.5f, 0, 0.0f, {30}},
        {0.25f, 3, 0.0f, {15, 30, 45, 60}},
        {0.0f, 4, 0.05f, {3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat);
        Node* n = add_node();
        std::vector<int> fired;
        int start = frame;
        n->schedule([&](float) { fired.push_back(frame - start); }, c.interval, c.repeat,
                    c.first_delay, "tick");
        frames(120);
        EXPECT_EQ(fired, c.frames);
        n->remove_from_parent();
    }
}

TEST_F(SchedulerTest, ForeverAndEveryFrame) {
    Node* n = add_node();
    int slow = 0, every = 0;
    n->schedule([&](float) { ++slow; }, 0.8f, Node::repeat_forever, 0.5f, "slow");
    n->schedule([&](float) { ++every; }, 0, Node::repeat_forever, 0, "every");
    frames(600);  // 10 s: 0.5, 1.3, ..., 9.3
    // From 0.5 s to 9.3 s there are 11 steps of 0.8 s, hence 12 calls; the next would fall at 10.1
    // s, past the end.
    EXPECT_EQ(slow, 12);
    EXPECT_EQ(every, 600);
    EXPECT_TRUE(n->is_scheduled("slow"));
}

TEST_F(SchedulerTest, UnscheduleFromOutsideAndFromItsOwnCall) {
    Node* n = add_node();
    int a = 0, b = 0, c = 0;
    n->schedule([&](float) { ++a; }, 0.1f, Node::repeat_forever, 0, "a");
    n->schedule([&](float) {
        if (++b == 2) n->unschedule("b");
    }, 0.1f, Node::repeat_forever, 0, "b");
    n->schedule_once([&](float) { ++c; }, 0.2f, "c");
    n->schedule_once([&](float) { c += 10; }, 0.3f, "c");  // replaces the first
    // Twelve frames are 0.2 s, enough for exactly two calls of "a" at frames 6 and 12 before it is
    // cancelled.
    frames(12);
    n->unschedule("a");
    frames(48);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // Had both schedules named "c" survived, the sum would be 11.
    EXPECT_EQ(c, 10);
    EXPECT_FALSE(n->is_scheduled("a"));
    EXPECT_FALSE(n->is_scheduled("b"));
}

TEST_F(SchedulerTest, UpdateRunsEachFrameWithItsTime) {
    auto* t = make_node<Ticker>();
    scene->add_child(t);
    t->schedule_update();
    t->schedule_update();  // once only
    frames(30);
    // A second registration would have doubled this to 60.
    EXPECT_EQ(t->ticks, 30);
    EXPECT_NEAR(t->total, 0.5, 1e-5);
    t->unschedule_update();
    frames(10);
    EXPECT_EQ(t->ticks, 30);
}

TEST_F(SchedulerTest, PauseHoldsTimeAndResumeCarriesOn) {
    auto* t = make_node<Ticker>();
    scene->add_child(t);
    t->schedule_update();
    std::vector<int> fired;
    // The one-shot stores the frame as a positive number and the repeating one as a negative, so a
    // single list shows both who fired and in what order.
    t->schedule_once([&](float) { fired.push_back(frame); }, 0.5f, "once");
    t->schedule([&](float) { fired.push_back(-frame); }, 0.25f, 1, 0.25f, "rep");
    frames(10);
    t->pause();
    frames(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(t->ticks, 10);
    t->resume();
    frames(40);
    // 0.25 s of running time is frame 15 + 100 held; 0.5 s is frame 130,
    // where the earlier schedule goes first.
    EXPECT_EQ(fired, (std::vector<int>{-115, 130, -130}));
    EXPECT_EQ(t->ticks, 50);
}

TEST_F(SchedulerTest, SchedulesWaitForTheNodeToEnterAndEndWithCleanup) {
    // The Ref keeps the node alive while it has no parent, so it can still be queried after its
    // removal.
    Ref<Node> n(Node::create());
    int calls = 0;
    n->schedule_once([&](float) { ++calls; }, 0.1f, "once");
    frames(30);
    EXPECT_EQ(calls, 0);
    scene->add_child(n.get());
    // The 30 frames outside the scene did not count towards the delay; the full 0.1 s, or 6
    // frames, runs from here.
    frames(6);
    EXPECT_EQ(calls, 1);
    n->schedule([&](float) { ++calls; }, 0, Node::repeat_forever, 0, "every");
    n->remove_from_parent(true);
    frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->is_scheduled("every"));
}

TEST_F(SchedulerTest, ACallbackSchedulingAndRemovingNodes) {
    Node* a = add_node();
    Node* b = add_node();
    int b_calls = 0, late = 0;
    // Runs in the middle of the scheduler's pass. It removes a node whose callback is still due in
    // this frame, then adds a schedule to its own node and removes that too, so "late" must not
    // fire.
    a->schedule_once([&](float) {
        b->remove_from_parent();
        a->schedule_once([&](float) { ++late; }, 0, "late");
        a->remove_from_parent();
    }, 0.1f, "go");
    b->schedule([&](float) { ++b_calls; }, 0, Node::repeat_forever, 0, "b");
    frames(30);
    EXPECT_EQ(b_calls, 5);  // frame 6's call comes after a's in that frame
    EXPECT_EQ(late, 0);
}

}  // namespace
}  // namespace vl::test
