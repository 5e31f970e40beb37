/*
 * Runs a close-up puzzle in which the child drags three broken pieces of glass to a plate and then
 * drags a new pane into the window. Open_Window brings the container in and shatters the glass;
 * from there touches drive everything. Stage says which half is running, and Is_Busy is set while
 * something is being carried. One Tool sprite stands in for whichever item is held, so the item
 * itself is hidden and shown again if the drag fails. When the pane is in, View_Done closes the
 * container and raises Done_Popup.
 */
#include "activities/cabin/Window_Popup.h"

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/events.h"
#include "platform/scene/particle_system.h"
#include "shell/BridgeClass.h"
#include "shell/Effects.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"

using namespace vl;
using namespace kit;

namespace {

using W = Window_Popup;

// Our layers stand at their centre, so the open place of the container is
// the middle of the screen; closed, it waits far out of sight.
constexpr Vec2 kOpen{320, 568};
constexpr Vec2 kFar{100000000, 100000000};
constexpr Vec2 kWindowCentre{320, 568};
// Where the new pane fits: the frame's opening, in popup coordinates.
const Rect kWindowOpening{154, 451, 309, 306};
// Arrow targets for pieces 1, 2, 3.
constexpr Vec2 kHintPoint[W::kPieces] = {{273, 410}, {240, 581}, {421, 731}};

// The move is relative, so entries and exits must come in pairs of equal size. The plate starts at
// y -410, +500 brings it to 90, and -500 takes it back to -410.
Action* plate_move(float dy, bool in) {
    Action* m = make_action<MoveBy>(0.5, Vec2{0, dy});
    if (in) return make_action<EaseBackOut>(m);
    return make_action<EaseBackIn>(m);
}

}  // namespace

// On the container, which the popup adds right after the black screen.
const Layout_Row<W> W::kLayout[] = {
    {.picture = "IC_W_Popup.png", .parent = &W::Container, .position = {320, 568}, .scale = Item_Scale, .bind = &W::Frame},
    {.picture = "IC_W_Use_Glass_1.png", .parent = &W::Container, .position = {320, 568}, .scale = Item_Scale, .into = &W::Piece},
    {.picture = "IC_W_Use_Glass_2.png", .parent = &W::Container, .position = {319, 634}, .scale = Item_Scale, .into = &W::Piece},
    {.picture = "IC_W_Use_Glass_3.png", .parent = &W::Container, .position = {320, 568}, .scale = Item_Scale, .into = &W::Piece},
    {.picture = "IC_W_Use_Glass_4.png", .parent = &W::Container, .position = {320, 568}, .scale = Item_Scale, .shown = false, .bind = &W::New_Pane},
    {.picture = "IC_W_Use_Glass_4.png", .parent = &W::Container, .position = {320, 568}, .scale = Item_Scale, .bind = &W::Whole_Pane},
    {.picture = "IC_W_Plate.png", .parent = &W::Container, .position = {320, -410}, .shown = false, .bind = &W::Plate},
    {.picture = "IC_W_Thumb_Glass_1.png", .parent = &W::Plate, .position = {146.5f, 93.5f}, .scale = Item_Scale, .shown = false, .into = &W::Thumb},
    {.picture = "IC_W_Thumb_Glass_2.png", .parent = &W::Plate, .position = {130.5f, 79.5f}, .scale = Item_Scale, .shown = false, .into = &W::Thumb},
    {.picture = "IC_W_Thumb_Glass_3.png", .parent = &W::Plate, .position = {137.5f, 86.5f}, .scale = Item_Scale, .shown = false, .into = &W::Thumb},
    {.picture = "IC_W_Thumb_Glass_4.png", .parent = &W::Plate, .position = {137.5f, 86.5f}, .scale = Item_Scale, .shown = false, .into = &W::Thumb},
};

Window_Popup* Window_Popup::create() { return make_node<Window_Popup>(); }

Scene* Window_Popup::createScene() { return Scene_With<Window_Popup>(); }

Window_Popup::~Window_Popup() {
    // Each global is cleared only if it still points to this popup or its hand, so a popup created
    // before this one is destroyed keeps its own values.
    if (WP == this) WP = nullptr;
    if (IC_W_Hand == Hand) IC_W_Hand = nullptr;
}

bool Window_Popup::init() {
    if (!Layer::init()) return false;
    Stage = 1;
    // Done_Popup outlives the popup, so a value left by an earlier run has to be reset here.
    Done_Popup = false;
    Hand = Hand_Indication::create();
    IC_W_Hand = Hand;
    add_child(Hand, 2);
    Black = put(this, "Black_Screen.png", {320, 568}, 0, 2.0f);
    Black->set_opacity(0);
    Container = Sprite::create();
    // With the layer's size and a centred anchor, the open container at scale 1 lines up with the
    // popup. That is why Plate->position() and the pieces' positions can be used directly as popup
    // points.
    Container->set_content_size(content_size());
    Container->set_anchor_point({0.5f, 0.5f});
    Container->set_position(kFar);
    Container->set_scale(0.5f);
    Container->set_visible(false);
    add_child(Container);
    // The rows name Container as their parent, so it has to exist by now.
    Lay_Out<W>(*this, kLayout);
    Glass_Particles = ParticleSystem::create("Glass_Broken_Particle.plist");
    Glass_Particles->set_position(320, 568);
    // Keeps the burst quiet until Shatter restarts the system.
    Glass_Particles->stop_system();
    add_child(Glass_Particles);
    Tool = Sprite::create();
    Tool->set_scale(Item_Scale);
    // Anchored at the middle of its lower edge, so a held item shows above the finger rather than
    // under it.
    Tool->set_anchor_point({0.5f, 0.0f});
    add_child(Tool, 2);

    auto* listener = TouchListenerOne::create();
    listener->on_began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->on_moved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->on_ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A cancelled touch ends like a lifted finger; otherwise a held item would stay in hand with
    // Is_Busy set.
    listener->on_cancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::instance().events().add_with_scene_graph_priority(listener, this);
    return true;
}

void Window_Popup::Open_Window() {
    Black->set_tag(1);
    Black->run_action(make_action<FadeIn>(0.3));
    play("PanelIn.mp3");
    // The container grows in 0.2 s and the glass breaks at about 0.7 s. The last 0.5 s delay only
    // keeps the container's action running, and onTouchBegan ignores touches during that time, so
    // nothing can be picked up while the plate is still sliding in.
    Container->run_action(seq({
        spawn({make_action<Show>(), make_action<Place>(kOpen),
               make_action<EaseBackIn>(make_action<ScaleTo>(0.2, 1.0f))}),
        delay(0.5),
        call([this] { Shatter(); }),
        delay(0.5),
    }));
}

void Window_Popup::Shatter() {
    BridgeClass::Vibrate(25);
    Glass_Particles->reset_system();
    play("Glass_Broken.mp3");
    // The whole pane is laid out after the pieces and covers them, so fading it out reveals them.
    Whole_Pane->run_action(make_action<FadeOut>(0.2));
    for (int k = 1; k <= kPieces; ++k) {
        Action* wobble = seq({make_action<ScaleTo>(0.5, Item_Scale - 0.02f, Item_Scale + 0.02f),
                              make_action<ScaleTo>(0.5, Item_Scale + 0.02f, Item_Scale - 0.02f)});
        // Pieces 1, 2 and 3 start to wobble after 0.2, 0.4 and 0.6 s and never stop by themselves,
        // so a piece's running actions can't serve as a busy test.
        piece(k)->run_action(seq({delay(0.2 * k), make_action<Repeat>(wobble, Node::repeat_forever)}));
    }
    Plate->run_action(seq({sound("Tool_Exit.mp3"), make_action<Show>(), plate_move(500, true)}));
    // Fires just after the plate's 0.5 s entry.
    schedule_once([this](float) { Tool_Indication(); }, 0.6f, "Tool_Indication");
}

// Gives the lowest-numbered piece still in the window, or 0 when none is visible. With 1 and 2
// collected it gives 3, and the arrow then uses kHintPoint[2], {421, 731}.
int Window_Popup::First_Piece() const {
    for (int i = 1; i <= kPieces; ++i)
        if (piece(i)->visible()) return i;
    return 0;
}

// Points at what to pick up next: a remaining piece in stage 1, the new pane on the plate in stage
// 2. With the plate at rest at y 90, the second arrow stands at {320, 160}.
void Window_Popup::Tool_Indication() {
    if (!opened()) return;
    Hand->HideAll();
    Vec2 at;
    if (Stage == 1) {
        int i = First_Piece();
        if (i == 0) return;
        at = kHintPoint[i - 1];
    } else {
        at = Plate->position() + Vec2{0, 70};
    }
    Hand->Arrow1Indi(at, 0, 0.8f, 180, -1, false);
}

// The counterpart of Tool_Indication, pointing at where the held item belongs: the plate in stage
// 1, the window in stage 2.
void Window_Popup::Tap_Indication() {
    if (!opened()) return;
    Hand->HideAll();
    Vec2 at = Stage == 1 ? Plate->position() + Vec2{0, 70} : kWindowCentre;
    Hand->Arrow1Indi(at, 0, 0.8f, 180, -1, false);
}

bool Window_Popup::onTouchBegan(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    // Tool_End clears Is_Busy while the tool is still flying back, so the tool's actions are
    // checked too; a new pick would reuse the same sprite. The touch is still claimed, which keeps
    // it from listeners behind if they are swallowed by this one.
    if (PopupOpen || Is_Busy || !opened() || Tool->number_of_running_actions() > 0 ||
        Container->number_of_running_actions() > 0)
        return true;
    if (Stage == 1) {
        // The drawn pixels, not the box: the pieces overlap on wide
        // transparent canvases.
        for (int i = 1; i <= kPieces; ++i) {
            if (!piece(i)->visible() || !piece(i)->hit_pixel(touch->location)) continue;
            Selected = i;
            Click_Common_Action(piece(i), numbered("IC_W_Thumb_Glass_%d.png", i), Touch_Point);
            break;
        }
    } else {
        // The thumb's bounding box is in the plate's coordinates, so the touch is converted to
        // them first.
        Vec2 on_plate = Plate->convert_to_node_space(touch->location);
        if (thumb(4)->visible() && thumb(4)->bounding_box().contains(on_plate))
            Click_Common_Action(thumb(4), "IC_W_Thumb_Glass_4.png", Touch_Point);
    }
    return true;
}

void Window_Popup::onTouchMoved(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    if (!Is_Busy) return;
    Tool->set_position(Touch_Point);
    // The drop is tested on each move, so an item lands as soon as it reaches its target, without
    // waiting for the finger to lift.
    if (Stage == 1)
        Glass_Action();
    else
        FullGlass_Action();
}

void Window_Popup::onTouchEnded(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location);
    // After a successful drop Is_Busy is already false, so lifting the finger doesn't send the
    // item back.
    if (!Is_Busy) return;
    Tool_End();
    schedule_once([this](float) { Tool_Indication(); }, 0.2f, "Tool_Indication");
}

void Window_Popup::Click_Common_Action(Sprite* item, const std::string& picture, Vec2 point) {
    Tap_Sound();
    Is_Busy = true;
    // Hidden, not removed: Tool_End shows the same sprite again if the drag fails, and First_Piece
    // skips it meanwhile.
    item->set_visible(false);
    Take_In_Hand(Tool, picture, point);
    Tap_Indication();
}

void Window_Popup::Glass_Action() {
    // Tool and Plate have different parents, so their boxes are compared in world coordinates.
    if (!Tool->world_bounding_box().intersects(Plate->world_bounding_box())) return;
    Hand->HideArrow1();
    // Cleared before the count goes up, so later moves of the same touch can't collect the piece
    // twice.
    Is_Busy = false;
    ++Collected;
    Particle(this, Plate->position(), 0.1f, false, 2);
    Tool->set_visible(false);
    Sprite* t = thumb(Selected);
    t->set_visible(true);
    t->set_local_z_order(Collected);  // later pieces lie on top
    if (Collected < kPieces) {
        Tool_Indication();
        return;
    }
    // Set at once, yet thumb 4 stays hidden until the plate has gone down, so the new pane can't
    // be picked early.
    Stage = 2;
    Appriciation();
    Plate->run_action(seq({
        delay(0.5),
        sound("Tool_Exit.mp3"),
        plate_move(-500, false),
        call([this] {
            play("Tool_Exit.mp3");
            // The swap happens while the plate is down at y -410, between its exit and its return.
            for (Sprite* s : Thumb) s->set_visible(false);
            thumb(4)->set_visible(true);
        }),
        plate_move(500, true),
    }));
    // The plate needs 0.5 s of delay, 0.5 s down and 0.5 s up, 1.5 s in all. The hint reads the
    // plate's position when it fires, so it must come after that.
    schedule_once([this](float) { Tool_Indication(); }, 1.6f, "Tool_Indication");
}

void Window_Popup::FullGlass_Action() {
    // Tool is a direct child of the popup, so its box and the opening share coordinates. Any
    // overlap is enough; the pane needn't be centred.
    if (!Tool->bounding_box().intersects(kWindowOpening)) return;
    Hand->HideArrow1();
    Is_Busy = false;
    Tool_Done_Particle(kWindowCentre);
    Tool->set_visible(false);
    New_Pane->set_visible(true);
    // Thumb 4 was hidden when picked and stays so, which leaves nothing to grab until the popup
    // closes 3 s later.
    Plate->run_action(seq({sound("Tool_Exit.mp3"), plate_move(-500, false), make_action<Hide>()}));
    schedule_once([this](float) { View_Done(); }, 3.0f, "View_Done");
}

void Window_Popup::Tool_End() {
    Tool->stop_all_actions();
    Sprite* holder = nullptr;
    if (Stage == 2) {
        holder = thumb(4);
        // The thumb lies on the plate, so its position goes through world space to reach popup
        // coordinates; a loose piece needs no such step.
        Return_Point = convert_to_node_space(Plate->convert_to_world_space(holder->position()));
    } else if (Sprite* p = piece(Selected)) {
        holder = p;
        Return_Point = p->position();
    }
    if (holder) {
        play("Tool_Exit.mp3");
        Tool->run_action(seq({make_action<MoveTo>(0.2, Return_Point), make_action<Hide>()}));
        // Waits as long as the tool's 0.2 s flight, so the item reappears as the tool hides.
        holder->run_action(seq({delay(0.2), make_action<Show>()}));
    }
    Is_Busy = false;
}

void Window_Popup::Tool_Done_Particle(Vec2 point) {
    Appriciation();
    Particle(this, point, 0.1f, false, 2);
}

void Window_Popup::View_Done() {
    Black->run_action(make_action<FadeOut>(0.3));
    // Shrinks back to the 0.5 scale set in init, then hides and parks the container. The flag
    // comes last, so code that sees it set finds the popup already out of sight.
    Container->run_action(seq({
        make_action<EaseBackIn>(make_action<ScaleTo>(0.3, 0.5f)),
        make_action<Hide>(),
        make_action<Place>(kFar),
        call([] { Done_Popup = true; }),
    }));
}

void Window_Popup::Tap_Sound() {
    Hand->HideAll();
    play("Tap_Button.mp3");
}

void Window_Popup::Touch_Enable() { Director::instance().events().set_enabled(true); }

// This switches the director's whole event dispatcher, not just this popup's listener, so other
// input stops too until Touch_Enable is called.
void Window_Popup::Touch_Disable() { Director::instance().events().set_enabled(false); }

void Window_Popup::Touch_Duration(float seconds) {
    Hold_Input(this, seconds, [](bool on) { Director::instance().events().set_enabled(on); });
}
