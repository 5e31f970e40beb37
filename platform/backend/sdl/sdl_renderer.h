#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/letterbox.h"
#include "platform/render/renderer.h"

namespace vl {

// Draws through an SDL_Renderer it does not own. Texture pictures are
// uploaded on first use and dropped when the Texture goes away. Consecutive
// draws with the same texture and blend are merged into one
// SDL_RenderGeometry call; the batch goes out on a change of state, a clip,
// end_frame() or flush().
//
// Destroy this before the SDL_Renderer: SDL_DestroyRenderer frees the
// textures this object would free again.
class SdlRenderer : public Renderer {
public:
    // width/height 0: the renderer's logical size, else its output size.
    explicit SdlRenderer(SDL_Renderer* r, int width = 0, int height = 0);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int width() const override;
    int height() const override;
    void begin_frame(Color4 clear) override;
    void draw_triangles(const Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                        BlendFunc blend) override;
    void set_clip(const ClipRect* r) override;
    void end_frame() override;
    void prepare(const Texture* tex) override;

    // Where the screen goes in the output (a window's letterbox). Drawing
    // stays in screen pixels; nothing reaches the bands but their colour.
    void set_view(const Letterbox& view);
    const Letterbox& view() const { return view_; }

    // Sends the pending batch to SDL and runs SDL's own command queue.
    void flush();
    SDL_Renderer* sdl() const { return r_; }
    size_t uploaded_textures() const { return textures_.size(); }
    // SDL_RenderGeometry calls made so far (tests check the batching).
    uint64_t geometry_calls() const { return geometry_calls_; }

private:
    friend struct SdlRendererRegistry;
    void on_texture_destroyed(uint64_t id);
    SDL_Texture* upload(const Texture* tex);
    void submit();
    void apply_clip();

    SDL_Renderer* r_;
    int width_, height_;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;  // null: upload failed
    // The batch being built.
    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    uint64_t batch_tex_id_ = 0;  // 0: flat colour
    SDL_Texture* batch_tex_ = nullptr;
    SDL_BlendMode batch_mode_ = SDL_BLENDMODE_BLEND;
    uint64_t geometry_calls_ = 0;
    Letterbox view_;
    bool has_view_ = false;  // else the whole output, untransformed
    bool has_clip_ = false;
    ClipRect clip_{};
};

}  // namespace vl
