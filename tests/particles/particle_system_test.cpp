/*
 * Drives ParticleSystem through its public calls and checks emission counts, lifetimes, positions
 * and the vertices that reach the renderer. Most tests start from the key map of still(), change a
 * few entries and pass it to make(), which writes a plist into a folder on the asset path and
 * loads it by name. run() then advances time in fixed steps, and draw() visits the node once with
 * a RecordingRenderer that keeps the batch. The folder is shared by the whole suite, so writing a
 * name again replaces the earlier file, while the random seed is set afresh before each test.
 */
#include "platform/scene/particle_system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/core/object.h"
#include "platform/render/render_context.h"
#include "platform/services/assets.h"
#include "platform/services/plist.h"
#include "platform/services/random.h"
#include "tests/common/temp_dir.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Keeps every quad it is given, in target pixels (identity view in these tests).
class RecordingRenderer : public Renderer {
public:
    int width() const override { return 640; }
    int height() const override { return 1136; }
    void begin_frame(Color4) override {}
    void draw_triangles(const Texture* tex, const Vertex* v, int nv, const int*, int ni,
                        BlendFunc blend) override {
        // The call count adds up over the recorder's life, but the other fields hold the latest
        // batch only. The vertices are copied so that a test can read them after the caller's
        // buffer is gone.
        ++calls;
        last_tex = tex;
        last_blend = blend;
        verts.assign(v, v + nv);
        // Just the number of indices is kept, so these tests check the size of the index list and
        // not its contents.
        indices = ni;
    }
    void set_clip(const ClipRect*) override {}
    void end_frame() override {}

    int calls = 0;
    int indices = 0;
    const Texture* last_tex = nullptr;
    BlendFunc last_blend;
    std::vector<Vertex> verts;
};

// Particle files are written into a private folder on the asset path.
class Particles : public testing::Test {
protected:
    // The search folder is registered once and dot.png must be in it before the first test,
    // because the keys of still() name that picture.
    static void SetUpTestSuite() {
        tmp_ = std::make_unique<vl::test::Temp_Dir>("velorin-particles");
        dir_ = tmp_->path();
        Assets::add_search_dir(dir_.string());
        Image dot(4, 4);
        dot.fill({255, 255, 255, 255});
        ASSERT_TRUE(dot.save_png((dir_ / "dot.png").string()));
    }
    static void TearDownTestSuite() {
        tmp_.reset();
    }
    // A fixed seed makes the variance draws repeat, so checks with a tolerance give the same
    // answer on every run.
    void SetUp() override { random_seed(1234); }
    void TearDown() override { AutoreleasePool::drain(); }

    using Keys = std::map<std::string, std::string>;

    // A still emitter: no motion, 1 s lives, 100 particles, drawn with dot.png.
    static Keys still() {
        // Values are strings exactly as they go into the file, so a test can put in "nan" or
        // "1e12". The rate is pool over lifespan, 100 / 1 = 100 births per second. A duration of
        // -1 never ends, and a finish size of -1 keeps the start size instead of shrinking towards
        // a negative one.
        return {{"emitterType", "0"},      {"maxParticles", "100"},     {"duration", "-1"},
                {"particleLifespan", "1"}, {"startParticleSize", "10"}, {"finishParticleSize", "-1"},
                {"startColorAlpha", "1"},  {"finishColorAlpha", "1"},   {"textureFileName", "dot.png"}};
    }

    // Values go in without XML escaping, so they must not contain an ampersand or an opening angle
    // bracket; base64 text has neither. The map is sorted by key, so entries come out in
    // alphabetical order whatever order a test set them in.
    static std::string xml(const Keys& keys) {
        std::ostringstream o;
        o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (auto& [k, v] : keys) {
            // A further text key has to be listed here. Otherwise it would be written as a real,
            // and a real that does not parse makes the whole file fail to load, as the text_number
            // case shows.
            bool text = k == "textureFileName" || k == "textureImageData";
            o << "<key>" << k << "</key>" << (text ? "<string>" : "<real>") << v
              << (text ? "</string>" : "</real>") << "\n";
        }
        o << "</dict></plist>\n";
        return o.str();
    }

    static std::string write(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before create() opens it. The bare name is returned, not the path, because loading goes
        // through the asset search.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return name;
    }

    // Retained so the pool drain in TearDown is the only cleanup.
    Ref<ParticleSystem> make(const Keys& keys, const std::string& name = "test.plist") {
        Ref<ParticleSystem> ps(ParticleSystem::create(write(name, xml(keys))));
        // An ASSERT cannot be used here, since it returns without a value and this function must
        // return one.
        EXPECT_TRUE(ps);
        return ps;
    }

    static void run(ParticleSystem* ps, float seconds, float step = 1.0f / 60) {
        // The small margin absorbs rounding in the summed time: five steps of 0.02 may add up to
        // just under 0.1, and a plain comparison would then run a sixth. A step is never
        // shortened, so a span that is no multiple of it overshoots by part of a step.
        for (float t = 0; t < seconds - 1e-6f; t += step) ps->update(step);
    }

    // Returns the recorder's running total, so the result is the number of batches of this one
    // visit only when the recorder is new.
    static int draw(ParticleSystem* ps, RecordingRenderer& r) {
        RenderContext ctx(&r, Affine::identity());
        ps->visit(ctx, Affine::identity(), 255);
        return r.calls;
    }

    static std::unique_ptr<vl::test::Temp_Dir> tmp_;  // one folder for the whole suite
    static fs::path dir_;
};
std::unique_ptr<vl::test::Temp_Dir> Particles::tmp_;
fs::path Particles::dir_;

TEST_F(Particles, MissingOrBrokenFileGivesAnInertSystem) {
    // Each text fails at a different point: cut off in mid value, no plist root, a key with no
    // value, and a value that is not a number.
    const std::pair<const char*, const char*> files[] = {
        {"truncated.plist", "<plist><dict><key>maxParticles</key><real>5"},
        {"wrong_root.plist", "<dict><key>maxParticles</key><real>5</real></dict>"},
        {"no_value.plist", "<plist><dict><key>maxParticles</key></dict></plist>"},
        {"text_number.plist",
         "<plist><dict><key>maxParticles</key><real>many</real></dict></plist>"},
    };
    // Neither of these is written: one simply does not exist, the other climbs out of the folder
    // with "..".
    std::vector<std::string> names = {"never_written.plist", "../escape.plist"};
    for (auto& [name, text] : files) names.push_back(write(name, text));

    for (const std::string& name : names) {
        Ref<ParticleSystem> ps(ParticleSystem::create(name));
        ASSERT_TRUE(ps) << name;
        EXPECT_FALSE(ps->loaded()) << name;
        EXPECT_FALSE(ps->is_active()) << name;
        // Reset switches a loaded system back on, so it is tried here to show that one without
        // data stays off.
        ps->reset_system();
        EXPECT_FALSE(ps->is_active()) << name;
        run(ps.get(), 1.0f);
        EXPECT_EQ(ps->particle_count(), 0) << name;
        // Even with a picture forced on it there is nothing to draw.
        ps->set_texture(TextureCache::instance().get("dot.png"));
        RecordingRenderer r;
        EXPECT_EQ(draw(ps.get(), r), 0) << name;
    }
}

TEST_F(Particles, BurstStopsAfterItsDurationAndParticlesDie) {
    Keys k = still();
    k["duration"] = "0.1";
    k["particleLifespan"] = "0.5";  // 100 / 0.5 = 200 per second
    auto ps = make(k);
    EXPECT_FLOAT_EQ(ps->emission_rate(), 200);
    EXPECT_TRUE(ps->is_active());
    EXPECT_FLOAT_EQ(ps->duration(), 0.1f);

    // Five steps reach the duration exactly. The count may be one off because births come from
    // accumulated fractions of a particle.
    run(ps.get(), 0.1f, 0.02f);
    EXPECT_FALSE(ps->is_active());
    EXPECT_NEAR(ps->particle_count(), 20, 1);  // 0.1 s at 200/s
    int after_burst = ps->particle_count();

    run(ps.get(), 0.2f, 0.02f);
    EXPECT_EQ(ps->particle_count(), after_burst);  // no more births, none dead yet

    // The clock stands at 0.3 s before this and at 0.62 s after it, just past the 0.1 + 0.5 = 0.6
    // s at which the last particle can die.
    run(ps.get(), 0.32f, 0.02f);  // the last were born by 0.1 s and live 0.5 s
    EXPECT_EQ(ps->particle_count(), 0);

    // One slow frame past the end emits only the part of it inside the duration.
    auto slow = make(k, "slow.plist");
    // Half a second at 200/s would be 100 births; cut to the 0.1 s duration it is 20.
    slow->update(0.5f);
    EXPECT_FALSE(slow->is_active());
    EXPECT_NEAR(slow->particle_count(), 20, 1);
}

TEST_F(Particles, EmissionRateAndPoolLimit) {
    Keys k = still();
    k["maxParticles"] = "10";
    k["particleLifespan"] = "2";
    auto ps = make(k);
    EXPECT_EQ(ps->total_particles(), 10);
    // 10 particles over 2 s of life gives 5 per second.
    EXPECT_FLOAT_EQ(ps->emission_rate(), 5);
    run(ps.get(), 1.0f, 0.1f);
    EXPECT_NEAR(ps->particle_count(), 5, 1);

    // A faster rate fills the pool and never passes it, not even later.
    ps->set_emission_rate(1000);
    // A single step asks for 1000 * 0.05 = 50 births while about 5 particles are alive, so only
    // the free places may be filled. Nothing has died yet at 1.05 s, which is why the count is
    // exactly 10.
    run(ps.get(), 0.05f, 0.05f);
    EXPECT_EQ(ps->particle_count(), 10);
    // Deaths now mix with births and the count can dip between steps, so only the upper bound is
    // checked.
    run(ps.get(), 5.0f, 0.1f);
    EXPECT_LE(ps->particle_count(), 10);

    // NaN and negative rates both become 0, which means no emission rather than a broken birth
    // counter.
    ps->set_emission_rate(std::nanf(""));
    EXPECT_EQ(ps->emission_rate(), 0);
    ps->set_emission_rate(-3);
    EXPECT_EQ(ps->emission_rate(), 0);
}

TEST_F(Particles, AbsurdNumbersAreGuarded) {
    // The extra keys are laid over still(); pool and rate are what the system must report after
    // loading them.
    struct Case {
        const char* what;
        Keys extra;
        int pool;
        float rate;
    };
    // With a life of 1 s the rate equals the pool, hence 100 in the motion and size cases.
    // Dividing 100 by a life of zero or NaN would give infinity or NaN, so those cases must report
    // a rate of 0 while keeping their pool of 100.
    const Case cases[] = {
        {"huge pool", {{"maxParticles", "1e12"}}, ParticleSystem::kMaxPool, 10000},
        {"negative pool", {{"maxParticles", "-50"}}, 0, 0},
        {"nan pool", {{"maxParticles", "nan"}}, 0, 0},
        {"zero life", {{"particleLifespan", "0"}}, 100, 0},
        {"nan life", {{"particleLifespan", "nan"}}, 100, 0},
        {"nan motion", {{"speed", "nan"}, {"gravityy", "inf"}, {"angle", "nan"}}, 100, 100},
        {"negative size", {{"startParticleSize", "-20"}, {"startParticleSizeVariance", "-5"}}, 100, 100},
    };
    for (const Case& c : cases) {
        Keys k = still();
        for (auto& [key, v] : c.extra) k[key] = v;
        auto ps = make(k);
        EXPECT_TRUE(ps->loaded()) << c.what;
        EXPECT_EQ(ps->total_particles(), c.pool) << c.what;
        EXPECT_FLOAT_EQ(ps->emission_rate(), c.rate) << c.what;
        run(ps.get(), 0.5f);
        EXPECT_LE(ps->particle_count(), c.pool) << c.what;
        for (int i = 0; i < ps->particle_count(); ++i) {
            Vec2 p = ps->particle_world_position(i);
            // ASSERT rather than EXPECT, so that one bad value ends the test instead of being
            // reported for thousands of particles.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        }
        RecordingRenderer r;
        draw(ps.get(), r);
        // Vertices are checked as well as positions, because a bad size could spoil the corners of
        // a quad whose centre is finite.
        for (const Vertex& v : r.verts) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.what;
    }

    Keys k = still();
    // A NaN duration must become 0 and not -1, or a damaged file would turn into an endless
    // emitter.
    k["duration"] = "nan";
    auto ps = make(k);
    EXPECT_EQ(ps->duration(), 0);
    // -7 is stored as -1, the one value that stands for endless.
    ps->set_duration(-7);
    EXPECT_EQ(ps->duration(), -1);
}

TEST_F(Particles, ResetStopAndEndless) {
    Keys k = still();
    k["duration"] = "0.2";
    auto ps = make(k);
    // Half a second is past the 0.2 s duration but within the 1 s life, so emission has ended
    // while particles are still alive. The reset below needs them to prove that it clears the
    // pool.
    run(ps.get(), 0.5f);
    EXPECT_FALSE(ps->is_active());
    ASSERT_GT(ps->particle_count(), 0);

    ps->reset_system();
    EXPECT_TRUE(ps->is_active());
    EXPECT_EQ(ps->particle_count(), 0);
    run(ps.get(), 0.1f);
    EXPECT_GT(ps->particle_count(), 0);
    run(ps.get(), 0.2f);
    EXPECT_FALSE(ps->is_active());  // the full duration again, counted from the reset

    // Stop: no more births, the living finish their lives.
    auto endless = make(still(), "endless.plist");
    EXPECT_FLOAT_EQ(endless->duration(), -1);
    // Thirty lifetimes show that the emitter does not run dry. The steady count is near 100, so
    // the bound of 50 leaves plenty of room.
    run(endless.get(), 30.0f, 0.1f);
    EXPECT_TRUE(endless->is_active());
    EXPECT_GT(endless->particle_count(), 50);
    endless->stop_system();
    EXPECT_FALSE(endless->is_active());
    int living = endless->particle_count();
    endless->update(0.1f);
    EXPECT_LE(endless->particle_count(), living);
    // 1.1 s is longer than one full life, so even the particle born last before the stop is gone.
    run(endless.get(), 1.1f, 0.1f);
    EXPECT_EQ(endless->particle_count(), 0);

    // Stopped at once and restarted later: the game's burst helper does this.
    endless->reset_system();
    // No update runs between the reset and the stop, so nothing can be born in between, and the
    // later updates must not emit either.
    endless->stop_system();
    run(endless.get(), 1.0f);
    EXPECT_EQ(endless->particle_count(), 0);
}

TEST_F(Particles, GravityPullsTheRightWay) {
    struct Case {
        float gx, gy;
        float flip;
        Vec2 expected_dir;
    };
    const Case cases[] = {
        {0, -100, 1, {0, -1}},
        {100, 0, 1, {1, 0}},
        {0, 100, 1, {0, 1}},
        {0, -100, -1, {0, 1}},  // a flipped file moves the other way up and down
    };
    for (const Case& c : cases) {
        // Each case has a single gravity axis with a pull of 100, so the other axis must stay at
        // zero.
        Keys k = still();
        k["gravityx"] = std::to_string(c.gx);
        k["gravityy"] = std::to_string(c.gy);
        k["yCoordFlipped"] = std::to_string(c.flip);
        k["particleLifespan"] = "10";
        k["maxParticles"] = "10";  // one per second
        auto ps = make(k);
        ps->set_position(200, 300);
        // At one per second this update adds up to exactly one birth. The newborn has age 0 and
        // has not moved, so its position can be compared exactly with the emitter's.
        ps->update(1.0f);  // the first particle is born at the emitter
        ASSERT_EQ(ps->particle_count(), 1);
        EXPECT_EQ(ps->particle_world_position(0), Vec2(200, 300));
        // Without the stop a second particle would be born during the next second, and index 0
        // would no longer be sure to mean this one.
        ps->stop_system();
        // Exact motion is 0.5 * 100 * 1 * 1 = 50. With steps of 0.01 s, changing the speed before
        // the position gives 50.5 and the other order 49.5, so the tolerance of 1.5 covers both.
        run(ps.get(), 1.0f, 0.01f);
        Vec2 moved = ps->particle_world_position(0) - Vec2(200, 300);
        // Half a second squared times the pull, give or take the step error.
        EXPECT_NEAR(moved.x, c.expected_dir.x * 50, 1.5) << c.gx << "," << c.gy;
        EXPECT_NEAR(moved.y, c.expected_dir.y * 50, 1.5) << c.gx << "," << c.gy;
    }
}

TEST_F(Particles, SpeedAndAngleSetTheDirection) {
    Keys k = still();
    k["speed"] = "100";
    k["angle"] = "90";  // straight up
    auto ps = make(k);
    run(ps.get(), 0.5f);
    ASSERT_GT(ps->particle_count(), 10);
    for (int i = 0; i < ps->particle_count(); ++i) {
        Vec2 o = ps->particle_offset(i);
        // The cosine of 90 degrees is not quite zero in floating point, which leaves a tiny
        // sideways drift.
        EXPECT_NEAR(o.x, 0, 1e-3);
        EXPECT_GE(o.y, 0);
        // The oldest particle has lived at most 0.5 s, so at speed 100 it is no further than 50
        // up; the rest is slack for rounding.
        EXPECT_LE(o.y, 50.5f);
    }
}

TEST_F(Particles, RadiusModeCirclesAtTheRadius) {
    Keys k = still();
    // Mode 1 places particles by angle and radius instead of by speed and gravity.
    k["emitterType"] = "1";
    k["maxRadius"] = "50";
    // A minimum radius of -1 keeps the start radius for the whole life, just as -1 does for the
    // finish size.
    k["minRadius"] = "-1";
    k["rotatePerSecond"] = "180";
    k["angleVariance"] = "180";
    k["sourcePositionVariancex"] = "30";  // does not move a circling particle off its circle
    auto ps = make(k);
    EXPECT_EQ(ps->emitter_mode(), ParticleSystem::EmitterMode::Radius);
    // About 70 particles are born with start angles spread over the full circle, so some must lie
    // beyond half the radius on either side.
    run(ps.get(), 0.7f);
    ASSERT_GT(ps->particle_count(), 30);
    float min_x = 1e9f, max_x = -1e9f;
    for (int i = 0; i < ps->particle_count(); ++i) {
        Vec2 o = ps->particle_offset(i);
        EXPECT_NEAR(o.length(), 50, 1e-2);
        min_x = std::min(min_x, o.x);
        max_x = std::max(max_x, o.x);
    }
    EXPECT_LT(min_x, -25);  // spread round the circle, not one point
    EXPECT_GT(max_x, 25);

    // Shrinking towards minRadius over the life.
    k["minRadius"] = "0";
    k["angleVariance"] = "0";
    // A pool of one with a life of 1 s gives one birth per second, so the 1 s update below makes
    // exactly one particle and the half second after it adds no other.
    k["maxParticles"] = "1";
    k["particleLifespan"] = "1";
    auto shrink = make(k, "shrink.plist");
    shrink->update(1.0f);  // born now, at age 0
    ASSERT_EQ(shrink->particle_count(), 1);
    EXPECT_NEAR(shrink->particle_offset(0).length(), 50, 1e-3);
    // Halfway through the life the radius is halfway from 50 to 0, so 25.
    run(shrink.get(), 0.5f, 0.05f);
    ASSERT_EQ(shrink->particle_count(), 1);
    EXPECT_NEAR(shrink->particle_offset(0).length(), 25, 0.5);
}

TEST_F(Particles, PositionTypesFollowTheRightNode) {
    using PT = ParticleSystem::PositionType;
    struct Case {
        PT type;
        bool move_parent;  // else the emitter moves
        bool follows;      // particles move along
    };
    // Free particles stay where they were born whatever moves. Relative ones move with the parent
    // but not with the emitter, and grouped ones move with both.
    const Case cases[] = {
        {PT::Free, false, false},    {PT::Free, true, false},
        {PT::Relative, false, false}, {PT::Relative, true, true},
        {PT::Grouped, false, true},   {PT::Grouped, true, true},
    };
    for (const Case& c : cases) {
        Ref<Node> parent(Node::create());
        parent->set_position(10, 20);
        auto ps = make(still());
        // The emitter joins its parent before it runs, so births already take the parent's place
        // into account: (10, 20) + (100, 100) = (110, 120).
        parent->add_child(ps.get());
        ps->set_position(100, 100);
        ps->set_position_type(c.type);
        EXPECT_EQ(ps->position_type(), c.type);
        run(ps.get(), 0.2f);
        ps->stop_system();
        ASSERT_GT(ps->particle_count(), 0);
        for (int i = 0; i < ps->particle_count(); ++i)
            ASSERT_EQ(ps->particle_world_position(i), Vec2(110, 120));

        // Either move shifts by 200 to the right, so followers are expected at x = 110 + 200 = 310
        // in both. No update runs afterwards; the new place must come from the node transforms at
        // the moment it is asked for, not from a simulation step.
        if (c.move_parent)
            parent->set_position(210, 20);
        else
            ps->set_position(300, 100);
        Vec2 expect = c.follows ? Vec2(310, 120) : Vec2(110, 120);
        for (int i = 0; i < ps->particle_count(); ++i) {
            Vec2 p = ps->particle_world_position(i);
            EXPECT_NEAR(p.x, expect.x, 1e-3) << int(c.type) << " parent " << c.move_parent;
            EXPECT_NEAR(p.y, expect.y, 1e-3);
        }
        // The drawing agrees with the reported positions.
        RecordingRenderer r;
        RenderContext ctx(&r, Affine::identity());
        // The visit starts at the parent so that its transform takes part in the drawing.
        parent->visit(ctx, Affine::identity(), 255);
        ASSERT_EQ(r.calls, 1);
        const Vertex* q = r.verts.data();
        // Corners 0 and 3 lie diagonally opposite, so their midpoint is the centre of the quad.
        // Comparing one quad is enough, as all particles of a still emitter share one place.
        EXPECT_NEAR((q[0].x + q[3].x) / 2, expect.x, 1e-3);
        EXPECT_NEAR((q[0].y + q[3].y) / 2, expect.y, 1e-3);
        parent->remove_all_children();
    }
}

TEST_F(Particles, DrawBuildsOneQuadPerParticle) {
    Keys k = still();
    // Start and finish colours are equal, so the colour read back does not depend on a particle's
    // age.
    k["startColorRed"] = "1";
    k["startColorGreen"] = "0.5";
    k["startColorBlue"] = "0";
    k["finishColorRed"] = "1";
    k["finishColorGreen"] = "0.5";
    k["finishColorBlue"] = "0";
    k["blendFuncSource"] = "770";
    k["blendFuncDestination"] = "1";
    auto ps = make(k);
    ps->set_position(100, 200);
    run(ps.get(), 0.2f);
    int n = ps->particle_count();
    ASSERT_GT(n, 0);

    RecordingRenderer r;
    ASSERT_EQ(draw(ps.get(), r), 1);  // one batch for all
    EXPECT_EQ(int(r.verts.size()), n * 4);
    // Each quad is two triangles, 4 corners and 6 indices.
    EXPECT_EQ(r.indices, n * 6);
    EXPECT_EQ(r.last_tex, ps->texture());
    EXPECT_TRUE(r.last_blend.additive());
    EXPECT_EQ(ps->blend_func(), (BlendFunc{770, 1}));
    const Vertex* q = r.verts.data();
    EXPECT_NEAR(q[1].x - q[0].x, 10, 1e-3);  // bl -> br: the start size
    EXPECT_NEAR(q[2].y - q[0].y, 10, 1e-3);  // bl -> tl
    // A channel of 0.5 becomes 127.5 and rounds up to 128.
    EXPECT_EQ(q[0].color, (Color4{255, 128, 0, 255}));

    // The node's scale, opacity and colour reach the quads.
    ps->set_scale(2);
    ps->set_opacity(128);
    ps->set_color({255, 0, 255});
    RecordingRenderer r2;
    draw(ps.get(), r2);
    q = r2.verts.data();
    EXPECT_NEAR(q[1].x - q[0].x, 20, 1e-3);
    // The node colour multiplies the particle's: green is 128 * 0 and blue 0 * 255, so only red is
    // left. Opacity 128 scales the full alpha of 255 to 128.
    EXPECT_EQ(q[0].color, (Color4{255, 0, 0, 128}));

    // A quarter turn of spin: the bottom edge then runs straight down.
    k["rotationStart"] = "90";
    // The end angle equals the start angle, so the spin is the same at every age.
    k["rotationEnd"] = "90";
    auto spun = make(k, "spun.plist");
    run(spun.get(), 0.1f);
    RecordingRenderer r3;
    draw(spun.get(), r3);
    ASSERT_FALSE(r3.verts.empty());
    EXPECT_NEAR(r3.verts[1].x - r3.verts[0].x, 0, 1e-3);
    // The bottom edge pointed right and now points down, so positive angles turn clockwise with y
    // upwards.
    EXPECT_NEAR(r3.verts[1].y - r3.verts[0].y, -10, 1e-3);

    // No picture, nothing drawn.
    ps->set_texture(nullptr);
    RecordingRenderer none;
    EXPECT_EQ(draw(ps.get(), none), 0);
}

TEST_F(Particles, SameSeedSameRun) {
    Keys k = still();
    k["speed"] = "100";
    k["speedVariance"] = "50";
    k["angleVariance"] = "180";
    k["particleLifespanVariance"] = "0.5";
    k["sourcePositionVariancex"] = "20";
    k["startColorVarianceRed"] = "0.5";
    auto runs = [&] {
        // The seed is set inside the lambda, ahead of both loading and running, so each call sees
        // the same random sequence. A draw made in between by other code would shift it and break
        // the comparison.
        random_seed(99);
        auto ps = make(k, "seeded.plist");
        run(ps.get(), 0.5f);
        std::vector<Vec2> out;
        for (int i = 0; i < ps->particle_count(); ++i) out.push_back(ps->particle_offset(i));
        return out;
    };
    std::vector<Vec2> a = runs(), b = runs();
    // Also guards the reads of a[0] and a[1] below.
    ASSERT_GT(a.size(), 10u);
    // Exact equality is right here: the same draws and the same steps must give identical floats,
    // with no tolerance.
    EXPECT_EQ(a, b);
    EXPECT_NE(a[0], a[1]);  // the variances do vary
}

// Test-side encoders for the embedded picture path.
std::string gzip(const std::string& in) {
    z_stream zs{};
    // 15 is the largest window, and adding 16 tells zlib to write a gzip header and trailer
    // instead of its own wrapper.
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound holds for finishing in a single deflate call. With a smaller buffer the call would
    // stop before Z_STREAM_END.
    std::string out(deflateBound(&zs, uLong(in.size())) + 64, '\0');
    // The cast is needed because next_in is not a pointer to const by default; deflate only reads
    // through it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case, so it is cut to the bytes really written.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Turns each three bytes into four characters of 6 bits, and pads the last group with "=" when one
// or two bytes are left over.
std::string base64(const std::string& in) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size and not i < size - 2, because the size is unsigned and the
    // subtraction would wrap round for inputs shorter than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        // The casts to uint8_t keep bytes above 127 from being sign-extended over the other two.
        uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8 | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += a[(v >> s) & 63];
        // 19 groups of four make lines of 76 characters, so the decoder under test has to skip
        // line breaks.
        if ((i / 3) % 19 == 18) out += '\n';  // files wrap their data
    }
    // One byte left: "M" gives "TQ==". The top index needs no mask, as a 24-bit value shifted by
    // 18 has only 6 bits.
    if (i + 1 == in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        out += a[v >> 18];
        out += a[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        // Two bytes left: "Ma" gives "TWE=".
        uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8;
        out += a[v >> 18];
        out += a[(v >> 12) & 63];
        out += a[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

TEST_F(Particles, EmbeddedPictureWhenTheFileIsMissing) {
    Image img(3, 2);
    img.fill({200, 10, 20, 255});
    // The picture gets a name that no plist mentions, so the system can reach it only through the
    // embedded copy.
    std::string png_path = (dir_ / "embedded_src.tmp").string();
    ASSERT_TRUE(img.save_png(png_path));
    std::ifstream in(png_path, std::ios::binary);
    // The extra parentheses keep the compiler from reading this line as a function declaration.
    std::string png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 8u);

    Keys k = still();
    k["textureFileName"] = "not_in_the_pack.png";
    k["textureImageData"] = base64(gzip(png));
    // Taken before the load, so the comparison below shows that looking for the absent file was
    // not counted as a miss.
    size_t misses = Assets::missing_count();
    auto ps = make(k, "embedded.plist");
    ASSERT_TRUE(ps->texture());
    EXPECT_EQ(ps->texture()->width(), 3);
    EXPECT_EQ(ps->texture()->height(), 2);
    EXPECT_EQ(ps->texture()->image().pixel(1, 1)[0], 200);
    EXPECT_EQ(Assets::missing_count(), misses);  // the picture was there after all
    run(ps.get(), 0.1f);
    RecordingRenderer r;
    EXPECT_EQ(draw(ps.get(), r), 1);
    // The second system from the same file shares the decoded picture.
    auto again = make(k, "embedded.plist");
    EXPECT_EQ(again->texture(), ps->texture());

    // Broken data: the system still loads and runs, but draws nothing.
    const std::string broken[] = {"!!!not base64!!!", base64("plain text, not gzip"),
                                  base64(gzip("gzip of something that is no picture")),
                                  base64(gzip(png).substr(0, 20))};
    // Systems from one file share their decoded picture, so every broken case gets a file name of
    // its own.
    int n = 0;
    for (const std::string& data : broken) {
        k["textureImageData"] = data;
        auto bad = make(k, "broken_embed_" + std::to_string(n++) + ".plist");
        EXPECT_TRUE(bad->loaded());
        EXPECT_FALSE(bad->texture()) << data;
        run(bad.get(), 0.1f);
        // The simulation does not depend on the picture, so particles are born even though none
        // can be drawn.
        EXPECT_GT(bad->particle_count(), 0);
        RecordingRenderer rb;
        EXPECT_EQ(draw(bad.get(), rb), 0);
    }
}

// A picture whose header declares a side beyond the limit is refused before
// it is decoded, embedded or loaded: the system loads and draws nothing.
// (8193 x 2 decodes in no time; the header is what counts.)
TEST_F(Particles, APictureDeclaredTooLargeIsRefusedBeforeDecoding) {
    // Leaves the PNG in the asset folder and also returns its bytes, so the same picture can be
    // tried by name and embedded.
    auto png_of = [&](int w, int h, const std::string& file) {
        Image img(w, h);
        img.fill({10, 200, 20, 255});
        EXPECT_TRUE(img.save_png((dir_ / file).string()));
        std::ifstream in(dir_ / file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Width and height are each one past the limit on their own, so a check of only one side would
    // be noticed.
    const std::string wide = png_of(Image::kMaxSide + 1, 2, "too_wide.png");
    const std::string tall = png_of(2, Image::kMaxSide + 1, "too_tall.png");
    const std::string edge = png_of(Image::kMaxSide, 2, "at_the_limit.png");
    int n = 0;
    for (const std::string* png : {&wide, &tall}) {
        Keys k = still();
        k["textureFileName"] = "not_in_the_pack.png";
        k["textureImageData"] = base64(gzip(*png));
        auto ps = make(k, "too_large_" + std::to_string(n++) + ".plist");
        EXPECT_TRUE(ps->loaded());
        EXPECT_FALSE(ps->texture());
        run(ps.get(), 0.1f);
        RecordingRenderer r;
        EXPECT_EQ(draw(ps.get(), r), 0);
    }
    for (const char* file : {"too_wide.png", "too_tall.png"}) {
        // These keys have no embedded data, so a refused file has nothing to fall back on.
        Keys k = still();
        k["textureFileName"] = file;
        auto ps = make(k, std::string(file) + ".plist");
        EXPECT_FALSE(ps->texture()) << file;
        EXPECT_FALSE(Image::load_file((dir_ / file).string())) << file;
    }
    Keys k = still();
    // A side of exactly kMaxSide is still accepted, both by name and when decoded from memory.
    k["textureFileName"] = "at_the_limit.png";
    auto ok = make(k, "at_the_limit.plist");
    ASSERT_TRUE(ok->texture());
    EXPECT_EQ(ok->texture()->width(), Image::kMaxSide);
    EXPECT_TRUE(Image::decode(edge.data(), edge.size()));
}

TEST_F(Particles, EveryPackFileEmits) {
    fs::path pack = VELORIN_ASSET_DIR;
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code a missing folder gives an empty range instead of an exception, so the
    // test is skipped rather than failing.
    for (auto& e : fs::directory_iterator(pack, ec))
        if (e.path().extension() == ".plist") names.push_back(e.path().filename().string());
    if (names.empty())
        GTEST_SKIP() << "no .plist in " << pack << "; build the velorin_assets target first";

    for (const std::string& name : names) {
        Ref<ParticleSystem> ps(ParticleSystem::create(name));
        ASSERT_TRUE(ps) << name;
        EXPECT_TRUE(ps->loaded()) << name;
        EXPECT_TRUE(ps->texture()) << name << ": no picture";
        EXPECT_GT(ps->total_particles(), 0) << name;
        // A duration of 0 is ruled out because such an effect would stop before emitting anything.
        EXPECT_TRUE(ps->duration() == -1 || ps->duration() > 0) << name;
        ps->reset_system();
        ps->set_position(320, 568);
        // Slow emitters (a few per second) need a moment for the first birth.
        for (int frame = 0; frame < 120 && ps->particle_count() == 0; ++frame) ps->update(1.0f / 60);
        EXPECT_GT(ps->particle_count(), 0) << name << " emitted nothing in 2 s";
        RecordingRenderer r;
        EXPECT_EQ(draw(ps.get(), r), ps->texture() ? 1 : 0) << name;

        // Where the pack embeds its picture too, that copy must decode on its own.
        PlistLoad doc = plist_read_file((pack / name).string());
        ASSERT_TRUE(doc) << doc.error;
        if (doc.dict->string_or("textureImageData", "").empty()) continue;
        // A copy is edited, so the parsed document stays as it was read.
        PlistValue d = *doc.dict;
        // Keys and items run in parallel, so the index of a key is also that of its value.
        // Pointing the name at an absent file forces the embedded copy to be used.
        for (size_t i = 0; i < d.keys.size(); ++i)
            if (d.keys[i] == "textureFileName") d.items[i].text = "absent_" + name + ".png";
        Ref<ParticleSystem> embedded(ParticleSystem::create_from_dict(d, "pack_" + name));
        ASSERT_TRUE(embedded);
        ASSERT_TRUE(embedded->texture()) << name << ": embedded picture does not decode";
        EXPECT_GT(embedded->texture()->width(), 0);
    }
}

}  // namespace
}  // namespace vl
