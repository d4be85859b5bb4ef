// Text: a string drawn with the interface font inside the rectangle — size in canvas units, colour,
// nine-way alignment, word wrap, bold, optional best fit, outline and shadow. The layout is cached
// and redone only when the string, size, rectangle or style changes, so a steady frame allocates
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public ComponentOf<Text, Graphic> {
public:
    // A copy of the outline or shadow drawn under the text.
    struct Effect {
        bool enabled = false;
        engine::Color color{0.0f, 0.0f, 0.0f, 0.5f};
        glm::vec2 distance{2.0f, -2.0f};  // canvas units; the shadow's offset, or the outline's width
    };

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    float FontSize() const { return fontSize_; }  // em size in canvas units
    void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : 1.0f; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool Bold() const { return bold_; }
    void SetBold(bool v) { bold_ = v; }
    HorizontalWrapMode HorizontalOverflow() const { return wrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { wrap_ = m; }
    // Best fit (off by default): the largest size from min to max that fits the rectangle.
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    float ResizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(float v) { minSize_ = v; }
    float ResizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(float v) { maxSize_ = v; }

    void SetOutline(const engine::Color& color, float width);
    void SetShadow(const engine::Color& color, glm::vec2 offset);
    void ClearEffects();
    const Effect& Outline() const { return outline_; }
    const Effect& Shadow() const { return shadow_; }

    // The size used when last drawn (differs from FontSize under best fit).
    float RenderedFontSize() const { return cachedSize_; }
    // Width of the text on one line and height when wrapped at the current width, canvas units.
    glm::vec2 PreferredSize() const override;
    float PreferredWidth() const;

    void Populate(const UiDrawContext& ctx, const engine::Rect& rect) override;
    void Refresh(const engine::Rect& rect) override { Relayout(rect); }
    // The laid-out glyphs of the last draw, in the rectangle's frame (tests, hit areas of words).
    const std::vector<GlyphQuad>& Glyphs() const { return glyphs_; }

    std::string TypeName() const override { return "Text"; }
    void Describe(nlohmann::json& out) const override;

private:
    void Relayout(const engine::Rect& rect);

    std::string text_;
    std::uint64_t version_ = 1;
    float fontSize_ = 40.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
    static constexpr float lineSpacing_ = 1.0f;  // lines one line height apart
    bool bestFit_ = false;
    float minSize_ = 10.0f;
    float maxSize_ = 40.0f;
    Effect outline_;
    Effect shadow_;

    // Layout cache, valid for this key.
    std::vector<GlyphQuad> glyphs_;
    std::uint64_t cachedVersion_ = 0;
    glm::vec2 cachedExtents_{-1.0f};
    float cachedFontSize_ = -1.0f;
    float cachedSize_ = 0.0f;
    float cachedSpacing_ = -1.0f;
    TextAnchor cachedAlignment_ = TextAnchor::UpperLeft;
    bool cachedBold_ = false, cachedWrap_ = false, cachedBestFit_ = false;
};

}  // namespace engine
