// CanvasGroup: combined alpha, interaction and pointer flags of a subtree.
#include "engine/ui/CanvasGroup.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Walks from a node up through its ancestors and hands each enabled CanvasGroup to a callback,
// which the three static queries use to combine flags or alpha. The walk ends when the callback
// returns false or after a group that ignores its parents.
template <class F>
void ForEachGroup(const Node* node, F&& f) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (int i = 0; i < n->ComponentCount(); ++i) {
            auto* g = dynamic_cast<const CanvasGroup*>(n->ComponentAt(i));
            if (!g || !g->Enabled() || g->IsDestroyed()) continue;
            if (!f(*g) || g->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

// NaN is replaced first because clamp would let it through.
void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const Node* node) {
    bool allowed = true;
    // The assigned flag is also the return value, so the first group that forbids interaction ends
    // the walk with false.
    ForEachGroup(node, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsPointer(const Node* node) {
    bool allowed = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { return allowed = g.BlocksPointer(); });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const Node* node) {
    float alpha = 1.0f;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

void CanvasGroup::Describe(nlohmann::json& out) const {
    out["alpha"] = alpha_;
    out["interactable"] = interactable_;
    out["blocksPointer"] = blocksPointer_;
}

}  // namespace engine
