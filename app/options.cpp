/*
 * Turns the command line into an AppOptions, stopping at the first bad flag with a message and
 * returning an empty string when all went well. The program's own flags fill fields, and a later
 * repeat overwrites an earlier one. The host channel's flags are checked and then collected in
 * rest, flag and value as separate words. Fields filled before an error stay filled, so the
 * options are complete only when the result is empty.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {
// The whole string must be the number: for "12px" from_chars stops at the p, so the end check
// fails. An empty string, leading space, plus sign or number too big for an int also fails. A
// minus sign is accepted, so callers check the range themselves.
bool parse_int(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Taller than the design height makes no sense for a banner.
constexpr int kMaxBannerPx = 1136;
}  // namespace

// The macro has to be a string literal, because the compiler joins it to the prefix.
const char* app_version() { return "velorin " VELORIN_VERSION; }

// The defaults and limits in this text are written out by hand. A change to AppOptions,
// kMaxBannerPx or a check in parse_app_options needs the same change here.
const char* app_usage() {
    return "usage: velorin [flags]\n"
           "\n"
           "  --headless           no window and no audio device; needs --script or --replay\n"
           "  --script FILE        run the commands of FILE, - for standard input (default: play)\n"
           "  --screen WxH         the emulated screen in pixels, which the game's screen fit reads\n"
           "                       (default 720x1280)\n"
           "  --zoom F             the window at F times the screen, above 0 and up to 8\n"
           "                       (default: the largest that fits the display)\n"
           "  --trace FILE         write every sound request, host call, settings write and opened address,\n"
           "                       one a line with its time (default: none)\n"
           "  --record FILE        write every input with its frame, the seed, the screen, the host's flags\n"
           "                       and the starting settings to FILE (default: none)\n"
           "  --replay FILE        play a recording back to its last frame, then run --script if given;\n"
           "                       the recording sets the seed, screen, host flags and settings (default: none)\n"
           "  --seed N             repeat a run: every random draw from this seed (default: the clock)\n"
           "  --data-dir DIR       where the settings are stored\n"
           "                       (default: $VELORIN_DATA_DIR, else the user's data folder)\n"
           "  --assets DIR         look for assets in DIR first (default: the installed pack)\n"
           "  --demo               the engine's demo scene instead of the game\n"
           "  --help, -h           this text\n"
           "  --version            the program's version\n"
           "\n"
           "The host's answers (what the phone's side would say):\n"
           "  --level-order TEXT   the level map's order (default 1,2,3,4,5,6,7,8,9,10)\n"
           "  --box-ads VALUE      the box-ad switch, true or false (default false)\n"
           "  --offline            report no internet connection (default: online)\n"
           "  --banner-px N        the banner height, a whole number from 0 to 1136 (default 50)\n"
           "  --no-icon-ad         report no icon ad loaded (default: one is)\n"
           "  --privacy-url URL    the privacy-policy address (default https://velorin.example/privacy)\n"
           "  --config FILE        the same answers as key=value lines; an unreadable file is exit code 2\n"
           "                       (default: none)\n"
           "\n"
           "Keys: a click is a finger; Escape or Backspace is the back key; F11 fullscreen.\n";
}

// Reading starts at argv[1], so a caller with its own word list, such as take_replay, must put a
// program name first.
std::string parse_app_options(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag right after a flag is its missing value, not the value.
        auto value = [&](std::string& out) {
            // Only two dashes mark a flag, so "-" for standard input gets through, and "-5"
            // reaches the number checks and their fuller message. On failure neither i nor out
            // changes.
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) return false;
            // Moving i here keeps the loop from reading the value again as a flag.
            out = argv[++i];
            return true;
        };
        // The host channel's flags go on with their values, once checked.
        auto pass = [&](const std::string& v) {
            o.rest.push_back(a);
            o.rest.push_back(v);
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return "--script needs a file or -";
        } else if (a == "--trace") {
            if (!value(o.trace) || o.trace.empty()) return "--trace needs a file";
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return "--record needs a file";
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return "--replay needs a recording";
        } else if (a == "--data-dir") {
            if (!value(o.data_dir) || o.data_dir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(o.assets_dir) || o.assets_dir.empty()) return "--assets needs a folder";
            std::error_code ec;
            // With the error code, a path that can't be examined gives false instead of throwing,
            // so it ends in the same message as a missing folder.
            if (!std::filesystem::is_directory(o.assets_dir, ec)) return "--assets: there is no folder " + o.assets_dir;
        } else if (a == "--screen") {
            if (!value(v)) return "--screen needs WxH, such as 720x1280";
            auto x = v.find('x');
            int w, h;
            // The order matters: w and h have no value until both parses succeed, and the range
            // tests come after them. "720x1280" splits into 720 and 1280, while "720x1280x2"
            // leaves "1280x2", which parse_int refuses.
            if (x == std::string::npos || !parse_int(v.substr(0, x), w) || !parse_int(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return "--screen needs WxH from 1x1 to 16384x16384, such as 720x1280, not " + v;
            o.screen_w = w;
            o.screen_h = h;
            // Tells a typed size from the default, even when both are 720x1280; take_replay
            // refuses the typed one.
            o.screen_given = true;
        } else if (a == "--zoom") {
            if (!value(v)) return "--zoom needs a number above 0 and up to 8";
            char* end = nullptr;
            float z = std::strtof(v.c_str(), &end);
            // *end catches trailing text, as in "2x". strtof also reads "nan", which would slip
            // past both comparisons, so isfinite has to stop it. Zero is refused because in
            // AppOptions it means the largest fit.
            if (v.empty() || !end || *end || !std::isfinite(z) || z <= 0 || z > 8)
                return "--zoom needs a number above 0 and up to 8, not " + v;
            o.zoom = z;
        } else if (a == "--seed") {
            if (!value(v)) return "--seed needs a whole number";
            // An unsigned target makes from_chars refuse a minus sign, so "-1" is an error and
            // doesn't wrap to a huge seed.
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
                return "--seed needs a whole number, not " + v;
            // Needed beside the number because 0 is both a valid seed and the field's default.
            o.seeded = true;
        } else if (a == "--level-order") {
            // Only an empty or blank order is refused here; the list itself is passed on unparsed.
            if (!value(v) || v.find_first_not_of(" \t") == std::string::npos)
                return "--level-order needs the levels' order, such as 1,2,3,4,5,6,7,8,9,10";
            pass(v);
        } else if (a == "--banner-px") {
            int px = 0;
            if (!value(v)) return "--banner-px needs a whole number from 0 to 1136";
            if (!parse_int(v, px) || px < 0 || px > kMaxBannerPx)
                return "--banner-px needs a whole number from 0 to 1136, not " + v;
            // px serves the check alone. The text goes on as typed, so "050" stays "050".
            pass(v);
        } else if (a == "--box-ads") {
            // Any answer goes through, so odd ones from a host can be tried.
            if (!value(v)) return "--box-ads needs true or false";
            pass(v);
        } else if (a == "--privacy-url") {
            if (!value(v) || v.empty()) return "--privacy-url needs an address";
            pass(v);
        } else if (a == "--config") {
            if (!value(v) || v.empty()) return "--config needs a file";
            // The file isn't opened here, only its name is handed on.
            pass(v);
        } else {
            // An unknown word is no error at this point. If it has a value, that follows as a word
            // of its own on the next turn, unless it matches a flag above.
            o.rest.push_back(a);
        }
    }
    return "";
}
