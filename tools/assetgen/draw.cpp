// The pictures of the stand-in pack: one drawing per SHAPE of the manifest.
// The shapes live in one file per group (draw_interface.cpp, draw_ground.cpp,
// draw_cabin.cpp, draw_food.cpp, draw_styling.cpp, draw_minigames.cpp); this
// file holds their registers and draws a picture with its label.
#include "draw.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "shape.hpp"

namespace velorin::assetgen {

namespace {

// Keeps name-keyed registers of drawing functions and paints one manifest entry with them. The add
// functions fill the maps and return true, so a call can initialise a static variable; the find
// functions give a pointer into a map, or null. draw_picture looks the shape up, falls back to
// "item", and prints a small label on top of the result. Registration has to come before the first
// lookup that needs it.
struct Registers {
    std::map<std::string, Fn> shapes;
    std::map<std::pair<std::string, std::string>, Fn> variants;
    std::map<std::string, ToolDef> tools;
};

// Filled during static start-up by the group files, read only after.
Registers& registers() {
    // Built on the first call, so a group file can register during its own static start-up
    // whatever order the files are initialised in.
    static Registers r;
    return r;
}

// emplace keeps the earlier entry when a key is taken; aborting here stops the order of start-up
// from deciding which of two drawings is used.
bool registered(bool fresh, const std::string& what) {
    if (!fresh) {
        std::fprintf(stderr, "assetgen: %s is drawn twice\n", what.c_str());
        std::abort();
    }
    return true;
}

}  // namespace

bool add_shape(const std::string& name, Fn f) {
    return registered(registers().shapes.emplace(name, std::move(f)).second, "shape " + name);
}

bool add_variant(const std::string& shape, const std::string& key, Fn f) {
    return registered(registers().variants.emplace(std::pair(shape, key), std::move(f)).second, shape + " " + key);
}

bool add_tool(const std::string& type, double w, double h, ToolFn f) {
    return registered(registers().tools.emplace(type, ToolDef{std::move(f), w, h}).second, "tool " + type);
}

// Map nodes stay put when others are added, so the pointer remains good after later registrations.
const Fn* find_shape(const std::string& name) {
    auto it = registers().shapes.find(name);
    return it == registers().shapes.end() ? nullptr : &it->second;
}

const Fn* find_variant(const std::string& shape, const std::string& key) {
    auto it = registers().variants.find(std::pair(shape, key));
    return it == registers().variants.end() ? nullptr : &it->second;
}

const ToolDef* find_tool(const std::string& type) {
    auto it = registers().tools.find(type);
    return it == registers().tools.end() ? nullptr : &it->second;
}

std::string short_label(const std::string& file) {
    // Without a dot rfind gives npos, and substr then keeps the whole name.
    std::string s = file.substr(0, file.rfind('.'));
    // The first match wins, so IC_W_ has to stand before IC_: otherwise IC_W_Soap.png would become
    // "W Soap" instead of "Soap".
    static const char* pre[] = {"CLDRNKV_", "CLDRNK_", "ICRMV_", "SNDWV_", "PLNV_", "CBNV_", "ODCV_", "MLS_", "IC_W_",
                                "CL_", "ID_", "IC_", "CA_", "DV_", "MV_", "PV_", "CC_", "WC_", "MS_", "LS_", "LD_", "BT_", "LC_"};
    for (const char* p : pre) {
        std::string ps(p);
        if (s.rfind(ps, 0) == 0 && s.size() > ps.size()) { s = s.substr(ps.size()); break; }
    }
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

namespace {

const std::set<std::string>& unlabelled() {
    static const std::set<std::string> s = {"bg", "solid", "particle", "frame", "glow", "shadow", "dummy", "foam", "shine", "spray", "gust", "flame",
                                            "pour", "swirl", "beam", "doll", "dolleyes", "face", "cup", "cone", "eyes", "glasspiece", "windowframe",
                                            "wire", "person", "title", "button", "toggle", "panel", "badge", "ring", "arrow", "hand", "bar", "card", "cbox",
                                            "makeup", "clothes", "mvcat", "coffeetop", "rotor", "counter", "stitches", "wcpanel", "gantry", "tile", "classsign",
                                            "seatsign", "board", "ticket", "flag", "stampmark", "scanitem", "xraybag", "dirt", "dust", "crack", "leaf",
                                            "web", "light", "plate", "cloud", "coin", "bag", "wheel", "tyre", "fanblades", "lever", "knob", "cap"};
    return s;
}

}  // namespace

bool draw_picture(cairo_t* cr, const Entry& e) {
    // A single file's number is the last number in its name (PLNV_Charcter_7.png -> 7).
    int num = e.i();
    if (e.idx.empty()) {
        std::string stem = e.name.substr(0, e.name.rfind('.'));
        size_t k = stem.size();
        while (k > 0 && std::isdigit(static_cast<unsigned char>(stem[k - 1]))) --k;
        // A name with no digits at its end keeps the number from e.i().
        if (k < stem.size()) num = std::atoi(stem.c_str() + k);
    }
    RGBA c = hex(e.str("color"), palette(num));
    P p{cr, e, double(e.w), double(e.h), c, num, e.phase()};
    const Fn* shape = find_shape(e.shape);
    bool known = shape != nullptr;
    // Shapes may leave a rotation or line cap behind, as web and stitches do; the restore keeps
    // that from reaching the label.
    cairo_save(cr);
    (*(known ? shape : find_shape("item")))(p);
    cairo_restore(cr);
    // The short name, small, where it helps a person reading a screenshot.
    std::string label = e.str("label", unlabelled().count(e.shape) && !e.has("label") ? "-" : short_label(e.name));
    if (label != "-" && !label.empty()) {
        // A tenth of the shorter side, held to 9..20: 150 px gives 15, 50 px gives 9.
        double size = std::clamp(std::min(e.w, e.h) * 0.1, 9.0, 20.0);
        double tw = text_width(cr, label, size);
        // A long label shrinks to 96% of the width, even below 9: 200 px of text at size 20 on a
        // 100 px picture becomes 9.6.
        if (tw > e.w * 0.96) size *= e.w * 0.96 / tw;
        text(cr, label, e.w / 2, e.h - size * 0.75, size, kWhite, {0, 0, 0, 0.8});
    }
    return known;
}

}  // namespace velorin::assetgen
