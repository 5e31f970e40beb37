// The headless script reader: every line it accepts is one the runner can
// carry out within its limits, whatever the bytes.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz.h"
#include "platform/backend/headless/script_line.h"
#include "platform/services/lines.h"

// Splits the input into lines as a script would be and only parses them; no command is run. The
// casts and roundings below repeat conversions on the parsed numbers, each after the check that
// keeps it in range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string raw;
    bool too_long = false;
    while (vl::read_capped_line(in, raw, vl::kMaxScriptLine, too_long)) {
        FUZZ_CHECK(raw.size() <= vl::kMaxScriptLine);
        // An overlong line ends the input; the lines after it are not tried.
        if (too_long) break;
        vl::ScriptLine l;
        std::string why;
        // A refused line must give a reason and leave no command behind.
        if (!vl::parse_script_line(raw, l, why)) {
            FUZZ_CHECK(!why.empty() && l.command.empty());
            continue;
        }
        const std::string& c = l.command;
        for (double v : l.numbers) FUZZ_CHECK(std::isfinite(v));
        if (c == "tap" || c == "down" || c == "move" || c == "up") FUZZ_CHECK(l.numbers.size() == 2);
        // The first four numbers are coordinates. The fifth number of a drag is its duration,
        // checked below with that of advance.
        if (c == "tap" || c == "down" || c == "move" || c == "up" || c == "drag")
            for (size_t i = 0; i < 4 && i < l.numbers.size(); ++i) {
                FUZZ_CHECK(std::fabs(l.numbers[i]) <= 1e6);
                (void)float(l.numbers[i]);
            }
        if (c == "advance" || c == "drag") {
            double t = l.numbers.back();
            FUZZ_CHECK(t >= 0 && t <= 86400);
            (void)std::lround(t * 60);
        }
        if (c == "drag") FUZZ_CHECK(l.numbers.size() == 5);
        // The top count is a day at 60 frames a second, 86400 * 60 = 5184000, which fits an int.
        if (c == "frames") {
            FUZZ_CHECK(l.numbers.size() == 1 && l.numbers[0] >= 0 && l.numbers[0] <= 86400 * 60);
            (void)int(l.numbers[0]);
        }
        if (c == "shot" || c == "dump" || c == "expect-scene")
            FUZZ_CHECK(!l.text.empty() && l.text.find_first_of(" \t\n") == std::string::npos);
        // A line may be accepted without a command, but then it must carry no numbers or text.
        if (c.empty()) FUZZ_CHECK(l.numbers.empty() && l.text.empty());
    }
    return 0;
}
