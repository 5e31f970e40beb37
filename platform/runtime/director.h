#pragma once
#include <functional>
#include <vector>

#include "platform/actions/action_manager.h"
#include "platform/core/geometry.h"
#include "platform/runtime/events.h"
#include "platform/runtime/input.h"
#include "platform/runtime/scheduler.h"

namespace vl {

class Renderer;
class RenderContext;
class Node;
class Scene;
class Transition;

// Runs the scene stack and the frame loop. One per process.
class Director : public InputSink {
public:
    static Director& instance();

    // --- screen --------------------------------------------------------
    void set_window_size(Size px) { window_px_ = px; }
    Size window_size() const { return window_px_; }
    // Exact fit: the design is stretched to the window in x and y.
    void set_design_size(Size s) { design_ = s; }
    Size design_size() const { return design_; }
    Vec2 convert_to_gl(Vec2 view_px) const;
    Vec2 convert_to_view(Vec2 design) const;
    void set_animation_interval(double s) { interval_ = s; }
    double animation_interval() const { return interval_; }

    // --- scenes --------------------------------------------------------
    void run_with_scene(Scene* s);
    // Takes effect at the next safe point (before the next frame's updates).
    void replace_scene(Scene* s);
    void push_scene(Scene* s);
    void pop_scene();
    // Replaces the whole stack, not only its top.
    void replace_all_scenes(Scene* s);
    Scene* running_scene() const;
    size_t stack_depth() const { return stack_.size(); }
    bool in_transition() const;
    // The scene on screen: the running one, or the one a transition brings in.
    Scene* shown_scene() const;

    // The child's leave wins over every change a scene makes by itself.
    // From choose_leave() until the scene the leave leads to runs, no scene
    // change is taken except those asked for inside leave(), and a change
    // already queued is dropped. The scenes shown hold still (schedules,
    // actions and listeners), all but `keep`, which carries the leave out.
    void choose_leave(const Node* keep = nullptr);
    // Chooses the leave (if not yet chosen) and runs `change`, whose scene
    // changes (and end()) are the leave. A leave that asks for no change
    // ends the leave at once and the scenes carry on.
    void leave(const std::function<void()>& change, const Node* keep = nullptr);
    bool leaving() const { return leaving_; }

    // --- frame loop ----------------------------------------------------
    // One frame of dt seconds: input already queued, scene changes,
    // actions, schedules, the autorelease pool.
    void step(double dt);
    void render(Renderer& r);
    double time() const { return time_; }
    uint64_t frames() const { return frames_; }
    // Background stops the frame loop (step does nothing).
    void stop_animation() { animating_ = false; }
    void start_animation() { animating_ = true; }
    bool animating() const { return animating_; }
    void end() { ended_ = true; }
    bool ended() const { return ended_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    EventDispatcher& events() { return events_; }

    // --- input (window pixels) -----------------------------------------
    void touch(TouchPhase phase, int id, float px, float py) override;
    void key_released(int code) override;
    void focus_lost() override;
    void enter_background() override;
    void enter_foreground() override;
    void quit_requested() override { end(); }
    // Sees every touch first (design points); true keeps it from the game.
    void set_touch_filter(std::function<bool(TouchPhase, int, Vec2)> f) { touch_filter_ = std::move(f); }
    // Draws over the running scene (the desktop's ad stand-in).
    void set_overlay_drawer(std::function<void(RenderContext&)> f) { overlay_drawer_ = std::move(f); }
    void set_background_handlers(std::function<void()> bg, std::function<void()> fg) {
        on_background_ = std::move(bg);
        on_foreground_ = std::move(fg);
    }

    // Drops every scene and pending change; tests start clean.
    void reset();
    // Called by transitions when they finish.
    void finish_transition(Scene* transition, Scene* incoming);

private:
    void apply_pending();
    // False while a leave is chosen, unless the change is the leave's own.
    bool take_change(Scene* s);
    void leave_applied(Scene* now_running);
    void leave_arrived();
    void abandon_transition(Transition* t);
    void set_top(Scene* s, bool cleanup_old);
    void update_draw_order();

    Size window_px_{720, 1280};
    Size design_{640, 1136};
    double interval_ = 1.0 / 60.0;
    std::vector<Scene*> stack_;  // one reference each
    enum class Change { None, Replace, Push, Pop, ReplaceAll };
    struct Pending {
        Change kind;
        Scene* scene;  // one reference held
        bool leave = false;
    };
    std::vector<Pending> pending_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    double time_ = 0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    bool leaving_ = false;
    bool in_leave_ = false;             // inside leave(): changes are the leave's
    Scene* leave_transition_ = nullptr;  // the leave's transition while it runs
    std::vector<Node*> held_;            // paused by the leave, one reference each
    std::function<void()> on_background_, on_foreground_;
    std::function<bool(TouchPhase, int, Vec2)> touch_filter_;
    std::function<void(RenderContext&)> overlay_drawer_;
    std::vector<int> filtered_touches_;
};

double simulated_time();

}  // namespace vl
