/*
 * Checks which touches a menu claims for its items, when an item's callback fires, and what
 * happens when that callback changes the scene. The fixture nests an item in a menu in a holder,
 * and a counter records each firing. A second listener below the menu shows whether a touch was
 * swallowed or passed on. State set on the holder or the menu has to affect the item as much as
 * state set on the item itself.
 */
#include "platform/scene/menu.h"

#include "widget_fixture.h"

using namespace vl;
using namespace vl::test;

namespace {

class MenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        normal = solid("item_normal.png", 100, 60, {200, 0, 0, 255});
        pressed = solid("item_pressed.png", 100, 60, {0, 200, 0, 255});
        // As the game builds a popup: a holder, a menu at (0, 0), items in it.
        holder = Node::create();
        scene->add_child(holder);
        item = MenuItemImage::create("item_normal.png", "item_pressed.png",
                                     [this](MenuItemImage*) { ++fired; });
        item->set_position(200, 300);  // covers (150..250, 270..330)
        menu = Menu::create(item);
        holder->add_child(menu);
    }

public:
    // Public because the blocking functions below reach the members through a plain MenuTest&. The
    // test bodies belong to classes derived from MenuTest, and C++ does not let those use
    // protected members through a base reference.
    Texture *normal = nullptr, *pressed = nullptr;
    Node* holder = nullptr;
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    int fired = 0;
};

TEST_F(MenuTest, CallbackOnlyForAReleaseInsideTheSameItem) {
    struct Case {
        const char* name;
        std::vector<std::pair<TouchPhase, Vec2>> moves;  // after a down at the item's centre
        int want;
    };
    // In "release outside" no move comes before the release, so the place of the release itself
    // must be tested, not just the last move. "Off and back on" fires because sliding off does not
    // give up the touch.
    const Case cases[] = {
        {"release inside", {{TouchPhase::Ended, {240, 320}}}, 1},
        {"release outside", {{TouchPhase::Ended, {400, 300}}}, 0},
        {"cancelled on the item", {{TouchPhase::Cancelled, {200, 300}}}, 0},
        {"off and back on", {{TouchPhase::Moved, {400, 300}}, {TouchPhase::Moved, {210, 300}},
                             {TouchPhase::Ended, {210, 300}}}, 1},
        {"slid off then released", {{TouchPhase::Moved, {210, 300}}, {TouchPhase::Moved, {210, 500}},
                                    {TouchPhase::Ended, {210, 500}}}, 0},
    };
    for (const Case& c : cases) {
        fired = 0;
        touch(TouchPhase::Began, {200, 300});
        for (auto& [phase, p] : c.moves) touch(phase, p);
        EXPECT_EQ(fired, c.want) << c.name;
        // The next case starts on the same item, so no selection may be left over, whichever way
        // the touch ended.
        EXPECT_FALSE(item->selected()) << c.name;
    }
}

TEST_F(MenuTest, ShowsThePressedPictureWhileTheFingerIsOnIt) {
    EXPECT_EQ(item->shown_texture(), normal);
    touch(TouchPhase::Began, {200, 300});
    EXPECT_EQ(item->shown_texture(), pressed);
    EXPECT_EQ(menu->selected_item(), item);
    EXPECT_EQ(item->picture(), "item_pressed.png");
    touch(TouchPhase::Moved, {500, 300});
    EXPECT_EQ(item->shown_texture(), normal);
    touch(TouchPhase::Moved, {200, 300});
    EXPECT_EQ(item->shown_texture(), pressed);
    touch(TouchPhase::Ended, {200, 300});
    EXPECT_EQ(item->shown_texture(), normal);
}

TEST_F(MenuTest, TouchesThatMustNotReachTheItemPassThrough) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and are given the fixture
        // as an argument.
        void (*block)(MenuTest&);
    };
    const Case cases[] = {
        {"item disabled", [](MenuTest& t) { t.item->set_enabled(false); }},
        {"menu disabled", [](MenuTest& t) { t.menu->set_enabled(false); }},
        {"item hidden", [](MenuTest& t) { t.item->set_visible(false); }},
        {"menu hidden", [](MenuTest& t) { t.menu->set_visible(false); }},
        {"grandparent hidden", [](MenuTest& t) { t.holder->set_visible(false); }},
        {"menu paused", [](MenuTest& t) { t.menu->pause(); }},
    };
    for (const Case& c : cases) {
        // Builds a new holder, menu and item for the case, as a disabled or hidden one would
        // otherwise still block the next case. The counter is not reset, because it must stay at 0
        // throughout.
        SetUp();
        BelowCounter below;
        c.block(*this);
        tap({200, 300});
        EXPECT_EQ(fired, 0) << c.name;
        EXPECT_EQ(below.began, 1) << c.name << ": the touch should go on to what is below";
        TearDown();
    }
}

TEST_F(MenuTest, AClaimedTouchIsSwallowed) {
    BelowCounter below;
    tap({200, 300});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(below.began, 0);
    tap({600, 1000});  // on no item
    // Up from 0: the menu claims a touch only when it lands on an item, not anywhere on the
    // screen.
    EXPECT_EQ(below.began, 1);
}

TEST_F(MenuTest, HitTestFollowsTheWorldTransform) {
    // The popup moved and scaled: the item now covers (350..550, 540..660).
    holder->set_position(100, 100);
    holder->set_scale(2);
    tap({200, 300});
    EXPECT_EQ(fired, 0);
    // Taken back through the holder this is ((540 - 100) / 2, (650 - 100) / 2) = (220, 275),
    // inside the item's 150..250 by 270..330. The tap at its old centre goes back to (50, 100),
    // which misses.
    tap({540, 650});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, TheTopmostOfOverlappingItemsWins) {
    int second = 0;
    auto* over = MenuItemImage::create("item_normal.png", "", [&](MenuItemImage*) { ++second; });
    over->set_position(240, 300);
    // Added last, so it lies on top. It covers x 190..290 and the first item 150..250, and x 230
    // is in both.
    menu->add_item(over);
    tap({230, 300});  // on both
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, ACallbackMayCloseThePopupThatHoldsIt) {
    // The holder, and with it the menu and item, is removed while the menu is still handling the
    // release, so the menu must get through the rest of that touch.
    item->set_callback([this](MenuItemImage*) {
        ++fired;
        holder->remove_from_parent();
    });
    tap({200, 300});
    frames(2);
    EXPECT_EQ(fired, 1);
    tap({200, 300});  // the menu is gone
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, WorksAgainAfterBeingRemovedAndAddedBack) {
    // Keeps the holder alive while it has no parent; the extra reference is given back once the
    // scene holds it again.
    holder->retain();
    holder->remove_from_parent();
    scene->add_child(holder);
    holder->release();
    tap({200, 300});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, MissingPictureIsCountedAndGivesAnEmptyItem) {
    auto* ghost = MenuItemImage::create("no_such_item.png", "", nullptr);
    menu->add_item(ghost);
    EXPECT_EQ(ghost->content_size(), Size());
    EXPECT_GE(Assets::missing_count(), 1u);
    auto target = render();  // draws nothing for it, and does not crash
    EXPECT_TRUE(target->ok());
}

}  // namespace
