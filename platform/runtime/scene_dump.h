#pragma once
#include <functional>
#include <string>

namespace vl {

class Node;
class Scene;

// The running scene graph as JSON, for scripts and people checking a build.
std::string dump_running_scene_json();
std::string dump_node_json(const Node* n);
// The class of the running scene's main layer (its first child), or of the
// scene itself when it has none. During a transition, the incoming scene's.
std::string running_scene_name();
// The game registers a function that writes its shared globals as a JSON object.
void set_globals_dumper(std::function<std::string()> fn);
// JSON string literal with escapes.
std::string json_quote(const std::string& s);

}  // namespace vl
