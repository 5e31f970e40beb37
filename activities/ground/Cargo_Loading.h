#pragma once
#include <vector>

#include "activities/Activity_Base.h"

// Level 3: a baggage jeep drives to the plane; the child drags its eight
// bags, one at a time, onto the belt loader.
class Cargo_Loading : public Activity<Cargo_Loading> {
public:
    static vl::Scene* createScene();
    static Cargo_Loading* create();
    const char* class_name() const override { return "Cargo_Loading"; }

    void Car_Start();
    void Enter_Effect() override;
    void Bag_Out();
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
    std::vector<vl::Node*> Guarded_Nodes() const override;

private:
    static const kit::Layout_Row<Cargo_Loading> kRoad[];
    static const kit::Layout_Row<Cargo_Loading> kParked[];
    static const Step_Row<Cargo_Loading> kBag_Row[];

    std::vector<vl::Sprite*> BG_Strip;  // the apron, left to right
    vl::Sprite* Plane_Side = nullptr;   // the last strip, with the plane and the loader
    vl::Sprite* Loader = nullptr;
    vl::Sprite* Jeep_Front = nullptr;
    std::vector<vl::Sprite*> Jeep_Wheel;
    std::vector<vl::Sprite*> Bag;  // bag k at k - 1
    int Bag_Count = kBags + 1;
};
