#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_window.h"

using namespace vl;

namespace {

struct Recorder : InputSink {
    std::vector<std::string> log;
    void touch(TouchPhase ph, int id, float x, float y) override {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        log.push_back(std::string(names[int(ph)]) + " " + std::to_string(id) + " " +
                      std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
    }
    void key_released(int code) override { log.push_back("key " + std::to_string(code)); }
    void focus_lost() override { log.push_back("focus_lost"); }
    void enter_background() override { log.push_back("background"); }
    void enter_foreground() override { log.push_back("foreground"); }
    void quit_requested() override { log.push_back("quit"); }
};

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win.open("test", 640, 1136, 0.5f)) << SDL_GetError();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window opening queued
        id = SDL_GetWindowID(win.sdl_window());
    }
    void mouse_button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void mouse_motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.state = state;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void key_up(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.windowID = id;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    void window_event(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void simple(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

    SdlWindow win;
    Uint32 id = 0;
    Recorder rec;
};

}  // namespace

TEST_F(SdlWindowTest, WindowIsZoomedScreenIsNot) {
    int w = 0, h = 0;
    SDL_GetWindowSize(win.sdl_window(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 568);
    EXPECT_EQ(win.renderer().width(), 640);
    EXPECT_EQ(win.renderer().height(), 1136);

    // Drawing in screen pixels fills the window.
    win.renderer().begin_frame({0, 0, 0, 255});
    Vertex v[4] = {{320, 0, 0, 0, {0, 255, 0, 255}}, {640, 0, 0, 0, {0, 255, 0, 255}},
                   {320, 1136, 0, 0, {0, 255, 0, 255}}, {640, 1136, 0, 0, {0, 255, 0, 255}}};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    win.renderer().draw_triangles(nullptr, v, 4, idx, 6, {});
    win.renderer().end_frame();
    Image shot;
    ASSERT_TRUE(win.read_pixels(shot));
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 568);
    EXPECT_EQ(shot.pixel(80, 284)[1], 0);    // left half of the screen
    EXPECT_EQ(shot.pixel(240, 284)[1], 255);  // right half
    win.present();
}

TEST_F(SdlWindowTest, MouseBecomesTouchInScreenPixels) {
    mouse_motion(10, 10, 0);              // hovering is no touch
    mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200);
    mouse_motion(150, 250, SDL_BUTTON_LMASK);
    mouse_button(SDL_MOUSEBUTTONUP, 160, 260);
    mouse_motion(170, 270, 0);
    mouse_button(SDL_MOUSEBUTTONUP, 170, 270);  // no press before it
    EXPECT_TRUE(win.pump(rec));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 0 200,400", "moved 0 300,500",
                                                 "ended 0 320,520"}));
}

TEST_F(SdlWindowTest, FingersKeepTheirIds) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = id;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    win.pump(rec);
    ASSERT_EQ(rec.log.size(), 2u);
    // Normalised over the screen; allow a pixel for SDL's rounding.
    int x = 0, y = 0, fid = -1;
    ASSERT_EQ(sscanf(rec.log[0].c_str(), "began %d %d,%d", &fid, &x, &y), 3) << rec.log[0];
    EXPECT_EQ(fid, 3);
    EXPECT_NEAR(x, 320, 1);
    EXPECT_NEAR(y, 284, 1);
    EXPECT_EQ(rec.log[1].rfind("ended 3 ", 0), 0u) << rec.log[1];
}

TEST_F(SdlWindowTest, KeysAndLifecycle) {
    key_up(SDLK_ESCAPE);
    key_up(SDLK_BACKSPACE);
    key_up(SDLK_a);
    window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    window_event(SDL_WINDOWEVENT_MINIMIZED);
    simple(SDL_APP_WILLENTERBACKGROUND);  // same transition, reported once
    window_event(SDL_WINDOWEVENT_RESTORED);
    window_event(SDL_WINDOWEVENT_RESTORED);  // e.g. after un-maximising
    simple(SDL_APP_WILLENTERBACKGROUND);
    simple(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(win.pump(rec));
    simple(SDL_QUIT);
    EXPECT_FALSE(win.pump(rec));
    EXPECT_FALSE(win.pump(rec));
    const std::string back = "key " + std::to_string(keys::Back);
    EXPECT_EQ(rec.log, (std::vector<std::string>{back, back, "key " + std::to_string(SDLK_a),
                                                 "focus_lost", "background", "foreground",
                                                 "background", "foreground", "quit"}));
}
