// The activity skeleton on a small probe scene, and the cargo scene's own
// edges that the playthrough does not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "activities/Activity_Base.h"
#include "activities/Reward_Unlock.h"
#include "activities/ground/Cargo_Loading.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "platform/services/settings.h"
#include "screens/Setting_Panel.h"
#include "shell/BridgeClass.h"
#include "shell/Globals.h"
#include "shell/HostChannel.h"
#include "shell/Hand_Indication.h"
#include "tests/common/null_ad_sdk.h"
#include "tests/activities/activity_fixture.h"
#include "tests/common/temp_dir.h"

using namespace vl;
using namespace kit;

namespace {

// One holder, one target, one step; the bar comes in on the first step.
class Probe : public Activity_Base {
public:
    static Probe* create() { return make_node<Probe>(); }
    Probe() : Activity_Base(params()) {}
    const char* class_name() const override { return "Probe"; }

    static Activity_Params params() {
        Activity_Params p;
        p.bar_x = 600;
        p.steps = 1;
        p.hint_pause = 0.2f;
        p.stn_global = &CA_STN;  // any free slot
        p.hand_global = &CA_Hand;
        return p;
    }

    Sprite* Holder_ = nullptr;
    Sprite* Target = nullptr;
    int hints = 0;
    int delivered = 0;
    ProgressBar* fill() const { return Progress_Fill; }
    Sprite* back() const { return Progress_Back; }

    void Tool_Indication() override {
        Activity_Base::Tool_Indication();
        ++hints;
    }

protected:
    void Build_Scene() override {
        BG = Sprite::create("CL_BG.png");
        BG->set_position(320, 568);
        add_child(BG);
        Holder_ = Sprite::create("CL_Bag_1.png");
        Holder_->set_position(150, 300);
        add_child(Holder_, 1);
        Target = Sprite::create("CL_Bag_2.png");
        Target->set_position(480, 800);
        add_child(Target, 1);
    }
    void Tool_Step(int step) override {
        if (step == -1) schedule_once([this](float) { Tool_Indication(); }, 0.6f, "Tool_Indication");
        if (step == 0) Progress_Entry_Exit();
    }
    void Hit_Test() override {
        if (Holder_->visible() && Holder_->bounding_box().contains(Touch_Point))
            Click_Common_Action(Holder_, "CL_Bag_1.png", Touch_Point);
    }
    void Drag_Test() override {
        if (!Tool->bounding_box().intersects(Target->bounding_box())) return;
        Reset_Began();
        Tool->set_visible(false);
        ++delivered;
        Tool_Done_Particle(Target->position());
        schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit");
    }
    Holder Tool_End_Holder() const override { return {Holder_, Holder_->position()}; }
};


// The same skeleton on step rows: two holders for step 0 (either may be
// picked, only the first is delivered), a rub-until-clean sponge for step 1,
// and the base's options that the next scenes share.
class Row_Probe : public Activity<Row_Probe> {
public:
    static Row_Probe* create(Activity_Params p = params()) { return make_node<Row_Probe>(p); }
    explicit Row_Probe(Activity_Params p);
    const char* class_name() const override { return "Row_Probe"; }

    static Activity_Params params() {
        Activity_Params p;
        p.steps = 2;
        p.put_back_time = 0.5f;
        p.stn_global = &CA_STN;
        p.hand_global = &CA_Hand;
        return p;
    }

    Sprite* Holder_A = nullptr;
    Sprite* Holder_B = nullptr;
    Sprite* Target = nullptr;
    Sprite* Sponge = nullptr;
    Sprite* Dirt = nullptr;
    Sprite* Badge = nullptr;  // hung on the tool sprite by Tool_Ready
    int Picked = 0;
    int taps = 0, hints = 0, full = 0;
    using Activity_Base::Fill_Full;
    using Activity_Base::Raise_Fill;
    using Activity_Base::Sound_Timer;
    ProgressBar* fill() const { return Progress_Fill; }
    Sprite* bg() const { return BG; }
    Vec2 return_point() const { return Return_Point; }

    void Tap_Sound() override {
        ++taps;
        Activity_Base::Tap_Sound();
    }
    void Tool_Indication() override {
        Activity::Tool_Indication();
        ++hints;
    }
    void Rub() {
        if (Tool->bounding_box().intersects(Dirt->bounding_box())) Work(kSponge_Work, Dirt);
    }
    void Sponge_Full() { ++full; }

protected:
    void Build_Scene() override {
        BG = put(this, "CL_BG.png", {320, 568});
        Holder_A = put(this, "CL_Bag_1.png", {150, 300}, 1);
        Holder_B = put(this, "CL_Bag_2.png", {400, 300}, 1);
        Target = put(this, "CL_Bag_3.png", {480, 800}, 1);
        Sponge = put(this, "CL_Bag_4.png", {150, 600}, 1);
        Dirt = put(this, "CL_Bag_5.png", {450, 600}, 1);
    }
    void Tool_Ready() override {
        Badge = put(Tool, "CL_Bag_6.png", {0, 0});
    }
    void Tool_Step(int step) override {
        if (step == 0) Progress_Entry_Exit();
        schedule_once([this](float) { Tool_Indication(); }, 0.6f, "Tool_Indication");
    }
    Sprite* Holder_At(int k) const { return k == 1 ? Holder_A : Holder_B; }
    void Deliver() {
        if (Picked != 1 || !Tool->bounding_box().intersects(Target->bounding_box())) return;
        Reset_Began();
        Tool->set_visible(false);
        schedule_once([this](float) { Tool_Entry_Exit(); }, 0.5f, "Tool_Entry_Exit");
    }

    static const Step_Row<Row_Probe> kRows[];
    static const Work_Row<Row_Probe> kSponge_Work;
};

const Step_Row<Row_Probe> Row_Probe::kRows[] = {
    {.step = 0,
     .holder_at = &Row_Probe::Holder_At,
     .holders = 2,
     .picked = &Row_Probe::Picked,
     .drag = &Row_Probe::Deliver,
     .tool_hint = Arrow_At(&Row_Probe::Holder_A, {0, 70}, 0, 0.5f),
     .tap_hint = Arrow_To({480, 800}, 0.2f)},
    {.step = 1,
     .holder = &Row_Probe::Sponge,
     .picture = "CL_Bag_7.png",
     .anchor = {0.5f, 0.5f},
     .scale = 1.0f,
     .drag = &Row_Probe::Rub,
     .tap_hint = Arrow_At(&Row_Probe::Dirt, {0, 90})},
};

Row_Probe::Row_Probe(Activity_Params p) : Activity(p, kRows) {}

const Work_Row<Row_Probe> Row_Probe::kSponge_Work{
    .sound = "New_towel.mp3", .period = 0.4f, .opacity_step = 100, .fill_step = 50, .when_full = &Row_Probe::Sponge_Full};


TEST_F(Activity_Test, ReleaseAwayReturnsTheToolAndHintsAgain) {
    Probe* p = run<Probe>();
    drv.advance(1.7);  // first step and its hint
    ASSERT_EQ(p->hints, 1);
    drv.down({150, 300});
    drv.frames(1);
    ASSERT_TRUE(p->busy());
    EXPECT_FALSE(p->Holder_->visible());
    drv.move({300, 500});
    drv.frames(1);
    EXPECT_EQ(p->tool_sprite()->position(), (Vec2{300, 500}));
    drv.up({300, 500});
    drv.frames(1);
    EXPECT_FALSE(p->busy());

    // A touch while the tool is still flying back does nothing.
    drv.tap({150, 300});
    EXPECT_FALSE(p->busy());

    drv.advance(0.2);
    EXPECT_FALSE(p->tool_sprite()->visible());
    EXPECT_NEAR(p->tool_sprite()->position().x, p->Holder_->position().x, 0.01f);
    EXPECT_NEAR(p->tool_sprite()->position().y, p->Holder_->position().y, 0.01f);
    EXPECT_TRUE(p->Holder_->visible());
    EXPECT_EQ(p->hints, 2);

    // And once it is home the holder works again.
    drv.down({150, 300});
    drv.frames(1);
    EXPECT_TRUE(p->busy());
}

TEST_F(Activity_Test, CancelledTouchReturnsTheTool) {
    Probe* p = run<Probe>();
    drv.advance(1.7);
    drv.down({150, 300});
    drv.frames(1);
    drv.move({250, 450});
    drv.frames(1);
    ASSERT_TRUE(p->busy());
    Director::instance().focus_lost();
    drv.frames(1);
    EXPECT_FALSE(p->busy());
    drv.advance(0.5);
    EXPECT_TRUE(p->Holder_->visible());
    EXPECT_FALSE(p->tool_sprite()->visible());
    drv.down({150, 300});
    drv.frames(1);
    EXPECT_TRUE(p->busy());
}

TEST_F(Activity_Test, SecondFingerWhileBusyIsIgnored) {
    Probe* p = run<Probe>();
    drv.advance(1.7);
    drv.down({150, 300}, 0);
    drv.frames(1);
    ASSERT_TRUE(p->busy());
    Vec2 held = p->tool_sprite()->position();
    drv.down({400, 400}, 1);
    drv.frames(1);
    EXPECT_EQ(p->tool_sprite()->position(), held);
    EXPECT_TRUE(p->busy());
}

TEST_F(Activity_Test, DeliveryAdvancesTheStepsToTheLevelEnd) {
    Probe* p = run<Probe>();
    drv.advance(1.7);
    drv.down({150, 300});
    drv.frames(1);
    drv.move({480, 780});  // the tool's box meets the target's
    drv.frames(1);
    EXPECT_EQ(p->delivered, 1);
    EXPECT_FALSE(p->busy());
    drv.up({480, 780});
    drv.frames(1);
    drv.advance(0.6);  // Tool_Entry_Exit(0): the bar slides in
    EXPECT_EQ(p->step(), 1);
    EXPECT_EQ(p->back()->name(), "OPEN");
    drv.advance(0.5);
    EXPECT_NEAR(p->back()->position().x, 600 + Max_Gap_WIDTH, 0.5f);

    // Step N ends the level: View_Done 1.5 s later opens the popup after 2 s.
    p->Tool_Entry_Exit();
    drv.advance(1.4);
    EXPECT_FALSE(PopupOpen);
    drv.advance(2.8);
    EXPECT_TRUE(PopupOpen);
}

TEST_F(Activity_Test, ProgressBarInThenOutResetsOnlyOnEntry) {
    Probe* p = run<Probe>();
    p->Progress_Entry_Exit();
    EXPECT_EQ(p->back()->name(), "OPEN");
    EXPECT_TRUE(p->back()->visible());
    drv.advance(0.6);
    p->fill()->set_percentage(40);
    p->Progress_Entry_Exit();
    EXPECT_EQ(p->back()->name(), "CLOSE");
    drv.advance(0.6);
    EXPECT_FALSE(p->back()->visible());
    EXPECT_FLOAT_EQ(p->fill()->percentage(), 40);
    p->Progress_Entry_Exit();
    EXPECT_FLOAT_EQ(p->fill()->percentage(), 0);
}

TEST_F(Activity_Test, LastTouchDurationDecides) {
    Probe* p = run<Probe>();
    auto& ev = Director::instance().events();
    p->Touch_Duration(0.5f);
    p->Touch_Duration(0.2f);
    EXPECT_FALSE(ev.enabled());
    drv.advance(0.1);
    EXPECT_FALSE(ev.enabled());
    drv.advance(0.15);
    EXPECT_TRUE(ev.enabled());
    // A shorter call after a longer one does not bring the longer one back.
    p->Touch_Duration(0.2f);
    drv.advance(0.5);
    EXPECT_TRUE(ev.enabled());
}

// The scene's own hand and overlay, and globals cleared by the scene that set them.
TEST_F(Activity_Test, OwnHandAndOverlayAndGlobalsClearedOnDestruction) {
    Cargo_Loading* a = Cargo_Loading::create();
    a->retain();
    Cargo_Loading* b = Cargo_Loading::create();
    b->retain();
    AutoreleasePool::drain();
    EXPECT_EQ(CL_STN, b->overlay());
    EXPECT_EQ(CL_Hand, b->hand());

    // The outgoing scene points with its own arrow, never the newer scene's.
    a->Tap_Indication();
    drv.frames(1);
    EXPECT_TRUE(a->hand()->Arrow1->visible() || a->hand()->Arrow1->number_of_running_actions() > 0);
    EXPECT_EQ(b->hand()->Arrow1->number_of_running_actions(), 0);

    a->release();
    EXPECT_EQ(CL_STN, b->overlay());
    EXPECT_EQ(CL_Hand, b->hand());
    b->release();
    EXPECT_EQ(CL_STN, nullptr);
    EXPECT_EQ(CL_Hand, nullptr);
}

TEST_F(Activity_Test, CargoIgnoresTouchesDuringTheDrive) {
    Cargo_Loading* c = run<Cargo_Loading>();
    for (double t : {0.3, 1.0, 3.0, 5.5}) {
        drv.advance(t - Director::instance().time());
        Vec2 bag8{150, 190};
        drv.tap(bag8);
        EXPECT_FALSE(c->busy()) << t;
        EXPECT_EQ(c->bag_counter(), Cargo_Loading::kBags + 1) << t;
    }
    drv.advance(3);  // the drive ends at 6.55 s, bag 8 lifts 1 s later
    EXPECT_EQ(c->bag_counter(), 8);
}

// --- step rows and the base's shared options --------------------------------

TEST_F(Activity_Test, RowPicksTheTouchedHolderHintsAndPutsBackInItsOwnTime) {
    Row_Probe* p = run<Row_Probe>();
    drv.advance(1.7);  // Tool_Step(-1) and its hint at holder 1
    ASSERT_EQ(p->step(), 0);
    ASSERT_EQ(p->hints, 1);
    EXPECT_EQ(p->return_point(), p->Holder_A->position());

    drv.down({400, 300});  // holder 2: may be picked, is not delivered
    drv.frames(1);
    ASSERT_TRUE(p->busy());
    EXPECT_EQ(p->Picked, 2);
    EXPECT_EQ(p->taps, 1);  // the scene's own Tap_Sound
    EXPECT_EQ(p->tool_sprite()->file_name(), "CL_Bag_2.png");
    EXPECT_FALSE(p->Holder_B->visible());
    drv.advance(0.5);  // the tap hint waits its 0.2 s, then points at the target
    EXPECT_NEAR(p->hand()->Arrow1->position().x, 480, 1);
    drv.move({480, 780});
    drv.frames(1);
    EXPECT_TRUE(p->busy());  // the drag test refuses holder 2

    drv.up({480, 780});
    drv.frames(1);
    drv.advance(0.3);  // a 0.5 s put-back, not the 0.2 s one
    EXPECT_FALSE(p->Holder_B->visible());
    EXPECT_TRUE(p->tool_sprite()->visible());
    drv.advance(0.25);
    EXPECT_TRUE(p->Holder_B->visible());
    EXPECT_FALSE(p->tool_sprite()->visible());
    EXPECT_NEAR(p->tool_sprite()->position().x, p->Holder_B->position().x, 0.01f);
    EXPECT_NEAR(p->tool_sprite()->position().y, p->Holder_B->position().y, 0.01f);
    EXPECT_EQ(p->hints, 2);

    drv.down({150, 300});  // holder 1 delivers and the steps go on
    drv.frames(1);
    EXPECT_EQ(p->Picked, 1);
    drv.move({480, 780});
    drv.frames(1);
    EXPECT_FALSE(p->busy());
    drv.up({480, 780});
    drv.advance(0.6);
    EXPECT_EQ(p->step(), 1);
}

TEST_F(Activity_Test, NoHintAfterAReleaseWhenTheSceneSaysSo) {
    Activity_Params params = Row_Probe::params();
    params.hint_after_release = false;
    Row_Probe* p = run<Row_Probe>(params);
    drv.advance(1.7);
    ASSERT_EQ(p->hints, 1);
    drv.down({150, 300});
    drv.frames(1);
    drv.up({250, 500});
    drv.advance(1.0);
    EXPECT_FALSE(p->busy());
    EXPECT_TRUE(p->Holder_A->visible());
    EXPECT_EQ(p->hints, 1);
}

TEST_F(Activity_Test, RowHintsShowTheArrowAtTheSceneSize) {
    EXPECT_FLOAT_EQ(Row_Probe::params().arrow_scale, 0.6f);  // the size every other scene shows
    Activity_Params params = Row_Probe::params();
    params.arrow_scale = 0.5f;
    Row_Probe* smaller = run<Row_Probe>(params);
    drv.advance(1.7);
    ASSERT_EQ(smaller->hints, 1);
    EXPECT_FLOAT_EQ(smaller->hand()->Arrow1->scale_x(), 0.5f);
    EXPECT_NEAR(smaller->hand()->Arrow1->position().x, smaller->Holder_A->position().x, 1);
}

TEST_F(Activity_Test, ToolReadyHangsChildrenOnTheToolSprite) {
    Row_Probe* p = run<Row_Probe>();
    ASSERT_NE(p->Badge, nullptr);
    EXPECT_EQ(p->Badge->parent(), p->tool_sprite());
    // It rides along with the carried tool.
    drv.advance(1.7);
    drv.down({150, 300});
    drv.frames(1);
    EXPECT_TRUE(p->Badge->visible());
    EXPECT_EQ(p->Badge->parent(), p->tool_sprite());
}

TEST_F(Activity_Test, SoundTimerPlaysOncePerPeriodAndResetStopsBoth) {
    Row_Probe* p = run<Row_Probe>();
    for (int i = 0; i < 3; ++i) {  // hits at 0, 0.25 and 0.5 s
        p->Sound_Timer("New_towel.mp3", 0.4f);
        drv.advance(0.25);
    }
    EXPECT_EQ(count("effect", "New_towel.mp3"), 2);  // at 0 s and once the first 0.4 s are over
    EXPECT_GT(p->bg()->number_of_running_actions(), 0);
    unsigned id = Audio::instance().records().back().id;
    int stops = count("stop", "");
    p->Reset_Began();
    EXPECT_EQ(p->bg()->number_of_running_actions(), 0);
    EXPECT_EQ(count("stop", ""), stops + 1);
    EXPECT_EQ(Audio::instance().records().back().id, id);
    // Idle again: the next hit sounds at once.
    p->Sound_Timer("New_towel.mp3", 0.4f);
    EXPECT_EQ(count("effect", "New_towel.mp3"), 3);
}

TEST_F(Activity_Test, WorkRowFadesRaisesTheFillAndEndsOnTheMoveAfterFull) {
    Row_Probe* p = run<Row_Probe>();
    drv.advance(1.7);
    drv.down({150, 300});
    drv.frames(1);
    drv.move({480, 780});
    drv.frames(1);
    drv.up({480, 780});
    drv.advance(1.2);  // step 1: bar in, sponge offered
    ASSERT_EQ(p->step(), 1);

    drv.down({150, 600});
    drv.frames(1);
    ASSERT_TRUE(p->busy());
    EXPECT_EQ(p->tool_sprite()->file_name(), "CL_Bag_7.png");
    EXPECT_EQ(p->tool_sprite()->anchor_point(), (Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(p->tool_sprite()->scale_x(), 1.0f);

    drv.move({450, 600});  // hit 1
    drv.move({452, 600});  // same frame: the fill still moves, dropped
    drv.frames(2);
    EXPECT_EQ(p->Dirt->opacity(), 155);
    EXPECT_NEAR(p->fill()->percentage(), 50, 0.01);
    drv.move({451, 600});  // hit 2: full, but not yet seen as full
    drv.frames(2);
    EXPECT_EQ(p->Dirt->opacity(), 55);
    EXPECT_TRUE(p->Fill_Full());
    EXPECT_EQ(p->full, 0);
    drv.move({450, 601});  // the move after full ends the work
    drv.frames(1);
    EXPECT_EQ(p->full, 1);
    EXPECT_EQ(p->Dirt->opacity(), 55);
}

TEST_F(Activity_Test, RaiseFillStopsAtFull) {
    Row_Probe* p = run<Row_Probe>();
    p->Raise_Fill(70);
    drv.frames(2);
    EXPECT_FALSE(p->Fill_Full());
    p->Raise_Fill(70);
    drv.frames(2);
    EXPECT_FLOAT_EQ(p->fill()->percentage(), 100);
    EXPECT_TRUE(p->Fill_Full());
}

TEST_F(Activity_Test, UnscaledLayerFollowsTheBannerEveryFrame) {
    Null_Ad_Sdk sdk;  // its banner is what the unscaled layer leaves room for
    set_ad_sdk(&sdk);
    Activity_Params params = Row_Probe::params();
    params.unscaled_layer = true;
    Row_Probe* p = run<Row_Probe>(params);
    EXPECT_FLOAT_EQ(p->scale_y(), 1);
    EXPECT_EQ(p->anchor_point(), (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(p->overlay()->scale_x(), 1);
    sdk.banner_px = 114;
    drv.frames(1);
    EXPECT_FLOAT_EQ(p->scale_y(), 1 - 114.0f / 1136);
    EXPECT_FLOAT_EQ(p->scale_x(), 1);
    sdk.banner_px = 20;  // too small to count as a banner
    drv.frames(1);
    EXPECT_FLOAT_EQ(p->scale_y(), 1);
}

// A scene that sells one item for a rewarded ad.
class Reward_Probe : public Activity_Base, public Reward_Unlock {
public:
    static Reward_Probe* create() { return make_node<Reward_Probe>(); }
    Reward_Probe() : Activity_Base(Row_Probe::params()) {}
    const char* class_name() const override { return "Reward_Probe"; }
    using Reward_Unlock::Ask_Reward;
    int unlocked = 0;
    void update(float) override { unlocked += Reward_Arrived(); }
    void on_exit() override {
        Drop_Reward();
        Activity_Base::on_exit();
    }

protected:
    void Build_Scene() override {
        BG = put(this, "CL_BG.png", {320, 568});
        schedule_update();
    }
};

TEST_F(Activity_Test, RewardUnlockTakesOnlyTheRewardOfItsOwnAd) {
    Null_Ad_Sdk sdk;
    set_ad_sdk(&sdk);
    Unlock_Item = true;  // paid to a scene that has left
    Reward_Probe* p = run<Reward_Probe>();
    EXPECT_FALSE(Unlock_Item.load());
    Unlock_Item = true;  // paid to a scene still leaving under the transition
    drv.frames(2);
    EXPECT_EQ(p->unlocked, 0);

    p->Ask_Reward();
    EXPECT_EQ(sdk.rewarded_asked, 1);
    EXPECT_EQ(registered_reward_listener(), p);
    EXPECT_FALSE(Unlock_Item.load());
    drv.frames(2);
    EXPECT_EQ(p->unlocked, 0);

    std::thread sdk_thread([] {
        reward_event_loaded();
        reward_event_earned();
    });
    sdk_thread.join();
    drv.frames(1);
    EXPECT_EQ(p->unlocked, 1);
    EXPECT_EQ(registered_reward_listener(), nullptr);
    // Once taken, a second payout reaches nobody.
    reward_event_earned();
    drv.frames(2);
    EXPECT_EQ(p->unlocked, 1);
    EXPECT_FALSE(Unlock_Item.load());
}

TEST_F(Activity_Test, RewardListenerGoesWithItsScene) {
    Null_Ad_Sdk sdk;
    set_ad_sdk(&sdk);
    Reward_Probe* p = run<Reward_Probe>();
    p->Ask_Reward();
    ASSERT_EQ(registered_reward_listener(), p);
    Director::instance().replace_scene(Scene::create());
    drv.frames(2);
    EXPECT_EQ(registered_reward_listener(), nullptr);
    reward_event_earned();
    EXPECT_FALSE(Unlock_Item.load());
}

TEST_F(Activity_Test, LayOutPutsParentlessRowsOnTheGivenRoot) {
    struct Doll : Layer {
        Sprite* Head = nullptr;
        Sprite* Hat = nullptr;
    };
    static const Layout_Row<Doll> rows[] = {
        {.picture = "CL_Bag_1.png", .position = {10, 20}, .bind = &Doll::Head},
        {.picture = "CL_Bag_2.png", .parent = &Doll::Head, .position = {5, 5}, .bind = &Doll::Hat},
    };
    Doll doll;
    Node* root = Node::create();
    doll.add_child(root);
    Lay_Out<Doll>(doll, rows, root);
    ASSERT_NE(doll.Head, nullptr);
    EXPECT_EQ(doll.Head->parent(), root);
    EXPECT_EQ(doll.Hat->parent(), doll.Head);
    EXPECT_EQ(doll.Head->position(), (Vec2{10, 20}));
}

// Squeezed under a banner, the layer stands on the screen's bottom edge: a
// design point keeps its x and its height shrinks by the banner's share.
TEST_F(Activity_Test, UnscaledLayerStandsOnTheBottomEdge) {
    Null_Ad_Sdk sdk;
    sdk.banner_px = 114;
    set_ad_sdk(&sdk);
    Activity_Params params = Row_Probe::params();
    params.unscaled_layer = true;
    Row_Probe* p = run<Row_Probe>(params);
    const float s = 1 - 114.0f / 1136;
    for (Vec2 design : {Vec2{0, 0}, Vec2{320, 568}, Vec2{640, 1136}}) {
        Vec2 w = p->convert_to_world_space(design);
        EXPECT_NEAR(w.x, design.x, 0.01f);
        EXPECT_NEAR(w.y, design.y * s, 0.01f);
    }
}

// A scene may draw its hand over its overlay (added after it).
TEST_F(Activity_Test, HandOverOverlay) {
    Activity_Params params = Row_Probe::params();
    auto hand_first = [](Activity_Base* a) {
        const auto& kids = a->children();
        return std::find(kids.begin(), kids.end(), a->hand()) < std::find(kids.begin(), kids.end(), a->overlay());
    };
    EXPECT_TRUE(hand_first(run<Row_Probe>(params)));  // the overlay draws over the hand
    params.hand_over_overlay = true;
    EXPECT_FALSE(hand_first(run<Row_Probe>(params)));
}

TEST_F(Activity_Test, ReleaseFliesToTheHolderThePickedMemberNames) {
    Row_Probe* p = run<Row_Probe>();
    drv.advance(1.7);
    drv.down({400, 300});
    drv.frames(1);
    ASSERT_EQ(p->Picked, 2);
    // The scene's own record of the pick decides, not the last holder touched.
    p->Picked = 1;
    drv.up({300, 500});
    drv.advance(0.6);
    EXPECT_NEAR(p->tool_sprite()->position().x, p->Holder_A->position().x, 0.01f);
    EXPECT_NEAR(p->tool_sprite()->position().y, p->Holder_A->position().y, 0.01f);
    EXPECT_FALSE(p->Holder_B->visible());

    // A record that names no holder sends the tool nowhere.
    drv.down({150, 300});
    drv.frames(1);
    ASSERT_TRUE(p->busy());
    p->Picked = 0;
    const int flights = count("effect", "Tool_Exit.mp3");
    drv.move({300, 500});
    drv.frames(1);
    drv.up({300, 500});
    drv.advance(0.6);
    EXPECT_FALSE(p->busy());
    EXPECT_EQ(count("effect", "Tool_Exit.mp3"), flights);
    EXPECT_EQ(p->tool_sprite()->position(), (Vec2{300, 500}));
}

// Layout rows: a picture numbered by a member, a state mark and an opacity.
struct Board : Layer {
    static Board* create() { return make_node<Board>(); }
    int Level = 3;
    Sprite* Panel = nullptr;
    std::vector<Sprite*> Marks;
};

TEST_F(Activity_Test, LayoutRowsNumberTheirPictureAndMarkTheirState) {
    static const Layout_Row<Board> rows[] = {
        {.picture = "ID_Panel_Help.png", .z = 1, .position = {320, 568}, .scale = 0.2f, .shown = false,
         .bind = &Board::Panel, .name = "CLOSE"},
        {.picture = "CL_Bag_%d.png", .parent = &Board::Panel, .position = {10, 20},
         .into = &Board::Marks, .number = &Board::Level, .opacity = 150},
        {.picture = "CL_Bag_1.png", .parent = &Board::Panel, .into = &Board::Marks},
    };
    Board* b = run<Board>();
    Lay_Out<Board>(*b, rows);
    ASSERT_NE(b->Panel, nullptr);
    EXPECT_EQ(b->Panel->name(), "CLOSE");
    EXPECT_FALSE(b->Panel->visible());
    ASSERT_EQ(b->Marks.size(), 2u);
    EXPECT_EQ(b->Marks[0]->file_name(), "CL_Bag_3.png");
    EXPECT_EQ(b->Marks[0]->parent(), b->Panel);
    EXPECT_EQ(b->Marks[0]->opacity(), 150);
    EXPECT_EQ(b->Marks[1]->opacity(), 255);
    EXPECT_EQ(b->Marks[1]->name(), "");
}

// The done-button end: a burst and the pulsing button, no popup until the
// child taps it; then the popup a second later.
TEST_F(Activity_Test, DoneButtonEndWaitsForTheChildsTap) {
    Activity_Params params = Row_Probe::params();
    params.done = Activity_Params::Done::Done_Button;
    Row_Probe* p = run<Row_Probe>(params);
    Sprite* done = p->overlay()->Done_Button();
    EXPECT_EQ(done->opacity(), 0);
    p->View_Done();
    EXPECT_EQ(done->opacity(), 255);
    EXPECT_GT(done->number_of_running_actions(), 0);
    EXPECT_EQ(count("effect", "Button_Scale.mp3"), 1);
    drv.advance(0.25);
    EXPECT_EQ(count("effect", "View_Done_Particle.mp3"), 1);
    drv.advance(5);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FALSE(p->overlay()->Level_Complete_Open());

    Rect b = done->world_bounding_box();
    drv.tap({b.mid_x(), b.mid_y()});
    drv.advance(0.9);
    EXPECT_FALSE(PopupOpen);
    drv.advance(0.3);
    EXPECT_TRUE(PopupOpen);
}

// The makers' end: buttons away, the big sparkle, then after 2 s input on and
// the pop back to the scene under it; but never a pop once the child has
// left and the whole stack is being replaced.
TEST_F(Activity_Test, MakerEndPopsBackAfterTwoSecondsUnlessTheChildLeft) {
    struct Case {
        const char* name;
        bool leave;
    } cases[] = {{"ends", false}, {"left first", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::instance().reset();
        Scene* under = Scene::create();
        Director::instance().run_with_scene(under);
        drv.frames(1);
        Activity_Params params = Row_Probe::params();
        params.done = Activity_Params::Done::Maker_End;
        Scene* top = Scene::create();
        Row_Probe* p = Row_Probe::create(params);
        top->add_child(p);
        Director::instance().push_scene(top);
        drv.advance(1.7);
        ASSERT_EQ(Director::instance().running_scene(), top);
        p->View_Done();
        p->Touch_Disable();
        Scene* away = Scene::create();
        if (c.leave) Director::instance().replace_all_scenes(Transition::create(Transition::Style::Fade, 3, away));
        drv.advance(1.9);
        EXPECT_EQ(Director::instance().stack_depth(), c.leave ? 1u : 2u);
        drv.advance(0.2);
        EXPECT_TRUE(Director::instance().events().enabled());
        drv.advance(1.5);
        EXPECT_EQ(Director::instance().running_scene(), c.leave ? away : under);
        EXPECT_EQ(Director::instance().stack_depth(), 1u);
    }
}

TEST_F(Activity_Test, AStepRowsArrowHasItsOwnSize) {
    Row_Probe* p = run<Row_Probe>();
    drv.advance(1.7);
    EXPECT_NEAR(p->hand()->Arrow1->scale_x(), 0.5f, 0.001f);  // the row's own
    drv.down({150, 300});
    drv.frames(1);
    drv.advance(0.5);
    EXPECT_NEAR(p->hand()->Arrow1->scale_x(), 0.6f, 0.001f);  // the default
}

}  // namespace
