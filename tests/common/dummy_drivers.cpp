#include <cstdlib>

// Linked into every test: tests never reach a real display or sound card.
// A driver set in the environment still wins.
static const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
