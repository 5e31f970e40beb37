/*
 * Runs timed changes on nodes: moves, fades, frame animations and the composites that order them.
 * An action is given its node by start(), which also resets it for another run, and is then driven
 * in one of two ways: advance() feeds it elapsed time and returns what is left over, while
 * update() sets its progress directly, as the ease wrappers do. Interval joins the two by turning
 * time into progress. Composites retain their parts, hand leftover time from one to the next, and
 * check stopped_ after each step, because a callback may have stopped them.
 */
#include "platform/actions/action.h"

#include <cmath>

#include "platform/core/slot_pool.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "platform/services/assets.h"

namespace vl {

namespace {
// Frame times are sums of 1/60 s; the slack keeps 0.3 s at 18 frames.
constexpr double kSlack = 1e-6;

// Balances the release() in each owner's destructor; make_action hands out autoreleased objects,
// which would otherwise vanish under their owner. Null is not accepted, so Sequence and Spawn
// filter their lists first.
Action* keep(Action* a) {
    a->retain();
    return a;
}
}  // namespace

void* Action::operator new(std::size_t size) { return slot_pool::allocate(size); }
// The destructor is virtual, so size is that of the most derived type, the same figure operator
// new was given.
void Action::operator delete(void* p, std::size_t size) noexcept { slot_pool::free(p, size); }

void Action::start(Node* target) {
    target_ = target;
    stopped_ = false;
}

void Interval::start(Node* t) {
    Action::start(t);
    elapsed_ = 0;
    done_ = false;
}

double Interval::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // With a duration of 0.04 and steps of 1/60, the third step brings elapsed_ to 0.05: the
    // action ends and returns 0.01. A zero duration ends here on the first call, so the division
    // below never sees it.
    if (elapsed_ + kSlack >= duration_) {
        done_ = true;
        update(1.0f);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(float(elapsed_ / duration_));
    return 0;
}

void Instant::start(Node* t) {
    Action::start(t);
    done_ = false;
}

double Instant::advance(double dt) {
    if (!done_) {
        // Set before fire(), so a callback that leads back here cannot fire the action twice.
        done_ = true;
        fire();
    }
    return dt;
}

void Instant::update(float t) {
    if (!done_ && t >= 1.0f) {
        done_ = true;
        fire();
    }
}

// --- motion -----------------------------------------------------------------
// "By" actions apply only the change since their last step, so several of
// them on one node add up.
void MoveBy::start(Node* t) {
    Interval::start(t);
    // Needed on every start: a repeat restarts the same object, and an old applied_ would make the
    // first step jump back.
    applied_ = {};
}

void MoveBy::update(float t) {
    Vec2 want = delta_ * t;
    target_->set_position(target_->position() + (want - applied_));
    applied_ = want;
}

void MoveTo::start(Node* t) {
    MoveBy::start(t);
    // Measured at start, not at construction, so inside a sequence the move begins wherever the
    // earlier parts left the node.
    delta_ = to_ - t->position();
}

void JumpBy::start(Node* t) {
    Interval::start(t);
    applied_ = {};
}

void JumpBy::update(float t) {
    // Each hop is a parabola that peaks half-way: with 2 jumps and t = 0.25, frac is 0.5 and 4 *
    // 0.5 * 0.5 gives the full height.
    float frac = std::fmod(t * float(jumps_), 1.0f);
    // An ease can push t past 1; without this the node would begin another hop.
    if (t >= 1.0f) frac = 0;
    Vec2 want{delta_.x * t, delta_.y * t + height_ * 4.0f * frac * (1.0f - frac)};
    target_->set_position(target_->position() + (want - applied_));
    applied_ = want;
}

void JumpTo::start(Node* t) {
    JumpBy::start(t);
    delta_ = to_ - t->position();
}

void ScaleTo::start(Node* t) {
    Interval::start(t);
    start_x_ = t->scale_x();
    start_y_ = t->scale_y();
}

void ScaleTo::update(float t) {
    // Writes absolute values, so unlike ScaleBy it overrides other scaling of the node done in the
    // meantime.
    target_->set_scale(start_x_ + (end_x_ - start_x_) * t, start_y_ + (end_y_ - start_y_) * t);
}

void ScaleBy::start(Node* t) {
    Interval::start(t);
    // Turns the factor into an amount to add: a scale of 2 with factor 1.5 gives a delta of 1.
    delta_ = {t->scale_x() * (fx_ - 1), t->scale_y() * (fy_ - 1)};
    applied_ = {};
}

void ScaleBy::update(float t) {
    Vec2 want = delta_ * t;
    target_->set_scale(target_->scale_x() + want.x - applied_.x,
                       target_->scale_y() + want.y - applied_.y);
    applied_ = want;
}

void RotateBy::start(Node* t) {
    Interval::start(t);
    applied_ = 0;
}

void RotateBy::update(float t) {
    float want = delta_ * t;
    target_->set_rotation(target_->rotation() + want - applied_);
    applied_ = want;
}

void RotateTo::start(Node* t) {
    RotateBy::start(t);
    // From 350 to 10 the difference is -340, which becomes +20; the node ends at 370, the same
    // angle as 10.
    float d = std::fmod(to_ - t->rotation(), 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    delta_ = d;
}

void FadeTo::start(Node* t) {
    Interval::start(t);
    from_ = t->opacity();
}

void FadeTo::update(float t) {
    float v = float(from_) + (float(to_) - float(from_)) * t;
    // An ease can take t outside 0..1, and an unclamped value would wrap round in the byte: 0 to
    // 255 at t = 1.1 gives about 280.
    target_->set_opacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

void TintTo::start(Node* t) {
    Interval::start(t);
    from_ = t->color();
}

void TintTo::update(float t) {
    auto mix = [t](uint8_t a, uint8_t b) {
        return uint8_t(std::clamp(std::lround(a + (float(b) - float(a)) * t), 0L, 255L));
    };
    target_->set_color({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

void Show::fire() { target_->set_visible(true); }
void Hide::fire() { target_->set_visible(false); }
void Place::fire() { target_->set_position(p_); }
void CallFunc::fire() {
    if (fn_) fn_();
}
void RemoveSelf::fire() { target_->remove_from_parent(true); }

// --- composition ------------------------------------------------------------
Sequence::Sequence(std::vector<Action*> parts) {
    for (Action* a : parts)
        if (a) {
            parts_.push_back(keep(a));
            duration_ += a->duration();
        }
    done_ = parts_.empty();
}

Sequence::~Sequence() {
    for (Action* a : parts_) a->release();
}

void Sequence::start(Node* t) {
    Action::start(t);
    index_ = 0;
    elapsed_ = 0;
    done_ = parts_.empty();
    // Only the first part starts now; the others start as their turn comes, so they read the
    // node's state at that moment.
    if (!parts_.empty()) parts_[0]->start(t);
}

double Sequence::advance(double dt) {
    while (index_ < parts_.size()) {
        // If a delay has 0.04 left and dt is 0.05, it returns 0.01 and the next part begins with
        // that in the same frame.
        dt = parts_[index_]->advance(dt);
        // A callback may have stopped the node's actions, this one included.
        if (stopped_) return 0;
        if (!parts_[index_]->done()) return 0;
        done_ = ++index_ >= parts_.size();
        if (!done_) parts_[index_]->start(target_);
    }
    return dt;
}

void Sequence::update(float t) {
    // Driven by progress (under an ease): move forward to the matching time.
    double want = std::clamp(double(t), 0.0, 1.0) * duration_;
    // Progress only goes forward: a back ease that dips or swings back has no effect until t
    // passes the furthest point reached.
    if (want > elapsed_) {
        double step = want - elapsed_;
        elapsed_ = want;
        advance(step);
    }
    // A step far longer than the parts, so that rounding cannot leave the last of them unfinished.
    if (t >= 1.0f) advance(1e9);
}

void Sequence::stop() {
    Action::stop();
    if (index_ < parts_.size()) parts_[index_]->stop();
}

Action* Sequence::clone() const {
    std::vector<Action*> c;
    for (Action* a : parts_) c.push_back(a->clone());
    return make_action<Sequence>(c);
}

Spawn::Spawn(std::vector<Action*> parts) {
    for (Action* a : parts)
        if (a) {
            parts_.push_back(keep(a));
            duration_ = std::max(duration_, a->duration());
        }
}

Spawn::~Spawn() {
    for (Action* a : parts_) a->release();
}

void Spawn::start(Node* t) {
    Action::start(t);
    elapsed_ = 0;
    done_ = false;
    for (Action* a : parts_) a->start(t);
}

double Spawn::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    for (Action* a : parts_) {
        // Every unfinished part gets the whole dt. What a shorter part hands back is dropped; the
        // spawn's own leftover is measured against its longest part.
        if (!a->done()) a->advance(dt);
        if (stopped_) return 0;
    }
    for (Action* a : parts_)
        if (!a->done()) return 0;
    done_ = true;
    return std::max(0.0, elapsed_ - duration_);
}

void Spawn::update(float t) {
    double want = std::clamp(double(t), 0.0, 1.0) * duration_;
    // advance() adds to elapsed_ itself here, so it must not be set first as Sequence::update
    // does.
    if (want > elapsed_) advance(want - elapsed_);
    if (t >= 1.0f) advance(1e9);
}

void Spawn::stop() {
    Action::stop();
    for (Action* a : parts_) a->stop();
}

Action* Spawn::clone() const {
    std::vector<Action*> c;
    for (Action* a : parts_) c.push_back(a->clone());
    return make_action<Spawn>(c);
}

Repeat::Repeat(Action* inner, unsigned times) : inner_(keep(inner)), times_(times) { done_ = times_ == 0; }
Repeat::~Repeat() { inner_->release(); }

void Repeat::start(Node* t) {
    Action::start(t);
    count_ = 0;
    elapsed_ = 0;
    done_ = times_ == 0;
    if (times_ > 0) inner_->start(t);
}

double Repeat::advance(double dt) {
    while (count_ < times_) {
        double before = dt;
        // With an inner action of 0.04 and dt of 0.1, two cycles finish and the third starts with
        // 0.02.
        dt = inner_->advance(dt);
        if (stopped_) return 0;
        if (!inner_->done()) return 0;
        done_ = ++count_ >= times_;
        if (done_) break;
        inner_->start(target_);
        // A cycle that takes no time (an empty animation) runs once a frame
        // instead of spinning through billions of counts.
        if (dt <= 0 || inner_->duration() <= 0 || dt == before) return 0;
    }
    return dt;
}

void Repeat::update(float t) {
    double want = std::clamp(double(t), 0.0, 1.0) * duration();
    if (want > elapsed_) {
        double step = want - elapsed_;
        elapsed_ = want;
        advance(step);
    }
}

void Repeat::stop() {
    Action::stop();
    inner_->stop();
}

Action* Repeat::clone() const { return make_action<Repeat>(inner_->clone(), times_); }

RepeatForever::RepeatForever(Action* inner) : inner_(keep(inner)) {}
RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::start(Node* t) {
    Action::start(t);
    inner_->start(t);
}

// done_ is never set, so a sequence never gets past this action; it runs until it is stopped.
double RepeatForever::advance(double dt) {
    for (;;) {
        double before = dt;
        dt = inner_->advance(dt);
        if (stopped_) return 0;
        if (!inner_->done()) return 0;
        inner_->start(target_);
        if (dt <= 0 || inner_->duration() <= 0 || dt == before) return 0;
    }
}

void RepeatForever::stop() {
    Action::stop();
    inner_->stop();
}

Action* RepeatForever::clone() const { return make_action<RepeatForever>(inner_->clone()); }

EaseBackIn::EaseBackIn(Action* inner) : Interval(inner->duration()), inner_(keep(inner)) {}
EaseBackIn::~EaseBackIn() { inner_->release(); }

void EaseBackIn::start(Node* t) {
    Interval::start(t);
    // The inner action needs its start values, but its own clock stays unused: it is driven
    // through update() alone.
    inner_->start(t);
}

void EaseBackIn::stop() {
    Interval::stop();
    inner_->stop();
}

float EaseBackIn::curve(float t) {
    const float s = 1.70158f;
    if (t >= 1.0f) return 1.0f;
    // Negative early on, which gives the pull backwards: about -0.088 at t = 0.5.
    return t * t * ((s + 1) * t - s);
}

float EaseBackOut::curve(float t) {
    const float s = 1.70158f;
    if (t >= 1.0f) return 1.0f;
    t -= 1;
    // The mirror image of the curve above: about 1.088 at t = 0.5, then back to 1.
    return t * t * ((s + 1) * t + s) + 1;
}

void EaseBackIn::update(float t) { inner_->update(curve(t)); }
// curve() is static, not virtual, so this override is what selects the second curve.
void EaseBackOut::update(float t) { inner_->update(curve(t)); }

Action* EaseBackIn::clone() const { return make_action<EaseBackIn>(inner_->clone()); }
Action* EaseBackOut::clone() const { return make_action<EaseBackOut>(inner_->clone()); }

// --- frame animation --------------------------------------------------------
Animation Animation::from_files(const std::vector<std::string>& files, float delay) {
    Animation a;
    a.delay_per_frame = delay;
    for (auto& f : files) {
        if (!Assets::exists(f)) continue;
        if (Texture* t = TextureCache::instance().get(f)) {
            // Frames and names grow together and share indexes. A skipped file also shortens the
            // animation, as its duration is computed from the frames found.
            a.frames.push_back(t);
            a.names.push_back(f);
        }
    }
    return a;
}

Animate::Animate(Animation anim)
    : Interval(double(anim.delay_per_frame) * double(anim.frames.size()) * double(anim.loops)),
      anim_(std::move(anim)) {}

void Animate::start(Node* t) {
    Interval::start(t);
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    size_t n = anim_.frames.size();
    if (!sprite || n == 0) return;
    size_t total = n * std::max(1u, anim_.loops);
    // With 4 frames and 2 loops, t = 0.6 gives step 4, frame 0 of the second loop. At t = 1 the
    // product is 8, held to 7 so that the last frame stays.
    size_t i = std::min(total - 1, size_t(std::max(0.0f, t) * float(total)));
    int frame = int(i % n);
    // The texture is set only when the frame changes; shown_ starts at -1, so the first update
    // always sets it.
    if (frame != shown_) {
        shown_ = frame;
        sprite->set_texture(anim_.frames[frame]);
    }
}

// These builders return autoreleased actions: a caller that wants to keep one beyond the current
// use must retain it.
Action* seq(std::vector<Action*> parts) { return make_action<Sequence>(std::move(parts)); }
Action* spawn(std::vector<Action*> parts) { return make_action<Spawn>(std::move(parts)); }
Action* call(std::function<void()> fn) { return make_action<CallFunc>(std::move(fn)); }
Action* delay(double d) { return make_action<Delay>(d); }

}  // namespace vl
