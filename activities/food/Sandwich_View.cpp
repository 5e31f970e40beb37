/*
 * Builds a sandwich layer by layer in steps 0 to 6: two bread steps, then cucumber, tomato,
 * cabbage, onion and the top. In each step Tool_Step slides the tray in with that step's pieces, a
 * drag callback tests the held piece against its place, and Tray_Out slides the tray away and
 * calls Tool_Entry_Exit. Steps with a single piece end at the first good drop, steps with slices
 * only when four slots are filled. A place's tag is -1 while empty and 1 once filled, and the
 * drops and hints depend on it.
 */
#include "activities/food/Sandwich_View.h"

#include "platform/actions/action.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using SV = Sandwich_View;

const Activity_Params kParams{
    .screen_name = "Sandwich_View",
    .overlay_z = 9,
    .tool_anchor = {0.5f, 0.5f},
    .enter_delay = -1,
    .hint_pause = 0.21f,
    .steps = 6,
    .done = Activity_Params::Done::Maker_End,
    .stn_global = &SNDWV_STN,
    .hand_global = &SNDWV_Hand,
};

const Vec2 kParked{100000000, 100000000};
// Pieces on the tray are drawn 0.3 smaller in scale than the same pieces on the plate.
const float kSmall = Item_Scale - 0.3f;
// The tray and its pieces wait this far right of where they are used.
const Vec2 kSlideIn{-500, 0};
// Step numbers, used in the step table and in the switches below. Steps 0 and 1 are the bread and
// have no name; kTop must equal steps in kParams.
constexpr int kCucumber = 2, kTomato = 3, kCabbage = 4, kOnion = 5, kTop = 6;

// Where the four slices of a step wait on the tray, before sliding in.
const Vec2 kSmallSlice[SV::kSlices] = {{937, 115}, {1022, 115}, {905, 65}, {1052, 65}};
// Single pieces wait here. The slide takes x from 980 to 480, while the tray goes from 988 to 488,
// so they stay together.
const Vec2 kOne_Small{980, 88};

}  // namespace

// Slot k of a kind on the plate at `at`, then its slice on the tray.
#define SLICE(pic, depth, at, kind, k)                                                                  \
    {.picture = pic, .z = depth, .position = at, .scale = Item_Scale, .shown = false, .into = &SV::kind}, \
    {.picture = pic, .z = depth, .position = kSmallSlice[k], .scale = kSmall, .shown = false, .into = &SV::Small_##kind}

// Pieces of one kind come in pairs: big piece k on the plate, then small
// piece k on the tray. Each kind's z keeps the placed layers in order.
const kit::Layout_Row<SV> SV::kLayout[] = {
    {.picture = "CookingBg.png", .position = {320, 568}, .bind = &SV::BG},
    {.picture = "SNDWV_Plate.png", .position = {318.29f, 310.29f}, .scale = Item_Scale, .bind = &SV::Plate},
    {.picture = "PLNV_FoodDish.png", .position = {988, 88}, .shown = false, .bind = &SV::Tray},
    {.picture = "SNDWV_Item_1.png", .position = {308.05f, 324.8f}, .scale = Item_Scale, .shown = false,
     .into = &SV::Big_Bread},
    {.picture = "SNDWV_Item_1.png", .position = kOne_Small, .scale = kSmall, .shown = false, .into = &SV::Small_Bread},
    {.picture = "SNDWV_Item_2.png", .position = {314.88f, 346.99f}, .scale = Item_Scale, .shown = false,
     .into = &SV::Big_Bread},
    {.picture = "SNDWV_Item_2.png", .position = kOne_Small, .scale = kSmall, .shown = false, .into = &SV::Small_Bread},
    SLICE("SNDWV_Item_3.png", 1, Vec2(325.12f, 322.24f), Cucumber, 0),
    SLICE("SNDWV_Item_3.png", 1, Vec2(441.17f, 391.36f), Cucumber, 1),
    SLICE("SNDWV_Item_3.png", 1, Vec2(305.49f, 418.67f), Cucumber, 2),
    SLICE("SNDWV_Item_3.png", 1, Vec2(189.44f, 348.69f), Cucumber, 3),
    SLICE("SNDWV_Item_7.png", 2, Vec2(318.29f, 336.75f), Tomato, 0),
    SLICE("SNDWV_Item_7.png", 2, Vec2(438.61f, 408.43f), Tomato, 1),
    SLICE("SNDWV_Item_7.png", 2, Vec2(300.37f, 422.08f), Tomato, 2),
    SLICE("SNDWV_Item_7.png", 2, Vec2(180.91f, 366.61f), Tomato, 3),
    SLICE("SNDWV_Item_12.png", 4, Vec2(318.29f, 358.93f), Onion, 0),
    SLICE("SNDWV_Item_12.png", 4, Vec2(430.08f, 435.73f), Onion, 1),
    SLICE("SNDWV_Item_12.png", 4, Vec2(301.23f, 463.89f), Onion, 2),
    SLICE("SNDWV_Item_12.png", 4, Vec2(191.15f, 395.63f), Onion, 3),
    {.picture = "SNDWV_Item_11.png", .z = 3, .position = {299.52f, 383.68f}, .scale = Item_Scale, .shown = false,
     .bind = &SV::Big_Cabbage},
    {.picture = "SNDWV_Item_11.png", .z = 3, .position = kOne_Small, .scale = kSmall, .shown = false,
     .bind = &SV::Small_Cabbage},
    {.picture = "SNDWV_Item_1.png", .z = 5, .position = {293.55f, 415.25f}, .scale = Item_Scale, .shown = false,
     .bind = &SV::Big_Top},
    {.picture = "SNDWV_Item_1.png", .z = 5, .position = kOne_Small, .scale = kSmall, .shown = false,
     .bind = &SV::Small_Top},
};
#undef SLICE

// Every piece is held centred; slices ride 25 points above the finger
// (Drag_Offset) and the last three layers are held above those placed.
const Step_Row<SV> SV::kSteps[] = {
    {.step = 0, .holder_at = &SV::Bread_At, .holders = 2, .picked = &SV::Chosen, .anchor = {0.5f, 0.5f},
     .drag = &SV::SetItem_Action, .tool_hint = Arrow_At(&SV::Bread_At_Step, {0, 70}, 0, 0.5f),
     .tap_hint = Own_Hint(&SV::Blink_Target)},
    {.step = 1, .holder_at = &SV::Bread_At, .holders = 2, .picked = &SV::Chosen, .anchor = {0.5f, 0.5f},
     .drag = &SV::SetItem_Action, .tool_hint = Arrow_At(&SV::Bread_At_Step, {0, 70}, 0, 0.5f),
     .tap_hint = Own_Hint(&SV::Blink_Target)},
    {.step = kCucumber, .holder_at = &SV::Slice_At, .holders = kSlices, .picked = &SV::Chosen,
     .anchor = {0.5f, 0.5f}, .drag = &SV::Cucmbr_Action, .tool_hint = Arrow_At(&SV::Tray, {0, 100}, 0, 0.5f),
     .tap_hint = Own_Hint(&SV::Free_Slot_Hint)},
    {.step = kTomato, .holder_at = &SV::Slice_At, .holders = kSlices, .picked = &SV::Chosen,
     .anchor = {0.5f, 0.5f}, .drag = &SV::Tometo_Action, .tool_hint = Arrow_At(&SV::Tray, {0, 100}, 0, 0.5f),
     .tap_hint = Own_Hint(&SV::Free_Slot_Hint)},
    {.step = kCabbage, .holder = &SV::Small_Cabbage, .anchor = {0.5f, 0.5f}, .z = 4, .drag = &SV::Cabage_Action,
     .tool_hint = Arrow_At(&SV::Small_Cabbage, {0, 100}, 0, 0.5f), .tap_hint = Own_Hint(&SV::Blink_Target)},
    {.step = kOnion, .holder_at = &SV::Slice_At, .holders = kSlices, .picked = &SV::Chosen,
     .anchor = {0.5f, 0.5f}, .z = 5, .drag = &SV::Onion_Action, .tool_hint = Arrow_At(&SV::Tray, {0, 100}, 0, 0.5f),
     .tap_hint = Own_Hint(&SV::Free_Slot_Hint)},
    {.step = kTop, .holder = &SV::Small_Top, .anchor = {0.5f, 0.5f}, .z = 6, .drag = &SV::Bred_Action,
     .tool_hint = Arrow_At(&SV::Small_Top, {0, 100}, 0, 0.5f), .tap_hint = Own_Hint(&SV::Blink_Target)},
};

Sandwich_View::Sandwich_View() : Activity(kParams, kSteps) {}

Sandwich_View* Sandwich_View::create() { return make_node<Sandwich_View>(); }

Scene* Sandwich_View::createScene() { return Scene_With<Sandwich_View>(); }

void Sandwich_View::Build_Scene() { Lay_Out<SV>(*this, kLayout); }

// Parked far away, the tool meets no place on the plate before a piece is picked.
void Sandwich_View::Tool_Ready() { Tool->set_position(kParked); }

// Any step other than tomato or onion falls through to cucumber, so the answer means something
// only in the three slice steps.
const std::vector<Sprite*>& Sandwich_View::Slots_Of(int step) const {
    return step == kTomato ? Tomato : step == kOnion ? Onion : Cucumber;
}

const std::vector<Sprite*>& Sandwich_View::Smalls_Of(int step) const {
    return step == kTomato ? Small_Tomato : step == kOnion ? Small_Onion : Small_Cucumber;
}

// Returned by value, which lets Tool_Step add the tray to its copy without touching the stored
// lists.
std::vector<Sprite*> Sandwich_View::Step_Pieces(int step) const {
    switch (step) {
        case 0:
        // The step number doubles as the index: step 0 brings the first bread piece, step 1 the
        // second.
        case 1: return {Small_Bread[size_t(step)]};
        case kCabbage: return {Small_Cabbage};
        case kTop: return {Small_Top};
        default: return Smalls_Of(step);
    }
}

Sprite* Sandwich_View::Bread_At_Step() const { return Step == 0 || Step == 1 ? Small_Bread[size_t(Step)] : nullptr; }

// Null in the slice steps, where any free slot will do and there is no single place to blink.
// Chosen counts from 1, hence the subtraction.
Sprite* Sandwich_View::Target() const {
    switch (Step) {
        case 0:
        case 1: return Big_Bread[size_t(Chosen - 1)];
        case kCabbage: return Big_Cabbage;
        case kTop: return Big_Top;
        default: return nullptr;
    }
}

// --- steps and hints --------------------------------------------------------

void Sandwich_View::Tool_Step(int step) {
    play("Tool_Exit.mp3");
    // The argument is the step before the one being set up: Tool_Step(1) brings in the cucumber of
    // step 2.
    std::vector<Sprite*> in = Step_Pieces(step + 1);
    in.push_back(Tray);
    // Show comes first because the tray and the pieces start out hidden.
    for (Sprite* s : in) s->run_action(seq({make_action<Show>(), make_action<EaseBackOut>(make_action<MoveBy>(0.5, kSlideIn))}));
    // Later than the 0.5 second slide, so touch comes on only when the pieces are at rest.
    schedule_once([this](float) { Tool_Indication(); }, 0.6f, "Tool_Indication");
}

void Sandwich_View::Tool_Indication() {
    // P.steps is itself a valid step, the top layer, so the comparison includes it.
    if (Step >= 0 && Step <= P.steps) Touch_Enable();
    Activity::Tool_Indication();
}

Vec2 Sandwich_View::Drag_Offset() const {
    return Step == kCucumber || Step == kTomato || Step == kOnion ? Vec2{0, 25} : Vec2{};
}

void Sandwich_View::Free_Slot_Hint() {
    // Points at the first slot still empty, although a slice is accepted in any of them. With all
    // four filled no arrow appears.
    for (Sprite* slot : Slots_Of(Step))
        if (slot->tag() == -1) {
            Hand->Arrow1Indi(slot->position() + Vec2{0, 70}, 0.2f, 0.6f, 180, -1, false);
            return;
        }
}

// Shows the place before it is filled, as a dark shape pulsing between two greys. The action never
// ends by itself: a good drop or Stop_Blink has to stop it.
void Sandwich_View::Blink_Target() {
    Sprite* big = Target();
    if (!big) return;
    big->set_visible(true);
    big->run_action(make_action<RepeatForever>(
        seq({make_action<TintTo>(0.2, Color3{20, 20, 20}), make_action<TintTo>(0.2, Color3{150, 150, 150})})));
}

// White is the neutral tint, so the picture has its own colours again the next time it is shown.
void Sandwich_View::Stop_Blink(Sprite* big) {
    big->stop_all_actions();
    big->set_visible(false);
    big->set_color({255, 255, 255});
}

// --- drops ------------------------------------------------------------------

void Sandwich_View::SetItem_Action() { Place_Single(Target(), Bread_At(Chosen), 2); }
void Sandwich_View::Cabage_Action() { Place_Single(Big_Cabbage, Small_Cabbage, 3); }
void Sandwich_View::Bred_Action() { Place_Single(Big_Top, Small_Top, 6); }
// The number passed is the depth of the particles, not the step, which is why cucumber and tomato
// can share 2.
void Sandwich_View::Cucmbr_Action() { Place_Slice(2); }
void Sandwich_View::Tometo_Action() { Place_Slice(2); }
void Sandwich_View::Onion_Action() { Place_Slice(4); }

void Sandwich_View::Place_Single(Sprite* target, Sprite* small, int z) {
    // A miss or a place already filled changes nothing, and the piece stays in hand.
    if (!target || !squares_meet(Tool, target) || target->tag() != -1) return;
    BridgeClass::Vibrate(35);
    Touch_Disable();
    // Without this the endless blink would go on tinting the placed layer after its colour is
    // reset.
    target->stop_all_actions();
    target->set_visible(true);
    target->set_color({255, 255, 255});
    target->set_tag(1);
    small->set_visible(false);
    Tool->set_visible(false);
    Particle(this, target->position(), 0.1f, false, z);
    Reset_Began();
    Tray_Out();
}

void Sandwich_View::Place_Slice(int z) {
    const std::vector<Sprite*>& slots = Slots_Of(Step);
    for (Sprite* slot : slots) {
        // Filled slots are passed over, and the return at the end of the loop body lets one drop
        // fill only one slot even when the piece meets several.
        if (!squares_meet(Tool, slot) || slot->tag() != -1) continue;
        BridgeClass::Vibrate(35);
        Touch_Disable();
        // Takes the tool clear of the plate, so it no longer meets the slots that are still free.
        Tool->set_position(Tool->position() + Vec2{-1200, 0});
        Tool->set_visible(false);
        slot->set_tag(1);
        slot->set_visible(true);
        Particle(this, slot->position(), 0.1f, false, z);
        Reset_Began();
        int placed = 0;
        // Each comparison adds 0 or 1. With three filled, Tool_Indication gives touch back after
        // half a second for the next slice; the fourth sends the tray out.
        for (Sprite* s : slots) placed += s->tag() == 1;
        if (placed == kSlices)
            Tray_Out();
        else
            schedule_once([this](float) { Tool_Indication(); }, 0.5f, "Tool_Indication");
        return;
    }
}

void Sandwich_View::Tray_Out() {
    // The exact reverse of the slide in, so the tray is back at its waiting place and the next
    // step can move it by the same amount.
    Tray->run_action(seq({make_action<EaseBackIn>(make_action<MoveBy>(0.5, -kSlideIn)), make_action<Hide>()}));
    // Just after the 0.5 second slide, so the tray is hidden before the next step shows it again.
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.55f, "Tool_Entry_Exit");
}

void Sandwich_View::Tool_End() {
    if (Step == 0 || Step == 1) {
        // Only empty places are cleared, so in step 1 the piece laid in step 0 stays on the plate.
        for (Sprite* big : Big_Bread)
            if (big->tag() == -1) Stop_Blink(big);
    } else if (Sprite* big = Target()) {
        Stop_Blink(big);
    }
    Activity_Base::Tool_End();
}
