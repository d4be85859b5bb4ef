// Canvas: the root of an interface drawn over the screen (screen overlay). It lays its node over the
// whole screen — world units are screen pixels, the node's scale is the canvas scale factor — and
// everything below it with a UiRect is laid out, drawn in hierarchy order and hit-tested by
// the UI system. Several canvases draw in sorting order. Owned by its node.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Node.h"

namespace engine {

class CanvasScaling;
class World;
class UiRect;

class Canvas : public ComponentOf<Canvas> {
public:
    Canvas() = default;
    ~Canvas() override;

    // Higher orders draw later, on top, and are hit first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Screen pixels per canvas unit, from the CanvasScaling beside it (1 without one).
    float ScaleFactor() const;
    // True unless another canvas above it in the hierarchy draws it.
    bool IsRootCanvas() const;
    // The canvas rectangle's size in canvas units (the screen divided by the scale factor).
    glm::vec2 CanvasSize() const;

    // Puts the node over the screen with the current scale; the UI system calls it every frame.
    void UpdateRootTransform();

    // Enabled canvases of every world, in the order they were enabled.
    static const std::vector<Canvas*>& EnabledCanvases();
    // The world's enabled root canvases on active nodes in drawing order (sorting order, then the
    // order they were enabled); fills out up to max and returns the count.
    static int SortedRoots(const World& world, Canvas** out, int max);
    std::uint64_t EnableOrder() const { return enableOrder_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Canvas"; }
    void Describe(nlohmann::json& out) const override;

private:
    int sortingOrder_ = 0;
    engine::Fresh<std::uint64_t> enableOrder_{0};
    engine::Fresh<float> appliedScale_{0.0f};
    engine::Fresh<glm::vec2> appliedScreen_{0.0f};
};

}  // namespace engine
