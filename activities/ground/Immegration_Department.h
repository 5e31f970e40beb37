#pragma once
#include <array>
#include <vector>

#include "activities/Activity_Base.h"

// Level 4: the check-in and immigration desk. A passenger walks up; the
// child opens and stamps the passport, prints a boarding pass and marks on it
// the wished class, flag and seat, hands it over, scans the bag and takes the
// four forbidden items out of it. A visit that starts with passenger 1 serves
// passenger 2 at a fresh desk afterwards.
class Immegration_Department : public Activity<Immegration_Department> {
public:
    static vl::Scene* createScene();
    static Immegration_Department* create();
    const char* class_name() const override { return "Immegration_Department"; }

    void Character_Create();
    void Enter_Effect() override;
    void Character_Entry();
    void Character_Exit();
    void Replace_Scene();
    void Hint_Open_Close();

    // Drag tests, one per step that carries something. Steps 4 to 6 (class,
    // flag and seat) are one test over the current step's board.
    void Stemp_Action();
    void Main_Ticket_Action();
    void Class_Action();
    void Flag_Action();
    void Seat_Action();
    void Ticket_To_CH_Action();
    void Scanner_Action();
    void Plate_Action();

    static constexpr int kSteps = 11;
    static constexpr int kPassengers = 5;
    static constexpr int kFlags = 6;
    static constexpr int kClasses = 3;
    static constexpr int kSeats = 2;
    static constexpr int kItems = 5;
    static constexpr int kAllowedItem = 3;
    static constexpr int kCircles = 7;

    Immegration_Department();

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void Tool_Step(int step) override;
    std::vector<vl::Node*> Guarded_Nodes() const override;

private:
    using ID = Immegration_Department;
    static const kit::Layout_Row<ID> kBackdrop[];
    static const kit::Layout_Row<ID> kDesk[];
    static const kit::Layout_Row<ID> kPanels[];
    static const Step_Row<ID> kStep_Rows[];
    // Steps 4 to 6: a sign of the board onto its mark on the pass.
    static Step_Row<ID> Sign_Row(int step, int signs, int ID::*picked, void (ID::*drag)());
    // The board of steps 4 to 6: its signs, the wished one, the one picked.
    struct Sign_Board {
        std::vector<vl::Sprite*> ID::*signs;
        int ID::*wish;
        int ID::*picked;
    };
    static const Sign_Board kBoards[3];

    void Draw_Wishes();
    void Put_Bag_Items();
    void Put_Help_Items();
    void Put_Tray_Items();

    // Entries of the steps that are more than a hint.
    void Bubble_In();
    void Bubble_Out();
    void Scan_Entry();
    void Scan_Panel_In();
    void Scan_Panel_Out();
    void Hint_After(float seconds);

    // Steps of their own, and what changes at a pick-up.
    void Open_Passport();
    void Close_Passport();
    void Scan_Panel_Hit();
    void Press_Help(vl::Sprite* button);
    void Ticket_Printed();
    void Show_Carried_Marks();
    void Hide_Carried_Marks();
    void Passport_Hint();
    void Pass_Hint();
    // Steps 4 to 6: the picked sign is the wished one and meets the arrow.
    void Sign_Action();
    // A sign of steps 4 to 6 delivered onto the pass.
    void Mark_Done(vl::Sprite* mark);

    // What the rows point at.
    const Sign_Board& Board() const;
    vl::Sprite* Sign_At(int k) const;
    vl::Sprite* Wished_Sign() const;
    vl::Sprite* Wish_Mark() const;
    vl::Sprite* Item_At(int k) const;
    vl::Sprite* Next_Forbidden() const;
    vl::Sprite* Tray_For_Item() const;
    vl::Sprite* Current_Passenger() const;

    vl::Sprite* Wall = nullptr;  // background 2; its wait holds the guard shut at the start
    std::vector<vl::Sprite*> Passenger;  // passenger i at i - 1
    vl::Sprite* Bubble = nullptr;
    vl::Sprite* Passport_Close = nullptr;
    vl::Sprite* Passport_Open = nullptr;
    vl::Sprite* Stamp_Mark = nullptr;
    std::vector<vl::Sprite*> Flag, Class_Sign, Seat_Sign;  // sign k at k - 1
    vl::Sprite* Ticket_Box = nullptr;
    vl::Sprite* Main_Ticket = nullptr;
    std::vector<vl::Sprite*> Ticket_Mark;   // class, flag, seat
    std::vector<vl::Sprite*> Carried_Mark;  // the same on the tool sprite
    vl::Sprite* Bag = nullptr;
    vl::Sprite* Stamp = nullptr;
    vl::Sprite* Scanner = nullptr;
    vl::Sprite* Dimmer = nullptr;
    vl::Sprite* Scan_Panel = nullptr;
    vl::Sprite* Help_Button = nullptr;
    std::vector<vl::Sprite*> Bag_Item;  // item k at k - 1
    vl::Sprite* Scanner_Window = nullptr;
    vl::Sprite* Scanner_Light = nullptr;
    vl::Sprite* Help_Panel = nullptr;
    std::vector<vl::Sprite*> Hint_Circle;
    vl::Sprite* OK_Button = nullptr;
    vl::Sprite* Tray = nullptr;
    std::vector<vl::Sprite*> Tray_Item;  // item k at k - 1

    int Class_Wish = 1, Flag_Wish = 1, Seat_Wish = 1;
    int Bag_Type = 2;
    std::array<int, kItems> Item_Picture{};  // the picture number of item k at k - 1
    int Picked_Class = 0, Picked_Flag = 0, Picked_Seat = 0;
    int Picked_Item = 0;
    int Removed_Items = 0;
};
