// UiLocator: name lookups over the interface.
#include "app/UiLocator.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace UiLocator {
namespace {

engine::Node* FindIn(engine::Node* node, std::string_view name, bool activeOnly) {
    if (node->Name() == name && (!activeOnly || node->ActiveInHierarchy())) return node;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (engine::Node* found = FindIn(node->Child(i), name, activeOnly)) return found;
    return nullptr;
}

}  // namespace

engine::Node* Find(engine::World& world, std::string_view name) {
    for (bool activeOnly : {true, false})
        for (int i = 0; i < world.RootCount(); ++i)
            if (engine::Node* n = FindIn(world.Root(i), name, activeOnly)) return n;
    return nullptr;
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
