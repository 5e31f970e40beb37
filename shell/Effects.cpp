/*
 * Plays the shared one-shot effects by queuing actions on nodes, so each call returns at once and
 * the scene's action system does the rest. Particle() builds a node that removes itself, while the
 * animation and scale effects run on a node the caller supplies. Calls without a node to act on do
 * nothing. The two frame animation entry points differ only in the order they pass to one helper.
 */
#include "shell/Effects.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/actions/action.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/sprite.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "shell/Globals.h"

using namespace vl;

void Appriciation() {
    static const char* const kCheers[5] = {"Appriciation_Well_Done.mp3", "Appriciation_Superb.mp3",
                                           "Appriciation_perfect.mp3", "Appriciation_good_job.mp3",
                                           "Appriciation_fantastic.mp3"};
    // The modulus must match the array size; it keeps the index between 0 and 4.
    Audio::instance().play_effect(kCheers[random_u32() % 5]);
}

void Particle(Node* parent, Vec2 position, float delay_s, bool phase_complete, int z) {
    if (!parent) return;
    const char* file = phase_complete ? "PhaseCompleteParticle.plist" : "Tool_Complete.plist";
    const char* sound = phase_complete ? "View_Done_Particle.mp3" : "tool_particle.mp3";
    auto* p = ParticleSystem::create(file);
    if (!p) return;
    p->set_scale(phase_complete ? 1.0f : Item_Scale);
    // Holds back the emission until the sequence below has waited out the delay and resets the
    // system at its final position.
    p->stop_system();
    parent->add_child(p, z);
    // A negative duration counts as 0. A 0.5 s tool effect therefore stays 2.5 s after its burst
    // and a phase effect of the same length 1.5 s, leaving time for the last particles to fade.
    float keep = std::max(0.0f, p->duration()) + (phase_complete ? 1.0f : 2.0f);
    // The sequence runs on the particle node itself, so p is valid in the callback. Capturing the
    // sound pointer is enough because it points to a string literal.
    p->run_action(seq({delay(delay_s), make_action<Place>(position), call([p, sound] {
                           p->reset_system();
                           Audio::instance().play_effect(sound);
                       }),
                       delay(keep), make_action<RemoveSelf>()}));
}

namespace {
void frame_animation(Sprite* sprite, float delay_s, int first, int last, const std::string& prefix, int repeat,
                     float spf, bool reverse) {
    if (!sprite) return;
    std::vector<std::string> files;
    char buf[512];
    auto add = [&](int i) {
        // With prefix "cut_" and frames 1 to 3 this yields cut_1.png, cut_2.png, cut_3.png, or the
        // same names backwards in reverse. A first above last yields none.
        std::snprintf(buf, sizeof buf, "%s%d.png", prefix.c_str(), i);
        files.emplace_back(buf);
    };
    if (!reverse)
        for (int i = first; i <= last; ++i) add(i);
    else
        for (int i = last; i >= first; --i) add(i);
    Animation anim = Animation::from_files(files, spf);
    // With no frame at all only the delay runs.
    if (anim.frames.empty()) {
        sprite->run_action(delay(delay_s));
        return;
    }
    // The count must not be negative, since the cast would turn it into a huge one.
    sprite->run_action(seq({delay(delay_s), make_action<Repeat>(make_action<Animate>(anim), unsigned(repeat))}));
}
}  // namespace

void Frame_Animation_WO_SOUND(Sprite* sprite, float delay_s, int first, int last, const std::string& prefix,
                              int repeat, float spf) {
    frame_animation(sprite, delay_s, first, last, prefix, repeat, spf, false);
}

void Reverse_Frame_Animation(Sprite* sprite, float delay_s, int first, int last, const std::string& prefix,
                             int repeat, float spf) {
    frame_animation(sprite, delay_s, first, last, prefix, repeat, spf, true);
}

void Scale_In_out(Node* node, float delay_s, int pulses) {
    if (!node) return;
    // The resting scale is read now, not after the delay, so call this while the node is at rest.
    // From 0.6 each pulse goes to 0.5 and back in 0.6 s.
    float sx = node->scale_x(), sy = node->scale_y();
    node->run_action(seq({delay(delay_s), make_action<Repeat>(seq({make_action<ScaleTo>(0.3, sx - 0.1f, sy - 0.1f),
                                                                    make_action<ScaleTo>(0.3, sx, sy)}),
                                                               unsigned(pulses))}));
}

void Jelly_effect(Node* node, float delay_s, int wobbles) {
    if (!node) return;
    float sx = node->scale_x(), sy = node->scale_y();
    // Width shrinks while height grows: 0.6 by 0.6 becomes 0.5 by 0.7 and returns, one second per
    // wobble. The closing delay keeps an action running, so kit::touchable() refuses the node for
    // that much longer.
    node->run_action(seq({delay(delay_s),
                          make_action<Repeat>(seq({make_action<ScaleTo>(0.5, sx - 0.1f, sy + 0.1f),
                                                   make_action<ScaleTo>(0.5, sx, sy)}),
                                              unsigned(wobbles)),
                          delay(delay_s)}));
}
