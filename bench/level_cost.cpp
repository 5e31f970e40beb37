// Every built level against the same pictures drawn by a plain SDL loop.
//
//   level_cost [--rounds N] [--dir SCRIPTS]
//   level_cost --walk SCRIPT [--top N]   (one walk; --top lists its N
//                                         costliest frames, on stderr)
//
// Each walk script (tools/scripts/*.vls) is played in a process of its own
// (the game's globals live for the process). From the first frame of a
// level's scene to the script's end, every draw call and clip the engine
// issues is recorded; right after the engine's frame the same commands are
// replayed through a hand-written SDL_RenderGeometryRaw loop on a second
// software target of the same size, with the same pictures uploaded
// beforehand, untimed. Every 50th frame both pictures are compared pixel by
// pixel. Rounds interleave the scripts; a level's figures are the median of
// its rounds with their spread. The map's frames from the level's tap to its
// first frame are reported beside them: the pictures the level shows first
// are uploaded there.
#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "activities/Level_Table.h"
#include "bench/walk.h"
#include "platform/backend/headless/software_target.h"
#include "platform/render/texture.h"
#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/scene_dump.h"
#include "screens/Common_ReplaceScene.h"
#include "shell/Globals.h"


using namespace vl;
using Clock = std::chrono::steady_clock;

namespace {

struct Command {
    enum Kind { Draw, Clip, NoClip } kind;
    const Texture* tex;
    int first_vertex, nv, first_index, ni;
    BlendFunc blend;
    ClipRect clip;
};

struct Frame_Record {
    Color4 clear{};
    std::vector<Command> commands;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    void reset(Color4 c) {
        clear = c;
        commands.clear();
        verts.clear();
        idx.clear();
    }
};

// Passes every call on to the engine's own target and keeps a copy; the
// vectors are reused, so recording adds a copy of the vertices and nothing more.
class Recording_Renderer : public Renderer {
public:
    Recording_Renderer(Renderer& inner, Frame_Record& rec) : inner_(inner), rec_(rec) {}
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    void begin_frame(Color4 c) override {
        rec_.reset(c);
        inner_.begin_frame(c);
    }
    void draw_triangles(const Texture* t, const Vertex* v, int nv, const int* idx, int ni, BlendFunc b) override {
        rec_.commands.push_back({Command::Draw, t, int(rec_.verts.size()), nv, int(rec_.idx.size()), ni, b, {}});
        rec_.verts.insert(rec_.verts.end(), v, v + nv);
        rec_.idx.insert(rec_.idx.end(), idx, idx + ni);
        inner_.draw_triangles(t, v, nv, idx, ni, b);
    }
    void set_clip(const ClipRect* r) override {
        rec_.commands.push_back({r ? Command::Clip : Command::NoClip, nullptr, 0, 0, 0, 0, {}, r ? *r : ClipRect{}});
        inner_.set_clip(r);
    }
    void end_frame() override { inner_.end_frame(); }
    void prepare(const Texture* t) override { inner_.prepare(t); }

private:
    Renderer& inner_;
    Frame_Record& rec_;
};

// The plain loop: an SDL software renderer on a surface, the textures as
// SDL textures, each recorded draw one SDL_RenderGeometryRaw call.
class Plain_Target {
public:
    Plain_Target(int w, int h) : w_(w), h_(h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) r_ = SDL_CreateSoftwareRenderer(surface_);
        live_ = this;
        static bool once = [] {
            Texture::add_destroy_listener([](uint64_t id) {
                if (live_) live_->forget(id);
            });
            return true;
        }();
        (void)once;
    }
    ~Plain_Target() {
        live_ = nullptr;
        for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
        if (r_) SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return r_ != nullptr; }

    // Untimed: the pictures this frame draws, as SDL textures.
    void upload(const Frame_Record& rec) {
        for (const Command& c : rec.commands) {
            if (c.kind != Command::Draw || !c.tex || textures_.count(c.tex->id())) continue;
            const Image& img = c.tex->image();
            SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
            if (t) {
                SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            }
            textures_[c.tex->id()] = t;
        }
    }

    void draw(const Frame_Record& rec) {
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawColor(r_, rec.clear.r, rec.clear.g, rec.clear.b, rec.clear.a);
        SDL_RenderClear(r_);
        const int stride = int(sizeof(Vertex));
        for (const Command& c : rec.commands) {
            if (c.kind == Command::Clip) {
                SDL_Rect rect{c.clip.x, c.clip.y, std::max(0, c.clip.w), std::max(0, c.clip.h)};
                SDL_RenderSetClipRect(r_, &rect);
                continue;
            }
            if (c.kind == Command::NoClip) {
                SDL_RenderSetClipRect(r_, nullptr);
                continue;
            }
            SDL_Texture* t = c.tex ? textures_[c.tex->id()] : nullptr;
            if (c.tex && !t) continue;
            SDL_BlendMode mode = c.blend.additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (t)
                SDL_SetTextureBlendMode(t, mode);
            else
                SDL_SetRenderDrawBlendMode(r_, mode);
            const Vertex* v = &rec.verts[size_t(c.first_vertex)];
            SDL_RenderGeometryRaw(r_, t, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color), stride,
                                  t ? &v->u : nullptr, stride, c.nv, &rec.idx[size_t(c.first_index)], c.ni,
                                  int(sizeof(int)));
        }
        SDL_RenderFlush(r_);
    }

    bool same_pixels(const Image& img) const {
        if (img.width != w_ || img.height != h_) return false;
        for (int y = 0; y < h_; ++y)
            if (std::memcmp(img.pixel(0, y), static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch,
                            size_t(w_) * 4) != 0)
                return false;
        return true;
    }

private:
    void forget(uint64_t id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        if (it->second) SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
    static inline Plain_Target* live_ = nullptr;
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
};

class Idle_Renderer : public Renderer {
public:
    Idle_Renderer(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void begin_frame(Color4) override {}
    void draw_triangles(const Texture*, const Vertex*, int, const int*, int, BlendFunc) override {}
    void set_clip(const ClipRect*) override {}
    void end_frame() override {}

private:
    int w_, h_;
};

// The frame driver's display: the engine draws into the recorder, and
// present() replays the frame at once through the plain loop.
class Measuring_Display : public Display {
public:
    Measuring_Display(SoftwareTarget& engine, Plain_Target& plain)
        : engine_(engine), plain_(plain), recorder_(engine.renderer(), rec_) {}
    bool pump(InputSink&) override { return true; }
    // Frames before the level map are not drawn: they are not measured.
    // The level's first frame is the map's last one, whose step builds it.
    Renderer& renderer() override {
        if (!counting_ && running_scene_name() == "LevelScreen") counting_ = true;
        if (counting_ && tap_from_ < 0 && Selected_Level != 0) tap_from_ = long(engine_cost.size());
        if (counting_ && level_from_ < 0 && bench::level_scene_shown()) {
            level_from_ = std::max<long>(0, long(engine_cost.size()) - 1);
            level_ = Selected_Level;
        }
        return counting_ ? static_cast<Renderer&>(recorder_) : idle_;
    }
    void present() override {
        double ours = seconds_since(start_);
        if (counting_) {
            plain_.upload(rec_);
            auto t0 = Clock::now();
            plain_.draw(rec_);
            double theirs = seconds_since(t0);
            if (engine_cost.size() % 50 == 0) {
                ++compared;
                if (!plain_.same_pixels(engine_.snapshot())) ++differed;
            }
            engine_cost.push_back(ours);
            plain_cost.push_back(theirs);
            game_time.push_back(Director::instance().time());
        }
        restart();
    }
    void restart() { start_ = Clock::now(); }
    int level() const { return level_; }
    // The measured frames from the level's first one on.
    void keep_level_frames() {
        long from = level_from_ < 0 ? long(engine_cost.size()) : level_from_;
        // The map's frames from the tap on stay in the report: they take up
        // what the level's start would otherwise upload.
        for (long i = tap_from_ < 0 ? from : tap_from_; i < from; ++i) {
            map_engine_worst = std::max(map_engine_worst, engine_cost[size_t(i)]);
            map_plain_worst = std::max(map_plain_worst, plain_cost[size_t(i)]);
        }
        engine_cost.erase(engine_cost.begin(), engine_cost.begin() + from);
        plain_cost.erase(plain_cost.begin(), plain_cost.begin() + from);
        game_time.erase(game_time.begin(), game_time.begin() + from);
    }

    std::vector<double> engine_cost, plain_cost, game_time;
    double map_engine_worst = 0, map_plain_worst = 0;
    int compared = 0, differed = 0;

private:
    static double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
    SoftwareTarget& engine_;
    Plain_Target& plain_;
    Frame_Record rec_;
    Recording_Renderer recorder_;
    Idle_Renderer idle_{engine_.width(), engine_.height()};
    Clock::time_point start_ = Clock::now();
    bool counting_ = false;
    long level_from_ = -1, tap_from_ = -1;
    int level_ = 0;
};

// One walk in this process; prints one "result" line.
int play_walk(const std::string& path, int top) {
    bench::Walk w = bench::load_walk(path);
    if (!w.ok) {
        std::fprintf(stderr, "level_cost: cannot read %s\n", path.c_str());
        return 2;
    }
    play::Game g(w.boot);
    int width = int(w.boot.window.width), height = int(w.boot.window.height);
    SoftwareTarget engine(width, height);
    Plain_Target plain(width, height);
    if (!engine.ok() || !plain.ok()) {
        std::fprintf(stderr, "level_cost: no software renderer\n");
        return 2;
    }
    Measuring_Display display(engine, plain);
    g.driver().set_display(&display);
    bool ran = bench::run_lines(g, w, 0, w.lines.size(), "", [&](size_t) { display.restart(); });
    g.driver().set_display(nullptr);
    if (!ran) return 1;
    display.keep_level_frames();
    if (display.engine_cost.empty()) {
        std::printf("result %s level 0\n", path.c_str());
        return 0;
    }
    auto& e = display.engine_cost;
    auto& p = display.plain_cost;
    // Where to look first: the level's frame index, the game's clock then,
    // and both sides' cost.
    std::vector<size_t> order(e.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return e[a] > e[b]; });
    for (size_t i = 0; i < size_t(std::max(0, top)) && i < order.size(); ++i)
        std::fprintf(stderr, "frame %zu at %.3f s: engine %.2f ms, plain %.2f ms\n", order[i],
                     display.game_time[order[i]], e[order[i]] * 1e3, p[order[i]] * 1e3);
    std::printf("result %s level %d frames %zu compared %d differed %d e_med %.6f e_p99 %.6f e_worst %.6f "
                "p_med %.6f p_p99 %.6f p_worst %.6f e_first %.6f worst_at %ld m_worst %.6f mp_worst %.6f\n",
                path.c_str(), display.level(), e.size(), display.compared, display.differed, bench::quantile(e, 0.5),
                bench::quantile(e, 0.99), bench::quantile(e, 1), bench::quantile(p, 0.5), bench::quantile(p, 0.99),
                bench::quantile(p, 1), e.front(), long(std::max_element(e.begin(), e.end()) - e.begin()),
                display.map_engine_worst, display.map_plain_worst);
    return 0;
}

struct Round {
    int frames = 0, compared = 0, differed = 0;
    double e_med, e_p99, e_worst, p_med, p_p99, p_worst, e_first;
    long worst_at;
    double m_worst, mp_worst;
};

std::string figure(std::vector<double> v, const char* fmt) {
    std::sort(v.begin(), v.end());
    char buf[128];
    char m[32], lo[32], hi[32];
    std::snprintf(m, sizeof m, fmt, bench::quantile(v, 0.5));
    std::snprintf(lo, sizeof lo, fmt, v.front());
    std::snprintf(hi, sizeof hi, fmt, v.back());
    std::snprintf(buf, sizeof buf, "%s (%s-%s)", m, lo, hi);
    return buf;
}

}  // namespace

// SDL's software renderer makes and frees a temporary surface for each
// scaled draw (as large as the drawn rectangle). glibc maps big blocks from
// the kernel afresh until one of that size has been freed, and a heap that
// grows takes fresh pages too, so whichever side first draws a new size
// pays for zeroed pages, and the engine always draws first. Fixed
// thresholds and 1 GiB of heap touched once, in pieces below the mapping
// threshold so that they stay in the heap when freed, take that out of both.
static void settle_the_heap() {
    constexpr size_t kPiece = size_t(16) << 20, kPieces = 64;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);  // above what is touched: it is never given back
    std::vector<char*> pieces;
    for (size_t k = 0; k < kPieces; ++k) {
        auto* p = static_cast<char*>(std::malloc(kPiece));
        if (!p) break;
        for (size_t i = 0; i < kPiece; i += 4096) static_cast<volatile char*>(p)[i] = 1;
        pieces.push_back(p);
    }
    for (char* p : pieces) std::free(p);
}

int main(int argc, char** argv) {
    settle_the_heap();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc >= 3 && std::strcmp(argv[1], "--walk") == 0)
        return play_walk(argv[2], argc == 5 && std::strcmp(argv[3], "--top") == 0 ? std::atoi(argv[4]) : 0);

    int rounds = 5;
    std::string dir = bench::default_script_dir();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
    }
    auto scripts = bench::walk_scripts(dir);
    std::map<int, std::vector<Round>> by_level;
    std::map<int, std::string> walk_of;
    for (int r = 0; r < rounds; ++r)
        for (const std::string& s : scripts) {
            std::string cmd = std::string("'") + argv[0] + "' --walk '" + s + "'";
            FILE* f = popen(cmd.c_str(), "r");
            if (!f) continue;
            char line[1024];
            while (std::fgets(line, sizeof line, f)) {
                char name[512];
                int level = 0;
                Round x{};
                int n = std::sscanf(line,
                                    "result %511s level %d frames %d compared %d differed %d e_med %lf e_p99 %lf "
                                    "e_worst %lf p_med %lf p_p99 %lf p_worst %lf e_first %lf worst_at %ld m_worst %lf "
                                    "mp_worst %lf",
                                    name, &level, &x.frames, &x.compared, &x.differed, &x.e_med, &x.e_p99, &x.e_worst,
                                    &x.p_med, &x.p_p99, &x.p_worst, &x.e_first, &x.worst_at, &x.m_worst,
                                    &x.mp_worst);
                if (n == 15 && level > 0) {
                    by_level[level].push_back(x);
                    walk_of[level] = std::filesystem::path(s).filename().string();
                }
            }
            int status = pclose(f);
            if (status != 0) std::fprintf(stderr, "level_cost: %s failed (status %d)\n", s.c_str(), status);
        }

    Register_Built_Levels();
    std::printf("ms per frame, median over %d rounds (lowest-highest); ratio = engine / plain loop, per round\n\n",
                rounds);
    std::printf("| level | walk | frames | engine median | engine p99 | engine worst | plain median | plain p99 | "
                "plain worst | median ratio | p99 ratio | worst ratio | first frame / plain worst | map after the "
                "tap: worst ratio | map after the tap: worst / level's plain worst | pictures equal |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int level = 1; level <= 10; ++level) {
        if (!Level_Scene(level)) continue;
        auto it = by_level.find(level);
        if (it == by_level.end()) {
            std::printf("| %d | no walk script plays it | | | | | | | | | | | | | | |\n", level);
            continue;
        }
        std::vector<double> em, ep, ew, pm, pp, pw, rm, rp, rw, rf, mr, mf;
        int compared = 0, differed = 0;
        for (const Round& x : it->second) {
            em.push_back(x.e_med * 1e3);
            ep.push_back(x.e_p99 * 1e3);
            ew.push_back(x.e_worst * 1e3);
            pm.push_back(x.p_med * 1e3);
            pp.push_back(x.p_p99 * 1e3);
            pw.push_back(x.p_worst * 1e3);
            rm.push_back(x.e_med / x.p_med);
            rp.push_back(x.e_p99 / x.p_p99);
            rw.push_back(x.e_worst / x.p_worst);
            rf.push_back(x.e_first / x.p_worst);
            mr.push_back(x.m_worst / x.mp_worst);
            mf.push_back(x.m_worst / x.p_worst);
            compared += x.compared;
            differed += x.differed;
        }
        std::printf("| %d | %s | %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d of %d |\n",
                    level,
                    walk_of[level].c_str(), it->second.front().frames, figure(em, "%.2f").c_str(),
                    figure(ep, "%.2f").c_str(), figure(ew, "%.2f").c_str(), figure(pm, "%.2f").c_str(),
                    figure(pp, "%.2f").c_str(), figure(pw, "%.2f").c_str(), figure(rm, "%.3f").c_str(),
                    figure(rp, "%.3f").c_str(), figure(rw, "%.3f").c_str(), figure(rf, "%.3f").c_str(),
                    figure(mr, "%.3f").c_str(), figure(mf, "%.3f").c_str(), compared - differed, compared);
    }
    return 0;
}
