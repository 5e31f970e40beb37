#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/render/image.h"

namespace vl {

// An off-screen W x H picture drawn by SDL's software renderer: what headless
// runs take screenshots of and what render tests read pixels from. Needs no
// video driver.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    // False when SDL could not make the surface or the renderer.
    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Renderer& renderer() { return *renderer_; }
    SdlRenderer& sdl_renderer() { return *renderer_; }
    bool save_png(const std::string& path);
    // Pending draws are finished first; outside the picture gives {0,0,0,0}.
    Color4 pixel(int x, int y);
    Image snapshot();

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace vl
