// UiLocator: name lookups over the interface.
#include "app/UiLocator.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace UiLocator {
namespace {

// Searches the node tree depth first by exact name, and builds the centre and pressable queries on
// that one search. A shown node is preferred, but a hidden one can still be returned, so callers
// that need a visible node must check for it.
engine::Node* FindIn(engine::Node* node, std::string_view name, bool activeOnly) {
    if (node->Name() == name && (!activeOnly || node->ActiveInHierarchy())) return node;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (engine::Node* found = FindIn(node->Child(i), name, activeOnly)) return found;
    return nullptr;
}

// The bot asks for the same few names every frame. The interface's names are unique, so a node
// found once stays the answer while it lives and keeps its name: it is remembered, not searched for
// again through the whole scene.
struct Remembered {
    std::string name;
    engine::World* world = nullptr;
    engine::Ref<engine::Node> node;
};
constexpr std::size_t kRemembered = 32;
std::vector<Remembered>& Memory() {
    static std::vector<Remembered> memory;
    return memory;
}

engine::Node* Search(engine::World& world, std::string_view name) {
    for (bool activeOnly : {true, false})
        for (int i = 0; i < world.RootCount(); ++i)
            if (engine::Node* n = FindIn(world.Root(i), name, activeOnly)) return n;
    return nullptr;
}

}  // namespace

engine::Node* Find(engine::World& world, std::string_view name) {
    std::vector<Remembered>& memory = Memory();
    Remembered* slot = nullptr;
    for (Remembered& r : memory)
        if (r.world == &world && r.name == name) {
            engine::Node* n = r.node.Get();
            if (n && !n->IsDestroyed() && n->Name() == name) return n;
            slot = &r;
            break;
        }
    engine::Node* found = Search(world, name);
    if (!found) return nullptr;
    if (!slot) {
        if (memory.size() == kRemembered) memory.erase(memory.begin());
        slot = &memory.emplace_back();
        slot->name = std::string(name);
        slot->world = &world;
    }
    slot->node = found;
    return found;
}

std::optional<glm::vec2> Centre(engine::World& world, std::string_view name) {
    engine::Node* node = Find(world, name);
    if (!node) return std::nullopt;
    auto* rect = node->GetComponent<engine::UiRect>();
    if (!rect) return std::nullopt;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    glm::vec3 c = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    return glm::vec2(c.x, c.y);
}

bool Pressable(engine::World& world, std::string_view name) {
    engine::Node* node = Find(world, name);
    if (!node || !node->ActiveInHierarchy()) return false;
    auto* button = node->GetComponent<engine::Button>();
    return !button || button->IsInteractable();
}

}  // namespace UiLocator
