// Level 6 from the level map to the level-complete popup, as a child plays
// it: every category once, one locked item bought with the desktop ad
// stand-in's rewarded ad, then the done button.
#include <gtest/gtest.h>

#include <string>

#include "activities/styling/Dressup_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/sprite.h"
#include "platform/services/assets.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace {

using DV = Dressup_View;

DV* scene() { return kit::scene_of<DV>(); }

std::string worn(int category, int item) {
    static const char* const pattern[] = {"", "DV_Shoes_Use_%d.png", "DV_Bottom_Use_%d.png", "DV_Dress_Use_%d_1.png",
                                          "DV_Cap_Use_%d.png"};
    return kit::numbered(pattern[category], item);
}

// A panel has arrived and its buttons have popped in.
bool panel_ready(const Sprite* panel, const std::vector<Sprite*>& buttons) {
    if (!drawn(panel) || play::busy(panel) || !play::input_on()) return false;
    for (Sprite* b : buttons)
        if (!drawn(b) || play::busy(b)) return false;
    return true;
}

bool main_panel_ready() {
    DV* s = scene();
    std::vector<Sprite*> b;
    for (int c = 1; c <= DV::kCategories; ++c) b.push_back(s->Category_Button(c));
    return panel_ready(s->Main_Panel_Node(), b);
}

bool page_ready(int page) {
    DV* s = scene();
    std::vector<Sprite*> b;
    for (int i = 3 * page - 2; i <= 3 * page; ++i) b.push_back(s->Item_Button(i));
    return s->page() == page && panel_ready(s->Side_Panel_Node(), b);
}

// Main panel: tap the category; the side panel swaps in on page 1.
void open_category(play::Game& g, int c) {
    ASSERT_TRUE(g.wait_until(main_panel_ready, 5)) << dump_running_scene_json();
    g.driver().tap(centre(scene()->Category_Button(c)));
    ASSERT_TRUE(g.wait_until([] { return page_ready(1); }, 5)) << dump_running_scene_json();
    EXPECT_EQ(scene()->selected_category(), c);
    EXPECT_FALSE(drawn(scene()->Main_Panel_Node()));
}

// Side panel: turn to the item's page, tap it and see it land.
void wear(play::Game& g, int c, int item) {
    int page = item > 3 ? 2 : 1;
    if (scene()->page() != page) {
        g.driver().tap(centre(page == 2 ? scene()->Down_Button() : scene()->Up_Button()));
        ASSERT_TRUE(g.wait_until([page] { return page_ready(page); }, 3)) << dump_running_scene_json();
    }
    g.driver().tap(centre(scene()->Item_Button(item)));
    ASSERT_TRUE(g.wait_until([&] { return scene()->Worn_Item(c)->file_name() == worn(c, item); }, 1))
        << dump_running_scene_json();
    EXPECT_TRUE(scene()->dressed(c));
}

// The locked item 2: the ad stand-in shows its rewarded ad and pays from
// its worker thread after 3 s; then the item flies on.
void buy_locked_item(play::Game& g, int c) {
    ASSERT_TRUE(page_ready(1));
    ASSERT_TRUE(drawn(scene()->Badge()));
    g.driver().tap(centre(scene()->Item_Button(DV::kLocked)));
    EXPECT_TRUE(g.host().state().rewarded_shown);
    EXPECT_NE(scene()->Worn_Item(c)->file_name(), worn(c, DV::kLocked));
    ASSERT_TRUE(g.wait_until([&] { return scene()->Worn_Item(c)->file_name() == worn(c, DV::kLocked); }, 5))
        << dump_running_scene_json();
    EXPECT_EQ(g.host().state().rewards_paid, 1);
    EXPECT_TRUE(scene()->unlocked(c));
    EXPECT_FALSE(drawn(scene()->Badge()));
    EXPECT_EQ(scene()->Item_Button(DV::kLocked)->color(), (Color3{}));
}

void back_to_main(play::Game& g) {
    g.driver().tap(centre(scene()->Back_Button()));
    ASSERT_TRUE(g.wait_until(main_panel_ready, 3)) << dump_running_scene_json();
    EXPECT_FALSE(drawn(scene()->Side_Panel_Node()));
}

TEST(Dressup_Playthrough, EveryCategoryOnceOneBoughtItemThenDone) {
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = 7;
    play::Game g(boot);
    ASSERT_TRUE(g.start_level(6, "Dressup_View")) << running_scene_name();
    ASSERT_NE(scene(), nullptr);

    // The character fades in under its shine.
    ASSERT_TRUE(g.wait_until([] { return scene()->Character_Node()->opacity() == 255; }, 3));

    open_category(g, DV::Shoes);
    buy_locked_item(g, DV::Shoes);
    back_to_main(g);

    open_category(g, DV::Bottom);
    // Another category's item 2 is still locked.
    EXPECT_TRUE(drawn(scene()->Badge()));
    wear(g, DV::Bottom, 3);
    back_to_main(g);

    open_category(g, DV::Dress);
    wear(g, DV::Dress, 5);
    back_to_main(g);

    open_category(g, DV::Cap);
    EXPECT_FALSE(scene()->done());
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 0);
    wear(g, DV::Cap, 1);
    EXPECT_TRUE(scene()->done());

    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(play::count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(registered_reward_listener(), nullptr);
    EXPECT_EQ(Assets::missing_count(), 0u) << play::missing_assets();
}

}  // namespace
