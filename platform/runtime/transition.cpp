/*
 * A scene that stands between two others, drawing both until its duration has run, then hands the
 * incoming one to the director. Entering it turns input off and enters the incoming scene, so both
 * scenes are live while update() counts time. finish() takes the outgoing scene down, turns input
 * back on and hands over. The outgoing scene may be null, and drawing allows for that.
 */
#include "platform/runtime/transition.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_context.h"
#include "platform/runtime/director.h"

namespace vl {

// The result is autoreleased, so a caller that keeps it must retain it.
Transition* Transition::create(Style style, float duration, Scene* incoming) {
    if (!incoming) return nullptr;
    auto* t = new Transition(style, duration, incoming);
    t->init();
    t->autorelease();
    return t;
}

Transition::Transition(Style s, float d, Scene* in) : style_(s), duration_(std::max(0.0f, d)), in_(in) {
    in_->retain();
}

Transition::~Transition() {
    if (out_) out_->release();
    in_->release();
}

void Transition::set_outgoing(Scene* out, bool stays) {
    // Retained before the old one is released, so passing the same scene again cannot destroy it.
    if (out) out->retain();
    if (out_) out_->release();
    out_ = out;
    out_stays_ = stays;
}

void Transition::on_enter() {
    Scene::on_enter();
    Director::instance().events().set_enabled(false);
    in_->on_enter();
    schedule_update();
}

void Transition::on_exit() {
    Scene::on_exit();
}

void Transition::cleanup() {
    Scene::cleanup();
}

void Transition::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The slack absorbs rounding in the summed frame times, which could otherwise cost an extra
    // frame. A zero duration ends on the first update.
    if (elapsed_ + 1e-6 >= duration_) finish();
}

void Transition::finish() {
    finished_ = true;
    unschedule_update();
    if (out_) {
        out_->on_exit();
        // A scene that stays is exited but not cleaned up, so it can be entered again later.
        if (!out_stays_) out_->cleanup();
        out_->release();
        out_ = nullptr;
    }
    Director::instance().events().set_enabled(true);
    // Comes last, so no member is used after the director takes over.
    Director::instance().finish_transition(this, in_);
}

void Transition::render(RenderContext& ctx) {
    float p = std::clamp(progress(), 0.0f, 1.0f);
    Size d = Director::instance().design_size();
    switch (style_) {
        case Style::Fade: {
            Scene* shown = p < 0.5f ? out_ : in_;
            if (shown) shown->render(ctx);
            // Black rises to full at the midpoint, hiding the switch of scenes, then falls. At p
            // 0.25 and at 0.75 the alpha is 0.5, or 128 of 255.
            float a = p < 0.5f ? p * 2 : (1 - p) * 2;
            Color4 black{0, 0, 0, uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255))};
            ctx.draw_quad(nullptr, Affine::identity(), Rect(0, 0, d.width, d.height), Rect(0, 0, 1, 1), black);
            break;
        }
        case Style::FadeUp:
            // The incoming scene goes underneath, and shows through where the old one's strips
            // have shrunk.
            in_->render(ctx);
            if (out_) draw_tiles(ctx, 1, 12, false);
            break;
        case Style::FadeTilesBL:
            in_->render(ctx);
            if (out_) draw_tiles(ctx, 8, 14, true);
            break;
    }
}

// The old scene drawn once per tile through a clip that shrinks the tile
// about its centre; each tile's turn comes by its distance from the start.
void Transition::draw_tiles(RenderContext& ctx, int cols, int rows, bool from_corner) {
    float p = std::clamp(progress(), 0.0f, 1.0f);
    Size d = Director::instance().design_size();
    float tw = d.width / cols, th = d.height / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Runs from 0 for the first tile to 1 for the last: with 8 by 14 tiles the far corner
            // is (13 + 7) / 20. Needs more than one row, or the divisor can be zero.
            float order = from_corner ? float(r + c) / float(rows + cols - 2) : float(r) / float(rows - 1);
            // Tiles start shrinking in turn and each takes half the time.
            float k = std::clamp((p - order * 0.5f) / 0.5f, 0.0f, 1.0f);
            // The first tile is gone at p 0.5, just as the last starts to shrink. A tile of order
            // 0.5 at p 0.5 has k 0.5, so half its size is left.
            float s = 1.0f - k;
            if (s <= 0.0f) continue;
            float cx = (c + 0.5f) * tw, cy = (r + 0.5f) * th;
            // Row strips keep their full width and lose only height; corner tiles shrink both
            // ways.
            float w = from_corner ? tw * s : tw, h = th * s;
            ctx.push_clip(Rect(cx - w / 2, cy - h / 2, w, h));
            out_->render(ctx);
            ctx.pop_clip();
        }
}

}  // namespace vl
