// UiImage: sprite drawing in its three modes.
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ui/Sprites.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Keeps the sprite and drawing options of an image and turns them into quads when asked. The
// setters only store values; Populate reads them in the draw pass, picks a sprite and hands the
// work to UiGeometry. PreferredSize and SetNativeSize use the same two scale factors as the border
// scale.
void UiImage::SetSprite(std::string_view name) { sprite_ = Sprites::Get(name); }

// NaN is tested first because std::clamp compares with less-than, which is false for NaN, and
// would pass it through.
void UiImage::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

glm::vec2 UiImage::PreferredSize() const {
    if (!sprite_) return {0.0f, 0.0f};
    return sprite_->Size() / (sprite_->pixelsPerUnit * pixelsPerUnitMultiplier_);
}

// Without a sprite the rectangle keeps its size instead of shrinking to the zero PreferredSize
// returns.
void UiImage::SetNativeSize() {
    UiRect* r = GetUiRect();
    if (!r || !sprite_) return;
    const glm::vec2 size = PreferredSize();
    r->SetSizeWithCurrentAnchors(UiRect::Axis::Horizontal, size.x);
    r->SetSizeWithCurrentAnchors(UiRect::Axis::Vertical, size.y);
}

void UiImage::Populate(const UiDrawContext& ctx, const engine::Rect& rect) {
    const engine::Color color = DrawColor();
    if (color.a * ctx.alpha <= 0.0f) return;
    const engine::Sprite* sprite = sprite_ ? sprite_ : Sprites::White();
    if (!sprite) return;
    // The reciprocal of the divisor in PreferredSize: doubling the multiplier halves both the
    // borders and the preferred size.
    const float borderScale = 1.0f / (sprite->pixelsPerUnit * pixelsPerUnitMultiplier_);
    switch (type_) {
        case ImageType::Simple:
            UiGeometry::Simple(ctx, rect, *sprite, color, preserveAspect_);
            break;
        case ImageType::Sliced:
            UiGeometry::Sliced(ctx, rect, *sprite, color, borderScale);
            break;
        case ImageType::Filled:
            UiGeometry::Filled(ctx, rect, *sprite, color, borderScale, fillMethod_, fillOrigin_, fillAmount_,
                               preserveAspect_);
            break;
    }
}

void UiImage::Describe(nlohmann::json& out) const {
    Graphic::Describe(out);
    out["sprite"] = sprite_ ? sprite_->name : "";
    out["imageType"] = type_ == ImageType::Simple ? "Simple" : type_ == ImageType::Sliced ? "Sliced" : "Filled";
    out["fillAmount"] = fillAmount_;
}

}  // namespace engine
