#pragma once

// Registers every built activity scene with the level dispatch. Whoever
// launches the game (the desktop program, the test harness) calls it once,
// before the launch handler runs.
void Register_Built_Levels();
