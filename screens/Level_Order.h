#pragma once
#include <array>
#include <cstddef>
#include <string>

// The host's level-order text, checked. The outcome is always ten distinct
// levels 1 to 10: the host's order, or 1 to 10 when the text is malformed.
struct Level_Order {
    // Level[k] is the level shown in place k (1 to 10); Level[0] is unused.
    std::array<int, 11> Level{};
    bool Defaults_Applied = false;

    // Only digits and commas; every token a number that fits; no number twice;
    // at least ten tokens, the first ten in 1..10 (later ones only have to be
    // distinct numbers), and no more than kMax_Text bytes. Anything else
    // falls back to the default order.
    static constexpr size_t kMax_Text = 256;
    void Split_Value_Call(const std::string& text);
    // The natural order, applied once.
    void Default_Value_Show();
};
