#pragma once
#include <string>
#include <vector>

namespace vl {
class Scene;
}

// Makes the scene of one level. Activity scenes register theirs at launch.
using Level_Scene_Factory = vl::Scene* (*)();

// Level 1 to 10 (another number is ignored); a null factory takes the
// level's scene away again.
// `pictures` are the name prefixes of the pictures the level shows, the
// scenes it pushes over itself included.
void Register_Level_Scene(int level, Level_Scene_Factory f, std::vector<std::string> pictures = {});
// The registered factory for a level, or null.
Level_Scene_Factory Level_Scene(int level);

// Replaces the whole scene stack by the scene of `Selected_Level` with a
// 0.5 s fade-up: 0 is the level map, 1 to 10 the registered levels. A number
// outside the table, or a level with no scene yet, starts nothing. Returns
// whether a scene was started.
bool Common_ReplaceScene();
// Starts decoding the pictures of a level (its own and the level-complete
// popup's, the confetti's and the praise's) on worker threads, so that none
// of its frames waits for one: called as soon as the level is known.
void Preload_Level_Pictures(int level);
