/*
 * Looks up asset files by name in an ordered list of folders, where the first match wins, and
 * remembers names reported as missing. resolve is find followed by report_missing on failure,
 * while find alone records nothing. Lookups and changes share one non-recursive mutex, so code
 * holding it must not call another method that locks.
 */
#include "platform/services/assets.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/services/log.h"

namespace vl {

namespace {
std::mutex g_mu;
// Built on first use, so the list is ready even if another file's global constructor asks for it.
std::vector<std::string>& dirs() {
    static std::vector<std::string> d{VELORIN_ASSET_DIR};
    return d;
}
std::set<std::string>& missing() {
    static std::set<std::string> m;
    return m;
}

bool safe_name(const std::string& name) {
    // Asset names come from the game's own tables; refuse anything that
    // could climb out of the search path.
    if (name.empty() || name[0] == '/') return false;
    std::filesystem::path p(name);
    // Compares whole components: "ui/../a.png" is refused, "a..b.png" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Assets::set_search_path(std::vector<std::string> d) {
    std::lock_guard<std::mutex> lock(g_mu);
    dirs() = std::move(d);
}

void Assets::add_search_dir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_mu);
    // Goes to the front, so files in the new folder hide those of the same name in earlier ones.
    dirs().insert(dirs().begin(), dir);
}

const std::vector<std::string>& Assets::search_path() { return dirs(); }

std::optional<std::string> Assets::find(const std::string& name) {
    if (!safe_name(name)) return std::nullopt;
    std::lock_guard<std::mutex> lock(g_mu);
    std::error_code ec;
    for (auto& d : dirs()) {
        std::filesystem::path p = std::filesystem::path(d) / name;
        // With an error code, a folder that cannot be read counts as not found instead of
        // throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::vector<std::string> Assets::names_with_prefix(const std::string& prefix) {
    return names_with_prefixes({prefix});
}

std::vector<std::string> Assets::names_with_prefixes(const std::vector<std::string>& prefixes) {
    // One pass over the folders, whatever the number of prefixes.
    std::vector<std::set<std::string>> names(prefixes.size());
    {
        std::lock_guard<std::mutex> lock(g_mu);
        for (auto& d : dirs()) {
            std::error_code ec;
            // A folder that is absent or fails midway ends only its own loop; the remaining
            // folders are still listed.
            for (auto it = std::filesystem::directory_iterator(d, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
                std::string name = it->path().filename().string();
                std::error_code kind;
                // Subfolders are not entered and entries are bare names, so a prefix with a slash
                // matches nothing. A name that fits two prefixes goes into both groups.
                for (size_t i = 0; i < prefixes.size(); ++i)
                    if (prefixes[i].find('/') == std::string::npos && name.rfind(prefixes[i], 0) == 0 &&
                        it->is_regular_file(kind))
                        names[i].insert(name);
            }
        }
    }
    std::vector<std::string> out;
    // The sets sort and remove duplicates within a group only: prefixes "b", "a" over files a1,
    // b2, b1 give b1, b2, a1.
    for (auto& group : names) out.insert(out.end(), group.begin(), group.end());
    return out;
}

std::optional<std::string> Assets::resolve(const std::string& name) {
    auto p = find(name);
    if (!p) report_missing(name);
    return p;
}

void Assets::report_missing(const std::string& name) {
    bool first;
    {
        std::lock_guard<std::mutex> lock(g_mu);
        first = missing().insert(name).second;
    }
    // Logged after the lock is released, because a log sink may call back into this class.
    if (first) logf("missing asset: %s", name.c_str());
}

size_t Assets::missing_count() {
    std::lock_guard<std::mutex> lock(g_mu);
    return missing().size();
}

std::vector<std::string> Assets::missing_names() {
    std::lock_guard<std::mutex> lock(g_mu);
    return {missing().begin(), missing().end()};
}

void Assets::reset_missing() {
    std::lock_guard<std::mutex> lock(g_mu);
    missing().clear();
}

}  // namespace vl
