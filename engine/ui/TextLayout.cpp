// TextLayout: line breaking, alignment and glyph placement.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {
namespace {

// Breaks UTF-8 text into lines, measures them and places one quad per visible glyph. Measure and
// Build both go through BreakLines, so for the same size and width they agree on the breaks.
// BestFitSize calls Measure for several sizes, and its result is then passed to Build as the font
// size. The line ranges live in one shared vector that the next Measure or Build overwrites, so
// they must be used before that.
struct Line {
    std::size_t begin = 0, end = 0;  // bytes
    float width = 0.0f;              // pen width without trailing blanks
};

// The vector is static so its capacity survives between calls; BreakLines clears the contents but
// keeps the memory.
std::vector<Line>& Lines() {
    static std::vector<Line> lines = [] {
        std::vector<Line> v;
        v.reserve(32);
        return v;
    }();
    return lines;
}

// A no-break space (U+00A0) is not listed, so it never offers a break.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Splits text into lines at '\n' and, when wrapWidth is finite, at the last blank before the width
// is exceeded (inside a word when the word alone is wider than the line).
void BreakLines(std::string_view text, Font& font, float size, float wrapWidth, std::vector<Line>& lines) {
    lines.clear();
    const bool wrap = std::isfinite(wrapWidth);
    const float limit = wrapWidth + size * 1e-4f;  // rounding must not push a line that fits exactly
    std::size_t lineBegin = 0;
    // pen includes trailing blanks; content is the pen after the last non-blank glyph and becomes
    // the line's width, so trailing spaces do not shift right-aligned or centred text.
    float pen = 0.0f, content = 0.0f;
    bool lineHasContent = false, lastWasBlank = false;
    // breakAt is the first blank of the latest run and resumeAt the byte after the run. In "ab
    // cd" they are 2 and 4, so a wrapped line ends after b and the next starts at c, with both
    // blanks dropped.
    std::size_t breakAt = std::string_view::npos, resumeAt = 0;
    float breakContent = 0.0f, resumePen = 0.0f;
    const Glyph* prev = nullptr;

    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = TextLayout::DecodeUtf8(text, i);
        if (cp == U'\n') {
            lines.push_back({lineBegin, start, content});
            lineBegin = i;
            pen = content = 0.0f;
            lineHasContent = lastWasBlank = false;
            breakAt = std::string_view::npos;
            prev = nullptr;
            continue;
        }
        // Skipped without touching the pen, so "\r\n" counts as one break.
        if (cp == U'\r') continue;
        const Glyph& g = font.GetGlyph(cp);
        float kern = prev ? font.Kerning(*prev, g) * size : 0.0f;
        const float advance = g.advance * size;
        if (IsBlank(cp)) {
            if (!lastWasBlank) {
                breakAt = start;
                breakContent = content;
            }
            pen += kern + advance;
            resumeAt = i;
            resumePen = pen;
            prev = &g;
            lastWasBlank = true;
            continue;
        }
        // Blanks never reach this test, so they may hang past the limit. Requiring content puts at
        // least one glyph on a line, even when the width is narrower than a glyph.
        if (wrap && lineHasContent && pen + kern + advance > limit) {
            // A break at the line's own start is refused, since it would produce an empty line.
            if (breakAt != std::string_view::npos && breakAt > lineBegin) {
                lines.push_back({lineBegin, breakAt, breakContent});
                lineBegin = resumeAt;
                // Rebases the pen to the new line. With advances of 10, no kerning and a width of
                // 45, "ab cde" overflows at d: pen is 40 and resumePen 30, so "ab" is pushed with
                // width 20 and c stays on the new line with pen 10. If the glyph directly follows
                // the blanks, content would go negative, hence the clamp.
                pen -= resumePen;
                content = std::max(0.0f, content - resumePen);
                breakAt = std::string_view::npos;
                lineHasContent = lineBegin < start;
            }
            // No usable blank, or the carried part is still too wide: the word is cut before this
            // glyph. With nothing carried over, the line simply restarts here without kerning
            // against the blank.
            if (!lineHasContent || pen + kern + advance > limit) {
                if (lineHasContent) lines.push_back({lineBegin, start, content});
                lineBegin = start;
                pen = 0.0f;  // content and lineHasContent are set for the glyph below
                prev = nullptr;
                kern = 0.0f;
                breakAt = std::string_view::npos;
            }
        }
        pen += kern + advance;
        content = pen;
        prev = &g;
        lineHasContent = true;
        lastWasBlank = false;
    }
    // Pushed unconditionally, so a trailing newline yields an empty last line and the list always
    // has an entry. BlockHeight relies on that when it subtracts 1 from the count.
    lines.push_back({lineBegin, text.size(), content});
}

// Runs from the first line's ascent to the last line's descent, with full steps only between
// lines. With ascent 0.8, descent -0.2, line height 1.2, size 10 and spacing 1, two lines take 10
// + 12 = 22.
float BlockHeight(const Font& font, float size, float lineSpacing, std::size_t lineCount) {
    const float step = font.LineHeight() * size * lineSpacing;
    return (font.Ascent() - font.Descent()) * size + step * static_cast<float>(lineCount - 1);
}

}  // namespace

const char* TextAnchorName(TextAnchor a) {
    // The order must match the TextAnchor enumerators, whose values index this table.
    static const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? names[i] : "UpperLeft";
}

// Needs i < s.size(). Bytes E2 82 AC give 0x2, then 0x82, then 0x20AC, and i moves by 3. A
// malformed sequence advances by one byte only, so decoding picks up again at the next byte and
// loops over the text still end.
char32_t TextLayout::DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= s.size()) {  // truncated sequence
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

float TextLayout::LineHeight(float fontSize, bool bold, float lineSpacing) {
    return Font::Get(bold).LineHeight() * fontSize * lineSpacing;
}

glm::vec2 TextLayout::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth, float lineSpacing) {
    Font& font = Font::Get(bold);
    if (!font.Loaded() || text.empty()) return {0.0f, 0.0f};
    std::vector<Line>& lines = Lines();
    BreakLines(text, font, fontSize, wrapWidth, lines);
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    return {width, BlockHeight(font, fontSize, lineSpacing, lines.size())};
}

glm::vec2 TextLayout::Build(std::string_view text, const TextSettings& st, std::vector<GlyphQuad>& out) {
    // Cleared before the early return, so an empty string or unloaded font leaves no old glyphs
    // behind.
    out.clear();
    Font& font = Font::Get(st.bold);
    if (!font.Loaded() || text.empty()) return {0.0f, 0.0f};
    const float size = st.fontSize;
    std::vector<Line>& lines = Lines();
    BreakLines(text, font, size, st.wrap ? st.extents.x : std::numeric_limits<float>::infinity(), lines);

    float blockWidth = 0.0f;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    const float blockHeight = BlockHeight(font, size, st.lineSpacing, lines.size());
    // An infinite extent is replaced by the block's own size, which leaves no free space to align
    // in and keeps infinity out of the positions.
    const float areaW = std::isfinite(st.extents.x) ? st.extents.x : blockWidth;
    const float areaH = std::isfinite(st.extents.y) ? st.extents.y : blockHeight;
    const glm::vec2 f = AnchorFractions(st.alignment);
    // With an area of 100 and a block of 40, upper gives 100, middle 70 and lower 40. A block
    // taller than the area makes the free space negative, so middle alignment overflows equally at
    // both ends.
    const float top = areaH - (areaH - blockHeight) * (1.0f - f.y);
    const float step = font.LineHeight() * size * st.lineSpacing;

    float baseline = top - font.Ascent() * size;
    for (const Line& line : lines) {
        // Each line is aligned by its own width, not the block's.
        float pen = (areaW - line.width) * f.x;
        const Glyph* prev = nullptr;
        std::size_t i = line.begin;
        while (i < line.end) {
            const char32_t cp = DecodeUtf8(text, i);
            if (cp == U'\n' || cp == U'\r') continue;
            const Glyph& g = font.GetGlyph(cp);
            if (prev) pen += font.Kerning(*prev, g) * size;
            // A glyph without a region, such as a blank, adds no quad but still moves the pen.
            if (g.region.z > 0) {
                GlyphQuad q;
                q.min = {pen + g.offset.x * size, baseline + g.offset.y * size};
                q.max = q.min + g.size * size;
                q.region = g.region;
                out.push_back(q);
            }
            pen += g.advance * size;
            prev = &g;
        }
        baseline -= step;
    }
    return {blockWidth, blockHeight};
}

float TextLayout::BestFitSize(std::string_view text, const TextSettings& st, float minSize, float maxSize) {
    // Rounds inwards to whole sizes of at least 1: 10.5 to 40.9 searches 11 to 40.
    int lo = static_cast<int>(std::ceil(std::max(1.0f, minSize)));
    int hi = static_cast<int>(std::floor(std::max(maxSize, minSize)));
    const auto fits = [&](int s) {
        const glm::vec2 m = Measure(text, static_cast<float>(s), st.bold,
                                    st.wrap ? st.extents.x : std::numeric_limits<float>::infinity(), st.lineSpacing);
        return m.x <= st.extents.x + 1e-3f && m.y <= st.extents.y + 1e-3f;
    };
    if (hi < lo) return static_cast<float>(lo);
    // Trying the largest size first lets text with room to spare finish after one measurement.
    if (fits(hi)) return static_cast<float>(hi);
    if (!fits(lo)) return static_cast<float>(lo);
    // Bisection relies on a text that fits at one size also fitting at smaller ones. From 10 and
    // 40 the first probe is 25, and at most five are needed.
    while (hi - lo > 1) {  // fits(lo) holds, fits(hi) does not
        const int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return static_cast<float>(lo);
}

}  // namespace engine
