#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// One value of an XML property list. <real> and <integer> are both numbers;
// <data> and <date> keep their text as a string (base64 stays undecoded).
struct PlistValue {
    enum class Type { Number, String, Bool, Dict, Array };

    Type type = Type::Dict;
    double number = 0;
    bool flag = false;
    std::string text;
    // Dict: keys[i] names items[i]. Array: items only.
    std::vector<std::string> keys;
    std::vector<PlistValue> items;

    bool is_dict() const { return type == Type::Dict; }
    // Dict lookup; null when absent or when this is not a dict.
    const PlistValue* find(std::string_view key) const;
    // A number (a bool counts as 1 or 0), else `def`.
    double number_or(std::string_view key, double def) const;
    // A string, else `def`.
    std::string string_or(std::string_view key, const std::string& def) const;
};

// The root dictionary, or why there is none.
struct PlistLoad {
    std::optional<PlistValue> dict;
    std::string error;
    explicit operator bool() const { return dict.has_value(); }
};

// A document whose root is <plist> holding one <dict>. Never throws.
PlistLoad plist_parse(std::string_view xml);
PlistLoad plist_read_file(const std::string& path);

}  // namespace vl
