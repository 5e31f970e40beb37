/*
 * Turns manifest text into a flat list of entries and gives typed access to their properties. Each
 * line is split into tokens, checked against its kind, and then expanded into one entry per
 * combination of its name ranges. A bad line adds a message with its line number to the error list
 * and parsing goes on, so a caller has to look at the errors as well as the entries. The accessors
 * convert property text to numbers only when asked, so malformed numbers are not reported while
 * parsing.
 */
#include "manifest.hpp"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace velorin::assetgen {

std::string Entry::str(const std::string& k, const std::string& def) const {
    auto it = props.find(k);
    return it == props.end() ? def : it->second;
}

// The default covers a missing key and an empty value. Text that is present but not numeric yields
// 0 instead, because strtod returns 0 when it can convert nothing.
double Entry::num(const std::string& k, double def) const {
    auto it = props.find(k);
    if (it == props.end() || it->second.empty()) return def;
    return std::strtod(it->second.c_str(), nullptr);
}

// Empty fields are dropped rather than read as 0, so later values move forward: "1,,3" gives {1,
// 3}. A missing key gives an empty list.
std::vector<double> Entry::nums(const std::string& k) const {
    std::vector<double> out;
    std::string s = str(k);
    std::stringstream ss(s);
    std::string tok;
    while (std::getline(ss, tok, ',')) {
        if (!tok.empty()) out.push_back(std::strtod(tok.c_str(), nullptr));
    }
    return out;
}

// Only the first range counts as the series. A name with {1..12}_{1..3} has a count of 12, and its
// three files per first value share one series position.
int Entry::series_count() const {
    if (ranges.empty()) return 1;
    return ranges[0].second - ranges[0].first + 1;
}

int Entry::series_pos() const {
    if (ranges.empty()) return 0;
    return idx[0] - ranges[0].first;
}

// Dividing by the count rather than count - 1 keeps the result below 1, so a cyclic series does
// not repeat its first picture. For {1..8}, value 3 gives (3 - 1) / 8 = 0.25.
double Entry::phase() const {
    int n = series_count();
    return n <= 1 ? 0.0 : double(series_pos()) / n;
}

// The pointer refers into the entries vector, so adding entries may invalidate it. With duplicate
// names the earliest entry is returned.
const Entry* Manifest::find(const std::string& name) const {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

namespace {

std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // any remembers that a quote was opened in this token, which lets "" produce an empty token
    // instead of vanishing.
    bool quoted = false, any = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            // Quotes may open in the middle of a token and are themselves dropped: text="a b"
            // becomes the single token text=a b.
            quoted = true;
            any = true;
        } else if (c == '#' && cur.empty() && !any) {
            break;  // a comment starts a token; '#' inside a value (color=#ff0000) is kept
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any || !cur.empty()) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.empty()) out.push_back(cur);
    return out;
}

std::string substitute(std::string v, const std::vector<int>& idx) {
    const char* keys[] = {"{i}", "{j}"};
    for (size_t k = 0; k < 2; ++k) {
        // A placeholder without a matching range is replaced by nothing, so {j} disappears on a
        // line with a single range.
        std::string val = k < idx.size() ? std::to_string(idx[k]) : "";
        size_t p;
        while ((p = v.find(keys[k])) != std::string::npos) v.replace(p, 3, val);
    }
    return v;
}

}  // namespace

Manifest parse_manifest(const std::string& text) {
    Manifest m;
    std::stringstream in(text);
    std::string line;
    int lineno = 0;
    const std::regex range_re(R"(\{(-?\d+)\.\.(-?\d+)\})");
    while (std::getline(in, line)) {
        ++lineno;
        auto tok = tokenize(line);
        if (tok.empty()) continue;
        auto fail = [&](const std::string& why) {
            m.errors.push_back("line " + std::to_string(lineno) + ": " + why);
        };
        Entry base;
        base.kind = tok[0];
        base.line = lineno;
        // next is the index of the first key=value token; kinds with positional fields move it
        // past them.
        size_t next = 2;
        if (tok.size() < 2) { fail("missing file name"); continue; }
        base.pattern = tok[1];
        if (base.kind == "png") {
            if (tok.size() < 4) { fail("png needs NAME WxH SHAPE"); continue; }
            auto x = tok[2].find('x');
            if (x == std::string::npos) { fail("bad size " + tok[2]); continue; }
            base.w = std::atoi(tok[2].substr(0, x).c_str());
            base.h = std::atoi(tok[2].substr(x + 1).c_str());
            if (base.w <= 0 || base.h <= 0 || base.w > 4096 || base.h > 4096) { fail("bad size " + tok[2]); continue; }
            base.shape = tok[3];
            next = 4;
        } else if (base.kind == "mp3") {
            if (tok.size() < 3) { fail("mp3 needs NAME RECIPE"); continue; }
            base.shape = tok[2];
            next = 3;
        } else if (base.kind != "plist" && base.kind != "font") {
            fail("unknown kind " + base.kind);
            continue;
        }
        std::map<std::string, std::string> raw;
        bool ok = true;
        for (size_t k = next; k < tok.size(); ++k) {
            // Splitting at the first '=' lets the value contain further ones. When a key is
            // repeated, the last value wins.
            auto eq = tok[k].find('=');
            if (eq == std::string::npos) { fail("expected key=value: " + tok[k]); ok = false; break; }
            raw[tok[k].substr(0, eq)] = tok[k].substr(eq + 1);
        }
        if (!ok) continue;
        // Ranges in the name.
        std::vector<std::pair<int, int>> ranges;
        for (auto it = std::sregex_iterator(base.pattern.begin(), base.pattern.end(), range_re);
             it != std::sregex_iterator(); ++it) {
            int a = std::stoi((*it)[1]), b = std::stoi((*it)[2]);
            if (b < a) { fail("empty range"); ok = false; }
            ranges.push_back({a, b});
        }
        if (!ok) continue;
        base.ranges = ranges;
        std::vector<int> idx(ranges.size());
        for (size_t k = 0; k < ranges.size(); ++k) idx[k] = ranges[k].first;
        // Counts through the ranges like an odometer: {1..2}_{1..3} gives 1_1, 1_2, 1_3, 2_1, 2_2,
        // 2_3. A name without ranges passes through exactly once, since k then starts at -1.
        while (true) {
            Entry e = base;
            e.idx = idx;
            std::string name;
            size_t r = 0, pos = 0;
            for (auto it = std::sregex_iterator(base.pattern.begin(), base.pattern.end(), range_re);
                 it != std::sregex_iterator(); ++it, ++r) {
                // Copies the literal text between the previous range and this one; pos then skips
                // the range's own characters.
                name += base.pattern.substr(pos, it->position() - pos);
                name += std::to_string(idx[r]);
                pos = it->position() + it->length();
            }
            name += base.pattern.substr(pos);
            e.name = name;
            // Substitution starts from raw for each entry, so the placeholders are still there for
            // the next combination.
            for (auto& [k, v] : raw) e.props[k] = substitute(v, idx);
            // A duplicate is reported but still added to the entries.
            if (m.find(e.name)) fail("duplicate file " + e.name);
            m.entries.push_back(std::move(e));
            // Next combination (last range fastest).
            int k = int(ranges.size()) - 1;
            // Ranges at their last value wrap to their first and carry to the left. When the carry
            // runs off the front, all combinations are done.
            while (k >= 0 && idx[k] == ranges[k].second) { idx[k] = ranges[k].first; --k; }
            if (k < 0) break;
            ++idx[k];
        }
    }
    return m;
}

// An unreadable file comes back as an empty manifest with one error, the same channel that parse
// errors use.
Manifest read_manifest(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        Manifest m;
        m.errors.push_back("cannot read " + path);
        return m;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse_manifest(ss.str());
}

}  // namespace velorin::assetgen
