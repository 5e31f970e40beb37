/*
 * Checks the frame driver's loop against a fake display that adds a letter to a string for each
 * call: "p" for pump, "s" for present and "w" for wait. The tests' frame hooks add "h", so one
 * string shows both the order and the number of steps. The director's clock shows how many frames
 * were stepped, and its ended flag shows that the run is over.
 */
#include "platform/runtime/frame_driver.h"

#include "platform/render/texture.h"
#include "platform/scene/sprite.h"
#include "tests/platform/fixture.h"

using namespace vl;
using vl::test::PlatformTest;
using vl::test::RecordingRenderer;

namespace {

// A screen that records the loop's calls in order and can be closed.
class Fake_Display : public Display {
public:
    bool pump(InputSink&) override {
        log += "p";
        return open;
    }
    Renderer& renderer() override { return out; }
    void present() override { log += "s"; }
    bool hidden() const override { return hidden_for > 0; }
    bool wait(InputSink& sink) override {
        // Each wait counts down once and then pumps, so it logs "wp".
        log += "w";
        --hidden_for;
        return pump(sink);
    }

    int hidden_for = 0;  // waits before the window shows again
    bool open = true;
    std::string log;
    RecordingRenderer out;
};

class FrameDriverTest : public PlatformTest {};

TEST_F(FrameDriverTest, EachFrameStepsThenRunsTheHookThenPumpsAndPresents) {
    FrameDriver drv;
    Fake_Display screen;
    double stepped_at_hook = -1;
    drv.set_frame_hook([&] {
        screen.log += "h";
        stepped_at_hook = Director::instance().time();
    });
    drv.set_display(&screen);
    Image img(8, 8);
    img.fill({255, 0, 0, 255});
    scene->add_child(Sprite::create_with_texture(TextureCache::instance().add("frame_driver_red.png", img)));

    drv.frames(2);
    EXPECT_EQ(screen.log, "hpshps");
    // Two whole frames have already passed when the second hook runs, so the step comes before the
    // hook.
    EXPECT_NEAR(stepped_at_hook, 2 * FrameDriver::kFrame, 1e-9);
    EXPECT_FALSE(screen.out.draws.empty()) << "the frame is drawn onto the display";
}

TEST_F(FrameDriverTest, AClosedDisplayEndsTheRunAndNoFrameFollows) {
    FrameDriver drv;
    Fake_Display screen;
    drv.set_display(&screen);
    drv.frames(1);
    screen.open = false;
    drv.frames(1);
    EXPECT_TRUE(Director::instance().ended());
    // Taken after the closing frame, whose own calls are still logged; nothing may be added from
    // here on.
    std::string at_close = screen.log;
    drv.frames(5);
    drv.run_paced();  // returns at once: the director has ended
    EXPECT_EQ(screen.log, at_close);
}

TEST_F(FrameDriverTest, AHiddenDisplayIsWaitedOnWithNoFrameUntilItShowsAgain) {
    FrameDriver drv;
    Fake_Display screen;
    int hooks = 0;
    drv.set_frame_hook([&] {
        screen.log += "h";
        ++hooks;
        // The second hook closes the window, the pump after it reports that, and the frame is
        // still presented, so the log ends in "hps".
        screen.open = hooks < 2;  // two frames once shown, then the user quits
    });
    drv.set_display(&screen);
    screen.hidden_for = 3;
    drv.run_paced();
    EXPECT_EQ(screen.log, "wpwpwphpshps");
    EXPECT_EQ(hooks, 2);
    EXPECT_NEAR(Director::instance().time(), 2 * FrameDriver::kFrame, 1e-9) << "no time passes while hidden";
}

TEST_F(FrameDriverTest, WithoutADisplayOnlyTheHookRuns) {
    FrameDriver drv;
    int hooks = 0;
    drv.set_frame_hook([&] { ++hooks; });
    drv.advance(0.5);
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_EQ(hooks, 30);
    EXPECT_NEAR(Director::instance().time(), 0.5, 1e-9);
}

}  // namespace
