/*
 * Declares the title screen's layer together with the privacy address it can open. The private
 * methods split the work into building the scene, playing its entrance and handling touches. Every
 * node is held as a raw pointer that starts null, so an accessor returns null until its node has
 * been made.
 */
#pragma once
#include <array>
#include <string>

#include "platform/scene/scene.h"

namespace vl {
class Sprite;
class ParticleSystem;
class TouchListenerAll;
struct Touch;
}  // namespace vl

class Setting_Panel;

// The address the privacy button opens; the app is configured with it.
void Set_Privacy_Policy_Url(const std::string& url);
const std::string& Privacy_Policy_Url();

// The title screen: ambient motion, the title, play, more apps and privacy.
class MainScreen : public vl::Layer {
public:
    static vl::Scene* createScene();
    static MainScreen* create();
    bool init() override;
    const char* class_name() const override { return "MainScreen"; }

    vl::Sprite* Play_Button() const { return Play_Btn; }
    vl::Sprite* More_Button() const { return More_Btn; }
    vl::Sprite* Privacy_Button() const { return Privacy_Btn; }
    Setting_Panel* Overlay() const { return STN; }

private:
    void Build_Sky();
    void Build_Cars();
    void Build_Buttons();
    void Enter_Effect();
    void Enter_Move();
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Duration(float seconds);
    void Tap_Sound();
    void On_Touch_Began(vl::Touch* touch);
    // `then` is a plain function pointer, so a lambda that captures the screen or the button
    // cannot be passed.
    void Press(vl::Sprite* button, void (*then)());

    Setting_Panel* STN = nullptr;
    // The empty braces make all four entries null instead of leaving them undefined.
    std::array<vl::Sprite*, 4> Clouds{};
    vl::Sprite* Plane = nullptr;
    vl::Sprite* Car_1 = nullptr;
    vl::Sprite* Car_2 = nullptr;
    std::array<vl::Sprite*, 2> Car_1_Wheels{};
    std::array<vl::Sprite*, 2> Car_2_Wheels{};
    vl::Sprite* Title = nullptr;
    vl::Sprite* Play_Btn = nullptr;
    vl::Sprite* More_Btn = nullptr;
    vl::Sprite* Privacy_Btn = nullptr;
    vl::ParticleSystem* Play_Particle = nullptr;
    vl::TouchListenerAll* Listener = nullptr;
};
