#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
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

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t le32(const uint8_t* p) { return le16(p + 2) << 16 | le16(p); }

// TIFF: the width and length tags of the first directory.
bool tiff_size(const uint8_t* p, size_t n, uint32_t& w, uint32_t& h) {
    const bool le = p[0] == 'I';
    auto u16 = [&](size_t at) { return le ? le16(p + at) : be16(p + at); };
    auto u32 = [&](size_t at) { return le ? le32(p + at) : be32(p + at); };
    size_t dir = u32(4);
    if (dir > n || n - dir < 2) return false;
    size_t count = u16(dir);
    w = h = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t e = dir + 2 + i * 12;
        if (e > n || n - e < 12) return false;
        uint32_t tag = u16(e), type = u16(e + 2);
        uint32_t v = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        if (tag == 256) w = v;
        if (tag == 257) h = v;
    }
    return w && h;
}

// JPEG: the frame header's size.
bool jpeg_size(const uint8_t* p, size_t n, uint32_t& w, uint32_t& h) {
    size_t at = 2;
    while (at + 9 <= n) {
        if (p[at] != 0xFF) return false;
        uint8_t m = p[at + 1];
        if (m == 0xFF) {
            ++at;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            at += 2;
            continue;
        }
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            h = be16(p + at + 5);
            w = be16(p + at + 7);
            return true;
        }
        at += 2 + be16(p + at + 2);
    }
    return false;
}

// The size a picture's header declares, for the formats a picture of ours
// comes in (PNG, and TIFF inside particle files) and the usual others.
bool declared_size(const uint8_t* p, size_t n, uint32_t& w, uint32_t& h) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && std::memcmp(p, png, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        w = be32(p + 16);
        h = be32(p + 20);
        return true;
    }
    if (n >= 8 && (std::memcmp(p, "II*\0", 4) == 0 || std::memcmp(p, "MM\0*", 4) == 0)) return tiff_size(p, n, w, h);
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) return jpeg_size(p, n, w, h);
    if (n >= 10 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0)) {
        w = le16(p + 6);
        h = le16(p + 8);
        return true;
    }
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        if (le32(p + 14) == 12) {
            w = le16(p + 18);
            h = le16(p + 20);
        } else {
            w = le32(p + 18);
            int32_t sh = int32_t(le32(p + 22));
            h = sh < 0 ? uint32_t(-int64_t(sh)) : uint32_t(sh);
        }
        return true;
    }
    return false;
}

// No picture of ours comes near a file this large.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

}  // namespace

bool Image::fits(const void* data, size_t size) {
    uint32_t w = 0, h = 0;
    if (!data || !declared_size(static_cast<const uint8_t*>(data), size, w, h)) return false;
    return w > 0 && h > 0 && w <= uint32_t(kMaxSide) && h <= uint32_t(kMaxSide);
}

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
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes == 0 || bytes > kMaxFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data(bytes);
    if (!in.read(data.data(), std::streamsize(bytes))) return std::nullopt;
    return decode(data.data(), data.size());
}

std::optional<Image> Image::decode(const void* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return std::nullopt;
    if (!fits(data, size)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return std::nullopt;
    return from_surface(IMG_Load_RW(rw, 1));
}

namespace {

void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (24 - 8 * i));
}

// The chunk of `n` data bytes that stands at `at` (length, type, data):
// its length and its check go round the data already in place.
size_t close_chunk(uint8_t* at, const char* type, size_t n) {
    put32(at, uint32_t(n));
    std::memcpy(at + 4, type, 4);
    put32(at + 8 + n, uint32_t(crc32(0, at + 4, uInt(n + 4))));
    return n + 12;
}

// One band of rows, Up-filtered (None for the picture's first row) and
// deflated raw into `out`, with the Adler-32 of its filtered bytes. A band
// other than the last ends on a byte boundary with no final block, so the
// bands joined in order make one deflate stream.
struct Band {
    int first = 0, end = 0;
    bool last = false;
    std::vector<uint8_t> out, filtered;
    size_t size = 0;
    uLong adler = 1;
    bool ok = false;
};

void deflate_band(const uint8_t* px, size_t pitch, size_t row, Band& b) {
    b.ok = false;
    b.size = 0;
    b.adler = adler32(0, nullptr, 0);
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    const size_t bound = deflateBound(&z, uLong((row + 1) * size_t(b.end - b.first))) + 16;
    if (b.out.size() < bound) b.out.resize(bound);
    if (b.filtered.size() < row + 1) b.filtered.resize(row + 1);
    z.next_out = b.out.data();
    z.avail_out = uInt(bound);
    bool ok = true;
    for (int y = b.first; y < b.end && ok; ++y) {
        const uint8_t* cur = px + size_t(y) * pitch;
        uint8_t* f = b.filtered.data();
        f[0] = y == 0 ? 0 : 2;
        if (y == 0) {
            std::memcpy(f + 1, cur, row);
        } else {
            const uint8_t* up = cur - pitch;
            for (size_t i = 0; i < row; ++i) f[i + 1] = uint8_t(cur[i] - up[i]);
        }
        b.adler = adler32(b.adler, f, uInt(row + 1));
        z.next_in = f;
        z.avail_in = uInt(row + 1);
        int flush = y + 1 < b.end ? Z_NO_FLUSH : (b.last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = deflate(&z, flush) != Z_STREAM_ERROR && z.avail_in == 0;
    }
    b.size = bound - z.avail_out;
    deflateEnd(&z);
    b.ok = ok;
}

// Screenshots are review pictures: zlib's fastest level with the Up filter
// costs a fraction of the default level for files a little larger, and a
// tall picture is deflated in bands on threads of its own, as one stream.
// The PNG is made in buffers kept for the thread, so a run of screenshots
// maps no new memory after the first; its bytes stay valid until the next
// call.
const std::vector<uint8_t>* encode_rows(const uint8_t* px, size_t pitch, int width, int height, size_t& size) {
    thread_local std::vector<uint8_t> buf;
    thread_local std::vector<Band> bands;
    size = 0;
    if (!px || width <= 0 || height <= 0) return nullptr;
    const size_t row = size_t(width) * 4;
    // A band is worth a thread from about a quarter of a megabyte.
    const size_t rows_a_band = std::max<size_t>(1, (256 * 1024) / (row + 1));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int n = int(std::clamp<size_t>(size_t(height) / rows_a_band, 1, std::min(4u, cores)));
    bands.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        bands[size_t(i)].first = int(int64_t(height) * i / n);
        bands[size_t(i)].end = int(int64_t(height) * (i + 1) / n);
        bands[size_t(i)].last = i + 1 == n;
    }
    std::vector<std::thread> helpers;
    for (int i = 1; i < n; ++i) {
        try {
            helpers.emplace_back(deflate_band, px, pitch, row, std::ref(bands[size_t(i)]));
        } catch (const std::system_error&) {
            deflate_band(px, pitch, row, bands[size_t(i)]);  // no thread to be had: this one does it
        }
    }
    deflate_band(px, pitch, row, bands[0]);
    for (std::thread& t : helpers) t.join();

    size_t data = 2 + 4;  // zlib's header and its check
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& b : bands) {
        if (!b.ok) return nullptr;
        data += b.size;
        adler = adler32_combine(adler, b.adler, z_off_t((row + 1) * size_t(b.end - b.first)));
    }
    // Signature, IHDR, the IDAT's length-and-type, data and check, IEND.
    const size_t total = 8 + 25 + 8 + data + 4 + 12;
    if (buf.size() < total) buf.resize(total);
    uint8_t* out = buf.data();
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::memcpy(out, kSignature, 8);
    size_t at = 8;
    uint8_t* ihdr = out + at + 8;
    put32(ihdr, uint32_t(width));
    put32(ihdr + 4, uint32_t(height));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    at += close_chunk(out + at, "IHDR", 13);

    uint8_t* z = out + at + 8;
    z[0] = 0x78;  // deflate with a 32 KiB window
    z[1] = 0x01;  // fastest level; the header's check
    size_t zat = 2;
    for (const Band& b : bands) {
        std::memcpy(z + zat, b.out.data(), b.size);
        zat += b.size;
    }
    put32(z + zat, uint32_t(adler));
    at += close_chunk(out + at, "IDAT", data);
    at += close_chunk(out + at, "IEND", 0);
    size = at;
    return &buf;
}

// The whole of `bytes` into `path`, or false (a full disk, a file-size
// limit, an unwritable place) with nothing that looks like a picture left.
bool write_file(const std::string& path, const uint8_t* bytes, size_t size) {
    fail_writes_past_size_limit();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == size;
    ok = (::close(fd) == 0) && ok;
    struct stat st {};
    if (!ok && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    return ok;
}
}  // namespace

std::vector<uint8_t> Image::encode_png() const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    size_t n = 0;
    const std::vector<uint8_t>* png = encode_rows(rgba.data(), size_t(width) * 4, width, height, n);
    if (!png) return {};
    return {png->begin(), png->begin() + std::ptrdiff_t(n)};
}

bool Image::save_png(const uint8_t* rows, size_t pitch, int width, int height, const std::string& path) {
    size_t n = 0;
    const std::vector<uint8_t>* png = encode_rows(rows, pitch, width, height, n);
    return png && write_file(path, png->data(), n);
}

bool Image::save_png(const std::string& path) const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return save_png(rgba.data(), size_t(width) * 4, width, height, path);
}

}  // namespace vl
