#pragma once
#include <vector>

#include "activities/Activity_Base.h"

// Level 10: the cabin seen from above, twelve seated passengers and the
// trolley. One passenger at a time thinks of one of nine things; the child
// drags it onto him. The sandwich, cold drink and ice cream are first made in
// their makers, pushed over this scene. Nine orders, each thing once, to nine
// different passengers; then the level-complete popup.
class Plane_View : public Activity<Plane_View> {
public:
    static vl::Scene* createScene();
    static Plane_View* create();
    const char* class_name() const override { return "Plane_View"; }

    void generateRandom(int count);
    int getNum(std::vector<int>& pool);
    void Enter_Effect() override;
    void Tool_Indication() override;
    void Thinking_Popup_Open_Close();
    void CallNextShape();
    void Indiacation_Show();
    void Cake_Action();
    void Food_Action();
    void Sandwich_Action();
    void Coldrink_Action();
    void Icecream_Action();
    void Tool_End() override;

    static constexpr int kPassengers = 12;
    static constexpr int kOrders = 9;
    static constexpr int kCakes = 4;
    enum Kind { Nothing, Ice_Cream, Cold_Drink, Sandwich, Meal, Cake };
    // Item 1 to 9's bubble picture, also the name of the sprite that holds it.
    static std::string Item_Picture(int item);

    // Read by tests and tools.
    const std::vector<int>& orders() const { return Order; }
    int order_index() const { return Order_Index; }
    const std::vector<int>& served_passengers() const { return Served; }
    int current_passenger() const { return Current; }
    bool cake_menu_open() const { return !Menu_Closed; }
    vl::Sprite* passenger(int i) const { return Passenger[size_t(i - 1)]; }
    vl::Sprite* bubble() const { return Bubble; }
    vl::Sprite* bubble_item() const { return Item; }
    vl::Sprite* cake_slot(int k) const { return Cake_Slot[size_t(k - 1)]; }
    vl::Sprite* meal_slot(int k) const { return Meal_Slot[size_t(k - 1)]; }
    vl::Sprite* cake_stack() const { return Cake_Stack; }
    vl::Sprite* sandwich_plate() const { return Plate; }
    vl::Sprite* sandwich() const { return Sandwich_; }
    vl::Sprite* cold_drink() const { return Cold_Drink_; }
    vl::Sprite* ice_cream() const { return Ice_Cream_; }
    // The sprite on the trolley that holds item 1 to 9.
    vl::Sprite* Holder_Of_Item(int item) const;

    Plane_View();

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void Tool_Step(int step) override;
    std::vector<vl::Node*> Guarded_Nodes() const override;
    vl::Vec2 Drag_Offset() const override;

private:
    static const kit::Layout_Row<Plane_View> kSeats[];
    static const kit::Layout_Row<Plane_View> kTrolley[];
    static const Step_Row<Plane_View> kServe_Row[];

    void Put_Passengers();
    void Cake_Preview();
    void Trolley_Touch();
    bool Pick_Meal_Or_Cake();
    void Toggle_Cake_Menu();
    void Maker_Item_Touch(vl::Sprite* thing, Kind kind, const char* held, vl::Scene* (*maker)());
    void Open_Maker(vl::Sprite* thing, vl::Scene* (*maker)());
    void Maker_Done(vl::Sprite* thing);
    void Hold_Thing();
    void Serve_Test();
    void Serve(vl::Sprite* thing, const char* sound, bool spin);
    void After_Serve();
    vl::Sprite* Held_Sprite() const;

    std::vector<vl::Sprite*> Seat;
    std::vector<vl::Sprite*> Passenger;  // passenger i at i - 1
    std::vector<vl::Sprite*> Blink;      // each passenger's eye part 3
    vl::Sprite* Open_Eyes_9 = nullptr;   // passenger 9's part 4
    vl::Sprite* Bubble = nullptr;
    vl::Sprite* Item = nullptr;
    vl::Sprite* Cake_Dish = nullptr;
    vl::Sprite* Cake_Stack = nullptr;
    std::vector<vl::Sprite*> Cake_Slot, Meal_Slot;
    vl::Sprite* Plate = nullptr;
    vl::Sprite* Sandwich_ = nullptr;
    vl::Sprite* Cold_Drink_ = nullptr;
    vl::Sprite* Ice_Cream_ = nullptr;

    bool Menu_Closed = true;
    std::vector<int> Order;
    int Order_Index = -1;
    std::vector<int> Served;
    int Current = 1;
    Kind Held_Kind = Nothing;
    int Held_Meal = 1;
    int Held_Cake = 1;
};
