#pragma once
#include <array>
#include <vector>

#include "activities/Activity_Base.h"

namespace vl {
class Label;
class ParticleSystem;
}  // namespace vl

// Plane parking, the first mini-game of level 9: planes of four kinds fly
// up the apron one at a time; the child catches each and drags it onto the
// ring of its kind's area, where it taxis into the next of that kind's four
// stands. Sixteen parked planes end the level.
//
// The flying plane is the activity's tool sprite: once caught it follows
// the finger as any held tool does.
class Parking_View : public Activity<Parking_View> {
public:
    static vl::Scene* createScene();
    static Parking_View* create();
    const char* class_name() const override { return "Parking_View"; }

    void Plane_Random_Number_Generate();
    void Plane_Run();
    void Plane_Park_Action();
    void Tool_End() override;
    void Reset_Value();

    static constexpr int kStands = 16;
    static constexpr int kKinds = 4;
    // Where kind k's ring shows, indexed 1 to 4.
    static const vl::Vec2 kArea[kKinds + 1];

    vl::Sprite* Plane() const { return Tool; }
    vl::Sprite* Stand(int k) const { return k >= 1 && k <= kStands ? Stands[size_t(k - 1)] : nullptr; }
    int Kind() const { return Current_Kind; }
    int Parked(int kind) const { return kind >= 1 && kind <= kKinds ? Parked_Count[size_t(kind)] : 0; }
    int Planes_Left() const { return Planes_To_Park; }
    // The next plane's kind is being drawn (touches are ignored).
    bool Drawing() const { return BG->tag() == 1; }

    Parking_View();

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void First_Call() override { Plane_Random_Number_Generate(); }
    // The flying plane always moves; only the drawing blocks a catch.
    std::vector<vl::Node*> Guarded_Nodes() const override { return {}; }

private:
    static const kit::Layout_Row<Parking_View> kLayout[];
    static const Step_Row<Parking_View> kPlane_Row[];

    void Plane_Catch();
    void Plane_Parked(vl::Sprite* stand, int kind);
    void Restart_Drawing();

    std::vector<vl::Sprite*> Stands;  // stand k at k - 1
    vl::Sprite* Counter_Box = nullptr;
    vl::Label* Counter_Label = nullptr;
    vl::ParticleSystem* Trail = nullptr;
    // Indexed by kind 1 to 4; kind k fills stands 4k - 3 to 4k in order.
    std::array<int, kKinds + 1> Next_Stand{0, 0, 4, 8, 12};
    std::array<int, kKinds + 1> Parked_Count{};
    int Current_Kind = 1;
    int Planes_To_Park = kStands;
};
