/*
 * Reads one line byte by byte from the stream buffer and gives up at the length cap.
 */
#include "platform/services/lines.h"

namespace vl {

bool read_capped_line(std::istream& in, std::string& line, size_t max, bool& too_long) {
    line.clear();
    too_long = false;
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* sb = in.rdbuf();
    for (;;) {
        int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // With max 4, "abcd" and its break fit; the fifth byte of "abcde" is consumed but not
        // stored.
        if (line.size() >= max) return too_long = true;
        line += char(c);
    }
}

}  // namespace vl
