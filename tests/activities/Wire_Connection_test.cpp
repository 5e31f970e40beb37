// The wire repair alone, pushed over the title screen as the exterior scene
// pushes it: wrong ends, a whole wire taken again, the pop and how it leaves.
#include <gtest/gtest.h>

#include <string>

#include "activities/ground/Wire_Connection.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/particle_system.h"
#include "platform/services/audio.h"
#include "shell/Globals.h"
#include "tests/play/outdoor_cleaning_view_steps.h"
#include "tests/play/play_helper.h"

namespace {

using namespace vl;
using play::centre;
using play::count_effect;
using play::drawn;
using play::find_shown;

const char* const kSparks[4] = {"", "Blue_Wire_Particle.plist", "Red_Wire_Particle.plist", "Green_Wire_Particle.plist"};

std::string piece(const char* side, int k) { return std::string("WC_") + side + "_Wire_" + std::to_string(k) + ".png"; }

bool sparks_on(int k) {
    for (Node* n : play::find_pictures(kSparks[k]))
        if (static_cast<ParticleSystem*>(n)->is_active()) return true;
    return false;
}

// The crackle of the latest hold: started looping, and stopped since?
struct Crackle {
    bool started = false, stopped = false;
};
Crackle crackle() {
    Crackle c;
    unsigned id = 0;
    for (auto& r : Audio::instance().records()) {
        if (r.op == "effect" && r.file == "wire_broken.mp3" && r.loop) id = r.id, c.started = true, c.stopped = false;
        if (r.op == "stop" && id && r.id == id) c.stopped = true;
    }
    return c;
}

double third_join() {
    int n = 0;
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == "Join_wire.mp3" && ++n == 3) return r.time;
    return -1;
}

class Wire_Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play::first_game_in_process());
        g_ = std::make_unique<play::Game>();
        ASSERT_TRUE(g_->wait_for_scene("MainScreen", 15));
        Director::instance().push_scene(Wire_Connection::createScene());
        ASSERT_TRUE(g_->wait_for_scene("Wire_Connection", 2)) << running_scene_name();
    }

    // Finger down on `from`, along to `to`; lifted unless told otherwise.
    void drag(const std::string& from, const std::string& to, bool lift = true) {
        Node* a = find_shown(from);
        Node* b = find_shown(to);
        ASSERT_TRUE(a && b) << from << " " << to;
        ASSERT_TRUE(g_->wait_until([] { return play::input_on(); }, 1));
        g_->press(centre(a));
        g_->glide(centre(a), centre(b), 0.3);
        if (lift) g_->release(centre(b));
        at_ = centre(b);
    }
    void join(int k) { ASSERT_NO_FATAL_FAILURE(drag(piece("Left", k), piece("Right", k))); }

    std::unique_ptr<play::Game> g_;
    Vec2 at_;
};

struct Wrong_Pair {
    const char* name;
    const char* from_side;
    int from;
    const char* to_side;
    int to;
};
const Wrong_Pair kWrong[] = {
    {"left_1_on_right_2", "Left", 1, "Right", 2},
    {"left_3_on_right_1", "Left", 3, "Right", 1},
    {"right_2_on_right_1", "Right", 2, "Right", 1},
    {"left_2_on_left_3", "Left", 2, "Left", 3},
};

void PrintTo(const Wrong_Pair& c, std::ostream* os) { *os << c.name; }

class Wrong_End : public Wire_Test, public ::testing::WithParamInterface<Wrong_Pair> {};

TEST_P(Wrong_End, JoinsNothingAndTheReleaseStopsSparksAndSound) {
    const Wrong_Pair& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(drag(piece(c.from_side, c.from), piece(c.to_side, c.to), false));
    EXPECT_TRUE(sparks_on(c.from));
    EXPECT_TRUE(crackle().started);
    EXPECT_FALSE(crackle().stopped);
    g_->release(at_);
    EXPECT_FALSE(sparks_on(c.from));
    EXPECT_TRUE(crackle().stopped);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(drawn(find_shown(piece("Full", k)))) << k;
    EXPECT_EQ(count_effect("Join_wire.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Wrong_End, ::testing::ValuesIn(kWrong),
                         [](const auto& info) { return std::string(info.param.name); });

// When the effects were last all stopped (-1: never).
double last_stop_all() {
    double t = -1;
    for (auto& r : Audio::instance().records())
        if (r.op == "stop_all") t = r.time;
    return t;
}

// A release stops every effect; a join must not cut its own sound and cheer,
// played in the same moment.
TEST_F(Wire_Test, AReleaseStopsAllEffectsAJoinKeepsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(join(1));
    ASSERT_GT(exterior::effect_time("Join_wire.mp3"), 0);
    EXPECT_LT(last_stop_all(), exterior::effect_time("Join_wire.mp3"));
    ASSERT_NO_FATAL_FAILURE(drag(piece("Left", 2), piece("Right", 1), false));
    const double held = Director::instance().time();
    EXPECT_LT(last_stop_all(), held);
    g_->release(at_);
    EXPECT_GE(last_stop_all(), held);
    EXPECT_TRUE(crackle().stopped);
}

TEST_F(Wire_Test, AWholeWireIsNotJoinedAgain) {
    ASSERT_NO_FATAL_FAILURE(join(1));
    EXPECT_TRUE(drawn(find_shown(piece("Full", 1))));
    EXPECT_EQ(find_shown(piece("Left", 1)), nullptr);
    // Its right end still answers, with sparks and crackle, but joins nothing.
    Node* gone = play::find_pictures(piece("Left", 1)).front();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(g_->wait_until([] { return play::input_on(); }, 1));
        Vec2 from = centre(find_shown(piece("Right", 1)));
        g_->press(from);
        g_->glide(from, centre(gone), 0.3);
        EXPECT_TRUE(sparks_on(1));
        EXPECT_TRUE(crackle().started && !crackle().stopped);
        g_->release(centre(gone));
        EXPECT_EQ(count_effect("Join_wire.mp3"), 1 + 2 * round);
        if (round == 0) {
            ASSERT_NO_FATAL_FAILURE(join(2));
            ASSERT_NO_FATAL_FAILURE(join(3));
        }
    }
    // The end comes once: one burst, one pop.
    ASSERT_TRUE(g_->wait_for_scene("MainScreen", 4)) << running_scene_name();
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(Director::instance().stack_depth(), 1u);
}

TEST_F(Wire_Test, PopsThreeSecondsAfterTheThirdJoin) {
    for (int k = 1; k <= 3; ++k) ASSERT_NO_FATAL_FAILURE(join(k));
    ASSERT_GT(third_join(), 0);
    ASSERT_TRUE(g_->wait_until([] { return running_scene_name() == "MainScreen"; }, 4)) << running_scene_name();
    // To the frame: the pop itself takes effect at the start of the next one.
    EXPECT_NEAR(Director::instance().time() - third_join(), 3.0, 2.5 / 60);
    EXPECT_TRUE(play::input_on());
}

// The exit popup opened over the finished repair holds the pop until it
// closes; otherwise the scene beneath would come back under a popup that
// is gone, with PopupOpen still set.
TEST_F(Wire_Test, ThePopWaitsForAnOpenPopup) {
    for (int k = 1; k <= 3; ++k) ASSERT_NO_FATAL_FAILURE(join(k));
    g_->driver().advance(1.5);
    g_->driver().back();
    ASSERT_TRUE(g_->wait_until([] { return PopupOpen && find_shown("BT_NO.png"); }, 1));
    g_->driver().advance(3);
    EXPECT_EQ(running_scene_name(), "Wire_Connection");
    Node* no = find_shown("BT_NO.png");
    ASSERT_TRUE(g_->wait_until([&] { return !play::busy(no->parent()) && !play::busy(no); }, 2));
    g_->driver().tap(centre(no));
    ASSERT_TRUE(g_->wait_until([] { return running_scene_name() == "MainScreen"; }, 3)) << running_scene_name();
    EXPECT_FALSE(PopupOpen);
}

// A right end held when the scene pops, or let go just before (its 0.1 s
// input hold then outlives the scene): nothing keeps running, input is on.
struct Leave_Case {
    const char* name;
    bool held;
};
const Leave_Case kLeave[] = {{"held_through_the_pop", true}, {"let_go_just_before", false}};

void PrintTo(const Leave_Case& c, std::ostream* os) { *os << c.name; }

class Leave_With_End : public Wire_Test, public ::testing::WithParamInterface<Leave_Case> {};

TEST_P(Leave_With_End, LeavesNothingRunning) {
    for (int k = 1; k <= 3; ++k) ASSERT_NO_FATAL_FAILURE(join(k));
    const double pop = third_join() + 3.0;
    g_->driver().advance(pop - 0.5 - Director::instance().time());
    Vec2 end = centre(find_shown(piece("Right", 2)));
    g_->press(end);
    g_->glide(end, end + Vec2{-60, 0}, 0.2);
    ASSERT_TRUE(crackle().started && !crackle().stopped);
    if (!GetParam().held) {
        g_->driver().advance(pop - 2.0 / 60 - Director::instance().time());
        g_->release(end + Vec2{-60, 0});
        EXPECT_FALSE(play::input_on());
    }
    ASSERT_TRUE(g_->wait_until([] { return running_scene_name() == "MainScreen"; }, 1)) << running_scene_name();
    EXPECT_TRUE(crackle().stopped);
    EXPECT_TRUE(play::input_on());
    g_->driver().advance(1);
    EXPECT_TRUE(play::input_on());
    if (GetParam().held) g_->release(end + Vec2{-60, 0});
}

INSTANTIATE_TEST_SUITE_P(Ends, Leave_With_End, ::testing::ValuesIn(kLeave),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
