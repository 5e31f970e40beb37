#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace vl {

// CPU picture: RGBA8, straight (not premultiplied) alpha, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    void fill(Color4 c);

    // The largest side a picture may declare: ours are well under it, and a
    // forged header must not cost gigabytes and seconds to decode.
    static constexpr int kMaxSide = 4096;
    // PNG, TIFF, JPEG, GIF or BMP; nullopt when missing or broken, or when
    // its header declares a side beyond kMaxSide (refused before decoding).
    static std::optional<Image> load_file(const std::string& path);
    static std::optional<Image> decode(const void* data, size_t size);
    // PNG bytes (empty for an empty picture); save_png writes them to a file.
    std::vector<uint8_t> encode_png() const;
    // Whether the header declares a size that may be decoded.
    static bool fits(const void* data, size_t size);
    bool save_png(const std::string& path) const;
    // The same from RGBA rows `pitch` bytes apart (a surface's pixels).
    static bool save_png(const uint8_t* rows, size_t pitch, int width, int height, const std::string& path);
};

}  // namespace vl
