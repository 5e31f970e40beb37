#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace vl {

// The platform log: stderr, plus an optional sink that tests and the trace read.
void log_line(const std::string& line);
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void set_log_sink(std::function<void(const std::string&)> sink);
void set_log_quiet(bool quiet);

// The trace: sound requests and host calls stamped with the simulated time,
// one event a line. Off until a file is opened.
bool trace_open(const std::string& path);
// False when any line could not be written (a full disk, a size limit).
bool trace_close();
// A control character in `what` (a line break above all) is written as
// \xNN, so no text can make a line of its own.
void trace(const std::string& what);
bool trace_enabled();
// A text from outside (a host answer, an address) as one trace field: in
// double quotes, with '"', '\\' and control characters escaped.
std::string trace_field(const std::string& text);

// A write past the process's file-size limit fails with an error the writer
// reports, instead of killing the game (SIGXFSZ). Leaves a handler that
// someone installed alone. Every writer of files calls it first.
void fail_writes_past_size_limit();

}  // namespace vl
