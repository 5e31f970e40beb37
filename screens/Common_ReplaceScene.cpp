#include "screens/Common_ReplaceScene.h"

#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "screens/LevelScreen.h"
#include "shell/Globals.h"

using namespace vl;

namespace {
Level_Scene_Factory g_levels[11] = {};
}

void Register_Level_Scene(int level, Level_Scene_Factory f) {
    if (level < 1 || level > 10) return;
    g_levels[level] = f;
}

Level_Scene_Factory Level_Scene(int level) {
    if (level < 1 || level > 10) return nullptr;
    return g_levels[level];
}

bool Common_ReplaceScene() {
    Level_Scene_Factory make = nullptr;
    if (Selected_Level == 0)
        make = &LevelScreen::createScene;
    else
        make = Level_Scene(Selected_Level);
    if (!make) return false;
    Scene* next = make();
    if (!next) return false;
    // The whole stack: a level may be left from a sub-scene pushed over it.
    Director::instance().replace_all_scenes(Transition::create(Transition::Style::FadeUp, 0.5f, next));
    return true;
}
