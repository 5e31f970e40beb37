/*
 * Drives the tutorial's hint sprites, which are created once in init() and then reused for every
 * hint. Each show method first stops what its own sprite was doing, then sets it up and runs one
 * action sequence. The hand and rings are hidden through opacity and the arrow through visibility,
 * and hiding also parks the sprite at the far point. The sprites are independent, so a hand and an
 * arrow can be shown together.
 */
#include "shell/Hand_Indication.h"

#include "platform/actions/action.h"
#include "shell/Globals.h"

using namespace vl;

namespace {
const Vec2 kFarPoint{Hand_Indication::kFar, Hand_Indication::kFar};
}

Hand_Indication* Hand_Indication::create() { return make_node<Hand_Indication>(); }

bool Hand_Indication::init() {
    if (!Layer::init()) return false;
    Hand = Sprite::create("Hand_indication.png");
    Hand->set_scale(0);
    // The anchor is on the top edge, right of centre, so positions given for the hand refer to
    // that point of the picture and it also scales and turns about it.
    Hand->set_anchor_point({0.6f, 1.0f});
    Hand->set_opacity(0);
    Hand->set_position(kFarPoint);
    add_child(Hand, 2);

    Round1 = Sprite::create("Round_Indication.png");
    Round1->set_scale(Item_Scale);
    Round1->set_opacity(0);
    Round1->set_position(kFarPoint);
    add_child(Round1, 1);

    // Has no picture and a scale of 0, so it draws nothing until something sets both.
    Round2 = Sprite::create();
    Round2->set_scale(0);
    Round2->set_opacity(0);
    Round2->set_position(kFarPoint);
    add_child(Round2, 1);

    Arrow1 = Sprite::create("Arrow_Indication.png");
    // Anchored at the bottom centre, so the arrow stands on the position it is given and rotates
    // about it.
    Arrow1->set_anchor_point({0.5f, 0.0f});
    Arrow1->set_visible(false);
    Arrow1->set_position(kFarPoint);
    add_child(Arrow1, 1);
    return true;
}

void Hand_Indication::HideHand() {
    Hand->stop_all_actions();
    Hand->set_opacity(0);
    Hand->set_position(kFarPoint);
}

void Hand_Indication::OneWayMove(Vec2 start, Vec2 end, int rotation, float delay_s, float scale, int repeat) {
    // Must come before the setup below, because it also moves the hand to the far point.
    HideHand();
    Hand->set_position(start);
    Hand->set_rotation(float(rotation));
    Hand->set_scale(scale);
    // Each pass appears at once, glides for 1 s, fades for 0.5 s and jumps back while invisible,
    // so three repeats take 4.5 s after the delay. The hand is then parked again.
    Hand->run_action(seq({delay(delay_s), make_action<Place>(start),
                          make_action<Repeat>(seq({make_action<FadeTo>(0, 255), make_action<MoveTo>(1.0, end),
                                                   make_action<FadeOut>(0.5), make_action<Place>(start)}),
                                              unsigned(repeat)),
                          make_action<FadeTo>(0, 0), make_action<Place>(kFarPoint)}));
}

void Hand_Indication::TapEffect(Vec2 position, float delay_s, float scale, int repeat, int rotation) {
    HideHand();
    Hand->set_opacity(0);
    Hand->set_rotation(float(rotation));
    Hand->set_scale(scale);
    // Unlike OneWayMove(), nothing hides the hand at the end: it stays at the position until
    // HideHand() or another hand hint. A scale of 0.6 taps down to 0.5 and back in 0.6 s.
    Hand->run_action(seq({delay(delay_s), make_action<Place>(position), make_action<FadeTo>(0, 255),
                          make_action<Repeat>(seq({make_action<ScaleTo>(0.3, scale - 0.1f), make_action<ScaleTo>(0.3, scale)}),
                                              unsigned(repeat))}));
}

void Hand_Indication::HideRound1() {
    Round1->stop_all_actions();
    Round1->set_opacity(0);
    Round1->set_position(kFarPoint);
}

void Hand_Indication::Round1Indi1(Vec2 position, float delay_s, float scale, int repeat) {
    HideRound1();
    // The ring is in place during the delay but unseen, as HideRound1() left its opacity at 0.
    Round1->set_position(position);
    Round1->set_scale(scale);
    Round1->run_action(seq({delay(delay_s), make_action<FadeIn>(0.1),
                            make_action<Repeat>(seq({make_action<ScaleTo>(0.4, scale - 0.1f), make_action<ScaleTo>(0.4, scale)}),
                                                unsigned(repeat)),
                            make_action<FadeTo>(0, 0), make_action<Place>(kFarPoint)}));
}

void Hand_Indication::HideRound2() {
    Round2->stop_all_actions();
    Round2->set_opacity(0);
    Round2->set_position(kFarPoint);
}

void Hand_Indication::Arrow1Indi(Vec2 position, float delay_s, float scale, float rotation, int repeat, bool sideways) {
    // A new hint replaces the old one; two bounces would otherwise add up.
    Arrow1->stop_all_actions();
    Arrow1->set_scale(scale);
    Arrow1->set_position(position);
    Arrow1->set_rotation(rotation);
    // Both bounces end where they began, so repeating them does not make the arrow drift. Each
    // lasts 0.4 s: 10 units right and back, or a hop of height 10.
    Action* bounce = sideways ? seq({make_action<MoveBy>(0.2, Vec2{10, 0}), make_action<MoveBy>(0.2, Vec2{-10, 0})})
                              : static_cast<Action*>(make_action<JumpBy>(0.4, Vec2{0, 0}, 10.0f, 1));
    Arrow1->run_action(seq({delay(delay_s), make_action<Show>(), make_action<Repeat>(bounce, unsigned(repeat)),
                            make_action<Hide>(), make_action<Place>(kFarPoint)}));
}

void Hand_Indication::HideArrow1() {
    Arrow1->stop_all_actions();
    Arrow1->set_visible(false);
    Arrow1->set_position(kFarPoint);
}

void Hand_Indication::HideAll() {
    HideHand();
    HideRound1();
    HideRound2();
    HideArrow1();
}
