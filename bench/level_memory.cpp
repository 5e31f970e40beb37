// Resident memory over a hundred replays of every level.
//
//   level_memory [--window [--zoom Z]] [--replays N] [--dir SCRIPTS]
//
// Each walk script (tools/scripts/*.vls) runs in a process of its own: once
// as written, then N-1 times more from its level's start, as a child replays
// it with the level-complete popup's restart button; the waits and moves
// after the level's start are the walk's own. Headless, the walk's
// screenshots are taken (into a temporary folder); with --window every frame
// is drawn in an SDL window (run under Xvfb), Z times the screen's size
// (0.5 unless given: the rasteriser's cost follows the window's pixels).
// Prints the resident size after replays 1, 2, 5 and every tenth.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "activities/Level_Table.h"
#include "bench/walk.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/render/texture.h"
#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/scene/node.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "screens/Common_ReplaceScene.h"
#include "shell/Globals.h"

using namespace vl;

namespace {

bool marked(int replay) { return replay == 1 || replay == 2 || replay == 5 || replay % 10 == 0; }

int replay_walk(const std::string& path, bool window, float zoom, int replays) {
    bench::Walk w = bench::load_walk(path);
    if (!w.ok) return 2;
    play::Game g(w.boot);
    SdlWindow win;
    if (window) {
        if (!win.open("level_memory", int(w.boot.window.width), int(w.boot.window.height), zoom)) {
            std::fprintf(stderr, "level_memory: no window\n");
            return 2;
        }
        g.driver().set_display(&win);
    }
    char tmpl[] = "/tmp/velorin-shots-XXXXXX";
    std::string shots = window ? "" : (mkdtemp(tmpl) ? tmpl : "");

    // Where the level starts: the frame whose step built its scene, the
    // random source then, and the first line that runs with it shown.
    std::string state_2 = random_state(), state_1 = state_2, at_build, after_build;
    double seen_at = -1;
    int level = 0;
    g.driver().set_frame_hook([&] {
        g.host().update(float(FrameDriver::kFrame));
        if (seen_at >= 0) return;
        if (bench::level_scene_shown()) {
            seen_at = Director::instance().time();
            level = Selected_Level;
            at_build = state_2;
            after_build = random_state();
            return;
        }
        state_2 = state_1;
        state_1 = random_state();
    });
    size_t start_line = 0;
    double line_at = 0;
    bool ran = bench::run_lines(g, w, 0, w.lines.size(), shots, [&](size_t i) {
        if (seen_at >= 0 && start_line == 0) {
            start_line = i;
            line_at = Director::instance().time();
        }
    });
    if (!ran || seen_at < 0 || start_line == 0) {
        std::printf("result %s level 0\n", path.c_str());
        return ran ? 0 : 1;
    }
    g.driver().set_frame_hook([&] { g.host().update(float(FrameDriver::kFrame)); });
    int lead = int(std::lround((line_at - seen_at) / FrameDriver::kFrame));

    int completed = play::level_complete_shown() ? 1 : 0;
    std::printf("result %s level %d replay 1 rss_kb %ld textures %zu\n", path.c_str(), level, bench::resident_kb(),
                TextureCache::instance().size());
    std::fflush(stdout);
    for (int r = 2; r <= replays; ++r) {
        Node* again = play::find_shown("LC_REPLAY.png");
        if (!again || !play::level_complete_shown()) {
            // The replay did not reach its popup: start the level directly.
            random_restore(at_build);
            Selected_Level = level;
            Common_ReplaceScene();
        } else {
            g.driver().down(play::centre(again));
            g.driver().frames(2);
            random_restore(at_build);
            g.driver().up(play::centre(again));
        }
        g.driver().frames(1);
        random_restore(after_build);
        g.driver().frames(lead);
        if (!bench::run_lines(g, w, start_line, w.lines.size(), shots)) std::fprintf(stderr, "replay %d stopped\n", r);
        if (play::level_complete_shown()) ++completed;
        if (marked(r) || r == replays) {
            // Anonymous against file-backed pages, and the renderer's own
            // textures: where a rise in the window comes from.
            auto* sdl = window ? dynamic_cast<SdlRenderer*>(&win.renderer()) : nullptr;
            std::printf("result %s level %d replay %d rss_kb %ld textures %zu sounds %zu completed %d anon_kb %ld "
                        "file_kb %ld uploaded %zu\n",
                        path.c_str(), level, r, bench::resident_kb(), TextureCache::instance().size(),
                        Audio::instance().records().size(), completed, bench::status_kb("RssAnon"),
                        bench::status_kb("RssFile"), sdl ? sdl->uploaded_textures() : size_t(0));
            std::fflush(stdout);
        }
    }
    if (!shots.empty()) std::filesystem::remove_all(shots);
    g.driver().set_display(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    float zoom = 0.5f;
    int replays = 100;
    std::string dir = bench::default_script_dir(), walk;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) window = true;
        else if (std::strcmp(argv[i], "--replays") == 0 && i + 1 < argc) replays = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) zoom = float(std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) dir = argv[++i];
        else if (std::strcmp(argv[i], "--walk") == 0 && i + 1 < argc) walk = argv[++i];
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!window) setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!walk.empty()) return replay_walk(walk, window, zoom, replays);

    for (const std::string& s : bench::walk_scripts(dir)) {
        std::string cmd = std::string("'") + argv[0] + "'" + (window ? " --window --zoom " + std::to_string(zoom) : "") + " --replays " +
                          std::to_string(replays) + " --walk '" + s + "'";
        FILE* f = popen(cmd.c_str(), "r");
        if (!f) continue;
        char line[1024];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "result ", 7) == 0 && !std::strstr(line, " level 0")) std::fputs(line, stdout);
        std::fflush(stdout);
        pclose(f);
    }
    return 0;
}
