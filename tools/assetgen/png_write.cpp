/*
 * Converts a cairo surface to PNG bytes in memory and can save them to a file. Pixels are turned
 * from premultiplied ARGB words into plain RGBA rows, compressed with zlib as one block, and
 * wrapped in the three chunks a minimal PNG needs. The file writer only stores the finished bytes.
 */
#include "png_write.hpp"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace velorin::assetgen {

namespace {

// PNG stores integers with the high byte first: 258 becomes 0, 0, 1, 2.
void be32(std::vector<unsigned char>& v, uint32_t x) {
    for (int k = 3; k >= 0; --k) v.push_back((unsigned char)(x >> (8 * k)));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    be32(out, uint32_t(data.size()));
    // start is taken after the length field because a PNG checksum covers the type and the data
    // but not the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    be32(out, uint32_t(crc));
}

}  // namespace

std::vector<unsigned char> encode_png(cairo_surface_t* s) {
    // Pending drawing must reach the image memory before the pixels are read directly.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> raw;
    raw.reserve(size_t(h) * (size_t(w) * 4 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Undoes the premultiplication with rounding: alpha 128 with stored red 64 gives (64 *
            // 255 + 64) / 128 = 128. Alpha 0 is left out to avoid dividing by zero, and 255 needs
            // no change.
            if (a != 0 && a != 255) {  // cairo keeps premultiplied colour
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            raw.push_back((unsigned char)r);
            raw.push_back((unsigned char)g);
            raw.push_back((unsigned char)b);
            raw.push_back((unsigned char)a);
        }
    }
    // zlen goes in as the buffer's capacity and comes back as the compressed size, hence the
    // resize afterwards.
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<unsigned char> z(zlen);
    compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6);
    z.resize(zlen);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    be32(ihdr, uint32_t(w));
    be32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool write_png(cairo_surface_t* s, const std::string& path) {
    auto bytes = encode_png(s);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; its result matters
    // because buffered data may fail only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace velorin::assetgen
