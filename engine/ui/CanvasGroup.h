// CanvasGroup: fades and locks a whole subtree of the interface at once — alpha multiplies every
// graphic below it, interactable switches its buttons off, blocksPointer makes it transparent to
// pointers. Nested groups combine unless one ignores its parents. Panels fade with it.
#pragma once

#include "engine/Component.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a);  // kept within 0 to 1
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksPointer() const { return blocksPointer_; }
    void SetBlocksPointer(bool v) { blocksPointer_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // What the groups above and on a node allow (enabled groups only, up to the first that
    // ignores its parents).
    static bool AllowsInteraction(const Node* node);
    static bool AllowsPointer(const Node* node);
    static float CombinedAlpha(const Node* node);

    std::string TypeName() const override { return "CanvasGroup"; }
    void Describe(nlohmann::json& out) const override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksPointer_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
