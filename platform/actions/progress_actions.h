#pragma once
#include "platform/actions/action.h"

namespace vl {

// Moves a ProgressBar's percentage from where it is at the start to `to`.
// On any other node it does nothing but take its time.
class ProgressTo : public Interval {
public:
    ProgressTo(double d, float to) : Interval(d), to_(to) {}
    void start(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return make_action<ProgressTo>(duration_, to_); }

protected:
    float from_ = 0, to_;
};

class ProgressFromTo : public ProgressTo {
public:
    ProgressFromTo(double d, float from, float to) : ProgressTo(d, to), start_at_(from) {}
    void start(Node* t) override;
    Action* clone() const override { return make_action<ProgressFromTo>(duration_, start_at_, to_); }

private:
    float start_at_;
};

}  // namespace vl
