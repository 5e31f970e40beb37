/*
 * Turns UTF-8 text into a straight-alpha picture with SDL_ttf. render_text finds its fonts in a
 * process-wide cache, splits the text into lines, rasterises a fill and an optional outline for
 * each, and then blends them into one image once the full size is known. The cache and its fonts
 * are shared, so one mutex is held from the first lookup until the picture is done. When no font
 * can be opened or the engine does not start, the result is an empty image.
 */
#include "platform/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include "platform/services/log.h"

namespace vl {

namespace {

bool file_exists(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opened fonts, one per (path, pixel size, outline): TTF_SetFontOutline
// flushes the glyph cache, so toggling one font per label would re-rasterise
// every glyph. The fonts live for the whole process.
struct FontCache {
    std::mutex mu;
    bool init_tried = false;
    bool init_ok = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // null: could not open

    // Tries once per process: a failure is remembered, so later calls return false without another
    // attempt or another log line. Call it with mu held, before get().
    bool ensure_init() {
        if (!init_tried) {
            init_tried = true;
            init_ok = TTF_WasInit() > 0 || TTF_Init() == 0;
            if (!init_ok) logf("font engine unavailable: %s", TTF_GetError());
        }
        return init_ok;
    }

    // Needs mu held by the caller. A failed open is stored as null too, so a missing file costs
    // one disk check, and a file that appears later under the same key is not picked up.
    TTF_Font* get(const std::string& path, int px, int outline) {
        auto key = std::make_tuple(path, px, outline);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = file_exists(path) ? TTF_OpenFont(path.c_str(), px) : nullptr;
        if (f && outline > 0) TTF_SetFontOutline(f, outline);
        fonts[key] = f;
        return f;
    }
};

FontCache& cache() {
    // Never destroyed: fonts are few, and closing them at exit would race
    // static destructors that may still draw a label.
    static FontCache* c = new FontCache;
    return *c;
}

// Yields at least one entry, and a trailing newline adds an empty last one: "a\r\nb\n" gives "a",
// "b" and "".
std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(s.substr(start));
            break;
        }
        out.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    for (auto& l : out)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return out;
}

// Composites a TTF surface (rendered opaque in `c`) over `dst` at (ox, oy)
// with straight-alpha "over", scaling its coverage by c.a.
void blend_over(Image& dst, SDL_Surface* src, int ox, int oy, uint8_t alpha) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    for (int y = 0; y < s->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        // Rows are stepped by pitch, which may be more than w * 4 when the surface pads them.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* p = row + x * 4;
            // The glyph's own alpha is its coverage, as the text was drawn opaque. Coverage 128
            // with alpha 128 gives 128 * (128 / 255) / 255, about 0.25.
            float sa = p[3] * (alpha / 255.0f) / 255.0f;
            if (sa <= 0) continue;
            uint8_t* d = dst.pixel(dx, dy);
            float da = d[3] / 255.0f;
            // Skipping sa <= 0 above keeps oa over zero for the division below. On a still
            // transparent pixel da is 0, so oa = sa and the colour comes through unchanged, with
            // no dark fringe from the empty background.
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k) {
                float v = (p[k] * sa + d[k] * da * (1 - sa)) / oa;
                d[k] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
            }
            d[3] = uint8_t(std::clamp(std::lround(oa * 255.0f), 0L, 255L));
        }
    }
    if (locked) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Copies share the two surfaces, and nothing here frees them; render_text does so once, after
// blending.
struct RenderedLine {
    SDL_Surface* edge = nullptr;  // outline pass, or null without outline
    SDL_Surface* fill = nullptr;
    int w = 0, h = 0;             // including the outline on both sides
};

}  // namespace

const std::string& fallback_font_path() {
    static const std::string path = [] {
        const char* candidates[] = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
            "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
            "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
        };
        for (const char* c : candidates)
            if (file_exists(c)) return std::string(c);
        // With no candidate present the first path is still returned; opening it then fails and
        // render_text gives an empty image.
        return std::string(candidates[0]);
    }();
    return path;
}

Image render_text(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    FontCache& fc = cache();
    std::lock_guard<std::mutex> lock(fc.mu);
    if (!fc.ensure_init()) return {};

    // Sizes that round to 0 or below become 1 pixel, and a negative outline counts as none.
    const int px = std::max(1, int(std::lround(style.size)));
    const int outline = std::max(0, style.outline);
    std::string path = style.font_file;
    TTF_Font* fill_font = fc.get(path, px, 0);
    if (!fill_font) {
        if (!path.empty()) logf("font %s unavailable, using fallback", path.c_str());
        path = fallback_font_path();
        fill_font = fc.get(path, px, 0);
    }
    if (!fill_font) return {};
    TTF_Font* edge_font = outline > 0 ? fc.get(path, px, outline) : nullptr;

    const Color4 fc4 = style.color, ec4 = style.outline_color;
    // Alpha is left at 255 here because blend_over applies the style's alpha; passing it in both
    // places would fade the text twice.
    const SDL_Color fill_col{fc4.r, fc4.g, fc4.b, 255};
    const SDL_Color edge_col{ec4.r, ec4.g, ec4.b, 255};

    std::vector<RenderedLine> lines;
    int width = 0;
    for (const std::string& text : split_lines(utf8)) {
        RenderedLine l;
        if (!text.empty()) {
            l.fill = TTF_RenderUTF8_Blended(fill_font, text.c_str(), fill_col);
            if (edge_font) l.edge = TTF_RenderUTF8_Blended(edge_font, text.c_str(), edge_col);
        }
        if (l.edge) {
            l.w = l.edge->w;
            l.h = l.edge->h;
        } else if (l.fill) {
            // Without an edge surface the outline margin is still added, as the fill is drawn
            // inset by it: a 50 pixel fill with outline 2 takes 54.
            l.w = l.fill->w + 2 * outline;
            l.h = l.fill->h + 2 * outline;
        } else {
            l.h = TTF_FontHeight(fill_font) + 2 * outline;  // blank line keeps its place
        }
        width = std::max(width, l.w);
        lines.push_back(l);
    }

    const int skip = TTF_FontLineSkip(fill_font);
    int height = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        height = std::max(height, int(i) * skip + lines[i].h);

    Image img;
    // Text made of blank lines alone has height but no width, and so ends as an empty image.
    if (width > 0 && height > 0) {
        img = Image(width, height);  // transparent
        for (size_t i = 0; i < lines.size(); ++i) {
            const RenderedLine& l = lines[i];
            int x = (width - l.w) / 2;
            int y = int(i) * skip;
            // The edge goes first so that the fill covers its inner part; shifting the fill by the
            // outline width centres it within the edge.
            if (l.edge) blend_over(img, l.edge, x, y, ec4.a);
            if (l.fill) blend_over(img, l.fill, x + outline, y + outline, fc4.a);
        }
    }
    for (auto& l : lines) {
        if (l.edge) SDL_FreeSurface(l.edge);
        if (l.fill) SDL_FreeSurface(l.fill);
    }
    return img;
}

}  // namespace vl
