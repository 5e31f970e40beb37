#pragma once
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"

namespace vl {

struct PlistValue;

// An emitter loaded from a particle-designer plist. The node's position is
// the emitter; the local point (0, 0) is where particles are born.
class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity, Radius };
    // Free: particles stay where they were born in the world.
    // Relative: they follow the emitter's parent.
    // Grouped: they move with the emitter itself.
    enum class PositionType { Free, Relative, Grouped };

    // Looked up on the asset path. A missing or broken file gives an empty
    // system (never active, draws nothing) and logs why.
    static ParticleSystem* create(const std::string& plist_file);
    // From an already parsed root dictionary; `name` keys an embedded texture.
    static ParticleSystem* create_from_dict(const PlistValue& dict, const std::string& name);

    bool init() override;
    void update(float dt) override;
    void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
    const char* kind() const override { return "ParticleSystem"; }
    std::string picture() const override { return file_; }

    // Restarts emission from elapsed time 0 with no living particles.
    void reset_system();
    // Ends emission; living particles finish their lives.
    void stop_system();
    // Emitting (a stopped or finished system is not, an empty one never).
    bool is_active() const { return active_; }
    // Seconds of emission; -1 emits for ever.
    float duration() const { return duration_; }
    void set_duration(float d);

    void set_texture(Texture* tex) { texture_ = tex; }
    Texture* texture() const { return texture_.get(); }
    void set_position_type(PositionType t) { position_type_ = t; }
    PositionType position_type() const { return position_type_; }
    EmitterMode emitter_mode() const { return mode_; }

    int particle_count() const { return int(particles_.size()); }
    int total_particles() const { return pool_; }
    // Particles per second.
    void set_emission_rate(float r);
    float emission_rate() const { return emission_rate_; }
    void set_blend_func(BlendFunc b) { blend_ = b; }
    BlendFunc blend_func() const { return blend_; }
    // Whether the plist loaded; an empty system stays inert.
    bool loaded() const { return loaded_; }
    const std::string& file_name() const { return file_; }

    // Birth point of a living particle relative to the emitter's birth point,
    // in the emitter's units (for tests and tools).
    Vec2 particle_offset(int i) const { return particles_[size_t(i)].pos; }
    // Where a living particle is drawn, in world design points.
    Vec2 particle_world_position(int i) const;

    // The pool never grows past this, whatever the file asks for.
    static constexpr int kMaxPool = 10000;

    ParticleSystem();

private:
    struct Particle {
        Vec2 pos;       // from the birth point, emitter units, y not yet flipped
        Vec2 origin;    // birth point: world (Free) or parent space (Relative)
        Vec2 velocity;  // gravity mode
        float radial = 0, tangential = 0;
        float angle = 0, angle_speed = 0;  // radius mode, radians and radians/s
        float radius = 0, radius_end = 0;
        float color0[4], color1[4];
        float size0 = 0, size1 = 0;
        float rot0 = 0, rot1 = 0;  // degrees, clockwise
        float rotation = 0;
        float age = 0, life = 0;
    };

    bool load(const PlistValue& d, const std::string& name);
    void emit(int n, Vec2 origin);

    bool loaded_ = false;
    std::string file_;
    EmitterMode mode_ = EmitterMode::Gravity;
    PositionType position_type_ = PositionType::Free;
    int pool_ = 0;
    float duration_ = -1;
    float elapsed_ = 0;
    float emit_counter_ = 0;
    float emission_rate_ = 0;
    bool active_ = false;

    float life_ = 0, life_var_ = 0;
    float angle_ = 0, angle_var_ = 0;
    Vec2 pos_var_;
    float size0_ = 0, size0_var_ = 0, size1_ = 0, size1_var_ = 0;
    float rot0_ = 0, rot0_var_ = 0, rot1_ = 0, rot1_var_ = 0;
    float color0_[4] = {1, 1, 1, 1}, color0_var_[4] = {0, 0, 0, 0};
    float color1_[4] = {1, 1, 1, 0}, color1_var_[4] = {0, 0, 0, 0};
    float y_flip_ = 1;
    // gravity mode
    Vec2 gravity_;
    float speed_ = 0, speed_var_ = 0;
    float radial_ = 0, radial_var_ = 0, tangential_ = 0, tangential_var_ = 0;
    bool rotation_is_dir_ = false;
    // radius mode
    float max_radius_ = 0, max_radius_var_ = 0, min_radius_ = 0, min_radius_var_ = 0;
    float rotate_per_s_ = 0, rotate_per_s_var_ = 0;

    BlendFunc blend_;
    Ref<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> verts_;
};

}  // namespace vl
