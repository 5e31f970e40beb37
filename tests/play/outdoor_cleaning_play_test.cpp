// Level 7, the exterior wash and repair, played as a child plays it: from the
// level map through the eleven tools and the wire repair to the popup, by
// touches only, reading from the scene graph where to touch.
#include "tests/play/exterior_player.h"

#include "platform/services/assets.h"

namespace {

using namespace vl;

class Exterior_Play : public exterior::Player {};

TEST_F(Exterior_Play, MapToPopupThroughEveryTool) {
    ASSERT_NO_FATAL_FAILURE(opening());
    ASSERT_NO_FATAL_FAILURE(blow_leaves());
    ASSERT_NO_FATAL_FAILURE(bring_machine());
    ASSERT_NO_FATAL_FAILURE(spray_dirt());
    ASSERT_NO_FATAL_FAILURE(soap());
    ASSERT_NO_FATAL_FAILURE(rinse());
    ASSERT_NO_FATAL_FAILURE(weld());
    ASSERT_NO_FATAL_FAILURE(repair_wires());
    ASSERT_NO_FATAL_FAILURE(polish());
    ASSERT_NO_FATAL_FAILURE(buff());
    ASSERT_NO_FATAL_FAILURE(pump_tyres());
    ASSERT_NO_FATAL_FAILURE(fill_petrol());
    ASSERT_NO_FATAL_FAILURE(popup());
    EXPECT_EQ(Assets::missing_count(), 0u) << [] {
        std::string s;
        for (auto& n : Assets::missing_names()) s += n + " ";
        return s;
    }();
}

}  // namespace
