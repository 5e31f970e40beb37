#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vl {

// Finds asset files by name over a search path. Each name that cannot be
// found is logged once and counted, so tests can require zero misses.
class Assets {
public:
    static void set_search_path(std::vector<std::string> dirs);
    static void add_search_dir(const std::string& dir);
    static const std::vector<std::string>& search_path();
    // Full path of an existing file, without counting a miss.
    static std::optional<std::string> find(const std::string& name);
    static bool exists(const std::string& name) { return find(name).has_value(); }
    // The files of the search path whose names start with `prefix`, sorted,
    // each name once (an earlier folder's file stands for a later one's).
    static std::vector<std::string> names_with_prefix(const std::string& prefix);
    // The same for several prefixes in one pass, prefix by prefix in order.
    static std::vector<std::string> names_with_prefixes(const std::vector<std::string>& prefixes);
    // Full path, or nullopt after logging and counting the miss.
    static std::optional<std::string> resolve(const std::string& name);
    static void report_missing(const std::string& name);
    static size_t missing_count();
    static std::vector<std::string> missing_names();
    static void reset_missing();
};

}  // namespace vl
