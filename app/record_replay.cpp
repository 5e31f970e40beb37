/*
 * Carries a run's starting point between a recording and the options. take_replay loads a
 * recording and puts its flags through the command-line parser before copying seed, screen and
 * flags into the options; record_header gathers the same things for a new one. The recorded
 * settings stay in the recording for the caller to apply.
 */
#include "app/record_replay.h"

#include <vector>

#include "app/game_launch.h"
#include "app/options.h"
#include "host/desktop/DesktopHost.h"
#include "platform/services/settings.h"

std::string take_replay(AppOptions& o, vl::Recording& out) {
    const char* fixed = o.seeded                      ? "--seed"
                        : o.screen_given               ? "--screen"
                        : !o.data_dir.empty()          ? "--data-dir"
                        : o.demo                       ? "--demo"
                        : !o.rest.empty()              ? o.rest.front().c_str()
                                                       : nullptr;
    if (fixed)
        return std::string("--replay takes the seed, the screen, the host's flags and the settings from the "
                           "recording; drop ") +
               fixed;
    std::string error;
    if (!vl::load_recording(o.replay, out, error)) return error;
    // The recorded words go through the same checks as typed ones, and may
    // be nothing but the host's answers.
    std::vector<std::string> words{"velorin"};
    words.insert(words.end(), out.args.begin(), out.args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must not grow or change until the parse
    // is over.
    for (auto& w : words) argv.push_back(w.data());
    AppOptions host;
    error = parse_app_options(int(argv.size()), argv.data(), host);
    // A recorded "--seed 5" would be taken into host.seed and be absent from host.rest, so the two
    // lists would differ.
    if (error.empty() && host.rest != out.args) error = "only the host's flags may be recorded";
    for (auto& a : out.args)
        if (error.empty() && a == "--config") error = "--config may not be recorded (its answers are)";
    if (!error.empty()) return o.replay + ": " + error;
    // The options change only from here on, after every check has passed.
    o.rest = out.args;
    o.seed = out.seed;
    o.seeded = true;
    o.screen_w = out.screen_w;
    o.screen_h = out.screen_h;
    return "";
}

vl::Recording record_header(const AppOptions& o) {
    vl::Recording r;
    r.seed = o.seed;
    r.screen_w = o.screen_w;
    r.screen_h = o.screen_h;
    r.args = desktop_config_flags(desktop_config());
    r.settings = vl::Settings::instance().entries();
    return r;
}
