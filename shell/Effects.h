/*
 * Declares effects that are started and then left alone: they return at once and hand back nothing
 * to cancel them with.
 */
#pragma once
#include <string>

#include "platform/core/geometry.h"

namespace vl {
class Node;
class Sprite;
}  // namespace vl

// The cheers, sparkles, frame animations and scale effects every screen shares.
void Appriciation();
// The delay is in seconds, and a null parent is ignored. The new node joins the parent immediately
// but stays idle until then.
void Particle(vl::Node* parent, vl::Vec2 position, float delay, bool phase_complete, int z);
void Frame_Animation_WO_SOUND(vl::Sprite* sprite, float delay, int first, int last, const std::string& prefix,
                              int repeat, float seconds_per_frame);
void Reverse_Frame_Animation(vl::Sprite* sprite, float delay, int first, int last, const std::string& prefix,
                             int repeat, float seconds_per_frame);
void Scale_In_out(vl::Node* node, float delay, int pulses);
void Jelly_effect(vl::Node* node, float delay, int wobbles);
