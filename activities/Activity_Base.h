#pragma once
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"

class Setting_Panel;
class Hand_Indication;
namespace vl {
struct Touch;
struct Event;
class ProgressBar;
}  // namespace vl

// What one activity scene states about itself; the skeleton does the rest.
struct Activity_Params {
    int direction = 1;
    // Reported to the host on creation when set.
    const char* screen_name = nullptr;
    int overlay_z = 3;

    bool progress_bar = true;
    float bar_x = 600;  // where the bar rests while shown, before the edge gap

    // Empty sprite that carries the picked tool under the finger.
    vl::Vec2 tool_anchor{0.5f, 0.0f};

    // Enter_Effect is scheduled after this; negative: the scene starts it itself.
    float enter_delay = 0;
    // With tool panels Tool_Entry_Exit runs after first_delay; without,
    // First_Call does.
    bool tool_panels = true;
    float first_delay = 1.0f;
    // Pause between a release and the hint that points at the holder again.
    float hint_pause = 0.2f;
    // N: the step after the last one ends the level.
    int steps = 0;

    // Reset_Began also stops the background's actions and the looping sound.
    bool reset_stops_work = true;

    enum class Done { Level_End, Done_Button, Maker_End };
    Done done = Done::Level_End;
    int done_particle_z = 1;

    // The scene's per-scene globals (prefix_STN, prefix_Hand).
    Setting_Panel** stn_global = nullptr;
    Hand_Indication** hand_global = nullptr;
};

// The shape every activity scene shares: background, tool sprite, progress
// bar, tutorial hand and overlay, step counter, touch guard, pick-up and
// put-back. A scene gives its parameters and overrides the hooks.
//
// The scene reaches its hand and overlay through its own members, never
// through the per-scene globals: an outgoing scene still animating under a
// transition must not drive the incoming scene's hand or overlay.
class Activity_Base : public vl::Layer {
public:
    ~Activity_Base() override;
    bool init() override;

    // Touch handlers, claimed by the layer for every touch.
    virtual bool onTouchBegan(vl::Touch* touch, vl::Event* event);
    virtual void onTouchMoved(vl::Touch* touch, vl::Event* event);
    virtual void onTouchEnded(vl::Touch* touch, vl::Event* event);
    // A touch the system cut off ends like a lifted finger, so the tool goes
    // back instead of leaving the busy flag set.
    virtual void onTouchCancelled(vl::Touch* touch, vl::Event* event) { onTouchEnded(touch, event); }

    virtual void Enter_Effect() {}
    void Tool_Entry_Exit();
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Duration(float seconds);
    void Tap_Sound();
    void Progress_Entry_Exit();
    virtual void Tool_Indication();
    virtual void Click_Common_Action(vl::Sprite* item, const std::string& picture, vl::Vec2 point);
    virtual void Tap_Indication();
    void Commom_Tool_Done(vl::Sprite* finished, vl::Sprite* next);
    virtual void Tool_End();
    virtual void Reset_Began();
    void Tool_Done_Particle(vl::Vec2 point);
    virtual void View_Done();

    Setting_Panel* overlay() const { return STN; }
    Hand_Indication* hand() const { return Hand; }
    vl::Sprite* tool_sprite() const { return Tool; }
    bool busy() const { return Is_Busy; }
    int step() const { return Step; }

protected:
    explicit Activity_Base(Activity_Params p) : P(p) {}

    // --- hooks -------------------------------------------------------------
    // Background and the scene's own objects.
    virtual void Build_Scene() = 0;
    // Step table: what happens after `step` (-1 before the first panel).
    virtual void Tool_Step(int step) {}
    // Scenes without tool panels start here.
    virtual void First_Call() {}
    // Hit tests of the current step, after the touch guard let the touch in.
    virtual void Hit_Test() {}
    // Drag test of the current step, on every move while a tool is held.
    virtual void Drag_Test() {}
    // Where the tool sprite sits relative to the finger while dragged.
    virtual vl::Vec2 Drag_Offset() const { return {}; }
    // Per-step changes to the tool sprite once it took the item's picture.
    virtual void Pick_Up_Changes(vl::Sprite* item) {}
    // Nodes whose actions block a new touch.
    virtual std::vector<vl::Node*> Guarded_Nodes() const;
    // The holder a released tool flies back to (nullptr: none) and the point
    // it flies to, in the layer's space.
    struct Holder {
        vl::Node* node = nullptr;
        vl::Vec2 point;
    };
    virtual Holder Tool_End_Holder() const;
    // The food makers' way back to the service.
    virtual void Close_Maker() {}

    bool Touch_Guard_Blocks() const;

    Activity_Params P;

    vl::Sprite* BG = nullptr;
    vl::Sprite* Tool = nullptr;
    vl::Sprite* Progress_Back = nullptr;
    vl::ProgressBar* Progress_Fill = nullptr;
    bool Is_Busy = false;
    vl::Vec2 Touch_Point;
    vl::Vec2 Return_Point;
    int Step = -1;
    unsigned Sound_Id = 0;
    Hand_Indication* Hand = nullptr;
    Setting_Panel* STN = nullptr;
};

// createScene for any activity class with a static create().
template <class T>
vl::Scene* Activity_Scene() {
    vl::Scene* scene = vl::Scene::create();
    if (!scene) return nullptr;
    if (T* layer = T::create()) scene->add_child(layer);
    return scene;
}
