#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <zlib.h>

#include "platform/backend/headless/software_target.h"
#include "platform/render/font.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/runtime/director.h"
#include "platform/services/assets.h"

using namespace vl;

namespace {

std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "render_" + std::to_string(getpid()) + "_" + name;
}

std::vector<char> read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A picture folder of the test's own, searched instead of the game's while it
// lives (in the subfolders given, in order); the cache is emptied and the
// search path and missing count put back when it goes.
struct Picture_Folder {
    explicit Picture_Folder(const std::string& name, std::vector<std::string> subfolders = {""})
        : dir(::testing::TempDir() + "render_" + name + "_" + std::to_string(getpid())), saved(Assets::search_path()) {
        std::vector<std::string> path;
        for (const std::string& sub : subfolders) {
            path.push_back(sub.empty() ? dir : dir + "/" + sub);
            std::filesystem::create_directories(path.back());
        }
        Assets::set_search_path(path);
        Assets::reset_missing();
    }
    ~Picture_Folder() {
        TextureCache::instance().remove_all();
        Assets::set_search_path(saved);
        Assets::reset_missing();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    const std::string dir;
    const std::vector<std::string> saved;
};

// Columns holding any pixel with alpha above `min_a`.
int opaque_columns(const Image& img, int min_a = 0) {
    int n = 0;
    for (int x = 0; x < img.width; ++x)
        for (int y = 0; y < img.height; ++y)
            if (img.pixel(x, y)[3] > min_a) {
                ++n;
                break;
            }
    return n;
}

bool has_colour(const Image& img, Color4 c, int tol) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.pixel(x, y);
            if (p[3] == 255 && std::abs(p[0] - c.r) <= tol && std::abs(p[1] - c.g) <= tol &&
                std::abs(p[2] - c.b) <= tol)
                return true;
        }
    return false;
}

}  // namespace

TEST(Image, PngRoundTripKeepsStraightAlpha) {
    Image img(3, 2);
    const uint8_t px[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 128}, {0, 0, 255, 1},
                              {10, 20, 30, 0},    {200, 100, 50, 64}, {255, 255, 255, 255}};
    for (int i = 0; i < 6; ++i)
        std::copy(px[i], px[i] + 4, img.pixel(i % 3, i / 3));
    const std::string path = temp_path("roundtrip.png");
    ASSERT_TRUE(img.save_png(path));

    auto back = Image::load_file(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    // Fully transparent pixels may lose their colour; every other byte must survive.
    for (int i = 0; i < 6; ++i) {
        const uint8_t* p = back->pixel(i % 3, i / 3);
        EXPECT_EQ(p[3], px[i][3]) << "pixel " << i;
        if (px[i][3] == 0) continue;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], px[i][k]) << "pixel " << i << " ch " << k;
    }

    // The same bytes from memory decode alike.
    auto bytes = read_all(path);
    auto mem = Image::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(mem);
    EXPECT_EQ(mem->rgba, back->rgba);
    unlink(path.c_str());
}

// A screenshot-sized picture is deflated in bands on several threads; the
// bands must join into one zlib stream whose check holds, and every pixel
// must come back.
TEST(Image, TallPngRoundTripsThroughOneZlibStream) {
    Image img(640, 1136);
    uint32_t seed = 12345;
    for (uint8_t& b : img.rgba) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 24);
    }
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] |= 1;  // no pixel fully clear
    std::vector<uint8_t> png = img.encode_png();
    ASSERT_GT(png.size(), 33u);

    // Join the IDAT chunks and inflate them with zlib, which checks Adler-32.
    std::vector<uint8_t> z;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t n = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
        ASSERT_LE(at + 12 + n, png.size());
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) z.insert(z.end(), &png[at + 8], &png[at + 8 + n]);
        at += 12 + n;
    }
    std::vector<uint8_t> raw((640 * 4 + 1) * 1136 + 1);
    uLongf got = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &got, z.data(), uLong(z.size())), Z_OK);
    EXPECT_EQ(got, uLongf((640 * 4 + 1) * 1136));

    auto back = Image::decode(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 640);
    EXPECT_EQ(back->height, 1136);
    EXPECT_TRUE(back->rgba == img.rgba);
}

TEST(Image, MissingOrBrokenInputGivesNothing) {
    EXPECT_FALSE(Image::load_file(temp_path("does_not_exist.png")));
    EXPECT_FALSE(Image::load_file(""));
    EXPECT_FALSE(Image::decode(nullptr, 10));
    const char junk[] = "this is not a picture at all, just some text";
    EXPECT_FALSE(Image::decode(junk, sizeof junk));

    // A real PNG cut in half.
    Image img(32, 32);
    img.fill({1, 2, 3, 255});
    const std::string path = temp_path("cut.png");
    ASSERT_TRUE(img.save_png(path));
    auto bytes = read_all(path);
    EXPECT_FALSE(Image::decode(bytes.data(), bytes.size() / 2));
    EXPECT_FALSE(Image::decode(bytes.data(), 8));  // signature only
    unlink(path.c_str());

    EXPECT_FALSE(Image().save_png(temp_path("empty.png")));
}

TEST(Font, RendersTextInItsColour) {
    EXPECT_TRUE(render_text("", {}).empty());

    TextStyle st;
    st.size = 32;
    st.color = {255, 255, 0, 255};
    Image img = render_text("Hello", st);
    ASSERT_FALSE(img.empty());
    EXPECT_GT(img.width, img.height);
    EXPECT_TRUE(has_colour(img, {255, 255, 0, 255}, 0));
    EXPECT_GT(opaque_columns(img), img.width / 2);

    // A bigger size gives a bigger picture.
    st.size = 64;
    Image big = render_text("Hello", st);
    EXPECT_GT(big.height, img.height * 3 / 2);
}

TEST(Font, OutlineWidensByTwiceItsWidthAndShowsItsColour) {
    TextStyle st;
    st.size = 40;
    st.color = {255, 255, 0, 255};
    Image plain = render_text("Go!", st);
    st.outline = 3;
    st.outline_color = {100, 100, 100, 255};
    Image edged = render_text("Go!", st);
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(edged.empty());
    EXPECT_GE(edged.width, plain.width + 6 - 1);
    EXPECT_GE(edged.height, plain.height + 6 - 1);
    EXPECT_GT(opaque_columns(edged, 128), opaque_columns(plain, 128));
    EXPECT_TRUE(has_colour(edged, {100, 100, 100, 255}, 2));
    EXPECT_TRUE(has_colour(edged, {255, 255, 0, 255}, 2)) << "fill drawn over the outline";
}

TEST(Font, MissingOrBrokenFontFallsBack) {
    TextStyle fb;
    fb.font_file = fallback_font_path();
    fb.size = 30;
    Image want = render_text("Airport", fb);
    ASSERT_FALSE(want.empty());

    const std::string not_a_font = temp_path("not_a_font.ttf");
    std::ofstream(not_a_font) << "garbage";
    for (const std::string& f : {std::string(), temp_path("missing.ttf"), not_a_font}) {
        TextStyle st = fb;
        st.font_file = f;
        Image got = render_text("Airport", st);
        EXPECT_EQ(got.width, want.width) << f;
        EXPECT_EQ(got.rgba, want.rgba) << f;
    }
    unlink(not_a_font.c_str());
}

TEST(Font, MultipleLinesStackCentred) {
    TextStyle st;
    st.size = 30;
    Image one = render_text("WWWWWW", st);
    Image two = render_text("WWWWWW\nii", st);
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(two.width, one.width);
    EXPECT_GT(two.height, one.height * 3 / 2);

    // The short second line sits in the middle: its ink is in the central
    // third, with none at the sides.
    int left = two.width, right = -1;
    for (int y = one.height; y < two.height; ++y)
        for (int x = 0; x < two.width; ++x)
            if (two.pixel(x, y)[3] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, two.width / 2.0, two.width / 10.0);
    EXPECT_GT(left, two.width / 4);
}

// Cached pictures decode off the frame thread: the size is there at once, the
// pixels are those of a plain decode, and a PNG whose header reads but whose
// data is broken draws nothing and counts as missing once its pixels are asked for.
TEST(TextureCache, PicturesDecodeAheadWithTheirSizeKnownAtOnce) {
    Picture_Folder folder("cache");
    const std::string& dir = folder.dir;

    Image img(40, 24);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 10), p[2] = 77, p[3] = uint8_t(x * y);
        }
    ASSERT_TRUE(img.save_png(dir + "/good.png"));
    auto bytes = read_all(dir + "/good.png");
    {
        std::ofstream cut(dir + "/cut.png", std::ios::binary);
        cut.write(bytes.data(), std::streamsize(bytes.size() / 2));
    }

    auto& cache = TextureCache::instance();
    Texture* good = cache.get("good.png");
    Texture* cut = cache.get("cut.png");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(good->size(), (Size{40, 24}));
    EXPECT_EQ(cut->size(), (Size{40, 24}));
    EXPECT_EQ(good->image().rgba, img.rgba);
    EXPECT_EQ(good->alpha_at(39, 23), uint8_t(39 * 23));
    EXPECT_EQ(Assets::missing_count(), 0u);
    EXPECT_TRUE(cut->image().empty());
    EXPECT_EQ(cut->alpha_at(1, 1), 0);
    EXPECT_EQ(Assets::missing_names(), std::vector<std::string>{"cut.png"});
}

// Preloading takes the PNGs whose names start with a prefix, each once, the
// first folder's file standing for a later one's; other names and files that
// are not PNGs stay out, and the pixels are those of a plain decode.
TEST(TextureCache, PreloadQueuesThePicturesOfItsPrefixes) {
    Picture_Folder folder("preload", {"a", "b"});
    const std::string& dir = folder.dir;
    Image first(3, 2), second(5, 4), other(2, 2);
    first.fill({255, 0, 0, 255});
    second.fill({0, 255, 0, 128});
    ASSERT_TRUE(first.save_png(dir + "/a/LV_One.png"));
    ASSERT_TRUE(second.save_png(dir + "/b/LV_One.png"));
    ASSERT_TRUE(second.save_png(dir + "/b/LV_Two.png"));
    ASSERT_TRUE(other.save_png(dir + "/b/LVX_Other.png"));
    std::ofstream(dir + "/b/LV_Sound.mp3") << "not a picture";

    EXPECT_EQ(Assets::names_with_prefix("LV_"),
              (std::vector<std::string>{"LV_One.png", "LV_Sound.mp3", "LV_Two.png"}));
    EXPECT_TRUE(Assets::names_with_prefix("../b/LV_").empty());
    auto& cache = TextureCache::instance();
    cache.remove_all();
    cache.preload({"LV_", "NONE_"});
    cache.preload({"LV_"});
    EXPECT_EQ(cache.size(), 2u);
    Texture* one = cache.get("LV_One.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->image().rgba, first.rgba);
    EXPECT_EQ(cache.get("LV_Two.png")->image().rgba, second.rgba);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(Assets::missing_count(), 0u);
}

// Pictures decoded ahead reach the renderer in a light frame, before any
// draw asks for them, each once; a broken one is left for its first draw to
// find and count.
TEST(TextureCache, PicturesDecodedAheadAreUploadedInALightFrame) {
    Picture_Folder folder("ahead");
    const std::string& dir = folder.dir;
    Image img(16, 8);
    img.fill({10, 20, 30, 255});
    ASSERT_TRUE(img.save_png(dir + "/AH_One.png"));
    ASSERT_TRUE(img.save_png(dir + "/AH_Two.png"));
    auto bytes = read_all(dir + "/AH_One.png");
    {
        std::ofstream cut(dir + "/AH_Cut.png", std::ios::binary);
        cut.write(bytes.data(), std::streamsize(bytes.size() / 2));
    }

    auto& cache = TextureCache::instance();
    cache.remove_all();
    cache.preload({"AH_"});
    ASSERT_EQ(cache.size(), 3u);
    // Wait, without asking for the pixels, until the workers are done.
    std::vector<const Texture*> all;
    for (const char* n : {"AH_One.png", "AH_Two.png", "AH_Cut.png"}) all.push_back(cache.get(n));
    for (int i = 0; i < 500; ++i) {
        bool waiting = false;
        for (const Texture* t : all) waiting |= t->pixels() == Texture::Pixels::Waiting;
        if (!waiting) break;
        usleep(10000);
    }
    EXPECT_EQ(all[0]->pixels(), Texture::Pixels::Ready);
    EXPECT_EQ(all[2]->pixels(), Texture::Pixels::Broken);

    SoftwareTarget target(32, 32);
    Director::instance().render(target.renderer());
    EXPECT_EQ(target.sdl_renderer().uploaded_textures(), 2u);
    EXPECT_EQ(Assets::missing_count(), 0u);
    int offered = 0;
    cache.offer_decoded_ahead([&](const Texture&) { return ++offered > 0; });
    EXPECT_EQ(offered, 0);
}

namespace {
// Draws nothing and takes `cost` seconds a frame; counts what it is offered.
class Slow_Renderer : public Renderer {
public:
    explicit Slow_Renderer(double cost) : cost_(cost) {}
    int width() const override { return 32; }
    int height() const override { return 32; }
    void begin_frame(Color4) override { began_ = std::chrono::steady_clock::now(); }
    void draw_triangles(const Texture*, const Vertex*, int, const int*, int, BlendFunc) override {}
    void set_clip(const ClipRect*) override {}
    void end_frame() override {
        while (seconds() < cost_) {
        }
        drawn_ = seconds();
    }
    void prepare(const Texture*) override { ++prepared; }
    double drawn() const { return drawn_; }
    int prepared = 0;

private:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    }
    double cost_, drawn_ = 0;
    std::chrono::steady_clock::time_point began_;
};
}  // namespace

// A middling frame still takes one picture decoded ahead, so that steady
// 15 ms frames do not leave them all to the next scene's first; a frame
// that is already long takes none.
TEST(TextureCache, AMiddlingFrameTakesOnePictureDecodedAhead) {
    Picture_Folder folder("middling");
    const std::string& dir = folder.dir;
    Image img(16, 8);
    img.fill({10, 20, 30, 255});
    for (const char* n : {"MF_1.png", "MF_2.png", "MF_3.png"}) ASSERT_TRUE(img.save_png(dir + "/" + n));

    struct Case {
        double frame;
        int taken;
    };
    for (Case c : {Case{0.013, 1}, Case{0.025, 0}}) {
        SCOPED_TRACE(c.frame);
        // A loaded machine can stretch the 13 ms frame past 20: try again.
        for (int attempt = 0;; ++attempt) {
            auto& cache = TextureCache::instance();
            cache.remove_all();
            cache.preload({"MF_"});
            for (const char* n : {"MF_1.png", "MF_2.png", "MF_3.png"}) {
                const Texture* t = cache.get(n);
                for (int i = 0; i < 500 && t->pixels() == Texture::Pixels::Waiting; ++i) usleep(10000);
            }
            Slow_Renderer r(c.frame);
            Director::instance().render(r);
            if (c.taken > 0 && r.drawn() >= 0.019 && attempt < 5) continue;
            EXPECT_EQ(r.prepared, c.taken);
            break;
        }
    }
}

// The declared size is read from each format's header; a side beyond the
// limit, a zero side or an unknown format is refused before decoding.
TEST(Image, DeclaredSizesAreCheckedBeforeDecoding) {
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto le16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    auto le32 = [&](uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    auto png = [&](uint32_t w, uint32_t h) {
        return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string(5, '\0');
    };
    // Little-endian TIFF: one directory with the width (SHORT) and length (LONG).
    auto tiff = [&](uint32_t w, uint32_t h) {
        return std::string("II*\0", 4) + le32(8) + le16(2) + le16(256) + le16(3) + le32(1) + le16(w) + le16(0) +
               le16(257) + le16(4) + le32(1) + le32(h) + le32(0);
    };
    auto gif = [&](uint32_t w, uint32_t h) { return "GIF89a" + le16(w) + le16(h) + std::string(4, '\0'); };
    auto bmp = [&](uint32_t w, uint32_t h) {
        return "BM" + std::string(12, '\0') + le32(40) + le32(w) + le32(h) + std::string(30, '\0');
    };
    // JPEG: start, an APP0 segment to skip, then the frame header.
    auto jpeg = [&](uint32_t w, uint32_t h) {
        std::string app0 = std::string("\xFF\xE0\x00\x10", 4) + std::string(14, 'j');
        std::string sof = std::string("\xFF\xC0\x00\x11\x08", 5) + char(h >> 8) + char(h) + char(w >> 8) + char(w);
        return std::string("\xFF\xD8", 2) + app0 + sof + std::string(10, '\0');
    };
    const int max = Image::kMaxSide;
    struct Case {
        std::string header;
        bool fits;
    } cases[] = {
        {png(64, 32), true},      {png(max, max), true},     {png(max + 1, 2), false}, {png(2, 60000), false},
        {png(0, 5), false},       {tiff(16, 16), true},      {tiff(16, max + 1), false}, {gif(100, 50), true},
        {gif(max + 1, 1), false}, {bmp(20, 20), true},       {bmp(20, 0xFFFFFFF0u), true} /* top-down */, {bmp(20, max + 1), false}, {jpeg(640, 480), true},
        {jpeg(65000, 10), false}, {"not a picture at all", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Image::fits(c.header.data(), c.header.size()), c.fits) << c.header.size();
}
