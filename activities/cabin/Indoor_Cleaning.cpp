/*
 * Plays a cabin cleaning in eight steps: trash, vacuum, web duster, broken window, mop, seat
 * covers, sewing and the choice of a seat design. Layout tables place the sprites and fill the
 * vectors; kSteps names the tools, hooks and hints for the Activity base. A finished task leads to
 * Tool_Entry_Exit, and Tool_Step then swaps the tools and sets the next hint. The three wiping
 * tools share Wipe, which reads their settings from Wiper rows. The last step goes its own way
 * through Panel_Entry_Exit, Design_Tap and update, which watches for a reward.
 */
#include "activities/cabin/Indoor_Cleaning.h"

#include <algorithm>

#include "activities/cabin/Window_Popup.h"
#include "platform/actions/action.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/progress_bar.h"
#include "screens/Setting_Panel.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using IC = Indoor_Cleaning;

const Activity_Params kParams{
    .direction = 2,
    .bar_x = 620,
    .enter_delay = 0.5f,
    // Step 7 ends through the design panel, never through Tool_Entry_Exit.
    .steps = 8,
    .done = Activity_Params::Done::Done_Button,
    .stn_global = &IC_STN,
    .hand_global = &IC_Hand,
};

// Tools, bin and panel move in this time. The 0.51 s hint delays in Tool_Step are just longer and
// would have to grow with it.
constexpr float kPanelMove = 0.5f;
constexpr float kMirrorX = 350;  // right of this the vacuum turns to face left

// Where the five pieces come to rest in the bin, in bin coordinates.
constexpr Vec2 kBinTarget[IC::kTrash] = {
    {128.11f, 383.38f}, {210.33f, 347.83f}, {263.67f, 378.94f}, {143.67f, 350.05f}, {228.11f, 456.72f}};
// The copies start here and fall to their resting points, whose y lies between 347.83 and 456.72.
constexpr Vec2 kBinStart{225.89f, 623.38f};
// The needle's way along the tear.
constexpr Vec2 kStitch[10] = {{538, 406}, {531, 427}, {552, 417}, {553, 430}, {564, 434},
                              {578, 437}, {577, 452}, {583, 464}, {596, 467}, {601, 472}};
// Ten points need nine moves: Niddle_Action puts the needle on the first, and each round takes it
// to the next.
constexpr int kStitchRounds = 9;

// dx is relative: -1000 takes the vacuum from x 1530 to 530, and 500 takes the bin from -414 to
// 86. The matching tool_out needs the same size with the opposite sign.
Action* tool_in(float dx, float wait = 0) {
    Action* move = make_action<EaseBackOut>(make_action<MoveBy>(kPanelMove, Vec2{dx, 0}));
    // The wait stands before the sound and Show, so the tool stays hidden and silent until the one
    // before it has left.
    if (wait > 0) return seq({delay(wait), sound("Tool_Exit.mp3"), make_action<Show>(), move});
    return seq({sound("Tool_Exit.mp3"), make_action<Show>(), move});
}

Action* tool_out(float dx, std::function<void()> then = nullptr) {
    std::vector<Action*> parts = {sound("Tool_Exit.mp3"),
                                  make_action<EaseBackIn>(make_action<MoveBy>(kPanelMove, Vec2{dx, 0})),
                                  make_action<Hide>()};
    // Comes after Hide, so step 6 can bring the panel in when the needle plate is gone.
    if (then) parts.push_back(call(std::move(then)));
    return seq(parts);
}

}  // namespace

// --- layout ------------------------------------------------------------------

// The cabin in the order it is added; the design panel (Panel_Create) comes
// right after the seat, the dirt interleaved as: stain i, trash i, spot i,
// then web i and cover i.
const Layout_Row<IC> IC::kLayout[] = {
    {.picture = "IC_BG.png", .position = {320, 568}, .bind = &IC::BG},
    {.picture = "IC_Broken_Glass.png", .position = {623, 787}, .scale = Item_Scale, .bind = &IC::Broken_Window},
    {.picture = "IC_Sheet.png", .position = {320, 378}, .scale = Item_Scale, .bind = &IC::Seat},
};

// Vectors fill in row order, so Bin_Trash[k] is the copy of Trash[k], and the hints go through the
// targets in this order. A new target row also needs its constant, such as kSpots, changed,
// because the fill steps are worked out from those.
const Layout_Row<IC> IC::kDirt[] = {
    {.picture = "IC_Stiches_1.png", .position = {459, 561}, .scale = 0.12f, .bind = &IC::Stitches},
    // i = 1
    {.picture = "IC_Floor_Dirt_1.png", .position = {311, 499}, .scale = Item_Scale, .into = &IC::Stain},
    {.picture = "IC_Trash_Object_1.png", .position = {194, 510}, .scale = Item_Scale, .into = &IC::Trash},
    {.picture = "IC_Vaccume_Dirt_1.png", .position = {444, 849}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Spider_Web_1.png", .position = {317, 944}, .scale = Item_Scale, .into = &IC::Web},
    {.picture = "IC_Seat_Cover.png", .position = {188, 629}, .scale = Item_Scale, .into = &IC::Cover},
    // i = 2
    {.picture = "IC_Floor_Dirt_2.png", .position = {326, 322}, .scale = Item_Scale, .into = &IC::Stain},
    {.picture = "IC_Trash_Object_2.png", .position = {245, 206}, .scale = Item_Scale, .into = &IC::Trash},
    {.picture = "IC_Vaccume_Dirt_2.png", .position = {440, 920}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Spider_Web_2.png", .position = {477, 769}, .scale = Item_Scale, .into = &IC::Web},
    {.picture = "IC_Seat_Cover.png", .position = {543, 519}, .scale = Item_Scale, .into = &IC::Cover},
    // i = 3
    {.picture = "IC_Floor_Dirt_3.png", .position = {315, 418}, .scale = Item_Scale, .into = &IC::Stain},
    {.picture = "IC_Trash_Object_3.png", .position = {330, 465}, .scale = Item_Scale, .into = &IC::Trash},
    {.picture = "IC_Vaccume_Dirt_3.png", .position = {211, 782}, .scale = Item_Scale, .into = &IC::Spot},
    // i = 4, 5
    {.picture = "IC_Trash_Object_4.png", .position = {404, 59}, .scale = Item_Scale, .into = &IC::Trash},
    {.picture = "IC_Vaccume_Dirt_4.png", .position = {220, 887}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Trash_Object_5.png", .position = {568, 357}, .scale = Item_Scale, .into = &IC::Trash},
    {.picture = "IC_Vaccume_Dirt_5.png", .position = {455, 566}, .scale = Item_Scale, .into = &IC::Spot},
    // i = 6 to 12: spots only
    {.picture = "IC_Vaccume_Dirt_6.png", .position = {444, 621}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Vaccume_Dirt_7.png", .position = {114, 350}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Vaccume_Dirt_8.png", .position = {41, 569}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Vaccume_Dirt_1.png", .position = {92, 725}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Vaccume_Dirt_1.png", .position = {55, 274}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Vaccume_Dirt_2.png", .position = {581, 271}, .scale = Item_Scale, .into = &IC::Spot},
    {.picture = "IC_Vaccume_Dirt_3.png", .position = {220, 570}, .scale = Item_Scale, .into = &IC::Spot},
    // The bin waits off the left edge; the front draws over the pieces inside.
    {.picture = "IC_Dustbin_Back.png", .position = {-414, 112}, .scale = Item_Scale - 0.15f, .shown = false,
     .bind = &IC::Dustbin},
    {.picture = "IC_Trash_Object_1.png", .parent = &IC::Dustbin, .position = kBinStart, .shown = false, .into = &IC::Bin_Trash},
    {.picture = "IC_Trash_Object_2.png", .parent = &IC::Dustbin, .position = kBinStart, .shown = false, .into = &IC::Bin_Trash},
    {.picture = "IC_Trash_Object_3.png", .parent = &IC::Dustbin, .position = kBinStart, .shown = false, .into = &IC::Bin_Trash},
    {.picture = "IC_Trash_Object_4.png", .parent = &IC::Dustbin, .position = kBinStart, .shown = false, .into = &IC::Bin_Trash},
    {.picture = "IC_Trash_Object_5.png", .parent = &IC::Dustbin, .position = kBinStart, .shown = false, .into = &IC::Bin_Trash},
    {.picture = "IC_Dustbin_Up.png", .parent = &IC::Dustbin, .centred = true},
};

// The tools wait off the right edge. Added after the progress bar, so they
// draw over it.
const Layout_Row<IC> IC::kTools[] = {
    {.picture = "IC_Vaccume_Dirt_Remover.png", .position = {1530, 150}, .scale = Item_Scale, .anchor = {0.08f, 0.88f},
     .shown = false, .bind = &IC::Vacuum},
    {.picture = "IC_Web_Duster.png", .position = {1570, 270}, .scale = Item_Scale, .shown = false, .bind = &IC::Duster},
    {.picture = "IC_Mob_Tool.png", .position = {1570, 350}, .scale = Item_Scale, .anchor = {0.5f, 1.0f}, .shown = false,
     .bind = &IC::Mop},
    {.picture = "IC_Niddle_Plate.png", .position = {1480, 140}, .scale = Item_Scale, .shown = false,
     .bind = &IC::Needle_Plate},
};

// Five design circles, scale 0 and hidden until the panel is in; circle 2
// is the locked one.
const Layout_Row<IC> IC::kPanel[] = {
    {.picture = "IC_Panel.png", .z = 1, .position = {320, -417}, .scale = Item_Scale, .shown = false, .bind = &IC::Panel},
    {.picture = "IC_Circle.png", .parent = &IC::Panel, .position = {475, 130}, .scale = 0, .shown = false, .into = &IC::Circle},
    {.picture = "IC_Circle.png", .parent = &IC::Panel, .position = {680, 130}, .scale = 0, .shown = false, .into = &IC::Circle},
    {.picture = "IC_Circle.png", .parent = &IC::Panel, .position = {885, 130}, .scale = 0, .shown = false, .into = &IC::Circle},
    {.picture = "IC_Circle.png", .parent = &IC::Panel, .position = {1090, 130}, .scale = 0, .shown = false, .into = &IC::Circle},
    {.picture = "IC_Circle.png", .parent = &IC::Panel, .position = {1295, 130}, .scale = 0, .shown = false, .into = &IC::Circle},
};

// --- steps -------------------------------------------------------------------

const Step_Row<IC> IC::kSteps[] = {
    {.step = 0, .holder_at = &IC::Trash_At, .holders = IC::kTrash, .picked = &IC::Selected_Trash,
     .drag = &IC::Dustbin_Action, .tool_hint = Arrow_At(&IC::First_Trash, {0, 100}),
     .tap_hint = Arrow_At(&IC::Dustbin, {0, 120})},
    {.step = 1, .holder = &IC::Vacuum, .picture = "IC_Vaccume_Dirt_Remover.png", .anchor = {0.08f, 0.88f},
     .on_pick = &IC::Vacuum_Picked, .drag = &IC::Vacuum_Drag, .tool_hint = Arrow_At(&IC::Vacuum, {0, 180}),
     .tap_hint = Arrow_At(&IC::First_Spot, {0, 100})},
    {.step = 2, .holder = &IC::Duster, .picture = "IC_Web_Duster_1.png", .anchor = {0.5f, 0.5f},
     .on_pick = &IC::Duster_Picked, .drag = &IC::Webduster_Action, .tool_hint = Arrow_At(&IC::Duster, {0, 160}),
     .tap_hint = Arrow_At(&IC::First_Web, {0, 100})},
    {.step = 3, .tool_hint = Own_Hint(&IC::Window_Hint), .put_back = false, .hit = &IC::Window_Tap},
    {.step = 4, .holder = &IC::Mop, .picture = "IC_Mob_Tool.png", .anchor = {0.5f, 1.0f}, .on_pick = &IC::Mop_Picked,
     .drag = &IC::Mob_Action, .tool_hint = Own_Hint(&IC::Mop_Hint), .tap_hint = Arrow_At(&IC::First_Stain, {0, 100})},
    {.step = 5, .tool_hint = Arrow_At(&IC::First_Cover, {0, 60}), .put_back = false, .hit = &IC::Cover_Tap},
    {.step = 6, .holder = &IC::Needle_Plate, .picture = "IC_Niddle.png", .on_pick = &IC::Needle_Picked,
     .drag = &IC::Niddle_Action, .tool_hint = Arrow_At(&IC::Needle_Plate, {0, 50}),
     .tap_hint = Arrow_At(&IC::Stitches, {0, 80}), .hit = &IC::Needle_Tap},
    {.step = 7, .put_back = false, .hit = &IC::Design_Tap},
};

// The wiping tools: which targets, how they fade and raise the fill.
struct IC::Wiper {
    // Holds the sound with its period, what one pass takes in opacity and adds in fill, and the
    // wait before the next step.
    Work_Row<IC> work;
    // Pointers to members let a static row serve any scene object; Wipe applies them to its own.
    std::vector<Sprite*> IC::*targets;
    int IC::*count;
    // Each tool cleans with one part of its picture, so each brings its own hit test.
    bool (IC::*hits)(const Sprite*) const;
    ParticleSystem* IC::*with_sound;  // restarts with each sound, or none
};

// Twelve spots at 15 a pass take 12 x 17 = 204 passes of about 0.49 percent each.
const IC::Wiper IC::kVacuum{{.sound = "Vaccume_Sfx.mp3", .period = 2.06f, .opacity_step = 15,
                             .fill_step = IC::Progress_CNT(IC::kSpots, 15), .next_delay = 0.2f},
                            &IC::Spot, &IC::Vacuum_Count, &IC::Vacuum_Hits, nullptr};
// Two webs at 5 a pass take 2 x 51 = 102 passes of about 0.98 percent each.
const IC::Wiper IC::kDuster{{.sound = "New_towel.mp3", .period = 0.4f, .opacity_step = 5,
                             .fill_step = IC::Progress_CNT(IC::kWebs, 5), .next_delay = 0.2f},
                            &IC::Web, &IC::Web_Count, &IC::Duster_Hits, nullptr};
// Three stains at 5 a pass take 153 passes of about 0.65 percent each. The mop is the one tool
// here whose emitter restarts together with its sound.
const IC::Wiper IC::kMop{{.sound = "New_towel.mp3", .period = 0.8f, .opacity_step = 5,
                          .fill_step = IC::Progress_CNT(IC::kStains, 5), .next_delay = 0.2f},
                         &IC::Stain, &IC::Stain_Count, &IC::Mop_Hits, &IC::Mop_Bubbles};

// --- creation ----------------------------------------------------------------

Indoor_Cleaning::Indoor_Cleaning() : Activity(kParams, kSteps) {}

Indoor_Cleaning* Indoor_Cleaning::create() { return make_node<Indoor_Cleaning>(); }

Scene* Indoor_Cleaning::createScene() { return Scene_With<Indoor_Cleaning>(); }

bool Indoor_Cleaning::init() {
    if (!Activity::init()) return false;
    // Turns on update, which looks for a reward on each frame.
    schedule_update();
    return true;
}

void Indoor_Cleaning::on_exit() {
    // A reward asked for in Design_Tap may still be pending when the scene is left.
    Drop_Reward();
    Activity::on_exit();
}

void Indoor_Cleaning::Build_Scene() {
    Popup = Window_Popup::create();
    WP = Popup;
    // At z 2 the popup stands above the design panel, which has z 1.
    add_child(Popup, 2);
    Lay_Out<IC>(*this, kLayout);
    Panel_Create();
    Lay_Out<IC>(*this, kDirt);
    // The webs breathe without end: one second to 0.55 by 0.65, one second back to 0.6 by 0.6.
    // Duster_Hits tests their bounding boxes, which change a little with it.
    for (Sprite* w : Web)
        w->run_action(make_action<Repeat>(
            seq({make_action<ScaleTo>(1.0, 0.55f, 0.65f), make_action<ScaleTo>(1.0, 0.6f, 0.6f)}), Node::repeat_forever));
    // A cover lies crooked until Cover_Tap turns it back to 0.
    for (Sprite* c : Cover) c->set_rotation(10);
}

void Indoor_Cleaning::Tool_Ready() {
    Lay_Out<IC>(*this, kTools);
    struct Dust {
        const char* file;
        Vec2 position;
        int z;
        float rotation;
        ParticleSystem* IC::*bind;
    };
    // Positions are in the tool's own coordinates. The three emitters hang on the one Tool sprite,
    // whatever picture it wears, so one left running would go on under the next tool; Tool_End
    // stops them together.
    static const Dust kDust[] = {
        {"Web_Dust_Particle.plist", {103, 550}, -1, 0, &IC::Web_Dust},
        {"Vaccume_Particle.plist", {130, 1661}, -1, -30, &IC::Vacuum_Dust},
        {"Mob_Particle.plist", {128, 30}, 0, 0, &IC::Mop_Bubbles},
    };
    for (const Dust& d : kDust) {
        ParticleSystem* p = ParticleSystem::create(d.file);
        p->set_position(d.position);
        p->set_rotation(d.rotation);
        // Stays quiet until a pick or a stroke calls reset_system.
        p->stop_system();
        Tool->add_child(p, d.z);
        this->*d.bind = p;
    }
    Mop_Bubbles->set_position_type(ParticleSystem::PositionType::Grouped);
}

void Indoor_Cleaning::Panel_Create() {
    Lay_Out<IC>(*this, kPanel);
    // The thumbs are children of the circles, so they grow with them from scale 0.
    for (int i = 1; i <= kDesigns; ++i) put(circle(i), numbered("IC_Seat_Thumb_%d.png", i), middle(circle(i)));
    Sprite* locked = circle(kLockedDesign);
    // Put on after the thumb so that it draws over it, and kept in a member because
    // Design_Unlocked needs it again.
    Badge = put(locked, "Reward_Ad.png", middle(locked));
    Show_Locked(locked, Badge, true);
}

// Gives the percentage that one pass adds, so that the bar is full when the last target is clean.
// step must not be 0 and should divide 255 evenly, as 5 and 15 do: with 20, two targets would take
// 26 passes while this division gives 25.
float Indoor_Cleaning::Progress_CNT(int items, int step) {
    // The passes it takes, in whole numbers; the share of one, in float.
    int passes = items * 255 / step;
    return 100.0f / float(passes);
}

// Answers 0 as long as there is no bar.
float Indoor_Cleaning::fill_percent() const { return Progress_Fill ? Progress_Fill->percentage() : 0; }

bool Indoor_Cleaning::design_locked() const { return Is_Locked(circle(kLockedDesign)); }

// --- entries and exits -------------------------------------------------------

void Indoor_Cleaning::Tool_Step(int step) {
    auto hint_after = [this](float s) { schedule_once([this](float) { Tool_Indication(); }, s, "Tool_Indication"); };
    switch (step) {
        // The argument is the step that has just ended, with -1 for the start of the scene.
        case -1:
            Dustbin->run_action(tool_in(500));
            hint_after(0.51f);
            break;
        case 0:
            Dustbin->run_action(tool_out(-500));
            // The vacuum waits half a second for the bin to leave and needs another half to
            // arrive, so the hint follows at 1.1 s.
            Vacuum->run_action(tool_in(-1000, 0.5f));
            hint_after(1.1f);
            break;
        case 1: Commom_Tool_Done(Vacuum, Duster); break;
        case 2:
            // No tool comes in, since the next step is a tap on the window.
            Duster->run_action(tool_out(1000));
            hint_after(0.51f);
            break;
        case 3:
            Mop->run_action(tool_in(-1000));
            hint_after(0.51f);
            break;
        case 4:
            Mop->run_action(tool_out(1000));
            // The covers are in the scene already, so the hint need not wait until the mop has
            // gone.
            hint_after(0.1f);
            break;
        case 5:
            Needle_Plate->run_action(tool_in(-1000));
            hint_after(0.51f);
            break;
        // Sets no hint timer: the panel follows the plate, and the circles open themselves to taps
        // through their tags.
        case 6: Needle_Plate->run_action(tool_out(1000, [this] { Panel_Entry_Exit(-1); })); break;
        default: break;
    }
}

// -1 brings the panel in, any other value takes it out. Both ways are 500 long, between y -417 and
// 83.
void Indoor_Cleaning::Panel_Entry_Exit(int direction) {
    if (direction != -1) {
        play("PanelOut.mp3");
        Panel->run_action(
            seq({make_action<EaseBackIn>(make_action<MoveBy>(kPanelMove, Vec2{0, -500})), make_action<Hide>()}));
        return;
    }
    play("PanelIn.mp3");
    Panel->set_visible(true);
    Panel->run_action(seq({
        make_action<EaseBackOut>(make_action<MoveBy>(kPanelMove, Vec2{0, 500})),
        call([this] {
            // Runs when the panel has arrived. The circles then pop up together, in 0.3 s.
            for (Sprite* c : Circle) {
                // Tag 1 once popped in: from then on the circle takes taps,
                // pulsing or not.
                c->set_visible(true);
                std::vector<Action*> pop = {make_action<EaseBackOut>(make_action<ScaleTo>(0.3, 1.0f)),
                                            call([c] { c->set_tag(1); })};
                // The first circle goes on to pulse. That must wait for the end of the pop, since
                // both change its scale.
                if (c == Circle.front()) pop.push_back(call([c] { Scale_In_out(c, 0, -1); }));
                c->run_action(seq(pop));
            }
        }),
    }));
}

// --- picks -------------------------------------------------------------------

Sprite* Indoor_Cleaning::First_Trash() const {
    // Trash that is still visible has not been thrown away; null means that none is left.
    for (Sprite* t : Trash)
        if (t->visible()) return t;
    return nullptr;
}

// Dirty means an opacity above 0, the same test by which Wipe skips targets, so hint and tool
// agree on what is left.
static Sprite* first_dirty(const std::vector<Sprite*>& v) {
    for (Sprite* s : v)
        if (s->opacity() > 0) return s;
    return nullptr;
}

Sprite* Indoor_Cleaning::First_Spot() const { return first_dirty(Spot); }
Sprite* Indoor_Cleaning::First_Web() const { return first_dirty(Web); }
Sprite* Indoor_Cleaning::First_Stain() const { return first_dirty(Stain); }

Sprite* Indoor_Cleaning::First_Cover() const {
    // Tag -1 marks a cover that is still crooked.
    for (Sprite* c : Cover)
        if (c->tag() == -1) return c;
    return nullptr;
}

void Indoor_Cleaning::Bar_On_First_Pick(Sprite* holder) {
    // Each holder keeps its own tag, so the bar enters once per tool. Picking the same tool up
    // again must not repeat the call, because Wipe uses it to take the bar away.
    if (holder->tag() != -1) return;
    holder->set_tag(1);
    Progress_Entry_Exit();
}

void Indoor_Cleaning::Vacuum_Picked() {
    // The moves of 7 up and 7 down cancel out, so the shaking adds no drift to the drag.
    Tool->run_action(make_action<RepeatForever>(
        seq({make_action<MoveBy>(0.05, Vec2{0, 7}), make_action<MoveBy>(0.05, Vec2{0, -7})})));
    Vacuum_Dust->reset_system();
    Bar_On_First_Pick(Vacuum);
}

void Indoor_Cleaning::Duster_Picked() {
    Frame_Animation_WO_SOUND(Tool, 0, 1, 2, "IC_Web_Duster_", -1, 0.15f);
    Bar_On_First_Pick(Duster);
}

void Indoor_Cleaning::Mop_Picked() {
    Tool->run_action(make_action<RepeatForever>(
        seq({make_action<RotateTo>(0.5, 3.0f), make_action<RotateTo>(0.5, -3.0f)})));
    Mop_Bubbles->reset_system();
    Bar_On_First_Pick(Mop);
}

void Indoor_Cleaning::Needle_Picked() {
    // The needle leaves the plate; the plate itself stays.
    Needle_Plate->set_texture("IC_WO_Niddle_Plate.png");
    // Tool_End puts the picture with the needle back, 0.2 s after the tool is let go.
    Needle_Plate->set_visible(true);
}

void Indoor_Cleaning::Needle_Tap() {
    // A sewn seat keeps the needle's tag at 1: the plate cannot be picked again.
    if (Tool->tag() != -1) return;
    // Without a row for the current step there is nothing to pick up.
    if (const Row* r = Current_Row()) Pick_Up(*r);
}

void Indoor_Cleaning::Tool_End() {
    // Stopping all three saves asking which tool was in hand.
    for (ParticleSystem* p : {Web_Dust, Vacuum_Dust, Mop_Bubbles}) p->stop_system();
    // Asked before the base ends the drag, because it is about the drag that is ending. After
    // another tool than the needle, the delayed call sets the picture that the plate already has.
    bool returns = Tool_End_Holder().node != nullptr;
    Activity::Tool_End();
    if (returns)
        Needle_Plate->run_action(
            seq({delay(0.2), call([this] { Needle_Plate->set_texture("IC_Niddle_Plate.png"); })}));
}

// --- step 0: trash -----------------------------------------------------------

void Indoor_Cleaning::Dustbin_Action() {
    Rect bin = Dustbin->bounding_box();
    // The bin's top strip, as wide as its right edge's x.
    Rect mouth{bin.min_x(), bin.max_y() - 100, bin.max_x(), 100};
    if (!Tool->bounding_box().intersects(mouth)) return;
    Reset_Began();
    // The dragged piece vanishes and its copy inside the bin takes over, so that it falls behind
    // the bin's front.
    Tool->set_visible(false);
    play("Tool_Exit.mp3");
    // Counts from 1. The clamp keeps the index valid for both Bin_Trash and kBinTarget.
    int k = std::clamp(Selected_Trash, 1, kTrash);
    Sprite* copy = Bin_Trash[size_t(k - 1)];
    // In_Layer turns the copy's place in the bin into a layer position. It is read before the fall
    // starts, so the burst appears where the copy enters.
    Particle(this, In_Layer(copy) - Vec2{0, 70}, 0.1f, false, 2);
    copy->set_visible(true);
    copy->run_action(spawn({make_action<RotateBy>(0.5, 360), make_action<MoveTo>(0.5, kBinTarget[k - 1])}));
    ++Trash_Count;
    BridgeClass::Vibrate(25);
    // Up to the fourth piece the hint just moves on to the next one.
    if (Trash_Count < kTrash) {
        Tool_Indication();
        return;
    }
    Appriciation();
    // Half a second lets the last copy land before Tool_Step sends the bin away.
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit");
}

// --- steps 1, 2, 4: wiping -----------------------------------------------------

bool Indoor_Cleaning::Vacuum_Hits(const Sprite* target) const {
    Rect tool = Tool->bounding_box(), dirt = target->bounding_box();
    // Only the side of the nozzle that faces the dirt cleans.
    Rect facing_right{tool.min_x() + 20, tool.max_y() - 95, 50, 95};
    // For a tool box from x 300 to 600 the strips cover 320 to 370 when it faces right and 520 to
    // 570 when it faces left, both in the top 95.
    Rect facing_left{tool.max_x() - 80, tool.max_y() - 95, 50, 95};
    // Vacuum_Drag sets scale_x to exactly one of these two values before the test, so comparing
    // floats for equality works here.
    return (facing_right.intersects(dirt) && Tool->scale_x() == Item_Scale) ||
           (facing_left.intersects(dirt) && Tool->scale_x() == -Item_Scale);
}

bool Indoor_Cleaning::Duster_Hits(const Sprite* target) const {
    Rect tool = Tool->bounding_box();
    // The duster's head: a square of 50, from 70 to 20 below the top edge.
    return Rect{tool.mid_x() - 25, tool.max_y() - 70, 50, 50}.intersects(target->bounding_box());
}

bool Indoor_Cleaning::Mop_Hits(const Sprite* target) const {
    Rect tool = Tool->bounding_box();
    // The foot of the mop: a strip 50 wide and 35 high along the bottom edge.
    return Rect{tool.mid_x() - 25, tool.min_y(), 50, 35}.intersects(target->bounding_box());
}

// Makes one pass with the tool in hand and wears down at most one target. The result tells the
// caller whether the pass was dropped because the bar is still moving, missed, or hit.
Indoor_Cleaning::Pass Indoor_Cleaning::Wipe(const Wiper& w) {
    // One pass per finished fill step.
    if (Fill_Moving()) return Pass::Dropped;
    const std::vector<Sprite*>& targets = this->*w.targets;
    int& count = this->*w.count;
    Pass pass = Pass::Missed;
    for (Sprite* t : targets) {
        // Clean targets are skipped, so a tool held over two overlapping ones works through them
        // in table order.
        if (t->opacity() == 0 || !(this->*w.hits)(t)) continue;
        Hand->HideArrow1();
        // Read ahead of Sound_Timer, since the state before that call decides whether the emitter
        // restarts with a new sound.
        bool sounds = BG->number_of_running_actions() == 0;
        Sound_Timer(w.work.sound, w.work.period);
        if (sounds && w.with_sound) (this->*w.with_sound)->reset_system();
        // A stain takes 51 passes of 5, a spot 17 of 15. The max stops the unsigned byte from
        // wrapping round.
        t->set_opacity(uint8_t(std::max(0, int(t->opacity()) - w.work.opacity_step)));
        Raise_Fill(w.work.fill_step);
        if (t->opacity() == 0) {
            BridgeClass::Vibrate(25);
            Particle(this, t->position(), 0.1f, false, 2);
            Tap_Indication();
            // Counts each target once, because at opacity 0 it is skipped from now on.
            ++count;
        }
        pass = Pass::Hit;
        break;
    }
    // Holds in the very pass that cleans the last target, so the step ends without another drag.
    if (count == int(targets.size())) {
        Appriciation();
        Reset_Began();
        // Takes out the bar that Bar_On_First_Pick brought in, before the drag is ended and the
        // next step is scheduled.
        Progress_Entry_Exit();
        Tool_End();
        schedule_once([this](float) { Tool_Entry_Exit(); }, w.work.next_delay, "Tool_Entry_Exit");
    }
    return pass;
}

void Indoor_Cleaning::Vacuum_Drag() {
    // Mirrors the tool before the test, because Vacuum_Hits chooses its strip by the sign of the
    // scale. At exactly 350 it already faces left.
    Tool->set_scale_x(Tool->position().x >= kMirrorX ? -Item_Scale : Item_Scale);
    Vaccume_Action();
}

void Indoor_Cleaning::Vaccume_Action() { Wipe(kVacuum); }

void Indoor_Cleaning::Webduster_Action() {
    Pass p = Wipe(kDuster);
    // A dropped pass falls through both tests, so the dust keeps going while the bar catches up
    // and stops when the duster is off the webs.
    if (p == Pass::Hit && !Web_Dust->is_active()) Web_Dust->reset_system();
    if (p == Pass::Missed) Web_Dust->stop_system();
}

void Indoor_Cleaning::Mob_Action() { Wipe(kMop); }

// --- step 3: the window ------------------------------------------------------

void Indoor_Cleaning::Window_Hint() {
    Hand->HideAll();
    // The window stands near the right edge at x 623, so the arrow goes to its left, at x 513.
    Hand->Arrow1Indi(Broken_Window->position() + Vec2{-110, 0}, 0, 0.6f, 90, -1, true);
}

void Indoor_Cleaning::Window_Tap() {
    if (Broken_Window->tag() != -1 || !touchable(Broken_Window, Touch_Point)) return;
    Tap_Sound();
    // Set at once, so that taps during the half-second delay do not open the popup again.
    Broken_Window->set_tag(1);
    Broken_Window->run_action(seq({delay(0.5), call([this] {
                                       Popup->Open_Window();
                                       // An interval of 0 runs the check on each frame until
                                       // Check_Window sees the popup finished and unschedules it.
                                       schedule([this](float) { Check_Window(); }, 0, Node::repeat_forever, 0,
                                                "Check_Window");
                                   })}));
}

void Indoor_Cleaning::Check_Window() {
    if (!Done_Popup) return;
    // Flag and timer are both cleared before the step moves on, so one finished popup counts once.
    Done_Popup = false;
    unschedule("Check_Window");
    Broken_Window->set_texture("IC_Full_Glass.png");
    Tool_Done_Particle(Broken_Window->position());
    Tool_Entry_Exit();
}

// --- steps 4 to 6 ------------------------------------------------------------

void Indoor_Cleaning::Mop_Hint() {
    Hand->HideAll();
    // The mop is anchored at its top end, so the arrow is set 200 down along it: with the mop at
    // (570, 350) it stands at (490, 150).
    Hand->Arrow1Indi(Mop->position() + Vec2{-80, -200}, 0, 0.6f, 90, -1, true);
}

void Indoor_Cleaning::Cover_Tap() {
    for (Sprite* c : Cover) {
        // Covers already straightened are skipped and cannot be counted twice.
        if (c->tag() != -1 || !c->bounding_box().contains(Touch_Point)) continue;
        Tap_Sound();
        c->set_tag(1);
        c->run_action(make_action<RotateTo>(0.1, 0.0f));
        Tool_Done_Particle(c->position());
        // The last cover ends the step; before that the hint goes to the next crooked one.
        if (++Cover_Count == kCovers)
            Tool_Entry_Exit();
        else
            Tool_Indication();
        return;
    }
}

void Indoor_Cleaning::Niddle_Action() {
    if (!Tool->bounding_box().intersects(Stitches->bounding_box())) return;
    // From here Needle_Tap refuses another pick, during the sewing as well as after it.
    Tool->set_tag(1);
    Reset_Began();
    Stitch_Count = 1;
    Tool->set_position(kStitch[0]);
    // A round lasts 0.1 + 0.1 + 0.2 = 0.4 s, so the nine take 3.6 s. The turn of 10 degrees is
    // undone within the round, so the needle keeps its angle.
    Action* stitch = seq({call([this] { Stitch_Step(); }), make_action<RotateBy>(0.1, 10),
                          call([this] { Stitch_Tick(); }), make_action<RotateBy>(0.1, -10), delay(0.2)});
    Tool->run_action(seq({make_action<Repeat>(stitch, kStitchRounds), call([this] { Sewing_Done(); })}));
}

void Indoor_Cleaning::Stitch_Step() {
    // Counts up first: round one goes from 1 to 2 and uses kStitch[1], round nine uses kStitch[9].
    // The min keeps the index inside the array.
    Stitch_Count = std::min(Stitch_Count + 1, int(std::size(kStitch)));
    Tool->set_position(kStitch[Stitch_Count - 1]);
}

void Indoor_Cleaning::Stitch_Tick() {
    play("nIDDLETick.mp3");
    // Follows the count that Stitch_Step has just raised: round one shows picture 3, round nine
    // picture 11.
    Stitches->set_texture(numbered("IC_Stiches_%d.png", Stitch_Count + 1));
}

void Indoor_Cleaning::Sewing_Done() {
    // The fade lasts as long as the timer below, so the stitches are gone when the step changes.
    Stitches->run_action(make_action<FadeOut>(0.2));
    Tool_Done_Particle(Stitches->position());
    Tool_End();
    schedule_once([this](float) { Tool_Entry_Exit(); }, 0.2f, "Tool_Entry_Exit");
}

// --- step 7: the seat design -----------------------------------------------------

void Indoor_Cleaning::Design_Tap() {
    // The circles are children of the panel, so the touch goes through world space into panel
    // coordinates before it is compared.
    Vec2 p = Panel->convert_to_node_space(convert_to_world_space(Touch_Point));
    for (int i = 1; i <= kDesigns; ++i) {
        Sprite* c = circle(i);
        // A circle gets tag 1 at the end of its pop, so taps on one still growing are ignored.
        if (c->tag() != 1 || !c->visible() || !c->bounding_box().contains(p)) continue;
        Tap_Sound();
        // Stored for a locked design too, because Design_Unlocked needs it to dress the seat.
        Selected_Design = i;
        for (Sprite* other : Circle) {
            // Ends the old pulse and any pop still running. A stopped pop also loses the call that
            // would have set its tag, which is why scale and tag are set by hand.
            other->stop_all_actions();
            other->set_scale(1.0f);
            other->set_tag(1);
        }
        // The covers are sprites of their own and would lie over the new seat picture.
        for (Sprite* s : Cover) s->set_visible(false);
        Scale_In_out(c, 0, -1);
        // A locked design leaves the seat as it is until update sees the reward arrive.
        if (Is_Locked(c)) {
            Ask_Reward();
        } else {
            Tool_Done_Particle({320, 568});
            Seat->set_texture(numbered("IC_Seat_Use_%d.png", i));
        }
        // The first tap on a circle, locked or not, schedules View_Done. The panel's tag keeps
        // later taps from doing it again, though they can still change the design.
        if (Panel->tag() == -1) {
            Panel->set_tag(1);
            schedule_once([this](float) { View_Done(); }, 2.0f, "View_Done");
        }
        return;
    }
}

void Indoor_Cleaning::update(float) {
    if (Reward_Arrived()) Design_Unlocked();
}

void Indoor_Cleaning::Design_Unlocked() {
    // If the locked design was tapped and then design 3, the lock goes but the seat gets picture
    // 3.
    Show_Locked(circle(kLockedDesign), Badge, false);
    Tool_Done_Particle({320, 568});
    // The design tapped last, which need not be the locked one any more.
    if (Selected_Design >= 1) Seat->set_texture(numbered("IC_Seat_Use_%d.png", Selected_Design));
}
