#pragma once
#include <array>
#include <string>
#include <vector>

#include "screens/Button_Screen.h"
#include "screens/Level_Order.h"

namespace vl {
class Button;
class Menu;
class MenuItemImage;
class ParticleSystem;
class KeyboardListener;
class TouchListenerOne;
class Sprite;
}  // namespace vl

// The level map: ten buttons placed in the host's order.
class LevelScreen : public Button_Screen {
public:
    static vl::Scene* createScene();
    static LevelScreen* create();
    bool init() override;
    const char* class_name() const override { return "LevelScreen"; }

    // Where each place is and how large its button pops in.
    struct Place {
        float x, y, scale;
    };
    static const Place kPlaces[11];

    // For tests and tools: the button of a level and the place it sits in.
    vl::Button* Level_Button(int level) const;
    int Place_Of_Level(int level) const;
    const Level_Order& Order() const { return Order_; }

protected:
    vl::Scene* Back_Scene() const override;

private:
    void Split_Value_Call(const std::string& text) { Order_.Split_Value_Call(text); }
    void Default_Value_Show() { Order_.Default_Value_Show(); }
    void Put_Level_Buttons();
    void Place_Level_Buttons();
    void Level_ThumbClick(vl::Button* button);
    void Level_Start_Effect();
    void Replace_Scene();
    void Tap_Sound();

    Level_Order Order_;
    vl::Sprite* BG = nullptr;
    std::array<vl::Button*, 11> Buttons{};
    std::array<int, 11> Place_Of{};
    vl::ParticleSystem* Tap_Burst = nullptr;
};
