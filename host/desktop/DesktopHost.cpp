/*
 * Turns command-line flags and config files into a DesktopConfig, then answers the game's host and
 * ad calls from it. The config is fixed once the host is built, so flags must be parsed first. Ad
 * calls record what shows in state_, and update() counts the timed ads down and closes them.
 * Reward events take another path: post() queues them under mu_ and the worker thread delivers
 * them in order. The lock covers queue_, busy_ and stop_ but not state_, which therefore belongs
 * to the main thread.
 */
#include "host/desktop/DesktopHost.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/services/lines.h"
#include "platform/services/log.h"
#include "shell/BridgeClass.h"

namespace {

// Equal to the default in DesktopConfig, so a refused height ends up the same as none given.
constexpr int kDefaultBannerPx = 50;
// Taller than the design height makes no sense for a banner.
constexpr int kMaxBannerPx = 1136;
// Frame times summed in floats fall a hair short of whole seconds; without
// this slack a 2 s ad would need a 121st frame at 60 fps.
constexpr float kTimerSlack = 1e-4f;

// Logs in any case; the list is for callers that also want the messages back.
void note(std::vector<std::string>* messages, const std::string& m) {
    vl::log_line("desktop host: " + m);
    if (messages) messages->push_back(m);
}

// The first problem the program must stop for, when it asked to know.
void fail(std::string* error, const std::string& m) {
    // A later problem does not replace the first.
    if (error && error->empty()) *error = m;
}

void set_banner_px(DesktopConfig& cfg, const std::string& text, std::vector<std::string>* messages,
                   std::string* error) {
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "50px" yields 50 with the pointer
    // short of the end and is refused. A leading space or '+' is refused too, and a number too big
    // for an int shows up in r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0 || v > kMaxBannerPx) {
        std::string m = "banner height \"" + text + "\" is not a whole number from 0 to 1136";
        note(messages, m + "; using " + std::to_string(kDefaultBannerPx));
        fail(error, m);
        // Replaces any height set earlier: after a good 80, a bad value gives 50, not 80.
        cfg.banner_px = kDefaultBannerPx;
        return;
    }
    cfg.banner_px = v;
}

// A config line is a key and a short value.
constexpr size_t kMaxLine = 4096;

// Leaves `out` untouched when the word is not one of the four.
bool parse_bool(const std::string& s, bool& out) {
    if (s == "true" || s == "1") out = true;
    else if (s == "false" || s == "0") out = false;
    else return false;
    return true;
}

// Dropping '\r' lets files with Windows line ends read the same as others.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

bool apply_desktop_config_file(const std::string& path, DesktopConfig& cfg, std::vector<std::string>* messages,
                               std::string* error) {
    // Reports the reason both ways and gives false, so each failure below can return it directly.
    auto unreadable = [&](const std::string& why) {
        note(messages, "cannot read the config file " + path + " (" + why + "); keeping the defaults");
        fail(error, "cannot read the config file " + path + ": " + why);
        return false;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return unreadable(std::strerror(errno));
    // Tested separately because opening a folder for reading can succeed on Linux and fail only at
    // the first read.
    if (S_ISDIR(st.st_mode)) return unreadable("it is a folder");
    std::ifstream in(path);
    if (!in) return unreadable(std::strerror(errno));
    std::string line;
    int n = 0;
    bool too_long = false;
    while (vl::read_capped_line(in, line, kMaxLine, too_long)) {
        ++n;
        if (too_long) return unreadable("line " + std::to_string(n) + " is longer than 4096 bytes");
        // Trimmed before the '#' test, so an indented comment is skipped as well.
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value may hold more of them: "privacy-url = a?b=c" gives
        // the value "a?b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            note(messages, path + ":" + std::to_string(n) + ": not a key=value line");
            continue;
        }
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        bool b = false;
        // A bad true/false word makes its branch fail and fall through to the message for those
        // two keys, ahead of the unknown-key one. None of these problems stops the reading: even a
        // bad banner height only fills `error`, and the file still counts as read.
        if (key == "level-order") cfg.level_order = value;
        else if (key == "box-ads") cfg.box_ads = value;
        else if (key == "banner-px") set_banner_px(cfg, value, messages, error);
        else if (key == "privacy-url") cfg.privacy_url = value;
        else if (key == "offline" && parse_bool(value, b)) cfg.online = !b;
        else if (key == "no-icon-ad" && parse_bool(value, b)) cfg.icon_ad = !b;
        else if (key == "offline" || key == "no-icon-ad")
            note(messages, path + ":" + std::to_string(n) + ": " + key + " needs true or false");
        else note(messages, path + ":" + std::to_string(n) + ": unknown key " + key);
    }
    // The loop also ends at a normal end of file; only bad() tells a read error from that.
    if (in.bad()) return unreadable("a read error");
    return true;
}

// The result can be ignored here, since a failure has already been logged.
DesktopConfig load_desktop_config_file(const std::string& path) {
    DesktopConfig cfg;
    apply_desktop_config_file(path, cfg);
    return cfg;
}

// Writes only what differs from the defaults: a height of 80 while offline gives "--offline",
// "--banner-px", "80". Online and the icon ad default to true, so a single word that turns each
// off is enough.
std::vector<std::string> desktop_config_flags(const DesktopConfig& cfg) {
    const DesktopConfig def;
    std::vector<std::string> out;
    auto pair = [&](const char* flag, const std::string& v) {
        out.push_back(flag);
        out.push_back(v);
    };
    if (cfg.level_order != def.level_order) pair("--level-order", cfg.level_order);
    if (cfg.box_ads != def.box_ads) pair("--box-ads", cfg.box_ads);
    if (!cfg.online) out.push_back("--offline");
    if (cfg.banner_px != def.banner_px) pair("--banner-px", std::to_string(cfg.banner_px));
    if (!cfg.icon_ad) out.push_back("--no-icon-ad");
    if (cfg.privacy_url != def.privacy_url) pair("--privacy-url", cfg.privacy_url);
    return out;
}

std::vector<std::string> parse_desktop_flags(std::vector<std::string>& args, DesktopConfig& cfg,
                                             std::string* error) {
    std::vector<std::string> messages, rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // Still names the flag after value() has moved i on, because args is not changed until the
        // loop is over.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                note(&messages, a + " needs a value");
                return false;
            }
            // Takes the next word whatever it is, even one that looks like a flag, and moves i so
            // that the loop does not read it again.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--level-order") {
            if (value(v)) cfg.level_order = v;
        } else if (a == "--box-ads") {
            if (value(v)) cfg.box_ads = v;
        } else if (a == "--offline") {
            cfg.online = false;
        } else if (a == "--banner-px") {
            if (value(v)) set_banner_px(cfg, v, &messages, error);
        } else if (a == "--no-icon-ad") {
            cfg.icon_ad = false;
        } else if (a == "--privacy-url") {
            if (value(v)) cfg.privacy_url = v;
        } else if (a == "--config") {
            if (value(v)) apply_desktop_config_file(v, cfg, &messages, error);
        } else {
            // Unknown words are kept in order for the caller's own parsing.
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return messages;
}

std::vector<std::string> parse_desktop_flags(int& argc, char** argv, DesktopConfig& cfg) {
    if (argc < 1) return {};
    // The program name is left out here and stays in argv[0], so the list form sees only real
    // arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<char*> ptrs(argv + 1, argv + argc);
    auto messages = parse_desktop_flags(args, cfg);
    // Keep the caller's own strings: walk the originals in order, matching
    // the survivors, so the pointers stay valid after we return.
    int out = 1;
    size_t want = 0;
    for (char* p : ptrs) {
        // Compares text, not pointers. The survivors are in their original order, so one pass
        // finds them all, and where two words are equal either pointer will do.
        if (want < args.size() && args[want] == p) {
            argv[out++] = p;
            ++want;
        }
    }
    argc = out;
    // Keeps the rule that argv ends in a null pointer. The count never grows, so this slot is
    // within the caller's array.
    argv[argc] = nullptr;
    return messages;
}

// worker_ is the last member declared, so the mutex, condition variable, queue and flags exist
// before the thread starts using them. Keep it last.
DesktopHost::DesktopHost(DesktopConfig cfg) : cfg_(std::move(cfg)), worker_([this] { worker_main(); }) {}

DesktopHost::~DesktopHost() {
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    // Waits for the events still queued, so the destructor may run reward handlers to their end.
    worker_.join();
}

void DesktopHost::post(Event e) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        queue_.push_back(e);
    }
    // The worker and wait_for_events() sleep on the same condition variable, so waking just one
    // could wake the wrong one.
    cv_.notify_all();
}

void DesktopHost::worker_main() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Events already posted are still delivered on the way out.
        if (queue_.empty()) return;
        Event e = queue_.front();
        queue_.pop_front();
        // Set in the same locked section as the pop; otherwise wait_for_events() could find the
        // queue empty while this event was still undelivered.
        busy_ = true;
        // The handler runs without the lock, so the main thread can post meanwhile and a handler
        // that takes long does not hold it up.
        lock.unlock();
        switch (e) {
            case Event::Loaded: reward_event_loaded(); break;
            case Event::Earned: reward_event_earned(); break;
        }
        lock.lock();
        busy_ = false;
        // For wait_for_events(), which may now find the queue empty and nothing in progress.
        cv_.notify_all();
    }
}

// Must not be called from inside a reward event: busy_ stays true until that event returns, so the
// wait would not end.
void DesktopHost::wait_for_events() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void DesktopHost::update(float dt) {
    // A NaN step would spoil the time left for good, and a negative one would lengthen the ad.
    if (!std::isfinite(dt) || dt <= 0) return;
    if (state_.interstitial_shown) {
        state_.interstitial_left -= dt;
        if (state_.interstitial_left <= kTimerSlack) {
            state_.interstitial_shown = false;
            state_.interstitial_left = 0;
        }
    }
    if (state_.rewarded_shown) {
        state_.rewarded_left -= dt;
        if (state_.rewarded_left <= kTimerSlack) {
            // Cleared before the event is posted, so each showing pays once and the next
            // show_rewarded() is accepted.
            state_.rewarded_shown = false;
            state_.rewarded_left = 0;
            ++state_.rewards_paid;
            vl::log_line("ads: rewarded ad finished; paying out");
            post(Event::Earned);
        }
    }
}

// With both ads up, the first tap closes the interstitial and later ones are swallowed until the
// rewarded ad ends.
bool DesktopHost::tap() {
    if (state_.interstitial_shown) {
        state_.interstitial_shown = false;
        state_.interstitial_left = 0;
        return true;
    }
    // A rewarded ad cannot be skipped, but the game beneath must not see the tap.
    return state_.rewarded_shown;
}

void DesktopHost::screen_view_name(const std::string& name) { vl::log_line("host: screen " + name); }
void DesktopHost::vibrate(int ms) { vl::logf("host: vibrate %d ms", ms); }

// Code 0 asks for the level order and 1 for the box ads setting; other codes get an empty string.
std::string DesktopHost::show_level_call(int which) {
    if (which == 0) return cfg_.level_order;
    if (which == 1) return cfg_.box_ads;
    return "";
}

bool DesktopHost::is_connected_to_internet() { return cfg_.online; }

// Calling it again while the ad shows starts the two seconds over, unlike show_rewarded().
void DesktopHost::show_interstitial() {
    state_.interstitial_shown = true;
    state_.interstitial_left = kInterstitialSeconds;
}

void DesktopHost::show_rewarded() {
    // A repeat call neither restarts the timer nor posts a second Loaded.
    if (state_.rewarded_shown) return;
    state_.rewarded_shown = true;
    state_.rewarded_left = kRewardedSeconds;
    // Loaded is queued at once and Earned only when the timer runs out. The queue is first in,
    // first out, so handlers see them in that order.
    post(Event::Loaded);
}

void DesktopHost::hide_banner() { state_.banner_shown = false; }

void DesktopHost::show_top_banner() {
    state_.banner_px = cfg_.banner_px;
    // A configured height of 0 means no banner, so asking for one leaves it hidden.
    state_.banner_shown = cfg_.banner_px > 0;
}

void DesktopHost::show_rect_banner(int position_code) {
    state_.rect_shown = true;
    state_.rect_position = position_code;
}

void DesktopHost::hide_rect_banner() { state_.rect_shown = false; }

void DesktopHost::show_icon_ad(int x, int y, int w, int h) {
    if (!cfg_.icon_ad) return;  // none loaded: nothing shows
    state_.icon_shown = true;
    state_.icon_x = x;
    state_.icon_y = y;
    state_.icon_w = w;
    state_.icon_h = h;
}

void DesktopHost::hide_icon_ad() { state_.icon_shown = false; }

void DesktopHost::show_overlay_ad() {
    ++state_.overlay_ads;
    vl::log_line("ads: overlay ad");
}

void DesktopHost::show_more_apps() {
    ++state_.more_apps_pages;
    vl::log_line("ads: more-apps page");
}

bool DesktopHost::icon_loaded() { return cfg_.icon_ad; }
// The configured height, whether or not the banner is showing; state_.banner_px stays 0 until the
// first show_top_banner().
int DesktopHost::banner_height_px() { return cfg_.banner_px; }
