#pragma once

namespace vl {
class Scene;
}

// Makes the scene of one level. Activity scenes register theirs at launch.
using Level_Scene_Factory = vl::Scene* (*)();

// Level 1 to 10 (another number is ignored); a null factory takes the
// level's scene away again.
void Register_Level_Scene(int level, Level_Scene_Factory f);
// The registered factory for a level, or null.
Level_Scene_Factory Level_Scene(int level);

// Replaces the whole scene stack by the scene of `Selected_Level` with a
// 0.5 s fade-up: 0 is the level map, 1 to 10 the registered levels. A number
// outside the table, or a level with no scene yet, starts nothing. Returns
// whether a scene was started.
bool Common_ReplaceScene();
