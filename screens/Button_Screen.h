#pragma once
#include <vector>

#include "platform/scene/scene.h"

namespace vl {
class Button;
class Menu;
class MenuItemImage;
}  // namespace vl

// What the level map and level 9's chooser share: picture buttons that pop
// in with input off, a back button and the back key to the screen before,
// and the interstitial clock (Second_CNT) running while the screen shows.
class Button_Screen : public vl::Layer {
public:
    void update(float dt) override;
    vl::MenuItemImage* Back_Item() const { return Back_Btn; }

    // Input for the whole game, the back menu and the picture buttons.
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Duration(float seconds);

protected:
    // The screen that back and the back key return to.
    virtual vl::Scene* Back_Scene() const = 0;
    // A picture button that Touch_Enable switches on, off (but bright) until then.
    void Add_Choice(vl::Button* button);
    // Once one is tapped: every picture button still and off, drawn bright.
    void Hold_Choices();
    // The back button's menu, at the top-left corner.
    void Add_Back_Menu();
    // The end of creation: touch (only claimed) and key listeners, input
    // off until the buttons have popped in, the layer fitted, the clock on.
    void Listen_And_Start();

private:
    void Back_Button_Click();
    void On_Key_Released(int code);

    std::vector<vl::Button*> Choices_;
    vl::MenuItemImage* Back_Btn = nullptr;
    vl::Menu* Back_Menu = nullptr;
};
