#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "shell/Hand_Indication.h"
#include "shell/Scene_Kit.h"

class Setting_Panel;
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
    // false: a release puts the tool back and shows no hint.
    bool hint_after_release = true;
    // How long a released tool takes to fly back to its holder.
    float put_back_time = 0.2f;
    // The size of the arrow that the step rows' hints show.
    float arrow_scale = 0.6f;
    // N: the step after the last one ends the level.
    int steps = 0;

    // Reset_Began also stops the background's actions and the looping sound.
    bool reset_stops_work = true;

    enum class Done { Level_End, Done_Button, Maker_End };
    Done done = Done::Level_End;
    int done_particle_z = 1;

    // The layer keeps the design size (the overlay is not counter-scaled),
    // stands on its bottom edge and squeezes its height each frame to leave
    // room for a banner ad (BridgeClass::scaleMyView).
    bool unscaled_layer = false;
    // The hand draws over the overlay (it is added after it).
    bool hand_over_overlay = false;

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
    virtual void Tap_Sound();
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
    // Entries and exits. `step` is the value the counter had before this
    // Tool_Entry_Exit: -1 on the first call, n once step n is done (the
    // counter already holds n + 1). Never called with the last value N,
    // which ends the level.
    virtual void Tool_Step(int step) {}
    // Runs right after the tool sprite exists, before the touch listener:
    // hang children on Tool here instead of overriding init.
    virtual void Tool_Ready() {}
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
    // The food makers' way back to the service: input on again and the
    // scene pops itself, unless the child already left it (a leave through
    // the overlay replaces the whole stack and must not be undone).
    virtual void Close_Maker();

    bool Touch_Guard_Blocks() const;

    // The arrow every hint of a step row shows; scale 0: the scene's arrow_scale.
    void Arrow_Hint(vl::Vec2 at, float delay, float scale = 0);
    // A node's position in the layer's space.
    vl::Vec2 In_Layer(const vl::Node* n) const;
    // The touch point in `parent`'s space.
    vl::Vec2 Touch_In(const vl::Node* parent) const;

    // Sound timer: plays `sound` once if the background is idle and keeps
    // the background busy for `period`, so a tool that keeps working
    // restarts its sound at most once a period. Reset_Began stops both.
    void Sound_Timer(const char* sound, float period);
    // Raising the fill by hits: each raise runs a 0.01 s progress-to. A hit
    // that lands while the fill still moves is dropped by the caller.
    bool Fill_Moving() const;
    void Raise_Fill(float percent);
    bool Fill_Full() const;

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

private:
    void Build_Progress_Bar();
    void Listen_For_Touches();
    // Design size to screen, or the unscaled layer under a banner.
    void Fit_Layer();
};

// --- step rows ---------------------------------------------------------------
// One row per step, with everything the generic hooks need for it: what is
// picked and how it is held, its drag test, where the hints point, where a
// released tool flies back. A scene derives from Activity<Scene> and hands
// its table to the constructor; the hooks then read the current row. Only
// the entries and exits (Tool_Step) stay a switch.

// Where a hint points: an arrow at a node (its place in the layer) plus an
// offset, an arrow at a fixed point, or a member function of the scene's.
template <class S>
struct Step_Hint {
    enum class Kind { None, Arrow, Own };
    Kind kind = Kind::None;
    vl::Sprite* S::*node = nullptr;
    vl::Sprite* (S::*node_of)() const = nullptr;  // a node that changes; null: no hint
    vl::Vec2 offset{};                            // with no node: the arrow's point
    float delay = 0;
    void (S::*own)() = nullptr;
    float scale = 0;  // the arrow's size; 0: the scene's arrow_scale
};

template <class S>
struct Step_Row {
    int step = -1;  // the value of the step counter this row serves

    // What is picked: one holder, the holder a getter names, or the first
    // touched of holders 1..holders; touched in the holder's parent space.
    vl::Sprite* S::*holder = nullptr;
    vl::Sprite* (S::*holder_of)() const = nullptr;
    vl::Sprite* (S::*holder_at)(int k) const = nullptr;
    int holders = 1;
    // Told which holder_at was picked; a released tool flies back to the
    // holder it names (0: none), so a stale pick of another step never
    // sends it to the wrong board.
    int S::*picked = nullptr;
    const char* picture = nullptr;  // the tool's picture; none: the holder's own

    // How the tool is held once picked.
    vl::Vec2 anchor{0.5f, 0.0f};
    float scale = 0;  // 0: Item_Scale
    int z = 2;
    void (S::*on_pick)() = nullptr;  // anything else that changes at pick-up

    void (S::*drag)() = nullptr;  // the drag test, on every move

    Step_Hint<S> tool_hint{};  // what to pick next
    Step_Hint<S> tap_hint{};   // where the held tool goes

    bool put_back = true;  // a release flies the tool back to its holder

    // A step of its own: replaces the pick-up test above.
    void (S::*hit)() = nullptr;
};

// A "rub until it is clean" tool: each hit plays its sound through the sound
// timer, fades the target by a step and raises the fill by a step; once the
// fill is full, when_full runs (by default the standard end of a step).
template <class S>
struct Work_Row {
    const char* sound = nullptr;
    float period = 0;
    int opacity_step = 0;
    float fill_step = 0;
    float next_delay = 0;  // Tool_Entry_Exit after this, in the standard end
    void (S::*when_full)() = nullptr;
};

template <class S>
class Activity : public Activity_Base {
public:
    void Tool_Indication() override {
        Hand->HideAll();
        if (const Row* r = Current_Row()) Show_Hint(r->tool_hint, true);
    }
    void Tap_Indication() override {
        Hand->HideAll();
        if (const Row* r = Current_Row()) Show_Hint(r->tap_hint, false);
    }

protected:
    using Row = Step_Row<S>;
    using Hint = Step_Hint<S>;

    Activity(Activity_Params p, std::span<const Row> rows) : Activity_Base(p), Rows(rows) {}

    // The row of the current step, or nullptr.
    virtual const Row* Current_Row() const {
        for (const Row& r : Rows)
            if (r.step == Step) return &r;
        return nullptr;
    }

    // Hint builders for the rows (Arrow_At: arrow at a node plus an offset).
    static Hint Arrow_At(vl::Sprite* S::*node, vl::Vec2 offset, float delay = 0, float scale = 0) {
        return {.kind = Hint::Kind::Arrow, .node = node, .offset = offset, .delay = delay, .scale = scale};
    }
    static Hint Arrow_At(vl::Sprite* (S::*node_of)() const, vl::Vec2 offset, float delay = 0, float scale = 0) {
        return {.kind = Hint::Kind::Arrow, .node_of = node_of, .offset = offset, .delay = delay, .scale = scale};
    }
    static Hint Arrow_To(vl::Vec2 point, float delay = 0, float scale = 0) {
        return {.kind = Hint::Kind::Arrow, .offset = point, .delay = delay, .scale = scale};
    }
    static Hint Own_Hint(void (S::*own)()) { return {.kind = Hint::Kind::Own, .own = own}; }

    void Hit_Test() override {
        const Row* r = Current_Row();
        if (!r) return;
        if (r->hit)
            (self().*r->hit)();
        else
            Pick_Up(*r);
    }
    // The generic pick-up of a row: the first holder under the touch.
    bool Pick_Up(const Row& r) {
        for (int k = 1; k <= (r.holder_at ? r.holders : 1); ++k) {
            vl::Sprite* h = Holder_Of(r, k);
            if (!h || !kit::touchable(h, Touch_In(h->parent()))) continue;
            Picked_Holder = k;
            if (r.picked) self().*r.picked = k;
            Click_Common_Action(h, r.picture ? std::string(r.picture) : h->file_name(), Touch_Point);
            return true;
        }
        return false;
    }
    void Pick_Up_Changes(vl::Sprite*) override {
        const Row* r = Current_Row();
        if (!r) return;
        Tool->set_local_z_order(r->z);
        Tool->set_anchor_point(r->anchor);
        if (r->scale > 0) Tool->set_scale(r->scale);
        if (r->on_pick) (self().*r->on_pick)();
    }
    void Drag_Test() override {
        const Row* r = Current_Row();
        if (r && r->drag) (self().*r->drag)();
    }
    Holder Tool_End_Holder() const override {
        const Row* r = Current_Row();
        if (!r || !r->put_back) return {};
        vl::Sprite* h = Holder_Of(*r, r->picked ? self().*r->picked : Picked_Holder);
        if (!h) return {};
        return {h, In_Layer(h)};
    }

    // One hit of a work tool on `target`; false when the hit is dropped
    // because the fill still moves. The full test reads the fill before
    // this hit, so a step ends on the first move after the bar is full.
    bool Work(const Work_Row<S>& w, vl::Sprite* target) {
        if (Fill_Moving()) return false;
        if (Fill_Full()) {
            if (w.when_full)
                (self().*w.when_full)();
            else
                Work_Done(w);
            return true;
        }
        Hand->HideArrow1();
        if (w.sound) Sound_Timer(w.sound, w.period);
        if (target) target->set_opacity(uint8_t(std::max(0, int(target->opacity()) - w.opacity_step)));
        Raise_Fill(w.fill_step);
        return true;
    }
    // The standard end of a work step.
    void Work_Done(const Work_Row<S>& w) {
        Tool_Done_Particle({320, 545});
        Touch_Disable();
        Tool_End();
        schedule_once([this](float) { Tool_Entry_Exit(); }, w.next_delay, "Tool_Entry_Exit");
    }

    std::span<const Row> Rows;
    int Picked_Holder = 1;

private:
    S& self() { return static_cast<S&>(*this); }
    const S& self() const { return static_cast<const S&>(*this); }

    vl::Sprite* Holder_Of(const Row& r, int k) const {
        if (r.holder) return self().*r.holder;
        if (r.holder_of) return (self().*r.holder_of)();
        if (r.holder_at && k >= 1 && k <= r.holders) return (self().*r.holder_at)(k);
        return nullptr;
    }
    void Show_Hint(const Hint& h, bool remember) {
        if (h.kind == Hint::Kind::Own) {
            if (h.own) (self().*h.own)();
            return;
        }
        if (h.kind != Hint::Kind::Arrow) return;
        vl::Vec2 at = h.offset;
        if (h.node || h.node_of) {
            vl::Sprite* n = h.node ? self().*h.node : (self().*h.node_of)();
            if (!n) return;
            vl::Vec2 place = In_Layer(n);
            if (remember) Return_Point = place;
            at = place + h.offset;
        }
        Arrow_Hint(at, h.delay, h.scale);
    }
};
