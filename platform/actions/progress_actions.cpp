#include "platform/actions/progress_actions.h"

#include "platform/scene/progress_bar.h"

namespace vl {

void ProgressTo::start(Node* t) {
    Interval::start(t);
    auto* bar = dynamic_cast<ProgressBar*>(t);
    from_ = bar ? bar->percentage() : 0;
}

void ProgressTo::update(float t) {
    auto* bar = dynamic_cast<ProgressBar*>(target_);
    if (!bar) return;
    // The end lands on `to` exactly: callers compare it with thresholds.
    bar->set_percentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

void ProgressFromTo::start(Node* t) {
    ProgressTo::start(t);
    from_ = start_at_;
    if (auto* bar = dynamic_cast<ProgressBar*>(t)) bar->set_percentage(start_at_);
}

}  // namespace vl
