/*
 * Runs the visual effects, the spoken cheers and the sound log in simulated time and compares the
 * outcome with hand-computed frame counts. Tests attach a node to the fixture's scene, start one
 * effect on it, move time on with step, frames or advance, and then read the node's scale,
 * texture, children or running actions. Sounds are checked through the records that the audio
 * instance keeps. Timing is counted at 60 frames a second, so a delay of 0.2 s is 12 steps.
 */
#include <algorithm>
#include <set>

#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "platform/services/random.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "tests/shell/shell_fixture.h"

using namespace vl;

namespace {

// Length of one step in seconds, used as slack where an effect may end a frame later than the
// exact sum of its parts.
constexpr double kFrame = 1.0 / 60;

// --- Particle ----------------------------------------------------------------

struct BurstCase {
    // Passed straight to Particle; the other three fields are what this choice must lead to.
    bool phase_complete;
    const char* sound;
    float scale;
    // Seconds the node stays on top of the duration given by its particle file.
    float keep_after_duration;
};

// The test framework finds this by argument type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.sound; }

class ParticleBurst : public ShellTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurst, WaitsBurstsWithItsSoundAndRemovesItself) {
    const BurstCase& c = GetParam();
    Node* parent = Node::create();
    scene->add_child(parent);
    const double t0 = now();
    Particle(parent, {120, 340}, 0.2f, c.phase_complete, 2);

    ASSERT_EQ(parent->children().size(), 1u);
    auto* p = dynamic_cast<ParticleSystem*>(parent->children().front());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->loaded()) << p->file_name();
    EXPECT_EQ(p->local_z_order(), 2);
    EXPECT_FLOAT_EQ(p->scale_x(), c.scale);
    // Read now, because the node will have removed itself by the end of the test. A negative
    // duration counts as zero: -1 with 2.0 to keep gives 2.0 s.
    const float keep = std::max(0.0f, p->duration()) + c.keep_after_duration;

    // Nothing is emitted, and nothing heard, until the delay is over.
    int burst_frame = 0;
    // Stops at the first frame showing any sign of the burst, be it a particle, a sound or an
    // active emitter, so an early one of any kind fails the check for frame 12. If none comes in
    // 30 frames, burst_frame stays 0.
    for (int f = 1; f <= 30 && !burst_frame; ++f) {
        step();
        if (p->particle_count() > 0 || !records("effect").empty() || p->is_active()) burst_frame = f;
    }
    EXPECT_EQ(burst_frame, 12) << "the burst should come 0.2 s after the call";
    EXPECT_TRUE(p->is_active());
    EXPECT_FLOAT_EQ(p->position().x, 120);
    EXPECT_FLOAT_EQ(p->position().y, 340);
    auto sounds = records("effect");
    ASSERT_EQ(sounds.size(), 1u) << "the sound comes with the burst";
    EXPECT_EQ(sounds[0].file, c.sound);
    EXPECT_FALSE(sounds[0].missing);
    EXPECT_NEAR(sounds[0].time - t0, 0.2, kFrame + 1e-6);
    // A slow emitter may need a frame or two for its first particle.
    frames(3);
    EXPECT_GT(p->particle_count(), 0);

    // Kept for the file's duration plus one or two seconds after the burst.
    const int keep_frames = int(keep * 60 + 0.5);
    // Three frames were already spent after the burst, and this stops two short of the end. With
    // keep at 1.5 s, 90 frames, the node must be there at frame 88 and gone at frame 91. From then
    // on only the parent is read, not p.
    frames(keep_frames - 3 - 2);
    EXPECT_EQ(parent->children().size(), 1u) << "removed too early";
    frames(3);
    EXPECT_TRUE(parent->children().empty()) << "still there " << keep << " s after the burst";
    // The removal itself must not request another sound.
    EXPECT_EQ(records("effect").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParticleBurst,
                         ::testing::Values(BurstCase{true, "View_Done_Particle.mp3", 1.0f, 1.0f},
                                           BurstCase{false, "tool_particle.mp3", 0.6f, 2.0f}),
                         [](const auto& info) { return info.param.phase_complete ? "PhaseComplete" : "Tool"; });

// --- Frame animations --------------------------------------------------------

class FrameAnimation : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A prefix of this test's own, so no earlier test's textures are cached under it.
        prefix = "FA_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_";
        // Parameterized test names contain slashes, which would turn the file name into a path
        // through missing directories.
        std::replace(prefix.begin(), prefix.end(), '/', '_');
        Assets::add_search_dir(dir);
        for (int i = 1; i <= 6; ++i) {
            // The width carries the frame number: frame 3 is 7 pixels wide, and watch() gets 3
            // back by subtracting 4.
            Image img(4 + i, 4);
            img.fill({uint8_t(40 * i), 0, 0, 255});
            ASSERT_TRUE(img.save_png(dir + "/" + prefix + std::to_string(i) + ".png"));
        }
        sprite = Sprite::create();
        scene->add_child(sprite);
    }

    // The frame numbers the sprite showed, in order, over `seconds`.
    std::vector<int> watch(double seconds) {
        std::vector<int> shown;
        const Texture* last = sprite->texture();
        for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
            step();
            const Texture* t = sprite->texture();
            // Only a change of texture is recorded, so a frame held for several steps counts once.
            // The same frame twice in a row would also count once, and a cleared texture is not
            // recorded.
            if (t != last && t) shown.push_back(t->width() - 4);
            last = t;
        }
        return shown;
    }
    // Frames until the sprite has no action left (-1: still running after the limit).
    int frames_until_idle(int limit) {
        // Checks before stepping, so a sprite that is already idle gives 0.
        for (int f = 0; f <= limit; ++f) {
            if (sprite->number_of_running_actions() == 0) return f;
            step();
        }
        return -1;
    }

    std::string prefix;
    Sprite* sprite = nullptr;
};

TEST_F(FrameAnimation, ShowsOnlyTheFramesThatExist) {
    // Asks for frames 1 to 9 while SetUp wrote only 1 to 6. The extra 0.5 s of watching would
    // reveal a frame shown after the end.
    Frame_Animation_WO_SOUND(sprite, 0.1f, 1, 9, prefix, 1, 0.1f);
    EXPECT_EQ(watch(0.1 + 0.6 + 0.5), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(sprite->number_of_running_actions(), 0);
    EXPECT_TRUE(records("effect").empty());
}

TEST_F(FrameAnimation, ReverseRunsFromTheLastFrameDown) {
    Reverse_Frame_Animation(sprite, 0.1f, 1, 9, prefix, 2, 0.1f);
    EXPECT_EQ(watch(0.1 + 1.2 + 0.5), (std::vector<int>{6, 5, 4, 3, 2, 1, 6, 5, 4, 3, 2, 1}));
}

TEST_F(FrameAnimation, TakesItsDelayPlusTheFramesItHas) {
    // 0.25 s delay, then 2 x 6 existing frames of 0.1 s: 1.45 s = 87 frames.
    Frame_Animation_WO_SOUND(sprite, 0.25f, 1, 9, prefix, 2, 0.1f);
    // The delay is 15 frames and each of the 12 pictures lasts 6, so 15 + 72 = 87.
    int idle = frames_until_idle(300);
    EXPECT_NEAR(idle, 87, 1);
}

TEST_F(FrameAnimation, WithNoFileAtAllOnlyTheDelayRuns) {
    for (int repeat : {3, -1}) {
        SCOPED_TRACE(repeat);
        // A failed EXPECT does not leave the loop, so actions left by the first value are cleared
        // before the second is tried.
        sprite->stop_all_actions();
        Frame_Animation_WO_SOUND(sprite, 0.25f, 1, 9, "FA_nothing_here_", repeat, 0.1f);
        // Without end would keep the sprite busy for ever; it ends with the delay.
        int idle = frames_until_idle(600);
        EXPECT_NEAR(idle, 15, 1);
        EXPECT_EQ(sprite->texture(), nullptr);
        // Starts only after the forward call has gone idle, so the count covers this call's own
        // delay of 15 frames.
        Reverse_Frame_Animation(sprite, 0.25f, 1, 9, "FA_nothing_here_", repeat, 0.1f);
        EXPECT_NEAR(frames_until_idle(600), 15, 1);
    }
}

// --- Scale effects -----------------------------------------------------------

TEST_F(ShellTest, ScaleInOutPulsesDownAndBackThenStops) {
    Node* n = Node::create();
    n->set_scale(0.6f, 0.8f);
    scene->add_child(n);
    Scale_In_out(n, 0.2f, 2);
    // Half a pulse takes 0.3 s and takes 0.1 off each axis. The unequal start scales tell this
    // from a multiplication: 0.6 becomes 0.5 and 0.8 becomes 0.7.
    advance(0.2 + 0.3);
    EXPECT_NEAR(n->scale_x(), 0.5f, 1e-4);
    EXPECT_NEAR(n->scale_y(), 0.7f, 1e-4);
    advance(0.3);
    EXPECT_NEAR(n->scale_x(), 0.6f, 1e-4);
    EXPECT_NEAR(n->scale_y(), 0.8f, 1e-4);
    // The second pulse takes 0.6 s; the two extra frames let the action finish.
    advance(0.6 + 2 * kFrame);
    EXPECT_EQ(n->number_of_running_actions(), 0);
    EXPECT_NEAR(n->scale_x(), 0.6f, 1e-4);
}

TEST_F(ShellTest, JellyWobblesOppositeWaysAndWaitsTheDelayAgain) {
    Node* n = Node::create();
    n->set_scale(0.6f, 0.8f);
    scene->add_child(n);
    Jelly_effect(n, 0.2f, 1);
    // One wobble lasts 1 s; at its middle x has lost 0.1 and y has gained 0.1.
    advance(0.2 + 0.5);
    EXPECT_NEAR(n->scale_x(), 0.5f, 1e-4);
    EXPECT_NEAR(n->scale_y(), 0.9f, 1e-4);
    advance(0.5);
    EXPECT_NEAR(n->scale_x(), 0.6f, 1e-4);
    // The closing delay keeps the effect running for another 0.2 s.
    advance(0.1);
    EXPECT_EQ(n->number_of_running_actions(), 1);
    advance(0.1 + 2 * kFrame);
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

TEST_F(ShellTest, JellyWithoutEndKeepsWobbling) {
    Node* n = Node::create();
    n->set_scale(1.0f);
    scene->add_child(n);
    Jelly_effect(n, 0.0f, -1);
    advance(60.5);  // 60 wobbles and half a one
    // An endless effect still counts as a single action on the node.
    EXPECT_EQ(n->number_of_running_actions(), 1);
    EXPECT_NEAR(n->scale_x(), 0.9f, 0.01);
    EXPECT_NEAR(n->scale_y(), 1.1f, 0.01);
}

// --- Appriciation ------------------------------------------------------------

TEST_F(ShellTest, AppriciationPlaysOneCheerPerCallDrawnFromTheSeededSource) {
    // The order matters: the test picks from this list by index, so moving an entry breaks the
    // match with Appriciation().
    static const std::vector<std::string> kCheers = {"Appriciation_Well_Done.mp3", "Appriciation_Superb.mp3",
                                                     "Appriciation_perfect.mp3", "Appriciation_good_job.mp3",
                                                     "Appriciation_fantastic.mp3"};
    auto run = [](int calls) {
        // Clearing and seeding give each run the same start, which lets two runs be compared. A
        // short log also keeps the count below exact, since a long one drops old entries.
        Audio::instance().clear_records();
        random_seed(2024);
        std::vector<std::string> played;
        for (int i = 0; i < calls; ++i) {
            size_t before = Audio::instance().records().size();
            Appriciation();
            EXPECT_EQ(Audio::instance().records().size(), before + 1) << "call " << i;
            played.push_back(Audio::instance().records().back().file);
        }
        return played;
    };
    const int calls = 40;
    auto played = run(calls);

    random_seed(2024);
    std::vector<std::string> expected;
    // Matches only if each call takes exactly one number from the source; one extra draw would
    // shift all later cheers.
    for (int i = 0; i < calls; ++i) expected.push_back(kCheers[random_u32() % 5]);
    EXPECT_EQ(played, expected);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 5u);
    EXPECT_EQ(run(calls), played) << "the same seed repeats the cheers";
    for (const auto& r : records("effect")) EXPECT_FALSE(r.missing) << r.file;
}

}  // namespace

// A long run keeps only the latest sound requests, in order, so the record
// stops growing while a playthrough's own still count in full.
TEST_F(ShellTest, SoundRecordsKeepTheLatestOfALongRun) {
    auto& audio = vl::Audio::instance();
    const size_t kept = vl::Audio::kKeptRecords;
    // Numbered names make the last request recognizable: if 100 were kept, it would be n499.mp3.
    for (size_t i = 0; i < 5 * kept; ++i) audio.play_effect("n" + std::to_string(i) + ".mp3");
    const auto& r = audio.records();
    EXPECT_GE(r.size(), kept);
    // The upper bound leaves room for trimming in batches rather than on each request.
    EXPECT_LE(r.size(), 2 * kept);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.back().file, "n" + std::to_string(5 * kept - 1) + ".mp3");
    // Strictly rising ids show that trimming neither reorders nor duplicates entries.
    for (size_t i = 1; i < r.size(); ++i) ASSERT_LT(r[i - 1].id, r[i].id);
}
