#include "activities/ground/Immegration_Department.h"

#include "activities/Passengers.h"

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using ID = Immegration_Department;

Activity_Params immigration_params() {
    Activity_Params p;
    p.direction = 1;
    p.overlay_z = 3;
    p.progress_bar = true;  // built like every scene's, never brought in
    p.bar_x = 620;
    p.tool_anchor = {0.5f, 0.0f};
    p.enter_delay = 0.5f;
    p.tool_panels = true;
    p.first_delay = 3.1f;
    p.hint_pause = 0.2f;
    // The desk ends through the walk-out, never through the base's last step.
    p.steps = ID::kSteps;
    p.stn_global = &ID_STN;
    p.hand_global = &ID_Hand;
    return p;
}

// --- layout -----------------------------------------------------------------
const Vec2 kPassengerStart[ID::kPassengers + 1] = {
    {0, 0}, {-405, 554}, {-382, 576}, {-397, 609}, {-402, 634}, {-387, 579},
};

// Class, flag and seat, in the bubble and on the pass (and the carried pass).
const Vec2 kBubbleWish[3] = {{60, 139}, {170, 139}, {280, 139}};
const Vec2 kTicketMark[3] = {{103.83f, 86.33f}, {243.83f, 89.66f}, {392.17f, 89.66f}};

const Vec2 kFlagPos[ID::kFlags + 1] = {{}, {72, 474}, {144, 477}, {220, 477}, {70, 365}, {145, 367}, {219, 368}};
const Vec2 kClassPos[ID::kClasses + 1] = {{}, {404, 490}, {481, 490}, {559, 490}};
const Vec2 kSeatPos[ID::kSeats + 1] = {{}, {423, 374}, {524, 374}};
const Vec2 kDestinationBoard[2] = {{162, 466}, {161, 354}};

const Vec2 kPassportClose{100, 535};
const Vec2 kPassportShown{283, 632};
const Vec2 kPassportOpen{330, 467};
const Vec2 kStampMark{322, 228};
const Vec2 kBagStart{1002, 675};
const Vec2 kScannerStart{-383, 645};
const Vec2 kTrayStart{-283, 106};

// Scan panel contents, by bag type (1 or 2).
const Vec2 kBagScanPos[3] = {{}, {524, 390}, {495.5f, 422.33f}};
const Vec2 kBagItemPos[3][ID::kItems + 1] = {
    {},
    {{}, {333.83f, 515.66f}, {732.16f, 509}, {338.83f, 145.66f}, {520.5f, 320.66f}, {750.5f, 170.66f}},
    {{}, {363.83f, 474}, {260.5f, 234}, {588.83f, 407.33f}, {615.5f, 215.66f}, {427.17f, 294}},
};
const Vec2 kHelpButton{77, 750};
const Vec2 kScannerWindow{517.17f, 409};
const Vec2 kHintCircle[ID::kCircles + 1] = {
    {}, {143.83f, 439}, {373.83f, 439}, {610.5f, 439}, {867.16f, 439}, {247.17f, 235.66f}, {488.83f, 235.66f},
    {732.16f, 235.66f},
};
const Vec2 kTrayItem[ID::kItems + 1] = {
    {}, {410.67f, 236.16f}, {534.67f, 204.5f}, {681.33f, 214.5f}, {829.67f, 216.16f}, {598, 209.5f},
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

// Step 9's hint skips the allowed item.
const int kForbidden[] = {1, 2, 4, 5};

Rect probe(const Node* tool) {
    Rect b = tool->bounding_box();
    return {b.mid_x() - kProbe / 2, b.mid_y() - kProbe / 2, kProbe, kProbe};
}

}  // namespace

Immegration_Department::Immegration_Department() : Activity_Base(immigration_params()) {}

Immegration_Department* Immegration_Department::create() { return make_node<Immegration_Department>(); }

Scene* Immegration_Department::createScene() { return Scene_With<Immegration_Department>(); }

bool Immegration_Department::init() {
    if (!Activity_Base::init()) return false;
    // The carried pass shows its marks; the tool sprite exists only now.
    for (int w = 0; w < Wishes; ++w) {
        Tool_Wish[w] = put(Tool, Wish_Name[w], kTicketMark[w], 0, Item_Scale, false);
    }
    return true;
}

void Immegration_Department::Draw_Wishes() {
    Character_Sequence = Character_Sequence > 4 ? 1 : Character_Sequence + 1;
    Flag_Wish = random_int(1, kFlags);
    Class_Wish = random_int(1, kClasses);
    Seat_Wish = random_int(1, kSeats);
    Wish_Name[Class_Wish_Index] = numbered("ID_Class_Use_%d.png", Class_Wish);
    Wish_Name[Flag_Wish_Index] = numbered("ID_Flag_Use_%d.png", Flag_Wish);
    Wish_Name[Seat_Wish_Index] = numbered("ID_Seat_Use_%d.png", Seat_Wish);
    Bag_Type = Character_Sequence == 2 || Character_Sequence == 5 ? 1 : 2;
    // One picture of each pair; item 5 is always picture 9.
    const int picture[kItems + 1] = {0, random_int(1, 2), random_int(3, 4), random_int(5, 6), random_int(7, 8), 9};
    for (int k = 1; k <= kItems; ++k) {
        Bag_Item_Name[k] = numbered("ID_Scane_Bag_Item_%d.png", picture[k]);
        Tray_Item_Name[k] = numbered("ID_Scane_Plate_Item_%d.png", picture[k]);
    }
}

void Immegration_Department::Build_Scene() {
    Draw_Wishes();
    // Behind the wall's window, which background 2 cuts out.
    Plane = put(this, "ID_Plane.png", {525, 902}, -1, 1);
    for (int k = 1; k <= 3; ++k) BG_K[k] = put(this, numbered("ID_BG_%d.png", k), {320, 568}, k - 3, 1);
    BG = BG_K[1];
    // Holds the touch guard shut until the passenger stands at the desk.
    BG_K[2]->run_action(delay(3.2));
    Character_Create();

    Bubble = put(this, "ID_Thinking_Popup.png", {177, 746}, 0, 0, false);
    Bubble->set_anchor_point({0.1f, 0});
    for (int w = 0; w < Wishes; ++w) Bubble_Wish[w] = put(Bubble, Wish_Name[w], kBubbleWish[w], 0, 0.7f);

    Build_Desk();
    Build_Scan_Panel();
    Build_Help_Panel();

    Tray = put(this, "ID_Plate.png", kTrayStart, 1, Item_Scale, false);
    for (int k = 1; k <= kItems; ++k) Tray_Item[k] = put(Tray, Tray_Item_Name[k], kTrayItem[k], 0, 1, false);
}

void Immegration_Department::Character_Create() {
    for (int i = 1; i <= kPassengers; ++i) Passenger[i] = passengers::Put_Passenger(this, i, kPassengerStart[i]);
}

void Immegration_Department::Build_Desk() {
    Passport_Close = put(this, "ID_Passport_Close.png", kPassportClose, -1, 0.2f, false);
    Class_Board = put(this, "ID_Class_Board.png", {496, 464}, 1, Item_Scale);
    Seat_Board = put(this, "ID_Seat_Board.png", {494, 362}, 1, Item_Scale);
    for (int i = 1; i <= kFlags; ++i)
        Flag[i] = put(this, numbered("ID_Flag_Use_%d.png", i), kFlagPos[i], 0, Item_Scale);
    for (int i = 1; i <= kClasses; ++i)
        Class_Sign[i] = put(this, numbered("ID_Class_Use_%d.png", i), kClassPos[i], 0, Item_Scale);
    for (int i = 0; i < 2; ++i)
        Destination_Board[i] = put(this, "ID_Destination_Board.png", kDestinationBoard[i], 1, Item_Scale);
    for (int i = 1; i <= kSeats; ++i)
        Seat_Sign[i] = put(this, numbered("ID_Seat_Use_%d.png", i), kSeatPos[i], 0, Item_Scale);

    Ticket_Box = put(this, "ID_Ticket_Box.png", {556, 120}, 0, Item_Scale);
    Ticket_Thumb = put(Ticket_Box, "ID_Ticket_Thumb.png", middle(Ticket_Box), 0, 1);
    Main_Ticket = put(this, "ID_Main_Ticket.png", {332, 218}, 0, Item_Scale, false);
    for (int w = 0; w < Wishes; ++w) Ticket_Mark[w] = put(Main_Ticket, Wish_Name[w], kTicketMark[w], 0, Item_Scale, false);

    Passport_Open = put(this, "ID_Passport_Open.png", kPassportOpen, 1, 0.2f, false);
    Stamp_Mark = put(Passport_Open, "ID_Passport_Stemp.png", kStampMark, 0, 1, false);
    Bag = put(this, numbered("ID_Bag_%d.png", Bag_Type), kBagStart, 0, Item_Scale, false);
    Stamp = put(this, "ID_Stemp_thumb.png", {201, 127}, 0, Item_Scale - 0.3f);
    Scanner = put(this, "ID_Scanner_On_Bag.png", kScannerStart, 0, Item_Scale, false);
}

void Immegration_Department::Build_Scan_Panel() {
    Dimmer = put(this, "Black_Screen.png", {320, 568}, 1, 2.0f);
    Dimmer->set_opacity(0);
    Scan_Panel = put(this, "ID_Panel.png", {320, 568}, 1, 0.2f, false);
    Help_Button = put(Scan_Panel, "BT_Help.png", kHelpButton, 0, 1);
    Bag_Scan = put(Scan_Panel, numbered("ID_Bag_Scan_%d.png", Bag_Type), kBagScanPos[Bag_Type], 0, 1);
    for (int k = 1; k <= kItems; ++k) Bag_Item[k] = put(Scan_Panel, Bag_Item_Name[k], kBagItemPos[Bag_Type][k], 0, 1);
    Scanner_Window = put(Scan_Panel, "ID_Popup_Scanner.png", kScannerWindow, 0, 1);
    Scanner_Light = put(Scanner_Window, "ID_Popup_Scanner_Light.png", middle(Scanner_Window), 0, 1);
}

void Immegration_Department::Build_Help_Panel() {
    Help_Panel = put(this, "ID_Panel_Help.png", {320, 568}, 1, 0.2f, false);
    Help_Panel->set_name("CLOSE");
    for (int k = 1; k <= kCircles; ++k) {
        Hint_Circle[k] = put(Help_Panel, "ID_Hint_Circle.png", kHintCircle[k], 0, 0);
        put(Hint_Circle[k], numbered("ID_Scane_Remove_Item_%d.png", k), middle(Hint_Circle[k]), 0, 1);
    }
    OK_Button = put(Help_Panel, "BT_OK.png", {Help_Panel->content_size().width * 0.5f, 25}, 0, 1);
}

std::vector<Node*> Immegration_Department::Guarded_Nodes() const {
    return {Tool, Progress_Fill, Progress_Back, BG_K[2], Passport_Open, Passport_Close, Bubble, Scan_Panel, Tray};
}

Vec2 Immegration_Department::In_Scene(const Node* n) const {
    return convert_to_node_space(n->parent()->convert_to_world_space(n->position()));
}

// --- arrival and departure --------------------------------------------------

void Immegration_Department::Enter_Effect() { Character_Entry(); }

void Immegration_Department::Character_Entry() {
    Sprite* p = Passenger[Character_Sequence];
    p->set_visible(true);
    p->run_action(passengers::Walk(2, {500, 0}, 3, 0.5f, 0.2f));
    Passport_Close->run_action(seq({
        delay(2.1),
        sound("PanelIn.mp3"),
        make_action<Show>(),
        spawn({make_action<ScaleTo>(0.5, Item_Scale - 0.2f),
               make_action<EaseBackOut>(make_action<MoveTo>(0.5, kPassportShown)), make_action<RotateBy>(0.5, 360)}),
    }));
    Bag->set_visible(true);
    Bag->run_action(make_action<MoveBy>(2, Vec2{-500, 0}));
}

void Immegration_Department::Character_Exit() {
    Passenger[Character_Sequence]->run_action(
        seq({delay(2), passengers::Walk(2, {700, 0}, 4, 0.3f, 0.2f), make_action<Hide>()}));
    Bag->run_action(seq({
        delay(2),
        make_action<MoveBy>(2, Vec2{700, 0}),
        make_action<Hide>(),
        call([this] {
            if (Character_Sequence == 1)
                Replace_Scene();
            else
                View_Done();
        }),
    }));
}

void Immegration_Department::Replace_Scene() { Director::instance().replace_scene(createScene()); }

// --- steps ------------------------------------------------------------------

void Immegration_Department::Tool_Step(int step) {
    const int entry = step + 1;
    switch (entry) {
        case 0: case 1: case 2: case 4: case 5: case 6: case 7:
            Touch_Duration(1.0f);
            schedule_once([this](float) { Tool_Indication(); }, 1.0f, "Tool_Indication");
            break;
        case 3:
            Bubble->run_action(seq({delay(0.5), make_action<Show>(),
                                    make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale))}));
            schedule_once([this](float) { Tool_Indication(); }, 1.1f, "Tool_Indication");
            break;
        case 8:
            Bubble->run_action(seq({delay(0.5), sound("Tool_Exit.mp3"),
                                    make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.2f)), make_action<Hide>()}));
            Passenger[Character_Sequence]->run_action(seq({delay(1), passengers::Walk(1, {220, 0}, 2, 0.3f, 0.2f)}));
            Scanner->run_action(seq({delay(1.5), make_action<Show>(), sound("Tool_Exit.mp3"),
                                     make_action<EaseBackOut>(make_action<MoveBy>(0.5, Vec2{500, 0}))}));
            schedule_once([this](float) { Tool_Indication(); }, 2.1f, "Tool_Indication");
            break;
        case 9:
            Dimmer->run_action(seq({delay(1.5), make_action<FadeIn>(0.2)}));
            Scan_Panel->run_action(seq({
                delay(1.5),
                call([this] {
                    Tool->set_visible(false);
                    play("Tool_Exit.mp3");
                }),
                make_action<Show>(),
                make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)),
                call([this] {
                    Scanner_Light->run_action(make_action<Repeat>(
                        seq({make_action<Hide>(), delay(0.25), make_action<Show>(), delay(0.25)}), 2));
                }),
                // The bag is read only once the light has passed over it.
                delay(1.0),
                call([this] { Tool_Indication(); }),
            }));
            Tray->run_action(seq({delay(2), sound("Tool_Exit.mp3"), make_action<Show>(),
                                  make_action<EaseBackOut>(make_action<MoveBy>(0.5, Vec2{500, 0}))}));
            break;
        case 10:
            Scan_Panel->run_action(seq({delay(1), sound("PanelOut.mp3"),
                                        make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.2f)), make_action<Hide>()}));
            Tray->run_action(seq({delay(0.5), sound("Tool_Exit.mp3"),
                                  make_action<EaseBackIn>(make_action<MoveBy>(0.5, Vec2{-500, 0})), make_action<Hide>()}));
            Dimmer->run_action(seq({delay(1), make_action<FadeOut>(0.2)}));
            Character_Exit();
            break;
        default:
            break;
    }
}

void Immegration_Department::Point_Arrow(Vec2 p, float delay_s) { Hand->Arrow1Indi(p, delay_s, 0.6f, 180, -1, false); }

void Immegration_Department::Tool_Indication() {
    Hand->HideAll();
    const Vec2 up{0, 90};
    switch (Step) {
        case 0: Hand->Round1Indi1(Passport_Close->position(), 0, 1.0f, -1); break;
        case 1: Point_Arrow(Stamp->position() + Vec2{0, 100}); break;
        case 2: Point_Arrow(Passport_Open->position() + Vec2{0, -50}); break;
        case 3: Point_Arrow(Ticket_Box->position() + up); break;
        case 4: Point_Arrow(Class_Sign[Class_Wish]->position() + up); break;
        case 5: Point_Arrow(Flag[Flag_Wish]->position() + up); break;
        case 6: Point_Arrow(Seat_Sign[Seat_Wish]->position() + up); break;
        case 7: Hand->OneWayMove(Main_Ticket->position(), kPassHandTarget, -100, 0, 0.7f, -1); break;
        case 8: Point_Arrow(Scanner->position() + up); break;
        case 9:
            for (int k : kForbidden) {
                if (!Bag_Item[k]->visible()) continue;
                Item_Return_Point = In_Scene(Bag_Item[k]);
                Point_Arrow(Item_Return_Point + Vec2{0, 65});
                break;
            }
            break;
        default: break;
    }
}

void Immegration_Department::Tap_Indication() {
    Hand->HideAll();
    const Vec2 up{0, 90};
    switch (Step) {
        case 1: Point_Arrow(In_Scene(Stamp_Mark) + Vec2{0, 100}, 0); break;
        case 3: Point_Arrow(Main_Ticket->position() + up); break;
        case 4: Point_Arrow(In_Scene(Ticket_Mark[Class_Wish_Index]) + up); break;
        case 5: Point_Arrow(In_Scene(Ticket_Mark[Flag_Wish_Index]) + up); break;
        case 6: Point_Arrow(In_Scene(Ticket_Mark[Seat_Wish_Index]) + up); break;
        case 7: Point_Arrow(kPassArrow); break;
        case 8: Point_Arrow(Bag->position() + Vec2{0, 30}); break;
        case 9:
            if (Picked_Item != kAllowedItem) Point_Arrow(Tray->position() + up);
            break;
        default: break;
    }
}

// --- touches ----------------------------------------------------------------

void Immegration_Department::Hit_Test() {
    const Vec2 p = Touch_Point;
    switch (Step) {
        case 0:
            if (!touchable(Passport_Close, p)) return;
            Tap_Sound();
            Passport_Close->run_action(seq({make_action<ScaleTo>(0.1, 0.3f), make_action<ScaleTo>(0.1, 0.4f),
                                            make_action<Hide>()}));
            Passport_Open->run_action(seq({
                delay(0.2),
                sound("Tool_Exit.mp3"),
                make_action<Show>(),
                make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)),
                call([this] {
                    Tool_Done_Particle(Passport_Open->position());
                    Tool_Entry_Exit();
                }),
            }));
            break;
        case 1:
            if (touchable(Stamp, p)) Click_Common_Action(Stamp, "ID_Stemp_thumb.png", p);
            break;
        case 2:
            if (!touchable(Passport_Open, p)) return;
            Tap_Sound();
            Passport_Open->run_action(seq({
                delay(0.1),
                sound("Tool_Exit.mp3"),
                make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.2f)),
                make_action<Hide>(),
                call([this] {
                    Passport_Close->set_visible(true);
                    Passport_Close->run_action(
                        seq({delay(0.4), make_action<MoveBy>(0.5, Vec2{0, -150}), make_action<Hide>()}));
                    Tool_Done_Particle(Passport_Close->position());
                    Tool_Entry_Exit();
                }),
            }));
            break;
        case 3:
            if (!touchable(Ticket_Box, p)) return;
            Click_Common_Action(Ticket_Box, "ID_Ticket_Move.png", p);
            Ticket_Box->set_visible(true);  // the printer stays; a ticket comes out of it
            break;
        case 4:
            for (int i = 1; i <= kClasses; ++i)
                if (touchable(Class_Sign[i], p)) {
                    Picked_Class = i;
                    Click_Common_Action(Class_Sign[i], numbered("ID_Class_Use_%d.png", i), p);
                    break;
                }
            break;
        case 5:
            for (int i = 1; i <= kFlags; ++i)
                if (touchable(Flag[i], p)) {
                    Picked_Flag = i;
                    Click_Common_Action(Flag[i], numbered("ID_Flag_Use_%d.png", i), p);
                    break;
                }
            break;
        case 6:
            for (int i = 1; i <= kSeats; ++i)
                if (touchable(Seat_Sign[i], p)) {
                    Picked_Seat = i;
                    Click_Common_Action(Seat_Sign[i], numbered("ID_Seat_Use_%d.png", i), p);
                    break;
                }
            break;
        case 7:
            if (!touchable(Main_Ticket, p)) return;
            Click_Common_Action(Main_Ticket, "ID_Main_Ticket.png", p);
            for (Sprite* w : Tool_Wish) w->set_visible(true);
            break;
        case 8:
            if (!touchable(Scanner, p)) return;
            Click_Common_Action(Scanner, "ID_Scanner_On_Bag.png", p);
            for (Sprite* w : Tool_Wish) w->set_visible(false);
            break;
        case 9: {
            const Vec2 world = convert_to_world_space(p);
            const Vec2 in_panel = Scan_Panel->convert_to_node_space(world);
            const Vec2 in_help = Help_Panel->convert_to_node_space(world);
            const bool help_still = Help_Panel->number_of_running_actions() == 0;
            if (touchable(Help_Button, in_panel) && !Help_Panel->visible() && help_still) {
                Tap_Sound();
                Scale_In_out(Help_Button, 0, 1);
                Hint_Open_Close();
            } else if (touchable(OK_Button, in_help) && Help_Panel->visible() && help_still) {
                Tap_Sound();
                Scale_In_out(OK_Button, 0, 1);
                Hint_Open_Close();
            }
            if (Help_Panel->visible()) return;
            for (int k = 1; k <= kItems; ++k)
                if (touchable(Bag_Item[k], in_panel)) {
                    Picked_Item = k;
                    Click_Common_Action(Bag_Item[k], Bag_Item_Name[k], p);
                    break;
                }
            break;
        }
        default:
            break;
    }
}

void Immegration_Department::Pick_Up_Changes(Sprite*) {
    Tool->set_local_z_order(2);
    if (Step == 8) {
        Tool->set_anchor_point({0.5f, 0.5f});
        Tool->set_scale(1.0f);
    } else if (Step == 7) {
        Tool->set_scale(Item_Scale - 0.25f);
    }
}

void Immegration_Department::Drag_Test() {
    switch (Step) {
        case 1: Stemp_Action(); break;
        case 3: Main_Ticket_Action(); break;
        case 4: Class_Action(); break;
        case 5: Flag_Action(); break;
        case 6: Seat_Action(); break;
        case 7: Ticket_To_CH_Action(); break;
        case 8: Scanner_Action(); break;
        case 9: Plate_Action(); break;
        default: break;
    }
}

void Immegration_Department::Stemp_Action() {
    if (!Tool->bounding_box().intersects(kStampPlace)) return;
    Reset_Began();
    Tool->set_position(329, 270);
    Tool->run_action(seq({
        delay(0.2),
        sound("Tool_Exit.mp3"),
        spawn({make_action<JumpBy>(0.3, Vec2{0, 0}, 100.0f, 1),
               seq({make_action<ScaleTo>(0.15, 0.5f, 0.7f), make_action<ScaleTo>(0.15, 0.7f, 0.5f),
                    make_action<ScaleTo>(0.15, 0.6f, 0.6f)})}),
        call([this] {
            Stamp_Mark->set_visible(true);
            Tool_Done_Particle(Tool->position());
            Tool_End();
            Tool_Entry_Exit();
        }),
    }));
}

void Immegration_Department::Main_Ticket_Action() {
    if (!Tool->bounding_box().intersects(kTicketPlace)) return;
    Reset_Began();
    Tool->set_visible(false);
    Main_Ticket->set_visible(true);
    Scale_In_out(Main_Ticket, 0, 1);
    Tool_Done_Particle(Main_Ticket->position());
    Tool_Entry_Exit();
}

bool Immegration_Department::Sign_On_Pass(int picked, int wished) const {
    return picked == wished && Tool->bounding_box().intersects(Hand->Arrow1->bounding_box());
}

void Immegration_Department::Mark_Done(Sprite* mark) {
    Reset_Began();
    Tool->set_visible(false);
    mark->set_visible(true);
    Scale_In_out(mark, 0, 1);
    Tool_Done_Particle(In_Scene(mark));
    Tool_End();
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.2f, "Tool_Entry_Exit");
}

void Immegration_Department::Class_Action() {
    if (Sign_On_Pass(Picked_Class, Class_Wish)) Mark_Done(Ticket_Mark[Class_Wish_Index]);
}

void Immegration_Department::Flag_Action() {
    if (Sign_On_Pass(Picked_Flag, Flag_Wish)) Mark_Done(Ticket_Mark[Flag_Wish_Index]);
}

void Immegration_Department::Seat_Action() {
    if (Sign_On_Pass(Picked_Seat, Seat_Wish)) Mark_Done(Ticket_Mark[Seat_Wish_Index]);
}

void Immegration_Department::Ticket_To_CH_Action() {
    if (!Tool->bounding_box().intersects(kPassengerHand)) return;
    Reset_Began();
    // Into the passenger's hand, behind the desk.
    Tool->set_local_z_order(-1);
    Tool->run_action(seq({
        make_action<JumpTo>(0.5, kPassLanding, 100.0f, 1),
        make_action<Hide>(),
        call([this] { Tool_Done_Particle(Passenger[Character_Sequence]->position()); }),
    }));
    Tool_Entry_Exit();
}

void Immegration_Department::Scanner_Action() {
    if (!probe(Tool).intersects(kBagPlace)) return;
    Reset_Began();
    Scale_In_out(Tool, 0, 2);
    Tool->set_position(Bag->position());
    play("Scanner_SFX.mp3");
    Tool_Done_Particle(Bag->position());
    Tool_Entry_Exit();
}

void Immegration_Department::Plate_Action() {
    if (Picked_Item == kAllowedItem || !probe(Tool).intersects(Tray->bounding_box())) return;
    Reset_Began();
    Tool->set_visible(false);
    ++Removed_Items;
    play("Tool_Exit.mp3");
    Sprite* item = Tray_Item[Picked_Item];
    item->set_visible(true);
    item->run_action(spawn({make_action<JumpBy>(0.5, Vec2{0, 0}, 120.0f, 1), make_action<RotateBy>(0.5, 360)}));
    Tool_Done_Particle(Tray->position());
    if (Removed_Items == 4)
        Tool_Entry_Exit();
    else
        Tool_Indication();
}

Sprite* Immegration_Department::Picked_Item_Sprite() const {
    return Picked_Item >= 1 && Picked_Item <= kItems ? Bag_Item[Picked_Item] : nullptr;
}

void Immegration_Department::Tool_End() {
    // The held item flies back to where it lies in the bag.
    if (Step == 9)
        if (Sprite* item = Picked_Item_Sprite()) Item_Return_Point = In_Scene(item);
    Activity_Base::Tool_End();
}

Activity_Base::Holder Immegration_Department::Tool_End_Holder() const {
    auto at = [](Sprite* s) { return s ? Holder{s, s->position()} : Holder{}; };
    switch (Step) {
        case 1: return at(Stamp);
        case 3: return at(Ticket_Box);
        case 4: return at(Picked_Class >= 1 ? Class_Sign[Picked_Class] : nullptr);
        case 5: return at(Picked_Flag >= 1 ? Flag[Picked_Flag] : nullptr);
        case 6: return at(Picked_Seat >= 1 ? Seat_Sign[Picked_Seat] : nullptr);
        case 7: return at(Main_Ticket);
        case 8: return at(Scanner);
        case 9:
            if (Sprite* item = Picked_Item_Sprite()) return {item, Item_Return_Point};
            return {};
        default: return {};
    }
}

// --- help panel -------------------------------------------------------------

void Immegration_Department::Hint_Open_Close() {
    if (Help_Panel->name() == "CLOSE") {
        Help_Panel->set_name("OPEN");
        for (int k = 1; k <= kCircles; ++k) {
            Hint_Circle[k]->stop_all_actions();
            Hint_Circle[k]->set_scale(0);
        }
        play("PanelIn.mp3");
        Help_Panel->set_visible(true);
        Help_Panel->run_action(make_action<EaseBackOut>(make_action<ScaleTo>(0.5, Item_Scale)));
        for (int k = 1; k <= kCircles; ++k)
            Hint_Circle[k]->run_action(seq({delay(0.24 * (k - 1)), sound("Button_Scale.mp3"),
                                            make_action<EaseBackOut>(make_action<ScaleTo>(0.5, 1.0f))}));
    } else {
        Help_Panel->set_name("CLOSE");
        play("PanelOut.mp3");
        Help_Panel->run_action(seq({make_action<EaseBackIn>(make_action<ScaleTo>(0.5, 0.2f)), make_action<Hide>()}));
    }
}
