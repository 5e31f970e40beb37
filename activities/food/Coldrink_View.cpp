/*
 * Takes a glass through a pouring machine in steps 0 to 3: under the nozzle, switch on, switch
 * off, back to the holder. The step rows name the handlers, and each handler that completes a step
 * schedules Tool_Entry_Exit to move on. Tags guard against repeats: -1 is untouched, 1 is done or
 * switched on, 2 is a switch that is finished. The Pour_Maker methods read pictures and timings
 * from a Pour_Look, while Coldrink_View supplies only the tables.
 */
#include "activities/food/Coldrink_View.h"

#include "platform/actions/action.h"
#include "platform/services/audio.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using PM = Pour_Maker;
using CD = Coldrink_View;

const Vec2 kParked{100000000, 100000000};

// steps is the number of the last step, not a count: 3 goes with the four rows 0 to 3 in kSteps.
const Activity_Params kParams{
    .screen_name = "Coldrink_View",
    .overlay_z = 9,
    .tool_anchor = {0.5f, 0.5f},
    .hint_pause = 0.21f,
    .steps = 3,
    .done = Activity_Params::Done::Maker_End,
    .stn_global = &CLDRNKV_STN,
    .hand_global = &CLDRNKV_Hand,
};

// Pour_Maker keeps a reference to this, so it must outlive the scene. The lamp and holder_empty
// pictures stay null, which turns those branches off.
const Pour_Look kLook{
    .switch_on = "CLDRNK_OnBtn.png",
    .switch_off = "CLDRNK_OffBtn.png",
    .drops = "CLDRNK_DropAnim_",
    .drop_last = 9,
    .drop_time = 0.1f,
    .pour_first = 8,
    .pour_last = 9,
    .fill = "CLDRNKV_FillAnim_",
    .fill_last = 6,
    .fill_time = 0.5f,
    .holder_slides_in = true,
};

}  // namespace

// The glass back and front sandwich the fill, so the drink shows inside the
// glass; the glass place lies under the background, a drop target only.
const kit::Layout_Row<PM> CD::kLayout[] = {
    {.picture = "CookingBg.png", .position = {320, 568}, .bind = &CD::BG},
    {.picture = "CLDRNKV_Machine.png", .position = {313.17f, 609.81f}, .scale = Item_Scale, .bind = &CD::Machine},
    {.picture = "CLDRNK_OffBtn.png", .parent = &CD::Machine, .position = {417.28f, 539.84f}, .bind = &CD::Switch},
    {.picture = "CLDRNKV_MGlassBack.png", .parent = &CD::Machine, .position = {271.36f, 261.65f}, .shown = false,
     .bind = &CD::Glass_Back},
    {.parent = &CD::Machine, .position = {271.36f, 261.65f}, .bind = &CD::Fill},
    {.parent = &CD::Machine, .position = {284.16f, 340.16f}, .bind = &CD::Drop},
    {.picture = "CLDRNKV_MGlassFront.png", .parent = &CD::Machine, .position = {271.36f, 261.65f}, .shown = false,
     .bind = &CD::Glass_Front},
    {.picture = "CLDRNK_EmptyGlassUse.png", .z = -1, .position = {327.68f, 501.44f}, .scale = Item_Scale,
     .shown = false, .bind = &CD::Place},
    {.picture = "CLDRNK_EmptyGlassThumb.png", .position = {1000, 145}, .scale = Item_Scale, .shown = false,
     .bind = &CD::Holder},
};

// Steps 1 and 2 share Switch_Touch, which tells on from off by the switch's tag. Step 3 picks the
// glass up from Place, where step 0 dropped it.
const Step_Row<PM> CD::kSteps[] = {
    {.step = 0,
     .holder_of = &CD::Free_Holder,
     .picture = "CLDRNK_EmptyGlassUse.png",
     .anchor = {0.5f, 0.5f},
     .drag = &CD::Glass_Action,
     .tool_hint = Arrow_At(&CD::Holder, {0, 150}, 0, 0.5f),
     .tap_hint = Arrow_At(&CD::Place, {0, 100}, 0.2f)},
    {.step = 1, .tool_hint = Arrow_At(&CD::Place, {80, 250}, 0, 0.5f), .hit = &CD::Switch_Touch},
    {.step = 2, .tool_hint = Arrow_At(&CD::Place, {80, 250}, 0, 0.5f), .hit = &CD::Switch_Touch},
    {.step = 3,
     .holder = &CD::Place,
     .picture = "CLDRNK_FullGlassUse.png",
     .anchor = {0.5f, 0.5f},
     .on_pick = &CD::Hold_Full,
     .drag = &CD::GlassRmv_Action,
     .tool_hint = Arrow_At(&CD::Place, {0, 150}, 0, 0.5f),
     .tap_hint = Arrow_At(&CD::Holder, {0, 100}, 0.2f),
     .hit = &CD::Full_Glass_Touch},
};

Coldrink_View::Coldrink_View() : Pour_Maker(kParams, kSteps, kLayout, kLook) {}

Coldrink_View* Coldrink_View::create() { return make_node<Coldrink_View>(); }

Scene* Coldrink_View::createScene() { return Scene_With<Coldrink_View>(); }

// --- the machine, shared with the ice-cream maker ----------------------------

void Pour_Maker::Build_Scene() {
    Lay_Out<PM>(*this, Lay);
    // Read after the layout has bound Holder and before Hold_Empty can swap the picture; Tool_End
    // needs it to undo that swap.
    Holder_Full = Holder->file_name();
}

void Pour_Maker::Tool_Ready() { Tool->set_position(kParked); }

void Pour_Maker::Tool_Step(int step) {
    // Step -1 is the start. The slide takes the holder from x = 1000 to 500 in 0.5 s, so it has
    // settled when the hint comes at 0.6 s.
    if (step == -1 && Look.holder_slides_in) {
        play("Tool_Exit.mp3");
        Holder->set_visible(true);
        Holder->run_action(make_action<EaseBackOut>(make_action<MoveBy>(0.5, Vec2{-500, 0})));
    }
    schedule_once([this](float) { Tool_Indication(); }, 0.6f, "Tool_Indication");
}

// Input that a landing or a switch tap turned off comes back here, before the base shows its hint.
void Pour_Maker::Tool_Indication() {
    if (Look.touch_every_step || (Step >= 0 && Step <= P.steps)) Touch_Enable();
    Activity::Tool_Indication();
}

// The empty glass waits in its holder until it has been set.
Sprite* Pour_Maker::Free_Holder() const { return Holder->tag() == -1 ? Holder : nullptr; }

void Pour_Maker::Hold_Empty() {
    if (!Look.holder_empty) return;
    Holder->set_texture(Look.holder_empty);
    Holder->set_visible(true);
}

// The tool now shows the full glass, so the one in the machine must vanish; Tool_End brings it
// back if the drag fails.
void Pour_Maker::Hold_Full() { Glass_Parts_Shown(false); }

void Pour_Maker::Glass_Parts_Shown(bool shown) {
    Glass_Back->set_visible(shown);
    Glass_Front->set_visible(shown);
    Fill->set_visible(shown);
}

// Glass_Back's visibility tells whether the glass is in the machine. It stays hidden until a
// returning glass has arrived, so the glass cannot be picked up twice.
void Pour_Maker::Full_Glass_Touch() {
    if (Glass_Back->visible() && Place->bounding_box().contains(Touch_Point))
        Click_Common_Action(Place, "CLDRNK_FullGlassUse.png", Touch_Point);
}

void Pour_Maker::Switch_Touch() {
    Vec2 in_machine = Machine->convert_to_node_space(convert_to_world_space(Touch_Point));
    if (!Switch->bounding_box().contains(in_machine)) return;
    // Tag 2 means the pour is over, and further taps do nothing.
    if (Switch->tag() != -1 && Switch->tag() != 1) return;
    Tap_Sound();
    // Blocks a second tap until the next Tool_Indication, so the switch cannot go off in the
    // middle of the pour.
    Touch_Disable();
    Switch->tag() == -1 ? Switch_On() : Switch_Off();
}

// The first drops take 9 frames of 0.1 s, 0.9 s in all, and so end before Pour takes over the same
// sprite at 1 s. The next step follows at 3 s.
void Pour_Maker::Switch_On() {
    Switch->set_tag(1);
    Switch->set_texture(Look.switch_on);
    if (Lamp) Lamp->set_texture(Look.lamp_on);
    Frame_Animation_WO_SOUND(Drop, 0, 1, Look.drop_last, Look.drops, 1, Look.drop_time);
    run_action(seq({delay(1), call([this] { Pour(); })}));
    schedule_once([this](float) { Tool_Entry_Exit(); }, 3.0f, "Tool_Entry_Exit");
}

// Kept as the looping sound, so the next Reset_Began stops it.
void Pour_Maker::Pour() {
    Sound_Id = Audio::instance().play_effect("Coldrink.mp3");
    Frame_Animation_WO_SOUND(Drop, 0, Look.pour_first, Look.pour_last, Look.drops, -1, 0.1f);
    Frame_Animation_WO_SOUND(Fill, 0, 1, Look.fill_last, Look.fill, 1, Look.fill_time);
}

void Pour_Maker::Switch_Off() {
    Switch->set_tag(2);
    Switch->set_texture(Look.switch_off);
    if (Lamp) Lamp->set_texture(Look.lamp_off);
    // The drops loop endlessly since Pour, so they must be stopped and hidden by hand.
    Drop->stop_all_actions();
    Drop->set_visible(false);
    Tool_Done_Particle(Place->position());
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit");
}

// Marking the target with tag 1 lets a landing count once, even though the drag handlers keep
// calling this.
bool Pour_Maker::Glass_Lands_On(Sprite* target) {
    if (!squares_meet(Tool, target) || target->tag() != -1) return false;
    BridgeClass::Vibrate(35);
    Touch_Disable();
    target->set_tag(1);
    Tool->set_visible(false);
    return true;
}

void Pour_Maker::Next_Step_After_Drop() {
    Reset_Began();
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.55f, "Tool_Entry_Exit");
}

void Pour_Maker::Glass_Action() {
    if (!Glass_Lands_On(Place)) return;
    Glass_Back->set_visible(true);
    Glass_Front->set_visible(true);
    // Tag 1 also makes Glass_Lands_On refuse the holder from now on. The cold drink only hides its
    // holder and leaves the tag at -1, which is what lets GlassRmv_Action return the glass there.
    if (Look.holder_empty)
        Holder->set_tag(1);  // stays on show, empty
    else
        Holder->set_visible(false);
    Particle(this, Place->position(), 0.1f, false, 5);
    Next_Step_After_Drop();
}

void Pour_Maker::GlassRmv_Action() {
    if (!Glass_Lands_On(Holder)) return;
    Holder->set_texture("CLDRNK_FullGlassThumb.png");
    Holder->set_visible(true);
    Tool_Done_Particle(Holder->position());
    Next_Step_After_Drop();
}

// The base sends the tool back; the pictures changed at pick-up are restored after put_back_time,
// so that glass and tool do not show together.
void Pour_Maker::Tool_End() {
    Activity_Base::Tool_End();
    const float back = P.put_back_time;
    if (Step == 0 && Look.holder_empty)
        run_action(seq({delay(back), call([this] { Holder->set_texture(Holder_Full); })}));
    if (Step == 3) run_action(seq({delay(back), call([this] { Glass_Parts_Shown(true); })}));
}
