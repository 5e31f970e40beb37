#pragma once

// Registers every built activity scene with the level dispatch; called once
// at launch, before the first level can start.
void Register_Built_Levels();
