// UiRect: anchor arithmetic, corners and screen mapping.
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Computes an interface rectangle on demand from its parent's size, its anchors, pivot and size
// delta, while its position lives in the node's transform. The local position equals an anchor
// reference point plus the anchored position, and lastRef_ remembers which reference point was
// used last. Setters that move anchors or pivot therefore read the anchored position, change the
// fields and write the position back; Sync shifts the node when the parent's rectangle has moved
// the reference. The screen queries go through the node's world matrix, so they see whatever
// position was last written or synced.
UiRect* UiRect::Of(const Node* node) {
    if (!node || node->ComponentCount() == 0) return nullptr;
    Component* first = node->ComponentAt(0);
    if (typeid(*first) == typeid(UiRect) && !first->IsDestroyed()) return static_cast<UiRect*>(first);
    return node->GetComponent<UiRect>();
}

UiRect* UiRect::ParentRect() const {
    const Node* node = GetNode();
    return node ? Of(node->Parent()) : nullptr;
}

// Returns the cached lists while the node holds the same components in the same order, and
// otherwise rebuilds them. Comparing each entry, not just the count, catches one component being
// swapped for another. The pointers are not owned, and disabled components are listed too, so
// callers check Enabled themselves.
const UiRect::Parts& UiRect::UiParts() const {
    const Node* node = GetNode();
    const int n = node ? node->ComponentCount() : 0;
    bool same = static_cast<int>(partsKey_.size()) == n;
    for (int i = 0; same && i < n; ++i) same = partsKey_[i].Get() == node->ComponentAt(i);
    if (same) return parts_;
    partsKey_.clear();
    parts_.graphics.clear();
    parts_.selectables.clear();
    // The single slots must be emptied before the scan, since the first match wins and a stale
    // pointer would block the new one.
    parts_.group = nullptr;
    parts_.layout = nullptr;
    parts_.element = nullptr;
    parts_.mask = nullptr;
    for (int i = 0; i < n; ++i) {
        Component* c = node->ComponentAt(i);
        partsKey_.emplace_back(c);
        if (auto* g = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(g);
        if (auto* s = dynamic_cast<Selectable*>(c)) parts_.selectables.push_back(s);
        if (auto* cg = dynamic_cast<CanvasGroup*>(c); cg && !parts_.group) parts_.group = cg;
        if (auto* l = dynamic_cast<LayoutGroup*>(c); l && !parts_.layout) parts_.layout = l;
        if (auto* m = dynamic_cast<RectMask*>(c); m && !parts_.mask) parts_.mask = m;
        if (auto* e = dynamic_cast<LayoutElement*>(c); e && !parts_.element) parts_.element = e;
    }
    return parts_;
}

// Parent's Rect asks its own parent in turn, so the cost grows with depth. The overloads that take
// a parent rectangle avoid that climb.
engine::Rect UiRect::ParentLocalRect() const {
    const UiRect* parent = ParentRect();
    return parent ? parent->Rect() : engine::Rect();
}

glm::vec2 UiRect::SizeIn(glm::vec2 parentSize) const { return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_; }

// The pivot is the origin of the local frame: a width of 420 with pivot 0.5 runs from -210 to 210.
engine::Rect UiRect::RectIn(glm::vec2 parentSize) const {
    const glm::vec2 size = SizeIn(parentSize);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 UiRect::Size() const { return SizeIn(ParentLocalRect().Size()); }

engine::Rect UiRect::Rect() const { return RectIn(ParentLocalRect().Size()); }

// For a parent running from -400 to 400 and anchors 0.25 and 0.75, pivot 0 gives -200 and pivot
// 0.5 gives 0.
glm::vec2 UiRect::AnchorReference(const engine::Rect& parent) const {
    const glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.Min() + parent.Size() * a;
}

// Stays false until a position has been set or synced once; before that there is no recorded
// parent to compare with.
bool UiRect::Reparented() const {
    const Node* node = GetNode();
    return lastParentKnown_ && node && node->Parent() != lastParent_;
}

glm::vec2 UiRect::AnchoredPosition() const {
    if (!GetNode()) return {0.0f, 0.0f};
    // Subtracting lastRef_ makes a direct move of the node show up as a changed anchored position.
    // After a change of parent, lastRef_ belongs to the old one, so the reference is computed
    // afresh.
    return Reparented() ? AnchoredPositionIn(ParentLocalRect()) : glm::vec2(GetNode()->LocalPosition()) - lastRef_;
}

glm::vec2 UiRect::AnchoredPositionIn(const engine::Rect& parentRect) const {
    const Node* node = GetNode();
    if (!node) return {0.0f, 0.0f};
    const glm::vec2 local(node->LocalPosition());
    return Reparented() ? local - AnchorReference(parentRect) : local - lastRef_;
}

void UiRect::SetAnchoredPosition(glm::vec2 v) { SetAnchoredPositionIn(v, ParentLocalRect()); }

void UiRect::SetAnchoredPositionIn(glm::vec2 v, const engine::Rect& parentRect) {
    Node* node = GetNode();
    if (!node) return;
    const glm::vec2 ref = AnchorReference(parentRect);
    const glm::vec3 local = node->LocalPosition();
    const glm::vec3 wanted(ref.x + v.x, ref.y + v.y, local.z);
    if (wanted != local) node->SetLocalPosition(wanted);
    // The reference and parent are recorded together with the position, even if the node did not
    // need to move; the next read of the anchored position depends on them.
    lastRef_ = ref;
    lastParent_ = node->Parent();
    lastParentKnown_ = true;
}

void UiRect::Sync(const engine::Rect& parentRect) {
    Node* node = GetNode();
    if (!node) return;
    const glm::vec2 ref = AnchorReference(parentRect);
    if (Reparented()) {
        lastRef_ = ref;  // moved to another parent: the local position it was given stands
    } else if (ref != lastRef_) {
        // Shifting by the change in reference keeps the anchored position: at local 130 with the
        // reference going from 0 to 100, the node moves to 230 and the offset stays 130. On the
        // first sync lastRef_ is still zero, so the local position is taken as the anchored
        // position.
        const glm::vec3 local = node->LocalPosition();
        node->SetLocalPosition({local.x + ref.x - lastRef_.x, local.y + ref.y - lastRef_.y, local.z});
        lastRef_ = ref;
    }
    lastParent_ = node->Parent();
    lastParentKnown_ = true;
}

void UiRect::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void UiRect::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Read before the anchors change, because for a node with a new parent the result is computed
    // from them.
    const glm::vec2 ap = AnchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(ap);
}

void UiRect::SetPivot(glm::vec2 v) {
    const glm::vec2 ap = AnchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(ap);
}

// With anchored position 10, size delta 100 and pivot 0.5, the offsets are -40 and 60.
glm::vec2 UiRect::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 UiRect::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower-left corner and leaves the upper-right where it is. From offsets -40 and 60 with
// pivot 0.5, setting -20 gives delta 20, size delta 80 and position 20, so the upper offset is
// still 20 + 40 = 60.
void UiRect::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 delta = v - OffsetMin();
    const glm::vec2 ap = AnchoredPosition();
    sizeDelta_ -= delta;
    SetAnchoredPosition(ap + delta * (glm::vec2(1.0f) - pivot_));
}

// The mirror case: the size grows by delta and the pivot follows by its own fraction, which holds
// the lower-left corner still.
void UiRect::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 delta = v - OffsetMax();
    const glm::vec2 ap = AnchoredPosition();
    sizeDelta_ += delta;
    SetAnchoredPosition(ap + delta * pivot_);
}

void UiRect::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const glm::vec2 parentSize = ParentLocalRect().Size();
    // Solves SizeIn for the size delta: a size of 300 under an 800 wide parent with anchors 0 and
    // 0.5 needs -100. The anchored position is untouched, so the rectangle grows around its pivot.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
}

void UiRect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    SetInsetAndSizeFromParentEdge(edge, inset, size, ParentLocalRect());
}

void UiRect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size, const engine::Rect& parentRect) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    glm::vec2 ap = AnchoredPositionIn(parentRect);
    anchorMin_[i] = anchorMax_[i] = fromEnd ? 1.0f : 0.0f;
    sizeDelta_[i] = size;
    // Insets count inwards, hence the negative sign at the far edges. Right edge, inset 10, size
    // 100 and pivot 0.5 give -60, so the rectangle spans -110 to -10 from that edge. The other
    // axis keeps the value read above.
    ap[i] = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    SetAnchoredPositionIn(ap, parentRect);
}

// Margins of 10 left and 30 right give a size delta of -40 and, with pivot 0.5, position -10. In
// an 800 wide parent that is a width of 760 starting at 10. Anchors and size must be set before
// the position, which is measured from them.
void UiRect::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Lower-left corner at (left, bottom) from the parent's, upper-right at (-right, -top).
    SetAnchoredPosition({left + sizeDelta_.x * pivot_.x, bottom + sizeDelta_.y * pivot_.y});
}

void UiRect::GetWorldCorners(glm::vec3 corners[4]) const {
    const engine::Rect r = Rect();
    const Node* node = GetNode();
    const glm::vec3 local[4] = {
        {r.x, r.y, 0.0f}, {r.x, r.YMax(), 0.0f}, {r.XMax(), r.YMax(), 0.0f}, {r.XMax(), r.y, 0.0f}};
    for (int i = 0; i < 4; ++i) corners[i] = node ? node->TransformPoint(local[i]) : local[i];
}

engine::Rect UiRect::ScreenRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    // All four corners are needed, because a rotated node can have its extremes at any of them.
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(c[i]));
        hi = glm::max(hi, glm::vec2(c[i]));
    }
    return engine::Rect::MinMax(lo, hi);
}

bool UiRect::ScreenToLocal(glm::vec2 p, glm::vec2& local) const {
    const Node* node = GetNode();
    if (!node) return false;
    const glm::mat4& m = node->LocalToWorld();
    // The node's x and y axes in screen space; a rectangle scaled to nothing cannot be hit.
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Written as a negated comparison so that a NaN determinant is refused as well. On this path
    // local is left unwritten.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const glm::vec2 d = p - glm::vec2(m[3]);
    // Solves the two-by-two system by Cramer's rule. With scale 2 and the origin at (100, 50), the
    // point (120, 50) gives d = (20, 0), det = 4 and local x = 20 * 2 / 4 = 10.
    local = {(d.x * m[1][1] - d.y * m[1][0]) / det, (d.y * m[0][0] - d.x * m[0][1]) / det};
    return true;
}

bool UiRect::ContainsScreenPoint(glm::vec2 p) const {
    glm::vec2 local;
    // The order matters: local holds a value only once ScreenToLocal has succeeded.
    return ScreenToLocal(p, local) && Rect().Contains(local);
}

void UiRect::Describe(nlohmann::json& out) const {
    const glm::vec2 ap = AnchoredPosition();
    const engine::Rect sr = ScreenRect();
    out["anchorMin"] = {anchorMin_.x, anchorMin_.y};
    out["anchorMax"] = {anchorMax_.x, anchorMax_.y};
    out["pivot"] = {pivot_.x, pivot_.y};
    out["anchoredPosition"] = {ap.x, ap.y};
    out["sizeDelta"] = {sizeDelta_.x, sizeDelta_.y};
    out["screenRect"] = {sr.x, sr.y, sr.width, sr.height};
}

}  // namespace engine
