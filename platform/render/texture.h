#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/render/image.h"

namespace vl {

// A picture the renderers can draw. The CPU copy stays: the software renderer
// samples it and the pixel hit test reads it.
class Texture : public Object {
public:
    explicit Texture(Image img, std::string name = {});
    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Size size() const { return {float(image_.width), float(image_.height)}; }
    const std::string& name() const { return name_; }
    // Unique for the process; backends key their GPU copies on it.
    uint64_t id() const { return id_; }
    // Alpha at a texel (0 outside the picture).
    uint8_t alpha_at(int x, int y) const;
    ~Texture() override;
    // Backends that keep GPU copies hear when a texture goes away.
    static void add_destroy_listener(std::function<void(uint64_t id)> fn);

private:
    Image image_;
    std::string name_;
    uint64_t id_;
};

// Textures by file name. A missing or broken file gives null (and is counted
// as a missing asset).
class TextureCache {
public:
    static TextureCache& instance();
    Texture* get(const std::string& file);
    Texture* add(const std::string& key, Image img);
    void remove_all();
    size_t size() const { return map_.size(); }

private:
    std::unordered_map<std::string, Ref<Texture>> map_;
    std::unordered_map<std::string, bool> failed_;
};

}  // namespace vl
