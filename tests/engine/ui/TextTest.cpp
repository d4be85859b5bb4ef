// Text measuring and layout: widths that add up, kerning, line breaks, alignment and best fit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/SharedUiAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiBuilder.h"
#include "support/UiTestHelpers.h"

using engine::GlyphQuad;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

namespace {

float Width(const std::string& s, float size = 40.0f, bool bold = false) {
    return TextLayout::Measure(s, size, bold).x;
}

// Rows of glyphs, told apart by their centres (lines are a line height apart, glyphs of one line
// differ by far less).
int LineCount(const std::vector<GlyphQuad>& glyphs, float fontSize = 40.0f) {
    std::vector<float> rows;
    const float tolerance = TextLayout::LineHeight(fontSize, false) * 0.5f;
    for (const GlyphQuad& g : glyphs) {
        const float c = (g.min.y + g.max.y) * 0.5f;
        if (std::none_of(rows.begin(), rows.end(), [&](float r) { return std::abs(r - c) < tolerance; }))
            rows.push_back(c);
    }
    return static_cast<int>(rows.size());
}

TEST(TextLayout, MeasuresSensibly) {
    ASSERT_TRUE(engine::Font::Get(false).Loaded());
    ASSERT_TRUE(engine::Font::Get(true).Loaded());
    EXPECT_EQ(Width(""), 0.0f);
    EXPECT_GT(Width("WWW"), Width("iii") * 2.0f);
    EXPECT_NEAR(Width("1.23K", 80.0f), 2.0f * Width("1.23K", 40.0f), 1e-3f);  // linear in the size
    EXPECT_GT(Width("level 12", 40.0f, true), Width("level 12", 40.0f, false));
    // Kerning pulls "AV" together; plain pairs just add up.
    EXPECT_LT(Width("AV"), Width("A") + Width("V") - 0.5f);
    EXPECT_NEAR(Width("ab"), Width("a") + Width("b"), 1e-3f);
    // A digit is about half an em wide; a line is a bit more than an em high.
    EXPECT_NEAR(Width("0", 100.0f), 63.6f, 3.0f);
    const glm::vec2 one = TextLayout::Measure("Hg", 100.0f, false);
    EXPECT_GT(one.y, 100.0f);
    EXPECT_LT(one.y, 130.0f);
    // Trailing blanks do not count; explicit breaks stack lines.
    EXPECT_NEAR(Width("abc   "), Width("abc"), 1e-3f);
    const glm::vec2 two = TextLayout::Measure("Hg\nHg", 100.0f, false);
    EXPECT_NEAR(two.y - one.y, TextLayout::LineHeight(100.0f, false), 1e-3f);
}

TEST(TextLayout, WrapsAtBlanksAndAlignsInsideTheRectangle) {
    std::vector<GlyphQuad> glyphs;
    TextSettings st;
    st.fontSize = 40.0f;
    st.extents = {Width("paint the") + 1.0f, 400.0f};
    st.alignment = TextAnchor::UpperLeft;
    TextLayout::Build("paint the whole building", st, glyphs);
    EXPECT_EQ(LineCount(glyphs), 3);  // "paint the" / "whole" / "building"
    for (const GlyphQuad& g : glyphs) EXPECT_LE(g.max.x, st.extents.x + 4.0f);

    // A word longer than the line breaks inside itself rather than overflowing.
    st.extents = {Width("WWW"), 400.0f};
    TextLayout::Build("WWWWWWWWW", st, glyphs);
    EXPECT_EQ(LineCount(glyphs), 3);

    struct Case {
        TextAnchor alignment;
        float left;    // expected x of the first glyph's pen box, as a fraction of the spare width
        float bottom;  // 1: hugging the top, 0: the bottom
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 1}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0}};
    for (const Case& c : cases) {
        st.extents = {500.0f, 300.0f};
        st.alignment = c.alignment;
        const glm::vec2 block = TextLayout::Build("Money", st, glyphs);
        ASSERT_FALSE(glyphs.empty());
        float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const GlyphQuad& g : glyphs)
            minX = std::min(minX, g.min.x), maxX = std::max(maxX, g.max.x), maxY = std::max(maxY, g.max.y);
        const float inkCentre = (minX + maxX) * 0.5f;
        const float expectedCentre = (500.0f - block.x) * c.left + block.x * 0.5f;
        EXPECT_NEAR(inkCentre, expectedCentre, 6.0f) << engine::TextAnchorName(c.alignment);
        const float expectedTop = (300.0f - block.y) * c.bottom + block.y;
        EXPECT_NEAR(maxY, expectedTop - 0.2f * 40.0f, 8.0f) << engine::TextAnchorName(c.alignment);
    }
}

TEST(Text, BestFitShrinksToTheRectangleAndFollowsTextChanges) {
    UiTestScene scene(1080, 1920);
    engine::Text* text = engine::UiBuilder::CreateText(
        scene.root(), "t", engine::UiBuilder::Place::At({0.5f, 0.5f}, {0, 0}, {200, 60}), "1,234,567.89", 80.0f);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(80);
    scene.Step();
    const float fitted = text->RenderedFontSize();
    EXPECT_LT(fitted, 80.0f);
    EXPECT_LE(TextLayout::Measure(text->GetText(), fitted, false).x, 200.0f);
    EXPECT_GT(TextLayout::Measure(text->GetText(), fitted + 1.0f, false).x, 200.0f);

    text->SetText("12");
    scene.Step();
    EXPECT_EQ(text->Glyphs().size(), 2u);
    // Short text grows back until the line height meets the rectangle's 60 units.
    EXPECT_GT(text->RenderedFontSize(), fitted);
    EXPECT_LE(TextLayout::LineHeight(text->RenderedFontSize(), false), 60.0f);
    EXPECT_GT(TextLayout::LineHeight(text->RenderedFontSize() + 1.0f, false), 60.0f);
}

}  // namespace

// Headless runs keep no atlas image: glyphs are placed without their distance fields, and must get
// exactly the place and size the drawn ones have, so text lays out the same either way.
TEST(FontTest, GlyphsPlacedWithoutPixelsMatchTheirDrawnDistanceFields) {
    engine::SharedUiAtlas::KeepPixels(false);
    engine::Font& font = engine::Font::Get(engine::Font::Style::Regular);
    ASSERT_TRUE(font.Loaded());
    for (char32_t c : std::u32string(U"Ag,j|$1.é")) {
        SCOPED_TRACE(static_cast<int>(c));
        const engine::Glyph& g = font.GetGlyph(c);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        font.RenderSdf(c, engine::Font::rasterEm, engine::Font::sdfSpread, w, h, xoff, yoff);
        EXPECT_EQ(g.region.z, w);
        EXPECT_EQ(g.region.w, h);
        EXPECT_FLOAT_EQ(g.size.x, w / engine::Font::rasterEm);
        EXPECT_FLOAT_EQ(g.offset.x, xoff / engine::Font::rasterEm);
        EXPECT_FLOAT_EQ(g.offset.y, -(yoff + h) / engine::Font::rasterEm);
    }
    EXPECT_TRUE(engine::SharedUiAtlas::Atlas().rgba.empty());
    engine::SharedUiAtlas::KeepPixels(true);
}
