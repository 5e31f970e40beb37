#pragma once
// Boots the whole game headless and plays it like a child: through touches
// and the back key only. Where to touch is read from the scene graph.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/DesktopHost.h"
#include "platform/runtime/frame_driver.h"
#include "platform/runtime/recording.h"
#include "platform/core/geometry.h"
#include "tests/common/temp_dir.h"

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

    vl::FrameDriver& driver() { return driver_; }
    // What a recording of this game starts from (its seed, screen, host's
    // answers and the fresh settings), so `velorin --replay` boots the same.
    const vl::Recording& recording_header() const { return header_; }
    DesktopHost& host() { return *host_; }
    const std::string& data_dir() const { return dir_.path(); }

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
    // From the title screen through the map to the level's scene, settled.
    bool start_level(int level, const std::string& scene);
    // Taps the overlay's done button once it pulses and waits for the
    // level-complete popup to stand open.
    bool done_button_to_popup();

private:
    vl::test::Temp_Dir dir_{"velorin-play"};
    std::unique_ptr<DesktopHost> host_;
    vl::FrameDriver driver_;
    vl::Recording header_;
};

// A test that boots its own game (one a process) and starts one level from
// the level map, as a scene's edge-case tests do.
class Level_Test : public ::testing::Test {
protected:
    // Fails the test when the level's scene does not come up settled.
    void start(int level, const std::string& scene, uint64_t seed);
    Game& g() { return *game_; }

private:
    std::unique_ptr<Game> game_;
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
// The overlay's corner buttons show (they hide while a tool is held).
bool overlay_buttons_shown();
// The level-complete popup stands open and takes touches.
bool level_complete_shown();
// The text of the first label on the drawn node showing `picture` (a
// counter or score box), or "".
std::string label_on(const std::string& picture);

// --- pictures, sounds, checks ----------------------------------------------
// The number in a picture name such as "ID_Class_Use_3.png" (0 if none).
int number_in(const std::string& picture);
float distance(vl::Vec2 a, vl::Vec2 b);
// How many times the effect was played so far.
int count_effect(const std::string& file);

// No game was booted before in this process (the globals would carry over).
::testing::AssertionResult first_game_in_process();
// No asset was asked for that the pack lacks; the message names them.
::testing::AssertionResult no_missing_assets();

}  // namespace play
