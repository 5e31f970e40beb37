/*
 * Runs a serving round as a loop: a bubble opens over a random passenger with the next order, the
 * matching thing is dragged onto him, the bubble closes, and 1.1 seconds later the next one opens
 * or the scene ends. Wishes and trolley sprites are matched by sprite name, so the names given in
 * Build_Scene are the key to the whole game. Tags and opacity record whether a thing still has to
 * be made, can be picked or is used up. Held_Kind, with Held_Cake or Held_Meal, says what is in
 * hand from the pick until it is served or returned.
 */
#include "activities/food/Plane_View.h"

#include <algorithm>

#include "activities/food/Coldrink_View.h"
#include "activities/food/IceCream_View.h"
#include "activities/food/Sandwich_View.h"
#include "platform/actions/action.h"
#include "platform/scene/progress_bar.h"
#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using PV = Plane_View;

const Activity_Params kParams{
    .screen_name = "Plane_View",
    .overlay_z = 9,
    .tool_anchor = {0.5f, 0.5f},
    .hint_pause = 0.21f,
    .done_particle_z = 10,
    .stn_global = &PLNV_STN,
    .hand_global = &PLNV_Hand,
};

// So far outside the scene that the tool's box meets no passenger before the first pick.
const Vec2 kParked{100000000, 100000000};
const Vec2 kStack{227, 132};  // where the cake slots hide while the menu is closed
// Open place of each cake slot, counted from 0, while cake pictures count from 1: cake 1 fans out
// to kFan[0].
const Vec2 kFan[PV::kCakes] = {{146.77f, 168.64f}, {195.41f, 212.16f}, {260.27f, 213.01f}, {301.23f, 161.81f}};
// Also the time Toggle_Cake_Menu waits before it gives touch back, so the slots have arrived by
// then.
constexpr float kFanTime = 0.25f;

// Passenger i at i - 1: his seat row's z, his eye parts 1 to 3, when he
// first blinks, and where the bubble stands over him.
struct Seat_Row {
    Vec2 at;
    // Odd, one above the passenger's seat row, so that he is drawn over his own seat and under the
    // next row's.
    int z;
    // In the passenger sprite's own coordinates, since the eye parts are its children.
    Vec2 eye[3];
    // Seconds before the blink loop starts. The loop itself begins with a 2 second wait, so 0.25
    // gives a first blink at 2.25 seconds; the spread keeps the cabin from blinking in unison.
    float blink;
    // Where the bubble's anchor goes, which is the foot of its tail and not its centre.
    Vec2 bubble;
};
const Seat_Row kSeated[PV::kPassengers] = {
    {{88.75f, 685.76f}, 1, {{84.48f, 441.71f}, {85.33f, 441.71f}, {85.33f, 441.71f}}, 0, {110.08f, 810.35f}},
    {{209.92f, 706.24f}, 1, {{115.2f, 397.33f}, {116.05f, 397.33f}, {114.35f, 399.04f}}, 0.25f, {242.35f, 813.76f}},
    {{430.08f, 707.95f}, 1, {{87.04f, 356.37f}, {86.19f, 355.52f}, {86.19f, 355.52f}}, 0.5f, {398.51f, 787.31f}},
    {{558.08f, 728.43f}, 1, {{81.07f, 298.35f}, {81.07f, 298.35f}, {81.07f, 298.35f}}, 1, {527.36f, 792.43f}},
    {{15.36f, 550.08f}, 3, {{141.65f, 451.09f}, {141.65f, 451.95f}, {140.8f, 453.65f}}, 1, {55.47f, 655.04f}},
    {{183.47f, 533.87f}, 3, {{101.55f, 525.33f}, {101.69f, 525.33f}, {102.4f, 526.19f}}, 0.5f, {219.31f, 660.16f}},
    {{477.87f, 564.59f}, 3, {{114.35f, 445.12f}, {113.49f, 445.12f}, {114.35f, 447.68f}}, 0.25f, {440.32f, 678.08f}},
    {{608.43f, 548.37f}, 3, {{90.45f, 533.87f}, {90.45f, 534.72f}, {91.31f, 536.43f}}, 0, {570.88f, 670.4f}},
    {{95.57f, 393.07f}, 5, {{117.76f, 600.43f}, {117.76f, 599.57f}, {115.2f, 599.57f}}, 1, {128.85f, 533.87f}},
    {{561.49f, 424.64f}, 5, {{109.23f, 486.08f}, {109.23f, 486.93f}, {109.23f, 487.79f}}, 0.5f, {514.56f, 538.99f}},
    {{23.89f, 164.37f}, 7, {{162.13f, 597.87f}, {161.28f, 597.87f}, {161.28f, 600.43f}}, 0, {74.24f, 309.44f}},
    {{601.6f, 166.08f}, 7, {{113.49f, 579.95f}, {112.64f, 579.95f}, {113.49f, 579.95f}}, 0.25f, {564.91f, 318.83f}},
};

// The bubble's tail points left at these passengers, right (mirrored) at the others.
bool Tail_Left(int i) { return i == 1 || i == 2 || i == 5 || i == 6 || i == 9 || i == 11; }

// Move, scale and turn together: a cake fanning out or in, a thing flying
// into a passenger's mouth.
Action* spin_to(float t, Vec2 at, float scale, Action* turn) {
    // The three run at once, so the turn should be built with the same t or the group lasts as
    // long as the longer of them.
    return spawn({make_action<MoveTo>(t, at), make_action<ScaleTo>(t, scale), turn});
}
// One full turn, so the cake arrives upright.
Action* fan_out(int k) { return spin_to(kFanTime, kFan[k], Item_Scale, make_action<RotateBy>(kFanTime, 360)); }
// RotateTo brings the angle back to 0, so the full turns made by fan_out do not add up over many
// openings.
Action* fan_in() { return spin_to(kFanTime, kStack, 0, make_action<RotateTo>(kFanTime, 0)); }

}  // namespace

// Seats under their rows of passengers (Put_Passengers): seat z 0, 2, 4, 6,
// the rows 1, 3, 5, 7.
const kit::Layout_Row<PV> PV::kSeats[] = {
    {.picture = "PlaneBg.png", .position = {320, 568}, .bind = &PV::BG},
    {.picture = "PLNV_Glass.png", .position = {628.05f, 790.72f}},
    {.picture = "PLNV_Seat_1.png", .z = 0, .position = {322.56f, 652.48f}, .scale = Item_Scale, .into = &PV::Seat},
    {.picture = "PLNV_Seat_2.png", .z = 2, .position = {321.71f, 494.61f}, .scale = Item_Scale, .into = &PV::Seat},
    {.picture = "PLNV_Seat_3.png", .z = 4, .position = {323.41f, 346.13f}, .scale = Item_Scale, .into = &PV::Seat},
    {.picture = "PLNV_Seat_4.png", .z = 6, .position = {317.44f, 124.27f}, .scale = Item_Scale, .into = &PV::Seat},
};

// After the passengers: the bubble, then the trolley. Cake and meal slots
// alternate; cakes hide in the stack until the menu opens.
const kit::Layout_Row<PV> PV::kTrolley[] = {
    {.picture = "PLNV_ThinkPopup.png", .z = 7, .position = {110.08f, 810.35f}, .scale = 0, .anchor = {0.25f, 0},
     .bind = &PV::Bubble},
    {.parent = &PV::Bubble, .bind = &PV::Item, .centred = true},
    {.picture = "PLNV_Table.png", .z = 8, .position = {324.27f, 85.87f}},
    {.picture = "PLNV_CakeDish.png", .z = 8, .position = {224.43f, 110.61f}, .scale = Item_Scale, .bind = &PV::Cake_Dish},
    {.picture = "PLNV_CakeUse_4.png", .z = 8, .position = {226.99f, 135.36f}, .scale = Item_Scale,
     .bind = &PV::Cake_Stack},
    {.picture = "PLNV_FoodDish.png", .z = 8, .position = {436.91f, 111.47f}, .scale = Item_Scale},
    {.picture = "PLNV_CakeThumb_1.png", .z = 8, .position = kStack, .scale = 0, .shown = false, .into = &PV::Cake_Slot},
    {.picture = "PLNV_FoodThumb_1.png", .z = 8, .position = {458.24f, 122.56f}, .scale = Item_Scale, .into = &PV::Meal_Slot},
    {.picture = "PLNV_CakeThumb_2.png", .z = 8, .position = kStack, .scale = 0, .shown = false, .into = &PV::Cake_Slot},
    {.picture = "PLNV_FoodThumb_2.png", .z = 8, .position = {397.65f, 108.91f}, .scale = Item_Scale, .into = &PV::Meal_Slot},
    {.picture = "PLNV_CakeThumb_3.png", .z = 8, .position = kStack, .scale = 0, .shown = false, .into = &PV::Cake_Slot},
    {.picture = "PLNV_CakeThumb_4.png", .z = 8, .position = kStack, .scale = 0, .shown = false, .into = &PV::Cake_Slot},
    {.picture = "PLNV_CakeDish.png", .z = 8, .position = {395.95f, 217.28f}, .scale = Item_Scale, .bind = &PV::Plate},
    {.picture = "PLNV_SandwichUse.png", .z = 8, .position = {395.95f, 237.28f}, .scale = Item_Scale, .bind = &PV::Sandwich_},
    {.picture = "PLNV_ColdrinkUse2.png", .z = 8, .position = {390.6f, 358.08f}, .scale = Item_Scale,
     .bind = &PV::Cold_Drink_},
    {.picture = "PLNV_IcecreamUse2.png", .z = 8, .position = {271.36f, 346.99f}, .scale = Item_Scale,
     .bind = &PV::Ice_Cream_},
};

// No steps beyond the first: one row serves every order at step 0, the
// value every touch test asks for.
const Step_Row<PV> PV::kServe_Row[] = {{
    .step = 0,
    .anchor = {0.5f, 0.5f},
    .z = 8,
    .on_pick = &PV::Hold_Thing,
    .drag = &PV::Serve_Test,
    .put_back = false,  // Tool_End returns the thing itself
    .hit = &PV::Trolley_Touch,
}};

Plane_View::Plane_View() : Activity(kParams, kServe_Row) {}

Plane_View* Plane_View::create() { return make_node<Plane_View>(); }

Scene* Plane_View::createScene() { return Scene_With<Plane_View>(); }

// The result is both a picture file and the key that Serve and Indiacation_Show compare: item 3
// gives PLNV_PopupItem_3.png.
std::string Plane_View::Item_Picture(int item) { return numbered("PLNV_PopupItem_%d.png", item); }

void Plane_View::Build_Scene() {
    // The bubble in kTrolley shares z 7 with the passengers of the last seat row, so the order of
    // these three calls counts.
    Lay_Out<PV>(*this, kSeats);
    Put_Passengers();
    Lay_Out<PV>(*this, kTrolley);
    // The bubble's name is its state. Starting at CLOSE makes the first call of
    // Thinking_Popup_Open_Close an opening.
    Bubble->set_name("CLOSE");
    for (int k = 1; k <= kCakes; ++k) Cake_Slot[size_t(k - 1)]->set_name(Item_Picture(k));
    // The meal slots are not in item order: the second holds item 5 and the first item 9.
    // Holder_Of_Item repeats this mapping and has to change with it.
    Meal_Slot[1]->set_name(Item_Picture(5));
    Sandwich_->set_name(Item_Picture(6));
    Cold_Drink_->set_name(Item_Picture(7));
    Ice_Cream_->set_name(Item_Picture(8));
    Meal_Slot[0]->set_name(Item_Picture(9));
    // Faded until made. Trolley_Touch tests for exactly 150 before it opens the maker, so both
    // places must use the same value.
    Sandwich_->set_opacity(150);
    // Tag 2 sends a touch to the maker, and Maker_Done changes it to 1, which lets the thing be
    // picked up.
    for (Sprite* thing : {Sandwich_, Cold_Drink_, Ice_Cream_}) thing->set_tag(2);  // not made yet
    generateRandom(kOrders);
}

void Plane_View::Put_Passengers() {
    for (int i = 1; i <= kPassengers; ++i) {
        const Seat_Row& s = kSeated[i - 1];
        Sprite* p = put(this, numbered("PLNV_Charcter_%d.png", i), s.at, s.z, Item_Scale);
        for (int j = 1; j <= 3; ++j) {
            // Scale 1 because the parent already carries Item_Scale. Part 3, the blink, starts
            // hidden.
            Sprite* eye = put(p, numbered("PLNV_EyeParts_%d_%d.png", i, j), s.eye[j - 1], 0, 1, j != 3);
            // One entry per passenger in seating order, so Blink[i - 1] belongs to passenger i, as
            // in Passenger.
            if (j == 3) Blink.push_back(eye);
        }
        // Passenger 9 has two extra parts. Part 4 is kept in a field because it must be hidden
        // while his blink part shows.
        if (i == 9) {
            Open_Eyes_9 = put(p, "PLNV_EyeParts_9_4.png", {117.76f, 602.13f});
            put(p, "PLNV_EyeParts_9_5.png", {124.59f, 354.67f});
        }
        Passenger.push_back(p);
    }
}

// The tool sprite stands with the trolley, above the bubble and the rows.
void Plane_View::Tool_Ready() {
    Tool->set_local_z_order(8);
    Tool->set_position(kParked);
}

// The const_cast is there because the method is const while the list holds plain Node pointers;
// nothing is changed here.
std::vector<Node*> Plane_View::Guarded_Nodes() const {
    // The scene itself runs the push of a maker and the ready step after it.
    return {Tool, Progress_Fill, Progress_Back, static_cast<Node*>(const_cast<Plane_View*>(this))};
}

// The cone and the drink ride 25 points above the finger, the other things right at it.
Vec2 Plane_View::Drag_Offset() const {
    return Held_Kind == Ice_Cream || Held_Kind == Cold_Drink ? Vec2{0, 25} : Vec2{};
}

// --- orders -------------------------------------------------------------------

void Plane_View::generateRandom(int count) {
    // A second call replaces the old list instead of adding to it. Order_Index is left as it was.
    Order.clear();
    std::vector<int> pool;
    // The pool holds 1 to count and is drawn until empty, so each number lands in Order exactly
    // once; a count of 0 gives an empty list.
    for (int k = 1; k <= count; ++k) pool.push_back(k);
    while (!pool.empty()) getNum(pool);
}

// Every draw comes afresh from the game's one seeded source: reseeding from
// the clock each time would repeat one index for all nine draws.
int Plane_View::getNum(std::vector<int>& pool) {
    // No item has number 0, and this exit also keeps the modulo below from dividing by zero.
    if (pool.empty()) return 0;
    size_t at = size_t(random_u32() % uint32_t(pool.size()));
    int taken = pool[at];
    // The last entry fills the gap, which avoids shifting the rest; the pool's own order does not
    // matter. Drawing index 1 from {1, 2, 3, 4} takes 2 and leaves {1, 4, 3}.
    pool[at] = pool.back();
    pool.pop_back();
    Order.push_back(taken);
    return taken;
}

// --- opening ----------------------------------------------------------------

void Plane_View::Enter_Effect() {
    Touch_Duration(1);
    for (int i = 1; i <= kPassengers; ++i)
        Blink[size_t(i - 1)]->run_action(seq({delay(kSeated[i - 1].blink),
                                              make_action<RepeatForever>(seq({delay(2), make_action<Show>(), delay(0.25),
                                                                              make_action<Hide>()}))}));
    // Passenger 9's open eyes give way to his closed ones.
    Open_Eyes_9->run_action(seq(
        {delay(1), make_action<RepeatForever>(seq({delay(2), make_action<Hide>(), delay(0.25), make_action<Show>()}))}));
    // The first bubble does not wait for the preview: both start as the scene opens.
    Cake_Preview();
    schedule_once([this](float) { Thinking_Popup_Open_Close(); }, 0, "Thinking_Popup_Open_Close");
}

// Shows the child what the stack hides: 0.25 seconds out, 0.5 at rest, 0.25 back. For that whole
// second the slots have running actions, so Toggle_Cake_Menu ignores touches on the stack.
void Plane_View::Cake_Preview() {
    for (int k = 0; k < kCakes; ++k)
        Cake_Slot[size_t(k)]->run_action(seq({make_action<Show>(), fan_out(k), delay(0.5), fan_in(), make_action<Hide>()}));
}

void Plane_View::Tool_Step(int) { schedule_once([this](float) { Tool_Indication(); }, 0.6f, "Tool_Indication"); }

void Plane_View::Tool_Indication() {
    Activity::Tool_Indication();
    // Step 0 is the only row in kServe_Row, so touch is given only when that row is in force.
    if (Step == 0) Touch_Enable();
}

// --- the bubble -------------------------------------------------------------

void Plane_View::Thinking_Popup_Open_Close() {
    // An opening or closing still under way would go on scaling the bubble against the new action.
    Bubble->stop_all_actions();
    // One method does both jobs. The name changes before the animation starts, so Serve refuses a
    // drop as soon as the bubble begins to shrink.
    if (Bubble->name() != "CLOSE") {
        Bubble->set_name("CLOSE");
        play("PanelOut.mp3");
        Bubble->run_action(make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.0f)));
        return;
    }
    // Nine orders: there is no tenth to read.
    if (Order_Index + 1 >= int(Order.size())) return;
    // Comes first because it moves the bubble over the next passenger, and the hand hint at the
    // end reads that position.
    CallNextShape();
    // Starts from -1, so the first opening reads Order[0] and the ninth Order[8].
    ++Order_Index;
    Bubble->set_name("OPEN");
    std::string wish = Item_Picture(Order[size_t(Order_Index)]);
    Item->set_texture(wish);
    // Serve and the hand hint compare this name, not the texture, so the two must be set together.
    Item->set_name(wish);
    play("PanelIn.mp3");
    Bubble->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, 0.8f)));
    Indiacation_Show();
}

void Plane_View::CallNextShape() {
    for (;;) {
        // With all twelve passengers in the list the search below could never end. Here the list
        // is emptied and the bubble stays where it was. Nine orders fill only nine places, so a
        // normal round does not get this far.
        if (Served.size() >= size_t(kPassengers)) {
            Served.clear();
            return;
        }
        // The draw gives 0 to 11, and 0 is then read as 12, so passengers 1 to 12 are equally
        // likely.
        int candidate = int(random_u32() % uint32_t(kPassengers));
        if (candidate == 0) candidate = kPassengers;
        // A passenger already chosen costs another draw. At the ninth order eight are taken, so
        // four of the twelve numbers still succeed.
        if (std::find(Served.begin(), Served.end(), candidate) != Served.end()) continue;
        Touch_Enable();
        // The anchor sits at the tail, a quarter of the way across, or three quarters once the
        // picture is mirrored. The bubble therefore grows out of the passenger, and one stored
        // position suits both forms.
        Bubble->set_anchor_point(Tail_Left(candidate) ? Vec2{0.25f, 0} : Vec2{0.75f, 0});
        Bubble->set_flipped_x(!Tail_Left(candidate));
        Bubble->set_position(kSeated[candidate - 1].bubble);
        Current = candidate;
        // Entered when the bubble opens, not when he is fed, so the list includes the passenger
        // still waiting.
        Served.push_back(candidate);
        return;
    }
}

// The reverse of the names given in Build_Scene. Numbers outside 1 to 9 give null, so a new caller
// must stay in range or test for it.
Sprite* Plane_View::Holder_Of_Item(int item) const {
    switch (item) {
        case 1:
        case 2:
        case 3:
        case 4: return Cake_Slot[size_t(item - 1)];
        case 5: return Meal_Slot[1];
        case 6: return Sandwich_;
        case 7: return Cold_Drink_;
        case 8: return Ice_Cream_;
        case 9: return Meal_Slot[0];
        default: return nullptr;
    }
}

// Moves the hand from the thing wished for to the bubble. The holder is found by name; for a cake
// in the closed menu its position is the stack, so the hand starts where the child has to tap
// first.
void Plane_View::Indiacation_Show() {
    Hand->HideHand();
    for (int item = 1; item <= kOrders; ++item) {
        Sprite* holder = Holder_Of_Item(item);
        if (Item->name() != holder->name()) continue;
        Hand->OneWayMove(holder->position(), Bubble->position(), 180, 0.3f, 0.5f, -1);
        return;
    }
}

// --- the trolley --------------------------------------------------------------

void Plane_View::Trolley_Touch() {
    // Once something is in hand the touch has done its work.
    if (Pick_Meal_Or_Cake()) return;
    // Tested after the slots, so a touch on a fanned-out cake picks it up and does not close the
    // menu. The dish counts as part of the stack.
    if (Cake_Stack->visible() &&
        (Cake_Stack->bounding_box().contains(Touch_Point) || Cake_Dish->bounding_box().contains(Touch_Point))) {
        Toggle_Cake_Menu();
        return;
    }
    // Full opacity is required because After_Serve leaves a used glass at 250: it looks almost the
    // same but no longer answers.
    if (Ice_Cream_->visible() && Ice_Cream_->opacity() == 255 && Ice_Cream_->bounding_box().contains(Touch_Point)) {
        Maker_Item_Touch(Ice_Cream_, Ice_Cream, "PLNV_IcecreamUse1.png", &IceCream_View::createScene);
        return;
    }
    if (Cold_Drink_->visible() && Cold_Drink_->opacity() == 255 && Cold_Drink_->bounding_box().contains(Touch_Point)) {
        Maker_Item_Touch(Cold_Drink_, Cold_Drink, "PLNV_ColdrinkUse3.png", &Coldrink_View::createScene);
        return;
    }
    // The plate's box stands in for the sandwich's own. Tag and opacity then decide between
    // picking it up and opening its maker; once made it needs no maker, hence the null in the
    // pick.
    if (!Plate->visible() || !Plate->bounding_box().contains(Touch_Point)) return;
    // A served sandwich is gone from the plate: it cannot be picked again.
    if (Sandwich_->tag() == 1 && Sandwich_->opacity() == 255 && Sandwich_->visible())
        Maker_Item_Touch(Sandwich_, Sandwich, "PLNV_SandwichUse.png", nullptr);
    else if (Sandwich_->tag() == 2 && Sandwich_->opacity() == 150)
        Open_Maker(Sandwich_, &Sandwich_View::createScene);
}

bool Plane_View::Pick_Meal_Or_Cake() {
    for (int k = 1; k <= 2; ++k) {
        Sprite* meal = Meal_Slot[size_t(k - 1)];
        if (!meal->visible() || !meal->bounding_box().contains(Touch_Point)) continue;
        // Kind and number are set before the pick because Hold_Thing and Drag_Offset read them.
        Held_Kind = Meal;
        Held_Meal = k;
        Click_Common_Action(meal, numbered("PLNV_FoodUse_%d.png", k), Touch_Point);
        return true;
    }
    for (int k = 1; k <= kCakes; ++k) {
        Sprite* cake = Cake_Slot[size_t(k - 1)];
        // Tag -1 means not yet eaten; After_Serve sets 1. While the menu is closed the slots are
        // hidden and drop out at the first test.
        if (!cake->visible() || cake->tag() != -1 || !cake->bounding_box().contains(Touch_Point)) continue;
        Held_Kind = Cake;
        Held_Cake = k;
        Click_Common_Action(cake, numbered("PLNV_CakeUse_%d.png", k), Touch_Point);
        return true;
    }
    return false;
}

void Plane_View::Toggle_Cake_Menu() {
    // The slots answer once they rest (the opening preview may still run).
    for (Sprite* cake : Cake_Slot)
        if (cake->number_of_running_actions() > 0) return;
    const float s = Item_Scale;
    // Five squeezes of 0.05 seconds make 0.25, the same as kFanTime, and the last one restores the
    // even scale.
    Cake_Stack->run_action(seq({make_action<ScaleTo>(0.05, 0.55f, s), make_action<ScaleTo>(0.05, s, 0.55f),
                                make_action<ScaleTo>(0.05, 0.55f, s), make_action<ScaleTo>(0.05, s, 0.55f),
                                make_action<ScaleTo>(0.05, s, s)}));
    Touch_Disable();
    Tap_Sound();
    // Copied now because Menu_Closed changes only when the slots have arrived; until then
    // cake_menu_open reports the old state.
    bool opening = Menu_Closed;
    for (int k = 0; k < kCakes; ++k)
        Cake_Slot[size_t(k)]->run_action(opening ? seq({make_action<Show>(), fan_out(k)})
                                                 : seq({fan_in(), make_action<Hide>()}));
    schedule_once(
        [this, opening](float) {
            Touch_Enable();
            Menu_Closed = !opening;
        },
        kFanTime, "Cake_Menu");
}

// Tag 1 picks the thing up and tag 2 opens its maker. A null maker is allowed for a thing that is
// already made.
void Plane_View::Maker_Item_Touch(Sprite* thing, Kind kind, const char* held, Scene* (*maker)()) {
    if (thing->tag() == 1) {
        Held_Kind = kind;
        Click_Common_Action(thing, held, Touch_Point);
    } else if (thing->tag() == 2 && maker) {
        Open_Maker(thing, maker);
    }
}

// The maker takes and returns nothing: this scene's own sequence, held while
// the maker covers it, records that the thing was made.
void Plane_View::Open_Maker(Sprite* thing, Scene* (*maker)()) {
    run_action(seq({
        call([this, maker] {
            Touch_Disable();
            // The transition takes 0.5 seconds and the wait after it 1, so the maker covers this
            // scene before Maker_Done is due.
            Director::instance().push_scene(Transition::create(Transition::Style::FadeUp, 0.5f, maker()));
        }),
        delay(1),
        call([this, thing] { Maker_Done(thing); }),
    }));
}

void Plane_View::Maker_Done(Sprite* thing) {
    // Pairs with the Touch_Disable made just before the maker was pushed.
    Touch_Enable();
    thing->set_tag(1);
    if (thing == Cold_Drink_) thing->set_texture("PLNV_ColdrinkUse1.png");
    if (thing == Ice_Cream_) thing->set_texture("PLNV_IcecreamUse1.png");
    // Trolley_Touch lets the sandwich be picked only at full opacity, so the tag alone would not
    // be enough.
    if (thing == Sandwich_) thing->set_opacity(255);
    Particle(this, thing->position(), 0.1f, false, thing == Sandwich_ ? 8 : 5);
    // The order is still open, so the hand now shows the drag from the finished thing to the
    // bubble.
    Indiacation_Show();
    STN->Icon_Show();
}

void Plane_View::Hold_Thing() {
    // Only a cake leaves something behind: its slot stays visible with the empty picture while the
    // cake is in hand.
    if (Held_Kind != Cake) return;
    Sprite* slot = Cake_Slot[size_t(Held_Cake - 1)];
    slot->set_texture("PLNV_CakeThumbEmpty.png");
    slot->set_visible(true);
}

// Null when nothing is held, which Serve and Tool_End both test.
Sprite* Plane_View::Held_Sprite() const {
    switch (Held_Kind) {
        case Ice_Cream: return Ice_Cream_;
        case Cold_Drink: return Cold_Drink_;
        case Sandwich: return Sandwich_;
        case Meal: return Meal_Slot[size_t(Held_Meal - 1)];
        case Cake: return Cake_Slot[size_t(Held_Cake - 1)];
        default: return nullptr;
    }
}

// --- serving ------------------------------------------------------------------

void Plane_View::Serve_Test() {
    switch (Held_Kind) {
        case Ice_Cream: Icecream_Action(); break;
        case Cold_Drink: Coldrink_Action(); break;
        case Sandwich: Sandwich_Action(); break;
        case Meal: Food_Action(); break;
        case Cake: Cake_Action(); break;
        default: break;
    }
}

// These five differ only in sound and flight: solid food spins and shrinks away, while the drink
// and the cone are held to the mouth and come back to the trolley.
void Plane_View::Cake_Action() { Serve(Held_Sprite(), "Cake_Eat.mp3", true); }
void Plane_View::Food_Action() { Serve(Held_Sprite(), "Food_Eating.mp3", true); }
void Plane_View::Sandwich_Action() { Serve(Sandwich_, "Food_Eating.mp3", true); }
void Plane_View::Coldrink_Action() { Serve(Cold_Drink_, "drinkGlass.mp3", false); }
void Plane_View::Icecream_Action() { Serve(Ice_Cream_, "Icecream_Eating.mp3", false); }

void Plane_View::Serve(Sprite* thing, const char* sound, bool spin) {
    Sprite* p = Passenger[size_t(Current - 1)];
    Rect box = p->bounding_box();
    // The target is a 70 by 70 square starting at the left edge and half height of the passenger's
    // box, not the whole figure. A box from x 20 and y 600 to 780 gives a square from x 20 to 90
    // and y 690 to 760.
    if (!Tool->bounding_box().intersects(Rect{box.min_x(), box.mid_y(), 70, 70})) return;
    // Only the open bubble's wish is taken, and only once.
    if (!thing || Bubble->name() != "OPEN" || Item->name() != thing->name()) return;
    Reset_Began();
    play(sound);
    Vec2 mouth = p->position() + Vec2{0, 100};
    // Both flights last half a second: one 0.5 move with spin, or 0.2 to the mouth and 0.3 held
    // there.
    Action* flight = spin ? spin_to(0.5f, mouth, 0, make_action<RotateBy>(0.5, 360))
                          : seq({make_action<MoveTo>(0.2, mouth), delay(0.3)});
    Tool->run_action(seq({flight, make_action<Hide>(), call([this] { After_Serve(); })}));
}

void Plane_View::After_Serve() {
    // Read first, since Held_Kind is cleared further down and Held_Sprite would then give null.
    Sprite* thing = Held_Sprite();
    if (Held_Kind == Cake) thing->set_tag(1);
    if (Held_Kind == Cold_Drink || Held_Kind == Ice_Cream) {
        thing->set_opacity(250);
        thing->set_texture(Held_Kind == Cold_Drink ? "PLNV_ColdrinkUse2.png" : "PLNV_IcecreamUse2.png");
        // Only the empty glass and cone holder travel back. A cake, meal or sandwich is gone and
        // skips this.
        Tool_End();
    }
    // With nothing held, a later Tool_End finds no thing to put back on the trolley.
    Held_Kind = Nothing;
    // The bubble is open at this point, so this call closes it.
    Thinking_Popup_Open_Close();
    bool last = Order_Index >= kOrders - 1;
    // Closing takes 0.5 seconds, so the bubble has vanished well before the next order opens at
    // 1.1. After the ninth order Order_Index is 8 and the scene ends instead.
    schedule_once([this, last](float) { last ? View_Done() : Thinking_Popup_Open_Close(); }, 1.1f, "Next_Order");
}

void Plane_View::Tool_End() {
    Tool->stop_all_actions();
    Sprite* thing = Held_Sprite();
    if (Held_Kind == Cake)
        run_action(seq({delay(0.2), call([this, k = Held_Cake] {
                            // k is a copy, because Held_Cake may name another cake once the 0.2
                            // seconds have passed. The full picture returns just as the tool
                            // reaches the slot.
                            Cake_Slot[size_t(k - 1)]->set_texture(numbered("PLNV_CakeThumb_%d.png", k));
                        })}));
    if (thing) {
        // Cleared before the flight back, so another Tool_End does not start the return again.
        Held_Kind = Nothing;
        play("Tool_Exit.mp3");
        Tool->run_action(seq({make_action<MoveTo>(0.2, thing->position()), make_action<Hide>()}));
        // Waits as long as the tool's move, so the thing reappears at the moment the tool hides.
        thing->run_action(seq({delay(0.2), make_action<Show>()}));
    }
    Reset_Began();
}
