#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/render/image.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/input.h"

namespace vl {

// A desktop window showing the emulated screen. The game always draws in
// screen pixels (screen_w x screen_h); the window is that times `zoom`, and
// SDL's logical size does the scaling both ways (drawing and mouse input).
// The frame driver pumps it and presents through it.
class SdlWindow : public Display {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(const std::string& title, int screen_w, int screen_h, float zoom);
    bool is_open() const { return renderer_ != nullptr; }
    void close();

    Renderer& renderer() override { return *renderer_; }
    SDL_Window* sdl_window() const { return window_; }
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }

    void present() override;
    bool pump(InputSink& sink) override;
    // The window's pixels as shown (window size, not screen size).
    bool read_pixels(Image& out);

private:
    void handle(const SDL_Event& e, InputSink& sink);
    void go_background(InputSink& sink);
    void go_foreground(InputSink& sink);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    int screen_w_ = 0, screen_h_ = 0;
    bool video_inited_ = false;
    bool mouse_down_ = false;
    bool background_ = false;
    bool quit_ = false;
};

}  // namespace vl
