#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Where the program looks for its assets: `flag_dir` (--assets) first, then
// the pack beside the program itself, installed (../share/velorin) or in its
// build tree (../assets), so a copied or installed program runs without
// flags. Only when neither is there, the build tree it was built in.
std::vector<std::string> asset_dirs(const std::string& flag_dir, const std::filesystem::path& program_dir);

// The folder of the running program ("" when the system cannot say).
std::filesystem::path program_dir();
