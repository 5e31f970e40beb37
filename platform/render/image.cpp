#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace vl {

namespace {

// Converts whatever SDL_image produced into our layout. SDL surfaces hold
// straight alpha already, so only the channel order and the row pitch differ.
std::optional<Image> from_surface(SDL_Surface* src) {
    if (!src) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!s) return std::nullopt;
    if (s->w <= 0 || s->h <= 0) {
        SDL_FreeSurface(s);
        return std::nullopt;
    }
    Image img(s->w, s->h);
    bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    const size_t row = size_t(s->w) * 4;
    for (int y = 0; y < s->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    row);
    if (locked) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace

void Image::fill(Color4 c) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
}

std::optional<Image> Image::load_file(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return from_surface(IMG_Load(path.c_str()));
}

std::optional<Image> Image::decode(const void* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return std::nullopt;
    return from_surface(IMG_Load_RW(rw, 1));
}

bool Image::save_png(const std::string& path) const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    // The surface only borrows our pixels; IMG_SavePNG does not write to them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                        height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace vl
