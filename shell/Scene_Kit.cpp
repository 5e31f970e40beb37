/*
 * Helpers the scenes use to place sprites, test touches, play sounds and hold back input. The put
 * functions create a node, set it up, attach it to the given parent and return it for further
 * changes. Parents and nodes are used without a null check, except in touchable(), which treats
 * null as not touchable.
 */
#include "shell/Scene_Kit.h"

#include <cstdio>

#include "platform/actions/action.h"
#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/label.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "shell/Globals.h"

using namespace vl;

namespace kit {

Sprite* put(Node* parent, const std::string& picture, Vec2 position, int z, float scale, bool shown) {
    // No picture: an empty sprite for frame animations to fill.
    Sprite* s = picture.empty() ? Sprite::create() : Sprite::create(picture);
    s->set_position(position);
    s->set_scale(scale);
    s->set_visible(shown);
    parent->add_child(s, z);
    return s;
}

// The pattern needs exactly one int conversion here and two in the overload below. Results over 95
// characters are cut.
std::string numbered(const char* pattern, int n) {
    char file[96];
    std::snprintf(file, sizeof file, pattern, n);
    return file;
}

std::string numbered(const char* pattern, int a, int b) {
    char file[96];
    std::snprintf(file, sizeof file, pattern, a, b);
    return file;
}

void play(const char* sound) { Audio::instance().play_effect(sound); }

// Only the pointer is captured, so the text must outlive the action, as a string literal does.
Action* sound(const char* file) {
    return call([file] { play(file); });
}

// A node with any action running is refused, so a tool still moving or animating cannot be picked
// up.
bool touchable(const Node* n, Vec2 p) {
    return n && n->visible() && n->number_of_running_actions() == 0 && n->bounding_box().contains(p);
}

void Take_In_Hand(Sprite* tool, const std::string& picture, Vec2 point) {
    tool->set_rotation(0);
    tool->set_opacity(255);
    tool->set_texture(picture);
    tool->set_visible(true);
    tool->set_scale(Item_Scale);
    // The bottom centre of the picture sits on the point, so the tool rises above it.
    tool->set_anchor_point({0.5f, 0.0f});
    tool->set_position(point);
    tool->set_flipped_x(false);
}

bool squares_meet(const Node* a, const Node* b, float side) {
    Rect ba = a->bounding_box(), bb = b->bounding_box();
    // Only the centres of the boxes count, not their sizes. With side 40, centres 30 apart on both
    // axes meet, while centres 50 apart on either axis do not.
    auto square = [side](const Rect& r) { return Rect{r.mid_x() - side / 2, r.mid_y() - side / 2, side, side}; };
    return square(ba).intersects(square(bb));
}

Vec2 middle(const Node* n) {
    Size s = n->content_size();
    return {s.width * 0.5f, s.height * 0.5f};
}

// The first entry in the child list, or null when no scene is shown or it has no children.
Node* shown_layer() {
    Scene* s = Director::instance().shown_scene();
    if (!s || s->children().empty()) return nullptr;
    return s->children().front();
}

Sprite* Put_Cloud(Node* parent, int i, int z) {
    // Two draws in a fixed order, so a seed repeats the sky.
    float x = float(random_int(-300, 800));
    float y = float(random_int(880, 1136));
    // Alternates two pictures: i = 0, 1, 2 gives cloud 1, 2, 1.
    Sprite* c = put(parent, numbered("MS_Cloud_%d.png", i % 2 + 1), {x, y}, z);
    c->set_opacity(200);
    c->set_scale(Item_Scale);
    return c;
}

void Drift(Sprite* cloud, int min_s, int max_s) {
    int seconds = random_int(min_s, max_s);
    float restart_y = float(random_int(880, 980));
    // Both heights are fixed at this call, so position the cloud first. Each lap heads for the
    // starting height at x 1500, then restarts from x -300 at the one drawn restart height.
    cloud->run_action(make_action<Repeat>(seq({make_action<MoveTo>(seconds, Vec2{1500, cloud->position().y}),
                                               make_action<Place>(Vec2{-300, restart_y})}),
                                          Node::repeat_forever));
}

ProgressBar* Put_Progress_Bar(Sprite* back, const std::string& picture, Vec2 midpoint) {
    ProgressBar* fill = ProgressBar::create(picture);
    // The bar is a child of back, so its position is in back's own coordinates.
    fill->set_position(middle(back));
    fill->set_bar_change_rate({1, 0});
    fill->set_midpoint(midpoint);
    fill->set_percentage(0);
    back->add_child(fill);
    return fill;
}

Label* Put_Count_Label(Node* box, const std::string& text, Vec2 position) {
    Label* l = Label::create(text, "IMPACT.TTF", 80);
    l->set_position(position);
    l->set_text_color({255, 255, 0, 255});
    l->enable_outline({100, 100, 100, 255}, 2);
    box->add_child(l);
    return l;
}

void Hold_Input(Node* owner, float seconds, std::function<void(bool on)> set_input) {
    // Drops a release still pending from an earlier hold, which would otherwise end this one
    // early. A 1 s hold followed 0.5 s later by a 2 s hold gives input back at 2.5 s, not at 1 s.
    owner->unschedule(kInputHoldKey);
    set_input(false);
    owner->schedule_once([set_input](float) { set_input(true); }, seconds, kInputHoldKey);
}

}  // namespace kit
