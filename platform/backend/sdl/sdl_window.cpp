#include "platform/backend/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>

#include "platform/services/log.h"

namespace vl {

namespace {
// SDL's stand-ins for a display: a window there is seen by no one.
bool unseen_driver(const char* name) {
    return name && (SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0);
}
}  // namespace

std::string init_video() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
    // Without XDG_RUNTIME_DIR there is no Wayland socket to find, and the
    // search would print libwayland's own complaint: try the others only.
    if (!chosen && !SDL_getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return chosen ? SDL_GetError() : "no display found";
    if (!chosen && unseen_driver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return "no display found";
    }
    return "";
}

float fit_zoom(int screen_w, int screen_h, const SDL_Rect& usable, int frame_w, int frame_h) {
    if (screen_w <= 0 || screen_h <= 0) return 1.0f;
    const double room_w = std::max(1, usable.w - frame_w), room_h = std::max(1, usable.h - frame_h);
    // Rounded down to whole pixels, so the rounded window never spills over.
    const double z = std::min(std::floor(room_w) / screen_w, std::floor(room_h) / screen_h);
    return float(std::max(z, 0.05));
}

SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const std::string& title, int screen_w, int screen_h, float zoom) {
    close();
    if (screen_w <= 0 || screen_h <= 0) return false;
    const bool fit = !(zoom > 0) || !std::isfinite(zoom);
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
    SDL_Rect usable{0, 0, screen_w, screen_h};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        usable = {0, 0, screen_w, screen_h};
    auto size_for = [&](float z, int& w, int& h) {
        w = std::max(1, int(std::lround(screen_w * z)));
        h = std::max(1, int(std::lround(screen_h * z)));
    };
    int win_w = 0, win_h = 0;
    size_for(fit ? fit_zoom(screen_w, screen_h, usable, 0, 0) : zoom, win_w, win_h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w, win_h,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        logf("cannot open window: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, std::max(1, screen_w / 8), std::max(1, screen_h / 8));
    // Before the window is placed: a GL renderer may make the window anew.
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdl_) {
        logf("cannot create renderer: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_ShowWindow(window_);
    // The frame is known once the window manager has the window (an X11
    // one says so a moment after the window maps; with none there, a third
    // of a second goes by); the window and its frame are then centred in
    // the usable area.
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int i = 0; i < 30; ++i) {
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
            top = left = bottom = right = 0;
            break;  // the driver cannot tell
        }
        if (top + left + bottom + right > 0) break;
        SDL_Delay(10);
        SDL_PumpEvents();
    }
    if (fit && top + left + bottom + right > 0) {
        size_for(fit_zoom(screen_w, screen_h, usable, left + right, top + bottom), win_w, win_h);
        SDL_SetWindowSize(window_, win_w, win_h);
    }
    const int room_w = usable.w - left - right, room_h = usable.h - top - bottom;
    SDL_SetWindowPosition(window_, usable.x + left + std::max(0, (room_w - win_w) / 2),
                          usable.y + top + std::max(0, (room_h - win_h) / 2));

    screen_w_ = screen_w;
    screen_h_ = screen_h;
    renderer_ = std::make_unique<SdlRenderer>(sdl_, screen_w, screen_h);
    mouse_down_ = background_ = hidden_ = quit_ = false;
    fingers_.clear();
    update_letterbox();
    return true;
}

bool SdlWindow::set_icon(const Image& icon) {
    if (!window_ || icon.empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
    return true;
}

void SdlWindow::toggle_fullscreen() {
    if (!window_) return;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    // The desktop's own mode: no mode switch, the same letterbox.
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logf("cannot switch fullscreen: %s", SDL_GetError());
    update_letterbox();
}

void SdlWindow::update_letterbox() {
    if (!renderer_) return;
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    SDL_GetWindowSize(window_, &ww, &wh);
    out_per_point_x_ = ww > 0 ? float(ow) / float(ww) : 1.0f;
    out_per_point_y_ = wh > 0 ? float(oh) / float(wh) : 1.0f;
    box_ = Letterbox::fit(ow, oh, screen_w_, screen_h_);
    renderer_->set_view(box_);
}

bool SdlWindow::to_screen(float wx, float wy, float& sx, float& sy, bool clamp) const {
    const float ox = wx * out_per_point_x_, oy = wy * out_per_point_y_;
    if (!clamp && !box_.contains(ox, oy)) return false;
    sx = std::clamp(box_.screen_x(ox), 0.0f, float(screen_w_));
    sy = std::clamp(box_.screen_y(oy), 0.0f, float(screen_h_));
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

bool SdlWindow::wait(InputSink& sink) {
    // Asleep until the window manager or the user has something to say; the
    // timeout only bounds how long a missed wake-up could last.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 500)) handle(e, sink);
    return pump(sink);
}

void SdlWindow::handle(const SDL_Event& e, InputSink& sink) {
    float x = 0, y = 0;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // A press in a band is outside the phone's screen: no touch.
        if (mouse_down_ || !to_screen(float(e.button.x), float(e.button.y), x, y, false)) break;
        mouse_down_ = true;
        sink.touch(TouchPhase::Began, 0, x, y);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
        if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
        to_screen(float(e.motion.x), float(e.motion.y), x, y, true);  // held at the screen's edge
        sink.touch(TouchPhase::Moved, 0, x, y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!mouse_down_) break;
        mouse_down_ = false;
        to_screen(float(e.button.x), float(e.button.y), x, y, true);
        sink.touch(TouchPhase::Ended, 0, x, y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Normalised over the window.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float wx = e.tfinger.x * float(ww), wy = e.tfinger.y * float(wh);
        const SDL_FingerID id = e.tfinger.fingerId;
        auto it = std::find(fingers_.begin(), fingers_.end(), id);
        if (e.type == SDL_FINGERDOWN) {
            if (it != fingers_.end() || !to_screen(wx, wy, x, y, false)) break;
            fingers_.push_back(id);
            sink.touch(TouchPhase::Began, int(id), x, y);
            break;
        }
        if (it == fingers_.end()) break;  // it went down in a band
        to_screen(wx, wy, x, y, true);
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
        sink.touch(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, int(id), x, y);
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggle_fullscreen();
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_F11) break;  // the window's, not the game's
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
            e.key.keysym.sym == SDLK_AC_BACK)
            sink.key_released(keys::Back);
        else
            sink.key_released(int(e.key.keysym.sym));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: update_letterbox(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: sink.focus_lost(); break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
            hidden_ = true;
            go_background(sink);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED: hidden_ = false; break;
        case SDL_WINDOWEVENT_RESTORED:
            hidden_ = false;
            go_foreground(sink);
            break;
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
