// UiImage: the interface's image — a sprite (or a plain quad) drawn over the rectangle, stretched,
// nine-sliced for rounded panels, or filled to a fraction for bars; the fill amount is always within
// 0 to 1. (engine::Image is the renderer's picture in memory, hence the prefix.) Scene dumps call it
// "Image".
#pragma once

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class UiImage : public ComponentOf<UiImage, Graphic> {
public:
    // nullptr draws a plain quad in the image's colour.
    const engine::Sprite* Sprite() const { return sprite_; }
    void SetSprite(const engine::Sprite* sprite) { sprite_ = sprite; }
    void SetSprite(std::string_view name);  // a registered sprite; an unknown name logs and clears it

    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    // Fraction of the image shown in Filled mode. Values outside 0 to 1 (and NaN, as 0) are clamped.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    engine::FillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(engine::FillMethod m) { fillMethod_ = m; }
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin == 0 ? 0 : 1; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    // Thins (> 1) or thickens (< 1) nine-slice borders: a rounded panel's corner radius is the
    // sprite's border divided by this.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0.0f ? v : 1.0f; }

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();
    glm::vec2 PreferredSize() const override;
    void Populate(const UiDrawContext& ctx, const engine::Rect& rect) override;

    std::string TypeName() const override { return "Image"; }
    void Describe(nlohmann::json& out) const override;

private:
    const engine::Sprite* sprite_ = nullptr;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    engine::FillMethod fillMethod_ = engine::FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
