/*
 * Runs the face make-up level from three layout tables. Build_Scene puts up the background, the
 * face layers, the category strip and the item panel. A tap on the strip goes through
 * Panel_Thumb_Click, which sets Selected_Category and brings the item panel in. A tap on a circle
 * goes through Hit_Test, which either applies the item or asks for a rewarded ad. Both the tap and
 * the paid reward end in Apply, which changes the face layer and marks the category. View_Done
 * ends the level once all the categories are marked.
 */
#include "activities/styling/Makeup_View.h"

#include <algorithm>

#include "activities/styling/Styling_Panels.h"
#include "platform/actions/action.h"
#include "platform/scene/scroll_view.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"

using namespace vl;
using namespace kit;
using namespace styling;

namespace {

using MV = Makeup_View;

const Activity_Params kParams{
    .direction = 2,
    .progress_bar = false,
    .enter_delay = -1,     // no entrance effect
    .tool_panels = false,  // no tools: the strip enters from Build_Scene
    .first_delay = 0,
    .done = Activity_Params::Done::Done_Button,
    .stn_global = &MV_STN,
    .hand_global = &MV_Hand,
};

// By category, 1 to 8 (index 0 unused).
const char* const kWorn[] = {"",
                             "MV_Hair_Use_%d.png",
                             "MV_Eyeball_Use_%d.png",
                             "MV_Eyeshadow_Use_%d.png",
                             "MV_Eyeblush_Use_%d.png",
                             "MV_Eyelash_Use_%d.png",
                             "MV_Eyebrow_Use_%d.png",
                             "MV_Lips_Use_%d.png",
                             "MV_Earring_Use_%d.png"};
// Same order and length as kWorn. Both are indexed straight by category, so a new category needs a
// row in each, at the place its Category value gives.
const char* const kThumb[] = {"",
                              "MV_Hair_Thumb_%d.png",
                              "MV_Eyeball_Thumb_%d.png",
                              "MV_Eyeshadow_Thumb_%d.png",
                              "MV_Eyeblush_Thumb_%d.png",
                              "MV_Eyelash_Thumb_%d.png",
                              "MV_Eyebrow_Thumb_%d.png",
                              "MV_Lips_Thumb_%d.png",
                              "MV_Earring_Thumb_%d.png"};

// Shared by both panels' moves in and out.
constexpr float kPanelTime = 0.5f;
constexpr float kStripHeight = 500;
// The last of the eight buttons is centred at 400 + 350 * 7 = 2850, so the inner area must reach
// past that or the end of the strip cannot be scrolled to.
constexpr float kStripWidthFactor = 2.1f;  // the inner area, in panel widths
const Vec2 kHairCheer{0, 150};  // the hair cheers up on the head, not at its centre

}  // namespace

// Inside the character container, at Item_Scale: the two base parts and the
// eight face layers, each starting with its item 1. Hair and earrings stand
// above the face, the eyeballs behind the body's eye holes.
const Layout_Row<MV> MV::kFace[] = {
    {.picture = "MV_Whitepart.png", .z = 1, .position = {352, 542}, .scale = Item_Scale},
    {.picture = "MV_Hair_Use_1.png", .z = 4, .position = {269, 528}, .scale = Item_Scale, .into = &MV::Face},
    {.picture = "MV_Body.png", .z = 2, .position = {352, 542}, .scale = Item_Scale},
    {.picture = "MV_Eyeball_Use_1.png", .z = 1, .position = {287, 641}, .scale = Item_Scale, .into = &MV::Face},
    {.picture = "MV_Eyeshadow_Use_1.png", .z = 3, .position = {290, 656}, .scale = Item_Scale, .shown = false, .into = &MV::Face},
    {.picture = "MV_Eyeblush_Use_1.png", .z = 3, .position = {283, 561}, .scale = Item_Scale, .shown = false, .into = &MV::Face},
    {.picture = "MV_Eyelash_Use_1.png", .z = 3, .position = {288, 649}, .scale = Item_Scale, .into = &MV::Face},
    {.picture = "MV_Eyebrow_Use_1.png", .z = 3, .position = {284, 689}, .scale = Item_Scale, .into = &MV::Face},
    {.picture = "MV_Lips_Use_1.png", .z = 3, .position = {287, 527}, .scale = Item_Scale, .into = &MV::Face},
    {.picture = "MV_Earring_Use_1.png", .z = 4, .position = {285, 559}, .scale = Item_Scale, .shown = false, .into = &MV::Face},
};

// The category panel waits below the screen, the item panel right of it.
const Layout_Row<MV> MV::kCategory_Panel[] = {
    {.picture = "MV_Panel.png", .position = {331, -463}, .scale = Item_Scale, .shown = false, .bind = &MV::Main_Panel},
};

// The circles run from top to bottom, 215 apart, and land in Circle_Btn in row order, so item i
// sits at i - 1. They start hidden at scale 0 because Pop_In grows them from there. The panel
// rests at x 1061, and its 500 move brings it to 561.
const Layout_Row<MV> MV::kItem_Panel[] = {
    {.picture = "MV_Side_Panel.png", .position = {1061, 567}, .scale = Item_Scale, .shown = false, .bind = &MV::Side_Panel},
    {.picture = "MV_Circle_BG.png", .parent = &MV::Side_Panel, .position = {164.16f, 1027}, .scale = 0, .shown = false, .into = &MV::Circle_Btn},
    {.picture = "MV_Circle_BG.png", .parent = &MV::Side_Panel, .position = {164.16f, 812}, .scale = 0, .shown = false, .into = &MV::Circle_Btn},
    {.picture = "MV_Circle_BG.png", .parent = &MV::Side_Panel, .position = {164.16f, 597}, .scale = 0, .shown = false, .into = &MV::Circle_Btn},
    {.picture = "MV_Circle_BG.png", .parent = &MV::Side_Panel, .position = {164.16f, 382}, .scale = 0, .shown = false, .into = &MV::Circle_Btn},
    {.picture = "MV_Circle_BG.png", .parent = &MV::Side_Panel, .position = {164.16f, 167}, .scale = 0, .shown = false, .into = &MV::Circle_Btn},
};

Makeup_View::Makeup_View() : Activity_Base(kParams) {}

// A category outside 1 to 8 gives an empty name instead of reading past the table. The item is not
// checked here; Apply checks it before calling.
std::string Makeup_View::Worn_Picture(int category, int item) {
    return category < 1 || category > kCategories ? std::string() : numbered(kWorn[category], item);
}

std::string Makeup_View::Thumb_Picture(int category, int item) {
    return category < 1 || category > kCategories ? std::string() : numbered(kThumb[category], item);
}

Makeup_View* Makeup_View::create() { return make_node<Makeup_View>(); }

Scene* Makeup_View::createScene() { return Scene_With<Makeup_View>(); }

// Main_Panel_Create already starts the strip's entrance, so nothing else has to set it off. The
// update scheduled at the end is where a paid reward is picked up.
void Makeup_View::Build_Scene() {
    BG = put(this, "MV_BG.png", {320, 568});
    BG->set_tag(-1);  // 1 once the item panel has been opened
    Character_Create();
    Main_Panel_Create();
    Side_Panel_Create();
    schedule_update();
}

// Only the rows of kFace that name Face are collected, and in row order. Those eight rows must
// therefore follow the Category enum, or Face_Layer would change the wrong part of the face.
void Makeup_View::Character_Create() {
    Character = Layer::create();
    add_child(Character);
    Lay_Out<MV>(*this, kFace, Character);
}

// Each button carries its category in its tag, which is all Panel_Thumb_Click has to tell the
// buttons apart. Centres run from x 400 for hair to 2850 for earrings.
void Makeup_View::Main_Panel_Create() {
    Lay_Out<MV>(*this, kCategory_Panel);
    float width = Main_Panel->content_size().width;
    Scroll = ScrollView::create({width, kStripHeight});
    Scroll->set_position({0, 0});
    Scroll->set_bounce_enabled(true);
    Scroll->set_inner_size({kStripWidthFactor * width, kStripHeight});
    for (int c = 1; c <= kCategories; ++c) {
        Button* b = Button::create(numbered("MV_Main_Item_%d.png", c));
        b->set_tag(c);
        b->set_zoom_on_press(false);
        b->set_position({400 + 350 * float(c - 1), 350});
        b->set_callback([this](Button* sender, Button::TouchEvent type) { Panel_Thumb_Click(sender, type); });
        Scroll->inner()->add_child(b);
        Category_Btn.push_back(b);
    }
    Main_Panel->add_child(Scroll);
    // Starting at the far right gives the entrance its sweep: the scroll to the left then passes
    // the whole strip.
    Scroll->jump_to_right();
    Main_Panel_Entry_Exit(-1);
}

// Each thumbnail hangs on its circle, so it grows and pulses with it. The hair pictures are only a
// start; Side_Panel_Entry_Exit swaps them for the chosen category each time the panel comes in.
void Makeup_View::Side_Panel_Create() {
    Lay_Out<MV>(*this, kItem_Panel);
    for (int i = 1; i <= kItems; ++i) Thumb.push_back(put(Circle(i), Thumb_Picture(Hair, i), middle(Circle(i))));
    Reward_Badge = put(Circle(kLocked), "Reward_Ad.png", middle(Circle(kLocked)));
    Show_Locked(Circle(kLocked), Reward_Badge, true);
}

// Panel_Thumb_Click refuses taps while one of these runs an action. BG is among them because it
// carries the 0.2 second wait before the item panel's first entrance.
std::vector<Node*> Makeup_View::Guarded_Nodes() const { return {Main_Panel, BG, Side_Panel}; }

// The moves are relative, so in and out have to alternate: in takes y from -463 to 37 and out
// takes it back. Two entrances in a row would leave the panel 500 too high.
void Makeup_View::Main_Panel_Entry_Exit(int way) {
    if (way != -1) {
        play("PanelOut.mp3");
        Main_Panel->run_action(
            seq({make_action<EaseBackIn>(make_action<MoveBy>(kPanelTime, Vec2{0, -500})), make_action<Hide>()}));
        return;
    }
    play("PanelIn.mp3");
    Main_Panel->set_visible(true);
    // The strip then glides across every category once.
    Main_Panel->run_action(seq({make_action<EaseBackOut>(make_action<MoveBy>(kPanelTime, Vec2{0, 500})), delay(0.1),
                                call([this] { Scroll->scroll_to_left(1.0f, true); })}));
}

void Makeup_View::Side_Panel_Entry_Exit(int way) {
    if (way != -1) {
        // Out and back in with the new category's items; the buttons keep
        // their look but take no taps meanwhile.
        Enable_Categories(false);
        play("PanelOut.mp3");
        Side_Panel->run_action(seq({make_action<EaseBackIn>(make_action<MoveBy>(kPanelTime, Vec2{500, 0})),
                                    make_action<Hide>(), call([this] { Side_Panel_Entry_Exit(-1); })}));
        return;
    }
    play("PanelIn.mp3");
    // Clears what is left of an earlier pulse and sets the scale to 0, so that Pop_In has
    // something to grow from.
    Pop_Out(Circle_Btn);
    for (Sprite* c : Circle_Btn) Pop_In(c, 0.5f);
    // The pictures change here, while the panel is still off to the side, so the child does not
    // see the old items turn into the new ones.
    for (int i = 1; i <= kItems; ++i) Thumbnail(i)->set_texture(Thumb_Picture(Selected_Category, i));
    Side_Panel->set_visible(true);
    Side_Panel->run_action(seq({make_action<EaseBackOut>(make_action<MoveBy>(kPanelTime, Vec2{-500, 0})), delay(0.5),
                                call([this] { Enable_Categories(true); })}));
}

void Makeup_View::Enable_Categories(bool on) {
    for (Button* b : Category_Btn) b->set_enabled(on);
}

// Acts only on the end of a touch, with no popup open and no guarded node moving. A button whose
// own pulse is still running is refused as well.
void Makeup_View::Panel_Thumb_Click(Button* sender, Button::TouchEvent type) {
    if (type != Button::TouchEvent::Ended || PopupOpen) return;
    for (Node* n : Guarded_Nodes())
        if (n->number_of_running_actions() > 0) return;
    int c = sender->tag();
    if (c < 1 || c > kCategories || sender->number_of_running_actions() > 0) return;
    Tap_Sound();
    Selected_Category = c;
    Pulse_Only(Category_Btn, sender, -1);
    // The first choice has no panel to send away, so it only waits and enters. Later choices go
    // out first and come back in. The tag changes before the wait starts, so the first branch runs
    // once.
    if (BG->tag() == -1) {
        BG->set_tag(1);
        BG->run_action(seq({delay(0.2), call([this] { Side_Panel_Entry_Exit(-1); })}));
    } else {
        Side_Panel_Entry_Exit(1);
    }
}

// The circles are children of Side_Panel, so the touch is taken through world space into the
// panel's own space before testing. The first circle hit ends the search.
void Makeup_View::Hit_Test() {
    Vec2 p = Side_Panel->convert_to_node_space(convert_to_world_space(Touch_Point));
    for (int i = 1; i <= kItems; ++i) {
        Sprite* c = Circle(i);
        if (!touchable(c, p)) continue;
        Tap_Sound();
        Selected_Item = i;
        Pulse_Only(Circle_Btn, c, 1);
        BridgeClass::Vibrate(25);
        if (Is_Locked(c)) {
            // The category is kept apart from Selected_Category, which may change before the
            // reward is handled. An ad asked for in Lips still pays out MV_Lips_Use_2.png after
            // the child has moved on to Hair.
            Asked_Category = Selected_Category;
            Ask_Reward();
        } else {
            Apply_Move();
        }
        return;
    }
}

void Makeup_View::Apply_Move() { Apply(Selected_Category, Selected_Item); }

// The one place where the face changes. The range check also catches category 0, the value before
// anything has been chosen, and then nothing happens. Showing the layer matters for eyeshadow,
// blush and earrings, which start hidden.
void Makeup_View::Apply(int category, int item) {
    if (category < 1 || category > kCategories || item < 1 || item > kItems) return;
    Sprite* layer = Face_Layer(category);
    layer->set_visible(true);
    layer->set_texture(Worn_Picture(category, item));
    Vec2 at = In_Layer(layer);
    Tool_Done_Particle(category == Hair ? at + kHairCheer : at);
    // Set by choosing, not by looks: hair already shows item 1 at the start but counts only after
    // a tap or a reward. Applying a category again changes nothing here.
    Applied[size_t(category)] = true;
    View_Done();
}

// Apply calls this after every change, and Done lets the base class hear of it once. The test
// starts at index 1 because index 0 belongs to no category and stays false, which would keep the
// level from ending.
void Makeup_View::View_Done() {
    if (Done) return;
    if (!std::all_of(Applied.begin() + 1, Applied.end(), [](bool a) { return a; })) return;
    Done = true;
    Activity_Base::View_Done();
}

void Makeup_View::update(float) {
    if (Reward_Arrived()) Reward_Unlock_Item();
}

// One reward opens slot 2 in every category; its item goes to the category
// the ad was asked in.
void Makeup_View::Reward_Unlock_Item() {
    // The badge sits on the circle, not on a category, so lifting it once is enough for all eight.
    // Going through Apply lets a rewarded item be the one that completes the level.
    Show_Locked(Circle(kLocked), Reward_Badge, false);
    Apply(Asked_Category, kLocked);
}

void Makeup_View::on_exit() {
    Drop_Reward();
    Activity_Base::on_exit();
}
