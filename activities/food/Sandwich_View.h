#pragma once
#include <vector>

#include "activities/Activity_Base.h"

// Level 10's sandwich, pushed over the in-flight service: seven ingredients,
// each on a tray that slides in from the right, dragged onto the plate; then
// it cheers and pops itself.
class Sandwich_View : public Activity<Sandwich_View> {
public:
    static vl::Scene* createScene();
    static Sandwich_View* create();
    const char* class_name() const override { return "Sandwich_View"; }

    void SetItem_Action();
    void Cucmbr_Action();
    void Tometo_Action();
    void Cabage_Action();
    void Onion_Action();
    void Bred_Action();
    void Tool_End() override;
    void Tool_Indication() override;

    static constexpr int kSlices = 4;
    // Read by tests and tools. Kinds: the steps' big pieces on the plate.
    vl::Sprite* tray() const { return Tray; }
    vl::Sprite* big_bread(int k) const { return Big_Bread[size_t(k - 1)]; }
    vl::Sprite* small_bread(int k) const { return Small_Bread[size_t(k - 1)]; }
    // The plate's slots and the tray's pieces of step 2, 3 or 5 (k = 1..4).
    vl::Sprite* slot(int step, int k) const { return Slots_Of(step)[size_t(k - 1)]; }
    vl::Sprite* small_slice(int step, int k) const { return Smalls_Of(step)[size_t(k - 1)]; }
    vl::Sprite* big_cabbage() const { return Big_Cabbage; }
    vl::Sprite* small_cabbage() const { return Small_Cabbage; }
    vl::Sprite* big_top() const { return Big_Top; }
    vl::Sprite* small_top() const { return Small_Top; }

    Sandwich_View();

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void Tool_Step(int step) override;
    vl::Vec2 Drag_Offset() const override;

private:
    static const kit::Layout_Row<Sandwich_View> kLayout[];
    static const Step_Row<Sandwich_View> kSteps[];

    const std::vector<vl::Sprite*>& Slots_Of(int step) const;
    const std::vector<vl::Sprite*>& Smalls_Of(int step) const;
    // The tray's pieces that come in with a step.
    std::vector<vl::Sprite*> Step_Pieces(int step) const;
    vl::Sprite* Bread_At(int k) const { return Small_Bread[size_t(k - 1)]; }
    vl::Sprite* Bread_At_Step() const;  // the bread that came in with this step
    vl::Sprite* Slice_At(int k) const { return Smalls_Of(Step)[size_t(k - 1)]; }
    vl::Sprite* Target() const;

    void Free_Slot_Hint();
    void Blink_Target();
    void Stop_Blink(vl::Sprite* big);
    // The drop of a single piece and of one of four slices.
    void Place_Single(vl::Sprite* target, vl::Sprite* small, int z);
    void Place_Slice(int z);
    void Tray_Out();

    vl::Sprite* Plate = nullptr;
    vl::Sprite* Tray = nullptr;
    std::vector<vl::Sprite*> Big_Bread, Small_Bread;
    std::vector<vl::Sprite*> Cucumber, Small_Cucumber;
    std::vector<vl::Sprite*> Tomato, Small_Tomato;
    std::vector<vl::Sprite*> Onion, Small_Onion;
    vl::Sprite* Big_Cabbage = nullptr;
    vl::Sprite* Small_Cabbage = nullptr;
    vl::Sprite* Big_Top = nullptr;
    vl::Sprite* Small_Top = nullptr;
    int Chosen = 1;  // the bread or slice in hand
};
