// Frame cost of coin collect over 30 simulated minutes of play with lane
// changes (the playthrough's child), minute by minute: the scene walks only
// its live objects, so the cost stays flat however long a child plays. For
// comparison, each minute also times one pass of the walk it replaced (every
// object number from 1 to the counter, looked up among the layer's children).
// The frame's drawing is timed apart: the scene walked and its vertices built
// into a renderer that only collects them (no drawing library).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "activities/minigames/Coin_Collect.h"
#include "bench/collecting_renderer.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "tests/play/coin_collect_steps.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;
using Clock = std::chrono::steady_clock;

namespace {

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// The replaced walk's lookups alone, once over every number made so far.
double every_number_walk(const Coin_Collect& cc) {
    auto t0 = Clock::now();
    int found = 0;
    for (int n = 1; n <= cc.Objects_Made(); ++n) found += cc.child_by_tag(n) != nullptr;
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (found > int(cc.Live_Objects().size())) std::fprintf(stderr, "more objects found than live\n");
    return s;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    play::Game g(play::Boot{.seed = 7});
    if (!g.start_level(9, "Minigame_LevelScreen") || !minigames::choose_from_chooser(g, 2, "Coin_Collect")) {
        std::fprintf(stderr, "coin_collect_cost: coin collect did not start (%s)\n", running_scene_name().c_str());
        return 1;
    }
    Coin_Collect* cc = coins::scene();
    auto& d = Director::instance();
    std::mt19937 child(7);
    const double start = d.time();
    double next_slide = start + 2;

    std::printf("minute  objects made  live (max)  frame median  frame p99  old walk, one pass  vertices median\n");
    std::vector<double> medians;
    Collecting_Renderer collect;
    for (int minute = 1; minute <= 30; ++minute) {
        std::vector<double> cost, drawing;
        size_t live = 0;
        while (d.time() < start + minute * 60.0) {
            auto t0 = Clock::now();
            d.step(FrameDriver::kFrame);
            g.host().update(float(FrameDriver::kFrame));
            auto t1 = Clock::now();
            d.render(collect);
            cost.push_back(std::chrono::duration<double>(t1 - t0).count());
            drawing.push_back(std::chrono::duration<double>(Clock::now() - t1).count());
            live = std::max(live, cc->Live_Objects().size());
            // The child's slides run their own frames, outside the timing.
            if (d.time() >= next_slide && !cc->Shaking() && coins::clear_of_objects(400)) {
                int lane = std::uniform_int_distribution<int>(1, 2)(child);
                coins::slide_to_lane(g, lane >= cc->Lane() ? lane + 1 : lane);
                next_slide = d.time() + std::uniform_real_distribution<double>(1, 8)(child);
            }
        }
        double med = percentile(cost, 0.5), p99 = percentile(cost, 0.99);
        medians.push_back(med);
        std::printf("%6d  %12d  %10zu  %9.2f us  %6.2f us  %15.2f us  %12.2f us\n", minute, cc->Objects_Made(), live,
                    med * 1e6, p99 * 1e6, every_number_walk(*cc) * 1e6, percentile(drawing, 0.5) * 1e6);
    }
    std::printf("score %d; frame median, minute 30 / minute 1: %.2f\n", cc->Score(),
                medians.front() > 0 ? medians.back() / medians.front() : 0.0);
    return running_scene_name() == "Coin_Collect" ? 0 : 1;
}
