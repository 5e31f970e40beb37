#include "platform/backend/sdl/sdl_renderer.h"

#include <algorithm>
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
    return b.additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, int width, int height)
    : r_(r), width_(width), height_(height) {
    auto& reg = SdlRendererRegistry::get();
    std::lock_guard<std::mutex> lock(reg.mu);
    reg.live.push_back(this);
}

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

void SdlRenderer::begin_frame(Color4 clear) {
    submit();
    SDL_RenderSetClipRect(r_, nullptr);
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
        if (t && SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    if (!t) logf("cannot upload texture %s: %s", tex->name().c_str(), SDL_GetError());
    textures_[tex->id()] = t;
    return t;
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
    if (!idx_.empty() && (tid != batch_tex_id_ || mode != batch_mode_)) submit();
    batch_tex_id_ = tid;
    batch_tex_ = t;
    batch_mode_ = mode;

    const int base = int(verts_.size());
    verts_.insert(verts_.end(), v, v + nv);
    size_t at = idx_.size();
    idx_.resize(at + size_t(ni));
    int* out = idx_.data() + at;
    for (int i = 0; i < ni; ++i) {
        int k = idx[i];
        // An index outside the caller's vertices would read another draw's.
        if (k < 0 || k >= nv) {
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
        SDL_SetTextureBlendMode(batch_tex_, batch_mode_);
    } else {
        SDL_SetRenderDrawBlendMode(r_, batch_mode_);
    }
    const int stride = int(sizeof(Vertex));
    const Vertex* v = verts_.data();
    SDL_RenderGeometryRaw(r_, batch_tex_, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color),
                          stride, batch_tex_ ? &v->u : nullptr, stride, int(verts_.size()),
                          idx_.data(), int(idx_.size()), int(sizeof(int)));
    ++geometry_calls_;
    verts_.clear();
    idx_.clear();
}

void SdlRenderer::set_clip(const ClipRect* r) {
    submit();
    if (r) {
        SDL_Rect rect{r->x, r->y, std::max(0, r->w), std::max(0, r->h)};
        SDL_RenderSetClipRect(r_, &rect);
    } else {
        SDL_RenderSetClipRect(r_, nullptr);
    }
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
        submit();
        SDL_RenderFlush(r_);
        batch_tex_ = nullptr;
        batch_tex_id_ = 0;
    }
    if (it->second) SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

}  // namespace vl
