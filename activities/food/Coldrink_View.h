#pragma once
#include <span>
#include <string>

#include "activities/Activity_Base.h"

// What sets one pouring machine apart from the other: the cold-drink machine
// and the ice-cream machine share their scene and differ only in these.
struct Pour_Look {
    const char* switch_on = nullptr;
    const char* switch_off = nullptr;
    const char* lamp_on = nullptr;  // none: the machine has no lamp
    const char* lamp_off = nullptr;
    // The drops that fall right after the switch...
    const char* drops = nullptr;
    int drop_last = 0;
    float drop_time = 0.1f;
    // ...and, a second later, the endless drops and the fill.
    int pour_first = 0, pour_last = 0;
    const char* fill = nullptr;
    int fill_last = 0;
    float fill_time = 0;
    // The holder comes in from the right at the start.
    bool holder_slides_in = false;
    // The holder stays on screen, showing this, once its glass is taken.
    const char* holder_empty = nullptr;
    // Tool_Indication turns input on at every step, not only at steps 0..N.
    bool touch_every_step = false;
};

// A machine pushed over the in-flight service: an empty glass from its
// holder under the nozzle, the switch on (the pour), the switch off, and
// for the cold drink the full glass back to the holder; then it cheers and
// pops itself.
class Pour_Maker : public Activity<Pour_Maker> {
public:
    void Tool_Indication() override;
    void Glass_Action();
    void GlassRmv_Action();
    void Tool_End() override;

    // Read by tests and tools.
    vl::Sprite* machine() const { return Machine; }
    vl::Sprite* machine_switch() const { return Switch; }
    vl::Sprite* lamp() const { return Lamp; }
    vl::Sprite* glass_back() const { return Glass_Back; }
    vl::Sprite* glass_front() const { return Glass_Front; }
    vl::Sprite* fill_sprite() const { return Fill; }
    vl::Sprite* drop_sprite() const { return Drop; }
    vl::Sprite* glass_place() const { return Place; }
    vl::Sprite* holder() const { return Holder; }

protected:
    using Layout = std::span<const kit::Layout_Row<Pour_Maker>>;
    Pour_Maker(Activity_Params p, std::span<const Row> rows, Layout layout, const Pour_Look& look)
        : Activity(p, rows), Lay(layout), Look(look) {}

    void Build_Scene() override;
    void Tool_Ready() override;
    void Tool_Step(int step) override;
    // The held glass lands on `target` (still untouched): it buzzes, input
    // holds until the next hint and the target is marked done.
    bool Glass_Lands_On(vl::Sprite* target);
    void Next_Step_After_Drop();

    // Step rows' pieces.
    vl::Sprite* Free_Holder() const;
    void Hold_Empty();
    void Hold_Full();
    void Switch_Touch();
    void Full_Glass_Touch();

    vl::Sprite* Machine = nullptr;
    vl::Sprite* Switch = nullptr;
    vl::Sprite* Lamp = nullptr;
    vl::Sprite* Glass_Back = nullptr;
    vl::Sprite* Fill = nullptr;
    vl::Sprite* Drop = nullptr;
    vl::Sprite* Glass_Front = nullptr;
    vl::Sprite* Place = nullptr;
    vl::Sprite* Holder = nullptr;

private:
    void Switch_On();
    void Switch_Off();
    void Pour();
    void Glass_Parts_Shown(bool shown);

    Layout Lay;
    const Pour_Look& Look;
    std::string Holder_Full;  // the holder's picture with its glass
};

// Level 10's cold drink: the glass under the nozzle, switch on and off, the
// full glass back to its holder.
class Coldrink_View : public Pour_Maker {
public:
    static vl::Scene* createScene();
    static Coldrink_View* create();
    const char* class_name() const override { return "Coldrink_View"; }

    Coldrink_View();

private:
    static const kit::Layout_Row<Pour_Maker> kLayout[];
    static const Step_Row<Pour_Maker> kSteps[];
};
