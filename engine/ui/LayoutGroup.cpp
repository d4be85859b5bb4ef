// LayoutGroup: the row and column arithmetic.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Places a node's children along a main axis and aligns them across it. Collect picks the children
// that take part, Sizes works out minimum, preferred and flexible size for one child on one axis,
// and ApplyLayout turns those into insets and sizes on each child's UiRect. PreferredSize runs the
// same two helpers but moves nothing. Both axes share one code path, with index 0 for width and 1
// for height.
constexpr int kMaxChildren = 256;  // children past this are left where they are

// A disabled or destroyed element counts as none, so its sizes and its IgnoreLayout flag stop
// applying.
const LayoutElement* ElementOf(const UiRect& r) {
    const LayoutElement* e = r.UiParts().element;
    return e && e->Enabled() && !e->IsDestroyed() ? e : nullptr;
}

// The children the group places, in child order.
int Collect(const Node* node, std::array<UiRect*, kMaxChildren>& out) {
    int n = 0;
    for (int i = 0; i < node->ChildCount() && n < kMaxChildren; ++i) {
        Node* child = node->Child(i);
        // Skipped children take no slot and add no spacing, so the remaining ones close up.
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        UiRect* r = UiRect::Of(child);
        if (!r) continue;
        if (const LayoutElement* e = ElementOf(*r); e && e->IgnoreLayout()) continue;
        out[n++] = r;
    }
    return n;
}

}  // namespace

// Only a controlled axis reads the LayoutElement and the graphic; otherwise minimum and preferred
// are both the child's current size. A nested layout group is not asked for its PreferredSize
// here.
LayoutGroup::ChildSizes LayoutGroup::Sizes(const UiRect& child, glm::vec2 parentSize, int axis, bool control,
                                           bool expand) const {
    ChildSizes s;
    const glm::vec2 current = child.SizeIn(parentSize);
    if (control) {
        const LayoutElement* e = ElementOf(child);
        float preferred = -1.0f;
        if (e) preferred = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
        // The first live graphic decides, even if it answers negative (no preference); the child's
        // current size is then the fallback.
        if (preferred < 0.0f)
            for (const Graphic* g : child.UiParts().graphics)
                if (g->Enabled() && !g->IsDestroyed()) {
                    preferred = g->PreferredSize()[axis];
                    break;
                }
        if (preferred < 0.0f) preferred = current[axis];
        s.min = e ? std::max(0.0f, axis == 0 ? e->MinWidth() : e->MinHeight()) : 0.0f;
        // Keeps preferred at or above min, which the shrink step and the cross-axis clamp in
        // ApplyLayout rely on.
        s.preferred = std::max(preferred, s.min);
        s.flexible = e ? std::max(0.0f, axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight()) : 0.0f;
    } else {
        s.min = s.preferred = current[axis];
    }
    // Raises the share to at least 1, so children without a flexible size split the space equally
    // while a larger value keeps its weight.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LayoutGroup::ApplyLayout() {
    const Node* node = GetNode();
    const UiRect* own = node ? UiRect::Of(node) : nullptr;
    if (!own) return;
    std::array<UiRect*, kMaxChildren> children;
    const int n = Collect(node, children);
    if (n == 0) return;

    const engine::Rect ownRect = own->Rect();
    const glm::vec2 size = ownRect.Size();
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const bool controlMain = main == 0 ? controlWidth_ : controlHeight_;
    const bool controlCross = cross == 0 ? controlWidth_ : controlHeight_;
    const bool expandMain = main == 0 ? expandWidth_ : expandHeight_;
    const bool expandCross = cross == 0 ? expandWidth_ : expandHeight_;
    const float padMainStart = main == 0 ? padding_.left : padding_.top;
    const float padCrossStart = cross == 0 ? padding_.left : padding_.top;
    const float innerMain = size[main] - (main == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float innerCross = size[cross] - (cross == 0 ? padding_.Horizontal() : padding_.Vertical());
    // Alignment as a fraction of free space from the start edge (left, or top).
    const glm::vec2 f = AnchorFractions(childAlignment_);
    // Fractions count upwards but a column is placed from the top, so the vertical one is
    // inverted.
    const float alignMain = main == 0 ? f.x : 1.0f - f.y;
    const float alignCross = cross == 0 ? f.x : 1.0f - f.y;

    std::array<ChildSizes, kMaxChildren> sizes;
    float totalMin = spacing_ * (n - 1), totalPreferred = totalMin, totalFlexible = 0.0f;
    for (int i = 0; i < n; ++i) {
        sizes[i] = Sizes(*children[i], size, main, controlMain, expandMain);
        totalMin += sizes[i].min;
        totalPreferred += sizes[i].preferred;
        totalFlexible += sizes[i].flexible;
    }
    // Room left beyond the preferred sizes. It is zero whenever the row has to shrink, so shares
    // and shrinking never mix.
    const float extra = std::max(0.0f, innerMain - totalPreferred);
    float shrink = 1.0f;  // between min (0) and preferred (1) when the row does not fit
    // With two children of min 20 and preferred 100, spacing 10 and 130 available, the totals are
    // 50 and 210, shrink is 80 / 160 = 0.5 and each child gets 60.
    if (controlMain && innerMain < totalPreferred)
        shrink = totalPreferred > totalMin
                     ? std::clamp((innerMain - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
                     : 0.0f;

    std::array<float, kMaxChildren> childSize, slot;
    float used = spacing_ * (n - 1);
    for (int i = 0; i < n; ++i) {
        // With 200 available, spacing 10, preferred sizes 60 and 70 and flexible 1 and 2, extra is
        // 60 and the shares are 20 and 40, giving slots of 80 and 110.
        const float share = totalFlexible > 0.0f ? extra * sizes[i].flexible / totalFlexible : 0.0f;
        if (controlMain) {
            childSize[i] = sizes[i].min + (sizes[i].preferred - sizes[i].min) * shrink + share;
            slot[i] = childSize[i];
        } else {
            // The child keeps its size and only its slot grows, so the share becomes empty space
            // around it.
            childSize[i] = sizes[i].preferred;
            slot[i] = childSize[i] + share;
        }
        used += slot[i];
    }

    // Once shares have filled the row, nothing is left to align here. If the children overflow,
    // the difference is negative and centred content sticks out equally at both ends.
    float pos = padMainStart + (innerMain - used) * alignMain;
    for (int i = 0; i < n; ++i) {
        UiRect& child = *children[i];
        // Aligns the child within its own slot: size 60 in a slot of 80, centred, moves it by 10.
        const float at = pos + (slot[i] - childSize[i]) * alignMain;
        child.SetInsetAndSizeFromParentEdge(main == 0 ? UiRect::Edge::Left : UiRect::Edge::Top, at, childSize[i],
                                            ownRect);
        // Measured after the main size is set, so in a row a preferred height that depends on
        // width sees the new width.
        const ChildSizes c = Sizes(child, size, cross, controlCross, expandCross);
        float crossSize = c.preferred;
        // For min 20 and preferred 60, an inner size of 100 gives 60, or 100 if flexible; 40 gives
        // 40, and 10 gives 20.
        if (controlCross)
            crossSize = std::clamp(innerCross, c.min, c.flexible > 0.0f ? std::max(innerCross, c.min) : c.preferred);
        const float crossAt = padCrossStart + (innerCross - crossSize) * alignCross;
        child.SetInsetAndSizeFromParentEdge(cross == 0 ? UiRect::Edge::Left : UiRect::Edge::Top, crossAt, crossSize,
                                            ownRect);
        pos += slot[i] + spacing_;
    }
}

// Expansion is passed as false because it changes only flexible shares, which are not read here.
// In a row, widths 30 and 40 with spacing 10 and side padding of 5 each give 90. With no children
// the result is the padding alone.
glm::vec2 LayoutGroup::PreferredSize() const {
    const Node* node = GetNode();
    if (!node) return {0.0f, 0.0f};
    std::array<UiRect*, kMaxChildren> children;
    const int n = Collect(node, children);
    const UiRect* own = UiRect::Of(node);
    const glm::vec2 size = own ? own->Size() : glm::vec2(0.0f);
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    float along = n > 0 ? spacing_ * (n - 1) : 0.0f, across = 0.0f;
    for (int i = 0; i < n; ++i) {
        along += Sizes(*children[i], size, main, main == 0 ? controlWidth_ : controlHeight_, false).preferred;
        across = std::max(
            across, Sizes(*children[i], size, cross, cross == 0 ? controlWidth_ : controlHeight_, false).preferred);
    }
    glm::vec2 out;
    out[main] = along + (main == 0 ? padding_.Horizontal() : padding_.Vertical());
    out[cross] = across + (cross == 0 ? padding_.Horizontal() : padding_.Vertical());
    return out;
}

void LayoutGroup::Describe(nlohmann::json& out) const {
    out["padding"] = {padding_.left, padding_.right, padding_.top, padding_.bottom};
    out["spacing"] = spacing_;
}

}  // namespace engine
