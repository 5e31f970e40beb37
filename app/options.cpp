#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
bool parse_int(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* app_usage() {
    return "usage: velorin [--headless] [--script FILE|-] [--screen WxH] [--zoom F] [--trace FILE]\n"
           "               [--seed N] [--data-dir DIR] [--assets DIR] [--demo]\n"
           "               [--level-order TEXT] [--box-ads true|false] [--offline] [--banner-px N]\n"
           "               [--no-icon-ad] [--privacy-url URL] [--config FILE]\n";
}

std::string parse_app_options(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!value(o.script)) return "--script needs a file or -";
        } else if (a == "--trace") {
            if (!value(o.trace)) return "--trace needs a file";
        } else if (a == "--data-dir") {
            if (!value(o.data_dir)) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(o.assets_dir)) return "--assets needs a folder";
        } else if (a == "--screen") {
            if (!value(v)) return "--screen needs WxH";
            auto x = v.find('x');
            int w, h;
            if (x == std::string::npos || !parse_int(v.substr(0, x), w) || !parse_int(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return "--screen needs WxH, such as 720x1280";
            o.screen_w = w;
            o.screen_h = h;
        } else if (a == "--zoom") {
            if (!value(v)) return "--zoom needs a number";
            char* end = nullptr;
            float z = std::strtof(v.c_str(), &end);
            if (!end || *end || !std::isfinite(z) || z <= 0 || z > 8) return "--zoom needs a number above 0";
            o.zoom = z;
        } else if (a == "--seed") {
            if (!value(v)) return "--seed needs a number";
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return "--seed needs a whole number";
            o.seeded = true;
        } else {
            o.rest.push_back(a);
        }
    }
    return "";
}
