#pragma once
#include <string>

// The shared globals as a JSON object, for the scene dump.
std::string Globals_Json();
