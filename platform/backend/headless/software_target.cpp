/*
 * Owns an SDL surface and a software renderer that draws into it, and reads the finished pixels
 * back as a PNG, a single colour or an image copy. Each read flushes the renderer first, so that
 * queued draws reach the surface. If creation fails, renderer_ stays null and the reads return an
 * empty result or false.
 */
#include "platform/backend/headless/software_target.h"

#include <cstring>

#include "platform/services/log.h"

namespace vl {

SoftwareTarget::SoftwareTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logf("software target %dx%d unavailable: %s", width, height, SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_, width, height);
}

SoftwareTarget::~SoftwareTarget() {
    renderer_.reset();  // its textures belong to sdl_
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareTarget::save_png(const std::string& path) {
    if (!renderer_) return false;
    renderer_->flush();
    return Image::save_png(static_cast<const uint8_t*>(surface_->pixels), size_t(surface_->pitch), width_, height_,
                           path);
}

Color4 SoftwareTarget::pixel(int x, int y) {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    renderer_->flush();
    // Rows are pitch bytes apart and pixels four: with a pitch of 400, pixel (3, 2) starts at byte
    // 812. RGBA32 keeps the bytes in the order r, g, b, a on any machine.
    const uint8_t* p =
        static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Image SoftwareTarget::snapshot() {
    if (!renderer_) return {};
    renderer_->flush();
    Image img(width_, height_);
    // Copied row by row because the surface's pitch may be wider than width * 4.
    for (int y = 0; y < height_; ++y)
        std::memcpy(img.pixel(0, y),
                    static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch,
                    size_t(width_) * 4);
    return img;
}

}  // namespace vl
