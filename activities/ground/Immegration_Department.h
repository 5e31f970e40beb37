#pragma once
#include <string>

#include "activities/Activity_Base.h"

// Level 4: the check-in and immigration desk. A passenger walks up; the
// child opens and stamps the passport, prints a boarding pass and marks on it
// the wished class, flag and seat, hands it over, scans the bag and takes the
// four forbidden items out of it. A visit that starts with passenger 1 serves
// passenger 2 at a fresh desk afterwards.
class Immegration_Department : public Activity_Base {
public:
    static vl::Scene* createScene();
    static Immegration_Department* create();
    const char* class_name() const override { return "Immegration_Department"; }
    bool init() override;

    void Character_Create();
    void Enter_Effect() override;
    void Character_Entry();
    void Character_Exit();
    void Replace_Scene();
    void Hint_Open_Close();

    void Tool_Indication() override;
    void Tap_Indication() override;
    void Tool_End() override;

    // Drag tests, one per step that carries something.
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
    void Tool_Step(int step) override;
    void Hit_Test() override;
    void Drag_Test() override;
    void Pick_Up_Changes(vl::Sprite* item) override;
    std::vector<vl::Node*> Guarded_Nodes() const override;
    Holder Tool_End_Holder() const override;

private:
    enum Wish { Class_Wish_Index, Flag_Wish_Index, Seat_Wish_Index, Wishes };

    void Draw_Wishes();
    void Build_Desk();
    void Build_Scan_Panel();
    void Build_Help_Panel();
    // A sign of steps 4 to 6 delivered onto the pass.
    void Mark_Done(vl::Sprite* mark);
    bool Sign_On_Pass(int picked, int wished) const;
    void Point_Arrow(vl::Vec2 p, float delay_s = 0.2f);
    vl::Vec2 In_Scene(const vl::Node* n) const;
    vl::Sprite* Picked_Item_Sprite() const;

    vl::Sprite* BG_K[4] = {};  // 1..3
    vl::Sprite* Plane = nullptr;
    vl::Sprite* Passenger[kPassengers + 1] = {};
    vl::Sprite* Bubble = nullptr;
    vl::Sprite* Bubble_Wish[Wishes] = {};
    vl::Sprite* Passport_Close = nullptr;
    vl::Sprite* Passport_Open = nullptr;
    vl::Sprite* Stamp_Mark = nullptr;
    vl::Sprite* Class_Board = nullptr;
    vl::Sprite* Seat_Board = nullptr;
    vl::Sprite* Destination_Board[2] = {};
    vl::Sprite* Flag[kFlags + 1] = {};
    vl::Sprite* Class_Sign[kClasses + 1] = {};
    vl::Sprite* Seat_Sign[kSeats + 1] = {};
    vl::Sprite* Ticket_Box = nullptr;
    vl::Sprite* Ticket_Thumb = nullptr;
    vl::Sprite* Main_Ticket = nullptr;
    vl::Sprite* Ticket_Mark[Wishes] = {};
    vl::Sprite* Bag = nullptr;
    vl::Sprite* Stamp = nullptr;
    vl::Sprite* Scanner = nullptr;
    vl::Sprite* Dimmer = nullptr;
    vl::Sprite* Scan_Panel = nullptr;
    vl::Sprite* Help_Button = nullptr;
    vl::Sprite* Bag_Scan = nullptr;
    vl::Sprite* Bag_Item[kItems + 1] = {};
    vl::Sprite* Scanner_Window = nullptr;
    vl::Sprite* Scanner_Light = nullptr;
    vl::Sprite* Help_Panel = nullptr;
    vl::Sprite* Hint_Circle[kCircles + 1] = {};
    vl::Sprite* OK_Button = nullptr;
    vl::Sprite* Tray = nullptr;
    vl::Sprite* Tray_Item[kItems + 1] = {};
    vl::Sprite* Tool_Wish[Wishes] = {};

    std::string Wish_Name[Wishes];
    std::string Bag_Item_Name[kItems + 1];
    std::string Tray_Item_Name[kItems + 1];
    int Class_Wish = 1, Flag_Wish = 1, Seat_Wish = 1;
    int Bag_Type = 2;
    int Picked_Class = 0, Picked_Flag = 0, Picked_Seat = 0;
    int Picked_Item = 0;
    int Removed_Items = 0;
    vl::Vec2 Item_Return_Point;
};
