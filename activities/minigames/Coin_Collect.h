#pragma once
#include <vector>

#include "activities/Activity_Base.h"

namespace vl {
class Label;
class ParticleSystem;
}  // namespace vl

// Coin collect, the second mini-game of level 9: a plane flies up an
// endless sky; the child slides it between three lanes to catch the coins
// and miss the helicopters coming down. It never ends: the child leaves
// through the overlay.
class Coin_Collect : public Activity_Base {
public:
    static vl::Scene* createScene();
    static Coin_Collect* create();
    const char* class_name() const override { return "Coin_Collect"; }
    void update(float dt) override;
    void onTouchMoved(vl::Touch* touch, vl::Event* event) override;

    void Object_Generate();
    void Plane_Drag_Action();

    // Lane k's place, indexed 1 to 3.
    static const vl::Vec2 kLane[4];
    static constexpr float kSpeed = 12;  // points a frame, for the sky and the objects

    vl::Sprite* Plane() const { return Plane_; }
    int Score() const { return Score_; }
    int Lane() const { return Current_Lane; }
    int Objects_Made() const { return Object_Count; }
    // Made and not yet removed, oldest first.
    const std::vector<vl::Sprite*>& Live_Objects() const { return Live; }
    // A helicopter hit holds the game for the shake.
    bool Shaking() const { return paused(); }

    Coin_Collect();

protected:
    void Build_Scene() override;
    // Every touch that gets in takes the lane the plane is in as the
    // reference for the slide.
    void Hit_Test() override;
    std::vector<vl::Node*> Guarded_Nodes() const override { return {}; }

private:
    static const kit::Layout_Row<Coin_Collect> kSky[];

    vl::Sprite* Make_Coin();
    vl::Sprite* Make_Helicopter();
    void Scroll_Sky();
    void Move_Objects();
    vl::Rect Nose_Box() const;
    void Coin_Hit();
    void Helicopter_Hit();
    void Shake();
    void Change_Lane(int lane);

    std::vector<vl::Sprite*> Sky;  // tiles 0 to 3, bottom up
    vl::Sprite* Plane_ = nullptr;
    vl::Sprite* Score_Panel = nullptr;
    vl::Label* Score_Label = nullptr;
    vl::ParticleSystem* Coin_Trail = nullptr;
    vl::ParticleSystem* Smoke = nullptr;
    std::vector<vl::Sprite*> Live;
    int Score_ = 0;
    int Current_Lane = 2;
    int Object_Count = 0;
    vl::Vec2 Plane_Ref;
};
