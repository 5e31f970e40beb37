#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/object.h"

namespace vl {

class Node;
class Sprite;
class Texture;

// Actions advance by time and hand back what they did not use, so a
// sequence or repeat starts its next part inside the same frame and ends on
// the frame that the sum of its parts says.
class Action : public Object {
public:
    // From the slot pool: an action and its parts, made together, lie
    // together, and a frame's steps read them in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual void start(Node* target);
    // Advances by dt; returns the unused part of dt once finished.
    virtual double advance(double dt) = 0;
    // Jumps to progress t in 0..1 (ease wrappers drive their inner action so).
    virtual void update(float t) {}
    virtual void stop() { stopped_ = true; }
    // Asked of every running action and its parts each frame, so a flag that
    // each kind keeps up to date rather than a virtual call.
    bool done() const { return done_; }
    virtual double duration() const = 0;
    virtual Action* clone() const = 0;

    Node* target() const { return target_; }
    void set_tag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    bool stopped() const { return stopped_; }

protected:
    // What a step reads, in the first bytes: with a composite's own fields
    // after them, one cache line holds all that its step needs.
    int tag_ = -1;
    Node* target_ = nullptr;
    bool stopped_ = false;
    bool done_ = false;

private:
    friend class ActionManager;
    // The action manager's entries that hold it (0xffff: too many to count).
    uint16_t entries_ = 0;
};

// Created objects are autoreleased, like nodes.
template <class T, class... A>
T* make_action(A&&... a) {
    T* t = new T(std::forward<A>(a)...);
    t->autorelease();
    return t;
}

class Interval : public Action {
public:
    explicit Interval(double d) : duration_(d < 0 ? 0 : d) {}
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }

protected:
    double duration_;
    double elapsed_ = 0;
};

class Instant : public Action {
public:
    void start(Node* target) override;
    double advance(double dt) override;
    void update(float t) override;
    double duration() const override { return 0; }

protected:
    virtual void fire() = 0;
};

// --- interval actions -------------------------------------------------------
class MoveBy : public Interval {
public:
    MoveBy(double d, Vec2 delta) : Interval(d), delta_(delta) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<MoveBy>(duration_, delta_); }
protected:
    Vec2 delta_;
    Vec2 applied_;
};

class MoveTo : public MoveBy {
public:
    MoveTo(double d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    void start(Node* t) override;
    Action* clone() const override { return make_action<MoveTo>(duration_, to_); }
private:
    Vec2 to_;
};

class JumpBy : public Interval {
public:
    JumpBy(double d, Vec2 delta, float height, int jumps)
        : Interval(d), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<JumpBy>(duration_, delta_, height_, jumps_); }
protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 applied_;
};

class JumpTo : public JumpBy {
public:
    JumpTo(double d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
    void start(Node* t) override;
    Action* clone() const override { return make_action<JumpTo>(duration_, to_, height_, jumps_); }
private:
    Vec2 to_;
};

class ScaleTo : public Interval {
public:
    ScaleTo(double d, float sx, float sy) : Interval(d), end_x_(sx), end_y_(sy) {}
    ScaleTo(double d, float s) : ScaleTo(d, s, s) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<ScaleTo>(duration_, end_x_, end_y_); }
protected:
    float start_x_ = 1, start_y_ = 1, end_x_, end_y_;
};

class ScaleBy : public Interval {
public:
    ScaleBy(double d, float fx, float fy) : Interval(d), fx_(fx), fy_(fy) {}
    ScaleBy(double d, float f) : ScaleBy(d, f, f) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<ScaleBy>(duration_, fx_, fy_); }
private:
    float fx_, fy_;
    Vec2 delta_, applied_;
};

class RotateBy : public Interval {
public:
    RotateBy(double d, float deg) : Interval(d), delta_(deg) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<RotateBy>(duration_, delta_); }
protected:
    float delta_;
    float applied_ = 0;
};

// Turns the shorter way round, as a hand would.
class RotateTo : public RotateBy {
public:
    RotateTo(double d, float deg) : RotateBy(d, 0), to_(deg) {}
    void start(Node* t) override;
    Action* clone() const override { return make_action<RotateTo>(duration_, to_); }
private:
    float to_;
};

class FadeTo : public Interval {
public:
    FadeTo(double d, uint8_t to) : Interval(d), to_(to) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<FadeTo>(duration_, to_); }
protected:
    uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
public:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
    Action* clone() const override { return make_action<FadeIn>(duration_); }
};

class FadeOut : public FadeTo {
public:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
    Action* clone() const override { return make_action<FadeOut>(duration_); }
};

class TintTo : public Interval {
public:
    TintTo(double d, Color3 to) : Interval(d), to_(to) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<TintTo>(duration_, to_); }
private:
    Color3 from_, to_;
};

class Delay : public Interval {
public:
    explicit Delay(double d) : Interval(d) {}
    Action* clone() const override { return make_action<Delay>(duration_); }
};

// --- instant actions --------------------------------------------------------
class Show : public Instant {
public:
    Action* clone() const override { return make_action<Show>(); }
protected:
    void fire() override;
};

class Hide : public Instant {
public:
    Action* clone() const override { return make_action<Hide>(); }
protected:
    void fire() override;
};

class Place : public Instant {
public:
    explicit Place(Vec2 p) : p_(p) {}
    Action* clone() const override { return make_action<Place>(p_); }
protected:
    void fire() override;
private:
    Vec2 p_;
};

class CallFunc : public Instant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    Action* clone() const override { return make_action<CallFunc>(fn_); }
protected:
    void fire() override;
private:
    std::function<void()> fn_;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public Instant {
public:
    Action* clone() const override { return make_action<RemoveSelf>(); }
protected:
    void fire() override;
};

// --- composition ------------------------------------------------------------
// The parts of a sequence or spawn, set once when it is made. Up to four sit
// in the action itself (most have two or three), so a step reads no second
// allocation on its way to the running part; the first three share the
// cache line of the action's own fields.
class Action_Parts {
public:
    Action_Parts() = default;
    Action_Parts(const Action_Parts&) = delete;
    Action_Parts& operator=(const Action_Parts&) = delete;
    void push_back(Action* a) {
        if (size_ < kFew) {
            few_[size_++] = a;
            return;
        }
        if (size_ == kFew) more_.assign(few_, few_ + kFew);
        more_.push_back(a);
        ++size_;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Action* operator[](size_t i) const { return size_ <= kFew ? few_[i] : more_[i]; }
    Action* const* begin() const { return size_ <= kFew ? few_ : more_.data(); }
    Action* const* end() const { return begin() + size_; }

private:
    static constexpr size_t kFew = 4;
    uint32_t size_ = 0;
    Action* few_[kFew] = {};
    std::vector<Action*> more_;  // all of them, once they are more than kFew
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Action*> parts);
    ~Sequence() override;
    void start(Node* t) override;
    double advance(double dt) override;
    void update(float t) override;
    void stop() override;
    double duration() const override { return duration_; }
    Action* clone() const override;
private:
    uint32_t index_ = 0;
    Action_Parts parts_;
    double duration_ = 0;
    double elapsed_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<Action*> parts);
    ~Spawn() override;
    void start(Node* t) override;
    double advance(double dt) override;
    void update(float t) override;
    void stop() override;
    double duration() const override { return duration_; }
    Action* clone() const override;
private:
    Action_Parts parts_;
    double duration_ = 0;
    double elapsed_ = 0;
};

// times is unsigned: 0xffffffff runs, in practice, for ever.
class Repeat : public Action {
public:
    Repeat(Action* inner, unsigned times);
    ~Repeat() override;
    void start(Node* t) override;
    double advance(double dt) override;
    void update(float t) override;
    void stop() override;
    double duration() const override { return inner_->duration() * double(times_); }
    Action* clone() const override;
private:
    Action* inner_;
    unsigned times_;
    unsigned count_ = 0;
    double elapsed_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(Action* inner);
    ~RepeatForever() override;
    void start(Node* t) override;
    double advance(double dt) override;
    void stop() override;
    double duration() const override { return 0; }
    Action* clone() const override;
private:
    Action* inner_;
};

// Back easing: overshoots before (in) or after (out) the motion.
class EaseBackIn : public Interval {
public:
    explicit EaseBackIn(Action* inner);
    ~EaseBackIn() override;
    void start(Node* t) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
    static float curve(float t);
protected:
    Action* inner_;
};

class EaseBackOut : public EaseBackIn {
public:
    explicit EaseBackOut(Action* inner) : EaseBackIn(inner) {}
    void update(float t) override;
    Action* clone() const override;
    static float curve(float t);
};

// --- frame animation --------------------------------------------------------
struct Animation {
    std::vector<Texture*> frames;        // held by the texture cache
    std::vector<std::string> names;      // the frames' file names
    float delay_per_frame = 0.1f;
    unsigned loops = 1;
    // Frames from files; names not found are skipped.
    static Animation from_files(const std::vector<std::string>& files, float delay_per_frame);
};

// Shows each frame for its delay on a sprite; an animation without frames
// takes no time, so a repeat of it never spins.
class Animate : public Interval {
public:
    explicit Animate(Animation anim);
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<Animate>(anim_); }
    const Animation& animation() const { return anim_; }
private:
    Animation anim_;
    int shown_ = -1;
};

// Short builders for readable call sites.
Action* seq(std::vector<Action*> parts);
Action* spawn(std::vector<Action*> parts);
Action* call(std::function<void()> fn);
Action* delay(double d);

}  // namespace vl
