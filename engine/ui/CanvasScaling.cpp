// CanvasScaling: the scale factor of a canvas.
#include "engine/ui/CanvasScaling.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

void CanvasScaling::SetReferenceResolution(glm::vec2 r) {
    referenceResolution_ = {r.x > 0 ? r.x : 1.0f, r.y > 0 ? r.y : 1.0f};
}

void CanvasScaling::SetMatchWidthOrHeight(float m) { match_ = std::isnan(m) ? 0.0f : std::clamp(m, 0.0f, 1.0f); }

void CanvasScaling::SetScaleFactor(float s) { scaleFactor_ = s > 0.0f && std::isfinite(s) ? s : 1.0f; }

float CanvasScaling::ComputeScaleFactor(glm::vec2 screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float rw = screen.x / referenceResolution_.x;
    const float rh = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float logW = std::log2(rw), logH = std::log2(rh);
            return std::exp2(logW + (logH - logW) * match_);
        }
    }
}

void CanvasScaling::Describe(nlohmann::json& out) const {
    out["referenceResolution"] = {referenceResolution_.x, referenceResolution_.y};
    out["matchWidthOrHeight"] = match_;
    out["scaleMode"] = scaleMode_ == ScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize";
}

}  // namespace engine
