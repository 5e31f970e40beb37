#pragma once
#include <vector>

#include "activities/Activity_Base.h"

namespace vl {
class ParticleSystem;
}

// The exterior scene's wire repair: three wires cut in two on an open
// panel; the child drags one end of each onto its other end. Pushed over the
// exterior scene, it pops itself once all three are whole.
class Wire_Connection : public Activity_Base {
public:
    static vl::Scene* createScene();
    static Wire_Connection* create();
    const char* class_name() const override { return "Wire_Connection"; }

    void Enter_Effect() override;
    void Tap_Sound() override;
    void Tool_End() override;
    void View_Done() override;
    void update(float dt) override;
    void on_exit() override;

    static constexpr int kWires = 3;
    int held_left() const { return Held_Left; }
    int held_right() const { return Held_Right; }

    Wire_Connection();

protected:
    void Build_Scene() override;
    void Hit_Test() override;
    void Drag_Test() override;
    std::vector<vl::Node*> Guarded_Nodes() const override { return {}; }

private:
    static const kit::Layout_Row<Wire_Connection> kPanel[];

    void Join(int k);
    bool All_Whole() const;
    void Stop_Crackle();
    void Let_Go();
    void Pop_When_Free();

    std::vector<vl::Sprite*> Left, Right, Whole;  // wire k at k - 1
    vl::Sprite* Probe = nullptr;
    std::vector<vl::ParticleSystem*> Sparks;
    int Held_Left = 0;
    int Held_Right = 0;
    bool Pop_Due = false;
};
