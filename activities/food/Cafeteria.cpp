/*
 * Runs the counter as a loop of customers driven by callbacks. Character_Entry walks one in and
 * opens the bubble, Item_Match takes each dragged thing that meets a wish, and the last match of
 * an order leads to Character_Exit, whose closing bubble starts the next entry. Node names carry
 * the shared state: the bubble's says open or closed, a bubble item's the picture still wanted,
 * the tool's the picture being dragged. Coffee takes a detour: its counter place yields nothing
 * until Machine_On and Coffee_Poured have set Coffee_Ready.
 */
#include "activities/food/Cafeteria.h"

#include "activities/Passengers.h"
#include "platform/actions/action.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using CA = Cafeteria;

const Activity_Params kParams{
    .direction = 4,
    .progress_bar = false,
    .enter_delay = -1,  // the first customer walks in instead
    .tool_panels = false,
    .first_delay = 1.0f,
    .hint_after_release = false,
    .done = Activity_Params::Done::Done_Button,
    .stn_global = &CA_STN,
    .hand_global = &CA_Hand,
};

// Indexed by customer number from 1, so entry 0 is only a filler. Character_Exit puts a customer
// back here, ready for the next round.
const Vec2 kStart[CA::kCustomers + 1] = {{}, {-250, 575}, {-220, 604}, {-246, 620}, {-244, 650}, {-220, 566}};
const char* const kThing = "CA_Popup_Item_%d.png";

// Where a thing is handed over, at the customer's face.
const Rect kServe{347, 895, 132, 58};
const Vec2 kServed_Burst{412, 923};
// Where the hand's glide ends for bubble items 1 and 2.
const Vec2 kHint_End[2] = {{360, 897}, {450, 897}};
const Vec2 kSwitch_Tap{50, 775};

const Vec2 kOne_Wish{168, 153};
const Vec2 kTwo_Wishes[2] = {{90, 141}, {250, 147}};
const Vec2 kParked{100000000, 100000000};

}  // namespace

// The room behind the counter: the plane shows through background 2's window,
// the customers stand between it and the counter (background 3).
const kit::Layout_Row<CA> CA::kRoom[] = {
    {.picture = "CA_Plane.png", .z = -1, .position = {120, 901}},
    {.picture = "CA_BG_1.png", .z = -2, .position = {320, 568}, .bind = &CA::BG},
    {.picture = "CA_BG_2.png", .z = -1, .position = {320, 568}},
    {.picture = "CA_BG_3.png", .z = 0, .position = {320, 568}},
};

// After the customers. The counter places are hit areas over the things the
// counter picture shows; place 6 lies under the coffee cup.
const kit::Layout_Row<CA> CA::kCounter[] = {
    {.picture = "ID_Thinking_Popup.png", .position = {329, 830}, .scale = 0.2f, .anchor = {0.1f, 0}, .shown = false,
     .bind = &CA::Bubble},
    {.picture = "CA_Coffee_Machine.png", .position = {48, 635}, .scale = Item_Scale, .bind = &CA::Machine},
    {.picture = "CA_Machine_Off.png", .parent = &CA::Machine, .position = {275, 535}, .bind = &CA::Switch},
    {.picture = "CA_Green_Light.png", .parent = &CA::Machine, .position = {473, 549}, .shown = false, .bind = &CA::Lamp},
    {.picture = "CA_Coffee_Cup.png", .parent = &CA::Machine, .position = {395, 184}, .bind = &CA::Cup},
    {.picture = "CA_Coffee.png", .parent = &CA::Cup, .position = {51, 86}, .scale = 0, .bind = &CA::Coffee},
    {.picture = "CA_Liquid_Flow_1.png", .parent = &CA::Cup, .position = {60, 113}, .shown = false, .bind = &CA::Stream},
    {.picture = "CA_Table_Dummy.png", .position = {564, 98}, .shown = false, .into = &CA::Place},
    {.picture = "CA_Table_Dummy.png", .position = {308, 98}, .shown = false, .into = &CA::Place},
    {.picture = "CA_Table_Dummy.png", .position = {565, 274}, .shown = false, .into = &CA::Place},
    {.picture = "CA_Table_Dummy.png", .position = {51, 98}, .shown = false, .into = &CA::Place},
    {.picture = "CA_Table_Dummy.png", .position = {51, 275}, .shown = false, .into = &CA::Place},
    {.picture = "CA_Table_Dummy.png", .position = {120, 558}, .shown = false, .into = &CA::Place},
};

// No step counter: one row serves every customer while it stays at -1.
const Step_Row<CA> CA::kServe_Row[] = {{
    .step = -1,
    .on_pick = &CA::Hold_Thing,
    .drag = &CA::Item_Match,
    .tool_hint = Own_Hint(&CA::Order_Hint),
    .put_back = false,  // Tool_End returns the thing itself
    .hit = &CA::Counter_Touch,
}};

Cafeteria::Cafeteria() : Activity(kParams, kServe_Row) {}

Cafeteria* Cafeteria::create() { return make_node<Cafeteria>(); }

Scene* Cafeteria::createScene() { return Scene_With<Cafeteria>(); }

std::string Cafeteria::Thing_Picture(int k) { return numbered(kThing, k); }

// The layouts bind the members, so Bubble and Place can be used only after the second Lay_Out. The
// customers are created between the two to stand behind the counter things.
void Cafeteria::Build_Scene() {
    Lay_Out<CA>(*this, kRoom);
    Character_Create();
    Lay_Out<CA>(*this, kCounter);
    // The name is the open/closed flag; starting at CLOSE makes the first Thinking_Open_Close open
    // the bubble.
    Bubble->set_name("CLOSE");
    for (int i = 0; i < 2; ++i) {
        Sprite* item = Sprite::create();
        item->set_scale(0.8f);
        Bubble->add_child(item, 0);
        Item.push_back(item);
    }
    // The scale widens the touch areas, since Counter_Touch tests the scaled bounding boxes.
    for (Sprite* p : Place) p->set_scale(1.4f, 1.2f);
}

void Cafeteria::Character_Create() {
    for (int i = 1; i <= kCustomers; ++i) Customer.push_back(passengers::Put_Passenger(this, i, kStart[i]));
}

// --- customers and their wishes ---------------------------------------------

void Cafeteria::Character_Entry() {
    // Steps through 1 to 5 and wraps: 0 gives 1 at the start, and 5 % 5 + 1 gives 1 again after
    // the fifth.
    Current_Customer = Current_Customer % kCustomers + 1;
    Sprite* c = Customer[size_t(Current_Customer - 1)];
    c->set_visible(true);
    c->run_action(seq({
        passengers::Walk(1, {500, 0}, 5, 0.2f, 0),
        call([this] {
            Thinking_Open_Close();
            schedule_once([this](float) { Tool_Indication(); }, 0.75f, "Tool_Indication");
        }),
    }));
}

// Closing the bubble brings the next Character_Entry about a second later, which advances
// Current_Customer. The customer and the start point are therefore looked up now, while the
// actions are built. vl::Place is spelled out because the member Place hides the action's name.
void Cafeteria::Character_Exit() {
    Thinking_Open_Close();
    Customer[size_t(Current_Customer - 1)]->run_action(seq({
        delay(0.5),
        passengers::Walk(4, {800, 0}, 10, 0.5f, 0.2f),
        make_action<Hide>(),
        make_action<vl::Place>(kStart[Current_Customer]),
    }));
}

void Cafeteria::Thinking_Open_Close() {
    if (Bubble->name() != "CLOSE") {
        Bubble->set_name("CLOSE");
        play("PanelOut.mp3");
        // A last thing served while the bubble still opened must not leave
        // two scalings fighting.
        Bubble->stop_all_actions();
        // Shrinks to 0.2, the scale the layout gave the bubble, so the next opening grows from
        // there. The call at the end keeps the customers coming.
        Bubble->run_action(seq({make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.2f)), make_action<Hide>(), delay(0.5),
                                call([this] { Character_Entry(); })}));
        return;
    }
    Bubble->set_name("OPEN");
    Order_Size = random_int(1, 2);
    // A single wish may be any of the six things. Two wishes draw from separate halves, say 2 and
    // 5, so they can never be the same and a served picture fits one item only.
    if (Order_Size == 1) {
        Show_Wish(Item[0], kOne_Wish, random_int(1, kThings));
        Item[1]->set_position(kParked);
        Item[1]->set_visible(false);
        Item[1]->set_name("");
    } else {
        Show_Wish(Item[0], kTwo_Wishes[0], random_int(1, 3));
        Show_Wish(Item[1], kTwo_Wishes[1], random_int(4, 6));
    }
    play("PanelIn.mp3");
    Bubble->set_visible(true);
    Bubble->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, 0.6f)));
}

// The picture's name is stored as the node's name too, because Wish_For and Thing_Hint compare
// names. Visibility is set again since serving hid the item.
void Cafeteria::Show_Wish(Sprite* item, Vec2 at, int thing) {
    item->set_position(at);
    item->set_visible(true);
    item->set_texture(Thing_Picture(thing));
    item->set_name(Thing_Picture(thing));
}

// --- hints ------------------------------------------------------------------

// The hand can show one hint at a time, so item 2's hint replaces item 1's.
void Cafeteria::Order_Hint() {
    Thing_Hint(Item[0], kHint_End[0]);
    Thing_Hint(Item[1], kHint_End[1]);
}

// Finds the thing's number by comparing the item's name with each picture in turn. A wish already
// served matches none, so it gives no hint.
void Cafeteria::Thing_Hint(const Sprite* item, Vec2 end) {
    for (int k = 1; k <= kThings; ++k) {
        if (item->name() != Thing_Picture(k)) continue;
        // A brewed coffee waits in its cup; the switch would do nothing.
        if (k == kCoffee && !Coffee_Ready)
            Hand->TapEffect(kSwitch_Tap, 0.6f, 0.5f, -1, -150);
        else
            Hand->OneWayMove(Place[size_t(k - 1)]->position(), end, 180, 0.1f, 0.6f, -1);
        return;
    }
}

// --- touches ----------------------------------------------------------------

void Cafeteria::Counter_Touch() {
    for (int k = 1; k <= kThings; ++k) {
        // The places are never drawn; a hidden place still takes the touch.
        if (!Place[size_t(k - 1)]->bounding_box().contains(Touch_Point)) continue;
        // Without a brewed coffee the touch ends here and does not fall through to the switch test
        // below.
        if (k == kCoffee && !Coffee_Ready) return;
        // Recorded before the pick, because Hold_Thing, Item_Match and Tool_End all depend on it.
        Held_Thing = k;
        Click_Common_Action(Place[size_t(k - 1)], Thing_Picture(k), Touch_Point);
        return;
    }
    // The switch is a child of the machine, so its box is in the machine's coordinates and the
    // touch must be converted to them first.
    Vec2 in_machine = Machine->convert_to_node_space(convert_to_world_space(Touch_Point));
    if (Switch->bounding_box().contains(in_machine) && Switch->number_of_running_actions() == 0 && !Coffee_Ready)
        Machine_On();
}

// The name given here is what Item_Match looks up among the wishes. The cup leaves the counter
// while its coffee is being dragged.
void Cafeteria::Hold_Thing() {
    Tool->set_name(Thing_Picture(Held_Thing));
    if (Held_Thing == kCoffee) Cup->set_visible(false);
}

void Cafeteria::Machine_On() {
    Tap_Sound();
    Switch->set_flipped_x(true);
    BridgeClass::Vibrate(20);
    // Five flashes of 0.1 s on and 0.1 s off last 1 s, the same as the coffee's growth and the
    // delay before Coffee_Poured.
    Action* flash = seq({make_action<Show>(), delay(0.1), make_action<Hide>(), delay(0.1)});
    Lamp->run_action(make_action<Repeat>(flash, 5u));
    Coffee->run_action(make_action<ScaleTo>(1, 1.0f));
    Stream->set_visible(true);
    Frame_Animation_WO_SOUND(Stream, 0, 1, 10, "CA_Liquid_Flow_", 1, 0.1f);
    Sound_Id = Audio::instance().play_effect("Coffee_Pouring.mp3");
    // The timer runs on the switch itself: as long as it is running, Counter_Touch sees a running
    // action and ignores another tap.
    Switch->run_action(seq({delay(1), call([this] { Coffee_Poured(); })}));
}

void Cafeteria::Coffee_Poured() {
    // Must come before the hints, or Thing_Hint would point at the switch again instead of the
    // cup.
    Coffee_Ready = true;
    if (Item[0]->name() == Thing_Picture(kCoffee))
        Thing_Hint(Item[0], kHint_End[0]);
    else if (Item[1]->name() == Thing_Picture(kCoffee))
        Thing_Hint(Item[1], kHint_End[1]);
    Audio::instance().stop_effect(Sound_Id);
    Switch->set_flipped_x(false);
}

// Returns null when nobody wants the picture; Item_Match then leaves the drag going.
Sprite* Cafeteria::Wish_For(const std::string& picture) const {
    for (Sprite* item : Item)
        if (item->visible() && item->name() == picture) return item;
    return nullptr;
}

// Serves as the row's drag handler, so it returns early until the tool reaches the customer's face
// with something wanted.
void Cafeteria::Item_Match() {
    if (!Tool->bounding_box().intersects(kServe)) return;
    Sprite* wish = Wish_For(Tool->name());
    if (!wish) return;
    Reset_Began();
    play("Tool_Exit.mp3");
    Tool->set_visible(false);
    Tool_Done_Particle(kServed_Burst);

    ++Served_In_Order;
    // Cleared at once, as the item stays visible for the 0.3 s it shrinks and could otherwise be
    // matched again.
    wish->set_name("");
    // The last, instant scaling restores the 0.8 from Build_Scene while the item is hidden;
    // Show_Wish does not set the scale.
    wish->run_action(seq({make_action<ScaleTo>(0.3, 0.2f), make_action<Hide>(), make_action<ScaleTo>(0, 0.8f)}));
    schedule_once([this](float) { Tool_Indication(); }, 0.75f, "Tool_Indication");
    if (Held_Thing == kCoffee) {
        // Back to an empty cup, so the next coffee wish needs a new brew.
        Coffee_Ready = false;
        Coffee->set_scale(0);
        Cup->set_visible(true);
    }
    // With two wishes the first serving counts 1 < 2 and stops here; the second goes on to end the
    // order.
    if (Served_In_Order < Order_Size) return;
    Served_In_Order = 0;
    ++Served;
    Touch_Duration(0.2f);
    schedule_once([this](float) { Character_Exit(); }, 0, "Character_Exit");
    // Only the fifth customer brings the done button; later ones do not again.
    if (Served == kCustomers) View_Done();
}

// Sends the thing back to its counter place. For coffee, the cup reappears after the same
// put_back_time, just as the tool arrives and hides.
void Cafeteria::Tool_End() {
    Tool->stop_all_actions();
    play("Tool_Exit.mp3");
    Sprite* place = Place[size_t(Held_Thing - 1)];
    Tool->run_action(seq({make_action<MoveTo>(P.put_back_time, place->position()), make_action<Hide>()}));
    if (Held_Thing == kCoffee)
        place->run_action(seq({delay(P.put_back_time), call([this] { Cup->set_visible(true); })}));
    Reset_Began();
}
