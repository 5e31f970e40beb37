#pragma once
#include <istream>
#include <string>
#include <vector>

// What the desktop host answers, from flags and an optional config file.
struct DesktopConfig {
    std::string level_order = "1,2,3,4,5,6,7,8,9,10";
    // Passed through as given, so callers' handling of odd answers can be tried.
    std::string box_ads = "false";
    bool online = true;
    int banner_px = 50;
    bool icon_ad = true;
    std::string privacy_url = "https://velorin.example/privacy";
};

// Picks the desktop flags out of argv, applies them in order and removes
// them, leaving the rest (argv[0] stays). `--config FILE` applies the file
// at that point, so later flags override it. A flag without its value is
// dropped and a malformed banner height gives the default; each such
// problem is logged and also returned. `error`, when given, receives the
// first problem a program must stop for: a config file that cannot be read
// (missing, a folder, a line over 4096 bytes) or a banner height out of range.
std::vector<std::string> parse_desktop_flags(int& argc, char** argv, DesktopConfig& cfg);
std::vector<std::string> parse_desktop_flags(std::vector<std::string>& args, DesktopConfig& cfg,
                                             std::string* error = nullptr);

// The flags that give `cfg` from the defaults, as command-line words: what
// a recording keeps of the host, so its replay needs no config file.
std::vector<std::string> desktop_config_flags(const DesktopConfig& cfg);

// `key=value` lines with the flags' names (level-order, box-ads, offline,
// banner-px, no-icon-ad, privacy-url); '#' starts a comment line. A missing
// file gives the defaults.
DesktopConfig load_desktop_config_file(const std::string& path);
// Applies a file onto `cfg`; false when it cannot be read (see `error` above).
bool apply_desktop_config_file(const std::string& path, DesktopConfig& cfg, std::vector<std::string>* messages = nullptr,
                               std::string* error = nullptr);
// The same from an open stream; `name` stands for it in the messages.
bool apply_desktop_config(std::istream& in, const std::string& name, DesktopConfig& cfg,
                          std::vector<std::string>* messages = nullptr, std::string* error = nullptr);
