#pragma once
#include <cstddef>
#include <istream>
#include <string>

namespace vl {

// One line of at most `max` bytes, without its line break; false at the end
// of the input. When the line runs on past `max`, `too_long` is set and
// nothing more is read, so an endless line (a device, a huge file) costs
// no more than `max` bytes.
bool read_capped_line(std::istream& in, std::string& line, size_t max, bool& too_long);

}  // namespace vl
