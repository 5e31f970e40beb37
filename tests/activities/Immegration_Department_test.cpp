// The immigration desk's edge cases, in the running game: the wrong moves a
// child tries on the first desk, and the bag's items over many seeds.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "activities/ground/Immegration_Department.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/scene/node.h"
#include "platform/services/random.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "shell/Scene_Kit.h"
#include "tests/play/immegration_department_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using immigration::carried;
using immigration::child_of;
using immigration::desk;
using immigration::Desk_Player;
using immigration::on_desk;
using play::centre;
using play::drawn;
using play::find_shown;

namespace {

// The first desk of level 4, entered from the level map.
class Immigration_Edge : public play::Level_Test {
protected:
    // If start() fails fatally, p stays null, but GoogleTest then skips the test body, so the
    // tests can use p without checking it.
    void SetUp() override {
        start(4, "Immegration_Department", 11);
        if (!HasFatalFailure()) p = std::make_unique<Desk_Player>(Desk_Player{g()});
    }
    // Plays the desk's steps up to (not including) `last`.
    bool play_until(bool (Desk_Player::*last)()) {
        // The order is the order of play, since each step starts from the desk the one before it
        // left. A new step belongs at the place where the child meets it.
        bool (Desk_Player::*const steps[])() = {
            &Desk_Player::walk_in,     &Desk_Player::open_passport, &Desk_Player::stamp,
            &Desk_Player::close_passport, &Desk_Player::take_ticket, &Desk_Player::class_sign,
            &Desk_Player::flag,        &Desk_Player::seat_sign,     &Desk_Player::hand_over_pass,
            &Desk_Player::scan_bag,    &Desk_Player::find_items,    &Desk_Player::remove_forbidden,
        };
        for (auto step : steps) {
            // The comparison comes before the call, so the named step is left for the test to
            // play. With class_sign, for example, the five steps from walk_in to take_ticket are
            // run.
            if (step == last) return true;
            if (!((*p).*step)() || HasFatalFailure()) return false;
        }
        // Reached when no entry equals `last`; by then all twelve steps have been played.
        return true;
    }
    std::unique_ptr<Desk_Player> p;
};

TEST_F(Immigration_Edge, TheLandedPassportDoesNotOpenBeforeItsHint) {
    ASSERT_TRUE(p->walk_in());
    Node* closed = nullptr;
    // The predicate also stores the node it finds, so `closed` is the passport that has come to
    // rest. It stays null if none ever showed, which is why the tap below is guarded.
    EXPECT_TRUE(g().wait_until([&] { return (closed = find_shown("ID_Passport_Close.png")) && !play::busy(closed); }, 4));
    // This makes the next tap an early one: the passport has landed, but its hint is not up yet.
    EXPECT_EQ(find_shown("Round_Indication.png"), nullptr);
    if (closed) g().driver().tap(centre(closed));
    g().driver().frames(20);
    EXPECT_EQ(find_shown("ID_Passport_Open.png"), nullptr);
    // Once the hint shows, it opens.
    EXPECT_TRUE(p->open_passport());
}

TEST_F(Immigration_Edge, AWrongClassSignOnThePassFliesBack) {
    ASSERT_TRUE(play_until(&Desk_Player::class_sign));
    ASSERT_TRUE(p->wait_arrow("the class sign"));
    // Picks a sign from 1 to 3 that is never the wished one: wish 1 gives 2, wish 2 gives 3, and
    // wish 3 wraps round to 1.
    int wrong = p->class_wish % 3 + 1;
    Node* sign = on_desk(kit::numbered("ID_Class_Use_%d.png", wrong));
    ASSERT_NE(sign, nullptr);
    // Read before the press, as the place the carried sign must have flown back to at the end.
    Vec2 home = sign->position();
    Vec2 from = centre(sign);
    g().press(from);
    EXPECT_FALSE(drawn(sign));
    Node* target = p->wait_for_the_arrow();
    // The fixed point merely lets the glide finish when no arrow came; the assertion after it then
    // fails the test without a null target being read.
    Vec2 to = target ? centre(target) : Vec2{244, 300};
    g().glide(from, to, 0.4);
    Node* tool = carried();
    ASSERT_TRUE(tool && target);
    EXPECT_TRUE(drawn(tool));
    // The sign really lies over its target at the release, so its return is caused by the wrong
    // class and not by a missed drop.
    EXPECT_TRUE(tool->world_bounding_box().intersects(target->world_bounding_box()));
    EXPECT_FALSE(drawn(child_of("ID_Main_Ticket.png", "ID_Class_Use_")));
    // The overlay's buttons are hidden while something is carried and must be back after the sign
    // has returned.
    EXPECT_FALSE(play::overlay_buttons_shown());
    g().release(to);
    EXPECT_TRUE(g().wait_until([&] { return drawn(sign) && !drawn(tool); }, 0.5)) << "wrong sign kept";
    EXPECT_LT(play::distance(tool->position(), home), 1.0f);
    EXPECT_TRUE(play::overlay_buttons_shown());
    EXPECT_FALSE(drawn(child_of("ID_Main_Ticket.png", "ID_Class_Use_")));
    ASSERT_TRUE(p->wait_arrow("the class sign again", 1));
    // The wished one is still taken.
    EXPECT_TRUE(p->class_sign());
}

TEST_F(Immigration_Edge, WhileTheHelpPanelIsOpenNoItemCanBeTaken) {
    // Stopping just before the forbidden items are removed leaves them in the bag, where a tap
    // could otherwise lift one.
    ASSERT_TRUE(play_until(&Desk_Player::remove_forbidden));
    // The help panel opens with its button.
    g().driver().tap(p->at(find_shown("BT_Help.png"), "the help button"));
    Node* help = nullptr;
    // The panel has to stop moving first, so that its name, its circles and the blocked tap are
    // checked on a fully opened panel.
    ASSERT_TRUE(g().wait_until([&] { return (help = find_shown("ID_Panel_Help.png")) && !play::busy(help); }, 3));
    EXPECT_EQ(help->name(), "OPEN");
    int circles = 0;
    for (Node* c : help->children())
        if (c->picture() == "ID_Hint_Circle.png" && drawn(c)) ++circles;
    EXPECT_EQ(circles, 7);
    g().driver().tap(centre(p->items[1]));
    EXPECT_TRUE(drawn(p->items[1]));
    EXPECT_FALSE(drawn(carried()));
    // Its OK button closes it.
    g().driver().tap(p->at(find_shown("BT_OK.png"), "the OK button"));
    EXPECT_TRUE(g().wait_until([&] { return !drawn(help) && !play::busy(help); }, 1.5));
    EXPECT_EQ(help->name(), "CLOSE");
}

TEST_F(Immigration_Edge, TheAllowedItemMayBeLiftedButTheTrayDoesNotTakeIt) {
    ASSERT_TRUE(play_until(&Desk_Player::remove_forbidden));
    Node* allowed = p->items[3];
    Node* tray = find_shown("ID_Plate.png");
    ASSERT_NE(tray, nullptr);
    Vec2 from = centre(allowed);
    g().press(from);
    EXPECT_FALSE(drawn(allowed));
    // Twenty frames give an arrow time to appear, so its absence means something.
    g().driver().frames(20);
    EXPECT_EQ(find_shown("Arrow_Indication.png"), nullptr) << "an arrow points at the tray";
    // The item is carried right onto the tray, so its return to the bag is a refusal and not a
    // miss.
    g().glide(from, tray->position(), 0.4);
    EXPECT_TRUE(drawn(carried()));
    EXPECT_FALSE(play::overlay_buttons_shown());
    g().release(tray->position());
    EXPECT_TRUE(g().wait_until([&] { return drawn(allowed) && !drawn(carried()); }, 0.5));
    // The tray's own pictures of the items must all stay hidden, since nothing was accepted.
    for (Node* c : tray->children()) EXPECT_FALSE(drawn(c)) << c->picture();
    ASSERT_TRUE(p->wait_arrow("a forbidden item again", 1));
    EXPECT_TRUE(p->remove_forbidden());
}

// Bag items 1 to 4 come from their own pairs of pictures, item 5 is always
// picture 9, and the tray holds the same pictures, whatever the seed.
TEST(Immigration_Desk, BagItemsFromTheirPairsOverManySeeds) {
    ASSERT_TRUE(play::first_game_in_process());
    play::Game g;
    ASSERT_TRUE(g.wait_for_scene("MainScreen", 15));
    // Indexed by item number, so slots 1 to 4 are used and slots 0 and 5 stay empty.
    std::set<int> seen[6];
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeding comes before createScene(), so whatever the desk draws while it is built follows
        // from this seed. A failing seed named in the trace can then be replayed alone.
        random_seed(seed);
        Director::instance().replace_scene(Immegration_Department::createScene());
        // The frame lets the replacement happen before desk() and the panels are looked up.
        g.driver().frames(1);
        ASSERT_NE(desk(), nullptr);
        Node* panel = on_desk("ID_Panel.png");
        Node* tray = on_desk("ID_Plate.png");
        ASSERT_TRUE(panel && tray);
        std::vector<int> bag, plate;
        // Pictures are collected in child order, so bag[k - 1] belongs to item k. Calling rfind
        // with position 0 tests for a prefix.
        for (Node* c : panel->children())
            if (c->picture().rfind("ID_Scane_Bag_Item_", 0) == 0) bag.push_back(play::number_in(c->picture()));
        for (Node* c : tray->children())
            if (c->picture().rfind("ID_Scane_Plate_Item_", 0) == 0) plate.push_back(play::number_in(c->picture()));
        // This must be fatal, because the checks below index bag from 0 to 4.
        ASSERT_EQ(bag.size(), 5u);
        // Comparing whole vectors checks the order as well: each item has its own picture at the
        // same place on the tray.
        EXPECT_EQ(plate, bag);
        for (int k = 1; k <= 4; ++k) {
            // Item k may show picture 2k - 1 or 2k: item 1 has 1 or 2, and item 4 has 7 or 8.
            EXPECT_TRUE(bag[k - 1] == 2 * k - 1 || bag[k - 1] == 2 * k) << "item " << k << ": " << bag[k - 1];
            seen[k].insert(bag[k - 1]);
        }
        EXPECT_EQ(bag[4], 9);
        // The pass carries, hidden, the very wishes the bubble shows.
        for (const char* prefix : {"ID_Class_Use_", "ID_Flag_Use_", "ID_Seat_Use_"}) {
            Node* in_bubble = child_of("ID_Thinking_Popup.png", prefix);
            Node* on_pass = child_of("ID_Main_Ticket.png", prefix);
            ASSERT_TRUE(in_bubble && on_pass);
            EXPECT_EQ(in_bubble->picture(), on_pass->picture());
        }
    }
    // Both pictures of every pair come up.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(seen[k].size(), 2u) << "item " << k;
    EXPECT_TRUE(play::no_missing_assets());
}

// The child's leave against the desk's own replacement: passenger 1 walks
// out and the desk makes a fresh one. Whatever the child chose shortly before
// that end is where the game goes, and the desk's own change never comes.
enum class Choice { Yes, Home, Replay, Next };

struct Leave_Case {
    Choice choice;
    double before_end;    // seconds before the walk-out ends that the tap lands
    const char* arrives;  // the scene the child's choice leads to
};

// GoogleTest finds this overload through the argument's type and uses it to describe a failing
// case. The names are indexed by the enum value, so they must keep the order of Choice.
void PrintTo(const Leave_Case& c, std::ostream* os) {
    const char* names[] = {"yes", "home", "replay", "next"};
    *os << names[int(c.choice)] << " " << c.before_end << " s before the end";
}

class Immigration_Leave : public ::testing::TestWithParam<Leave_Case> {
protected:
    // The bag's walk-out, from Character_Exit to the desk's own change.
    static constexpr double kWalkOut = 4.0;

    // Opens what the choice is made in and returns the button to tap.
    static Node* prepare(play::Game& g, Choice c, Setting_Panel* stn) {
        // Each branch returns null when its popup did not open, and the test stops there instead
        // of tapping a button that is not shown.
        switch (c) {
            case Choice::Yes:
                g.driver().tap(centre(stn->Level_Button()));
                g.driver().advance(1.0);
                return stn->Exit_Open() ? stn->Yes_Item() : nullptr;
            case Choice::Home:
                g.driver().tap(centre(stn->Setting_Button()));
                g.driver().advance(1.0);
                return stn->Setting_Open() ? stn->Home_Button() : nullptr;
            case Choice::Replay:
            case Choice::Next:
                // The level is not played to its end here: the completion popup is called up
                // directly and gets 3 s to open, against 1 s for the popups opened by a tap.
                stn->Level_Complete_Call();
                g.driver().advance(3.0);
                if (!stn->Level_Complete_Open()) return nullptr;
                return c == Choice::Replay ? stn->LC_Replay_Button() : stn->LC_Next_Button();
        }
        return nullptr;
    }
};

TEST_P(Immigration_Leave, TheChildsChoiceWinsOverTheDesksOwnReplacement) {
    const Leave_Case& c = GetParam();
    // Character_Sequence and the other globals live as long as the process, so an earlier game
    // could spoil the expected starting value of 1.
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    // Level 4 in place 3 and level 3 in place 4: next leads to cargo loading.
    boot.host.level_order = "1,2,4,3,5,6,7,8,9,10";
    play::Game g(boot);
    ASSERT_TRUE(g.start_level(4, "Immegration_Department")) << running_scene_name();
    // Kept to start the walk-out and, after a replay, to compare addresses; it is not dereferenced
    // once the desk has been left.
    auto* first = dynamic_cast<Immegration_Department*>(desk());
    ASSERT_TRUE(first);
    ASSERT_EQ(Character_Sequence, 1) << "the visit starts with passenger 1";
    // The popup is opened before the walk-out starts, so the seconds spent opening it do not count
    // against the 4 s.
    Node* button = prepare(g, c.choice, ID_STN);
    ASSERT_TRUE(button) << "the popup did not open";

    first->Character_Exit();
    // Places the tap by counting back from the end: with before_end 1.3 it lands 2.7 s into the
    // walk-out, with 0.05 at 3.95 s.
    g.driver().advance(kWalkOut - c.before_end);
    g.driver().tap(centre(button));

    ASSERT_TRUE(g.wait_for_scene(c.arrives, 4)) << "the game is in " << running_scene_name();
    // And stays there: nothing of the desk comes after.
    Node* arrived = play::shown_scene();
    // Another 4 s is well past the moment the desk's own change was due, at most 1.3 s after the
    // tap, so a change still pending would show up here.
    g.driver().advance(kWalkOut);
    EXPECT_EQ(play::shown_scene(), arrived) << "the game went on to " << running_scene_name();
    EXPECT_FALSE(Director::instance().leaving());
    EXPECT_FALSE(PopupOpen) << "the left desk finished its level in the new scene";
    // Character_Sequence tells how many desks were made. It starts at 1 and stays there for the
    // choices that lead away from the desk, while a replay moves it to 2. A desk made by the old
    // one's own replacement would push it further.
    switch (c.choice) {
        case Choice::Yes:
            EXPECT_EQ(Selected_Level, 0);
            EXPECT_EQ(Character_Sequence, 1) << "no second desk was made";
            break;
        case Choice::Home:
            EXPECT_EQ(Selected_Level, -1);
            EXPECT_EQ(Character_Sequence, 1);
            break;
        case Choice::Replay:
            // Exactly one fresh desk: the replay's.
            EXPECT_EQ(Selected_Level, 4);
            EXPECT_EQ(Character_Sequence, 2);
            EXPECT_NE(desk(), first);
            break;
        case Choice::Next:
            // Level 3 follows level 4 because of the order set at boot, not because of its number.
            EXPECT_EQ(Selected_Level, 3);
            EXPECT_EQ(Character_Sequence, 1);
            break;
    }
}

// The offsets make the desk's change fall due at different moments of the leave, from 1.3 s after
// the tap down to 0.05 s, when the two nearly coincide. Each entry runs as a test of its own.
INSTANTIATE_TEST_SUITE_P(Offsets, Immigration_Leave,
                         ::testing::Values(Leave_Case{Choice::Yes, 1.3, "LevelScreen"},
                                           Leave_Case{Choice::Yes, 0.9, "LevelScreen"},
                                           Leave_Case{Choice::Yes, 0.6, "LevelScreen"},
                                           Leave_Case{Choice::Yes, 0.3, "LevelScreen"},
                                           Leave_Case{Choice::Yes, 0.05, "LevelScreen"},
                                           Leave_Case{Choice::Home, 1.3, "MainScreen"},
                                           Leave_Case{Choice::Home, 0.7, "MainScreen"},
                                           Leave_Case{Choice::Home, 0.2, "MainScreen"},
                                           Leave_Case{Choice::Replay, 0.4, "Immegration_Department"},
                                           Leave_Case{Choice::Replay, 0.1, "Immegration_Department"},
                                           Leave_Case{Choice::Next, 0.4, "Cargo_Loading"},
                                           Leave_Case{Choice::Next, 0.1, "Cargo_Loading"}));

}  // namespace
