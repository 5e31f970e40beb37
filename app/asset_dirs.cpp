/*
 * Builds the asset search list and finds the program's own folder through /proc/self/exe. Folder
 * tests use an error code, so a missing folder moves on to the next choice instead of throwing.
 */
#include "app/asset_dirs.h"

namespace fs = std::filesystem;

std::vector<std::string> asset_dirs(const std::string& flag_dir, const fs::path& program_dir) {
    std::vector<std::string> dirs;
    if (!flag_dir.empty()) dirs.push_back(flag_dir);
    std::error_code ec;
    if (!program_dir.empty())
        for (const char* rel : {VELORIN_SHARE_FROM_BIN, "../assets"}) {
            fs::path p = (program_dir / rel).lexically_normal();
            if (fs::is_directory(p, ec)) {
                dirs.push_back(p.string());
                return dirs;
            }
        }
    dirs.push_back(VELORIN_ASSET_DIR);
    return dirs;
}

fs::path program_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
