#pragma once
#include "activities/food/Coldrink_View.h"

// Level 10's ice cream: the cold-drink machine's scene with a lamp, a holder
// that stays on screen, and no carrying back: the filled cone stays in the
// machine and the scene ends once the switch is off again.
class IceCream_View : public Pour_Maker {
public:
    static vl::Scene* createScene();
    static IceCream_View* create();
    const char* class_name() const override { return "IceCream_View"; }

    IceCream_View();

private:
    static const kit::Layout_Row<Pour_Maker> kLayout[];
    static const Step_Row<Pour_Maker> kSteps[];
};
