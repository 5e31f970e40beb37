#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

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

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    put32(out, uint32_t(n));
    size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    put32(out, uint32_t(crc32(0, out.data() + at, uInt(n + 4))));
}

}  // namespace

// Screenshots are review pictures: zlib's fastest level with the Up filter
// costs a fraction of the default level for files a little larger.
std::vector<uint8_t> Image::encode_png() const {
    std::vector<uint8_t> out;
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return out;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    uint8_t ihdr[13] = {};
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = uint8_t(uint32_t(width) >> (24 - 8 * i));
        ihdr[4 + i] = uint8_t(uint32_t(height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    chunk(out, "IHDR", ihdr, sizeof ihdr);

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> filtered(row + 1), idat(deflateBound(&z, uLong((row + 1) * size_t(height))));
    z.next_out = idat.data();
    z.avail_out = uInt(idat.size());
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const uint8_t* cur = pixel(0, y);
        filtered[0] = y == 0 ? 0 : 2;  // None for the first row, Up after it
        if (y == 0) {
            std::memcpy(&filtered[1], cur, row);
        } else {
            const uint8_t* up = pixel(0, y - 1);
            for (size_t i = 0; i < row; ++i) filtered[i + 1] = uint8_t(cur[i] - up[i]);
        }
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        ok = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) != Z_STREAM_ERROR && z.avail_in == 0;
    }
    size_t n = idat.size() - z.avail_out;
    deflateEnd(&z);
    if (!ok) return {};
    chunk(out, "IDAT", idat.data(), n);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

bool Image::save_png(const std::string& path) const {
    std::vector<uint8_t> png = encode_png();
    if (png.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) return false;
    return std::fclose(f.release()) == 0;
}

}  // namespace vl
