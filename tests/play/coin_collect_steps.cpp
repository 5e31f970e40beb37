#include "tests/play/coin_collect_steps.h"

#include <gtest/gtest.h>

#include "activities/minigames/Coin_Collect.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/sprite.h"
#include "shell/Scene_Kit.h"

using namespace vl;

namespace coins {

Coin_Collect* scene() { return kit::scene_of<Coin_Collect>(); }

std::string score_label() { return play::label_on("CC_Panel.png"); }

bool clear_of_objects(float ahead) {
    Coin_Collect* cc = scene();
    if (!cc) return false;
    Rect plane = cc->Plane()->bounding_box();
    for (Sprite* o : cc->Live_Objects()) {
        Rect b = o->bounding_box();
        if (b.min_y() <= plane.max_y() + ahead && b.max_y() >= plane.min_y()) return false;
    }
    return true;
}

Sprite* coming_in_lane(int lane) {
    Coin_Collect* cc = scene();
    if (!cc) return nullptr;
    float nose = cc->Plane()->bounding_box().max_y();
    for (Sprite* o : cc->Live_Objects())
        if (o->position().x == Coin_Collect::kLane[lane].x && o->bounding_box().min_y() > nose) return o;
    return nullptr;
}

void slide_to_lane(play::Game& g, int lane) {
    Coin_Collect* cc = scene();
    ASSERT_NE(cc, nullptr);
    // A lane change blocks the next for 0.1 s.
    ASSERT_TRUE(g.wait_until([&] { return cc->Plane()->number_of_running_actions() == 0; }, 0.2));
    Vec2 from = play::centre(cc->Plane());
    Vec2 to{Coin_Collect::kLane[lane].x, from.y};
    g.press(from);
    g.glide(from, to, 0.3);
    // A move to the left can be undone on the way (see Plane_Drag_Action)
    // and a change blocks the next for 0.1 s: the finger rests on the lane,
    // trembling a little, until the plane gets there.
    for (int i = 0; i < 30 && cc->Lane() != lane; ++i) {
        g.driver().move(to + Vec2{i % 2 ? 2.0f : -2.0f, 0});
        g.driver().frames(1);
    }
    g.release(to);
    EXPECT_EQ(cc->Lane(), lane) << "from x " << from.x;
    EXPECT_EQ(cc->Plane()->position(), Coin_Collect::kLane[lane]);
}

}  // namespace coins
