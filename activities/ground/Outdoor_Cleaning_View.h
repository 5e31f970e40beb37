#pragma once
#include <vector>

#include "activities/Activity_Base.h"

namespace vl {
class ParticleSystem;
}

// Level 7: the plane rolls in, two tyres burst, and the child services it
// outside in eleven steps with tools from a three-page panel; step 6 pushes
// the wire repair over the scene.
class Outdoor_Cleaning_View : public Activity<Outdoor_Cleaning_View> {
public:
    static vl::Scene* createScene();
    static Outdoor_Cleaning_View* create();
    const char* class_name() const override { return "Outdoor_Cleaning_View"; }

    void PlanRun();
    void Enter_Effect() override;
    void Tool_Indication() override;
    void View_Done() override;
    void Tool_End() override;

    // The drag tests, one per tool, and what they start.
    void Blower_Action();
    void Leaf_Collected();
    void Water_Action();
    void Spong_Action();
    void Washer_Action();
    void Welding_Action();
    void Polish_Action();
    void Polish_Brush();
    void Tool_Action();
    void AirFilling();
    void Air_Action();
    void Petrol_Action();
    // The washer's own end: it rolls home before it leaves.
    void Washer_Done();

    static constexpr int kSteps = 11;
    static constexpr int kTyres = 2;
    int tyre_index() const { return Tyre_Index; }

    Outdoor_Cleaning_View();

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void First_Call() override { PlanRun(); }
    void Tool_Step(int step) override;
    void onTouchEnded(vl::Touch* touch, vl::Event* event) override;
    std::vector<vl::Node*> Guarded_Nodes() const override;

private:
    static const kit::Layout_Row<Outdoor_Cleaning_View> kYard[];
    static const kit::Layout_Row<Outdoor_Cleaning_View> kPlane[];
    static const kit::Layout_Row<Outdoor_Cleaning_View> kTools[];
    static const kit::Layout_Row<Outdoor_Cleaning_View> kTool_Parts[];
    static const Step_Row<Outdoor_Cleaning_View> kStep[];

    // Special touches: a thumbnail picked, the machine called and held, the
    // washer held, the wires opened.
    void Pick_Thumb();
    void Machine_Call();
    void Machine_Grab();
    void Washer_Grab();
    void Wires_Call();
    // What a pick-up shows besides the tool.
    void Blower_On();
    void Flame_On();
    void Polish_Stays();
    void Air_Blow_On();

    void Burst(int tyre);
    void Offer_Thumb();
    void Stop_Thumb(int k);
    void Next_Page(int from, int to, int count, const char* picture);
    void First_Use(vl::Node* holder);
    // One move of a rubbing tool: a hit on `target` works it; with no
    // target, the first move after the bar is full still ends the step.
    bool Rub(const Work_Row<Outdoor_Cleaning_View>& w, vl::Sprite* target, int done_tag);

    template <int K>
    vl::Sprite* Thumb_At() const {
        return Thumb[K - 1];
    }
    vl::Sprite* First_Leaf() const { return First_Untagged(Leaf); }
    vl::Sprite* First_Dirt() const { return First_Untagged(Dirt); }
    vl::Sprite* First_Crack() const { return First_Untagged(Crack); }
    vl::Sprite* First_Tyre() const { return First_Untagged(Tyre); }
    // A layer still to work on, or null: a finished layer gets no arrow (a
    // child who let go after the last hit picks the tool up once more).
    vl::Sprite* Foam_To_Build() const { return Soap->tag() == -1 ? Soap : nullptr; }
    vl::Sprite* Polish_To_Build() const { return Polish->tag() == -1 ? Polish : nullptr; }
    vl::Sprite* Polish_To_Buff() const { return Polish->tag() == 1 ? Polish : nullptr; }
    static vl::Sprite* First_Untagged(const std::vector<vl::Sprite*>& items);
    // A plane-group child's box in the layer's space.
    vl::Rect Box(const vl::Node* n) const;
    vl::Rect At_Corner(float side) const;
    vl::Sprite* First_Under(const std::vector<vl::Sprite*>& items, vl::Rect r) const;

    vl::Sprite* Airport_Fan = nullptr;
    vl::Sprite* Plane = nullptr;  // the plane group: the plane and all on it
    vl::Sprite* Engine_Fan = nullptr;
    vl::Sprite* Petrol_Cap = nullptr;
    vl::Sprite* Wires = nullptr;
    vl::Sprite* Soap = nullptr;
    vl::Sprite* Polish = nullptr;
    std::vector<vl::Sprite*> Tyre, Dirt, Crack, Leaf;  // item k at k - 1
    vl::Sprite* Panel = nullptr;
    std::vector<vl::Sprite*> Thumb;
    vl::Sprite* Machine = nullptr;
    vl::Sprite* Spray = nullptr;
    vl::Sprite* Washer = nullptr;
    vl::Sprite* Washer_Arm = nullptr;
    vl::ParticleSystem* Water_Jet = nullptr;
    vl::ParticleSystem* Puncture = nullptr;
    vl::Sprite* Blower_Fan = nullptr;
    vl::Sprite* Blower_Front = nullptr;
    vl::Sprite* Blower_Air = nullptr;
    vl::Sprite* Welding_Flame = nullptr;
    vl::Sprite* Air_Blow = nullptr;
    vl::ParticleSystem* Bubbles = nullptr;
    int Tyre_Index = 1;
    bool Washer_Ending = false;
};
