#pragma once
// Helpers every screen and scene uses instead of its own copy. Flat on
// purpose: a scene reads as calls to these, not as node plumbing.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"

namespace vl {
class Action;
class Label;
class ProgressBar;
}  // namespace vl

// In a namespace of its own: scenes and screens say `using namespace kit;`,
// and short names like play() stay out of everyone else's way.
namespace kit {

// A sprite from `picture` (none: an empty sprite) added to `parent`.
vl::Sprite* put(vl::Node* parent, const std::string& picture, vl::Vec2 position, int z = 0, float scale = 1,
                bool shown = true);

// "X_%d.png" with n (and "X_%d_%d.png" with a, b).
std::string numbered(const char* pattern, int n);
std::string numbered(const char* pattern, int a, int b);

// Plays an effect once now, or as a step of an action sequence.
void play(const char* sound);
vl::Action* sound(const char* file);

// Visible, still and under the point (the point in the node's parent space).
bool touchable(const vl::Node* n, vl::Vec2 p);

// A picked item's picture in the tool sprite under the finger: upright,
// opaque, shown, at Item_Scale, unflipped, its foot (0.5, 0) at `point`.
void Take_In_Hand(vl::Sprite* tool, const std::string& picture, vl::Vec2 point);

// The drop test of the makers: squares of `side` centred on the centres of
// the two nodes' bounding boxes meet (both nodes in one parent space).
bool squares_meet(const vl::Node* a, const vl::Node* b, float side = 40);

// The centre of a node's content, where a child sits to cover it.
vl::Vec2 middle(const vl::Node* n);

// A new scene holding one new layer of T: every screen's createScene.
template <class T>
vl::Scene* Scene_With() {
    vl::Scene* scene = vl::Scene::create();
    if (!scene) return nullptr;
    if (T* layer = T::create()) scene->add_child(layer);
    return scene;
}

// The running (or incoming, during a transition) scene's main layer.
vl::Node* shown_layer();
template <class T>
T* scene_of() {
    return dynamic_cast<T*>(shown_layer());
}

// Cloud i of the sky (pictures 1, 2, 1, 2), opacity 200 at Item_Scale, at a
// random place high up. Drift sends it across and back in again for good,
// taking a random whole number of seconds in [min_s, max_s] per pass. The two
// are apart so that each screen keeps its own order of random draws.
vl::Sprite* Put_Cloud(vl::Node* parent, int i, int z = 0);
void Drift(vl::Sprite* cloud, int min_s, int max_s);

// A bar-type fill from `picture` at the centre of `back`, empty, filling
// along x from `midpoint`.
vl::ProgressBar* Put_Progress_Bar(vl::Sprite* back, const std::string& picture, vl::Vec2 midpoint);

// The yellow, grey-outlined count on a counter box (IMPACT.TTF at 80),
// at `position` in the box's space.
vl::Label* Put_Count_Label(vl::Node* box, const std::string& text, vl::Vec2 position);

// Switches input off now and on again after `seconds`. One key for every
// screen, so the last call decides when input returns.
inline constexpr const char* kInputHoldKey = "Touch_Enable";
void Hold_Input(vl::Node* owner, float seconds, std::function<void(bool on)> set_input);

// One object of a screen, row for row in the order the screen adds them
// (equal z draws in that order).
template <class S>
struct Layout_Row {
    const char* picture = "";
    vl::Sprite* S::*parent = nullptr;  // none: the screen's layer
    int z = 0;
    vl::Vec2 position{};
    float scale = 1;
    vl::Vec2 anchor{0.5f, 0.5f};
    bool shown = true;
    vl::Sprite* S::*bind = nullptr;               // the member it is, or none
    std::vector<vl::Sprite*> S::*into = nullptr;  // a list it joins, or none
    bool centred = false;                         // at the parent's centre; position unused
    int S::*number = nullptr;  // picture is a "%d" pattern numbered with this member
    uint8_t opacity = 255;
    const char* name = nullptr;  // a state mark such as "CLOSE"
};

// Builds the rows in order on `screen`; rows without a parent go onto
// `root` when one is given (a container that is not a sprite).
template <class S>
void Lay_Out(S& screen, std::span<const Layout_Row<S>> rows, vl::Node* root = nullptr) {
    vl::Node* top = root ? root : static_cast<vl::Node*>(&screen);
    for (const Layout_Row<S>& r : rows) {
        vl::Node* parent = r.parent ? static_cast<vl::Node*>(screen.*r.parent) : top;
        const std::string picture = r.number ? numbered(r.picture, screen.*r.number) : std::string(r.picture);
        vl::Sprite* s = put(parent, picture, r.centred ? middle(parent) : r.position, r.z, r.scale, r.shown);
        s->set_anchor_point(r.anchor);
        if (r.opacity != 255) s->set_opacity(r.opacity);
        if (r.name) s->set_name(r.name);
        if (r.bind) screen.*r.bind = s;
        if (r.into) (screen.*r.into).push_back(s);
    }
}

}  // namespace kit
