#pragma once
// Boots the whole game headless and plays it like a child: through touches
// and the back key only. Where to touch is read from the scene graph.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/DesktopHost.h"
#include "platform/backend/headless/headless_driver.h"
#include "platform/core/geometry.h"

namespace vl {
class Node;
}

namespace play {

struct Boot {
    uint64_t seed = 1;
    DesktopConfig host = offline_host();
    vl::Size window{640, 1136};

    static DesktopConfig offline_host() {
        DesktopConfig c;
        c.online = false;
        return c;
    }
};

// One booted game. Settings live in a fresh temporary folder that goes away
// with the object; the director is reset on both ends.
class Game {
public:
    explicit Game(Boot boot = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The game's globals live for the process, as on the phone, so each
    // playthrough needs a process of its own (CTest runs every test so).
    static int boots_in_process();

    vl::HeadlessDriver& driver() { return driver_; }
    DesktopHost& host() { return *host_; }
    const std::string& data_dir() const { return dir_; }

    // Frames until pred holds (checked after every frame) or the simulated
    // timeout passes. True when it held.
    bool wait_until(const std::function<bool()>& pred, double timeout_s);
    // The named scene runs, no transition is under way and input is on.
    bool wait_for_scene(const std::string& name, double timeout_s);
    bool settled(const std::string& name) const;

    // A finger: down, a move each frame along the way, up.
    void press(vl::Vec2 p);
    void glide(vl::Vec2 from, vl::Vec2 to, double seconds);
    void release(vl::Vec2 p);

    // Title screen to the level map, by tapping play.
    bool open_level_map();
    // Taps the map's button for `level` once the map takes touches.
    bool tap_level(int level);
    // Map to the level's scene, settled.
    bool start_level(int level, const std::string& scene);
    // Taps the overlay's done button once it pulses and waits for the
    // level-complete popup to stand open.
    bool done_button_to_popup();

private:
    std::string dir_;
    std::unique_ptr<DesktopHost> host_;
    vl::HeadlessDriver driver_;
};

// --- reading the running scene graph ---------------------------------------
// The scene on screen (the incoming one during a transition).
vl::Node* shown_scene();
// Every node in the shown scene whose picture is `picture`.
std::vector<vl::Node*> find_pictures(const std::string& picture);
// The first such node that is drawn (visible all the way up, not transparent,
// not scaled to nothing), or nullptr.
vl::Node* find_shown(const std::string& picture);
bool drawn(const vl::Node* n);
vl::Vec2 centre(const vl::Node* n);
bool on_screen(vl::Vec2 p);
// The node or one of its children runs an action.
bool busy(const vl::Node* n);
bool input_on();
// How often an effect was played so far.
int count_effect(const std::string& file);
// The names of the assets asked for and missing, space-separated.
std::string missing_assets();

}  // namespace play
