// CanvasScaling: how big a canvas unit is on the screen. With a reference resolution (1080 x 1920 by
// default) the layout is designed once and scaled to every phone: the factor blends the width and
// height ratios in log space by the match value (0 width, 1 height). Sits beside the Canvas.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {

class CanvasScaling : public ComponentOf<CanvasScaling> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r);
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);                // kept within 0 to 1
    float ScaleFactor() const { return scaleFactor_; }  // for ConstantPixelSize
    void SetScaleFactor(float s);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100.0f; }

    // Screen pixels per canvas unit on a screen of this size.
    float ComputeScaleFactor(glm::vec2 screenSize) const;

    std::string TypeName() const override { return "CanvasScaling"; }
    void Describe(nlohmann::json& out) const override;

private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine
