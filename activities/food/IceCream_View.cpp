/*
 * Sets up a pouring machine purely through data: four constant tables hold the general parameters,
 * the pour artwork, the sprite layout and the steps. The constructor hands them to Pour_Maker,
 * which supplies the behaviour, so the scene is tuned by editing table rows. Step 0 has an empty
 * glass dragged from its holder, and steps 1 and 2 both answer touches on the switch.
 */
#include "activities/food/IceCream_View.h"

#include "shell/Globals.h"

using namespace vl;
using namespace kit;

namespace {

using PM = Pour_Maker;
using IC = IceCream_View;

// The value of steps is the highest step number, not the number of rows: kSteps runs 0, 1, 2.
const Activity_Params kParams{
    .screen_name = "IceCream_View",
    .overlay_z = 9,
    .tool_anchor = {0.5f, 0.5f},
    .enter_delay = -1,
    .hint_pause = 0.21f,
    .steps = 2,
    .done = Activity_Params::Done::Maker_End,
    .stn_global = &ICRMV_STN,
    .hand_global = &ICRMV_Hand,
};

// Drop frames end at 13 and pour frames run from 14 to 17, so adding a drop frame shifts the pour
// range too.
const Pour_Look kLook{
    .switch_on = "ICRMV_OnBtn.png",
    .switch_off = "ICRMV_OffBtn.png",
    .lamp_on = "ICRMV_GreenLight.png",
    .lamp_off = "ICRMV_RedLight.png",
    .drops = "ICRMV_DropAnim_",
    .drop_last = 13,
    .drop_time = 0.07f,
    .pour_first = 14,
    .pour_last = 17,
    .fill = "ICRMV_FillAnim_",
    .fill_last = 3,
    .fill_time = 1.0f,
    .holder_empty = "ICRMV_EmptyGlassThumb2.png",
    .touch_every_step = true,
};

}  // namespace

// Rows with a parent are placed in the machine's own coordinates and come after its row. The glass
// back precedes the drop and fill sprites and the glass front follows them, so the contents show
// between the two.
const kit::Layout_Row<PM> IC::kLayout[] = {
    {.picture = "CookingBg.png", .position = {320, 568}, .bind = &IC::BG},
    {.picture = "ICRMV_Machine.png", .position = {331.95f, 609.81f}, .scale = Item_Scale, .bind = &IC::Machine},
    {.picture = "ICRMV_OffBtn.png", .parent = &IC::Machine, .position = {603.31f, 613.23f}, .bind = &IC::Switch},
    {.picture = "ICRMV_RedLight.png", .parent = &IC::Machine, .position = {429.23f, 544.96f}, .bind = &IC::Lamp},
    {.picture = "ICRMV_MGlassBack.png", .parent = &IC::Machine, .position = {418.99f, 138.77f}, .shown = false,
     .bind = &IC::Glass_Back},
    {.parent = &IC::Machine, .position = {434.35f, 316.27f}, .bind = &IC::Drop},
    {.parent = &IC::Machine, .position = {418.99f, 249.71f}, .bind = &IC::Fill},
    {.picture = "ICRMV_MGlassFront.png", .parent = &IC::Machine, .position = {418.99f, 138.77f}, .shown = false,
     .bind = &IC::Glass_Front},
    {.picture = "ICRMV_EmptyGlassUse.png", .z = -1, .position = {374.61f, 440.39f}, .scale = Item_Scale,
     .shown = false, .bind = &IC::Place},
    {.picture = "ICRMV_EmptyGlassThumb1.png", .position = {231.25f, 523.63f}, .scale = Item_Scale,
     .bind = &IC::Holder},
};

const Step_Row<PM> IC::kSteps[] = {
    {.step = 0,
     .holder_of = &IC::Free_Holder,
     .picture = "ICRMV_EmptyGlassUse.png",
     .anchor = {0.5f, 0.5f},
     .on_pick = &IC::Hold_Empty,
     .drag = &IC::Glass_Action,
     .tool_hint = Arrow_At(&IC::Holder, {0, 140}, 0, 0.5f),
     .tap_hint = Arrow_At(&IC::Place, {0, 100}, 0.2f)},
    {.step = 1, .tool_hint = Arrow_At(&IC::Place, {70, 395}, 0, 0.5f), .hit = &IC::Switch_Touch},
    {.step = 2, .tool_hint = Arrow_At(&IC::Place, {100, 395}, 0, 0.5f), .hit = &IC::Switch_Touch},
};

IceCream_View::IceCream_View() : Pour_Maker(kParams, kSteps, kLayout, kLook) {}

IceCream_View* IceCream_View::create() { return make_node<IceCream_View>(); }

Scene* IceCream_View::createScene() { return Scene_With<IceCream_View>(); }
