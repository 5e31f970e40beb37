/*
 * Holds the state and tables of one cabin-cleaning scene: sprites for dirt, tools and seat
 * designs, plus a counter for each kind of work. The base classes drive it through the overridden
 * hooks, while static rows describe the layout and the steps. Three wiping tools share the single
 * routine Wipe and are told apart by a constant Wiper row; the other work has methods of its own.
 * Outside code reads the numbered sprites through accessors that count from 1.
 */
#pragma once
#include <vector>

#include "activities/Activity_Base.h"
#include "activities/Reward_Unlock.h"

// A forward declaration is enough because this class only stores and returns a pointer; code that
// calls into the popup must include its header.
class Window_Popup;
namespace vl {
class ParticleSystem;
}

// Level 5: the child cleans and repairs a passenger cabin in eight tasks
// (trash, vacuum, webs, the window close-up, mop, seat covers, sewing) and
// picks a new seat design, one of which a rewarded ad unlocks.
class Indoor_Cleaning : public Activity<Indoor_Cleaning>, public Reward_Unlock {
public:
    static vl::Scene* createScene();
    static Indoor_Cleaning* create();
    Indoor_Cleaning();
    bool init() override;
    const char* class_name() const override { return "Indoor_Cleaning"; }
    void update(float dt) override;
    void on_exit() override;

    void Panel_Create();
    void Panel_Entry_Exit(int direction);
    // The fill's raise for one pass when `items` objects fade from 255 in
    // steps of `step`.
    static float Progress_CNT(int items, int step);
    void Dustbin_Action();
    void Vaccume_Action();
    void Webduster_Action();
    void Mob_Action();
    void Niddle_Action();
    void Check_Window();
    void Tool_End() override;

    // The numbered accessors below check against the real vector sizes, not against these counts.
    static constexpr int kTrash = 5, kSpots = 12, kWebs = 2, kStains = 3, kCovers = 2, kDesigns = 5;
    static constexpr int kLockedDesign = 2;

    // Read by tests and tools.
    Window_Popup* window_popup() const { return Popup; }
    vl::Sprite* trash(int i) const { return at(Trash, i); }
    vl::Sprite* spot(int i) const { return at(Spot, i); }
    vl::Sprite* web(int i) const { return at(Web, i); }
    vl::Sprite* stain(int i) const { return at(Stain, i); }
    vl::Sprite* cover(int i) const { return at(Cover, i); }
    vl::Sprite* circle(int i) const { return at(Circle, i); }
    vl::Sprite* vacuum() const { return Vacuum; }
    vl::Sprite* duster() const { return Duster; }
    vl::Sprite* mop() const { return Mop; }
    vl::Sprite* needle_plate() const { return Needle_Plate; }
    vl::Sprite* window() const { return Broken_Window; }
    vl::Sprite* seat() const { return Seat; }
    vl::Sprite* panel() const { return Panel; }
    vl::Sprite* badge() const { return Badge; }
    vl::Sprite* stitches() const { return Stitches; }
    vl::Sprite* dustbin() const { return Dustbin; }
    float fill_percent() const;
    int selected_design() const { return Selected_Design; }
    bool design_locked() const;

protected:
    void Build_Scene() override;
    void Tool_Ready() override;
    void Tool_Step(int step) override;

private:
    // The base is a template over this class, and friendship lets it reach the private tables and
    // getters below.
    friend class Activity<Indoor_Cleaning>;
    // The tables are declared without a length, so code that needs their size has to come after
    // their definitions.
    static const kit::Layout_Row<Indoor_Cleaning> kLayout[];
    static const kit::Layout_Row<Indoor_Cleaning> kDirt[];
    static const kit::Layout_Row<Indoor_Cleaning> kTools[];
    static const kit::Layout_Row<Indoor_Cleaning> kPanel[];
    static const Step_Row<Indoor_Cleaning> kSteps[];

    // Turns a number from 1 into a vector index. With five sprites in v, 1 gives element 0 and 5
    // gives element 4, while 0 and 6 give null. An empty vector gives null for every number, so
    // the accessors can be called before the sprites exist.
    static vl::Sprite* at(const std::vector<vl::Sprite*>& v, int i) {
        return i >= 1 && i <= int(v.size()) ? v[size_t(i - 1)] : nullptr;
    }

    // Getters the step rows read.
    vl::Sprite* Trash_At(int k) const { return trash(k); }
    vl::Sprite* First_Trash() const;
    vl::Sprite* First_Spot() const;
    vl::Sprite* First_Web() const;
    vl::Sprite* First_Stain() const;
    vl::Sprite* First_Cover() const;
    // Per-step picks and taps.
    void Vacuum_Picked();
    void Duster_Picked();
    void Mop_Picked();
    void Needle_Picked();
    void Bar_On_First_Pick(vl::Sprite* holder);
    void Vacuum_Drag();
    void Window_Tap();
    void Window_Hint();
    void Mop_Hint();
    void Cover_Tap();
    void Needle_Tap();
    void Design_Tap();
    void Design_Unlocked();

    // One pass of a wiping tool over its targets; see the work rows.
    enum class Pass { Dropped, Missed, Hit };
    // Incomplete here, which is enough for the reference parameter of Wipe and the static rows;
    // the full definition must precede the rows' own.
    struct Wiper;
    Pass Wipe(const Wiper& w);
    bool Vacuum_Hits(const vl::Sprite* target) const;
    bool Duster_Hits(const vl::Sprite* target) const;
    bool Mop_Hits(const vl::Sprite* target) const;
    static const Wiper kVacuum, kDuster, kMop;

    void Stitch_Step();
    void Stitch_Tick();
    void Sewing_Done();

    // Null until the scene is built, and the accessors return these pointers unchecked, so early
    // callers must expect null.
    Window_Popup* Popup = nullptr;
    vl::Sprite* Broken_Window = nullptr;
    vl::Sprite* Seat = nullptr;
    vl::Sprite* Panel = nullptr;
    vl::Sprite* Badge = nullptr;
    vl::Sprite* Stitches = nullptr;
    vl::Sprite* Dustbin = nullptr;
    vl::Sprite* Vacuum = nullptr;
    vl::Sprite* Duster = nullptr;
    vl::Sprite* Mop = nullptr;
    vl::Sprite* Needle_Plate = nullptr;
    // The order in which sprites are added sets their numbers, so reordering or erasing an element
    // renumbers those after it.
    std::vector<vl::Sprite*> Stain, Trash, Spot, Web, Cover, Bin_Trash, Circle;
    vl::ParticleSystem* Web_Dust = nullptr;
    vl::ParticleSystem* Vacuum_Dust = nullptr;
    vl::ParticleSystem* Mop_Bubbles = nullptr;

    // Starts at 1, the lowest number at() accepts, whereas the counters start at 0.
    int Selected_Trash = 1;
    int Trash_Count = 0;
    int Vacuum_Count = 0;
    int Web_Count = 0;
    int Stain_Count = 0;
    int Cover_Count = 0;
    int Stitch_Count = 0;
    // Starts at 0, a number for which at() returns null.
    int Selected_Design = 0;
};
