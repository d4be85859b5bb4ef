// SceneDump: depth-first walk of every root, survivors included.
#include "app/SceneDump.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace {

// Turns the live node tree into one flat JSON array, then wraps it with the frame number and game
// time and writes it as text. Each root is walked recursively, and every node appends itself
// before its children, so a parent comes ahead of its descendants and the path field carries the
// hierarchy.
void DumpNode(const engine::Node* node, nlohmann::json& nodes) {
    nlohmann::json n;
    n["path"] = node->Path();
    n["name"] = node->Name();
    n["active"] = node->ActiveSelf();
    n["activeInHierarchy"] = node->ActiveInHierarchy();
    glm::vec3 p = node->Position();
    n["position"] = {p.x, p.y, p.z};
    nlohmann::json components = nlohmann::json::array();
    for (int i = 0; i < node->ComponentCount(); ++i) {
        const engine::Component* c = node->ComponentAt(i);
        // A component already marked destroyed can still be in the node's list, so it is left out.
        if (c->IsDestroyed()) continue;
        nlohmann::json entry;
        entry["type"] = c->TypeName();
        c->Describe(entry);
        components.push_back(std::move(entry));
    }
    n["components"] = std::move(components);
    nodes.push_back(std::move(n));
    for (int i = 0; i < node->ChildCount(); ++i) DumpNode(node->Child(i), nodes);
}

}  // namespace

nlohmann::json DumpScene(engine::World& world) {
    nlohmann::json nodes = nlohmann::json::array();
    for (int i = 0; i < world.RootCount(); ++i) DumpNode(world.Root(i), nodes);
    // The JSON library reads this list of string-first pairs as an object, not an array.
    return {{"frame", world.Clock().FrameCount()}, {"time", world.Clock().Time()}, {"nodes", std::move(nodes)}};
}

bool WriteSceneDump(engine::World& world, const std::string& path) {
    if (!engine::Files::WriteText(path, DumpScene(world).dump(1) + "\n")) {
        engine::Log::Error("[DUMP] Cannot write the scene dump to '" + path + "'.");
        return false;
    }
    return true;
}
