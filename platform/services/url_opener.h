#pragma once
#include <string>

namespace vl {

// Opens a web address with the system's opener. No shell is involved: the
// address is one argument, so its characters cannot become commands.
// Returns false when the address is not http(s) or the opener cannot start.
bool open_url(const std::string& url);
// Tests and headless runs record instead of opening.
void set_url_opener_dry_run(bool dry);
const std::string& last_opened_url();

}  // namespace vl
