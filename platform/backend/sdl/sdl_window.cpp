#include "platform/backend/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>

#include "platform/services/log.h"

namespace vl {

SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const std::string& title, int screen_w, int screen_h, float zoom) {
    close();
    if (screen_w <= 0 || screen_h <= 0) return false;
    if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1.0f;
    // A finger must not also arrive as a mouse click, or every tap would be
    // two touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logf("no video: %s", SDL_GetError());
        return false;
    }
    video_inited_ = true;
    const int win_w = std::max(1, int(std::lround(screen_w * zoom)));
    const int win_h = std::max(1, int(std::lround(screen_h * zoom)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               win_w, win_h, SDL_WINDOW_SHOWN);
    if (!window_) {
        logf("cannot open window: %s", SDL_GetError());
        close();
        return false;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdl_) {
        logf("cannot create renderer: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_RenderSetLogicalSize(sdl_, screen_w, screen_h);
    screen_w_ = screen_w;
    screen_h_ = screen_h;
    renderer_ = std::make_unique<SdlRenderer>(sdl_, screen_w, screen_h);
    mouse_down_ = background_ = quit_ = false;
    return true;
}

void SdlWindow::close() {
    renderer_.reset();  // before its SDL_Renderer, which owns the textures
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (video_inited_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_inited_ = false;
}

void SdlWindow::present() {
    if (!renderer_) return;
    renderer_->flush();
    SDL_RenderPresent(sdl_);
}

bool SdlWindow::read_pixels(Image& out) {
    if (!renderer_) return false;
    renderer_->flush();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    Image img(w, h);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0)
        return false;
    out = std::move(img);
    return true;
}

bool SdlWindow::pump(InputSink& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, sink);
    return !quit_;
}

void SdlWindow::go_background(InputSink& sink) {
    if (background_) return;  // minimise and the app event can both arrive
    background_ = true;
    sink.enter_background();
}

void SdlWindow::go_foreground(InputSink& sink) {
    if (!background_) return;  // RESTORED also follows an un-maximise
    background_ = false;
    sink.enter_foreground();
}

void SdlWindow::handle(const SDL_Event& e, InputSink& sink) {
    // Mouse coordinates arrive already in screen pixels: SDL maps them
    // through the logical size for events of this renderer's window.
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (mouse_down_) break;
        mouse_down_ = true;
        sink.touch(TouchPhase::Began, 0, float(e.button.x), float(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
        if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
        sink.touch(TouchPhase::Moved, 0, float(e.motion.x), float(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!mouse_down_) break;
        mouse_down_ = false;
        sink.touch(TouchPhase::Ended, 0, float(e.button.x), float(e.button.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Normalised over the logical screen by SDL's renderer.
        const TouchPhase ph = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                              : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                       : TouchPhase::Moved;
        sink.touch(ph, int(e.tfinger.fingerId), e.tfinger.x * float(screen_w_),
                   e.tfinger.y * float(screen_h_));
        break;
    }
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
            e.key.keysym.sym == SDLK_AC_BACK)
            sink.key_released(keys::Back);
        else
            sink.key_released(int(e.key.keysym.sym));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: sink.focus_lost(); break;
        case SDL_WINDOWEVENT_MINIMIZED: go_background(sink); break;
        case SDL_WINDOWEVENT_RESTORED: go_foreground(sink); break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: go_background(sink); break;
    case SDL_APP_DIDENTERFOREGROUND: go_foreground(sink); break;
    case SDL_QUIT:
        if (!quit_) sink.quit_requested();
        quit_ = true;
        break;
    default: break;
    }
}

}  // namespace vl
