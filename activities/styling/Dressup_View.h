#pragma once
#include <array>
#include <string>
#include <vector>

#include "activities/Activity_Base.h"
#include "activities/Reward_Unlock.h"

namespace vl {
class ParticleSystem;
}

// Level 6: the child dresses a crew member. A main panel offers four
// categories; each opens a side panel of six items in two pages, and a
// tapped item flies onto the character. Item 2 of every category is locked
// until a rewarded ad is watched. Once all four categories are worn the
// overlay's done button ends the level.
class Dressup_View : public Activity_Base, public Reward_Unlock {
public:
    static vl::Scene* createScene();
    static Dressup_View* create();
    const char* class_name() const override { return "Dressup_View"; }
    Dressup_View();

    void Character_Create();
    void Main_Panel_Create();
    void Side_Panel_Create();
    void Enter_Effect() override;
    // -1: in; anything else: out.
    void Main_Panel_Entry_Exit(int way);
    void Side_Panel_Entry_Exit(int way);
    void Side_Panel_Next_Prev();
    void Apply_Move();
    void View_Done() override;
    void update(float dt) override;
    void on_exit() override;

    static constexpr int kCategories = 4;  // shoes, bottom, dress, cap
    static constexpr int kItems = 6;
    static constexpr int kLocked = 2;  // the item a rewarded ad unlocks
    enum Category { Shoes = 1, Bottom, Dress, Cap };

    // The pictures of item `item` of `category`: worn (the dress in two
    // layers) and as a thumbnail.
    static std::string Worn_Picture(int category, int item, int layer = 1);
    static std::string Thumb_Picture(int category, int item);

    // Read by tests and tools; numbers count from 1.
    int selected_category() const { return Selected_Category; }
    int selected_item() const { return Selected_Item; }
    int page() const { return Page; }
    bool unlocked(int c) const { return Unlocked[size_t(c)]; }
    bool dressed(int c) const { return Dressed[size_t(c)]; }
    bool done() const { return Done; }
    vl::Sprite* Category_Button(int c) const { return Category_Btn[size_t(c - 1)]; }
    vl::Sprite* Item_Button(int i) const { return Item_Btn[size_t(i - 1)]; }
    vl::Sprite* Worn_Item(int c) const { return Worn[size_t(c - 1)]; }
    vl::Sprite* Up_Button() const { return Up_Btn; }
    vl::Sprite* Down_Button() const { return Down_Btn; }
    vl::Sprite* Back_Button() const { return Back_Btn; }
    vl::Sprite* Badge() const { return Reward_Badge; }
    vl::Sprite* Main_Panel_Node() const { return Main_Panel; }
    vl::Sprite* Side_Panel_Node() const { return Side_Panel; }
    vl::Node* Character_Node() const { return Character; }

protected:
    void Build_Scene() override;
    void Hit_Test() override;
    std::vector<vl::Node*> Guarded_Nodes() const override;

private:
    // The three parts of a touch, in the order they are tried.
    void Side_Panel_Buttons(vl::Vec2 side);
    void Item_Tap(vl::Vec2 side);
    void Category_Tap(vl::Vec2 main);
    // Flies item `item` of `category` onto the character.
    void Fly_On(int category, int item);
    void Wear(int category, int item);
    void Reward_Unlock_Item();
    void Panel_In(vl::Sprite* panel, vl::Action* then);
    void Panel_Out(vl::Sprite* panel);

    static const kit::Layout_Row<Dressup_View> kDoll[];
    static const kit::Layout_Row<Dressup_View> kShine[];
    static const kit::Layout_Row<Dressup_View> kMain_Panel[];
    static const kit::Layout_Row<Dressup_View> kSide_Panel[];

    vl::Layer* Character = nullptr;
    vl::Sprite* Shine = nullptr;
    vl::ParticleSystem* Stars = nullptr;
    vl::Sprite* Blink = nullptr;
    std::vector<vl::Sprite*> Worn;         // category c at c - 1
    vl::Sprite* Dress_Layer_2 = nullptr;   // the dress's second layer
    vl::Sprite* Main_Panel = nullptr;
    vl::Sprite* Side_Panel = nullptr;
    std::vector<vl::Sprite*> Category_Btn;
    std::vector<vl::Sprite*> Item_Btn;
    std::vector<vl::Sprite*> Thumb;
    vl::Sprite* Up_Btn = nullptr;
    vl::Sprite* Down_Btn = nullptr;
    vl::Sprite* Back_Btn = nullptr;
    vl::Sprite* Reward_Badge = nullptr;

    int Selected_Category = 0;
    int Selected_Item = 0;
    int Page = 1;
    int Asked_Category = 0;  // the category whose item 2 the running ad pays for
    std::array<bool, kCategories + 1> Unlocked{};
    std::array<bool, kCategories + 1> Dressed{};
    bool Done = false;
};
