/*
 * Turns XML property-list text into a tree of PlistValue by walking a tinyxml2 document.
 * plist_read_file loads the whole file and passes it to plist_parse, which checks the outer
 * elements and then descends through parse_dict and parse_value, which call each other. The first
 * fault ends the walk, and its message gains the enclosing keys on the way back up. The finished
 * tree holds copies of the text, so it outlives the XML document.
 */
#include "platform/services/plist.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>
#include <fstream>

namespace vl {

namespace {

using tinyxml2::XMLElement;

// Far deeper than any particle file; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;
// Particle files with an embedded picture are a few hundred KB at most.
constexpr std::streamoff kMaxFileBytes = 32 << 20;

// Returns a view into the caller's buffer, so that buffer must outlive the result. Blank text
// gives an empty view.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// All text directly inside the element (entities decoded, CDATA included).
std::string element_text(const XMLElement* e) {
    std::string out;
    // A comment or CDATA section splits the text into several nodes, so "ab<!-- x -->cd" is joined
    // to "abcd". Child elements are skipped, not descended into.
    for (auto* n = e->FirstChild(); n; n = n->NextSibling())
        if (auto* t = n->ToText()) out += t->Value();
    return out;
}

// Locale-independent, and the whole text must be the number.
bool parse_number(std::string_view s, bool integer, double& out) {
    s = trim(s);
    // from_chars takes no leading plus sign, so one is dropped here: " +12 " is read as "12".
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // An integer must fit a long long and have no fraction: "1.5" stops at the point and fails. As
    // a double, the result is exact up to 2^53.
    if (integer) {
        long long v = 0;
        auto r = std::from_chars(s.data(), end, v);
        if (r.ec != std::errc() || r.ptr != end) return false;
        out = double(v);
        return true;
    }
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool parse_value(const XMLElement* e, int depth, PlistValue& out, std::string& err);

bool parse_dict(const XMLElement* e, int depth, PlistValue& out, std::string& err) {
    out.type = PlistValue::Type::Dict;
    for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) {
            err = std::string("expected <key> in <dict>, found <") + k->Name() + ">";
            return false;
        }
        std::string key = element_text(k);
        // A dict is a flat run of key, value, key, value. Two keys in a row mean that the first
        // has no value.
        const XMLElement* v = k->NextSiblingElement();
        if (!v || std::strcmp(v->Name(), "key") == 0) {
            err = "key '" + key + "' has no value";
            return false;
        }
        PlistValue val;
        if (!parse_value(v, depth + 1, val, err)) {
            // Each level adds its key, so a fault in b inside a reads "key 'a': key 'b': ...".
            err = "key '" + key + "': " + err;
            return false;
        }
        // Key and value are added together, and only after the value has parsed, so keys[i] and
        // items[i] stay matched.
        out.keys.push_back(std::move(key));
        out.items.push_back(std::move(val));
        // Steps onto the value, and the loop's own step then reaches the next key. Without this
        // the value would be checked as a key.
        k = v;
    }
    return true;
}

bool parse_value(const XMLElement* e, int depth, PlistValue& out, std::string& err) {
    // The root dict is depth 1 and its values are depth 2, so a value at depth 64 is read and one
    // at 65 is refused.
    if (depth > kMaxDepth) {
        err = "nesting too deep";
        return false;
    }
    const char* name = e->Name();
    if (!std::strcmp(name, "dict")) return parse_dict(e, depth, out, err);
    if (!std::strcmp(name, "array")) {
        out.type = PlistValue::Type::Array;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            PlistValue item;
            if (!parse_value(c, depth + 1, item, err)) return false;
            out.items.push_back(std::move(item));
        }
        return true;
    }
    if (!std::strcmp(name, "real") || !std::strcmp(name, "integer")) {
        out.type = PlistValue::Type::Number;
        std::string t = element_text(e);
        // The first letter tells the two names apart: 'i' asks for whole-number parsing.
        if (!parse_number(t, name[0] == 'i', out.number)) {
            err = std::string("not a number in <") + name + ">: '" + t + "'";
            return false;
        }
        return true;
    }
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
        out.type = PlistValue::Type::Bool;
        out.flag = name[0] == 't';
        return true;
    }
    if (!std::strcmp(name, "string") || !std::strcmp(name, "data") || !std::strcmp(name, "date")) {
        out.type = PlistValue::Type::String;
        out.text = element_text(e);
        return true;
    }
    err = std::string("unknown element <") + name + ">";
    return false;
}

}  // namespace

// The pointer leads into items, so it is good only while this value lives and items is unchanged.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (type != Type::Dict) return nullptr;
    // Later duplicates win, as a writer that appends would intend.
    for (size_t i = keys.size(); i-- > 0;)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

// A value of another type gives `def` just as a missing key does; the string "3" is not converted.
double PlistValue::number_or(std::string_view key, double def) const {
    const PlistValue* v = find(key);
    if (!v) return def;
    if (v->type == Type::Number) return v->number;
    if (v->type == Type::Bool) return v->flag ? 1.0 : 0.0;
    return def;
}

std::string PlistValue::string_or(std::string_view key, const std::string& def) const {
    const PlistValue* v = find(key);
    return v && v->type == Type::String ? v->text : def;
}

PlistLoad plist_parse(std::string_view xml) {
    PlistLoad r;
    try {
        tinyxml2::XMLDocument doc;
        if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
            r.error = std::string("malformed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "?");
            return r;
        }
        const XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "plist") != 0) {
            r.error = std::string("root is <") + (root ? root->Name() : "") + ">, not <plist>";
            return r;
        }
        const XMLElement* d = root->FirstChildElement();
        if (!d || std::strcmp(d->Name(), "dict") != 0 || d->NextSiblingElement()) {
            r.error = "<plist> must hold exactly one <dict>";
            return r;
        }
        PlistValue v;
        // The tree is built in a local value, so a fault leaves r.dict empty and no half-read tree
        // gets out.
        if (!parse_dict(d, 1, v, r.error)) return r;
        r.dict = std::move(v);
    } catch (const std::exception& e) {
        r.dict.reset();
        r.error = std::string("plist read failed: ") + e.what();
    }
    return r;
}

PlistLoad plist_read_file(const std::string& path) {
    PlistLoad r;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            r.error = "cannot open " + path;
            return r;
        }
        in.seekg(0, std::ios::end);
        std::streamoff n = in.tellg();
        // tellg gives -1 on failure. The size is checked before the buffer is allocated, so an
        // oversized file costs no memory.
        if (n < 0 || n > kMaxFileBytes) {
            r.error = "unreadable or oversized file " + path;
            return r;
        }
        in.seekg(0);
        std::string text(size_t(n), '\0');
        // Reading fewer than n bytes counts as a failure, which catches a file that shrank after
        // it was measured.
        if (!in.read(text.data(), n)) {
            r.error = "read error on " + path;
            return r;
        }
        r = plist_parse(text);
        if (!r) r.error = path + ": " + r.error;
    } catch (const std::exception& e) {
        r.dict.reset();
        r.error = path + ": " + e.what();
    }
    return r;
}

}  // namespace vl
