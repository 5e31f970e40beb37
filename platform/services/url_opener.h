#pragma once
#include <string>

namespace vl {

// Opens a web address with the system's opener. No shell is involved: the
// address is one argument, so its characters cannot become commands. The
// opener is reaped when it ends, so no press leaves a zombie.
// Every request is traced. Only a program with a window starts the opener
// (set_url_opener_dry_run(false)); headless runs and tests record it and
// start nothing.
// Returns false when the address is not http(s) or the opener cannot start.
bool open_url(const std::string& url);
void set_url_opener_dry_run(bool dry);
const std::string& last_opened_url();

}  // namespace vl
