// The child's leave against a scene that replaces itself: the immigration
// desk's first passenger walks out and the desk makes a fresh one. Whatever
// the child chose shortly before that end is where the game goes, and the
// desk's own change never comes.
#include "activities/ground/Immegration_Department.h"
#include "platform/runtime/director.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "tests/screens/screens_fixture.h"

using namespace vl;

namespace {

// The bag's walk-out, from Character_Exit to the desk's own change.
constexpr double kWalkOut = 4.0;

enum class Choice { Yes, Home, Replay, Next };

struct Case {
    Choice choice;
    double before_end;    // seconds before the walk-out ends that the tap lands
    const char* arrives;  // the scene the child's choice leads to
};

class Leave : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        Register_Level_Scene(4, &Immegration_Department::createScene);
        for (int k = 1; k <= 10; ++k) LVL_Value[k] = std::to_string(k);
    }

    Immegration_Department* start_first_desk() {
        Character_Sequence = 0;  // the first visit: passenger 1, then a second desk
        Selected_Level = 4;
        Common_ReplaceScene();
        frames(1);
        if (!wait_for("Immegration_Department", 3)) return nullptr;
        return shown<Immegration_Department>();
    }

    // Opens what the choice is made in and returns the button to tap.
    Node* prepare(Choice c, Setting_Panel* stn) {
        switch (c) {
            case Choice::Yes:
                tap(stn->Level_Button());
                advance(1.0);
                return stn->Exit_Open() ? stn->Yes_Item() : nullptr;
            case Choice::Home:
                tap(stn->Setting_Button());
                advance(1.0);
                return stn->Setting_Open() ? stn->Home_Button() : nullptr;
            case Choice::Replay:
            case Choice::Next:
                stn->Level_Complete_Call();
                advance(3.0);
                if (!stn->Level_Complete_Open()) return nullptr;
                return c == Choice::Replay ? stn->LC_Replay_Button() : stn->LC_Next_Button();
        }
        return nullptr;
    }
};

TEST_F(Leave, TheChildsChoiceWinsOverTheDesksOwnReplacement) {
    const Case cases[] = {
        {Choice::Yes, 1.3, "LevelScreen"},      {Choice::Yes, 0.9, "LevelScreen"},
        {Choice::Yes, 0.6, "LevelScreen"},      {Choice::Yes, 0.3, "LevelScreen"},
        {Choice::Yes, 0.05, "LevelScreen"},     {Choice::Home, 1.3, "MainScreen"},
        {Choice::Home, 0.7, "MainScreen"},      {Choice::Home, 0.2, "MainScreen"},
        {Choice::Replay, 0.4, "Immegration_Department"}, {Choice::Replay, 0.1, "Immegration_Department"},
        {Choice::Next, 0.4, "Test_Activity"},   {Choice::Next, 0.1, "Test_Activity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("choice " + std::to_string(int(c.choice)) + ", " + std::to_string(c.before_end) +
                     " s before the walk-out ends");
        Director::instance().reset();
        g_made_levels.clear();
        Click_LVL = 4;  // level 4 sits in place 4; next is level 5
        Immegration_Department* desk = start_first_desk();
        ASSERT_TRUE(desk);
        ASSERT_EQ(Character_Sequence, 1);
        Setting_Panel* stn = ID_STN;
        Node* button = prepare(c.choice, stn);
        ASSERT_TRUE(button) << "the popup did not open";

        desk->Character_Exit();
        advance(kWalkOut - c.before_end);
        tap(button);

        if (!wait_for(c.arrives, 4)) {
            ADD_FAILURE() << "the game is in " << scene_name();
            continue;
        }
        // And stays there: nothing of the desk comes after.
        Node* arrived = shown_layer();
        advance(kWalkOut);
        EXPECT_EQ(shown_layer(), arrived) << "the game went on to " << scene_name();
        EXPECT_FALSE(PopupOpen) << "the left desk finished its level in the new scene";
        EXPECT_FALSE(Director::instance().leaving());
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
                break;
            case Choice::Next:
                EXPECT_EQ(Selected_Level, 5);
                EXPECT_EQ(Character_Sequence, 1);
                EXPECT_EQ(g_made_levels, std::vector<int>{5});
                break;
        }
    }
}

// The desk's change itself still works when the child chooses nothing.
TEST_F(Leave, WithoutAChoiceTheDeskServesTheSecondPassenger) {
    Immegration_Department* desk = start_first_desk();
    ASSERT_TRUE(desk);
    desk->Character_Exit();
    advance(kWalkOut + 0.1);
    ASSERT_TRUE(wait_for("Immegration_Department", 1));
    EXPECT_NE(shown<Immegration_Department>(), desk);
    EXPECT_EQ(Character_Sequence, 2);
}

// A leave that leads nowhere (a level with no scene) lets the scene carry on.
TEST_F(Leave, ALeaveToNowhereGivesTheSceneBack) {
    Test_Activity* a = start_activity(3);
    ASSERT_TRUE(a);
    int fired = 0;
    a->schedule_once([&](float) { ++fired; }, 0.5f, "later");
    Register_Level_Scene(3, nullptr);
    Director::instance().leave([] { Common_ReplaceScene(); }, a->STN);
    EXPECT_FALSE(Director::instance().leaving());
    advance(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(shown_layer(), a);
}

}  // namespace
