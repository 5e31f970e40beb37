// The host's level-order text: whatever it is, the map gets ten distinct
// levels, and anything but digits and commas gives the natural order.
#include <cstdint>
#include <string>

#include "fuzz/fuzz.h"
#include "screens/Level_Order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Level_Order o;
    o.Split_Value_Call(text);
    bool seen[11] = {};
    for (int k = 1; k <= 10; ++k) {
        int l = o.Level[size_t(k)];
        FUZZ_CHECK(l >= 1 && l <= 10);
        FUZZ_CHECK(!seen[l]);
        seen[l] = true;
    }
    bool natural = true;
    for (int k = 1; k <= 10; ++k) natural = natural && o.Level[size_t(k)] == k;
    if (text.find_first_not_of("0123456789,") != std::string::npos || text.size() > Level_Order::kMax_Text)
        FUZZ_CHECK(natural);
    return 0;
}
