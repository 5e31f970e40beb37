#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "shell/Scene_Kit.h"

class Hand_Indication;
namespace vl {
struct Touch;
struct Event;
class ParticleSystem;
}  // namespace vl

// The close-up of the cabin window: the pane shatters, the child drags the
// three pieces onto a plate, the plate brings a new pane, the child fits it
// into the frame. Closing raises Done_Popup, which the cabin polls.
class Window_Popup : public vl::Layer {
public:
    static Window_Popup* create();
    static vl::Scene* createScene();
    ~Window_Popup() override;
    bool init() override;
    const char* class_name() const override { return "Window_Popup"; }

    virtual bool onTouchBegan(vl::Touch* touch, vl::Event* event);
    virtual void onTouchMoved(vl::Touch* touch, vl::Event* event);
    virtual void onTouchEnded(vl::Touch* touch, vl::Event* event);

    void Open_Window();
    void Tool_Indication();
    void Tap_Indication();
    void Click_Common_Action(vl::Sprite* item, const std::string& picture, vl::Vec2 point);
    void Tool_End();
    void Tool_Done_Particle(vl::Vec2 point);
    void Tap_Sound();
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Duration(float seconds);
    void Glass_Action();
    void FullGlass_Action();
    void View_Done();

    static constexpr int kPieces = 3;
    // Read by tests and tools.
    int stage() const { return Stage; }
    int collected() const { return Collected; }
    bool busy() const { return Is_Busy; }
    bool opened() const { return Black && Black->tag() == 1; }
    vl::Sprite* piece(int i) const { return i >= 1 && i <= kPieces ? Piece[size_t(i - 1)] : nullptr; }
    vl::Sprite* thumb(int i) const { return i >= 1 && i <= 4 ? Thumb[size_t(i - 1)] : nullptr; }
    vl::Sprite* plate() const { return Plate; }
    vl::Sprite* new_pane() const { return New_Pane; }
    vl::Node* container() const { return Container; }
    vl::Sprite* tool_sprite() const { return Tool; }

    Window_Popup() = default;

private:
    static const kit::Layout_Row<Window_Popup> kLayout[];
    void Shatter();
    // The first piece still in the frame (1 to 3), or 0.
    int First_Piece() const;

    Hand_Indication* Hand = nullptr;
    vl::Sprite* Black = nullptr;
    // An empty sprite the size of the screen, centred as a layer is, so the
    // layout rows can hang the close-up on it.
    vl::Sprite* Container = nullptr;
    vl::Sprite* Frame = nullptr;
    std::vector<vl::Sprite*> Piece;
    vl::Sprite* New_Pane = nullptr;
    vl::Sprite* Whole_Pane = nullptr;
    vl::Sprite* Plate = nullptr;
    std::vector<vl::Sprite*> Thumb;
    vl::ParticleSystem* Glass_Particles = nullptr;
    vl::Sprite* Tool = nullptr;

    int Stage = 1;
    int Collected = 0;
    int Selected = 0;
    bool Is_Busy = false;
    vl::Vec2 Touch_Point;
    vl::Vec2 Return_Point;
};
