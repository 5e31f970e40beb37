/*
 * Keeps typed settings in a map guarded by one mutex and stores them as a checksummed text file.
 * Public methods take the lock and call the _locked helpers, which expect it held; the mutex is
 * not recursive, so a helper must not call back into a locking method. The first use of a value
 * loads the file through parse_file, and after that reads and writes touch memory only. Changes
 * set dirty_, and flush then writes a temporary file, syncs it and renames it over the real one.
 */
#include "platform/services/settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/services/log.h"

namespace vl {

namespace {

constexpr const char* kHeader = "velorin-settings 1";
// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// The common reflected CRC-32, starting from all ones and inverted at the end. The table is built
// once, on the first call.
uint32_t crc32(const std::string& s) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Keeps each text on one line. The percent sign must be escaped too, or a text holding the
// characters "%0A" would come back as a line break; it is written as "%250A".
std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '%') out += "%25";
        else if (c == '\n') out += "%0A";
        else if (c == '\r') out += "%0D";
        else out += c;
    }
    return out;
}

// Accepts only the three codes that escape writes, so "%41" and the lowercase "%0a" are faults. On
// false, `out` may hold part of the text.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two characters must follow the percent sign: "%25" passes with i = 0 and size 3, while
        // "%2" fails.
        if (i + 2 >= s.size()) return false;
        std::string code = s.substr(i + 1, 2);
        if (code == "25") out += '%';
        else if (code == "0A") out += '\n';
        else if (code == "0D") out += '\r';
        else return false;
        i += 2;
    }
    return true;
}

// Keys are written unescaped, so they may not hold '=', which ends a key, or a line break, which
// ends an entry.
bool valid_key(const std::string& k) {
    if (k.empty() || k.front() == ' ' || k.back() == ' ') return false;
    for (char c : k)
        if (c == '=' || c == '%' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

// "end <entries> <8 lowercase hex digits>", nothing more.
bool parse_footer(const std::string& f, unsigned& entries, uint32_t& crc) {
    if (f.rfind("end ", 0) != 0) return false;
    size_t sp = f.find(' ', 4);
    // The line must end exactly eight digits after the second space. In "end 3 0a1b2c3d" that
    // space is at 5 and the size is 14, which is 5 + 9. A space at 4 would mean an empty count.
    if (sp == std::string::npos || sp == 4 || f.size() != sp + 9) return false;
    for (size_t i = 4; i < sp; ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    // Checked by hand because from_chars would also take uppercase hex digits, which
    // serialise_locked does not write.
    for (size_t i = sp + 1; i < f.size(); ++i)
        if (!((f[i] >= '0' && f[i] <= '9') || (f[i] >= 'a' && f[i] <= 'f'))) return false;
    auto r1 = std::from_chars(f.data() + 4, f.data() + sp, entries);
    auto r2 = std::from_chars(f.data() + sp + 1, f.data() + f.size(), crc, 16);
    return r1.ec == std::errc() && r2.ec == std::errc();
}

// The whole text must be a number within int's range, so "", "12x" and "+5" all fail. Leading
// zeros are accepted.
bool parse_int(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Parses a whole file; on any fault returns false with a reason and leaves
// `out` empty.
bool parse_file(const std::string& data, std::map<std::string, std::pair<char, std::string>>& out,
                std::string& why) {
    out.clear();
    // Clears the entries gathered so far, so a fault on a late line leaves nothing from the
    // earlier ones.
    auto fail = [&](std::string reason) {
        out.clear();
        why = std::move(reason);
        return false;
    };
    if (data.empty() || data.back() != '\n') return fail("does not end with a complete line");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t nl = data.find('\n', start);
        // The data is known to end with a line break, so this search always finds one.
        lines.push_back(data.substr(start, nl - start));
        start = nl + 1;
    }
    if (lines.size() < 2 || lines.front() != kHeader) return fail("has no valid header");
    const std::string& footer = lines.back();
    unsigned entries = 0;
    uint32_t crc = 0;
    if (!parse_footer(footer, entries, crc)) return fail("has no valid end line");
    // Everything before the end line, including the line break in front of it; the 1 is the end
    // line's own break. serialise_locked takes its checksum over the same bytes.
    std::string body = data.substr(0, data.size() - footer.size() - 1);
    if (crc32(body) != crc) return fail("fails its checksum");
    // The header and the end line are not entries, hence the 2.
    if (entries != lines.size() - 2) return fail("has the wrong number of entries");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& l = lines[i];
        // The shortest valid line is four characters, such as "s k=" for an empty text. Reported
        // line numbers count from 1, while i counts from 0.
        if (l.size() < 4 || l[1] != ' ') return fail("has a malformed line " + std::to_string(i + 1));
        char type = l[0];
        // The first '=' ends the key, so a value may hold more of them: "s a=b=c" is key "a" with
        // text "b=c".
        size_t eq = l.find('=', 2);
        if (eq == std::string::npos) return fail("has a line without '=' (" + std::to_string(i + 1) + ")");
        std::string key = l.substr(2, eq - 2), raw = l.substr(eq + 1), value;
        if (!valid_key(key)) return fail("has a bad key on line " + std::to_string(i + 1));
        int n = 0;
        if (type == 'b') {
            if (raw != "0" && raw != "1") return fail("has a bad boolean on line " + std::to_string(i + 1));
            value = raw;
        } else if (type == 'i') {
            if (!parse_int(raw, n)) return fail("has a bad number on line " + std::to_string(i + 1));
            value = raw;
        } else if (type == 's') {
            if (!unescape(raw, value)) return fail("has a bad escape on line " + std::to_string(i + 1));
        } else {
            return fail("has an unknown type on line " + std::to_string(i + 1));
        }
        if (!out.emplace(key, std::make_pair(type, value)).second)
            return fail("repeats the key " + key);
    }
    return true;
}

// write may take only part of the data, so the loop goes on from where it stopped, and retries
// when a signal interrupts it.
bool write_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Syncing the folder makes a changed directory entry durable; syncing the file alone does not
// cover its name.
bool fsync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A variable that is unset and one set to nothing look the same to the caller.
std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

Settings& Settings::instance() {
    static Settings s;
    return s;
}

// Unsaved changes are dropped with the values, so flush first to keep them. Nothing is read here;
// the next use loads from the new folder.
void Settings::set_folder(const std::string& path) {
    Settings& s = instance();
    std::lock_guard<std::mutex> lock(s.mu_);
    s.explicit_folder_ = path;
    s.resolved_folder_.clear();
    s.loaded_ = false;
    s.dirty_ = false;
    s.values_.clear();
}

// The answer is kept after the first call, so later changes to the environment have no effect
// until set_folder clears it. With no HOME either, the folder is relative to the working
// directory.
std::string Settings::folder_locked() {
    if (!resolved_folder_.empty()) return resolved_folder_;
    std::string f = explicit_folder_;
    if (f.empty()) f = env_or_empty("VELORIN_DATA_DIR");
    if (f.empty()) {
        // XDG says a relative XDG_DATA_HOME is to be ignored.
        std::string xdg = env_or_empty("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.front() == '/') f = xdg + "/velorin";
    }
    if (f.empty()) {
        std::string home = env_or_empty("HOME");
        f = home.empty() ? std::string(".velorin") : home + "/.local/share/velorin";
    }
    resolved_folder_ = f;
    return f;
}

std::string Settings::folder() {
    std::lock_guard<std::mutex> lock(mu_);
    return folder_locked();
}

std::string Settings::file_path() {
    std::lock_guard<std::mutex> lock(mu_);
    return folder_locked() + "/" + kFileName;
}

std::string Settings::temp_path() {
    std::lock_guard<std::mutex> lock(mu_);
    return last_temp_;
}

namespace {
// ".settings.txt.<pid>.XXXXXX": each flush its own file, so two games in one
// folder never write into each other's; the pid tells whose it was.
std::string temp_prefix() { return std::string(".") + Settings::kFileName + "."; }

// Temporary files left by a kill: this process's (none is in flight under
// the lock) and those of processes that are gone.
void remove_stale_temps(const std::string& dir) {
    std::error_code ec;
    const std::string prefix = temp_prefix();
    // The error_code forms keep a missing or unreadable folder from throwing; the loop just ends.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename();
        if (name.rfind(prefix, 0) != 0) continue;
        // The pid lies between the prefix and the next dot: ".settings.txt.1234.Ab12Cd" gives
        // 1234. A name that does not fit this shape is left alone.
        size_t dot = name.find('.', prefix.size());
        if (dot == std::string::npos) continue;
        pid_t pid = 0;
        auto r = std::from_chars(name.data() + prefix.size(), name.data() + dot, pid);
        // Zero and negative numbers must be kept from kill, which would take them as process
        // groups.
        if (r.ec != std::errc() || r.ptr != name.data() + dot || pid <= 0) continue;
        // Signal 0 sends nothing and only tests whether the process exists. A failure other than
        // ESRCH, such as lacking permission, means it may be running, so its file stays.
        if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) ::unlink(it->path().c_str());
    }
}
}  // namespace

void Settings::ensure_loaded_locked() {
    if (loaded_) return;
    // Set before the file is read, so a missing or faulty file is tried once and not again on
    // every access. The store then simply starts empty.
    loaded_ = true;
    dirty_ = false;
    values_.clear();
    const std::string path = folder_locked() + "/" + kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // first run
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        logf("settings: %s is unreadable or too large; starting with no settings", path.c_str());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logf("settings: cannot read %s; starting with no settings", path.c_str());
        return;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::map<std::string, std::pair<char, std::string>> parsed;
    std::string why;
    if (!parse_file(ss.str(), parsed, why)) {
        logf("settings: %s %s; starting with no settings", path.c_str(), why.c_str());
        return;
    }
    for (auto& [k, v] : parsed) values_[k] = Value{v.first, v.second};
}

// The pointer leads into values_, so it may be used only under the lock and before the map
// changes. The getters copy what they need before the lock is released.
const Settings::Value* Settings::find_locked(const std::string& key) {
    ensure_loaded_locked();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Settings::get_bool(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(mu_);
    const Value* v = find_locked(key);
    // The stored type must match: an 'i' entry holding 1 gives the fallback here, not true.
    return v && v->type == 'b' ? v->text == "1" : fallback;
}

int Settings::get_int(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(mu_);
    const Value* v = find_locked(key);
    int n = 0;
    // The condition is whether parse_int succeeded, not the number itself, so a stored 0 is
    // returned as 0.
    return v && v->type == 'i' && parse_int(v->text, n) ? n : fallback;
}

std::string Settings::get_string(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(mu_);
    const Value* v = find_locked(key);
    return v && v->type == 's' ? v->text : fallback;
}

bool Settings::has(const std::string& key) {
    std::lock_guard<std::mutex> lock(mu_);
    return find_locked(key) != nullptr;
}

// What the trace shows of a value: booleans as true or false, texts quoted.
static std::string traced_value(char type, const std::string& text) {
    if (type == 'b') return text == "1" ? "true" : "false";
    if (type == 's') return trace_field(text);
    return text;
}

bool Settings::set_locked(const std::string& key, char type, std::string text) {
    if (!valid_key(key)) {
        // Escaped because the refused key may hold a line break, which would split the log line.
        logf("settings: refusing the malformed key \"%s\"", escape(key).c_str());
        return false;
    }
    // Traced before the comparison below, so a write that changes nothing still shows.
    if (trace_enabled()) trace("settings " + key + "=" + traced_value(type, text));
    // Must come before the store: loading clears values_, so a later first load would wipe out the
    // new value.
    ensure_loaded_locked();
    Value v{type, std::move(text)};
    auto it = values_.find(key);
    // An equal type and text leaves dirty_ as it was, so repeating a value causes no disk write. A
    // new type with the same text counts as a change.
    if (it != values_.end() && it->second == v) return true;
    values_[key] = std::move(v);
    dirty_ = true;
    return true;
}

bool Settings::set_bool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mu_);
    return set_locked(key, 'b', value ? "1" : "0");
}

bool Settings::set_int(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mu_);
    return set_locked(key, 'i', std::to_string(value));
}

bool Settings::set_string(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mu_);
    return set_locked(key, 's', value);
}

// Returns copies in key order, which stay valid after the lock is released.
std::vector<Settings::Entry> Settings::entries() {
    std::lock_guard<std::mutex> lock(mu_);
    ensure_loaded_locked();
    std::vector<Entry> out;
    for (auto& [k, v] : values_) out.push_back({v.type, k, v.text});
    return out;
}

bool Settings::set_entry(const Entry& e) {
    int n = 0;
    // These are the checks parse_file makes on each type. A value that failed them would make the
    // whole file be refused on the next load.
    bool ok = (e.type == 'b' && (e.text == "0" || e.text == "1")) || (e.type == 'i' && parse_int(e.text, n)) ||
              e.type == 's';
    if (!ok) return false;
    std::lock_guard<std::mutex> lock(mu_);
    return set_locked(e.key, e.type, e.text);
}

void Settings::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mu_);
    // This key has not been through valid_key, so it is escaped before it enters the trace.
    if (trace_enabled()) trace("settings remove " + escape(key));
    ensure_loaded_locked();
    if (values_.erase(key)) dirty_ = true;
}

void Settings::clear() {
    std::lock_guard<std::mutex> lock(mu_);
    if (trace_enabled()) trace("settings clear");
    // Without loading first, the map could look empty while the file holds entries; dirty_ would
    // stay false and flush would leave them on disk.
    ensure_loaded_locked();
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

// Unsaved changes are lost, since loading clears both the values and dirty_.
void Settings::reload() {
    std::lock_guard<std::mutex> lock(mu_);
    loaded_ = false;
    ensure_loaded_locked();
}

// The map keeps its keys sorted, so equal settings give identical bytes whatever order they were
// set in.
std::string Settings::serialise_locked() const {
    std::string body = std::string(kHeader) + "\n";
    for (auto& [k, v] : values_) {
        body += v.type;
        body += ' ';
        body += k;
        body += '=';
        body += v.type == 's' ? escape(v.text) : v.text;
        body += '\n';
    }
    char footer[64];
    // The checksum is taken before the end line is added. %08x keeps leading zeros, as in "end 2
    // 0000beef", because parse_footer demands eight digits.
    std::snprintf(footer, sizeof footer, "end %zu %08x\n", values_.size(), unsigned(crc32(body)));
    return body + footer;
}

bool Settings::write_temp_locked(const std::string& dir, std::string& tmp) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        logf("settings: cannot create the folder %s: %s", dir.c_str(), ec.message().c_str());
        return false;
    }
    // Run before the new file is made, since it deletes every temporary file bearing this
    // process's pid.
    remove_stale_temps(dir);
    std::string name = dir + "/" + temp_prefix() + std::to_string(::getpid()) + ".XXXXXX";
    // mkostemp replaces the XXXXXX in place, so from here `name` is the real path. It makes the
    // file readable and writable by its owner only, and the rename carries that mode over.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        logf("settings: cannot write in %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    tmp = last_temp_ = name;
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on an incomplete file.
    bool ok = write_all(fd, serialise_locked()) && ::fsync(fd) == 0;
    int err = errno;
    // close comes first in the expression so that it runs even after a failed write, and its own
    // failure counts too.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        logf("settings: writing %s failed: %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
    }
    return ok;
}

bool Settings::flush() {
    // Makes an oversized write come back to write_all as an error, so it ends as a failed flush.
    fail_writes_past_size_limit();
    std::lock_guard<std::mutex> lock(mu_);
    bool ok = flush_locked();
    if (trace_enabled()) trace(ok ? "settings flush" : "settings flush failed");
    return ok;
}

bool Settings::flush_locked() {
    ensure_loaded_locked();
    // With nothing changed no file is written, so a first run that sets nothing creates neither
    // file nor folder.
    if (!dirty_) return true;
    const std::string dir = folder_locked();
    const std::string path = dir + "/" + kFileName;
    std::string tmp;
    if (!write_temp_locked(dir, tmp)) return false;
    // Both names are in one folder, hence on one file system, which rename needs in order to swap
    // them in a single step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        logf("settings: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    if (!fsync_dir(dir)) logf("settings: cannot sync the folder %s", dir.c_str());
    // Cleared only once the new file is in place, so the failures above leave the changes pending
    // for the next flush.
    dirty_ = false;
    return true;
}

// Writes even when nothing has changed, and leaves dirty_ alone so a later flush still has its
// work to do. The next temporary write in this folder removes the leftover file.
bool Settings::write_temp_and_stop_for_test() {
    std::lock_guard<std::mutex> lock(mu_);
    ensure_loaded_locked();
    std::string tmp;
    return write_temp_locked(folder_locked(), tmp);
}

}  // namespace vl
