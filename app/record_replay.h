#pragma once
#include <string>

#include "platform/runtime/recording.h"

struct AppOptions;

// --replay: reads the recording and takes from it the seed, the screen and
// the host's flags. The same flags on the command line (and --data-dir,
// since the recording carries the starting settings, and --demo) are an
// error rather than a quiet override. Returns "" or an error for the user.
std::string take_replay(AppOptions& o, vl::Recording& out);

// --record: what the run starts from, once prepare_game has read the host's
// flags and the settings folder is chosen.
vl::Recording record_header(const AppOptions& o);
