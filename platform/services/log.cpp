/*
 * Sends log lines to stderr and an optional sink, and writes timestamped trace lines to a separate
 * file. One mutex guards the sink, the quiet flag and the trace state. A failed trace write is
 * only remembered; trace_close reports it, so its result tells whether the trace was written in
 * full.
 */
#include "platform/services/log.h"

#include <signal.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace vl {

double simulated_time();  // from the director; 0 before it exists

namespace {
std::mutex g_mu;
std::function<void(const std::string&)> g_sink;
bool g_quiet = false;
FILE* g_trace = nullptr;
bool g_trace_failed = false;  // a line that did not reach the file
}  // namespace

void log_line(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_mu);
        if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
        // Copied so it can run after the lock is released; a sink that logs or replaces itself
        // would otherwise deadlock. Quiet mode silences stderr only.
        sink = g_sink;
    }
    if (sink) sink(line);
}

void logf(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Longer messages are cut to 1023 characters.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    log_line(buf);
}

void set_log_sink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_sink = std::move(sink);
}

void set_log_quiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_quiet = quiet;
}

void fail_writes_past_size_limit() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        // By default this signal ends the process when a file passes the size limit. Ignored, it
        // lets the write fail with an error instead. A handler already installed is left in place.
        if (sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
    });
}

bool trace_open(const std::string& path) {
    fail_writes_past_size_limit();
    std::lock_guard<std::mutex> lock(g_mu);
    if (g_trace) std::fclose(g_trace);
    g_trace_failed = false;
    g_trace = std::fopen(path.c_str(), "w");
    return g_trace != nullptr;
}

bool trace_close() {
    std::lock_guard<std::mutex> lock(g_mu);
    if (!g_trace) return true;
    bool ok = !g_trace_failed && !std::ferror(g_trace);
    // fclose stands first so that the file is closed even after an earlier failure; its own flush
    // can fail too.
    ok = std::fclose(g_trace) == 0 && ok;
    g_trace = nullptr;
    g_trace_failed = false;
    return ok;
}

bool trace_enabled() {
    std::lock_guard<std::mutex> lock(g_mu);
    return g_trace != nullptr;
}

namespace {
bool control(unsigned char c) { return c < 0x20 || c == 0x7f; }

void hex_escape(std::string& out, unsigned char c) {
    char b[5];
    std::snprintf(b, sizeof b, "\\x%02x", c);
    out += b;
}
}  // namespace

void trace(const std::string& what) {
    std::string line;
    line.reserve(what.size());
    for (unsigned char c : what) {
        // Keeps each call on one line of the file: a line break becomes \x0a.
        if (control(c)) hex_escape(line, c);
        else line += char(c);
    }
    std::lock_guard<std::mutex> lock(g_mu);
    if (!g_trace) return;
    // Flushed per line, so a crash loses little. simulated_time runs under the lock and so must
    // not log or trace.
    if (std::fprintf(g_trace, "%.4f %s\n", simulated_time(), line.c_str()) < 0 || std::fflush(g_trace) != 0)
        g_trace_failed = true;
}

std::string trace_field(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        // The backslash is escaped as well, so a literal one cannot be mistaken for the start of
        // an escape.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (control(c)) {
            hex_escape(out, c);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace vl
