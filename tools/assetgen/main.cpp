// velorin_assetgen: builds the stand-in asset pack from assets/manifest.
//
//   velorin_assetgen --manifest FILE --out DIR [--stamp FILE] [--jobs N] [--espeak PATH] [--only NAME]
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "draw.hpp"
#include "manifest.hpp"
#include "plist.hpp"
#include "png_write.hpp"
#include "sound.hpp"

using namespace velorin::assetgen;
namespace fs = std::filesystem;

namespace {

// Returns a surface that the caller must destroy; it outlives the context used to draw on it. The
// flush completes pending drawing before the pixels are read directly. known reports whether
// draw_picture recognised the shape.
cairo_surface_t* render(const Entry& e, bool& known) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.w, e.h);
    cairo_t* cr = cairo_create(s);
    known = draw_picture(cr, e);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Uses the error_code overload so that a failed copy comes back as false with err filled in. An
// exception leaving a worker thread would end the whole program.
bool copy_file(const std::string& from, const fs::path& to, std::string& err) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) err = "cannot copy " + from + ": " + ec.message();
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifest_path, out_dir, stamp, espeak = "espeak-ng", only;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        // Takes the next argument and moves k past it. A flag at the very end yields an empty
        // string, so a trailing --out leads to the usage message and a trailing --jobs to one
        // thread.
        auto val = [&]() { return k + 1 < argc ? std::string(argv[++k]) : std::string(); };
        if (a == "--manifest") manifest_path = val();
        else if (a == "--out") out_dir = val();
        else if (a == "--stamp") stamp = val();
        else if (a == "--jobs") jobs = unsigned(std::max(1, std::atoi(val().c_str())));
        else if (a == "--espeak") espeak = val();
        else if (a == "--only") only = val();
        else { std::fprintf(stderr, "unknown argument %s\n", a.c_str()); return 2; }
    }
    if (manifest_path.empty() || out_dir.empty()) {
        std::fprintf(stderr, "usage: velorin_assetgen --manifest FILE --out DIR [--stamp FILE] [--jobs N] [--espeak PATH]\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    Manifest m = read_manifest(manifest_path);
    for (auto& e : m.errors) std::fprintf(stderr, "%s: %s\n", manifest_path.c_str(), e.c_str());
    if (!m.errors.empty()) return 1;
    fs::create_directories(out_dir);
    // Removed before any work, so a run that fails later cannot leave an earlier stamp behind. It
    // is written again only once no file has failed.
    if (!stamp.empty()) fs::remove(stamp);

    // Longest jobs first (music, speech), then the rest.
    std::vector<const Entry*> order;
    // Holds pointers into m.entries, so that container must not change while the workers run.
    for (auto& e : m.entries)
        if (only.empty() || e.name == only) order.push_back(&e);
    // Music weighs 0, speech 1, other mp3 entries 2 and the rest 3. A long job started last would
    // keep one thread busy while the others idle. The stable sort keeps manifest order within a
    // weight.
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        auto w = [](const Entry* e) { return e->kind == "mp3" ? (e->shape == "music" ? 0 : e->shape == "speech" ? 1 : 2) : 3; };
        return w(a) < w(b);
    });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0}, unknown{0};
    std::mutex log;
    auto fail = [&](const Entry& e, const std::string& why) {
        std::lock_guard<std::mutex> l(log);
        std::fprintf(stderr, "assetgen: %s (manifest line %d): %s\n", e.name.c_str(), e.line, why.c_str());
        ++failures;
    };
    auto work = [&]() {
        // The atomic increment hands each index to exactly one thread. With three entries the
        // threads draw 0, 1 and 2, and whoever draws 3 or more stops.
        for (size_t k; (k = next++) < order.size();) {
            const Entry& e = *order[k];
            fs::path out = fs::path(out_dir) / e.name;
            std::string err;
            if (e.kind == "png") {
                bool known = true;
                cairo_surface_t* s = render(e, known);
                // An unknown shape is only a warning: the picture is still written and failures
                // stays as it is. The lock ends with this block, which matters because fail()
                // takes the same mutex.
                if (!known) { ++unknown; std::lock_guard<std::mutex> l(log); std::fprintf(stderr, "assetgen: %s: unknown shape %s, drew a box\n", e.name.c_str(), e.shape.c_str()); }
                if (!write_png(s, out.string())) fail(e, "cannot write PNG");
                cairo_surface_destroy(s);
            } else if (e.kind == "mp3") {
                Audio a;
                if (!make_sound(e, espeak, a, err) || !write_mp3(a, out.string(), err)) fail(e, err);
            } else if (e.kind == "plist") {
                std::vector<unsigned char> png;
                if (e.num("embed") != 0) {
                    // Searches the whole manifest, so --only does not hide the texture. It is
                    // drawn afresh here because the jobs run in no fixed order and its PNG may not
                    // be on disk yet.
                    const Entry* tex = m.find(e.str("tex"));
                    if (!tex || tex->kind != "png") { fail(e, "embedded texture not in the manifest"); continue; }
                    bool known;
                    cairo_surface_t* s = render(*tex, known);
                    png = encode_png(s);
                    cairo_surface_destroy(s);
                }
                if (!m.find(e.str("tex"))) { fail(e, "texture " + e.str("tex") + " is not in the manifest"); continue; }
                std::string text = plist_text(e, png, err);
                // An empty result is how plist_text signals failure, with the reason in err.
                if (text.empty()) { fail(e, err); continue; }
                std::ofstream f(out, std::ios::binary);
                f << text;
                if (!f) fail(e, "cannot write plist");
            } else if (e.kind == "font") {
                if (!copy_file(e.str("src"), out, err)) { fail(e, err); continue; }
                if (e.has("licence") && !copy_file(e.str("licence"), fs::path(out_dir) / e.str("licence_name", e.name + ".LICENSE.txt"), err)) fail(e, err);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < jobs; ++k) pool.emplace_back(work);
    // The workers use main's locals by reference, so they must all finish before the totals are
    // read and main returns.
    for (auto& t : pool) t.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    size_t counts[4] = {0, 0, 0, 0};
    for (auto* e : order) counts[e->kind == "png" ? 0 : e->kind == "mp3" ? 1 : e->kind == "plist" ? 2 : 3]++;
    std::printf("assetgen: %zu pictures, %zu sounds, %zu particle files, %zu fonts in %.1f s on %u threads -> %s\n", counts[0], counts[1],
                counts[2], counts[3], secs, jobs, out_dir.c_str());
    if (failures) { std::fprintf(stderr, "assetgen: %d files failed\n", int(failures)); return 1; }
    if (!stamp.empty()) std::ofstream(stamp) << "velorin assets: " << order.size() << " files\n";
    return 0;
}
