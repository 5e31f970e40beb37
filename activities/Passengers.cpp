/*
 * Builds the animated passenger sprites and the walk action that moves them. The endless breathing
 * and blinking start with the sprite, while Walk returns an action for the caller to run.
 */
#include "activities/Passengers.h"

#include "platform/actions/action.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using namespace kit;

namespace passengers {

namespace {
constexpr float kScale = 1.3f;
// Eye parts 1 to 3 of passenger i, in the passenger's space.
const Vec2 kEyePart[kCount + 1][4] = {
    {},
    {{}, {84.48f, 441.71f}, {85.33f, 441.71f}, {85.33f, 441.71f}},
    {{}, {115.2f, 397.33f}, {116.05f, 397.33f}, {114.35f, 399.04f}},
    {{}, {87.04f, 356.37f}, {86.19f, 355.52f}, {86.19f, 355.52f}},
    {{}, {81.07f, 298.35f}, {81.07f, 298.35f}, {81.07f, 298.35f}},
    {{}, {141.65f, 451.09f}, {141.65f, 451.95f}, {140.8f, 453.65f}},
};
}  // namespace

// `i` must be 1 to kCount, as it indexes kEyePart directly; row and column 0 are empty fillers.
// Both ScaleTo steps repeat the negative x scale, which keeps the figure mirrored while its height
// breathes between 1.3 and 1.32.
Sprite* Put_Passenger(Node* parent, int i, Vec2 start) {
    Sprite* p = put(parent, numbered("PLNV_Charcter_%d.png", i), start, -1, 1, false);
    p->set_scale(-kScale, kScale);
    p->run_action(make_action<RepeatForever>(seq({
        make_action<ScaleTo>(1, -kScale, 1.32f),
        make_action<ScaleTo>(1, -kScale, kScale),
    })));
    Sprite* blink = nullptr;
    for (int j = 1; j <= 3; ++j)
        blink = put(p, numbered("PLNV_EyeParts_%d_%d.png", i, j), kEyePart[i][j], j == 3 ? 1 : -1, 1);
    // After the loop `blink` holds part 3, shown 0.2 s and hidden 2 s in turn.
    blink->run_action(make_action<RepeatForever>(seq({make_action<Show>(), delay(0.2), make_action<Hide>(), delay(2)})));
    return p;
}

// Each hop ends at its starting height, so `by` alone sets where the walk ends. Four hops of 0.3 s
// with rests of 0.2 s last 2 s; `hops` must not be negative.
Action* Walk(float seconds, Vec2 by, int hops, float hop_time, float rest) {
    Action* hop = make_action<JumpBy>(hop_time, Vec2{0, 0}, -20.0f, 1);
    return spawn({make_action<MoveBy>(seconds, by),
                  make_action<Repeat>(rest > 0 ? seq({hop, delay(rest)}) : hop, unsigned(hops))});
}

}  // namespace passengers
