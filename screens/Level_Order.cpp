#include "screens/Level_Order.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

void Level_Order::Default_Value_Show() {
    if (Defaults_Applied) return;
    Defaults_Applied = true;
    for (int k = 1; k <= 10; ++k) Level[k] = k;
}

void Level_Order::Split_Value_Call(const std::string& text) {
    // Tokens are read as whole numbers and compared as numbers, so "09" and
    // "9" are the same level and nothing but digits and commas gets through.
    // Ten short tokens are a few dozen bytes; a text far longer is not an
    // order, and refusing it here keeps a huge one from stalling the map.
    if (text.size() > kMax_Text) return Default_Value_Show();
    std::vector<int64_t> tokens;
    int64_t value = 0;
    bool empty = true;
    auto close_token = [&]() -> bool {
        if (empty) return false;
        tokens.push_back(value);
        value = 0;
        empty = true;
        return true;
    };
    for (char c : text) {
        if (c == ',') {
            if (!close_token()) return Default_Value_Show();
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > INT32_MAX) return Default_Value_Show();
            empty = false;
        } else {
            return Default_Value_Show();
        }
    }
    if (!close_token()) return Default_Value_Show();
    if (tokens.size() < 10) return Default_Value_Show();
    std::unordered_set<int64_t> seen;
    for (int64_t t : tokens)
        if (!seen.insert(t).second) return Default_Value_Show();
    for (int k = 1; k <= 10; ++k)
        if (tokens[size_t(k - 1)] < 1 || tokens[size_t(k - 1)] > 10) return Default_Value_Show();
    if (Defaults_Applied) return;
    for (int k = 1; k <= 10; ++k) Level[k] = int(tokens[size_t(k - 1)]);
}
