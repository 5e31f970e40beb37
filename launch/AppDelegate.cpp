#include "launch/AppDelegate.h"

#include "platform/runtime/director.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "screens/Loading_Screen.h"
#include "shell/Globals.h"

using namespace vl;

namespace {
// Every write reaches the disk at once.
void store_flag(const char* key, bool value) {
    auto& store = Settings::instance();
    store.set_bool(key, value);
    if (!store.flush()) logf("settings: could not store %s", key);
}
}  // namespace

void Compute_Screen_Fit(float w, float h) {
    Device_SIZE = {w, h};
    // A window that reports no size would give infinite scales.
    if (!(w > 0) || !(h > 0)) {
        w = 640;
        h = 1136;
    }
    float ratio = (h * 640.0f) / (w * 1136.0f);
    Max_ScaleX = ratio;
    // At launch Y starts at 1; resetting it keeps a second fit from
    // inheriting the first one's shrink.
    Max_ScaleY = 1;
    if (ratio > 1) {
        Max_ScaleX = 1;
        Max_ScaleY = 1 / ratio;
    }
    Max_Gap_HEIGHT = (1 / Max_ScaleY - 1) * 1136 * 0.5f;
    Max_Gap_WIDTH = (1 / Max_ScaleX - 1) * 640 * 0.5f;
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = Director::instance();
    // The window exists already (the desktop program or the phone's host made it).
    director.set_animation_interval(1.0 / 60.0);
    Size px = director.window_size();
    director.set_design_size({640, 1136});
    Compute_Screen_Fit(px.width, px.height);

    auto& store = Settings::instance();
    if (!store.get_bool(KEY_First_Time)) {
        // Sound and music first: a first run cut off half-way must not
        // leave the game silent for ever.
        store_flag(KEY_SoundOn, true);
        store_flag(KEY_MusicOn, true);
        store_flag(KEY_First_Time, true);
    }
    // Volumes before the track, so music that is off never starts loud.
    auto& audio = Audio::instance();
    audio.set_background_music_volume(store.get_bool(KEY_MusicOn) ? 0.05f : 0.0f);
    audio.set_effects_volume(store.get_bool(KEY_SoundOn) ? 1.0f : 0.001f);
    audio.play_background_music("MainBgSound.mp3", true);

    director.run_with_scene(Loading_Screen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::instance().stop_animation(); }

void AppDelegate::applicationWillEnterForeground() { Director::instance().start_animation(); }
