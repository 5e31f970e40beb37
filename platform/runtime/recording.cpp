/*
 * Saves a run's input as a text file and plays it back frame by frame. The file holds a version
 * line, header lines, events with their frame numbers and a closing end line, without which the
 * parser turns it down. A Recorder listens as the driver's input observer, keeps the events in
 * memory and can stream each one to a file as it comes. If the process crashes, a signal handler
 * or sanitizer callback writes the end line, so the stream still parses. The replay runs frames up
 * to each event's number and delivers it there.
 */
#include "platform/runtime/recording.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/services/lines.h"


namespace vl {

namespace {

constexpr const char* kMagic = "velorin-recording";
constexpr size_t kMaxLine = 4096;
constexpr double kMaxPixel = 1e6;
constexpr int kMaxScreen = 16384;
// Header lines of one kind: a few in practice.
constexpr size_t kMaxHeaderItems = 10000;

// Indexed by the enum's value both when writing and when parsing, so the words must stay in the
// order of TouchPhase.
const char* const kPhases[] = {"down", "move", "up", "cancel"};
// In the order of RewardEvent, for the same reason.
const char* const kRewards[] = {"loaded", "failed", "earned"};

// --- words ---------------------------------------------------------------

bool plain(unsigned char c) { return c > 0x20 && c != 0x7f && c != '%'; }

// Makes any string one word without blanks, so that split() gives it back whole: "a b%" becomes
// "a%20b%25". Bytes from 0x80 up stay as they are, so UTF-8 text remains readable.
std::string escape_word(const std::string& w) {
    // A lone percent sign stands for the empty string, which would otherwise vanish between two
    // blanks. It can't be mistaken for a real one, since that is written as %25.
    if (w.empty()) return "%";
    std::string out;
    for (unsigned char c : w) {
        if (plain(c)) {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// On false, out may hold the part decoded so far.
bool unescape_word(const std::string& w, std::string& out) {
    out.clear();
    if (w == "%") return true;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] != '%') {
            out += w[i];
            continue;
        }
        // Two digits must follow: "%2" has size 2 and fails here, "%20" has size 3 and passes.
        if (i + 2 >= w.size()) return false;
        int hi = hex(w[i + 1]), lo = hex(w[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Runs of blanks count as one break and give no empty words, so callers may read the first
// character of any word.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t b = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > b) w.push_back(line.substr(b, i - b));
    }
    return w;
}

// True when the whole string is one number that fits T. "12x" fails because reading stops at the
// x, and so do "+5" and, for an unsigned type, "-1". On false v may still have been written, as
// with "12x", so callers must not use it then.
template <class T>
bool whole(const std::string& s, T& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// from_chars also reads "inf" and "nan", so the value must be finite as well as within range.
bool pixel(const std::string& s, float& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v) &&
           std::fabs(v) <= kMaxPixel;
}

std::string num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
    return std::string(buf, r.ptr);
}

// One line with its line break, such as "120 down 0 31.5 200" for finger 0 pressed after 120
// frames. Parser::line() reads the same words in the same order.
std::string event_line(uint64_t frame, const InputEvent& e) {
    std::string s = std::to_string(frame) + " ";
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            s += std::string(kPhases[int(e.phase)]) + " " + std::to_string(e.id) + " " + num(e.x) + " " + num(e.y);
            break;
        case InputEvent::Kind::Key: s += "key " + std::to_string(e.id); break;
        case InputEvent::Kind::FocusLost: s += "focus-lost"; break;
        case InputEvent::Kind::Background: s += "background"; break;
        case InputEvent::Kind::Foreground: s += "foreground"; break;
        case InputEvent::Kind::Reward: s += std::string("reward ") + kRewards[int(e.reward)]; break;
    }
    return s + "\n";
}

std::string header_text(const Recording& r) {
    std::string s = std::string(kMagic) + " " + std::to_string(Recording::kVersion) + "\n";
    s += "seed " + std::to_string(r.seed) + "\n";
    s += "screen " + std::to_string(r.screen_w) + "x" + std::to_string(r.screen_h) + "\n";
    for (auto& a : r.args) s += "arg " + escape_word(a) + "\n";
    for (auto& e : r.settings)
        s += std::string("setting ") + e.type + " " + escape_word(e.key) + " " + escape_word(e.text) + "\n";
    for (auto& n : r.notes) {
        // A note is kept as plain text, so a line break in it would start a new line that the
        // parser takes for something else.
        std::string clean;
        for (char c : n) clean += (c == '\n' || c == '\r') ? ' ' : c;
        s += "note " + clean + "\n";
    }
    return s;
}

// --- one line at a time ----------------------------------------------------

struct Parser {
    Recording r;
    // The file's progress: seed and screen may appear once each, the first event closes the
    // header, and after the end line just blank and comment lines are let through.
    bool seen_seed = false, seen_screen = false, in_events = false, ended = false;

    // "" or why the line is wrong.
    std::string line(const std::string& raw) {
        auto w = split(raw);
        if (w.empty() || w[0][0] == '#') return "";
        if (ended) return "a line after the end line";
        const std::string& k = w[0];
        if (k == "seed" || k == "screen" || k == "arg" || k == "setting" || k == "note") {
            if (in_events) return "\"" + k + "\" among the events";
            return header(k, w, raw);
        }
        if (k == "end") {
            uint64_t f;
            if (w.size() != 2) return "end needs one frame number";
            if (!whole(w[1], f) || f > Recording::kMaxFrame) return "end frame out of range: " + w[1];
            // The end may share the last event's frame, for input that came after the final step.
            if (!r.events.empty() && f < r.events.back().frame) return "the end comes before the last event";
            // Checked here because header lines may come in any order, so it isn't known earlier
            // that one is absent.
            if (!seen_seed || !seen_screen) return "no seed or no screen line";
            r.end_frame = f;
            ended = true;
            return "";
        }
        uint64_t f;
        // What is no header word and no end must be an event, which starts with its frame number.
        if (!whole(k, f)) return "unknown line";
        if (f > Recording::kMaxFrame) return "frame number out of range: " + k;
        // Equal numbers are fine: several events can fall between two steps, and they keep their
        // order in the file.
        if (!r.events.empty() && f < r.events.back().frame) return "frame numbers go backwards";
        if (r.events.size() >= Recording::kMaxEvents) return "more than 50000000 events";
        if (w.size() < 2) return "an event needs a kind";
        InputEvent e;
        const std::string& kind = w[1];
        // Counts the words after the frame and the kind. It has to be asked before w[2] and beyond
        // are read.
        auto args = [&](size_t n) { return w.size() == 2 + n; };
        bool touch = false;
        for (int i = 0; i < 4; ++i)
            if (kind == kPhases[i]) {
                e.kind = InputEvent::Kind::Touch;
                e.phase = TouchPhase(i);
                touch = true;
            }
        if (touch) {
            if (!args(3)) return kind + " needs a finger and a point";
            if (!whole(w[2], e.id)) return "bad finger: " + w[2];
            if (!pixel(w[3], e.x) || !pixel(w[4], e.y)) return "a point out of range";
        } else if (kind == "key") {
            e.kind = InputEvent::Kind::Key;
            if (!args(1) || !whole(w[2], e.id)) return "key needs a key code";
        } else if (kind == "focus-lost" || kind == "background" || kind == "foreground") {
            e.kind = kind == "focus-lost"   ? InputEvent::Kind::FocusLost
                     : kind == "background" ? InputEvent::Kind::Background
                                            : InputEvent::Kind::Foreground;
            if (!args(0)) return kind + " takes nothing more";
        } else if (kind == "reward") {
            e.kind = InputEvent::Kind::Reward;
            bool found = false;
            // The word count sits in the loop condition, so w[2] is not touched when the word is
            // absent, and the error below covers both cases.
            for (int i = 0; i < 3 && args(1); ++i)
                if (w[2] == kRewards[i]) {
                    e.reward = RewardEvent(i);
                    found = true;
                }
            if (!found) return "reward needs loaded, failed or earned";
        } else {
            return "unknown event: " + kind;
        }
        // Set once the event has passed its checks; from here on header lines are refused.
        in_events = true;
        r.events.push_back({f, e});
        return "";
    }

    std::string header(const std::string& k, const std::vector<std::string>& w, const std::string& raw) {
        if (k == "note") {
            if (r.notes.size() >= kMaxHeaderItems) return "too many notes";
            auto at = raw.find("note");
            // Cut from the raw line, not from the split words, so the spacing inside the note
            // survives. One blank after the keyword belongs to the format and is dropped; further
            // ones are part of the text.
            std::string text = raw.substr(at + 4);
            if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
            r.notes.push_back(text);
            return "";
        }
        if (k == "seed") {
            if (seen_seed) return "a second seed line";
            if (w.size() != 2 || !whole(w[1], r.seed)) return "seed needs a whole number";
            seen_seed = true;
            return "";
        }
        if (k == "screen") {
            if (seen_screen) return "a second screen line";
            // A wrong word count also ends up as npos, so one test below handles it along with an
            // absent x.
            auto x = w.size() == 2 ? w[1].find('x') : std::string::npos;
            int sw = 0, sh = 0;
            if (x == std::string::npos || !whole(w[1].substr(0, x), sw) || !whole(w[1].substr(x + 1), sh) || sw < 1 ||
                sh < 1 || sw > kMaxScreen || sh > kMaxScreen)
                return "screen needs WxH from 1x1 to 16384x16384";
            r.screen_w = sw;
            r.screen_h = sh;
            seen_screen = true;
            return "";
        }
        if (k == "arg") {
            std::string a;
            if (r.args.size() >= kMaxHeaderItems) return "too many arg lines";
            if (w.size() != 2 || !unescape_word(w[1], a)) return "arg needs one word";
            r.args.push_back(a);
            return "";
        }
        // setting TYPE KEY VALUE
        Settings::Entry e{};
        if (r.settings.size() >= kMaxHeaderItems) return "too many setting lines";
        // An empty value is written as "%", so a setting line has four words even then.
        if (w.size() != 4 || w[1].size() != 1 || !unescape_word(w[2], e.key) || !unescape_word(w[3], e.text))
            return "setting needs a type, a key and a value";
        e.type = w[1][0];
        // Receives the parsed value just to prove that the text is an int; the entry keeps the
        // text itself.
        int n = 0;
        // A bool must be 0 or 1, an int must fit, and a string may be anything, even empty.
        bool ok = (e.type == 'b' && (e.text == "0" || e.text == "1")) || (e.type == 'i' && whole(e.text, n)) ||
                  e.type == 's';
        if (!ok || e.key.empty()) return "setting has a bad type or value";
        r.settings.push_back(e);
        return "";
    }
};

}  // namespace

// --- files -----------------------------------------------------------------

std::string format_recording(const Recording& r) {
    std::string s = header_text(r);
    for (auto& e : r.events) s += event_line(e.frame, e.input);
    return s + "end " + std::to_string(r.end_frame) + "\n";
}

// Stops at the first bad line, with an error of the form source:line: reason. The caller's
// recording is emptied at the start and filled at the very end, so after a failure it holds
// nothing half read.
bool parse_recording(std::istream& in, const std::string& source, Recording& out, std::string& error) {
    out = Recording{};
    Parser p;
    std::string line;
    bool too_long = false;
    int no = 0;
    auto fail = [&](const std::string& why) {
        error = source + ":" + std::to_string(no) + ": " + why;
        return false;
    };
    while (read_capped_line(in, line, kMaxLine, too_long)) {
        ++no;
        if (too_long) return fail("line longer than 4096 bytes");
        // Lets files with Windows line ends through; the check for a cut-off line and the parser
        // then see the bare text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The last line without its line break: the writer stopped mid-line.
        if (in.eof() && split(line).size() > 0 && split(line)[0] != "end") return fail("cut off mid-line: " + line);
        // The first line must be the name and version, even before comments or blank lines, so a
        // file of another kind is refused at once.
        if (no == 1) {
            auto w = split(line);
            int v = 0;
            if (w.size() != 2 || w[0] != kMagic) return fail("not a recording (no \"velorin-recording 1\" line)");
            if (!whole(w[1], v) || v != Recording::kVersion)
                return fail("recording version " + w[1] + ", this program reads version 1");
            continue;
        }
        std::string why = p.line(line);
        if (!why.empty()) return fail(why + ": " + line);
    }
    // A read error comes before the other two checks, as it would otherwise be reported as an
    // empty or cut-off file.
    if (in.bad()) return fail("cannot read further");
    if (no == 0) return fail("empty file");
    if (!p.ended) return fail("cut off: no end line");
    out = std::move(p.r);
    return true;
}

bool load_recording(const std::string& path, Recording& out, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "cannot read recording " + path + ": " + std::strerror(errno);
        return false;
    }
    // Opening a folder as a stream can succeed and fail later at the first read, so it is caught
    // here with a clearer message.
    if (S_ISDIR(st.st_mode)) {
        error = "cannot read recording " + path + ": it is a folder";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read recording " + path + ": " + std::strerror(errno);
        return false;
    }
    return parse_recording(f, path, out, error);
}

bool save_recording(const std::string& path, const Recording& r, std::string& error) {
    // Written next to the target and renamed over it, so a failed write leaves an older recording
    // at that path untouched. Being in the same folder keeps the rename on one file system.
    std::string tmp = path + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << format_recording(r);
        // Closed before the check because the last buffered bytes are written here, and a full
        // disk may show up no earlier.
        f.close();
        if (!f) {
            std::remove(tmp.c_str());
            error = "cannot write recording " + path;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write recording " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool restore_settings(const Recording& r) {
    auto& store = Settings::instance();
    bool ok = true;
    // The call stands left of the &&, so the entries after a failed one are still set.
    for (auto& e : r.settings) ok = store.set_entry(e) && ok;
    return ok;
}

// --- recorder --------------------------------------------------------------

namespace {
// The one recorder the crash handlers close; the latest call to end_on_crash() wins. Atomic
// because the handlers may read it at any moment.
std::atomic<Recorder*> g_crash_recorder{nullptr};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Slot i keeps what kCrashSignals[i] had before, so both are walked with the same index.
struct sigaction g_old_actions[sizeof kCrashSignals / sizeof kCrashSignals[0]];
bool g_handlers_in = false;

void on_crash_signal(int sig, siginfo_t* info, void*) {
    // Comes before the old action is put back, since that action may end the process.
    if (Recorder* r = g_crash_recorder.load()) r->end_stream_now();
    // Hand the signal on to whoever had it (a sanitizer reports it).
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &g_old_actions[i], nullptr);
    // A fault comes again when the instruction reruns; a sent signal does not.
    if (!info || info->si_code <= 0) raise(sig);
}

void on_sanitizer_death() {
    if (Recorder* r = g_crash_recorder.load()) r->end_stream_now();
}

// A sanitizer's report ends the process without a signal, through its own
// death callback. Each sanitizer runtime loaded (GCC loads ASan's and
// UBSan's apart, each with its own callback) gets ours; with none loaded
// this does nothing.
using Set_Death_Callback = void (*)(void (*)());
void hook_sanitizer_deaths() {
    // Runtimes can lead to the same function, and the search in add() keeps it from being called
    // twice.
    std::vector<Set_Death_Callback> setters;
    auto add = [&](void* sym) {
        auto f = reinterpret_cast<Set_Death_Callback>(sym);
        if (f && std::find(setters.begin(), setters.end(), f) == setters.end()) setters.push_back(f);
    };
    add(dlsym(RTLD_DEFAULT, "__sanitizer_set_death_callback"));
    // Names are collected during the walk and opened after it, so no library is opened from inside
    // the loader's callback.
    std::vector<std::string> runtimes;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("san.so") != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &runtimes);
    for (auto& name : runtimes) {
        // RTLD_NOLOAD gives a handle to a library that is already loaded and never brings one in.
        // The dlclose() below gives back just that handle.
        if (void* lib = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            add(dlsym(lib, "__sanitizer_set_death_callback"));
            dlclose(lib);
        }
    }
    for (auto f : setters) f(on_sanitizer_death);
}
}  // namespace

// Takes the settings, seed and notes from the header but not its events or end, so an earlier
// recording can serve as one. Frames count from the driver's present frame, so recording may start
// in the middle of a run. The driver must outlive the recorder. It has room for one observer, so
// this replaces whatever was set.
Recorder::Recorder(FrameDriver& driver, Recording header) : driver_(driver), rec_(std::move(header)) {
    rec_.events.clear();
    rec_.end_frame = 0;
    start_ = driver_.frame();
    driver_.set_input_observer([this](const InputEvent& e) { take(e); });
}

Recorder::~Recorder() {
    Recorder* self = this;
    // Clears the pointer just when it is this recorder, so another that took over crash duty keeps
    // it.
    g_crash_recorder.compare_exchange_strong(self, nullptr);
    // After finish() the observer is already cleared, and the driver may have a new one that must
    // stay.
    if (!finished_) driver_.set_input_observer(nullptr);
    if (fd_ >= 0) ::close(fd_);
}

uint64_t Recorder::frame() const { return driver_.frame() - start_; }

Recording Recorder::recording() const {
    Recording r = rec_;
    // A recording still under way ends at the present frame, so a copy saved in mid-run can be
    // replayed up to here.
    if (!finished_) r.end_frame = frame();
    return r;
}

bool Recorder::save(const std::string& path, std::string* error) const {
    std::string why;
    bool ok = save_recording(path, recording(), why);
    if (!ok && error) *error = why;
    return ok;
}

// Runs before the event enters the game, so an event whose handling crashes is already in the
// stream.
void Recorder::take(const InputEvent& e) {
    if (finished_) return;
    uint64_t f = frame();
    rec_.events.push_back({f, e});
    if (fd_ >= 0) write_line(event_line(f, e));
}

// Goes straight to the file descriptor with no buffer in this process, so lines written before a
// crash are not lost with its memory. A short write goes on with the rest, and an interrupted one
// is tried again.
void Recorder::write_line(const std::string& line) {
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Keeps the first error's text, which finish() reports.
            if (!write_failed_) write_error_ = std::strerror(errno);
            write_failed_ = true;
            return;
        }
        p += n;
        left -= size_t(n);
    }
}

// True means the file was opened; a write that fails, even of the header, is reported by finish().
bool Recorder::stream_to(const std::string& path, std::string* error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (error) *error = "cannot write recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    write_failed_ = false;
    write_line(header_text(rec_));
    // Events taken before the stream was opened are written first, so it may start late and still
    // hold the whole recording.
    for (auto& e : rec_.events) write_line(event_line(e.frame, e.input));
    return true;
}

// Fixes the end frame on the first call and stops listening. A later call keeps that frame and,
// with no stream open, just returns true.
bool Recorder::finish(std::string* error) {
    if (!finished_) {
        rec_.end_frame = frame();
        finished_ = true;
        driver_.set_input_observer(nullptr);
    }
    if (fd_ < 0) return true;
    write_line("end " + std::to_string(rec_.end_frame) + "\n");
    bool ok = !write_failed_;
    // Closing can report a late write error. It counts when nothing failed earlier, so the first
    // cause is the one passed on.
    if (::close(fd_) != 0 && ok) {
        write_error_ = std::strerror(errno);
        ok = false;
    }
    fd_ = -1;
    if (!ok && error) *error = "writing the recording " + path_ + " failed: " + write_error_;
    return ok;
}

// Runs inside a signal handler, where the heap may be broken or locked, so it builds its line in
// stack buffers and calls just write() and close().
void Recorder::end_stream_now() noexcept {
    int fd = fd_;
    if (fd < 0 || finished_) return;
    // A fault inside a frame's step belongs to that frame: the replay runs it.
    uint64_t f = driver_.frame() - start_ + (driver_.in_frame() ? 1 : 0);
    char buf[32] = "end ";
    char digits[24];
    int n = 0;
    do {
        // Digits come out lowest first and are copied back in reverse: 407 is stored as 7, 0, 4.
        // The largest 64-bit number has 20 digits, so both buffers have room.
        digits[n++] = char('0' + f % 10);
        f /= 10;
    } while (f > 0);
    int at = 4;
    while (n > 0) buf[at++] = digits[--n];
    buf[at++] = '\n';
    ssize_t ignored = ::write(fd, buf, size_t(at));
    (void)ignored;
    fd_ = -1;
    // Stops take() from recording more, and a second crash callback returns at the top.
    finished_ = true;
    ::close(fd);
}

void Recorder::end_on_crash() {
    g_crash_recorder.store(this);
    // Handlers go in once per process. A second round would save our own handler as the old one,
    // and a fault would then come back to it again and again.
    if (g_handlers_in) return;
    g_handlers_in = true;
    struct sigaction sa {};
    sa.sa_sigaction = on_crash_signal;
    // Needed for the handler to get the siginfo_t whose code tells a fault from a sent signal.
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        sigaction(kCrashSignals[i], &sa, &g_old_actions[i]);
    hook_sanitizer_deaths();
}

// --- replay ----------------------------------------------------------------

uint64_t replay(const Recording& r, FrameDriver& driver) {
    auto& d = Director::instance();
    // Recorded frames count from the start of the recording, so they are compared with frames run
    // since this point, not with the driver's total.
    const uint64_t start = driver.frame();
    auto ran = [&] { return driver.frame() - start; };
    auto run_to = [&](uint64_t f) {
        while (ran() < f && !d.ended()) driver.frames(int(std::min<uint64_t>(f - ran(), 1u << 30)));
    };
    // Input from the display would mix with the recorded events and change the run.
    driver.set_live_input(false);
    for (const auto& e : r.events) {
        // An event numbered 120 is delivered after 120 frames and before the next step, the same
        // place it had when recorded. Further events with that number follow without a frame
        // between them.
        run_to(e.frame);
        // The director may end before the target frame is reached; the remaining events are then
        // dropped.
        if (d.ended()) break;
        driver.deliver(e.input);
    }
    // Frames after the last event count too, since the game may go on or fail long after the final
    // input.
    run_to(r.end_frame);
    driver.set_live_input(true);
    // Less than the recorded end frame when the director ended early, so a caller can compare the
    // two.
    return ran();
}

}  // namespace vl
