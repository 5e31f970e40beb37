/*
 * Checks the options, sets up the services, starts the game and runs it by replay, script or
 * window loop. Settings, seed and recorder must be ready before launch_game, and teardown follows
 * in a fixed order. The exit code is 2 for bad options or files, 1 when no window opens, and
 * otherwise the script's own result or 0.
 */
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/asset_dirs.h"
#include "app/game_launch.h"
#include "app/options.h"
#include "app/record_replay.h"
#include "platform/backend/headless/script_runner.h"
#include "platform/backend/sdl/sdl_mixer_backend.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/services/url_opener.h"
#include "shell/BridgeClass.h"

using namespace vl;

namespace {
// The program's icon in the asset pack (also installed for the desktop).
constexpr const char* kIconFile = "Velorin_Icon.png";

// A lone dash reads the script from standard input, so another program can pipe one in.
int run_script(const AppOptions& o, FrameDriver& driver) {
    ScriptRunner runner(driver, std::cout, std::cerr);
    if (o.script == "-") return runner.run(std::cin, "stdin");
    return runner.run_file(o.script);
}

// A replay's settings: the recorded ones, in a folder of its own that goes
// with the run, so the user's stay as they are.
struct Scratch_Folder {
    std::string path;
    bool make() {
        // mkdtemp fills in the X's in place, so path is set only after it has succeeded. An empty
        // path tells the destructor that there is nothing to remove.
        std::string tmpl = (std::filesystem::temp_directory_path() / "velorin-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return false;
        path = tmpl;
        return true;
    }
    ~Scratch_Folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

int main(int argc, char** argv) {
    AppOptions o;
    std::string err = parse_app_options(argc, argv, o);
    if (o.help) {
        std::fputs(app_usage(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("%s\n", app_version());
        return 0;
    }
    Recording replayed;
    // From here each step runs only while err is empty, so the first problem is the one reported.
    if (err.empty() && (!o.record.empty() || !o.replay.empty()) && o.demo) err = "--demo cannot be recorded";
    if (err.empty() && !o.replay.empty()) err = take_replay(o, replayed);
    if (err.empty()) err = prepare_game(o);
    if (err.empty() && o.headless && o.script.empty() && o.replay.empty())
        err = "--headless needs --script FILE (or - for standard input) or --replay FILE";
    // Lives in main's own scope, so the folder outlasts the whole run and is removed on the early
    // returns as well.
    Scratch_Folder replay_settings;
    if (err.empty() && !o.replay.empty()) {
        if (replay_settings.make()) o.data_dir = replay_settings.path;
        else err = "cannot make a folder for the replay's settings";
    }
    if (!err.empty()) {
        std::fprintf(stderr, "velorin: %s (velorin --help lists the flags)\n", err.c_str());
        return 2;
    }
    if (o.headless) {
        // The last argument, 0, keeps a driver the user has already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // A recording keeps the seed, so an unseeded run repeats too.
    if (!o.seeded) o.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    random_seed(o.seed);
    if (!o.trace.empty() && !trace_open(o.trace)) {
        std::fprintf(stderr, "velorin: cannot write trace %s\n", o.trace.c_str());
        return 2;
    }
    Assets::set_search_path(asset_dirs(o.assets_dir, program_dir()));
    // The folder is chosen before the recorded settings are restored, so a replay writes them into
    // its scratch folder and not over the user's own.
    if (!o.data_dir.empty()) Settings::set_folder(o.data_dir);
    if (!o.replay.empty() && !restore_settings(replayed)) {
        std::fprintf(stderr, "velorin: %s: a recorded setting was refused\n", o.replay.c_str());
        return 2;
    }

    // One frame loop for the window and headless runs; the window only adds
    // its pump and its present. Every input goes through it, so a recording
    // made here holds all of them.
    FrameDriver driver;
    driver.set_frame_hook([] { game_frame(FrameDriver::kFrame); });
    driver.set_reward_handler(reward_event);
    std::unique_ptr<Recorder> recorder;
    if (!o.record.empty()) {
        // Made after the seed is settled and before the game starts, so the header can hold the
        // seed and the recording misses no input.
        recorder = std::make_unique<Recorder>(driver, record_header(o));
        std::string why;
        if (!recorder->stream_to(o.record, &why)) {
            std::fprintf(stderr, "velorin: %s\n", why.c_str());
            return 2;
        }
        recorder->end_on_crash();
    }

    auto& director = Director::instance();
    director.set_window_size({float(o.screen_w), float(o.screen_h)});

    // Stays null in a headless run. The driver then gets no display, and the paced loop below is
    // skipped.
    std::unique_ptr<SdlWindow> window;
    if (!o.headless) {
        std::string why = init_video();
        if (!why.empty()) {
            std::fprintf(stderr,
                         "velorin: cannot open a window (%s); run with --headless --script FILE, "
                         "or set SDL_VIDEODRIVER\n",
                         why.c_str());
            return 1;
        }
        window = std::make_unique<SdlWindow>();
        if (!window->open("Velorin", o.screen_w, o.screen_h, o.zoom)) {
            std::fprintf(stderr, "velorin: cannot open a window: %s\n", SDL_GetError());
            return 1;
        }
        if (auto path = Assets::find(kIconFile)) {
            if (auto icon = Image::load_file(*path)) window->set_icon(*icon);
        }
        Audio::instance().set_backend(SdlMixerBackend::open());
        set_url_opener_dry_run(false);  // a person is there to see the page
    }

    launch_game(o);

    driver.set_display(window.get());
    int code = 0;
    // A replay comes first and does not rule out the rest: a script can follow it, or with a
    // window the user can play on from where it ended. A headless replay without a script goes
    // straight to the teardown.
    if (!o.replay.empty()) replay(replayed, driver);
    if (!o.script.empty()) code = run_script(o, driver);
    else if (window) driver.run_paced();
    if (recorder) {
        std::string why;
        if (!recorder->finish(&why)) {
            std::fprintf(stderr, "velorin: %s\n", why.c_str());
            // A failure from the script keeps its own code; a recording or trace that could not be
            // written only replaces success.
            if (code == 0) code = 2;
        }
        recorder.reset();
    }
    if (!trace_close()) {
        std::fprintf(stderr, "velorin: writing the trace %s failed\n", o.trace.c_str());
        if (code == 0) code = 2;
    }
    // The director lets go of its scenes while the host still exists, and only then does the host
    // go down. The window and the audio backend follow, both before SDL itself.
    director.reset();
    shutdown_game();
    window.reset();
    Audio::instance().set_backend(nullptr);
    director.reset();
    // With 0, SDL_WasInit returns the set of running subsystems, so SDL_Quit is skipped when none
    // was started.
    if (SDL_WasInit(0)) SDL_Quit();
    return code;
}
