#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/letterbox.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/render/image.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/input.h"

namespace vl {

// Starts SDL's video for a window. Without SDL_VIDEODRIVER set, only a
// driver that shows something to a person counts: SDL's own fallbacks
// (offscreen, dummy) would run the game unseen. Returns "" or why not.
std::string init_video();

// The largest zoom at which a window of screen_w x screen_h pixels and its
// frame fit the usable area (all in the display's pixels).
float fit_zoom(int screen_w, int screen_h, const SDL_Rect& usable, int frame_w, int frame_h);

// A desktop window showing the emulated screen. The game always draws in
// screen pixels (screen_w x screen_h); the window starts at that times
// `zoom` (0: the largest that fits the display), can be resized or made
// fullscreen (F11), and shows the screen letterboxed in it. Mouse and
// fingers are mapped back through the same letterbox. The frame driver
// pumps it and presents through it, and waits on it while it is hidden.
class SdlWindow : public Display {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(const std::string& title, int screen_w, int screen_h, float zoom);
    bool is_open() const { return renderer_ != nullptr; }
    void close();
    // The window's icon, from an RGBA picture; false when SDL refuses it.
    bool set_icon(const Image& icon);
    void toggle_fullscreen();
    const Letterbox& letterbox() const { return box_; }

    Renderer& renderer() override { return *renderer_; }
    SDL_Window* sdl_window() const { return window_; }
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }

    void present() override;
    bool pump(InputSink& sink) override;
    bool hidden() const override { return hidden_; }
    bool wait(InputSink& sink) override;
    // The window's pixels as shown (window size, not screen size).
    bool read_pixels(Image& out);

private:
    void handle(const SDL_Event& e, InputSink& sink);
    void update_letterbox();
    // Window coordinates (SDL's, in points) to screen pixels; false in a band.
    bool to_screen(float wx, float wy, float& sx, float& sy, bool clamp) const;
    void go_background(InputSink& sink);
    void go_foreground(InputSink& sink);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    int screen_w_ = 0, screen_h_ = 0;
    bool video_inited_ = false;
    bool mouse_down_ = false;
    bool background_ = false;
    bool hidden_ = false;
    bool quit_ = false;
    std::vector<SDL_FingerID> fingers_;  // down inside the view
    Letterbox box_;
    float out_per_point_x_ = 1, out_per_point_y_ = 1;  // high-DPI output
};

}  // namespace vl
