#pragma once
#include <array>
#include <string>
#include <vector>

#include "activities/Activity_Base.h"
#include "activities/Reward_Unlock.h"
#include "platform/scene/button.h"

namespace vl {
class ScrollView;
}

// Level 8: the child makes up a crew member's face. A scrolling strip of
// eight categories at the bottom opens an item panel of five on the right;
// a tapped item re-pictures its face layer in place. Item slot 2 is locked
// in every category until one rewarded ad is watched. Once all eight
// categories are applied the overlay's done button ends the level.
class Makeup_View : public Activity_Base, public Reward_Unlock {
public:
    static vl::Scene* createScene();
    static Makeup_View* create();
    const char* class_name() const override { return "Makeup_View"; }
    Makeup_View();

    void Character_Create();
    void Main_Panel_Create();
    void Side_Panel_Create();
    // -1: in; anything else: out (the item panel then comes back with the
    // newly chosen category).
    void Main_Panel_Entry_Exit(int way);
    void Side_Panel_Entry_Exit(int way);
    void Panel_Thumb_Click(vl::Button* sender, vl::Button::TouchEvent type);
    void Apply_Move();
    void View_Done() override;
    void update(float dt) override;
    void on_exit() override;

    static constexpr int kCategories = 8;
    static constexpr int kItems = 5;
    static constexpr int kLocked = 2;
    enum Category { Hair = 1, Eyeball, Eyeshadow, Blush, Eyelash, Eyebrow, Lips, Earring };

    // The pictures of item `item` of `category`: on the face and as a thumbnail.
    static std::string Worn_Picture(int category, int item);
    static std::string Thumb_Picture(int category, int item);

    // Read by tests and tools; numbers count from 1.
    int selected_category() const { return Selected_Category; }
    int selected_item() const { return Selected_Item; }
    bool applied(int c) const { return Applied[size_t(c)]; }
    bool done() const { return Done; }
    vl::Button* Category_Button(int c) const { return Category_Btn[size_t(c - 1)]; }
    vl::Sprite* Circle(int i) const { return Circle_Btn[size_t(i - 1)]; }
    vl::Sprite* Thumbnail(int i) const { return Thumb[size_t(i - 1)]; }
    vl::Sprite* Face_Layer(int c) const { return Face[size_t(c - 1)]; }
    vl::Sprite* Badge() const { return Reward_Badge; }
    vl::Sprite* Category_Panel() const { return Main_Panel; }
    vl::Sprite* Item_Panel() const { return Side_Panel; }
    vl::ScrollView* Strip() const { return Scroll; }
    vl::Sprite* Background() const { return BG; }

protected:
    void Build_Scene() override;
    void Hit_Test() override;
    std::vector<vl::Node*> Guarded_Nodes() const override;

private:
    void Apply(int category, int item);
    void Reward_Unlock_Item();
    void Enable_Categories(bool on);

    static const kit::Layout_Row<Makeup_View> kFace[];
    static const kit::Layout_Row<Makeup_View> kCategory_Panel[];
    static const kit::Layout_Row<Makeup_View> kItem_Panel[];

    vl::Layer* Character = nullptr;
    std::vector<vl::Sprite*> Face;  // category c at c - 1
    vl::Sprite* Main_Panel = nullptr;
    vl::ScrollView* Scroll = nullptr;
    std::vector<vl::Button*> Category_Btn;
    vl::Sprite* Side_Panel = nullptr;
    std::vector<vl::Sprite*> Circle_Btn;
    std::vector<vl::Sprite*> Thumb;
    vl::Sprite* Reward_Badge = nullptr;

    int Selected_Category = 0;
    int Selected_Item = 0;
    int Asked_Category = 0;  // where the running ad's item goes
    std::array<bool, kCategories + 1> Applied{};
    bool Done = false;
};
