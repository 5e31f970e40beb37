/*
 * Simulates particle emitters set up from plist dictionaries and draws them as textured quads.
 * Both factories schedule the per-frame update, then pass the dictionary to load, which fills the
 * emitter settings, chooses the texture and restarts emission. Each update first ages and moves
 * the living particles and then emits new ones; draw turns the survivors into world-space
 * vertices. The meaning of a particle's origin depends on the position type, so update,
 * particle_world_position and draw must agree on it. A failed load leaves a usable node that emits
 * nothing.
 */
#include "platform/scene/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <unordered_map>

#include "platform/render/render_context.h"
#include "platform/services/assets.h"
#include "platform/services/log.h"
#include "platform/services/plist.h"
#include "platform/services/random.h"

namespace vl {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg = kPi / 180.0f;
// Keeps absurd file values from overflowing floats during integration.
constexpr float kBig = 1e6f;
// An embedded particle picture is tiny; this bounds a hostile gzip stream.
constexpr size_t kMaxInflated = 64u << 20;

float finite_or(double v, float def) { return std::isfinite(v) ? float(v) : def; }

// The argument order matters: a NaN v fails the comparison inside std::max and comes out as lo.
float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// With base 10 and variance 4, a random draw of -0.5 gives 8.
float var(float base, float variance) { return base + variance * random_minus1_1(); }

// Fails on empty output as well as on bad characters. Padding is optional, and leftover bits that
// do not fill a byte are dropped.
bool base64_decode(const std::string& in, std::vector<uint8_t>& out) {
    // Built on the first call. -1 marks characters outside the alphabet, and 256 entries cover
    // every unsigned char, so the lookup needs no range check.
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[uint8_t(a[i])] = int8_t(i);
        return t;
    }();
    out.clear();
    out.reserve(in.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char ch : in) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        int v = table[ch];
        if (v < 0 || padding) return false;  // stray character, or data after padding
        // Old bits are never masked off; they shift out of the top, and the uint8_t cast below
        // keeps only the wanted byte. For "TW" the values are 19 and 22: acc is 1238 with 12 bits,
        // and 1238 >> 4 is 77, the letter M.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return !out.empty();
}

// Gzip or zlib framing, told apart by zlib itself (window bits 15 + 32).
bool inflate_auto(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    // Zeroing the struct leaves the allocator hooks null, which makes zlib use its own; they must
    // be set before inflateInit2.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    out.clear();
    int rc = Z_OK;
    uint8_t buf[64 * 1024];
    while (rc != Z_STREAM_END) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = sizeof buf - zs.avail_out;
        // Tested before the insert, so out never exceeds the limit. Replacing rc makes the final
        // check fail even if the stream ended in this very block.
        if (out.size() + got > kMaxInflated) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), buf, buf + got);
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) break;  // truncated stream
    }
    inflateEnd(&zs);
    // Only a stream that reached its end marker counts; after a failure out may still hold partial
    // data.
    return rc == Z_STREAM_END && !out.empty();
}

// Decoded embedded pictures by cache key, so a burst created on every tap
// does not inflate and decode the same picture again.
// Never destroyed: textures must not outlive the texture module's own statics at exit.
std::unordered_map<std::string, Ref<Texture>>& embedded_textures() {
    static auto* m = new std::unordered_map<std::string, Ref<Texture>>;
    return *m;
}

// The key alone decides a hit, and data is not compared with what was stored. The map keeps a
// reference, so callers get a plain pointer. Failures are not remembered: a bad picture is decoded
// and logged again on each call.
Texture* embedded_texture(const std::string& key, const std::string& data) {
    auto& memo = embedded_textures();
    auto it = memo.find(key);
    if (it != memo.end()) return it->second.get();
    std::vector<uint8_t> packed, raw;
    if (!base64_decode(data, packed)) {
        logf("particles: %s: textureImageData is not base64", key.c_str());
        return nullptr;
    }
    std::optional<Image> img;
    // A failed inflate leaves img empty, so both kinds of failure end in the same message below.
    if (inflate_auto(packed, raw)) img = Image::decode(raw.data(), raw.size());
    if (!img || img->empty()) {
        logf("particles: %s: textureImageData does not hold a readable picture", key.c_str());
        return nullptr;
    }
    Texture* t = TextureCache::instance().add(key, std::move(*img));
    memo[key] = t;
    return t;
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

bool ParticleSystem::init() {
    schedule_update();
    return true;
}

// Returns null only when the node cannot be allocated. Autorelease comes before any file work, so
// each early return hands back the node under the same ownership, with file_ already set for
// dumps.
ParticleSystem* ParticleSystem::create(const std::string& plist_file) {
    ParticleSystem* ps = new (std::nothrow) ParticleSystem();
    if (!ps) return nullptr;
    ps->init();
    ps->autorelease();
    ps->file_ = plist_file;
    auto path = Assets::resolve(plist_file);
    if (!path) {
        logf("particles: %s not found; the system stays empty", plist_file.c_str());
        return ps;
    }
    PlistLoad doc = plist_read_file(*path);
    if (!doc) {
        logf("particles: %s; the system stays empty", doc.error.c_str());
        return ps;
    }
    if (!ps->load(*doc.dict, plist_file))
        logf("particles: %s could not be set up; the system stays empty", plist_file.c_str());
    return ps;
}

// name also becomes part of the embedded picture's cache key, so dictionaries with different
// pictures need different names.
ParticleSystem* ParticleSystem::create_from_dict(const PlistValue& dict, const std::string& name) {
    ParticleSystem* ps = new (std::nothrow) ParticleSystem();
    if (!ps) return nullptr;
    ps->init();
    ps->autorelease();
    ps->file_ = name;
    if (!dict.is_dict() || !ps->load(dict, name))
        logf("particles: %s is not a particle dictionary; the system stays empty", name.c_str());
    return ps;
}

// Returns false only when memory runs out; missing or non-finite values fall back to defaults. The
// pool size and lifespan must be read before the emission rate, which is derived from them.
bool ParticleSystem::load(const PlistValue& d, const std::string& name) {
    // The default replaces a missing or non-finite value first, then the range applies: a lifespan
    // of -2 with lo 0 becomes 0.
    auto num = [&](const char* key, float def, float lo = -kBig, float hi = kBig) {
        return clampf(finite_or(d.number_or(key, def), def), lo, hi);
    };
    // Colour variance keys come spelt both ways in the wild.
    auto color_var = [&](const char* prefix, const char* channel) {
        // For "startColor" and "Red" this tries startColorVarianceRed, then startColorRedVariance.
        // A zero under the first spelling counts as absent.
        std::string a = std::string(prefix) + "Variance" + channel;
        std::string b = std::string(prefix) + channel + "Variance";
        float v = num(a.c_str(), 0, -1, 1);
        return v != 0 ? v : num(b.c_str(), 0, -1, 1);
    };
    try {
        mode_ = num("emitterType", 0) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
        double max_p = d.number_or("maxParticles", 0);
        // The cap is applied while the value is still a double, so a huge count cannot overflow
        // the int: 25000 becomes 10000. Negative or non-finite counts give an empty pool.
        pool_ = std::isfinite(max_p) && max_p > 0 ? int(std::min<double>(max_p, kMaxPool)) : 0;
        // A missing duration means endless, while a non-finite one becomes 0 and ends emission
        // before anything is born.
        set_duration(finite_or(d.number_or("duration", -1), 0));

        life_ = num("particleLifespan", 0, 0);
        life_var_ = num("particleLifespanVariance", 0);
        angle_ = num("angle", 0);
        angle_var_ = num("angleVariance", 0);
        pos_var_ = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
        size0_ = num("startParticleSize", 0, 0);
        size0_var_ = num("startParticleSizeVariance", 0);
        // -1 is a marker for "keep the starting size", tested in emit. Since -1 is also the lower
        // bound, anything below it turns into the marker.
        size1_ = num("finishParticleSize", -1, -1);
        size1_var_ = num("finishParticleSizeVariance", 0);
        rot0_ = num("rotationStart", 0);
        rot0_var_ = num("rotationStartVariance", 0);
        rot1_ = num("rotationEnd", 0);
        rot1_var_ = num("rotationEndVariance", 0);
        static const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) {
            color0_[i] = num((std::string("startColor") + channels[i]).c_str(), 1, 0, 1);
            color0_var_[i] = color_var("startColor", channels[i]);
            // Without a finish alpha, particles fade out to fully transparent.
            color1_[i] = num((std::string("finishColor") + channels[i]).c_str(), i == 3 ? 0 : 1, 0, 1);
            color1_var_[i] = color_var("finishColor", channels[i]);
        }
        y_flip_ = num("yCoordFlipped", 1) < 0 ? -1.0f : 1.0f;

        gravity_ = {num("gravityx", 0), num("gravityy", 0)};
        speed_ = num("speed", 0);
        speed_var_ = num("speedVariance", 0);
        radial_ = num("radialAcceleration", 0);
        radial_var_ = num("radialAccelVariance", 0);
        tangential_ = num("tangentialAcceleration", 0);
        tangential_var_ = num("tangentialAccelVariance", 0);
        rotation_is_dir_ = num("rotationIsDir", 0) != 0;

        max_radius_ = num("maxRadius", 0);
        max_radius_var_ = num("maxRadiusVariance", 0);
        min_radius_ = num("minRadius", 0);
        min_radius_var_ = num("minRadiusVariance", 0);
        rotate_per_s_ = num("rotatePerSecond", 0);
        rotate_per_s_var_ = num("rotatePerSecondVariance", 0);

        auto factor = [&](const char* key, uint32_t def) {
            double v = d.number_or(key, def);
            return std::isfinite(v) && v >= 0 && v <= 0xffff ? uint32_t(v) : def;
        };
        blend_ = {factor("blendFuncSource", BlendFunc::SRC_ALPHA),
                  factor("blendFuncDestination", BlendFunc::ONE_MINUS_SRC_ALPHA)};

        // A zero lifespan would divide by zero; with no lifespan at all there
        // is nothing to show, so nothing is emitted.
        float span = life_ > 0 ? life_ : std::max(0.0f, life_var_);
        // A pool of 200 with a 2 second lifespan gives 100 per second, so births roughly balance
        // deaths once the pool has filled.
        set_emission_rate(span > 0 ? float(pool_) / span : 0);

        std::string tex_name = d.string_or("textureFileName", "");
        std::string tex_data = d.string_or("textureImageData", "");
        Texture* tex = nullptr;
        // A named file that exists wins over embedded data, which is used only when the file
        // cannot be found.
        if (!tex_name.empty() && Assets::find(tex_name)) {
            tex = TextureCache::instance().get(tex_name);
        } else if (!tex_data.empty()) {
            tex = embedded_texture(name + "#textureImageData", tex_data);
        }
        // Neither: let the cache log and count the missing picture.
        if (!tex && !tex_name.empty()) tex = TextureCache::instance().get(tex_name);
        texture_ = tex;

        particles_.clear();
        particles_.reserve(size_t(std::min(pool_, 512)));
        // Must be set before reset_system, which does nothing on a system that is not loaded.
        loaded_ = true;
        reset_system();
        return true;
    } catch (const std::bad_alloc&) {
        // With loaded_ false, a later reset_system cannot reactivate the half-configured emitter.
        loaded_ = false;
        active_ = false;
        pool_ = 0;
        particles_.clear();
        texture_ = nullptr;
        return false;
    }
}

// Leaves elapsed_ and active_ alone: a duration shorter than the time already elapsed stops
// emission on the next update, and a longer one does not revive a finished system.
void ParticleSystem::set_duration(float d) {
    if (std::isnan(d)) d = 0;
    duration_ = d < 0 || std::isinf(d) ? -1.0f : d;
}

// Zero turns emission off; negative and non-finite rates end up there too.
void ParticleSystem::set_emission_rate(float r) {
    emission_rate_ = std::isfinite(r) && r > 0 ? std::min(r, kBig) : 0;
}

void ParticleSystem::reset_system() {
    if (!loaded_) return;
    active_ = true;
    elapsed_ = 0;
    emit_counter_ = 0;
    particles_.clear();
}

// update also calls this when time runs out, which pulls an overshot elapsed_ back to exactly the
// duration.
void ParticleSystem::stop_system() {
    active_ = false;
    emit_counter_ = 0;
    if (duration_ >= 0) elapsed_ = duration_;
}

// Does not check the pool limit; the caller must keep n within the free room. Random values are
// drawn once here, and update and draw only interpolate between them.
void ParticleSystem::emit(int n, Vec2 origin) {
    for (int k = 0; k < n; ++k) {
        Particle p;
        // A life of 0 is allowed: the next update removes the particle before dividing by it.
        p.life = std::max(0.0f, var(life_, life_var_));
        p.origin = origin;
        for (int i = 0; i < 4; ++i) {
            p.color0[i] = clampf(var(color0_[i], color0_var_[i]), 0, 1);
            p.color1[i] = clampf(var(color1_[i], color1_var_[i]), 0, 1);
        }
        p.size0 = std::max(0.0f, var(size0_, size0_var_));
        // Copies the size already varied for this particle, so it stays constant rather than
        // drifting to another random size.
        p.size1 = size1_ == -1 ? p.size0 : std::max(0.0f, var(size1_, size1_var_));
        p.rot0 = var(rot0_, rot0_var_);
        p.rot1 = var(rot1_, rot1_var_);
        p.rotation = p.rot0;
        float a = var(angle_, angle_var_) * kDeg;
        if (mode_ == EmitterMode::Gravity) {
            p.pos = {pos_var_.x * random_minus1_1(), pos_var_.y * random_minus1_1()};
            float s = var(speed_, speed_var_);
            p.velocity = {std::cos(a) * s, std::sin(a) * s};
            p.radial = var(radial_, radial_var_);
            p.tangential = var(tangential_, tangential_var_);
            // Negated because atan2 counts counter-clockwise while rotation is clockwise: a
            // velocity straight up gives -90. The y flip is included because drawing flips y as
            // well.
            if (rotation_is_dir_) p.rotation = -std::atan2(p.velocity.y * y_flip_, p.velocity.x) / kDeg;
        } else {
            // Radius mode circles the emitter itself, so the birth-point spread does not apply.
            p.radius = var(max_radius_, max_radius_var_);
            // A minimum radius of exactly -1 means the orbit keeps its starting radius.
            p.radius_end = min_radius_ == -1 ? p.radius : var(min_radius_, min_radius_var_);
            p.angle = a;
            p.angle_speed = var(rotate_per_s_, rotate_per_s_var_) * kDeg;
            // Angle 0 with radius 50 starts at (-50, 0). update uses the same formula, so the
            // first step does not jump.
            p.pos = {-std::cos(a) * p.radius, -std::sin(a) * p.radius};
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // Survivors have life > age > 0, which makes the division below valid. On removal i stays
        // put, so the particle moved into this slot is still processed in this frame.
        if (p.age >= p.life) {
            // Swap-remove keeps removal O(1); the order among particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        float t = p.age / p.life;
        if (mode_ == EmitterMode::Gravity) {
            float len = p.pos.length();
            // A particle exactly on the birth point has no outward direction, so only gravity acts
            // on it.
            Vec2 r = len > 0 ? p.pos * (1.0f / len) : Vec2{};
            Vec2 acc = r * p.radial + Vec2{-r.y, r.x} * p.tangential + gravity_;
            // Velocity is updated before position, and the new velocity moves the particle. From
            // rest with gravity -100 and dt 0.1, velocity becomes -10 and the offset -1; swapping
            // the lines would change every path.
            p.velocity += acc * dt;
            p.pos += p.velocity * dt;
            p.pos = {clampf(p.pos.x, -kBig, kBig), clampf(p.pos.y, -kBig, kBig)};
            if (rotation_is_dir_)
                p.rotation = -std::atan2(p.velocity.y * y_flip_, p.velocity.x) / kDeg;
            else
                p.rotation = p.rot0 + (p.rot1 - p.rot0) * t;
        } else {
            p.angle += p.angle_speed * dt;
            float radius = p.radius + (p.radius_end - p.radius) * t;
            p.pos = {-std::cos(p.angle) * radius, -std::sin(p.angle) * radius};
            p.rotation = p.rot0 + (p.rot1 - p.rot0) * t;
        }
        ++i;
    }

    // Comes after the movement loop so that particles of a stopped system still live out their
    // lives.
    if (!active_) return;
    float emit_dt = dt;
    // The last step emits only for the time left: duration 1, elapsed 0.95 and dt 0.1 give 0.05.
    if (duration_ >= 0) emit_dt = clampf(duration_ - elapsed_, 0, dt);
    int room = pool_ - int(particles_.size());
    if (emission_rate_ > 0 && room > 0 && emit_dt > 0) {
        // Counts seconds not yet turned into particles, and does not grow while the pool is full.
        emit_counter_ += emit_dt;
        // The epsilon keeps 0.1 s at 100/s from coming out as 9.
        double want = std::floor(double(emit_counter_) * emission_rate_ + 1e-4);
        int n = int(std::min<double>(want, room));
        if (n > 0) {
            // Taken once for the whole batch. Grouped leaves it unused, since its particles are
            // placed by the node's current transform.
            Vec2 origin;
            if (position_type_ == PositionType::Free)
                origin = node_to_world_transform().apply(Vec2{0, 0});
            else if (position_type_ == PositionType::Relative)
                origin = position();
            emit(n, origin);
            // Only the time spent is removed: at 100 per second, 0.025 s yields 2 particles and
            // keeps 0.005 s.
            emit_counter_ -= float(n / double(emission_rate_));
            // A full pool must not leave a backlog that bursts out later.
            if (n == room) emit_counter_ = std::min(emit_counter_, 1.0f / emission_rate_);
            // The epsilon above can grant a particle slightly early, which leaves the remainder
            // just below zero.
            emit_counter_ = std::max(0.0f, emit_counter_);
        }
    }
    elapsed_ += dt;
    // Frame steps rarely sum to the duration exactly; a sliver must not cost a frame.
    if (duration_ >= 0 && elapsed_ + 1e-5f >= duration_) stop_system();
}

namespace {

// Maps a particle's centre (emitter-local offset) to world points for one frame.
struct Placement {
    Affine world;
    Vec2 free_shift;     // Free: origin - world(0,0) is added per particle
    Affine parent_lin;   // Relative: inverse of the node's own linear part
    Vec2 node_pos;
    // False when the node's linear part cannot be inverted, for example at scale 0.
    bool ok = true;
};

Placement make_placement(const Affine& world, const Affine& to_parent, Vec2 node_pos) {
    Placement pl;
    pl.world = world;
    pl.free_shift = world.apply(Vec2{0, 0});
    float det = to_parent.a * to_parent.d - to_parent.b * to_parent.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        pl.ok = false;
    } else {
        float id = 1.0f / det;
        // The 2x2 inverse, with no translation because it is applied to differences of points. A
        // uniform scale of 2 has determinant 4 and gives 0.5 on the diagonal.
        pl.parent_lin = {to_parent.d * id, -to_parent.b * id, -to_parent.c * id, to_parent.a * id, 0, 0};
    }
    pl.node_pos = node_pos;
    return pl;
}

}  // namespace

// i must lie within 0 to particle_count() - 1; it is not checked. Repeats the placement formulas
// of draw, so a change to one belongs in both.
Vec2 ParticleSystem::particle_world_position(int i) const {
    const Particle& p = particles_[size_t(i)];
    Affine to_parent = node_to_parent_transform();
    Affine world = parent() ? parent()->node_to_world_transform() * to_parent : to_parent;
    Placement pl = make_placement(world, to_parent, position());
    Vec2 local = {p.pos.x, p.pos.y * y_flip_};
    switch (position_type_) {
        case PositionType::Free:
            // Subtracting the node's own world point leaves only its rotation and scale. A node at
            // (100, 50) with scale 2, offset (3, 0) and origin (10, 20) gives (16, 20).
            return world.apply(local) - pl.free_shift + p.origin;
        case PositionType::Relative:
            // The inverse cancels the node's own scale and rotation, so the birth point stays
            // fixed in parent space. Born at x 10, with the node now at 30 and scale 2: -20
            // becomes -10 locally, and the transform leads back to 10.
            return world.apply(local + pl.parent_lin.apply(p.origin - pl.node_pos));
        case PositionType::Grouped:
            break;
    }
    return world.apply(local);
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
    if (!texture_ || particles_.empty() || opacity == 0) return;
    Placement pl = make_placement(world, node_to_parent_transform(), position());
    // A node scaled to nothing shows nothing, and Relative cannot be placed.
    if (!pl.ok) return;

    Color3 tint = color();
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    const float op = opacity / 255.0f;
    auto to_byte = [](float v) { return uint8_t(clampf(v, 0, 1) * 255.0f + 0.5f); };

    // Sized for the worst case; particles skipped below leave an unused tail, and n tells how many
    // quads are valid.
    verts_.resize(particles_.size() * 4);
    Vertex* v = verts_.data();
    int n = 0;
    for (const Particle& p : particles_) {
        // A particle born with life 0 can be drawn before update removes it; it then shows its
        // final state.
        float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1.0f;
        float size = p.size0 + (p.size1 - p.size0) * t;
        if (!(size > 0)) continue;
        Vec2 local = {p.pos.x, p.pos.y * y_flip_};
        Vec2 c;
        if (position_type_ == PositionType::Free)
            c = world.apply(local) - pl.free_shift + p.origin;
        else if (position_type_ == PositionType::Relative)
            c = world.apply(local + pl.parent_lin.apply(p.origin - pl.node_pos));
        else
            c = world.apply(local);

        float h = size * 0.5f;
        float rad = p.rotation * kDeg;
        // cs and sn already include half the size, so ex and ey run from the centre to the right
        // and top edges. At 90 degrees, size 10 and an identity transform, ex is (0, -5) and ey is
        // (5, 0).
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        // Clockwise rotation in y-up space, then the node's linear map.
        Vec2 ex = {world.a * cs - world.c * sn, world.b * cs - world.d * sn};
        Vec2 ey = {world.a * sn + world.c * cs, world.b * sn + world.d * cs};

        // The node's tint scales only red, green and blue; its opacity scales only alpha.
        Color4 col{to_byte((p.color0[0] + (p.color1[0] - p.color0[0]) * t) * tr),
                   to_byte((p.color0[1] + (p.color1[1] - p.color0[1]) * t) * tg),
                   to_byte((p.color0[2] + (p.color1[2] - p.color0[2]) * t) * tb),
                   to_byte((p.color0[3] + (p.color1[3] - p.color0[3]) * t) * op)};
        Vec2 bl = c - ex - ey, br = c + ex - ey, tl = c - ex + ey, trr = c + ex + ey;
        // Bottom corners take texture v = 1, because texture rows run top-down while y points up.
        v[0] = {bl.x, bl.y, 0, 1, col};
        v[1] = {br.x, br.y, 1, 1, col};
        v[2] = {tl.x, tl.y, 0, 0, col};
        v[3] = {trr.x, trr.y, 1, 0, col};
        v += 4;
        ++n;
    }
    if (n > 0) ctx.draw_world_quads(texture_.get(), verts_.data(), n, blend_);
}

}  // namespace vl
