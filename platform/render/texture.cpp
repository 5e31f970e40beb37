#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include <SDL_image.h>

#include <cstring>

#include "platform/services/assets.h"
#include "platform/services/log.h"

namespace vl {

namespace {
std::atomic<uint64_t> g_next_id{1};
// Never destroyed: textures may die during static destruction at exit.
std::vector<std::function<void(uint64_t)>>& destroy_listeners() {
    static auto* l = new std::vector<std::function<void(uint64_t)>>();
    return *l;
}
}  // namespace

// One picture on its way from a file to pixels. Whoever comes first decodes
// it: a worker, or the frame thread when it needs the pixels before any
// worker took the job.
struct Pending_Decode {
    enum State { Queued, Running, Done };
    std::mutex mu;
    std::condition_variable done;
    State state = Queued;
    std::string path;
    std::optional<Image> image;

    // True when this call did the decoding.
    bool run() {
        {
            std::lock_guard<std::mutex> lock(mu);
            if (state != Queued) return false;
            state = Running;
        }
        std::optional<Image> img = Image::load_file(path);
        std::lock_guard<std::mutex> lock(mu);
        image = std::move(img);
        state = Done;
        done.notify_all();
        return true;
    }
    // Done, and whether it gave pixels of the size its header gave;
    // nothing waits.
    bool finished(int w, int h, bool& ok) {
        std::lock_guard<std::mutex> lock(mu);
        ok = image && image->width == w && image->height == h;
        return state == Done;
    }
    std::optional<Image> take() {
        run();
        std::unique_lock<std::mutex> lock(mu);
        done.wait(lock, [this] { return state == Done; });
        return std::move(image);
    }
};

namespace {

// A few threads for the process, never joined: they only ever wait for work.
class Decode_Workers {
public:
    static Decode_Workers& get() {
        static auto* w = new Decode_Workers();
        return *w;
    }
    // Pictures a frame asks for go ahead of those decoded ahead of need.
    void add(std::shared_ptr<Pending_Decode> job, bool urgent) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            (urgent ? urgent_ : ahead_).push_back(std::move(job));
        }
        ready_.notify_one();
    }

private:
    Decode_Workers() {
        // SDL_image loads its PNG support on first use; do that here, once.
        IMG_Init(IMG_INIT_PNG);
        unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
        for (unsigned i = 0; i < n; ++i) std::thread([this] { work(); }).detach();
    }
    void work() {
        for (;;) {
            std::shared_ptr<Pending_Decode> job;
            {
                std::unique_lock<std::mutex> lock(mu_);
                ready_.wait(lock, [this] { return !urgent_.empty() || !ahead_.empty(); });
                auto& from = urgent_.empty() ? ahead_ : urgent_;
                job = std::move(from.front());
                from.pop_front();
            }
            job->run();
        }
    }
    std::mutex mu_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<Pending_Decode>> urgent_, ahead_;
};

// A PNG's size from its header; false when the file is not a PNG.
bool png_size(const std::string& path, int& w, int& h) {
    uint8_t b[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool got = std::fread(b, 1, sizeof b, f) == sizeof b;
    std::fclose(f);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!got || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](int at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; };
    uint32_t uw = be32(16), uh = be32(20);
    // Beyond the limit the plain path refuses it at once, as before.
    if (uw == 0 || uh == 0 || uw > uint32_t(Image::kMaxSide) || uh > uint32_t(Image::kMaxSide)) return false;
    w = int(uw);
    h = int(uh);
    return true;
}

}  // namespace

Texture::Texture(Image img, std::string name)
    : image_(std::move(img)), width_(image_.width), height_(image_.height), name_(std::move(name)), id_(g_next_id++) {}

Texture::Texture(int w, int h, std::string name, std::shared_ptr<Pending_Decode> pending)
    : pending_(std::move(pending)), width_(w), height_(h), name_(std::move(name)), id_(g_next_id++) {}

void Texture::finish_decode() const {
    std::optional<Image> img = pending_->take();
    pending_.reset();
    if (img && img->width == width_ && img->height == height_) {
        image_ = std::move(*img);
        return;
    }
    logf("broken picture: %s", name_.c_str());
    Assets::report_missing(name_);
}

Texture::~Texture() {
    for (auto& fn : destroy_listeners()) fn(id_);
}

void Texture::add_destroy_listener(std::function<void(uint64_t)> fn) {
    destroy_listeners().push_back(std::move(fn));
}

Texture::Pixels Texture::pixels() const {
    if (!pending_) return image_.empty() ? Pixels::Broken : Pixels::Ready;
    bool ok = false;
    if (!pending_->finished(width_, height_, ok)) return Pixels::Waiting;
    return ok ? Pixels::Ready : Pixels::Broken;
}

uint8_t Texture::alpha_at(int x, int y) const {
    const Image& img = image();
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
    return img.pixel(x, y)[3];
}

TextureCache& TextureCache::instance() {
    static auto* c = new TextureCache();
    return *c;
}

Texture* TextureCache::get(const std::string& file) { return load(file, true); }

void TextureCache::preload(const std::vector<std::string>& prefixes) {
    for (const std::string& file : Assets::names_with_prefixes(prefixes)) {
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".png") != 0) continue;
        const size_t had = map_.size();
        if (load(file, false) && map_.size() > had) ahead_.push_back(file);
    }
}

void TextureCache::offer_decoded_ahead(const std::function<bool(const Texture&)>& take) {
    size_t kept = 0;
    bool more = true;
    for (size_t i = 0; i < ahead_.size(); ++i) {
        if (more) {
            auto it = map_.find(ahead_[i]);
            if (it == map_.end()) continue;
            Texture::Pixels px = it->second->pixels();
            if (px == Texture::Pixels::Broken) continue;  // found, and counted, when it is drawn
            if (px == Texture::Pixels::Ready) {
                more = take(*it->second);
                continue;
            }
        }
        if (kept != i) ahead_[kept] = std::move(ahead_[i]);
        ++kept;
    }
    ahead_.resize(kept);
}

Texture* TextureCache::load(const std::string& file, bool urgent) {
    auto it = map_.find(file);
    if (it != map_.end()) {
        // Decoded ahead but not yet taken up: now it goes to the front (a
        // job already started or done is not run again).
        if (urgent && it->second->pending_) Decode_Workers::get().add(it->second->pending_, true);
        return it->second.get();
    }
    if (failed_.count(file)) return nullptr;
    auto path = Assets::resolve(file);
    if (!path) {
        failed_[file] = true;
        return nullptr;
    }
    int w = 0, h = 0;
    if (png_size(*path, w, h)) {
        auto job = std::make_shared<Pending_Decode>();
        job->path = *path;
        Ref<Texture> t(new Texture(w, h, file, job));
        t->release();
        Texture* raw = t.get();
        map_[file] = std::move(t);
        Decode_Workers::get().add(std::move(job), urgent);
        return raw;
    }
    // Not worth a frame's time ahead of need: the rare picture that is not
    // a PNG is decoded when it is asked for.
    if (!urgent) return nullptr;
    auto img = Image::load_file(*path);
    if (!img || img->empty()) {
        logf("broken picture: %s", file.c_str());
        Assets::report_missing(file);
        failed_[file] = true;
        return nullptr;
    }
    return add(file, std::move(*img));
}

Texture* TextureCache::add(const std::string& key, Image img) {
    Ref<Texture> t(new Texture(std::move(img), key));
    t->release();  // Ref holds the only reference
    Texture* raw = t.get();
    map_[key] = std::move(t);
    failed_.erase(key);
    return raw;
}

void TextureCache::remove_all() {
    map_.clear();
    failed_.clear();
    ahead_.clear();
}

}  // namespace vl
