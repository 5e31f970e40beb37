#include "platform/render/texture.h"

#include <atomic>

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

Texture::Texture(Image img, std::string name)
    : image_(std::move(img)), name_(std::move(name)), id_(g_next_id++) {}

Texture::~Texture() {
    for (auto& fn : destroy_listeners()) fn(id_);
}

void Texture::add_destroy_listener(std::function<void(uint64_t)> fn) {
    destroy_listeners().push_back(std::move(fn));
}

uint8_t Texture::alpha_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return 0;
    return image_.pixel(x, y)[3];
}

TextureCache& TextureCache::instance() {
    static auto* c = new TextureCache();
    return *c;
}

Texture* TextureCache::get(const std::string& file) {
    auto it = map_.find(file);
    if (it != map_.end()) return it->second.get();
    if (failed_.count(file)) return nullptr;
    auto path = Assets::resolve(file);
    if (!path) {
        failed_[file] = true;
        return nullptr;
    }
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
}

}  // namespace vl
