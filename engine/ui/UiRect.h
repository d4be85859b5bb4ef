// UiRect: the rectangle of an interface node — anchors in the parent's rectangle, pivot,
// anchored position and size — in canvas units. The node's own transform is the truth for where the
// pivot sits (a screen-overlay canvas's world units are screen pixels), so code may move UI nodes by
// their world position too; the rectangle keeps its anchored position when the parent resizes.
// Owned by its node; every interface node carries one.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;
class Selectable;

class UiRect : public ComponentOf<UiRect> {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    UiRect() = default;

    // Anchors as fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right). Changing
    // anchors or pivot keeps the anchored position and size delta.
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);

    // The pivot's offset from the anchor reference point (the pivot-weighted point between the anchors).
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    // Size beyond what the anchors span: the full size when both anchors are one point.
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    // Corners relative to the anchors (lower-left and upper-right).
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in the node's own frame, canvas units, relative to the pivot.
    engine::Rect Rect() const;
    glm::vec2 Size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors this edge to the parent's edge, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The same when the parent's rectangle is known already (layout groups placing their children).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size, const engine::Rect& parentRect);
    // Anchors at the parent's corners with the given margins: the rectangle fills the parent.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // World corners: bottom-left, top-left, top-right, bottom-right. For a screen-overlay canvas
    // these are screen pixels.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // The bounds of the world corners in screen pixels (origin bottom-left).
    engine::Rect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A screen point in the rectangle's own frame (canvas units from the pivot); false when the
    // rectangle is scaled to nothing.
    bool ScreenToLocal(glm::vec2 screenPoint, glm::vec2& local) const;

    UiRect* ParentRect() const;
    // The rectangle of the parent node, or an empty one at its origin when the parent is no
    // interface node.
    engine::Rect ParentLocalRect() const;

    // Moves the node with its anchors after the parent's rectangle changed (the layout pass).
    void Sync(const engine::Rect& parentRect);
    // The same for code that needs the placement at once, outside the layout pass.
    void ForceUpdate() { Sync(ParentLocalRect()); }

    // Internals of the layout pass, given the parent's rectangle.
    glm::vec2 SizeIn(glm::vec2 parentSize) const;
    engine::Rect RectIn(glm::vec2 parentSize) const;

    // The interface components on this node, found once and kept until the node's component list
    // changes; the layout, draw and pointer passes read them every frame without a type search.
    struct Parts {
        std::vector<Graphic*> graphics;
        std::vector<Selectable*> selectables;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        LayoutElement* element = nullptr;
        RectMask* mask = nullptr;
    };
    const Parts& UiParts() const;
    // The UiRect of a node, looked up cheaply (it is normally the node's first component).
    static UiRect* Of(const Node* node);

    std::string TypeName() const override { return "UiRect"; }
    void Describe(nlohmann::json& out) const override;

private:
    glm::vec2 AnchorReference(const engine::Rect& parentRect) const;
    glm::vec2 AnchoredPositionIn(const engine::Rect& parentRect) const;
    void SetAnchoredPositionIn(glm::vec2 v, const engine::Rect& parentRect);
    bool Reparented() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // The anchor reference point the node's local position was last measured from, and the parent
    // it belonged to; lets the anchored position survive parent resizes and direct moves.
    glm::vec2 lastRef_{0.0f};
    engine::Fresh<const Node*> lastParent_{nullptr};
    engine::Fresh<bool> lastParentKnown_{false};
    // The component list the parts were found in; a copy finds its own.
    mutable engine::Fresh<Parts> parts_;
    mutable engine::Fresh<std::vector<Ref<Component>>> partsKey_;
};

}  // namespace engine
