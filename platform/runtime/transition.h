#pragma once
#include "platform/scene/scene.h"

namespace vl {

// A scene that shows the way from the outgoing scene to the incoming one.
// The incoming scene enters (its actions and schedules start) when the
// transition starts; input is off until it ends.
class Transition : public Scene {
public:
    enum class Style {
        Fade,        // through black
        FadeUp,      // tiles of the old scene shrink away, bottom row first
        FadeTilesBL  // tiles shrink away starting at the bottom-left corner
    };
    static Transition* create(Style style, float duration, Scene* incoming);
    ~Transition() override;
    bool is_transition() const override { return true; }
    const char* kind() const override { return "Transition"; }
    void on_enter() override;
    void on_exit() override;
    void cleanup() override;
    void update(float dt) override;
    void render(RenderContext& ctx) override;

    Scene* incoming() const { return in_; }
    Scene* outgoing() const { return out_; }
    // The director hands over the scene being left; `stays` when it remains
    // on the stack underneath (a push).
    void set_outgoing(Scene* out, bool stays);
    bool outgoing_stays() const { return out_stays_; }
    float progress() const { return duration_ > 0 ? float(elapsed_ / duration_) : 1.0f; }

private:
    Transition(Style s, float d, Scene* in);
    void finish();
    void draw_tiles(RenderContext& ctx, int cols, int rows, bool from_corner);
    Style style_;
    float duration_;
    double elapsed_ = 0;
    Scene* in_;
    Scene* out_ = nullptr;
    bool out_stays_ = false;
    bool finished_ = false;
};

}  // namespace vl
