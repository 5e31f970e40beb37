/*
 * Plays a cabin scene in six steps: wipe the dirt, flip switches, place two sets of pieces, slide
 * the power knobs and pull a lever. kPanel lays out the sprites and fills the vectors; kSteps
 * tells the Activity base which hooks serve a step's picks, drags and hints. A finished task leads
 * to Tool_Entry_Exit, Tool_Step then moves the props of the step just ended, and Tool_Indication
 * turns touches back on with the next hint. Tags carry the progress: -1 is not done yet, 1 is
 * opened, wiped, switched or placed.
 */
#include "activities/cabin/Cabin_View.h"

#include <algorithm>

#include "platform/actions/action.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using CV = Cabin_View;

// kSteps counts from 0, so the 5 in steps is the number of its last row, the lever, and not the
// count of its rows.
const Activity_Params kParams{
    .direction = 1,
    .screen_name = "Cabin_View",
    .overlay_z = 3,
    .bar_x = 600,
    .tool_anchor = {0.5f, 0.5f},
    .enter_delay = 0,
    .first_delay = 1.0f,
    .hint_pause = 0.21f,
    .arrow_scale = 0.5f,
    .steps = 5,
    .stn_global = &CBNV_STN,
    .hand_global = &CBNV_Hand,
};

constexpr float S = 0.6f;            // Item_Scale
constexpr float Piece_Scale = 0.5f;  // Item_Scale - 0.1
// The four boxes open at this one place. Silhouettes, pieces and slider knobs are not children of
// a box but stand on the layer at fixed points, so moving or rescaling the boxes means moving
// those rows of kPanel too.
constexpr Vec2 kBoxAt{320, 450};
constexpr float kBoxScale = 0.6f;
// Lifts a tray and its pieces into view: the tray from y -429 to 71, the temperature pieces from
// -425 to 75. Tool_Step uses the negated value to take the tray down.
constexpr Vec2 kTrayRise{0, 500};
// Brings the cloth in from the left: its holder goes from x -855 to 145, less the gap that
// Build_Scene takes off.
constexpr Vec2 kPanelIn{1000, 0};

// The boxes' buttons by step, their done pictures and how high their hint stands.
const char* const kDonePicture[] = {"", "CBNV_UpperBtnThumb2.png", "CBNV_TempratureThumb2.png",
                                    "CBNV_MapThumb2.png", "CBNV_OnThumb.png"};

// The power box's knobs and the layer's slider knobs over them.
const float kPowerX[CV::kSliders + 1] = {0, 223, 485, 747};
constexpr float kPowerOn = 720;
const float kColumn[CV::kSliders + 1] = {0, 162, 316, 476};
// These equal the y of the Knob and Knob_Target rows in kPanel and have to stay so, because the
// clamp in Slide_Knob decides how near a knob gets to its target.
constexpr float kSlideLow = 280, kSlideHigh = 571;

// The 17 comes from 255 / 15, the opacity that Cloth_Action takes off in one pass, which makes a
// pass worth about 1.47 percent. A different fade step or number of spots needs a different value
// here, or bar and dirt would not finish together.
constexpr float kWipeStep = 100.0f / 68.0f;  // 4 spots x 17 passes fill the bar
constexpr Vec2 kLeverDown{319.15f, 204.48f};
// The runway starts at y 630, so it sinks by 430 behind the cabin picture, which is added after
// it.
constexpr Vec2 kRunwayGone{320, 200};

// Entry move: it runs a little past its end and settles back. It is relative, so an exit must use
// the exact negative to bring a sprite back to its start.
Action* ease_out_by(Vec2 by) { return make_action<EaseBackOut>(make_action<MoveBy>(0.5, by)); }
// Exit move: it draws back a little before leaving. It lasts half a second like the entry, and the
// delays in Tool_Step and Close_Box count on that.
Action* ease_in_by(Vec2 by) { return make_action<EaseBackIn>(make_action<MoveBy>(0.5, by)); }

// The 40 x 40 square that a piece or a knob meets its target with.
Rect probe(const Node* n) {
    // Two probes meet when their centres are less than 40 apart in both x and y, whatever the size
    // of the pictures. A piece 30 left of and 35 below its target lands; one 45 to the left does
    // not.
    Rect b = n->bounding_box();
    return {b.mid_x() - 20, b.mid_y() - 20, 40, 40};
}

}  // namespace

// Row for row in the order the scene adds them; boxes start scaled to 0.
const Layout_Row<CV> CV::kPanel[] = {
    {.picture = "CBNV_CabinRoad_2.png", .position = {320, 630}, .scale = S, .bind = &CV::Runway},
    {.picture = "CabinBg.png", .position = {320, 568}, .bind = &CV::BG},
    {.picture = "CBNV_UpperBtnThumb.png", .position = {320.85f, 887.15f}, .scale = S, .into = &CV::Button},
    {.picture = "CBNV_TempratureThumb.png", .position = {249.17f, 492.05f}, .scale = S, .into = &CV::Button},
    {.picture = "CBNV_MapThumb.png", .position = {394.24f, 492.05f}, .scale = S, .into = &CV::Button},
    {.picture = "CBNV_OffThumb.png", .position = {583.68f, 469.87f}, .scale = S, .into = &CV::Button},
    {.picture = "CBNV_LauncherThumb.png", .position = {319.15f, 234.35f}, .scale = S, .into = &CV::Button},
    {.picture = "CBNV_Dirt_1.png", .position = {143.36f, 663.57f}, .scale = S, .into = &CV::Dirt},
    {.picture = "CBNV_Dirt_2.png", .position = {478.72f, 631.15f}, .scale = S, .into = &CV::Dirt},
    {.picture = "CBNV_Dirt_3.png", .position = {395.09f, 279.57f}, .scale = S, .into = &CV::Dirt},
    {.picture = "CBNV_Dirt_4.png", .position = {164.69f, 459.63f}, .scale = S, .into = &CV::Dirt},
    // Off to the left by 1000 (and the edge gap, added at build time).
    {.picture = "CBNV_PanelHand.png", .position = {145 - 1000, 100}, .scale = S, .shown = false, .bind = &CV::Cloth_Holder},
    {.picture = "CBNV_ClothThumb.png", .position = {205 - 1000, 108}, .scale = S, .shown = false, .bind = &CV::Cloth},
    {.picture = "Black_Screen.png", .position = {320, 568}, .shown = false, .bind = &CV::Dimmer},

    {.picture = "CBNV_Popup_Box.png", .position = kBoxAt, .scale = 0, .shown = false, .bind = &CV::Switch_Box, .into = &CV::Box},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {192, 650.04f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {193.71f, 806.08f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {382, 650.04f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {383.15f, 806.08f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {572, 650.04f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {571.73f, 806.08f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {762, 650.04f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {761.13f, 806.08f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {192, 329.19f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {193.71f, 489.49f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {382, 329.19f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {383.15f, 489.49f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {572, 329.19f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {571.73f, 489.49f}, .into = &CV::Switch_Light},
    {.picture = "CBNV_Popup_Off.png", .parent = &CV::Switch_Box, .position = {762, 329.19f}, .into = &CV::Switch},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Switch_Box, .position = {761.13f, 489.49f}, .into = &CV::Switch_Light},

    // The slots show once a piece lands; tray, silhouettes and pieces are
    // the layer's, between the boxes.
    {.picture = "CBNV_Popup_Box2.png", .position = kBoxAt, .scale = 0, .shown = false, .bind = &CV::Temp_Box, .into = &CV::Box},
    {.picture = "CBNV_SetNumber2_1.png", .parent = &CV::Temp_Box, .position = {480.43f, 412.69f}, .shown = false, .into = &CV::Temp_Slot},
    {.picture = "CBNV_SetNumber2_2.png", .parent = &CV::Temp_Box, .position = {214.19f, 350.4f}, .shown = false, .into = &CV::Temp_Slot},
    {.picture = "CBNV_SetNumber2_3.png", .parent = &CV::Temp_Box, .position = {609.28f, 835.95f}, .shown = false, .into = &CV::Temp_Slot},
    {.picture = "CBNV_SetNumber2_4.png", .parent = &CV::Temp_Box, .position = {253.44f, 762.56f}, .shown = false, .into = &CV::Temp_Slot},
    {.picture = "CBNV_SetNumber2_5.png", .parent = &CV::Temp_Box, .position = {790.41f, 189.97f}, .shown = false, .into = &CV::Temp_Slot},
    {.picture = "CBNV_PopupPanel2.png", .position = {320, -429}, .scale = S, .shown = false, .bind = &CV::Temp_Tray},
    {.picture = "CBNV_SetNumber2_1.png", .position = {314.03f, 388.8f}, .scale = S, .shown = false, .into = &CV::Temp_Target},
    {.picture = "CBNV_SetNumber2_2.png", .position = {152.75f, 350.4f}, .scale = S, .shown = false, .into = &CV::Temp_Target},
    {.picture = "CBNV_SetNumber2_3.png", .position = {390.83f, 642.24f}, .scale = S, .shown = false, .into = &CV::Temp_Target},
    {.picture = "CBNV_SetNumber2_4.png", .position = {178.35f, 598.72f}, .scale = S, .shown = false, .into = &CV::Temp_Target},
    {.picture = "CBNV_SetNumber2_5.png", .position = {500.91f, 255.68f}, .scale = S, .shown = false, .into = &CV::Temp_Target},
    {.picture = "CBNV_SetNumber2_1.png", .z = 2, .position = {145, -425}, .scale = Piece_Scale, .shown = false, .into = &CV::Temp_Piece},
    {.picture = "CBNV_SetNumber2_2.png", .z = 2, .position = {233, -425}, .scale = Piece_Scale, .shown = false, .into = &CV::Temp_Piece},
    {.picture = "CBNV_SetNumber2_3.png", .z = 2, .position = {320, -425}, .scale = Piece_Scale, .shown = false, .into = &CV::Temp_Piece},
    {.picture = "CBNV_SetNumber2_4.png", .z = 2, .position = {410, -425}, .scale = Piece_Scale, .shown = false, .into = &CV::Temp_Piece},
    {.picture = "CBNV_SetNumber2_5.png", .z = 2, .position = {498, -425}, .scale = Piece_Scale, .shown = false, .into = &CV::Temp_Piece},

    {.picture = "CBNV_Popup_Box3.png", .position = kBoxAt, .scale = 0, .shown = false, .bind = &CV::Map_Box, .into = &CV::Box},
    {.picture = "CBNV_SetNumber3_1.png", .parent = &CV::Map_Box, .position = {208.21f, 189.12f}, .shown = false, .into = &CV::Map_Slot},
    {.picture = "CBNV_SetNumber3_2.png", .parent = &CV::Map_Box, .position = {396.8f, 629.44f}, .shown = false, .into = &CV::Map_Slot},
    {.picture = "CBNV_SetNumber3_3.png", .parent = &CV::Map_Box, .position = {714.05f, 294.08f}, .shown = false, .into = &CV::Map_Slot},
    {.picture = "CBNV_SetNumber3_4.png", .parent = &CV::Map_Box, .position = {776.6f, 753.17f}, .shown = false, .into = &CV::Map_Slot},
    {.picture = "CBNV_SetNumber3_5.png", .parent = &CV::Map_Box, .position = {311.47f, 855.57f}, .shown = false, .into = &CV::Map_Slot},
    {.picture = "CBNV_PopupPanel3.png", .position = {320, -429}, .scale = S, .shown = false, .bind = &CV::Map_Tray},
    {.picture = "CBNV_SetNumber3_1.png", .position = {149.33f, 252.27f}, .scale = S, .shown = false, .into = &CV::Map_Target},
    {.picture = "CBNV_SetNumber3_2.png", .position = {262.83f, 516.8f}, .scale = S, .shown = false, .into = &CV::Map_Target},
    {.picture = "CBNV_SetNumber3_3.png", .position = {455.68f, 317.12f}, .scale = S, .shown = false, .into = &CV::Map_Target},
    {.picture = "CBNV_SetNumber3_4.png", .position = {493.23f, 591.89f}, .scale = S, .shown = false, .into = &CV::Map_Target},
    {.picture = "CBNV_SetNumber3_5.png", .position = {212.48f, 653.33f}, .scale = S, .shown = false, .into = &CV::Map_Target},
    {.picture = "CBNV_SetNumber3_1.png", .z = 2, .position = {180, -400}, .scale = Piece_Scale, .shown = false, .into = &CV::Map_Piece},
    {.picture = "CBNV_SetNumber3_2.png", .z = 2, .position = {320, -400}, .scale = Piece_Scale, .shown = false, .into = &CV::Map_Piece},
    {.picture = "CBNV_SetNumber3_3.png", .z = 2, .position = {460, -400}, .scale = Piece_Scale, .shown = false, .into = &CV::Map_Piece},
    {.picture = "CBNV_SetNumber3_4.png", .z = 2, .position = {248, -449}, .scale = Piece_Scale, .shown = false, .into = &CV::Map_Piece},
    {.picture = "CBNV_SetNumber3_5.png", .z = 2, .position = {388, -449}, .scale = Piece_Scale, .shown = false, .into = &CV::Map_Piece},

    // The box goes on before the layer's knobs so that they draw over it.
    {.picture = "CBNV_Popup_Box4.png", .position = kBoxAt, .scale = 0, .shown = false, .bind = &CV::Power_Box, .into = &CV::Box},
    {.picture = "CBNV_Button.png", .parent = &CV::Power_Box, .position = {223, 235}, .into = &CV::Box_Knob},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Power_Box, .position = {223, 865}, .into = &CV::Power_Light},
    {.picture = "CBNV_Button.png", .position = {162, 280}, .scale = S, .shown = false, .into = &CV::Knob},
    {.picture = "CBNV_Button.png", .position = {162, 571}, .scale = S, .shown = false, .into = &CV::Knob_Target},
    {.picture = "CBNV_Button.png", .parent = &CV::Power_Box, .position = {485, 235}, .into = &CV::Box_Knob},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Power_Box, .position = {485, 865}, .into = &CV::Power_Light},
    {.picture = "CBNV_Button.png", .position = {316, 280}, .scale = S, .shown = false, .into = &CV::Knob},
    {.picture = "CBNV_Button.png", .position = {316, 571}, .scale = S, .shown = false, .into = &CV::Knob_Target},
    {.picture = "CBNV_Button.png", .parent = &CV::Power_Box, .position = {747, 235}, .into = &CV::Box_Knob},
    {.picture = "CBNV_Popup_Red.png", .parent = &CV::Power_Box, .position = {747, 865}, .into = &CV::Power_Light},
    {.picture = "CBNV_Button.png", .position = {476, 280}, .scale = S, .shown = false, .into = &CV::Knob},
    {.picture = "CBNV_Button.png", .position = {476, 571}, .scale = S, .shown = false, .into = &CV::Knob_Target},
};

// Set_Of takes the second row for step 3 and the first for any other number, so the order here is
// fixed and callers must pass 2 or 3.
const CV::Piece_Set CV::kSets[2] = {
    {2, "CBNV_SetNumber2_%d.png", &CV::Temp_Tray, &CV::Temp_Target, &CV::Temp_Piece, &CV::Temp_Slot,
     &CV::Temp_Selection, &CV::Temp_Count},
    {3, "CBNV_SetNumber3_%d.png", &CV::Map_Tray, &CV::Map_Target, &CV::Map_Piece, &CV::Map_Slot,
     &CV::Map_Selection, &CV::Map_Count},
};

// Steps 1 to 5 also open their box (or take off) from their own hit test.
const Step_Row<CV> CV::kSteps[] = {
    {.step = 0,
     .holder = &CV::Cloth,
     .picture = "CBNV_ClothUse.png",
     .anchor = {0.5f, 0.5f},
     .on_pick = &CV::Cloth_Picked,
     .drag = &CV::Cloth_Action,
     .tool_hint = Arrow_At(&CV::Cloth, {0, 100}),
     .tap_hint = Arrow_At(&CV::First_Dirt, {0, 70})},
    {.step = 1, .tool_hint = Arrow_At(&CV::Unopened_Button, {0, 120}), .hit = &CV::Switch_Step},
    {.step = 2,
     .holder_at = &CV::Temp_Piece_At,
     .holders = kPieces,
     .picked = &CV::Temp_Selection,
     .drag = &CV::SetItem2_Action,
     .tool_hint = Arrow_At(&CV::Unopened_Button, {0, 100}),
     .tap_hint = Own_Hint(&CV::Blink_Target),
     .hit = &CV::Box_Step},
    {.step = 3,
     .holder_at = &CV::Map_Piece_At,
     .holders = kPieces,
     .picked = &CV::Map_Selection,
     .drag = &CV::SetItem3_Action,
     .tool_hint = Arrow_At(&CV::Unopened_Button, {0, 100}),
     .tap_hint = Own_Hint(&CV::Blink_Target),
     .hit = &CV::Box_Step},
    {.step = 4,
     .holder_at = &CV::Slider_Knob,
     .holders = kSliders,
     .picked = &CV::Slider_Selection,
     .anchor = {0.5f, 0.5f},
     .drag = &CV::Slide_Knob,
     .tool_hint = Arrow_At(&CV::Unopened_Button, {0, 100}),
     .hit = &CV::Box_Step},
    {.step = 5, .tool_hint = Arrow_At(&CV::Unopened_Button, {0, 90}), .hit = &CV::Lever_Step},
};

Cabin_View::Cabin_View() : Activity(kParams, kSteps) {}

Cabin_View* Cabin_View::create() { return make_node<Cabin_View>(); }

Scene* Cabin_View::createScene() { return Scene_With<Cabin_View>(); }

float Cabin_View::fill_percentage() const { return Progress_Fill->percentage(); }

void Cabin_View::Build_Scene() {
    // Rows join their vectors in table order, and the methods pair vectors by index: Switch[i]
    // goes with Switch_Light[i], and target, piece and slot i belong together. Reordering the rows
    // of one kind would break these pairs.
    Lay_Out<CV>(*this, kPanel);
    for (Sprite* s : {Cloth_Holder, Cloth}) s->set_position(s->position() - Vec2{Max_Gap_WIDTH, 0});
}

void Cabin_View::Tool_Ready() {
    // Parks the idle tool far outside the scene, where its bounding box can overlap no spot or
    // target.
    Tool->set_position(100000000, 100000000);
    // As a child of the tool it is placed in the tool's own coordinates and travels with the
    // cloth. It is stopped at once and waits for the first stroke over a dirty spot.
    Towel = ParticleSystem::create("TowelParticle.plist");
    Towel->set_position(125, 150);
    Towel->set_position_type(ParticleSystem::PositionType::Grouped);
    Towel->stop_system();
    Tool->add_child(Towel, 1);
}

// --- entries, exits and hints ----------------------------------------------------

void Cabin_View::Tool_Step(int step) {
    // Tool_Indication also enables touches, so this delay decides when the next step can be
    // played. Wipe_Done cancels a pending call by this timer name.
    auto hint_after = [this](float s) { schedule_once([this](float) { Tool_Indication(); }, s, "Tool_Indication"); };
    switch (step) {
        // The argument is the step that has just ended; -1 stands for the start of the scene.
        case -1:
            play("Tool_Exit.mp3");
            for (Sprite* s : {Cloth_Holder, Cloth}) {
                s->set_visible(true);
                s->run_action(ease_out_by(kPanelIn));
            }
            // Just longer than the half-second entry, so the hint finds the cloth at rest.
            hint_after(0.6f);
            break;
        case 0:
            // Cloth_Picked made the first call, which brought the bar in; this second one takes it
            // away.
            Progress_Entry_Exit();
            play("Tool_Exit.mp3");
            for (Sprite* s : {Cloth_Holder, Cloth}) s->run_action(seq({ease_in_by(-kPanelIn), make_action<Hide>()}));
            hint_after(0.6f);
            break;
        // Nothing is left to clear away, because the last switch has already closed the box and
        // that closing led here.
        case 1:
            hint_after(0.5f);
            break;
        case 2:
        case 3:
            (this->*Set_Of(step).tray)->run_action(seq({ease_in_by(-kTrayRise), make_action<Hide>()}));
            // Close_Box waits half a second before it folds the box, which is the time the tray
            // needs to drop. Box_Done sets the hint afterwards.
            Close_Box(step);
            break;
        case 4:
            // The box's own knobs stand at their on places as it folds away.
            for (int i = 1; i <= kSliders; ++i) {
                // The layer's sprites would not shrink with the box, so the box's own knobs take
                // over at the on height. The loop counts from 1 to suit kPowerX, whose entry 0 is
                // a filler, and the vectors therefore need i - 1.
                Box_Knob[size_t(i - 1)]->set_position(kPowerX[i], kPowerOn);
                Box_Knob[size_t(i - 1)]->set_visible(true);
                Knob_Target[size_t(i - 1)]->set_visible(false);
            }
            Close_Box(4);
            break;
        default:
            break;
    }
}

void Cabin_View::Tool_Indication() {
    // The finishing hooks turn touches off while things move; here they come back, together with
    // the hint.
    Touch_Enable();
    Activity::Tool_Indication();
}

// Finds the spot for the cloth's arrow: the first in table order not yet wiped, or null when all
// are done.
Sprite* Cabin_View::First_Dirt() const {
    for (Sprite* d : Dirt)
        if (d->tag() == -1) return d;
    return nullptr;
}

// The step's button until its box has opened; the lever until it is pulled.
Sprite* Cabin_View::Unopened_Button() const {
    // button() indexes with step - 1, so step 0, which has no button, must be turned away first.
    if (Step < 1 || Step > kLever) return nullptr;
    Sprite* b = button(Step);
    // Step 1 gets its button whatever the tag. From step 2 on, tag 1 yields null, so an opened box
    // or a pulled lever gives the arrow no place.
    return Step == 1 || b->tag() == -1 ? b : nullptr;
}

// Shows where the piece in hand belongs. The selection is the member that the step row names in
// picked, and Step has to be 2 or 3 for Set_Of to find the right set.
void Cabin_View::Blink_Target() {
    Sprite* t = target(Step, this->*Set_Of(Step).selection);
    t->set_visible(true);
    // Swings between two greys in 0.4 s rounds without end. Place_Piece stops it when the piece
    // lands, Stop_Blinking when the piece is let go.
    t->run_action(make_action<RepeatForever>(
        seq({make_action<TintTo>(0.2, Color3{20, 20, 20}), make_action<TintTo>(0.2, Color3{150, 150, 150})})));
}

// --- touches ---------------------------------------------------------------------

void Cabin_View::Cloth_Picked() {
    // Runs once per scene: a second call of Progress_Entry_Exit is the one Tool_Step makes to end
    // the wiping.
    if (Cloth->tag() != -1) return;
    Cloth->set_tag(1);
    Progress_Entry_Exit();  // the bar comes in on the first pick
}

void Cabin_View::Switch_Step() {
    // The first tap must hit the button. Opening the box marks it, and later taps go on to the
    // switches.
    Sprite* opener = button(1);
    if (opener->tag() == -1) {
        if (Touched(opener)) Open_Box(1);
        return;
    }
    // A box still scaled to nothing sends the point far off: nothing is hit.
    Vec2 p = Switch_Box->convert_to_node_space(convert_to_world_space(Touch_Point));
    for (size_t i = 0; i < Switch.size(); ++i) {
        // The switches are children of the box, so their bounding boxes are compared with the
        // point in box coordinates. One that is already on is passed over and cannot be counted
        // twice.
        if (Switch[i]->tag() != -1 || !Switch[i]->bounding_box().contains(p)) continue;
        Tap_Sound();
        BridgeClass::Vibrate(35);
        Switch[i]->set_tag(1);
        Switch[i]->set_texture("CBNV_Popup_On.png");
        Switch_Light[i]->set_texture("CBNV_Popup_Green.png");
        // The eighth switch folds the box. Touches then stay off until the hint of the next step.
        if (++Switch_Count == kSwitches) {
            Touch_Disable();
            Close_Box(1);
        }
        // One tap flips one switch, even if two bounding boxes overlap at that point.
        return;
    }
}

// Steps 2 to 4: the button opens the box, then the box's pieces or knobs are picked.
void Cabin_View::Box_Step() {
    // Tag 1 on the button means that its box is open, so taps are then picks and no longer reach
    // the button.
    Sprite* opener = button(Step);
    if (opener->tag() == 1)
        Pick_Up(*Current_Row());
    else if (Touched(opener))
        Open_Box(Step);
}

void Cabin_View::Lever_Step() {
    // Take_Off sets the tag straight away, so the lever works a single time.
    if (button(kLever)->tag() == -1 && Touched(button(kLever))) Take_Off();
}

// Pieces are dragged with an offset of 50 in y; the cloth and the knobs have none.
Vec2 Cabin_View::Drag_Offset() const { return Step == 2 || Step == 3 ? Vec2{0, 50} : Vec2{}; }

// The knob slides in its own column, from off up to on.
void Cabin_View::Slide_Knob() {
    // Must come before OnOff_Action, which tests where the tool stands. With the second knob in
    // hand, a drag to (400, 700) leaves the tool at (316, 571).
    Tool->set_position(kColumn[Slider_Selection], std::clamp(Tool->position().y, kSlideLow, kSlideHigh));
    OnOff_Action();
}

void Cabin_View::Tool_End() {
    Towel->stop_system();
    // A piece let go short of its place leaves its silhouette blinking, so that is cleared before
    // the base ends the drag.
    if (Step == 2 || Step == 3) Stop_Blinking(Step);
    Activity::Tool_End();
}

void Cabin_View::Stop_Blinking(int step) {
    for (int i = 1; i <= kPieces; ++i) {
        // Place_Piece has already cleared the silhouettes of placed pieces. The others are all
        // reset, whichever one was blinking.
        if (piece(step, i)->tag() == 1) continue;
        Sprite* t = target(step, i);
        t->stop_all_actions();
        t->set_visible(false);
        // A tint stopped halfway leaves the sprite grey, so its colour goes back to white.
        t->set_color({255, 255, 255});
    }
}

// --- boxes -----------------------------------------------------------------------

void Cabin_View::Open_Box(int step) {
    Tap_Sound();
    // Marked before the animation starts, so a quick second tap cannot open the box again.
    button(step)->set_tag(1);
    play("PanelIn.mp3");
    Dimmer->set_visible(true);
    box(step)->set_visible(true);
    // Grows from the scale of 0 set in kPanel, overshoots, and rests at 0.6 after half a second.
    box(step)->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, kBoxScale)));
    if (step == 2 || step == 3) {
        // Makes a new sequence on each call, since the tray and the pieces each need their own.
        // The one-second delay keeps them hidden until the box, which takes 0.5 s, stands open.
        auto rise = [] { return seq({delay(1.0), make_action<Show>(), ease_out_by(kTrayRise)}); };
        (this->*Set_Of(step).tray)->run_action(rise());
        for (Sprite* p : Pieces(step)) p->run_action(rise());
    }
    if (step == 4)
        for (int i = 0; i < kSliders; ++i) {
            // Once the box is open, its knobs give way to the layer's, which share the coordinates
            // of the tool and the targets and can be dragged there.
            Box_Knob[size_t(i)]->run_action(seq({delay(0.5), make_action<Hide>()}));
            Knob[size_t(i)]->run_action(seq({delay(0.5), make_action<Show>()}));
        }
}

void Cabin_View::Close_Box(int step) {
    bool power = step == 4;
    Action* shut = seq({sound("PanelIn.mp3"), make_action<ScaleTo>(0.5, 0), make_action<Hide>()});
    // The other boxes wait half a second, so that the last switch is seen or the tray can drop.
    // The power box has no tray and folds at once.
    box(step)->run_action(power ? shut : seq({delay(0.5), shut}));
    // Keeps time with the box: the dimmer hides when the box has shrunk, at 0.5 s for the power
    // box and 1.0 s for the others, and Box_Done follows half a second later.
    Dimmer->run_action(
        seq({delay(power ? 0.5 : 1.0), make_action<Hide>(), delay(0.5), call([this, step] { Box_Done(step); })}));
}

void Cabin_View::Box_Done(int step) {
    Tool_Done_Particle(button(step)->position());
    // Close_Box is called for steps 1 to 4, which are the entries this table holds; the lever has
    // none.
    button(step)->set_texture(kDonePicture[step]);
    // Step 1 closes its box while it is still the current step, so the change of step is yet to
    // come. In steps 2 to 4 Tool_Entry_Exit came first and led here through Tool_Step; calling it
    // again would end one step too many.
    if (step == 1)
        schedule_once([this](float) { Tool_Entry_Exit(); }, 2.0f, "Tool_Entry_Exit");
    else
        schedule_once([this](float) { Tool_Indication(); }, 2.0f, "Tool_Indication");
}

// --- drag tests ------------------------------------------------------------------

void Cabin_View::Cloth_Action() {
    // Allows one pass per finished fill step, so fast rubbing cannot clean ahead of the bar.
    if (Fill_Moving()) return;
    for (Sprite* d : Dirt) {
        // Takes the first unwiped spot under the cloth; the break below limits a pass to that one.
        if (d->tag() != -1 || d->opacity() == 0 || !Tool->bounding_box().intersects(d->bounding_box())) continue;
        if (!Towel->is_active()) Towel->reset_system();
        Hand->HideHand();
        // From 255 this reaches 0 on exactly the 17th pass. The max keeps the unsigned byte from
        // wrapping round.
        d->set_opacity(uint8_t(std::max(0, d->opacity() - 15)));
        Raise_Fill(kWipeStep);
        if (d->opacity() == 0) {
            // Takes the spot out of this loop and out of First_Dirt.
            d->set_tag(1);
            Tap_Indication();
            Particle(this, d->position(), 0.1f, false, 2);
            // Once the bar shows this pass: a finger lifted with the last
            // spot must still end the task.
            schedule_once([this](float) { Wipe_Done(); }, 0.02f, "Wipe_Done");
        }
        Sound_Timer("CleaningSponge.mp3", 1.0f);
        break;
    }
    // Also reached when the cloth touches nothing, because the bar fills up after the last pass,
    // when no dirty spot is left to hit.
    Wipe_Done();
}

void Cabin_View::Wipe_Done() {
    // Both drags and the short timer come here, so Wiped lets the ending through once, and not
    // before the bar is full and at rest.
    if (Wiped || Step != 0 || Fill_Moving() || !Fill_Full()) return;
    Wiped = true;
    // A pending hint would turn touches on again after they are turned off below.
    unschedule("Tool_Indication");
    Appriciation();
    Touch_Disable();
    // A finger lifted with the last pass has sent the cloth home already.
    if (Is_Busy) Tool_End();
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.41f, "Tool_Entry_Exit");
}

void Cabin_View::SetItem2_Action() { Place_Piece(2); }

void Cabin_View::SetItem3_Action() { Place_Piece(3); }

void Cabin_View::Place_Piece(int step) {
    const Piece_Set& set = Set_Of(step);
    // Counts from 1 and picks both the piece and its silhouette, so a piece held over another
    // one's place does not land.
    int i = this->*set.selection;
    Sprite* t = target(step, i);
    if (!probe(Tool).intersects(probe(t)) || t->tag() != -1) return;
    BridgeClass::Vibrate(35);
    Touch_Disable();
    t->stop_all_actions();
    t->set_visible(false);
    t->set_color({255, 255, 255});
    // The slot in the box shows the piece from now on, and unlike this silhouette it folds away
    // with the box.
    t->set_opacity(0);
    (this->*set.slot)[size_t(i - 1)]->set_visible(true);
    // Tells Stop_Blinking to pass over this piece.
    piece(step, i)->set_tag(1);
    piece(step, i)->set_visible(false);
    Tool->set_visible(false);
    Particle(this, t->position(), 0.1f, false, 2);
    Reset_Began();
    // The fifth piece ends the step, and Tool_Step then closes the box. Before that the hint
    // follows, which gives touches back for the next piece.
    if (++(this->*set.count) == kPieces)
        schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit");
    else
        schedule_once([this](float) { Tool_Indication(); }, 0.5f, "Tool_Indication");
}

void Cabin_View::OnOff_Action() {
    size_t i = size_t(Slider_Selection - 1);
    Sprite* t = Knob_Target[i];
    // The column fixes x, so y alone decides: with the target at 571 a knob counts as on once it
    // is above 531. The target's tag, set below, keeps it from counting twice.
    if (!probe(Tool).intersects(probe(t)) || t->tag() != -1) return;
    BridgeClass::Vibrate(35);
    Touch_Disable();
    // The target sprite becomes the knob in its on position, so the resting knob and the dragged
    // tool are both hidden.
    t->set_visible(true);
    t->set_tag(1);
    Power_Light[i]->set_texture("CBNV_Popup_Green.png");
    Knob[i]->set_visible(false);
    Tool->set_visible(false);
    Particle(this, t->position(), 0.1f, false, 2);
    Reset_Began();
    if (++Slider_Count == kSliders)
        schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit");
    else
        schedule_once([this](float) { Tool_Indication(); }, 0.5f, "Tool_Indication");
}

// --- take-off --------------------------------------------------------------------

void Cabin_View::Take_Off() {
    Sprite* lever = button(kLever);
    Tap_Sound();
    BridgeClass::Vibrate(50);
    lever->set_tag(1);
    lever->run_action(make_action<MoveTo>(0.5, kLeverDown));
    Frame_Animation_WO_SOUND(Runway, 0, 1, 2, "CBNV_CabinRoad_", -1, 0.2f);
    // The runway stays for two seconds, then sinks until second 4. The step ends at second 6, two
    // seconds later.
    Runway->run_action(seq({delay(2.0), make_action<MoveTo>(2.0, kRunwayGone)}));
    // Each shake ends where it began, so the cabin comes to rest in place.
    auto by = [](float x, float y, double t) { return make_action<MoveBy>(t, Vec2{x, y}); };
    // The x moves of 2, -4 and 2 add up to 0, and so do the y moves. A round takes 0.4 s, the
    // whole shake 0.8 s.
    BG->run_action(make_action<Repeat>(
        seq({by(2, 0, 0.05), by(-4, 0, 0.1), by(2, 0, 0.05), by(0, 2, 0.05), by(0, -4, 0.1), by(0, 2, 0.05)}), 2));
    schedule_once([this](float) { Tool_Entry_Exit(); }, 6.0f, "Tool_Entry_Exit");
    Sound_Id = Audio::instance().play_effect("Plane_Sound.mp3");
}
