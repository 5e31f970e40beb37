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

// The trace: sound requests and host calls stamped with the simulated time.
// Off until a file is opened.
bool trace_open(const std::string& path);
void trace_close();
void trace(const std::string& what);
bool trace_enabled();

}  // namespace vl
