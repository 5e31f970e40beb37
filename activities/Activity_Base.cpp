/*
 * Runs the shared life of an activity scene, from building its nodes to ending the level. init
 * sets up hand, overlay, scene objects, bar and tool, then schedules the first step. A touch
 * passes the guard to Hit_Test; a pick-up through Click_Common_Action sets Is_Busy, moves then
 * drag Tool, and a release goes through Tool_End to Reset_Began, which clears the flag.
 * Tool_Entry_Exit raises Step and calls the Tool_Step hook until View_Done takes over.
 */
#include "activities/Activity_Base.h"

#include "platform/actions/action.h"
#include "platform/actions/progress_actions.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

namespace {
constexpr float kPanelMove = 0.5f;  // T, the panel move time
constexpr float kExitDirection = 1;  // D, panels leave to the right
}  // namespace

Activity_Base::~Activity_Base() {
    // Only the newest instance's pointers stay; ours must not dangle.
    if (P.stn_global && *P.stn_global == STN) *P.stn_global = nullptr;
    if (P.hand_global && *P.hand_global == Hand) *P.hand_global = nullptr;
}

bool Activity_Base::init() {
    if (!Layer::init()) return false;
    Direction = P.direction;
    Step = -1;
    if (P.screen_name) BridgeClass::Screen_Name(P.screen_name);

    Hand = Hand_Indication::create();
    if (P.hand_global) *P.hand_global = Hand;
    if (!P.hand_over_overlay) add_child(Hand, P.overlay_z);
    STN = Setting_Panel::create();
    if (P.stn_global) *P.stn_global = STN;
    add_child(STN, P.overlay_z);
    if (P.hand_over_overlay) add_child(Hand, P.overlay_z);

    // Hand and STN already exist for the hook, but Tool and the progress bar are still null here;
    // work on Tool belongs in Tool_Ready.
    Build_Scene();

    if (P.progress_bar) Build_Progress_Bar();

    Tool = Sprite::create();
    Tool->set_scale(Item_Scale);
    Tool->set_anchor_point(P.tool_anchor);
    add_child(Tool, 2);
    Tool_Ready();

    Listen_For_Touches();
    Fit_Layer();

    if (P.enter_delay >= 0) schedule_once([this](float) { Enter_Effect(); }, P.enter_delay, "Enter_Effect");
    // Set again after the hooks, so a value that Build_Scene or Tool_Ready wrote to Step cannot
    // shift the first Tool_Entry_Exit.
    Step = -1;
    if (P.tool_panels)
        schedule_once([this](float) { Tool_Entry_Exit(); }, P.first_delay, "Tool_Entry_Exit");
    else
        schedule_once([this](float) { First_Call(); }, P.first_delay, "First_Call");
    return true;
}

void Activity_Base::Build_Progress_Bar() {
    Progress_Back = Sprite::create("LD_Progress_Back.png");
    // Parked 1000 to the right of its resting place: with bar_x at 600 it waits at 1600 plus the
    // gap, and the opening slide of -1000 brings it to 600 plus the gap.
    Progress_Back->set_position(P.bar_x + 1000 + Max_Gap_WIDTH, 568);
    Progress_Back->set_scale(Item_Scale - 0.15f);
    Progress_Back->set_rotation(90);
    Progress_Back->set_name("CLOSE");
    Progress_Back->set_visible(false);
    add_child(Progress_Back);
    // Midpoint (1, 0): with the back turned 90 degrees it fills bottom up.
    Progress_Fill = Put_Progress_Bar(Progress_Back, "LD_Progress_Up.png", {1, 0});
}

void Activity_Base::Listen_For_Touches() {
    auto* listener = TouchListenerOne::create();
    listener->on_began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->on_moved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->on_ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->on_cancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::instance().events().add_with_scene_graph_priority(listener, this);
}

void Activity_Base::Fit_Layer() {
    if (P.unscaled_layer) {
        set_anchor_point({0.5f, 0});
        set_position(content_size().width * 0.5f, 0);  // the bottom edge stays on the screen's
        set_scale_y(BridgeClass::scaleMyView());
        schedule([this](float) { set_scale_y(BridgeClass::scaleMyView()); }, 0, Node::repeat_forever, 0,
                 "Unscaled_View");
    } else {
        set_scale(Max_ScaleX, Max_ScaleY);
        STN->set_scale(1 / Max_ScaleX, 1 / Max_ScaleY);
    }
}

std::vector<Node*> Activity_Base::Guarded_Nodes() const { return {Tool, Progress_Fill, Progress_Back}; }

// A tool flying back or a bar sliding still blocks through its running actions, even after Is_Busy
// is cleared. Scenes without a bar leave null entries in the list, which are skipped.
bool Activity_Base::Touch_Guard_Blocks() const {
    if (PopupOpen || Is_Busy) return true;
    for (Node* n : Guarded_Nodes())
        if (n && n->number_of_running_actions() > 0) return true;
    return false;
}

bool Activity_Base::onTouchBegan(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    if (!Touch_Guard_Blocks()) Hit_Test();
    return true;
}

void Activity_Base::onTouchMoved(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    if (!Is_Busy) return;
    Tool->set_position(Touch_Point + Drag_Offset());
    Drag_Test();
}

void Activity_Base::onTouchEnded(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    // Tool_End may already have run in mid-drag, when a work step finished; Is_Busy is then false,
    // and lifting the finger neither puts the tool back twice nor schedules a hint.
    if (!Is_Busy) return;
    Tool_End();
    if (P.hint_after_release) schedule_once([this](float) { Tool_Indication(); }, P.hint_pause, "Tool_Indication");
}

// Step is raised before the hook runs, so row lookups made from Tool_Step see the new step. With
// P.steps at 2, successive calls pass -1, 0 and 1 to Tool_Step, and the fourth finds 2 and
// schedules View_Done. Step is then 3, so further calls only count on.
void Activity_Base::Tool_Entry_Exit() {
    int step = Step;
    Step = step + 1;
    if (step == P.steps) {
        schedule_once([this](float) { View_Done(); }, 1.5f, "View_Done");
        return;
    }
    if (step >= -1 && step < P.steps) Tool_Step(step);
}

void Activity_Base::Touch_Enable() { Director::instance().events().set_enabled(true); }

void Activity_Base::Touch_Disable() { Director::instance().events().set_enabled(false); }

void Activity_Base::Touch_Duration(float seconds) {
    Hold_Input(this, seconds, [this](bool on) { on ? Touch_Enable() : Touch_Disable(); });
}

void Activity_Base::Tap_Sound() {
    Hand->HideAll();
    Audio::instance().play_effect("Tap_Button.mp3");
}

// The bar's name holds its open or closed state and flips as the slide starts. Both slides are
// relative, so they must alternate to return to the same place. The fill is emptied on opening,
// not on closing.
void Activity_Base::Progress_Entry_Exit() {
    if (!Progress_Back) return;
    if (Progress_Back->name() == "CLOSE") {
        Progress_Fill->set_percentage(0);
        Progress_Back->set_name("OPEN");
        Audio::instance().play_effect("PanelIn.mp3");
        Progress_Back->set_visible(true);
        Progress_Back->run_action(make_action<EaseBackOut>(make_action<MoveBy>(0.5, Vec2{-1000, 0})));
    } else {
        Progress_Back->set_name("CLOSE");
        Audio::instance().play_effect("PanelOut.mp3");
        Progress_Back->run_action(
            seq({make_action<EaseBackIn>(make_action<MoveBy>(0.5, Vec2{1000, 0})), make_action<Hide>()}));
    }
}

void Activity_Base::Tool_Indication() { Hand->HideAll(); }

void Activity_Base::Tap_Indication() { Hand->HideAll(); }

// Pick_Up_Changes runs after Take_In_Hand so that the step's own changes to Tool have the last
// word. The overlay's buttons stay hidden until Reset_Began shows them again.
void Activity_Base::Click_Common_Action(Sprite* item, const std::string& picture, Vec2 point) {
    Tap_Sound();
    Is_Busy = true;
    item->set_visible(false);
    Take_In_Hand(Tool, picture, point);
    Pick_Up_Changes(item);
    Tap_Indication();
    STN->Hide_All_Btn();
}

// With T at 0.5 the finished panel slides out from 0.2 to 0.7 s, the next slides in from 0.7 to
// 1.2 s, and the hint follows at 1.21 s, once the panel has stopped. `next` must wait 1000 to the
// right of its resting place; either panel may be null.
void Activity_Base::Commom_Tool_Done(Sprite* finished, Sprite* next) {
    const float T = kPanelMove, D = kExitDirection;
    Audio::instance().play_effect("Tool_Exit.mp3");
    Tool->run_action(make_action<EaseBackIn>(make_action<MoveBy>(0.5, Vec2{-1200, 0})));
    if (finished)
        finished->run_action(
            seq({delay(0.2), make_action<EaseBackIn>(make_action<MoveBy>(T, Vec2{D * 1000, 0})), make_action<Hide>()}));
    if (next)
        next->run_action(seq({delay(0.2 + T), make_action<Show>(),
                              call([] { Audio::instance().play_effect("Tool_Exit.mp3"); }),
                              make_action<EaseBackOut>(make_action<MoveBy>(T, Vec2{-D * 1000, 0}))}));
    schedule_once([this](float) { Tool_Indication(); }, 0.2f + 2 * T + 0.01f, "Tool_Indication");
}

Activity_Base::Holder Activity_Base::Tool_End_Holder() const { return {}; }

// Old actions are stopped first so that they cannot pull against the flight. The holder reappears
// after the time the flight takes, just as the tool hides; without a holder the tool stays put.
// Reset_Began clears Is_Busy at once, but the flight still blocks touches through the default
// guard.
void Activity_Base::Tool_End() {
    Tool->stop_all_actions();
    Holder h = Tool_End_Holder();
    if (h.node) {
        Audio::instance().play_effect("Tool_Exit.mp3");
        Tool->run_action(seq({make_action<MoveTo>(P.put_back_time, h.point), make_action<Hide>()}));
        h.node->run_action(seq({delay(P.put_back_time), make_action<Show>()}));
    }
    Reset_Began();
}

// Straight children skip the round trip through world space, which would
// blur their positions by a rounding error.
Vec2 Activity_Base::In_Layer(const Node* n) const {
    if (n->parent() == this) return n->position();
    return convert_to_node_space(n->parent()->convert_to_world_space(n->position()));
}

Vec2 Activity_Base::Touch_In(const Node* parent) const {
    if (parent == this) return Touch_Point;
    return parent->convert_to_node_space(convert_to_world_space(Touch_Point));
}

void Activity_Base::Arrow_Hint(Vec2 at, float delay_s, float scale) {
    Hand->Arrow1Indi(at, delay_s, scale > 0 ? scale : P.arrow_scale, 180, -1, false);
}

// The empty delay on BG is the timer itself, so other actions running on BG hold the sound back
// too, and without a BG nothing plays.
void Activity_Base::Sound_Timer(const char* sound, float period) {
    if (!BG || BG->number_of_running_actions() > 0) return;
    Audio::instance().stop_effect(Sound_Id);
    Sound_Id = Audio::instance().play_effect(sound);
    BG->run_action(delay(period));
}

bool Activity_Base::Fill_Moving() const { return Progress_Fill && Progress_Fill->number_of_running_actions() > 0; }

// The sum is capped, so 98 plus 5 ends at 100. It starts from the percentage shown now, so callers
// check Fill_Moving first.
void Activity_Base::Raise_Fill(float percent) {
    if (!Progress_Fill) return;
    Progress_Fill->run_action(make_action<ProgressTo>(0.01, std::min(100.0f, Progress_Fill->percentage() + percent)));
}

// The limit sits just below 100 so that a sum of float steps ending a hair short still counts as
// full.
bool Activity_Base::Fill_Full() const { return Progress_Fill && Progress_Fill->percentage() >= 99.99f; }

void Activity_Base::Reset_Began() {
    Hand->HideAll();
    if (P.reset_stops_work) {
        if (BG) BG->stop_all_actions();
        Audio::instance().stop_effect(Sound_Id);
    }
    STN->Show_All_Btn();
    Is_Busy = false;
}

void Activity_Base::Tool_Done_Particle(Vec2 point) {
    Appriciation();
    Particle(this, point, 0.1f, false, 2);
}

// Input comes back on even when no pop follows. The pop needs this layer's scene to be the running
// one, outside a transition, with another scene below it to return to.
void Activity_Base::Close_Maker() {
    Touch_Enable();
    Director& d = Director::instance();
    if (!d.in_transition() && d.running_scene() == parent() && d.stack_depth() > 1) d.pop_scene();
}

void Activity_Base::View_Done() {
    switch (P.done) {
        case Activity_Params::Done::Level_End:
            STN->Icon_Hide();
            Particle(this, {320, 568}, 0.2f, true, P.done_particle_z);
            STN->Level_Complete_Call();
            break;
        case Activity_Params::Done::Done_Button:
            Particle(this, {320, 568}, 0.2f, true, P.done_particle_z);
            STN->Enable_Done_Btn();
            break;
        case Activity_Params::Done::Maker_End:
            STN->Hide_All_Btn();
            STN->Icon_Hide();
            Particle(this, {320, 568}, 0.2f, true, 6);
            schedule_once([this](float) { Close_Maker(); }, 2.0f, "Close_Maker");
            break;
    }
}
