// The activity skeleton on a small probe scene, and the cargo scene's own
// edges that the playthrough does not reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "activities/Activity_Base.h"
#include "activities/ground/Cargo_Loading.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/director.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "platform/services/settings.h"
#include "screens/Setting_Panel.h"
#include "shell/Globals.h"
#include "shell/Hand_Indication.h"
#include "tests/common/temp_dir.h"

using namespace vl;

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

class Activity_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::set_folder(dir_.path());
        Director::instance().reset();
        Director::instance().set_window_size({640, 1136});
        Audio::instance().clear_records();
    }
    void TearDown() override {
        Director::instance().reset();
        Settings::set_folder("");
    }

    template <class T>
    T* run() {
        Scene* s = Scene::create();
        T* layer = T::create();
        s->add_child(layer);
        Director::instance().run_with_scene(s);
        drv.frames(1);
        return layer;
    }

    FrameDriver drv;
    vl::test::Temp_Dir dir_{"velorin-activity"};
};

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

}  // namespace
