#pragma once
#include "activities/Activity_Base.h"

// Level 3: a baggage jeep drives to the plane; the child drags its eight
// bags, one at a time, onto the belt loader.
class Cargo_Loading : public Activity_Base {
public:
    static vl::Scene* createScene();
    static Cargo_Loading* create();
    const char* class_name() const override { return "Cargo_Loading"; }

    void Car_Start();
    void Enter_Effect() override;
    void Bag_Out();
    void Tool_Indication() override;
    void Tap_Indication() override;
    void Bag_Intersect_Call();
    void Car_Out();

    static constexpr int kBags = 8;
    // The bag now offered (bag 8 first), or nullptr before the first and
    // after the last.
    vl::Sprite* Current_Bag() const;
    int bag_counter() const { return Bag_Count; }

    Cargo_Loading();

protected:
    void Build_Scene() override;
    void First_Call() override { Car_Start(); }
    void Hit_Test() override;
    void Drag_Test() override { Bag_Intersect_Call(); }
    std::vector<vl::Node*> Guarded_Nodes() const override;
    Holder Tool_End_Holder() const override;

private:
    vl::Sprite* BG_Strip[4] = {};
    vl::Sprite* Cloud[4] = {};
    vl::Sprite* Plane = nullptr;
    vl::Sprite* Plane_Door = nullptr;
    vl::Sprite* Loader = nullptr;
    vl::Sprite* Loader_Wheel[2] = {};
    vl::Sprite* Jeep_Front = nullptr;
    vl::Sprite* Jeep_Wheel[2] = {};
    vl::Sprite* Jeep_Back = nullptr;
    vl::Sprite* Bag[kBags + 2] = {};  // 1..8; 0 and 9 stay empty
    int Bag_Count = kBags + 1;
};
