#pragma once
// Level 7, the exterior wash and repair, step by step as a child plays it;
// the playthrough, the scene's edge-case tests and the monkey's way in to
// the wire repair share these.
#include <functional>
#include <string>

#include "platform/core/geometry.h"
#include "tests/play/play_helper.h"

namespace vl {
class Node;
}
class Outdoor_Cleaning_View;

namespace exterior {

// The running exterior layer, or null.
Outdoor_Cleaning_View* scene();
// Its step counter (-2 when the scene does not run).
int step();
// A picture in the exterior layer, the plane group included (not in its
// hand or overlay).
vl::Node* own(const std::string& picture);
vl::Node* thumb(int k);
// The tool sprite: the layer's child at z 2.
vl::Node* tool();
// The progress bar's fill, in percent (-1 when there is none).
float fill();
// The hint for the next tool: thumbnail k bright and pulsing, input on.
bool offered(int k);
bool arrow_shown();
// When the effect was first played (-1: never).
double effect_time(const std::string& file);

// One exterior level, played step by step. Each step returns false (with a
// failure recorded) when the level cannot go on; they run in this order.
struct Player {
    play::Game& g;
    vl::Vec2 finger{};

    bool start_level();    // from the title screen: the map, level 7
    bool opening();        // the plane in, its tyres burst, the first hint
    bool blow_leaves();    // 0
    bool bring_machine();  // 1: a tap on the water thumbnail
    bool spray_dirt();     // 2
    bool soap();           // 3: halfway, let go, then on to the end
    bool rinse();          // 4
    bool weld();           // 5
    bool open_wires();     // 6: the wire repair comes up
    bool join_wires();     // 6: the three wires, and back
    bool polish();         // 7
    bool buff();           // 8
    bool pump_tyres();     // 9
    bool fill_petrol();    // 10
    bool popup();          // the level-complete popup
    // Every step before step s, from the level's start, so that its tool is
    // offered next.
    bool play_to(int s);

    // --- touches the steps share ---------------------------------------------
    void press(vl::Vec2 p);
    void go(vl::Vec2 to, double seconds = 0.25);
    void lift();
    // One move and one frame: one hit at most.
    void stroke(vl::Vec2 by);
    // Finger down on thumbnail k once it is offered.
    bool pick(int k);
    // Brings the point of the tool box at `corner` (from its upper left
    // corner) onto `target`: where a tool's working end is.
    void aim(vl::Vec2 target, vl::Vec2 corner = {});
    // Short strokes around the finger, a move every frame, until done.
    bool rub(const std::function<bool()>& done, double timeout, vl::Vec2 by = {8, 0});
};

// The monkey's way in to the wire repair: level 7, just started, played up
// to it.
bool play_to_the_wires(play::Game& g);

}  // namespace exterior
