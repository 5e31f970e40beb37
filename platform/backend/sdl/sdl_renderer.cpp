/*
 * Collects triangles into one batch of vertices and indices and hands it to SDL when the texture,
 * blend mode, clip or view changes, or when the frame ends. Drawing finds or creates the SDL copy
 * of a texture, moves the vertices through the view, and appends them with shifted indices.
 * Because batched vertices are already in output coordinates, state changes must submit the batch
 * first. The SDL copies are cached by texture id, and a process-wide registry tells each live
 * renderer when an id dies so that its copy goes too.
 */
#include "platform/backend/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/render/texture.h"
#include "platform/services/log.h"

namespace vl {

// Texture has no way to take a destroy listener back, so one listener is
// installed for the process and forwards to whichever renderers are alive.
struct SdlRendererRegistry {
    std::mutex mu;
    std::vector<SdlRenderer*> live;

    static SdlRendererRegistry& get() {
        // Never destroyed: textures held by static caches die after main().
        static SdlRendererRegistry* r = [] {
            auto* reg = new SdlRendererRegistry;
            Texture::add_destroy_listener([reg](uint64_t id) {
                std::lock_guard<std::mutex> lock(reg->mu);
                // The lock is held across these calls, so a renderer cannot finish unregistering
                // while it is being notified. A handler must not take the lock again.
                for (SdlRenderer* s : reg->live) s->on_texture_destroyed(id);
            });
            return reg;
        }();
        return *r;
    }
};

static_assert(sizeof(Color4) == sizeof(SDL_Color), "vertex colours are passed to SDL as they are");

namespace {
SDL_BlendMode mode_for(BlendFunc b) {
    // Anything not additive is drawn as ordinary alpha blending.
    return b.additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, int width, int height)
    : r_(r), width_(width), height_(height) {
    auto& reg = SdlRendererRegistry::get();
    std::lock_guard<std::mutex> lock(reg.mu);
    reg.live.push_back(this);
}

// Leaves the registry before freeing, so no destroy notice can reach textures_ while it is being
// torn down.
SdlRenderer::~SdlRenderer() {
    {
        auto& reg = SdlRendererRegistry::get();
        std::lock_guard<std::mutex> lock(reg.mu);
        reg.live.erase(std::remove(reg.live.begin(), reg.live.end(), this), reg.live.end());
    }
    for (auto& [id, t] : textures_)
        if (t) SDL_DestroyTexture(t);
}

int SdlRenderer::width() const {
    if (width_ > 0) return width_;
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(r_, &w, &h);
    // SDL reports a logical size of 0 when none was set.
    if (w <= 0) SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    if (height_ > 0) return height_;
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(r_, &w, &h);
    if (h <= 0) SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

void SdlRenderer::set_view(const Letterbox& view) {
    // Pending vertices were placed with the old view and belong under the old clip.
    submit();
    view_ = view;
    has_view_ = !view.identity();
    apply_clip();
}

void SdlRenderer::begin_frame(Color4 clear) {
    submit();
    has_clip_ = false;
    // The fill below obeys the clip, so one left from the last frame would cut it short.
    SDL_RenderSetClipRect(r_, nullptr);
    if (has_view_) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);  // the bands
        SDL_RenderClear(r_);
        SDL_Rect v{view_.x, view_.y, view_.w, view_.h};
        // Without blending, the clear colour replaces the black beneath it even when its alpha is
        // below 255.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(r_, &v);
        apply_clip();
        return;
    }
    SDL_SetRenderDrawColor(r_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(r_);
}

SDL_Texture* SdlRenderer::upload(const Texture* tex) {
    auto it = textures_.find(tex->id());
    if (it != textures_.end()) return it->second;
    const Image& img = tex->image();
    SDL_Texture* t = nullptr;
    if (!img.empty()) {
        t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                              img.height);
        // The last argument is bytes per row: four per pixel, so a 64-pixel row takes 256.
        if (t && SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    if (!t) logf("cannot upload texture %s: %s", tex->name().c_str(), SDL_GetError());
    // A failure is stored as null too, so later draws neither retry the upload nor log it again.
    textures_[tex->id()] = t;
    return t;
}

void SdlRenderer::prepare(const Texture* tex) {
    if (tex) upload(tex);
}

void SdlRenderer::draw_triangles(const Texture* tex, const Vertex* v, int nv, const int* idx,
                                 int ni, BlendFunc blend) {
    if (!v || !idx || nv <= 0 || ni <= 0) return;
    SDL_Texture* t = nullptr;
    uint64_t tid = 0;
    if (tex) {
        t = upload(tex);
        if (!t) return;  // a picture that failed to upload draws nothing, not a flat block
        tid = tex->id();
    }
    SDL_BlendMode mode = mode_for(blend);
    // An empty batch has nothing to send, so it simply takes on the new state.
    if (!idx_.empty() && (tid != batch_tex_id_ || mode != batch_mode_)) submit();
    batch_tex_id_ = tid;
    batch_tex_ = t;
    batch_mode_ = mode;

    // Indices count from the caller's first vertex. With 4 vertices already batched, the caller's
    // index 2 becomes 6.
    const int base = int(verts_.size());
    verts_.insert(verts_.end(), v, v + nv);
    if (has_view_)
        for (auto it = verts_.begin() + base; it != verts_.end(); ++it) {
            it->x = view_.out_x(it->x);
            it->y = view_.out_y(it->y);
        }
    size_t at = idx_.size();
    idx_.resize(at + size_t(ni));
    int* out = idx_.data() + at;
    for (int i = 0; i < ni; ++i) {
        int k = idx[i];
        // An index outside the caller's vertices would read another draw's.
        if (k < 0 || k >= nv) {
            // Drops this whole draw, including triangles already copied, and leaves earlier draws
            // in the batch intact.
            verts_.resize(size_t(base));
            idx_.resize(at);
            return;
        }
        out[i] = base + k;
    }
}

void SdlRenderer::submit() {
    if (idx_.empty()) return;
    if (batch_tex_) {
        // SDL takes the blend mode from the texture when there is one, otherwise from the
        // renderer's draw state. It is set here because one texture may be drawn with different
        // modes.
        SDL_SetTextureBlendMode(batch_tex_, batch_mode_);
    } else {
        SDL_SetRenderDrawBlendMode(r_, batch_mode_);
    }
    const int stride = int(sizeof(Vertex));
    const Vertex* v = verts_.data();
    // Position, colour and texture coordinates are read from the same Vertex array, each stepping
    // by a whole Vertex.
    SDL_RenderGeometryRaw(r_, batch_tex_, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color),
                          stride, batch_tex_ ? &v->u : nullptr, stride, int(verts_.size()),
                          idx_.data(), int(idx_.size()), int(sizeof(int)));
    ++geometry_calls_;
    verts_.clear();
    idx_.clear();
}

void SdlRenderer::set_clip(const ClipRect* r) {
    submit();
    has_clip_ = r != nullptr;
    if (r) clip_ = *r;
    apply_clip();
}

void SdlRenderer::apply_clip() {
    if (!has_view_) {
        if (has_clip_) {
            SDL_Rect rect{clip_.x, clip_.y, std::max(0, clip_.w), std::max(0, clip_.h)};
            SDL_RenderSetClipRect(r_, &rect);
        } else {
            SDL_RenderSetClipRect(r_, nullptr);
        }
        return;
    }
    // In output pixels, and never past the view into the bands.
    int x0 = view_.x, y0 = view_.y, x1 = view_.x + view_.w, y1 = view_.y + view_.h;
    if (has_clip_) {
        // Edges are rounded rather than the size, so clips that share an edge still meet after
        // scaling. With a view spanning 100 to 300, a clip mapped to 80 to 350 is cut to 100 to
        // 300.
        x0 = std::max(x0, int(std::lround(view_.out_x(float(clip_.x)))));
        y0 = std::max(y0, int(std::lround(view_.out_y(float(clip_.y)))));
        x1 = std::min(x1, int(std::lround(view_.out_x(float(clip_.x + std::max(0, clip_.w))))));
        y1 = std::min(y1, int(std::lround(view_.out_y(float(clip_.y + std::max(0, clip_.h))))));
    }
    // A clip wholly outside the view gives x1 below x0; the size then becomes 0 instead of
    // negative.
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(r_, &rect);
}

void SdlRenderer::end_frame() { flush(); }

void SdlRenderer::flush() {
    submit();
    SDL_RenderFlush(r_);
}

void SdlRenderer::on_texture_destroyed(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // The pending batch may still point at this texture.
    if (batch_tex_id_ == id) {
        // SDL may also have queued commands that use the texture, so both queues are emptied
        // before it is destroyed.
        submit();
        SDL_RenderFlush(r_);
        batch_tex_ = nullptr;
        batch_tex_id_ = 0;
    }
    if (it->second) SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

}  // namespace vl
