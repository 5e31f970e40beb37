/*
 * Turns the node tree into JSON text by walking it depth first, appending each node to one string.
 * The whole-scene dump wraps that tree with director state and with the text of a globals function
 * the game may have registered. That function sits in a file-wide variable, so it stays in force
 * for later dumps until it is replaced.
 */
#include "platform/runtime/scene_dump.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/director.h"
#include "platform/runtime/transition.h"
#include "platform/scene/scene.h"

namespace vl {

namespace {
std::function<std::string()> g_globals;

// JSON has no NaN or infinity, so those become null. Six significant digits are kept: 1234567
// comes out as 1.23457e+06.
std::string num(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Needs a non-null node; dump_node_json checks the root before calling. Each child's object is
// written whole before the next sibling's.
void write_node(std::string& out, const Node* n) {
    Rect box = n->world_bounding_box();
    out += "{\"kind\":" + json_quote(n->kind());
    out += ",\"class\":" + json_quote(n->class_name());
    out += ",\"picture\":" + json_quote(n->picture());
    std::string text = n->text();
    // The key is left out when there is no text, so a reader must take a missing "text" as empty.
    if (!text.empty()) out += ",\"text\":" + json_quote(text);
    out += ",\"name\":" + json_quote(n->name());
    out += ",\"tag\":" + std::to_string(n->tag());
    out += ",\"position\":[" + num(n->position().x) + "," + num(n->position().y) + "]";
    out += ",\"box\":[" + num(box.origin.x) + "," + num(box.origin.y) + "," + num(box.size.width) +
           "," + num(box.size.height) + "]";
    out += ",\"scale\":[" + num(n->scale_x()) + "," + num(n->scale_y()) + "]";
    out += ",\"rotation\":" + num(n->rotation());
    out += ",\"opacity\":" + std::to_string(n->opacity());
    out += std::string(",\"visible\":") + (n->visible() ? "true" : "false");
    out += ",\"z\":" + std::to_string(n->local_z_order());
    out += ",\"actions\":" + std::to_string(n->number_of_running_actions());
    out += ",\"children\":[";
    bool first = true;
    // In draw order: a dump must not depend on whether a frame was drawn.
    for (const Node* c : n->children_in_draw_order()) {
        if (!first) out += ",";
        first = false;
        write_node(out, c);
    }
    out += "]}";
}
}  // namespace

std::string json_quote(const std::string& s) {
    std::string o = "\"";
    // Read as unsigned, so UTF-8 bytes of 0x80 and above pass through unchanged; as signed values
    // they would count as below 0x20 and be escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\t': o += "\\t"; break;
            case '\r': o += "\\r"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    o += buf;
                } else {
                    o += char(c);
                }
        }
    }
    return o + "\"";
}

void set_globals_dumper(std::function<std::string()> fn) { g_globals = std::move(fn); }

std::string running_scene_name() {
    Scene* s = Director::instance().shown_scene();
    if (!s) return "";
    for (const Node* c : s->children())
        if (c) return c->class_name();
    return s->class_name();
}

std::string dump_node_json(const Node* n) {
    std::string out;
    if (n) write_node(out, n);
    else out = "null";
    return out;
}

std::string dump_running_scene_json() {
    auto& d = Director::instance();
    std::string out = "{\"scene\":" + json_quote(running_scene_name());
    out += ",\"time\":" + num(d.time());
    out += std::string(",\"input\":") + (d.events().enabled() ? "true" : "false");
    out += std::string(",\"transition\":") + (d.in_transition() ? "true" : "false");
    // The function's text goes in unquoted and unchecked, so it must be one valid JSON value or
    // the whole dump fails to parse.
    out += ",\"globals\":" + (g_globals ? g_globals() : std::string("{}"));
    // With no scene shown this writes null, and "scene" above is an empty string.
    out += ",\"root\":" + dump_node_json(Director::instance().shown_scene());
    out += "}";
    return out;
}

}  // namespace vl
