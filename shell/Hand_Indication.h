#pragma once
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"

// The tutorial hand: a hand that glides or taps, a pulsing ring and a
// bouncing arrow. Indicators not in use are parked far off-screen.
class Hand_Indication : public vl::Layer {
public:
    static Hand_Indication* create();
    bool init() override;
    const char* class_name() const override { return "Hand_Indication"; }

    void HideHand();
    void OneWayMove(vl::Vec2 start, vl::Vec2 end, int rotation, float delay, float scale, int repeat);
    void TapEffect(vl::Vec2 position, float delay, float scale, int repeat, int rotation);
    void HideRound1();
    void Round1Indi1(vl::Vec2 position, float delay, float scale, int repeat);
    void HideRound2();
    void Arrow1Indi(vl::Vec2 position, float delay, float scale, float rotation, int repeat, bool sideways);
    void HideArrow1();
    // All four hide operations.
    void HideAll();

    vl::Sprite* Hand = nullptr;
    vl::Sprite* Round1 = nullptr;
    vl::Sprite* Round2 = nullptr;
    vl::Sprite* Arrow1 = nullptr;

    static constexpr float kFar = 10000;
};
