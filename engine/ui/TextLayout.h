// TextLayout: turns a UTF-8 string into glyph quads inside a rectangle — font size, kerning, line
// breaks (explicit and word wrap), nine-way alignment — and measures text for layout. Used by Text
// and Gui. Reuses the caller's buffers, so laying out again allocates nothing once they are warm.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextAnchor.h"

namespace engine {

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};  // in the rectangle's frame: origin at its bottom-left, y up
    glm::ivec4 region{0};            // atlas texels of the glyph's distance field
};

struct TextSettings {
    float fontSize = 32.0f;  // em size in the caller's units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                                           // break lines at the rectangle's width
    float lineSpacing = 1.0f;                                   // multiple of the font's line height
    glm::vec2 extents{std::numeric_limits<float>::infinity()};  // the rectangle's size
};

class TextLayout {
public:
    // Lays the text out; out is cleared first. Returns the size of the laid-out block.
    static glm::vec2 Build(std::string_view text, const TextSettings& settings, std::vector<GlyphQuad>& out);
    // Size of the block the text would take, wrapping at wrapWidth (infinite: one line per paragraph).
    static glm::vec2 Measure(std::string_view text, float fontSize, bool bold,
                             float wrapWidth = std::numeric_limits<float>::infinity(), float lineSpacing = 1.0f);
    static float LineHeight(float fontSize, bool bold, float lineSpacing = 1.0f);
    // The largest whole font size in [minSize, maxSize] whose text fits the extents (minSize if none).
    static float BestFitSize(std::string_view text, const TextSettings& settings, float minSize, float maxSize);

    // Next code point of UTF-8 text at byte i, advancing i; malformed bytes give U+FFFD.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& i);
};

}  // namespace engine
