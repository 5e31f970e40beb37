// Reader for assets/manifest: the list of every file of the stand-in pack.
//
// One file (or one numbered series) per line:
//   png   NAME  WxH  SHAPE  key=value ...
//   mp3   NAME  RECIPE     key=value ...
//   plist NAME             key=value ...
//   font  NAME             key=value ...
// NAME may hold ranges such as {1..8}; a line with ranges stands for every
// combination (CL_Bag_{1..8}.png, PLNV_EyeParts_{1..12}_{1..3}.png).
// In values, {i} and {j} are replaced by the first and second range value.
// A '#' at the start of a token begins a comment; values with spaces go in
// double quotes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace velorin::assetgen {

struct Entry {
    std::string kind;                          // png, mp3, plist, font
    std::string name;                          // file name after range expansion
    std::string pattern;                       // file name as written in the manifest
    int line = 0;                              // manifest line number
    std::vector<int> idx;                      // value of each range for this file
    std::vector<std::pair<int, int>> ranges;   // the ranges themselves (first, last)
    int w = 0, h = 0;                          // png: picture size in pixels
    std::string shape;                         // png: drawing; mp3: recipe
    std::map<std::string, std::string> props;  // key=value pairs

    bool has(const std::string& k) const { return props.count(k) != 0; }
    std::string str(const std::string& k, const std::string& def = "") const;
    double num(const std::string& k, double def = 0) const;
    std::vector<double> nums(const std::string& k) const;  // "1,2,3" -> {1,2,3}
    int i() const { return idx.empty() ? 0 : idx[0]; }
    int j() const { return idx.size() < 2 ? 0 : idx[1]; }
    // Position of this file in its (first) series, 0..1; 0 for single files.
    double phase() const;
    int series_count() const;
    int series_pos() const;
};

struct Manifest {
    std::vector<Entry> entries;
    std::vector<std::string> errors;
    const Entry* find(const std::string& name) const;
};

Manifest read_manifest(const std::string& path);
Manifest parse_manifest(const std::string& text);

}  // namespace velorin::assetgen
