/*
 * Works the dress-up scene's two panels for the play tests: the main one with the categories and
 * the side one with items, three to a page. open_category goes from the main panel to page 1, wear
 * and buy_locked_item act there, and back_to_main returns so that another category can be opened.
 * Those two only use their category to check the result, so it must be the one already open.
 */
#include "tests/play/dressup_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/scene_dump.h"
#include "platform/scene/sprite.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;

namespace dressup {

namespace {
// The buttons are checked besides the panel, since one can still be moving or hidden when the
// panel itself is at rest.
bool panel_ready(const Sprite* panel, const std::vector<Sprite*>& buttons) {
    if (!drawn(panel) || play::busy(panel) || !play::input_on()) return false;
    for (Sprite* b : buttons)
        if (!drawn(b) || play::busy(b)) return false;
    return true;
}
}  // namespace

DV* scene() { return kit::scene_of<DV>(); }

std::string worn(int c, int item) { return DV::Worn_Picture(c, item); }

bool main_panel_ready() {
    DV* s = scene();
    std::vector<Sprite*> b;
    for (int c = 1; c <= DV::kCategories; ++c) b.push_back(s->Category_Button(c));
    return panel_ready(s->Main_Panel_Node(), b);
}

bool page_ready(int page) {
    DV* s = scene();
    std::vector<Sprite*> b;
    // Page 1 covers items 1 to 3, page 2 items 4 to 6.
    for (int i = 3 * page - 2; i <= 3 * page; ++i) b.push_back(s->Item_Button(i));
    return s->page() == page && panel_ready(s->Side_Panel_Node(), b);
}

void wait_for_the_character(play::Game& g) {
    // Must come first: the condition below uses the scene without a null check.
    ASSERT_NE(scene(), nullptr);
    ASSERT_TRUE(g.wait_until([] { return scene()->Character_Node()->opacity() == 255 && main_panel_ready(); }, 3))
        << dump_running_scene_json();
}

void open_category(play::Game& g, int c) {
    ASSERT_TRUE(g.wait_until(main_panel_ready, 5)) << dump_running_scene_json();
    g.driver().tap(centre(scene()->Category_Button(c)));
    ASSERT_TRUE(g.wait_until([] { return page_ready(1); }, 5)) << dump_running_scene_json();
    EXPECT_EQ(scene()->selected_category(), c);
    EXPECT_FALSE(drawn(scene()->Main_Panel_Node()));
}

void wear(play::Game& g, int c, int item) {
    // Item 3 is still on page 1; item 5 needs page 2 and so a tap on the down button.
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

void buy_locked_item(play::Game& g, int c) {
    // A ready page is demanded, not waited for, so this has to follow open_category directly or a
    // return to page 1.
    ASSERT_TRUE(page_ready(1));
    ASSERT_TRUE(drawn(scene()->Badge()));
    // Taken before the tap, so the later check counts this purchase alone, whatever was paid
    // before.
    int paid = g.host().state().rewards_paid;
    g.driver().tap(centre(scene()->Item_Button(DV::kLocked)));
    EXPECT_TRUE(g.host().state().rewarded_shown);
    // The tap alone must not dress the character; the item is put on only later, within the wait
    // below.
    EXPECT_NE(scene()->Worn_Item(c)->file_name(), worn(c, DV::kLocked));
    ASSERT_TRUE(g.wait_until([&] { return scene()->Worn_Item(c)->file_name() == worn(c, DV::kLocked); }, 4))
        << dump_running_scene_json();
    EXPECT_EQ(g.host().state().rewards_paid, paid + 1);
    EXPECT_TRUE(scene()->unlocked(c));
    EXPECT_FALSE(drawn(scene()->Badge()));
    EXPECT_EQ(scene()->Item_Button(DV::kLocked)->color(), (Color3{}));
}

void back_to_main(play::Game& g) {
    g.driver().tap(centre(scene()->Back_Button()));
    ASSERT_TRUE(g.wait_until(main_panel_ready, 3)) << dump_running_scene_json();
    EXPECT_FALSE(drawn(scene()->Side_Panel_Node()));
}

}  // namespace dressup
