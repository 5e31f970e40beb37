#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/image.h"

namespace vl {

struct Pending_Decode;

// A picture the renderers can draw. The CPU copy stays: the software renderer
// samples it and the pixel hit test reads it. A picture from the cache may
// still be decoding on a worker thread: its size is known at once, and the
// first look at its pixels waits for them.
class Texture : public Object {
public:
    explicit Texture(Image img, std::string name = {});
    const Image& image() const {
        if (pending_) finish_decode();
        return image_;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    const std::string& name() const { return name_; }
    // Unique for the process; backends key their GPU copies on it.
    uint64_t id() const { return id_; }
    // Alpha at a texel (0 outside the picture).
    uint8_t alpha_at(int x, int y) const;
    ~Texture() override;
    // Backends that keep GPU copies hear when a texture goes away.
    static void add_destroy_listener(std::function<void(uint64_t id)> fn);
    enum class Pixels { Waiting, Ready, Broken };
    // Where the pixels are, without waiting for them.
    Pixels pixels() const;

private:
    friend class TextureCache;
    Texture(int w, int h, std::string name, std::shared_ptr<Pending_Decode> pending);
    void finish_decode() const;

    mutable Image image_;
    mutable std::shared_ptr<Pending_Decode> pending_;
    int width_, height_;
    std::string name_;
    uint64_t id_;
};

// Textures by file name. A missing or broken file gives null (and is counted
// as a missing asset). PNG files are decoded on worker threads, so building a
// scene costs only the files' headers and its pictures decode side by side;
// a PNG whose header reads but whose data is broken is found when its pixels
// are first needed, and then draws nothing (it is counted as missing too).
class TextureCache {
public:
    static TextureCache& instance();
    Texture* get(const std::string& file);
    // Starts decoding, behind every picture already asked for, each PNG of
    // the asset path whose name starts with one of `prefixes`: the pictures
    // a scene will show later, so that no frame waits for their pixels.
    void preload(const std::vector<std::string>& prefixes);
    Texture* add(const std::string& key, Image img);
    void remove_all();
    size_t size() const { return map_.size(); }
    // Offers each picture decoded ahead, once its pixels are here, to
    // `take` (a renderer's upload), oldest first, until `take` says stop.
    // A picture is offered once; a broken one never.
    void offer_decoded_ahead(const std::function<bool(const Texture&)>& take);

private:
    Texture* load(const std::string& file, bool urgent);
    std::unordered_map<std::string, Ref<Texture>> map_;
    std::unordered_map<std::string, bool> failed_;
    std::vector<std::string> ahead_;  // decoded ahead, not yet offered
};

}  // namespace vl
