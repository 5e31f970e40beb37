/*
 * Runs a dress-up scene in which a doll is given shoes, a bottom, a dress and a cap from two
 * sliding panels. A tap on the main panel picks a category and swaps in the side panel with that
 * category's items; a tap on an item flies the garment to the doll, where Wear changes the
 * picture. A locked item goes through a reward request first, and update picks up the answer
 * later. Selected_Category and Page decide what the side panel shows, so they must be set before
 * it is filled. The scene counts as done once each category has been changed at least once.
 */
#include "activities/styling/Dressup_View.h"

#include <algorithm>

#include "activities/styling/Styling_Panels.h"

#include "platform/actions/action.h"
#include "platform/scene/particle_system.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"

using namespace vl;
using namespace kit;
using namespace styling;

namespace {

using DV = Dressup_View;

const Activity_Params kParams{
    .direction = 4,
    .progress_bar = false,
    .enter_delay = 0.5f,
    .tool_panels = false,  // no tools: the panels start from Build_Scene
    .first_delay = 0,
    .done = Activity_Params::Done::Done_Button,
    .stn_global = &DV_STN,
    .hand_global = &DV_Hand,
};

// By category, 1 to 4 (index 0 unused).
const char* const kWorn[] = {"", "DV_Shoes_Use_%d.png", "DV_Bottom_Use_%d.png", "DV_Dress_Use_%d_%d.png",
                             "DV_Cap_Use_%d.png"};
// A dress has one thumbnail per item although it is worn in two layers, so these names all take a
// single number.
const char* const kThumb[] = {"", "DV_Shoes_Thumb_%d.png", "DV_Bottom_Thumb_%d.png", "DV_Dress_Thumb_%d.png",
                              "DV_Cap_Thumb_%d.png"};
const char* const kIcon = "DV_Main_Item_%d.png";

// Both panels wait at x -424, so a slide in ends at -424 + 500 = 76. The moves are relative: an
// entry must be followed by an exit before the next entry, or the panel drifts by another 500.
constexpr float kPanelShift = 500;
// The swap in Category_Tap and the back button's sequence allow half a second for a slide. If this
// grows, those waits must grow with it, or the panels overlap on the way.
constexpr float kPanelTime = 0.5f;
// The swap after a category tap: main panel out, side panel in, settle.
constexpr float kSwapStep = 0.5f;
const Vec2 kBottomCheer{-10, 70};  // the bottom cheers a little above its centre

// Ends at scale 1, so it suits the arrows and the back button, which are not laid out at another
// scale. The settle time is added after the 0.3 seconds of the press itself.
Action* press(float settle) {
    return seq({make_action<ScaleTo>(0.15, 0.9f), make_action<ScaleTo>(0.15, 1.0f), delay(settle)});
}

}  // namespace

// Inside the character container, at Item_Scale: body parts at z 0, each of
// the first four followed by the worn item of its category. The cap, the
// right hand and the hair stand above the rest.
const Layout_Row<DV> DV::kDoll[] = {
    {.picture = "DV_Shadow.png", .position = {320, 568}, .scale = Item_Scale},
    {.picture = "DV_Shoes_Use_1.png", .z = 1, .position = {299, 120}, .scale = Item_Scale, .into = &DV::Worn},
    {.picture = "DV_Eyeback.png", .position = {330, 959}, .scale = Item_Scale},
    {.picture = "DV_Bottom_Use_1.png", .z = 1, .position = {321.04f, 425.29f}, .scale = Item_Scale, .into = &DV::Worn},
    {.picture = "DV_Eyeball.png", .position = {330, 959}, .scale = Item_Scale},
    {.picture = "DV_Dress_Use_1_1.png", .z = 1, .position = {315, 736}, .scale = Item_Scale, .into = &DV::Worn},
    {.picture = "DV_Body.png", .position = {320, 568}, .scale = Item_Scale},
    {.picture = "DV_Cap_Use_1.png", .z = 2, .position = {335, 1042}, .scale = Item_Scale, .into = &DV::Worn},
    {.picture = "DV_Right_Hand.png", .z = 2, .position = {320, 568}, .scale = Item_Scale},
    {.picture = "DV_Hair.png", .z = 2, .position = {320, 568}, .scale = Item_Scale},
    {.picture = "DV_Blink.png", .position = {320, 568}, .scale = Item_Scale, .shown = false, .bind = &DV::Blink},
};

// Above the character: the shine rises from its feet.
const Layout_Row<DV> DV::kShine[] = {
    {.picture = "DV_Shade.png", .z = 2, .position = {464.79f, -20}, .scale = 0.3f, .anchor = {0.5f, 0},
     .bind = &DV::Shine},
};

// Both panels wait off the left edge. The category buttons are in category
// order, not from the bottom up.
const Layout_Row<DV> DV::kMain_Panel[] = {
    {.picture = "DV_MainPanel.png", .position = {-424, 400}, .scale = Item_Scale, .shown = false,
     .bind = &DV::Main_Panel},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Main_Panel, .position = {119.83f, 130.66f}, .scale = 0, .shown = false, .into = &DV::Category_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Main_Panel, .position = {119.83f, 635.33f}, .scale = 0, .shown = false, .into = &DV::Category_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Main_Panel, .position = {119.83f, 865.66f}, .scale = 0, .shown = false, .into = &DV::Category_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Main_Panel, .position = {119.83f, 375.66f}, .scale = 0, .shown = false, .into = &DV::Category_Btn},
};

// Items 4 to 6 share the places of items 1 to 3, one page further. The back
// button sits behind the panel, sticking out on the right.
const Layout_Row<DV> DV::kSide_Panel[] = {
    {.picture = "DV_SidePanel.png", .position = {-424, 400}, .scale = Item_Scale, .shown = false,
     .bind = &DV::Side_Panel},
    {.picture = "DV_UP_Btn.png", .parent = &DV::Side_Panel, .position = {124.83f, 1223.16f}, .bind = &DV::Up_Btn},
    {.picture = "DV_UP_Btn.png", .parent = &DV::Side_Panel, .position = {124.83f, 76.5f}, .bind = &DV::Down_Btn},
    {.picture = "DV_Back_Btn.png", .parent = &DV::Side_Panel, .z = -1, .bind = &DV::Back_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Side_Panel, .position = {121, 1009}, .scale = 0, .shown = false, .into = &DV::Item_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Side_Panel, .position = {121, 659}, .scale = 0, .shown = false, .into = &DV::Item_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Side_Panel, .position = {121, 309}, .scale = 0, .shown = false, .into = &DV::Item_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Side_Panel, .position = {121, 1009}, .scale = 0, .shown = false, .into = &DV::Item_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Side_Panel, .position = {121, 659}, .scale = 0, .shown = false, .into = &DV::Item_Btn},
    {.picture = "DV_SidePanel_Btn.png", .parent = &DV::Side_Panel, .position = {121, 309}, .scale = 0, .shown = false, .into = &DV::Item_Btn},
};

Dressup_View::Dressup_View() : Activity_Base(kParams) {}

// Only a dress uses the layer: item 2, layer 2 gives DV_Dress_Use_2_2.png. A category out of range
// gives an empty name, but the item is not checked here; Fly_On does that before it asks.
std::string Dressup_View::Worn_Picture(int category, int item, int layer) {
    if (category < 1 || category > kCategories) return {};
    return category == Dress ? numbered(kWorn[category], item, layer) : numbered(kWorn[category], item);
}

std::string Dressup_View::Thumb_Picture(int category, int item) {
    return category < 1 || category > kCategories ? std::string() : numbered(kThumb[category], item);
}

Dressup_View* Dressup_View::create() { return make_node<Dressup_View>(); }

Scene* Dressup_View::createScene() { return Scene_With<Dressup_View>(); }

void Dressup_View::Build_Scene() {
    Page = 1;
    BG = put(this, "DV_BG.png", {320, 568});
    Character_Create();
    Main_Panel_Create();
    Side_Panel_Create();
    // Needed for update to be called each frame, which is where an earned reward is noticed.
    schedule_update();
}

void Dressup_View::Character_Create() {
    // An empty layer moved by (114, -100) from its place and scaled about
    // its centre; it fades in with the entrance.
    Character = Layer::create();
    Character->set_position(Character->position() + Vec2{114, -100});
    Character->set_scale(0.96f);
    Character->set_opacity(0);
    // Lets the one fade on this empty layer carry over to the doll's parts inside it.
    Character->set_cascade_opacity(true);
    add_child(Character);
    Lay_Out<DV>(*this, kDoll, Character);
    // The second dress layer is a child of the worn dress, so it moves with it. It starts at
    // opacity 0 on its own account and needs its own fade in Enter_Effect; without that it would
    // stay unseen.
    Dress_Layer_2 = put(Worn[Dress - 1], Worn_Picture(Dress, 1, 2), middle(Worn[Dress - 1]));
    Dress_Layer_2->set_opacity(0);

    Lay_Out<DV>(*this, kShine);
    Shine->set_opacity(0);
    Stars = ParticleSystem::create("DV_Star_Particls.plist");
    // The particle system may be null, here and in Enter_Effect, and the scene then goes on
    // without stars.
    if (Stars) {
        Stars->set_position({464.79f, 0});
        Stars->set_position_type(ParticleSystem::PositionType::Grouped);
        Stars->stop_system();
        add_child(Stars, 3);
    }
}

void Dressup_View::Main_Panel_Create() {
    Lay_Out<DV>(*this, kMain_Panel);
    for (int c = 1; c <= kCategories; ++c) put(Category_Button(c), numbered(kIcon, c), middle(Category_Button(c)));
    // Starts the entrance at once, so the buttons and their icons have to be in place before this
    // call.
    Main_Panel_Entry_Exit(-1);
}

// Fills the side panel but leaves it hidden off the left edge. The cap thumbnails are only a first
// filling: Side_Panel_Entry_Exit changes them to the chosen category before each entry. Thumb must
// stay in item order, since item i is looked up at i - 1.
void Dressup_View::Side_Panel_Create() {
    Lay_Out<DV>(*this, kSide_Panel);
    // The down arrow is the up arrow turned over top to bottom.
    Down_Btn->set_rotation(180);
    // The half turn mirrors both axes; flipping x once more restores left and right and leaves
    // only top and bottom exchanged.
    Down_Btn->set_flipped_x(true);
    // Set here and not in the layout row because it depends on the panel's height, known once the
    // panel is laid out.
    Back_Btn->set_position({270, Side_Panel->content_size().height * 0.5f});
    for (int i = 1; i <= kItems; ++i)
        Thumb.push_back(put(Item_Button(i), Thumb_Picture(Cap, i), middle(Item_Button(i))));
    Reward_Badge = put(Item_Button(kLocked), "Reward_Ad.png", middle(Item_Button(kLocked)));
    Show_Locked(Item_Button(kLocked), Reward_Badge, true);
}

// Touches are held off while one of these is running an action. This covers the panel slides and
// the category swap, whose sequence runs on BG for that purpose.
std::vector<Node*> Dressup_View::Guarded_Nodes() const { return {Main_Panel, BG, Side_Panel}; }

// The shine grows and brightens for 0.25 seconds, holds for 0.5 and fades over 0.5. The blink
// picture shows for 0.2 seconds out of every 2.2, for as long as the scene lives.
void Dressup_View::Enter_Effect() {
    if (Stars) Stars->reset_system();
    Shine->run_action(seq({spawn({make_action<FadeTo>(0.25, 255), make_action<ScaleTo>(0.25, 0.6f)}), delay(0.5),
                           make_action<FadeTo>(0.5, 0)}));
    Blink->run_action(make_action<RepeatForever>(
        seq({make_action<Show>(), delay(0.2), make_action<Hide>(), delay(2.0)})));
    for (Node* n : {static_cast<Node*>(Character), static_cast<Node*>(Dress_Layer_2)})
        n->run_action(seq({delay(0.2), make_action<FadeTo>(0.5, 255)}));
    play("Sparkle.mp3");
}

// The given action runs after the slide, when the panel is at rest; both callers use it to bring
// up the buttons. The panel must be at its waiting place when this is called.
void Dressup_View::Panel_In(Sprite* panel, Action* then) {
    play("PanelIn.mp3");
    panel->set_visible(true);
    panel->run_action(seq({make_action<EaseBackOut>(make_action<MoveBy>(kPanelTime, Vec2{kPanelShift, 0})), then}));
}

void Dressup_View::Panel_Out(Sprite* panel) {
    play("PanelOut.mp3");
    panel->run_action(
        seq({make_action<EaseBackIn>(make_action<MoveBy>(kPanelTime, Vec2{-kPanelShift, 0})), make_action<Hide>()}));
}

// A way of -1 brings the panel in, and any other value sends it out. The same holds for
// Side_Panel_Entry_Exit.
void Dressup_View::Main_Panel_Entry_Exit(int way) {
    if (way != -1) return Panel_Out(Main_Panel);
    Pop_Out(Category_Btn);
    Panel_In(Main_Panel, call([this] {
                 for (Sprite* b : Category_Btn) Pop_In(b, 0.3f);
             }));
}

void Dressup_View::Side_Panel_Entry_Exit(int way) {
    if (way != -1) return Panel_Out(Side_Panel);
    Pop_Out(Item_Btn);
    Page = 1;
    // Done while the panel is still off screen, so the pictures of the previous category are not
    // seen changing.
    for (int i = 1; i <= kItems; ++i) Thumb[size_t(i - 1)]->set_texture(Thumb_Picture(Selected_Category, i));
    Panel_In(Side_Panel, call([this] { Side_Panel_Next_Prev(); }));
}

// Shows the three items of the current page: 1 to 3 on page 1, 4 to 6 on page 2. Both arrows go
// back to 255 before one is dimmed to 150, because Side_Panel_Buttons takes an arrow below 255 as
// switched off. The lock is refreshed only on page 1, where the lockable item 2 sits, and follows
// the selected category.
void Dressup_View::Side_Panel_Next_Prev() {
    Pop_Out(Item_Btn);
    Up_Btn->set_opacity(255);
    Down_Btn->set_opacity(255);
    play("Tool_Exit.mp3");
    int first = Page == 1 ? 1 : 4;
    for (int i = first; i < first + 3; ++i) Pop_In(Item_Button(i), 0.5f);
    (Page == 1 ? Up_Btn : Down_Btn)->set_opacity(150);
    if (Page == 1) Show_Locked(Item_Button(kLocked), Reward_Badge, !Unlocked[size_t(Selected_Category)]);
}

// The touch goes through world space into each panel's own space, so the tests hold wherever the
// panel has slid to and whatever its scale.
void Dressup_View::Hit_Test() {
    Vec2 world = convert_to_world_space(Touch_Point);
    Side_Panel_Buttons(Side_Panel->convert_to_node_space(world));
    Item_Tap(Side_Panel->convert_to_node_space(world));
    Category_Tap(Main_Panel->convert_to_node_space(world));
}

// An arrow dimmed to 150 is the current page's and does nothing.
void Dressup_View::Side_Panel_Buttons(Vec2 side) {
    for (auto [arrow, page] : {std::pair{Up_Btn, 1}, std::pair{Down_Btn, 2}}) {
        if (!touchable(arrow, side) || arrow->opacity() != 255) continue;
        Tap_Sound();
        arrow->run_action(press(0.3f));
        Page = page;
        Side_Panel_Next_Prev();
        return;
    }
    if (!touchable(Back_Btn, side)) return;
    Tap_Sound();
    // The press takes 0.15 + 0.15 + 0.2 = 0.5 seconds, then the side panel leaves. The next half
    // second lets it get out before the main panel comes in, and the last one covers that entry.
    Back_Btn->run_action(seq({press(0.2f), call([this] { Side_Panel_Entry_Exit(1); }), delay(0.5),
                              call([this] { Main_Panel_Entry_Exit(-1); }), delay(0.5)}));
}

// Items 1 and 4, 2 and 5, 3 and 6 share a place, so the position alone cannot tell them apart;
// touchable has to turn down the page not on show. A locked item only notes its category and asks
// for the reward, and nothing is worn until the answer arrives.
void Dressup_View::Item_Tap(Vec2 side) {
    for (int i = 1; i <= kItems; ++i) {
        Sprite* b = Item_Button(i);
        if (!touchable(b, side)) continue;
        Tap_Sound();
        Selected_Item = i;
        Pulse_Only(Item_Btn, b, 1);
        BridgeClass::Vibrate(25);
        if (Is_Locked(b)) {
            Asked_Category = Selected_Category;
            Ask_Reward();
        } else {
            Apply_Move();
        }
        return;
    }
}

void Dressup_View::Category_Tap(Vec2 main) {
    for (int c = 1; c <= kCategories; ++c) {
        Sprite* b = Category_Button(c);
        if (!touchable(b, main)) continue;
        Tap_Sound();
        // Must be set before the swap, since the side panel reads it about a second later to
        // choose its pictures.
        Selected_Category = c;
        Pulse_Only(Category_Btn, b, -1);
        // The background's sequence also keeps touches out for the swap.
        BG->run_action(seq({delay(kSwapStep), call([this] { Main_Panel_Entry_Exit(1); }), delay(kSwapStep),
                            call([this] { Side_Panel_Entry_Exit(-1); }), delay(kSwapStep)}));
        return;
    }
}

void Dressup_View::Apply_Move() { Fly_On(Selected_Category, Selected_Item); }

// Sends a temporary sprite from the item's button to the garment's place on the doll, both taken
// in this layer's coordinates because they lie in different containers. It removes itself after
// Wear has changed the real garment. The category is marked as dressed at takeoff, so View_Done
// may follow 0.3 seconds before the landing.
void Dressup_View::Fly_On(int category, int item) {
    if (category < 1 || category > kCategories || item < 1 || item > kItems) return;
    Vec2 from = In_Layer(Item_Button(item)), to = In_Layer(Worn_Item(category));
    Sprite* flyer = Sprite::create();
    flyer->set_position(from);
    flyer->set_scale(0.3f);
    add_child(flyer);
    Sprite* second = Sprite::create();
    flyer->add_child(second);
    play("Tool_Exit.mp3");
    flyer->set_texture(Worn_Picture(category, item));
    if (category == Dress) {
        second->set_texture(Worn_Picture(category, item, 2));
        // Needs the flyer's picture set first, since the middle is taken from its size.
        second->set_position(middle(flyer));
    }
    flyer->run_action(seq({spawn({make_action<ScaleTo>(0.3, 0.6f), make_action<MoveTo>(0.3, to)}),
                           call([this, category, item] { Wear(category, item); }), make_action<RemoveSelf>()}));
    Dressed[size_t(category)] = true;
    View_Done();
}

// Changes pictures on the existing sprites, so a new garment replaces the old one. Both dress
// layers must change together, or parts of two dresses would mix.
void Dressup_View::Wear(int category, int item) {
    Worn_Item(category)->set_texture(Worn_Picture(category, item));
    if (category == Dress) Dress_Layer_2->set_texture(Worn_Picture(category, item, 2));
    Vec2 at = In_Layer(Worn_Item(category));
    Tool_Done_Particle(category == Bottom ? at + kBottomCheer : at);
}

void Dressup_View::View_Done() {
    if (Done) return;
    // Skips the unused index 0. With shoes, bottom and dress chosen but no cap this still returns;
    // the first cap lets it through, and Done stops later changes from reporting again.
    if (!std::all_of(Dressed.begin() + 1, Dressed.end(), [](bool d) { return d; })) return;
    Done = true;
    // The panels stay: the child may go on changing clothes.
    Activity_Base::View_Done();
}

void Dressup_View::update(float) {
    if (Reward_Arrived()) Reward_Unlock_Item();
}

// The ad paid for item 2 of the category it was asked in, even if the child
// has moved on to another category meanwhile.
void Dressup_View::Reward_Unlock_Item() {
    int c = Asked_Category;
    if (c < 1 || c > kCategories) return;
    Unlocked[size_t(c)] = true;
    // The badge belongs to the category on show, so it is left alone for another one.
    // Side_Panel_Next_Prev reads Unlocked when that category is opened next.
    if (c == Selected_Category) Show_Locked(Item_Button(kLocked), Reward_Badge, false);
    Fly_On(c, kLocked);
}

void Dressup_View::on_exit() {
    Drop_Reward();
    Activity_Base::on_exit();
}
