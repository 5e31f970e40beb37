/*
 * Runs a passport desk as ten steps, 0 to 9, for one passenger whose wishes, bag and bag items are
 * drawn at random before the scene is built. The step table sends taps to the hit methods and
 * drags to the drop tests; an accepted one calls Tool_Entry_Exit to move on, and Tool_Step then
 * brings in whatever the next step needs and times its hint. Step is shared by the three sign
 * steps, which use the same code and choose their board from it. After the last forbidden item
 * leaves the bag, the panels close and Character_Exit either loads the desk again or ends the
 * view.
 */
#include "activities/ground/Immegration_Department.h"

#include <algorithm>

#include "activities/Passengers.h"
#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/random.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using ID = Immegration_Department;

// The progress bar is built like every scene's but never brought in.
const Activity_Params kParams{
    .bar_x = 620,
    .enter_delay = 0.5f,
    .first_delay = 3.1f,
    // The desk ends through the walk-out, never through the base's last step.
    .steps = ID::kSteps,
    .stn_global = &ID_STN,
    .hand_global = &ID_Hand,
};

// Panels and the bubble leave by shrinking to a third of their size.
Action* shrink() { return make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.2f)); }

// --- layout -----------------------------------------------------------------
const Vec2 kPassengerStart[ID::kPassengers] = {{-405, 554}, {-382, 576}, {-397, 609}, {-402, 634}, {-387, 579}};

// Class, flag and seat marks on the pass (and on the carried pass).
const Vec2 kClassMark{103.83f, 86.33f}, kFlagMark{243.83f, 89.66f}, kSeatMark{392.17f, 89.66f};
const Vec2 kPassportShown{283, 632};

// What the scan panel shows, by bag type (1 or 2).
struct Bag_Look {
    Vec2 scan;
    Vec2 item[ID::kItems];
};
// Indexed by Bag_Type - 1. All positions are in the scan panel's own space, and place k belongs to
// the picture in Item_Picture[k].
const Bag_Look kBag_Look[2] = {
    {{524, 390}, {{333.83f, 515.66f}, {732.16f, 509}, {338.83f, 145.66f}, {520.5f, 320.66f}, {750.5f, 170.66f}}},
    {{495.5f, 422.33f}, {{363.83f, 474}, {260.5f, 234}, {588.83f, 407.33f}, {615.5f, 215.66f}, {427.17f, 294}}},
};
const Vec2 kHintCircle[ID::kCircles] = {
    {143.83f, 439}, {373.83f, 439}, {610.5f, 439}, {867.16f, 439}, {247.17f, 235.66f}, {488.83f, 235.66f},
    {732.16f, 235.66f},
};
// In the tray's space and in the same order as the bag's items, so item k lands in place k
// whatever picture was drawn for it.
const Vec2 kTrayItem[ID::kItems] = {
    {410.67f, 236.16f}, {534.67f, 204.5f}, {681.33f, 214.5f}, {829.67f, 216.16f}, {598, 209.5f},
};

// Drop places, lower-left corner and size, in scene coordinates.
const Rect kStampPlace{300, 300, 55, 55};
const Rect kTicketPlace{267, 205, 35, 35};
const Rect kPassengerHand{141, 573, 35, 35};
const Rect kBagPlace{445, 642, 50, 50};
constexpr float kProbe = 40;  // the square that scanner and items drop with

const Vec2 kPassHandTarget{185, 582};
const Vec2 kPassArrow{197, 645};
const Vec2 kPassLanding{250, 350};

const Vec2 kUp{0, 90};            // most hints point this far above their object
constexpr float kHintDelay = 0.2f;

// Step 9's hint skips the allowed item.
const int kForbidden[] = {1, 2, 4, 5};

// Uses the centre of the tool's box and ignores its size, so a large picture has to be carried
// properly over its target. For kBagPlace, x 445 to 495 and y 642 to 692, the centre must come
// within 20 of it: x 425 to 515, y 622 to 712.
Rect probe(const Node* tool) {
    Rect b = tool->bounding_box();
    return {b.mid_x() - kProbe / 2, b.mid_y() - kProbe / 2, kProbe, kProbe};
}

}  // namespace

// The plane sits behind the wall's window, which background 2 cuts out.
const Layout_Row<ID> ID::kBackdrop[] = {
    {.picture = "ID_Plane.png", .z = -1, .position = {525, 902}},
    {.picture = "ID_BG_1.png", .z = -2, .position = {320, 568}, .bind = &ID::BG},
    {.picture = "ID_BG_2.png", .z = -1, .position = {320, 568}, .bind = &ID::Wall},
    {.picture = "ID_BG_3.png", .z = 0, .position = {320, 568}},
};

// After the passengers: the wish bubble, the desk, the scan panel's frame.
const Layout_Row<ID> ID::kDesk[] = {
    {.picture = "ID_Thinking_Popup.png", .position = {177, 746}, .scale = 0, .anchor = {0.1f, 0}, .shown = false,
     .bind = &ID::Bubble},
    {.picture = "ID_Class_Use_%d.png", .parent = &ID::Bubble, .position = {60, 139}, .scale = 0.7f,
     .number = &ID::Class_Wish},
    {.picture = "ID_Flag_Use_%d.png", .parent = &ID::Bubble, .position = {170, 139}, .scale = 0.7f,
     .number = &ID::Flag_Wish},
    {.picture = "ID_Seat_Use_%d.png", .parent = &ID::Bubble, .position = {280, 139}, .scale = 0.7f,
     .number = &ID::Seat_Wish},

    {.picture = "ID_Passport_Close.png", .z = -1, .position = {100, 535}, .scale = 0.2f, .shown = false,
     .bind = &ID::Passport_Close},
    {.picture = "ID_Class_Board.png", .z = 1, .position = {496, 464}, .scale = Item_Scale},
    {.picture = "ID_Seat_Board.png", .z = 1, .position = {494, 362}, .scale = Item_Scale},
    {.picture = "ID_Flag_Use_1.png", .position = {72, 474}, .scale = Item_Scale, .into = &ID::Flag},
    {.picture = "ID_Flag_Use_2.png", .position = {144, 477}, .scale = Item_Scale, .into = &ID::Flag},
    {.picture = "ID_Flag_Use_3.png", .position = {220, 477}, .scale = Item_Scale, .into = &ID::Flag},
    {.picture = "ID_Flag_Use_4.png", .position = {70, 365}, .scale = Item_Scale, .into = &ID::Flag},
    {.picture = "ID_Flag_Use_5.png", .position = {145, 367}, .scale = Item_Scale, .into = &ID::Flag},
    {.picture = "ID_Flag_Use_6.png", .position = {219, 368}, .scale = Item_Scale, .into = &ID::Flag},
    {.picture = "ID_Class_Use_1.png", .position = {404, 490}, .scale = Item_Scale, .into = &ID::Class_Sign},
    {.picture = "ID_Class_Use_2.png", .position = {481, 490}, .scale = Item_Scale, .into = &ID::Class_Sign},
    {.picture = "ID_Class_Use_3.png", .position = {559, 490}, .scale = Item_Scale, .into = &ID::Class_Sign},
    {.picture = "ID_Destination_Board.png", .z = 1, .position = {162, 466}, .scale = Item_Scale},
    {.picture = "ID_Destination_Board.png", .z = 1, .position = {161, 354}, .scale = Item_Scale},
    {.picture = "ID_Seat_Use_1.png", .position = {423, 374}, .scale = Item_Scale, .into = &ID::Seat_Sign},
    {.picture = "ID_Seat_Use_2.png", .position = {524, 374}, .scale = Item_Scale, .into = &ID::Seat_Sign},

    {.picture = "ID_Ticket_Box.png", .position = {556, 120}, .scale = Item_Scale, .bind = &ID::Ticket_Box},
    {.picture = "ID_Ticket_Thumb.png", .parent = &ID::Ticket_Box, .centred = true},
    {.picture = "ID_Main_Ticket.png", .position = {332, 218}, .scale = Item_Scale, .shown = false,
     .bind = &ID::Main_Ticket},
    {.picture = "ID_Class_Use_%d.png", .parent = &ID::Main_Ticket, .position = kClassMark,
     .scale = Item_Scale, .shown = false, .into = &ID::Ticket_Mark, .number = &ID::Class_Wish},
    {.picture = "ID_Flag_Use_%d.png", .parent = &ID::Main_Ticket, .position = kFlagMark,
     .scale = Item_Scale, .shown = false, .into = &ID::Ticket_Mark, .number = &ID::Flag_Wish},
    {.picture = "ID_Seat_Use_%d.png", .parent = &ID::Main_Ticket, .position = kSeatMark,
     .scale = Item_Scale, .shown = false, .into = &ID::Ticket_Mark, .number = &ID::Seat_Wish},
    {.picture = "ID_Passport_Open.png", .z = 1, .position = {330, 467}, .scale = 0.2f, .shown = false,
     .bind = &ID::Passport_Open},
    {.picture = "ID_Passport_Stemp.png", .parent = &ID::Passport_Open, .position = {322, 228}, .shown = false,
     .bind = &ID::Stamp_Mark},
    {.picture = "ID_Bag_%d.png", .position = {1002, 675}, .scale = Item_Scale, .shown = false, .bind = &ID::Bag,
     .number = &ID::Bag_Type},
    {.picture = "ID_Stemp_thumb.png", .position = {201, 127}, .scale = Item_Scale - 0.3f, .bind = &ID::Stamp},
    {.picture = "ID_Scanner_On_Bag.png", .position = {-383, 645}, .scale = Item_Scale, .shown = false,
     .bind = &ID::Scanner},

    {.picture = "Black_Screen.png", .z = 1, .position = {320, 568}, .scale = 2.0f, .bind = &ID::Dimmer,
     .opacity = 0},
    {.picture = "ID_Panel.png", .z = 1, .position = {320, 568}, .scale = 0.2f, .shown = false,
     .bind = &ID::Scan_Panel},
    {.picture = "BT_Help.png", .parent = &ID::Scan_Panel, .position = {77, 750}, .bind = &ID::Help_Button},
};

// After the bag items: the scanner window above them, the help panel, the tray.
const Layout_Row<ID> ID::kPanels[] = {
    {.picture = "ID_Popup_Scanner.png", .parent = &ID::Scan_Panel, .position = {517.17f, 409},
     .bind = &ID::Scanner_Window},
    {.picture = "ID_Popup_Scanner_Light.png", .parent = &ID::Scanner_Window, .bind = &ID::Scanner_Light,
     .centred = true},
    {.picture = "ID_Panel_Help.png", .z = 1, .position = {320, 568}, .scale = 0.2f, .shown = false,
     .bind = &ID::Help_Panel, .name = "CLOSE"},
    {.picture = "ID_Plate.png", .z = 1, .position = {-283, 106}, .scale = Item_Scale, .shown = false,
     .bind = &ID::Tray},
};

// --- steps ------------------------------------------------------------------

const ID::Sign_Board ID::kBoards[3] = {
    {&ID::Class_Sign, &ID::Class_Wish, &ID::Picked_Class},
    {&ID::Flag, &ID::Flag_Wish, &ID::Picked_Flag},
    {&ID::Seat_Sign, &ID::Seat_Wish, &ID::Picked_Seat},
};

// Any sign may be picked; only the wished one passes the board's drag test.
Step_Row<ID> ID::Sign_Row(int step, int signs, int ID::*picked, void (ID::*drag)()) {
    // The tap hint does more than guide: Sign_Action takes the arrow's box as the drop place, so a
    // change to this offset also moves where a sign is accepted.
    return {
        .step = step,
        .holder_at = &ID::Sign_At,
        .holders = signs,
        .picked = picked,
        .drag = drag,
        .tool_hint = Arrow_At(&ID::Wished_Sign, kUp, kHintDelay),
        .tap_hint = Arrow_At(&ID::Wish_Mark, kUp, kHintDelay),
    };
}

// A row with a hit method handles the touch itself; steps 0 and 2 are plain taps and have no
// holder. Steps 7 and 8 are carried by the same Tool node, which is why one shows the pass marks
// on pick-up and the next hides them.
const Step_Row<ID> ID::kStep_Rows[] = {
    {.step = 0, .tool_hint = Own_Hint(&ID::Passport_Hint), .hit = &ID::Open_Passport},
    {.step = 1,
     .holder = &ID::Stamp,
     .drag = &ID::Stemp_Action,
     .tool_hint = Arrow_At(&ID::Stamp, {0, 100}, kHintDelay),
     .tap_hint = Arrow_At(&ID::Stamp_Mark, {0, 100})},
    {.step = 2, .tool_hint = Arrow_At(&ID::Passport_Open, {0, -50}, kHintDelay), .hit = &ID::Close_Passport},
    {.step = 3,
     .holder = &ID::Ticket_Box,
     .picture = "ID_Ticket_Move.png",
     .on_pick = &ID::Ticket_Printed,
     .drag = &ID::Main_Ticket_Action,
     .tool_hint = Arrow_At(&ID::Ticket_Box, kUp, kHintDelay),
     .tap_hint = Arrow_At(&ID::Main_Ticket, kUp, kHintDelay)},
    Sign_Row(4, kClasses, &ID::Picked_Class, &ID::Class_Action),
    Sign_Row(5, kFlags, &ID::Picked_Flag, &ID::Flag_Action),
    Sign_Row(6, kSeats, &ID::Picked_Seat, &ID::Seat_Action),
    {.step = 7,
     .holder = &ID::Main_Ticket,
     .scale = Item_Scale - 0.25f,
     .on_pick = &ID::Show_Carried_Marks,
     .drag = &ID::Ticket_To_CH_Action,
     .tool_hint = Own_Hint(&ID::Pass_Hint),
     .tap_hint = Arrow_To(kPassArrow, kHintDelay)},
    {.step = 8,
     .holder = &ID::Scanner,
     .anchor = {0.5f, 0.5f},
     .scale = 1.0f,
     .on_pick = &ID::Hide_Carried_Marks,
     .drag = &ID::Scanner_Action,
     .tool_hint = Arrow_At(&ID::Scanner, kUp, kHintDelay),
     .tap_hint = Arrow_At(&ID::Bag, {0, 30}, kHintDelay)},
    // The help and OK buttons first; the picked item flies back into the bag.
    {.step = 9,
     .holder_at = &ID::Item_At,
     .holders = kItems,
     .picked = &ID::Picked_Item,
     .drag = &ID::Plate_Action,
     .tool_hint = Arrow_At(&ID::Next_Forbidden, {0, 65}, kHintDelay),
     .tap_hint = Arrow_At(&ID::Tray_For_Item, kUp, kHintDelay),
     .hit = &ID::Scan_Panel_Hit},
};

Immegration_Department::Immegration_Department() : Activity(kParams, kStep_Rows) {}

Immegration_Department* Immegration_Department::create() { return make_node<Immegration_Department>(); }

Scene* Immegration_Department::createScene() { return Scene_With<Immegration_Department>(); }

// --- building ---------------------------------------------------------------

void Immegration_Department::Draw_Wishes() {
    // Goes round 1 to 5: 4 gives 5, and 5 gives 1. The value picks the passenger and, below, the
    // bag type: 2 and 5 get type 1, while 1, 3 and 4 get type 2.
    Character_Sequence = Character_Sequence > 4 ? 1 : Character_Sequence + 1;
    Flag_Wish = random_int(1, kFlags);
    Class_Wish = random_int(1, kClasses);
    Seat_Wish = random_int(1, kSeats);
    Bag_Type = Character_Sequence == 2 || Character_Sequence == 5 ? 1 : 2;
    // One picture of each pair; item 5 is always picture 9.
    Item_Picture = {random_int(1, 2), random_int(3, 4), random_int(5, 6), random_int(7, 8), 9};
}

void Immegration_Department::Build_Scene() {
    // Must come first: the desk's rows build their picture names from the wishes and the bag type,
    // and the item methods read Item_Picture. The later order matters too, since each Put method
    // needs the panel that the layout before it has bound.
    Draw_Wishes();
    Lay_Out<ID>(*this, kBackdrop);
    // Holds the touch guard shut until the passenger stands at the desk.
    Wall->run_action(delay(3.2));
    Character_Create();
    Lay_Out<ID>(*this, kDesk);
    Put_Bag_Items();
    Lay_Out<ID>(*this, kPanels);
    Put_Help_Items();
    Put_Tray_Items();
}

// The carried pass shows the marks of the pass.
void Immegration_Department::Tool_Ready() {
    // Needs the pass marks from Build_Scene. Copying file name and position keeps the carried pass
    // equal to the one on the desk; the copies stay hidden until step 7 picks it up.
    for (const Sprite* m : Ticket_Mark)
        Carried_Mark.push_back(put(Tool, m->file_name(), m->position(), 0, Item_Scale, false));
}

// Puts all five off the left edge, with passenger i at index i - 1, as Current_Passenger expects.
// Character_Entry then shows the one whose turn it is.
void Immegration_Department::Character_Create() {
    for (int i = 1; i <= kPassengers; ++i)
        Passenger.push_back(passengers::Put_Passenger(this, i, kPassengerStart[i - 1]));
}

// In the panel between the bag's picture and the scanner window, which
// passes over them.
void Immegration_Department::Put_Bag_Items() {
    const Bag_Look& look = kBag_Look[Bag_Type - 1];
    put(Scan_Panel, numbered("ID_Bag_Scan_%d.png", Bag_Type), look.scan, 0, 1);
    // Bag_Item and Tray_Item share this index, which is how Plate_Action finds the tray's piece
    // from the picked number.
    for (int k = 0; k < kItems; ++k)
        Bag_Item.push_back(put(Scan_Panel, numbered("ID_Scane_Bag_Item_%d.png", Item_Picture[size_t(k)]),
                               look.item[k], 0, 1));
}

void Immegration_Department::Put_Help_Items() {
    for (int k = 0; k < kCircles; ++k) {
        // Starts at scale 0, and the item inside, at scale 1, is invisible with it.
        // Hint_Open_Close grows the circle and the item appears along with it.
        Sprite* circle = put(Help_Panel, "ID_Hint_Circle.png", kHintCircle[k], 0, 0);
        put(circle, numbered("ID_Scane_Remove_Item_%d.png", k + 1), middle(circle), 0, 1);
        Hint_Circle.push_back(circle);
    }
    OK_Button = put(Help_Panel, "BT_OK.png", {Help_Panel->content_size().width * 0.5f, 25}, 0, 1);
}

void Immegration_Department::Put_Tray_Items() {
    // Hidden until Plate_Action shows the piece that matches the item taken out.
    for (int k = 0; k < kItems; ++k)
        Tray_Item.push_back(
            put(Tray, numbered("ID_Scane_Plate_Item_%d.png", Item_Picture[size_t(k)]), kTrayItem[k], 0, 1, false));
}

std::vector<Node*> Immegration_Department::Guarded_Nodes() const {
    // Wall is here for the delay that Build_Scene runs on it. The others are the pieces whose
    // entries and exits should hold touches back.
    return {Tool, Progress_Fill, Progress_Back, Wall, Passport_Open, Passport_Close, Bubble, Scan_Panel, Tray};
}

// --- arrival and departure --------------------------------------------------

Sprite* Immegration_Department::Current_Passenger() const { return Passenger[size_t(Character_Sequence - 1)]; }

void Immegration_Department::Enter_Effect() { Character_Entry(); }

void Immegration_Department::Character_Entry() {
    Sprite* p = Current_Passenger();
    p->set_visible(true);
    p->run_action(passengers::Walk(2, {500, 0}, 3, 0.5f, 0.2f));
    // Waits 2.1 s so that it starts just after the bag's 2 s slide, and is fully out at 2.6 s.
    // With the enter delay of 0.5 that makes 3.1, the first_delay in kParams, so these numbers
    // should change together.
    Passport_Close->run_action(seq({
        delay(2.1),
        sound("PanelIn.mp3"),
        make_action<Show>(),
        spawn({make_action<ScaleTo>(0.5, Item_Scale - 0.2f),
               make_action<EaseBackOut>(make_action<MoveTo>(0.5, kPassportShown)), make_action<RotateBy>(0.5, 360)}),
    }));
    // Slides from x 1002 to 502. kBagPlace is measured for the bag at rest there, so another
    // distance would part the bag from its drop place.
    Bag->set_visible(true);
    Bag->run_action(make_action<MoveBy>(2, Vec2{-500, 0}));
}

void Immegration_Department::Character_Exit() {
    // The 2 s wait lets Scan_Panel_Out finish, which takes 1.5 s.
    Current_Passenger()->run_action(seq({delay(2), passengers::Walk(2, {700, 0}, 4, 0.3f, 0.2f), make_action<Hide>()}));
    Bag->run_action(seq({
        delay(2),
        make_action<MoveBy>(2, Vec2{700, 0}),
        make_action<Hide>(),
        call([this] {
            // Passenger 1 is followed by another round at the desk; after any of the other four
            // the view is done.
            if (Character_Sequence == 1)
                Replace_Scene();
            else
                View_Done();
        }),
    }));
}

void Immegration_Department::Replace_Scene() { Director::instance().replace_scene(createScene()); }

// --- entries and exits ------------------------------------------------------

void Immegration_Department::Tool_Step(int step) {
    // The argument is the step just finished, so -1 opens step 0 and 9 leads to the departure in
    // case 10.
    switch (step + 1) {  // the step that begins
        case 0: case 1: case 2: case 4: case 5: case 6: case 7:
            Touch_Duration(1.0f);
            Hint_After(1.0f);
            break;
        // The bubble needs 0.5 s of delay and 0.5 s of growth, so the hint at 1.1 s comes once the
        // wishes can be read.
        case 3:
            Bubble_In();
            Hint_After(1.1f);
            break;
        // The scanner comes to rest at 2.0 s, just before the hint looks for it at 2.1 s.
        case 8:
            Bubble_Out();
            Scan_Entry();
            Hint_After(2.1f);
            break;
        // No timed hint here: Scan_Panel_In gives it at the end of its own sequence.
        case 9: Scan_Panel_In(); break;
        case 10:
            Scan_Panel_Out();
            Character_Exit();
            break;
        default: break;
    }
}

void Immegration_Department::Hint_After(float seconds) {
    schedule_once([this](float) { Tool_Indication(); }, seconds, "Tool_Indication");
}

void Immegration_Department::Bubble_In() {
    Bubble->run_action(
        seq({delay(0.5), make_action<Show>(), make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale))}));
}

void Immegration_Department::Bubble_Out() {
    Bubble->run_action(seq({delay(0.5), sound("Tool_Exit.mp3"), shrink(), make_action<Hide>()}));
}

// The passenger steps up to the scanner, which slides in.
void Immegration_Department::Scan_Entry() {
    Current_Passenger()->run_action(seq({delay(1), passengers::Walk(1, {220, 0}, 2, 0.3f, 0.2f)}));
    // Moves from x -383 to 117. The row's hint points at this sprite, so it has to arrive before
    // the hint.
    Scanner->run_action(seq({delay(1.5), make_action<Show>(), sound("Tool_Exit.mp3"),
                             make_action<EaseBackOut>(make_action<MoveBy>(0.5, Vec2{500, 0}))}));
}

void Immegration_Department::Scan_Panel_In() {
    Dimmer->run_action(seq({delay(1.5), make_action<FadeIn>(0.2)}));
    Scan_Panel->run_action(seq({
        delay(1.5),
        call([this] {
            // Scanner_Action leaves the scanner lying on the bag; it goes away here, as the panel
            // opens over it.
            Tool->set_visible(false);
            play("Tool_Exit.mp3");
        }),
        make_action<Show>(),
        make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)),
        call([this] {
            // Two blinks of 0.5 s run on the light itself, so the panel's sequence does not wait
            // for them; its 1.0 s delay below covers the same time.
            Scanner_Light->run_action(
                make_action<Repeat>(seq({make_action<Hide>(), delay(0.25), make_action<Show>(), delay(0.25)}), 2));
        }),
        // The bag is read only once the light has passed over it.
        delay(1.0),
        call([this] { Tool_Indication(); }),
    }));
    // Starts at 2 s, when the panel has reached full size, and goes from x -283 to 217.
    // Scan_Panel_Out moves it back by the same 500.
    Tray->run_action(seq({delay(2), sound("Tool_Exit.mp3"), make_action<Show>(),
                          make_action<EaseBackOut>(make_action<MoveBy>(0.5, Vec2{500, 0}))}));
}

void Immegration_Department::Scan_Panel_Out() {
    // The tray leaves first, from 0.5 to 1.0 s; then the panel shrinks until 1.5 s while the
    // dimmer fades.
    Scan_Panel->run_action(seq({delay(1), sound("PanelOut.mp3"), shrink(), make_action<Hide>()}));
    Tray->run_action(seq({delay(0.5), sound("Tool_Exit.mp3"),
                          make_action<EaseBackIn>(make_action<MoveBy>(0.5, Vec2{-500, 0})), make_action<Hide>()}));
    Dimmer->run_action(seq({delay(1), make_action<FadeOut>(0.2)}));
}

// --- what the rows point at -------------------------------------------------

const ID::Sign_Board& Immegration_Department::Board() const { return kBoards[std::clamp(Step - 4, 0, 2)]; }

Sprite* Immegration_Department::Sign_At(int k) const {
    // Step 4 gives the class signs, 5 the flags and 6 the seats. Numbers count from 1, so 0 or a
    // number past the board's end gives nullptr.
    const std::vector<Sprite*>& signs = this->*Board().signs;
    return k >= 1 && k <= int(signs.size()) ? signs[size_t(k - 1)] : nullptr;
}

Sprite* Immegration_Department::Wished_Sign() const { return Sign_At(this->*Board().wish); }

// Relies on the order of the mark rows in kDesk (class, flag, seat) matching kBoards. The clamp
// keeps the index within 0 to 2 when another step is current.
Sprite* Immegration_Department::Wish_Mark() const { return Ticket_Mark[size_t(std::clamp(Step - 4, 0, 2))]; }

Sprite* Immegration_Department::Item_At(int k) const {
    return k >= 1 && k <= kItems ? Bag_Item[size_t(k - 1)] : nullptr;
}

Sprite* Immegration_Department::Next_Forbidden() const {
    // An item moved to the tray stays hidden in the bag, so the search passes over it: with 1 and
    // 2 gone it gives item 4. With all four gone there is nothing to point at.
    for (int k : kForbidden)
        if (Bag_Item[size_t(k - 1)]->visible()) return Bag_Item[size_t(k - 1)];
    return nullptr;
}

// No arrow at the tray while the allowed item is held.
Sprite* Immegration_Department::Tray_For_Item() const { return Picked_Item != kAllowedItem ? Tray : nullptr; }

void Immegration_Department::Passport_Hint() { Hand->Round1Indi1(Passport_Close->position(), 0, 1.0f, -1); }

void Immegration_Department::Pass_Hint() {
    Hand->OneWayMove(Main_Ticket->position(), kPassHandTarget, -100, 0, 0.7f, -1);
}

// --- touches ----------------------------------------------------------------

void Immegration_Department::Open_Passport() {
    if (!touchable(Passport_Close, Touch_Point)) return;
    Tap_Sound();
    // The closed passport pulses for 0.2 s and hides, and the open one waits just that long, so
    // the two do not show together. It keeps scale 0.4, at which Close_Passport shows it again.
    Passport_Close->run_action(
        seq({make_action<ScaleTo>(0.1, 0.3f), make_action<ScaleTo>(0.1, 0.4f), make_action<Hide>()}));
    Passport_Open->run_action(seq({
        delay(0.2),
        sound("Tool_Exit.mp3"),
        make_action<Show>(),
        make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)),
        call([this] {
            // Moves on only when the passport has fully opened, since step 1 stamps it.
            Tool_Done_Particle(Passport_Open->position());
            Tool_Entry_Exit();
        }),
    }));
}

void Immegration_Department::Close_Passport() {
    if (!touchable(Passport_Open, Touch_Point)) return;
    Tap_Sound();
    Passport_Open->run_action(seq({
        delay(0.1),
        sound("Tool_Exit.mp3"),
        shrink(),
        make_action<Hide>(),
        call([this] {
            // Comes back where it was shown, at y 632, then drops 150 and hides after 0.9 s.
            // Tool_Entry_Exit does not wait for this, but the hint of step 3, at 1.1 s, falls
            // after it.
            Passport_Close->set_visible(true);
            Passport_Close->run_action(seq({delay(0.4), make_action<MoveBy>(0.5, Vec2{0, -150}), make_action<Hide>()}));
            Tool_Done_Particle(Passport_Close->position());
            Tool_Entry_Exit();
        }),
    }));
}

void Immegration_Department::Scan_Panel_Hit() {
    // The buttons are children of two different panels, each with its own position and scale, so
    // the touch goes through world space into the panel it is tested against.
    const Vec2 world = convert_to_world_space(Touch_Point);
    // Presses are ignored while the help panel opens or closes; otherwise a second press could
    // turn it round in mid-animation.
    const bool help_still = Help_Panel->number_of_running_actions() == 0;
    // Opening makes the help panel visible at once, so the same touch cannot also pick up an item
    // below. When closing, it stays visible until its shrink ends, which blocks the bag for that
    // half second too.
    if (touchable(Help_Button, Scan_Panel->convert_to_node_space(world)) && !Help_Panel->visible() && help_still)
        Press_Help(Help_Button);
    else if (touchable(OK_Button, Help_Panel->convert_to_node_space(world)) && Help_Panel->visible() && help_still)
        Press_Help(OK_Button);
    // The help panel covers the bag while it shows.
    if (!Help_Panel->visible()) Pick_Up(*Current_Row());
}

void Immegration_Department::Press_Help(Sprite* button) {
    Tap_Sound();
    Scale_In_out(button, 0, 1);
    Hint_Open_Close();
}

// The printer stays; a ticket comes out of it.
void Immegration_Department::Ticket_Printed() { Ticket_Box->set_visible(true); }

void Immegration_Department::Show_Carried_Marks() {
    for (Sprite* m : Carried_Mark) m->set_visible(true);
}

void Immegration_Department::Hide_Carried_Marks() {
    // The marks are children of Tool and would otherwise show on the scanner it now carries.
    for (Sprite* m : Carried_Mark) m->set_visible(false);
}

// --- drag tests -------------------------------------------------------------

void Immegration_Department::Stemp_Action() {
    if (!Tool->bounding_box().intersects(kStampPlace)) return;
    Reset_Began();
    // Snaps to one spot, so the jump, which has no sideways travel, lands in the same place
    // wherever the stamp was let go.
    Tool->set_position(329, 270);
    // The jump takes 0.3 s and the squeezes 0.45 s, so with the delay the mark appears 0.65 s
    // after the drop.
    Tool->run_action(seq({
        delay(0.2),
        sound("Tool_Exit.mp3"),
        spawn({make_action<JumpBy>(0.3, Vec2{0, 0}, 100.0f, 1),
               seq({make_action<ScaleTo>(0.15, 0.5f, 0.7f), make_action<ScaleTo>(0.15, 0.7f, 0.5f),
                    make_action<ScaleTo>(0.15, 0.6f, 0.6f)})}),
        call([this] {
            Stamp_Mark->set_visible(true);
            // Reads the tool's position before Tool_End puts the stamp away.
            Tool_Done_Particle(Tool->position());
            Tool_End();
            Tool_Entry_Exit();
        }),
    }));
}

void Immegration_Department::Main_Ticket_Action() {
    if (!Tool->bounding_box().intersects(kTicketPlace)) return;
    Reset_Began();
    // Swaps the carried ticket for the main one at its fixed place, where the marks of steps 4 to
    // 6 are added to it.
    Tool->set_visible(false);
    Main_Ticket->set_visible(true);
    Scale_In_out(Main_Ticket, 0, 1);
    Tool_Done_Particle(Main_Ticket->position());
    Tool_Entry_Exit();
}

// The three named tests give each row its own method; Sign_Action tells them apart by Step.
void Immegration_Department::Class_Action() { Sign_Action(); }
void Immegration_Department::Flag_Action() { Sign_Action(); }
void Immegration_Department::Seat_Action() { Sign_Action(); }

void Immegration_Department::Sign_Action() {
    const Sign_Board& board = Board();
    // A wrong sign is ignored even on the right spot, so the step can end only with the wished
    // one. The spot is the hint arrow above the mark.
    if (this->*board.picked == this->*board.wish && Tool->bounding_box().intersects(Hand->Arrow1->bounding_box()))
        Mark_Done(Wish_Mark());
}

void Immegration_Department::Mark_Done(Sprite* mark) {
    Reset_Began();
    Tool->set_visible(false);
    mark->set_visible(true);
    Scale_In_out(mark, 0, 1);
    // The mark is a child of the pass, so its position has to be turned into the layer's space for
    // the particles.
    Tool_Done_Particle(In_Layer(mark));
    Tool_End();  // the picked sign returns to its board
    // Tool_End above must run while the step is still current: Sign_At reads Step, and after the
    // change the picked number would name a sign on the next board.
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.2f, "Tool_Entry_Exit");
}

void Immegration_Department::Ticket_To_CH_Action() {
    if (!Tool->bounding_box().intersects(kPassengerHand)) return;
    Reset_Began();
    // Into the passenger's hand, behind the desk.
    Tool->set_local_z_order(-1);
    // Moving on does not wait for this flight. It lands at 0.5 s, before the passenger starts
    // walking at 1 s in Scan_Entry, so the sparkle still meets the passenger at the desk.
    Tool->run_action(seq({
        make_action<JumpTo>(0.5, kPassLanding, 100.0f, 1),
        make_action<Hide>(),
        call([this] { Tool_Done_Particle(Current_Passenger()->position()); }),
    }));
    Tool_Entry_Exit();
}

void Immegration_Department::Scanner_Action() {
    if (!probe(Tool).intersects(kBagPlace)) return;
    Reset_Began();
    Scale_In_out(Tool, 0, 2);
    // Laid exactly on the bag and left there with no Tool_End; Scan_Panel_In hides it when the
    // panel opens.
    Tool->set_position(Bag->position());
    play("Scanner_SFX.mp3");
    Tool_Done_Particle(Bag->position());
    Tool_Entry_Exit();
}

void Immegration_Department::Plate_Action() {
    // The lower bound comes first because the number is used as an index below. The allowed item
    // is refused even over the tray.
    if (Picked_Item < 1 || Picked_Item == kAllowedItem || !probe(Tool).intersects(Tray->bounding_box())) return;
    Reset_Began();
    Tool->set_visible(false);
    ++Removed_Items;
    play("Tool_Exit.mp3");
    Sprite* item = Tray_Item[size_t(Picked_Item - 1)];
    item->set_visible(true);
    item->run_action(spawn({make_action<JumpBy>(0.5, Vec2{0, 0}, 120.0f, 1), make_action<RotateBy>(0.5, 360)}));
    Tool_Done_Particle(Tray->position());
    // Four of the five items are forbidden, and each can be taken once, since it stays hidden in
    // the bag. After item 1 the count is 1, and the new hint points at item 2.
    if (Removed_Items == 4)
        Tool_Entry_Exit();
    else
        Tool_Indication();
}

// --- help panel -------------------------------------------------------------

void Immegration_Department::Hint_Open_Close() {
    // The panel's name is the open or closed state; kPanels starts it as CLOSE. It changes at
    // once, before the animation has run.
    if (Help_Panel->name() == "CLOSE") {
        Help_Panel->set_name("OPEN");
        // The last of the seven circles starts at 0.24 * 6 = 1.44 s and ends at 1.94 s, long after
        // the panel accepts presses again. A quick close and reopen can find circles still
        // growing, so each is stopped and set back to 0.
        for (Sprite* c : Hint_Circle) {
            c->stop_all_actions();
            c->set_scale(0);
        }
        play("PanelIn.mp3");
        Help_Panel->set_visible(true);
        Help_Panel->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)));
        for (size_t k = 0; k < Hint_Circle.size(); ++k)
            Hint_Circle[k]->run_action(seq({delay(0.24 * double(k)), sound("Button_Scale.mp3"),
                                            make_action<EaseBackOut>(make_action<ScaleTo>(0.5, 1.0f))}));
    } else {
        Help_Panel->set_name("CLOSE");
        play("PanelOut.mp3");
        // Hides only after the shrink, because Scan_Panel_Hit uses visibility to keep the bag out
        // of reach. The circles are left as they are; the next opening resets them.
        Help_Panel->run_action(seq({shrink(), make_action<Hide>()}));
    }
}
