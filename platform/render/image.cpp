#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/services/log.h"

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
// A write-only stream into memory, so the PNG reaches the file in one
// checked write: SDL's own file stream would lose an error at close.
size_t SDLCALL to_vector(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* b = static_cast<const uint8_t*>(data);
    out->insert(out->end(), b, b + size * n);
    return n;
}
Sint64 SDLCALL vector_size(SDL_RWops* rw) {
    return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 SDLCALL no_seek(SDL_RWops* rw, Sint64, int whence) {
    return whence == RW_SEEK_CUR ? vector_size(rw) : -1;
}
int SDLCALL free_stream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The whole of `bytes` into `path`, or false (a full disk, a file-size
// limit, an unwritable place) with nothing that looks like a picture left.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    fail_writes_past_size_limit();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == bytes.size();
    ok = (::close(fd) == 0) && ok;
    struct stat st {};
    if (!ok && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    return ok;
}
}  // namespace

bool Image::save_png(const std::string& path) const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    // The surface only borrows our pixels; IMG_SavePNG does not write to them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                        height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    std::vector<uint8_t> png;
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = rw != nullptr;
    if (ok) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = vector_size;
        rw->seek = no_seek;
        rw->read = nullptr;
        rw->write = to_vector;
        rw->close = free_stream;
        rw->hidden.unknown.data1 = &png;
        ok = IMG_SavePNG_RW(s, rw, 1) == 0 && !png.empty();
    }
    SDL_FreeSurface(s);
    return ok && write_file(path, png);
}

}  // namespace vl
