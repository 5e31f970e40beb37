#pragma once
#include <vector>

#include "activities/Activity_Base.h"

namespace vl {
class ParticleSystem;
}

// Level 1: the child readies the cabin's control panel (wipes it, then sets
// the overhead switches, the temperature and map pieces and the power
// sliders in their boxes) and pulls the launch lever to take off.
class Cabin_View : public Activity<Cabin_View> {
public:
    static vl::Scene* createScene();
    static Cabin_View* create();
    const char* class_name() const override { return "Cabin_View"; }

    void Tool_Indication() override;
    void Tool_End() override;
    void Cloth_Action();
    void SetItem2_Action();
    void SetItem3_Action();
    void OnOff_Action();

    static constexpr int kDirts = 4, kSwitches = 8, kPieces = 5, kSliders = 3;
    // The buttons by the step they serve: 1 to 4 open a box, 5 is the lever.
    static constexpr int kLever = 5;

    // What the tests read; every index from 1.
    vl::Sprite* button(int step) const { return Button[size_t(step - 1)]; }
    vl::Sprite* box(int step) const { return Box[size_t(step - 1)]; }
    vl::Sprite* cloth() const { return Cloth; }
    vl::Sprite* dirt(int i) const { return Dirt[size_t(i - 1)]; }
    vl::Sprite* switch_(int i) const { return Switch[size_t(i - 1)]; }
    vl::Sprite* piece(int step, int i) const { return Pieces(step)[size_t(i - 1)]; }
    vl::Sprite* target(int step, int i) const { return Targets(step)[size_t(i - 1)]; }
    vl::Sprite* knob(int i) const { return Knob[size_t(i - 1)]; }
    vl::Sprite* runway() const { return Runway; }
    vl::Sprite* cabin() const { return BG; }
    float fill_percentage() const;

    Cabin_View();

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void Tool_Step(int step) override;
    vl::Vec2 Drag_Offset() const override;

private:
    static const kit::Layout_Row<Cabin_View> kPanel[];
    static const Step_Row<Cabin_View> kSteps[];

    // The temperature (step 2) and the map (step 3) boxes work alike: one
    // row names each one's members.
    using Sprites = std::vector<vl::Sprite*>;
    struct Piece_Set {
        int step;
        const char* pattern;  // the pieces' pictures
        vl::Sprite* Cabin_View::*tray;
        Sprites Cabin_View::*target;  // on the layer
        Sprites Cabin_View::*piece;   // on the layer
        Sprites Cabin_View::*slot;    // in the box
        int Cabin_View::*selection;
        int Cabin_View::*count;
    };
    static const Piece_Set kSets[2];
    static const Piece_Set& Set_Of(int step) { return kSets[step == 3 ? 1 : 0]; }
    const Sprites& Targets(int step) const { return this->*Set_Of(step).target; }
    const Sprites& Pieces(int step) const { return this->*Set_Of(step).piece; }

    // Step rows' getters and hooks.
    vl::Sprite* Temp_Piece_At(int k) const { return piece(2, k); }
    vl::Sprite* Map_Piece_At(int k) const { return piece(3, k); }
    vl::Sprite* Slider_Knob(int k) const { return Knob[size_t(k - 1)]; }
    vl::Sprite* First_Dirt() const;
    vl::Sprite* Unopened_Button() const;
    void Cloth_Picked();
    void Blink_Target();
    void Slide_Knob();
    void Switch_Step();
    void Box_Step();
    void Lever_Step();

    bool Touched(const vl::Sprite* s) const { return s->bounding_box().contains(Touch_Point); }
    void Open_Box(int step);
    void Close_Box(int step);
    void Box_Done(int step);
    void Place_Piece(int step);
    void Stop_Blinking(int step);
    void Wipe_Done();
    void Take_Off();

    vl::Sprite* Runway = nullptr;
    std::vector<vl::Sprite*> Button;  // steps 1 to 5
    std::vector<vl::Sprite*> Dirt;
    vl::Sprite* Cloth_Holder = nullptr;
    vl::Sprite* Cloth = nullptr;
    vl::Sprite* Dimmer = nullptr;
    std::vector<vl::Sprite*> Box;  // steps 1 to 4
    vl::Sprite* Switch_Box = nullptr;
    vl::Sprite* Temp_Box = nullptr;
    vl::Sprite* Map_Box = nullptr;
    vl::Sprite* Power_Box = nullptr;
    std::vector<vl::Sprite*> Switch, Switch_Light;
    vl::Sprite* Temp_Tray = nullptr;
    Sprites Temp_Target, Temp_Piece, Temp_Slot;
    int Temp_Selection = 1, Temp_Count = 0;
    vl::Sprite* Map_Tray = nullptr;
    Sprites Map_Target, Map_Piece, Map_Slot;
    int Map_Selection = 1, Map_Count = 0;
    std::vector<vl::Sprite*> Box_Knob, Power_Light;  // in the power box
    std::vector<vl::Sprite*> Knob, Knob_Target;     // on the layer
    vl::ParticleSystem* Towel = nullptr;
    int Switch_Count = 0;
    int Slider_Selection = 1;
    int Slider_Count = 0;
    bool Wiped = false;
};
