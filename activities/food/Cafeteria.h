#pragma once
#include <string>
#include <vector>

#include "activities/Activity_Base.h"

// Level 2: the airport cafeteria counter. Customers walk in one after the
// other and think of one or two things; the child drags each from the
// counter up to them, brewing the coffee first. After the fifth customer the
// done button comes; customers keep coming.
class Cafeteria : public Activity<Cafeteria> {
public:
    static vl::Scene* createScene();
    static Cafeteria* create();
    const char* class_name() const override { return "Cafeteria"; }

    void Character_Create();
    void Character_Entry();
    void Character_Exit();
    void Thinking_Open_Close();
    void Item_Match();
    void Tool_End() override;

    static constexpr int kCustomers = 5;
    static constexpr int kThings = 6;
    static constexpr int kCoffee = 6;
    static std::string Thing_Picture(int k);

    // Read by tests and tools.
    int customer() const { return Current_Customer; }
    int customers_served() const { return Served; }
    int order_size() const { return Order_Size; }
    bool coffee_ready() const { return Coffee_Ready; }
    // Bubble item i (1 or 2) and counter place k (1 to 6).
    vl::Sprite* bubble_item(int i) const { return Item[size_t(i - 1)]; }
    vl::Sprite* place(int k) const { return Place[size_t(k - 1)]; }
    vl::Sprite* bubble() const { return Bubble; }
    vl::Sprite* cup() const { return Cup; }
    vl::Sprite* coffee() const { return Coffee; }
    vl::Sprite* coffee_switch() const { return Switch; }

    Cafeteria();

protected:
    void Build_Scene() override;
    void First_Call() override { Character_Entry(); }
    std::vector<vl::Node*> Guarded_Nodes() const override { return {Tool, Bubble, Switch}; }

private:
    static const kit::Layout_Row<Cafeteria> kRoom[];
    static const kit::Layout_Row<Cafeteria> kCounter[];
    static const Step_Row<Cafeteria> kServe_Row[];

    void Counter_Touch();
    void Hold_Thing();
    void Machine_On();
    void Coffee_Poured();
    void Order_Hint();
    void Thing_Hint(const vl::Sprite* item, vl::Vec2 end);
    void Show_Wish(vl::Sprite* item, vl::Vec2 at, int thing);
    vl::Sprite* Wish_For(const std::string& picture) const;

    vl::Sprite* Bubble = nullptr;
    std::vector<vl::Sprite*> Item;      // bubble items 1 and 2 at 0 and 1
    std::vector<vl::Sprite*> Customer;  // customer i at i - 1
    vl::Sprite* Machine = nullptr;
    vl::Sprite* Switch = nullptr;
    vl::Sprite* Lamp = nullptr;
    vl::Sprite* Cup = nullptr;
    vl::Sprite* Coffee = nullptr;
    vl::Sprite* Stream = nullptr;
    std::vector<vl::Sprite*> Place;  // counter place k at k - 1

    bool Coffee_Ready = false;
    int Held_Thing = 1;
    int Order_Size = 1;
    int Served_In_Order = 0;
    int Current_Customer = 0;
    int Served = 0;
};
