/*
 * Opens real SDL windows, pushes made-up SDL events into the queue and checks what the window
 * passes on to a recording sink. Nothing reaches the sink until the window is pumped, so a test
 * queues its events first, pumps, then compares the log. The fixture's window shows a 640x1136
 * screen at half size, which is why window coordinates come out doubled in the touches. Other
 * tests draw a frame and read it back, or resize the window and wait for the letterbox to follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_window.h"
#include "platform/runtime/director.h"

using namespace vl;

namespace {

// Writes each callback as one line of text, so a test can compare a whole sequence, order
// included, with a single expected list. Touch positions are rounded in the log but kept exact in
// a second list for tests that convert them further.
struct Recorder : InputSink {
    std::vector<std::string> log;
    void touch(TouchPhase ph, int id, float x, float y) override {
        // Indexed by the phase's numeric value, so the order here must match the enum's.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        log.push_back(std::string(names[int(ph)]) + " " + std::to_string(id) + " " +
                      std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
        at.push_back({x, y});
    }
    void key_released(int code) override { log.push_back("key " + std::to_string(code)); }
    void focus_lost() override { log.push_back("focus_lost"); }
    void enter_background() override { log.push_back("background"); }
    void enter_foreground() override { log.push_back("foreground"); }
    void quit_requested() override { log.push_back("quit"); }
    std::vector<Vec2> at;  // touch positions as given, in screen pixels
};

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win.open("test", 640, 1136, 0.5f)) << SDL_GetError();
        // Pumping first moves the system's pending events into SDL's queue, where the flush can
        // drop them. Otherwise a focus or resize event from opening could turn up in a test's log.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window opening queued
        id = SDL_GetWindowID(win.sdl_window());
    }
    // Only queues the event; the sink sees it at the next pump. The button state follows from the
    // type, so the two cannot disagree.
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
    // The state is the mask of buttons held during the move; 0 means the mouse is hovering.
    void mouse_motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.state = state;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Releases are the default because the sink is told of releases only; tests pass SDL_KEYDOWN
    // when they need the press as well.
    void key_up(SDL_Keycode k, Uint32 type = SDL_KEYUP) {
        SDL_Event e{};
        e.type = type;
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

    // The letterbox for the window's output size now, once the window has
    // taken it in (X11 resizes asynchronously).
    bool letterbox_settled() {
        // Gives up after 400 rounds of 5 ms, about two seconds plus the pumping. The wanted
        // letterbox is worked out anew each round because the output size may still be changing.
        // Pumping feeds the recorder, so events that arrive meanwhile end up in its log.
        for (int i = 0; i < 400; ++i) {
            win.pump(rec);
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(win_renderer(), &ow, &oh);
            const Letterbox want = Letterbox::fit(ow, oh, 640, 1136);
            const Letterbox& got = win.letterbox();
            if (got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h) return true;
            SDL_Delay(5);
        }
        return false;
    }
    // Waits for two things in turn: the renderer's output reaching the requested size, then the
    // letterbox matching it. A false return means the window never got there, for example because
    // a window manager refused the size.
    bool resize(int w, int h) {
        SDL_SetWindowSize(win.sdl_window(), w, h);
        for (int i = 0; i < 400; ++i) {
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(win_renderer(), &ow, &oh);
            if (ow == w && oh == h && letterbox_settled()) return true;
            win.pump(rec);
            SDL_Delay(5);
        }
        return false;
    }
    SDL_Renderer* win_renderer() { return SDL_GetRenderer(win.sdl_window()); }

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
    // The quad covers screen x 320 to 640, which is window x 160 to 320 at half size. Of the two
    // samples below, x 80 therefore falls on the black background and x 240 on green.
    Vertex v[4] = {{320, 0, 0, 0, {0, 255, 0, 255}}, {640, 0, 0, 0, {0, 255, 0, 255}},
                   {320, 1136, 0, 0, {0, 255, 0, 255}}, {640, 1136, 0, 0, {0, 255, 0, 255}}};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    win.renderer().draw_triangles(nullptr, v, 4, idx, 6, {});
    win.renderer().end_frame();
    Image shot;
    // Read before present, since SDL leaves the back buffer's contents undefined afterwards.
    ASSERT_TRUE(win.read_pixels(shot));
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 568);
    EXPECT_EQ(shot.pixel(80, 284)[1], 0);    // left half of the screen
    EXPECT_EQ(shot.pixel(240, 284)[1], 255);  // right half
    win.present();
}

// The expected zoom is the smaller of the two ratios left once the frame is taken off. With
// 600x2400 usable and a frame 10 wide, the width allows 590/720, about 0.82, and the height
// 2400/1280, about 1.88, so the width decides.
TEST(SdlWindowFit, LargestZoomThatFitsTheUsableAreaAndItsFrame) {
    struct Case {
        SDL_Rect usable;
        int frame_w, frame_h;
        float zoom;
    } cases[] = {
        {{0, 0, 1920, 1080}, 0, 0, 1080.0f / 1280},          // height-bound
        {{0, 0, 1920, 1050}, 2, 37, (1050.0f - 37) / 1280},   // a panel and a title bar
        {{0, 0, 3840, 2160}, 0, 0, 2160.0f / 1280},          // larger than 1 on a big display
        {{0, 0, 600, 2400}, 10, 0, 590.0f / 720},            // width-bound
    };
    for (const Case& c : cases) {
        const float z = fit_zoom(720, 1280, c.usable, c.frame_w, c.frame_h);
        EXPECT_NEAR(z, c.zoom, 1e-4) << c.usable.w << "x" << c.usable.h;
        // Checked on whole pixels as well, because rounding the window size up could push it past
        // the usable area.
        EXPECT_LE(std::lround(720 * z) + c.frame_w, c.usable.w);
        EXPECT_LE(std::lround(1280 * z) + c.frame_h, c.usable.h);
    }
}

TEST(SdlWindowFit, WithoutAZoomTheWindowAndItsFrameFitTheDisplay) {
    SdlWindow win;
    // A zoom of 0 leaves the choice of size to the window.
    ASSERT_TRUE(win.open("Velorin", 720, 1280, 0)) << SDL_GetError();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(win.sdl_window(), &x, &y);
    SDL_GetWindowSize(win.sdl_window(), &w, &h);
    // Not every video driver can report borders; without them the frame counts as zero.
    if (SDL_GetWindowBordersSize(win.sdl_window(), &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // SDL's position is that of the client area, so the borders are taken off to get the outer
    // edge.
    EXPECT_GE(x - left, usable.x);
    EXPECT_GE(y - top, usable.y);
    EXPECT_LE(x + w + right, usable.x + usable.w);
    EXPECT_LE(y + h + bottom, usable.y + usable.h);
    // The largest such: one side meets the usable area, to the pixel.
    EXPECT_TRUE(std::abs(w + left + right - usable.w) <= 1 || std::abs(h + top + bottom - usable.h) <= 1)
        << w << "x" << h << " in " << usable.w << "x" << usable.h;
    EXPECT_NEAR(double(w) / h, 720.0 / 1280, 0.01);
    EXPECT_STREQ(SDL_GetWindowTitle(win.sdl_window()), "Velorin");
}

TEST_F(SdlWindowTest, TouchesLandOnTheirDesignPointAtEveryWindowSize) {
    auto& d = Director::instance();
    // With equal window and design sizes the conversion does not scale, it only turns y over: the
    // screen's top-left corner becomes design point (0, 1136).
    d.set_window_size({640, 1136});
    d.set_design_size({640, 1136});
    // These cover an exact fit, bands at the sides (1000x800 and 1280x720), bands above and below
    // (400x1200), and a size one pixel off the exact fit.
    const struct { int w, h; } sizes[] = {{320, 568}, {1000, 800}, {400, 1200}, {641, 1137}, {1280, 720}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(resize(w, h));
        const Letterbox b = win.letterbox();
        ASSERT_NEAR(double(b.w) / b.h, 640.0 / 1136, 0.01);
        // Where a press lands, in design points; one window pixel of slack.
        const float px_x = 640.0f / b.w + 1e-3f, px_y = 1136.0f / b.h + 1e-3f;
        struct { int x, y; Vec2 design; } clicks[] = {
            {b.x, b.y, {0, 1136}},                            // top-left corner of the view
            {b.x + b.w / 2, b.y + b.h / 2, {320, 568}},       // its centre
            {b.x + b.w - 1, b.y + b.h - 1, {640, 0}},         // bottom-right corner
        };
        for (auto c : clicks) {
            rec.at.clear();
            mouse_button(SDL_MOUSEBUTTONDOWN, c.x, c.y);
            mouse_button(SDL_MOUSEBUTTONUP, c.x, c.y);
            win.pump(rec);
            // The press and the release each give one touch; the press is the first.
            ASSERT_EQ(rec.at.size(), 2u) << "at " << c.x << "," << c.y;
            const Vec2 got = d.convert_to_gl(rec.at[0]);
            EXPECT_NEAR(got.x, c.design.x, px_x) << "at " << c.x << "," << c.y;
            EXPECT_NEAR(got.y, c.design.y, px_y) << "at " << c.x << "," << c.y;
        }
        // A press in a band is off the phone's screen.
        rec.at.clear();
        if (b.x > 0) mouse_button(SDL_MOUSEBUTTONDOWN, b.x - 1, b.y + b.h / 2);
        if (b.y > 0) mouse_button(SDL_MOUSEBUTTONDOWN, b.x + b.w / 2, b.y - 1);
        // The release falls inside the view, yet must give no touch, because no accepted press
        // came before it. With no bands at all, this is the only event queued.
        mouse_button(SDL_MOUSEBUTTONUP, b.x + b.w / 2, b.y + b.h / 2);
        win.pump(rec);
        EXPECT_TRUE(rec.at.empty());

        // Drawn: the screen fills the view, and a picture larger than the
        // screen stays out of the bands.
        win.renderer().begin_frame({0, 0, 255, 255});
        // The quad reaches 100 pixels past the screen's left, right and top edges and ends at y
        // 100, so the middle of the view keeps the clear colour.
        Vertex v[4] = {{-100, -100, 0, 0, {0, 255, 0, 255}}, {740, -100, 0, 0, {0, 255, 0, 255}},
                       {-100, 100, 0, 0, {0, 255, 0, 255}}, {740, 100, 0, 0, {0, 255, 0, 255}}};
        const int idx[6] = {0, 1, 2, 1, 3, 2};
        win.renderer().draw_triangles(nullptr, v, 4, idx, 6, {});
        win.renderer().end_frame();
        Image shot;
        ASSERT_TRUE(win.read_pixels(shot));
        ASSERT_EQ(shot.width, w);
        const int mid_y = b.y + b.h / 2;
        EXPECT_EQ(shot.pixel(b.x + b.w / 2, mid_y)[2], 255);  // the clear colour inside
        EXPECT_EQ(shot.pixel(b.x + b.w / 2, b.y + 2)[1], 255);  // the wide quad's top strip
        if (b.x > 1) {
            // The frame was cleared to blue, so a blue channel of 0 shows that the clear colour
            // did not spread into the band.
            EXPECT_EQ(shot.pixel(b.x / 2, mid_y)[2], 0);          // a side band: black
            EXPECT_EQ(shot.pixel(b.x / 2, b.y + 2)[1], 0);        // and no quad in it
        }
        if (b.y > 1) EXPECT_EQ(shot.pixel(b.x + b.w / 2, b.y / 2)[1], 0);
        win.present();
    }
}

TEST_F(SdlWindowTest, F11TogglesFullscreenAndTheLetterboxFollows) {
    // Both halves of the keystroke are sent, so the empty log at the end shows that neither the
    // press nor the release leaks through.
    key_up(SDLK_F11, SDL_KEYDOWN);
    key_up(SDLK_F11);
    win.pump(rec);
    EXPECT_TRUE(SDL_GetWindowFlags(win.sdl_window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(letterbox_settled());
    key_up(SDLK_F11, SDL_KEYDOWN);
    key_up(SDLK_F11);
    win.pump(rec);
    EXPECT_FALSE(SDL_GetWindowFlags(win.sdl_window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(letterbox_settled());
    EXPECT_TRUE(rec.log.empty()) << "F11 is the window's key, not the game's";
}

TEST_F(SdlWindowTest, MinimisedOrHiddenThereIsNothingToDraw) {
    const struct { Uint8 event; bool hidden; } steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_SHOWN, false},
    };
    // The events are pushed by hand and the real window is never minimised, so this checks that
    // the hidden state follows the events. Each hiding event is paired with the one that undoes
    // it.
    for (auto st : steps) {
        window_event(st.event);
        win.pump(rec);
        EXPECT_EQ(win.hidden(), st.hidden) << int(st.event);
    }
    // Asleep on events: a quit wakes it.
    window_event(SDL_WINDOWEVENT_MINIMIZED);
    win.pump(rec);
    // Queued before the wait, which would otherwise have nothing to wake it.
    simple(SDL_QUIT);
    EXPECT_FALSE(win.wait(rec));
}

TEST_F(SdlWindowTest, MouseBecomesTouchInScreenPixels) {
    mouse_motion(10, 10, 0);              // hovering is no touch
    // Window (100, 200) is screen (200, 400) at half size; the move and the release double in the
    // same way.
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
    // SDL gives finger positions as fractions: 0.5 of 640 is 320 and 0.25 of 1136 is 284.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    // Only the type changes, so the release carries the same finger and position.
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
    // Escape and Backspace both arrive as the back key, while other keys keep their SDL code.
    key_up(SDLK_ESCAPE);
    key_up(SDLK_BACKSPACE);
    key_up(SDLK_a);
    window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    window_event(SDL_WINDOWEVENT_MINIMIZED);
    simple(SDL_APP_WILLENTERBACKGROUND);  // same transition, reported once
    window_event(SDL_WINDOWEVENT_RESTORED);
    // The window is already in the foreground here, so the second restore must add nothing to the
    // log.
    window_event(SDL_WINDOWEVENT_RESTORED);  // e.g. after un-maximising
    simple(SDL_APP_WILLENTERBACKGROUND);
    simple(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(win.pump(rec));
    simple(SDL_QUIT);
    EXPECT_FALSE(win.pump(rec));
    // Once quit has been seen, pump keeps returning false, but the sink hears of it a single time.
    EXPECT_FALSE(win.pump(rec));
    const std::string back = "key " + std::to_string(keys::Back);
    EXPECT_EQ(rec.log, (std::vector<std::string>{back, back, "key " + std::to_string(SDLK_a),
                                                 "focus_lost", "background", "foreground",
                                                 "background", "foreground", "quit"}));
}
