// Text: cached layout and drawing of a label.
#include "engine/ui/Text.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Keeps a label's string and style, caches the glyph quads laid out from them, and writes those
// quads to the draw list. Setters only store values; Relayout later compares them with the values
// of the last layout and rebuilds glyphs_ on a difference. Populate calls Relayout first, then
// draws the same quads once per pass. The preferred sizes are measured directly from the string
// and leave the cache alone. Setting an equal string keeps version_, so it costs no new layout.
void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    ++version_;
}

// The width fills both components of distance, which Populate multiplies by (±1, ±1): width 2 puts
// copies at (2, 2), (-2, 2), (2, -2) and (-2, -2).
void Text::SetOutline(const engine::Color& color, float width) { outline_ = {true, color, {width, width}}; }

void Text::SetShadow(const engine::Color& color, glm::vec2 offset) { shadow_ = {true, color, offset}; }

void Text::ClearEffects() {
    outline_.enabled = false;
    shadow_.enabled = false;
}

float Text::PreferredWidth() const { return TextLayout::Measure(text_, fontSize_, bold_, INFINITY, lineSpacing_).x; }

glm::vec2 Text::PreferredSize() const {
    const UiRect* r = GetUiRect();
    const float width = PreferredWidth();
    // Without a UiRect there is no width to wrap at, so only explicit newlines add height. The
    // requested fontSize_ is measured here, even under best fit.
    const float wrapAt = (wrap_ == HorizontalWrapMode::Wrap && r) ? r->Size().x : INFINITY;
    return {width, TextLayout::Measure(text_, fontSize_, bold_, wrapAt, lineSpacing_).y};
}

void Text::Relayout(const engine::Rect& rect) {
    const bool wrap = wrap_ == HorizontalWrapMode::Wrap;
    // version_ stands in for comparing strings; it starts at 1 against a cached 0, so the first
    // call builds the layout. Only the rectangle's size is compared: glyphs are relative to its
    // corner, so moving it keeps them valid.
    if (cachedVersion_ == version_ && cachedExtents_ == rect.Size() && cachedFontSize_ == fontSize_ &&
        cachedAlignment_ == alignment_ && cachedBold_ == bold_ && cachedWrap_ == wrap &&
        cachedSpacing_ == lineSpacing_ && cachedBestFit_ == bestFit_)
        return;
    TextSettings st;
    st.fontSize = fontSize_;
    st.bold = bold_;
    st.alignment = alignment_;
    st.wrap = wrap;
    st.lineSpacing = lineSpacing_;
    st.extents = rect.Size();
    if (bestFit_) st.fontSize = TextLayout::BestFitSize(text_, st, minSize_, maxSize_);
    TextLayout::Build(text_, st, glyphs_);
    cachedVersion_ = version_;
    cachedExtents_ = rect.Size();
    // The key stores the requested size, not the best-fit result. Comparing against the fitted
    // size would miss the cache whenever the two differ.
    cachedFontSize_ = fontSize_;
    cachedSize_ = st.fontSize;
    cachedAlignment_ = alignment_;
    cachedBold_ = bold_;
    cachedWrap_ = wrap;
    cachedSpacing_ = lineSpacing_;
    cachedBestFit_ = bestFit_;
}

void Text::Populate(const UiDrawContext& ctx, const engine::Rect& rect) {
    Relayout(rect);
    const engine::Color color = DrawColor();
    // Relayout has already run, so Glyphs() and RenderedFontSize() are current even for invisible
    // text.
    if (glyphs_.empty() || color.a * ctx.alpha <= 0.0f) return;
    const float soft =
        UiGeometry::Softness(static_cast<float>(Font::sdfSpread), ctx.pixelsPerUnit * cachedSize_ / Font::rasterEm);
    const auto pass = [&](glm::vec2 offset, const engine::Color& c) {
        const std::uint32_t packed = UiDrawList::Pack(engine::Color(c.r, c.g, c.b, c.a * ctx.alpha));
        const glm::vec2 origin = rect.Min() + offset;
        for (const GlyphQuad& q : glyphs_) {
            const glm::vec2 tMin(q.region.x, q.region.y), tMax(q.region.x + q.region.z, q.region.y + q.region.w);
            UiGeometry::Quad(ctx, origin + q.min, origin + q.max, tMin, tMax, packed, soft);
        }
    };
    // Effects take the text's alpha and tint, so fading the text fades them too.
    const auto effectColor = [&](const Effect& e) {
        const engine::Color t = Tint();
        return engine::Color(e.color.r * t.r, e.color.g * t.g, e.color.b * t.b, e.color.a * color.a);
    };
    if (shadow_.enabled) pass(shadow_.distance, effectColor(shadow_));
    if (outline_.enabled) {
        const glm::vec2 d = outline_.distance;
        const engine::Color c = effectColor(outline_);
        // Four diagonal copies: enough for outlines of a few units, at a fifth of the glyphs of eight.
        const glm::vec2 dirs[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (const glm::vec2& dir : dirs) pass(dir * d, c);
    }
    // Drawn last so the text covers its shadow and outline.
    pass({0.0f, 0.0f}, color);
}

void Text::Describe(nlohmann::json& out) const {
    Graphic::Describe(out);
    out["text"] = text_;
    out["fontSize"] = fontSize_;
    out["alignment"] = TextAnchorName(alignment_);
    out["bold"] = bold_;
}

}  // namespace engine
