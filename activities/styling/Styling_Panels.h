#pragma once
// The button rows the two styling scenes share: items pop in and out, the
// tapped one pulses while the rest stand still.
#include <vector>

#include "platform/actions/action.h"
#include "shell/Effects.h"

namespace styling {

inline void Pop_In(vl::Node* b, float seconds) {
    b->set_visible(true);
    b->run_action(vl::make_action<vl::EaseBackOut>(vl::make_action<vl::ScaleTo>(seconds, 1.0f)));
}

template <class N>
void Pop_Out(const std::vector<N*>& buttons) {
    for (N* b : buttons) {
        b->stop_all_actions();
        b->set_scale(0);
        b->set_visible(false);
    }
}

template <class N>
void Pulse_Only(const std::vector<N*>& buttons, vl::Node* tapped, int pulses) {
    for (N* b : buttons) {
        b->stop_all_actions();
        b->set_scale(1.0f);
    }
    Scale_In_out(tapped, 0, pulses);
}

}  // namespace styling
