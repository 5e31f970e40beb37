// Frame cost of the whole cargo level, played from the level map to the
// level-complete popup: update plus software render at 640x1136, against
// the plain SDL loop drawing as many quads. Prints the README's figures.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/plain_loop.h"
#include "platform/backend/headless/software_target.h"
#include "platform/render/renderer.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/services/assets.h"
#include "tests/play/play_helper.h"

using namespace vl;
using Clock = std::chrono::steady_clock;

namespace {

// Passes every draw on and counts the quads (six indices each).
class Counting_Renderer : public Renderer {
public:
    explicit Counting_Renderer(Renderer& inner) : inner_(inner) {}
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    // The count restarts with each frame, so quads() read after a render is that frame's total.
    void begin_frame(Color4 c) override {
        quads_ = 0;
        inner_.begin_frame(c);
    }
    void draw_triangles(const Texture* t, const Vertex* v, int nv, const int* idx, int ni, BlendFunc b) override {
        quads_ += ni / 6;
        inner_.draw_triangles(t, v, nv, idx, ni, b);
    }
    void set_clip(const ClipRect* r) override { inner_.set_clip(r); }
    void end_frame() override { inner_.end_frame(); }
    int quads() const { return quads_; }

private:
    Renderer& inner_;
    int quads_ = 0;
};

struct Touch_Step {
    TouchPhase phase;
    Vec2 at;
};

// Nearest rank on a sorted copy: with 5 values, q 0.5 gives 0.5 * 4 + 0.5 = 2.5, so index 2, the
// middle one. With 4 values it gives index 2, the upper of the two middle ones. At q 1 the index
// is the last.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

const Vec2 kLifted{187, 290};

// Other nodes may show the same bag picture, so the parent's picture decides which one is meant.
// Returns null when there is none.
Node* jeep_bag(int k) {
    for (Node* n : play::find_pictures("CL_Bag_" + std::to_string(k) + ".png"))
        if (n->parent() && n->parent()->picture() == "CL_Jeep_Front.png") return n;
    return nullptr;
}

// True once bag k can be dragged: drawn, at rest on a resting jeep, with input on and the arrow
// showing. jeep_bag only returns nodes that have a parent, so the parent needs no null check.
bool offered(int k) {
    Node* bag = jeep_bag(k);
    if (!bag || !play::drawn(bag) || play::busy(bag) || play::busy(bag->parent()) || !play::input_on()) return false;
    // Less than half a unit off counts as arrived: (187.2, 290.2) is about 0.28 away and passes,
    // (188, 290) is 1 away and doesn't.
    return std::hypot(bag->position().x - kLifted.x, bag->position().y - kLifted.y) < 0.5f &&
           play::find_shown("Arrow_Indication.png");
}

}  // namespace

int main() {
    // The last 0 keeps a driver already set in the environment. Both must be set before the game
    // starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    play::Boot boot;
    boot.seed = 7;
    play::Game game(boot);
    auto& d = Director::instance();
    SoftwareTarget target(640, 1136);
    if (!target.ok()) {
        std::fprintf(stderr, "cargo_cost: no software renderer\n");
        return 1;
    }
    Counting_Renderer counter(target.renderer());

    // The playthrough as a plan of touches, decided between frames (outside
    // the timing) by reading the scene graph.
    std::vector<Touch_Step> queued;
    auto tap = [&](Vec2 p) {
        // The loop sends one touch a frame, so a tap lasts four frames.
        queued = {{TouchPhase::Began, p}, {TouchPhase::Moved, p}, {TouchPhase::Moved, p}, {TouchPhase::Ended, p}};
    };
    int bag = 8;
    // A stage moves on when its touches are queued, not when the game has answered them; the next
    // stage's own test waits for the result.
    enum { Title, Map, Level, Bag, Popup, Done } stage = Title;
    bool measuring = false;
    std::vector<double> cost;
    std::vector<int> quads;
    // 10800 frames, three minutes at 60 a second. Running out leaves stage short of Done, which is
    // reported as a stall.
    int guard = 60 * 60 * 3;

    while (stage != Done && --guard > 0 && !d.ended()) {
        // Nothing new is planned until the last gesture has been sent in full, so a drag is never
        // cut short.
        if (queued.empty()) {
            if (stage == Title && game.settled("MainScreen")) {
                Node* p = play::find_shown("MS_Play.png");
                if (p && p->scale_x() >= 0.69f) {
                    tap(play::centre(p));
                    stage = Map;
                }
            } else if (stage == Map && game.settled("LevelScreen")) {
                Node* b = play::find_shown("LS_Thumb_3.png");
                auto* button = dynamic_cast<Button*>(b);
                // If the thumbnail isn't a Button, only the enabled test is skipped.
                if (b && (!button || button->enabled()) && play::on_screen(play::centre(b))) {
                    tap(play::centre(b));
                    stage = Level;
                    measuring = true;  // from the map's tap to the popup
                }
            } else if (stage == Level && game.settled("Cargo_Loading")) {
                stage = Bag;
            } else if (stage == Bag && offered(bag)) {
                Vec2 from = play::centre(jeep_bag(bag));
                Vec2 drop{468, 380};  // under the drop arrow
                queued.push_back({TouchPhase::Began, from});
                // The drag goes in 24 equal parts: i = 12 is halfway and i = 24 is the drop point
                // itself. With the press and the release it takes 26 frames.
                for (int i = 1; i <= 24; ++i) queued.push_back({TouchPhase::Moved, from + (drop - from) * (i / 24.0f)});
                queued.push_back({TouchPhase::Ended, drop});
                // Bags go from 8 down to 1. After the last one, only the popup is left to wait
                // for.
                if (--bag == 0) stage = Popup;
            } else if (stage == Popup) {
                Node* p = play::find_shown("BT_LCPopup.png");
                if (p && !play::busy(p)) stage = Done;
            }
        }
        Touch_Step step{};
        bool touch = !queued.empty();
        if (touch) {
            step = queued.front();
            queued.erase(queued.begin());
        }
        // The clock starts after the planning and the queue work, so neither is in the figures.
        auto t0 = Clock::now();
        if (touch) {
            Vec2 v = d.convert_to_view(step.at);
            d.touch(step.phase, 0, v.x, v.y);
        }
        // A fixed step, whatever the real time spent, keeps the playthrough the same on a slow
        // machine. The render comes last, so it shows the state just updated.
        d.step(FrameDriver::kFrame);
        game.host().update(float(FrameDriver::kFrame));
        d.render(counter);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        // Each measured frame adds one entry to both lists. The frame on which the popup is found
        // still counts, since the loop tests stage only afterwards.
        if (measuring) {
            cost.push_back(s);
            quads.push_back(counter.quads());
        }
    }
    // Also reached when the director ended early. No figures are printed then, as a partial level
    // would give misleading ones.
    if (stage != Done) {
        std::fprintf(stderr, "cargo_cost: the playthrough stalled (scene %s, bag %d)\n", running_scene_name().c_str(),
                     bag);
        return 1;
    }

    std::vector<double> q(quads.begin(), quads.end());
    int median_quads = int(percentile(q, 0.5));
    int max_quads = int(percentile(q, 1.0));
    double med = percentile(cost, 0.5), worst = percentile(cost, 1.0), p99 = percentile(cost, 0.99);
    // The plain loop draws the level's median quad count, and both ratios below use this one time,
    // the worst frame's too.
    double plain = plain_sdl_frame_seconds(median_quads, 300);
    std::printf("cargo level: %zu frames (%.1f s simulated), missing assets: %zu\n", cost.size(),
                double(cost.size()) * FrameDriver::kFrame, Assets::missing_count());
    std::printf("quads per frame:                       median %d, max %d\n", median_quads, max_quads);
    std::printf("update + software render, 640x1136:    median %.3f ms, p99 %.3f ms, worst %.3f ms\n", med * 1e3,
                p99 * 1e3, worst * 1e3);
    std::printf("plain SDL_RenderGeometry loop, %d quads: %.3f ms/frame\n", median_quads, plain * 1e3);
    // A plain time of zero prints a ratio of 0 instead of dividing by it.
    std::printf("ratio (median / plain):                %.3f\n", plain > 0 ? med / plain : 0.0);
    std::printf("ratio (worst / plain):                 %.3f\n", plain > 0 ? worst / plain : 0.0);
    return 0;
}
