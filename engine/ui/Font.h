// Font: one face of DejaVu Sans (regular or bold) read with stb_truetype, whose glyphs are rendered
// as signed-distance fields into the shared interface atlas the first time they are needed, so one
// rasterisation serves every size. Process-wide instances; metrics are per em (multiply by font size).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Glyph {
    int index = 0;           // glyph index in the face (0: the face's missing-glyph box)
    float advance = 0.0f;    // pen advance, em
    glm::vec2 offset{0.0f};  // bottom-left of the quad from the pen on the baseline, em (y up)
    glm::vec2 size{0.0f};    // quad size, em; zero for blanks
    glm::ivec4 region{0};    // atlas texels (x, y, w, h); w = 0 when nothing is drawn
};

class Font {
public:
    enum class Style { Regular, Bold };

    static Font& Get(Style style);
    static Font& Get(bool bold) { return Get(bold ? Style::Bold : Style::Regular); }
    // The asset a face is read from ("fonts/DejaVuSans.ttf" in the data folder by default); takes
    // effect when the face is first used.
    static void SetFontFile(Style style, std::string path);

    static constexpr float rasterEm = 48.0f;  // em size in texels of the distance-field glyphs
    static constexpr int sdfSpread = 6;       // texels the distance field reaches beyond an edge

    bool Loaded() const { return loaded_; }
    float Ascent() const { return ascent_; }    // above the baseline, em
    float Descent() const { return descent_; }  // below the baseline, em (negative)
    float LineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    // The glyph of a code point, rendered into the atlas on first use.
    const Glyph& GetGlyph(char32_t codepoint);
    // Extra advance between two glyphs, em (usually negative or zero).
    float Kerning(const Glyph& left, const Glyph& right) const;

    // A distance-field bitmap of one code point at emPixels (onedge 128), for procedural sprites.
    // Fills w, h, and the bitmap's offset from the pen (x right, y down, as stb_truetype gives it).
    std::vector<std::uint8_t> RenderSdf(char32_t codepoint, float emPixels, int padding, int& w, int& h, int& xoff,
                                        int& yoff) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    explicit Font(const std::string& path);
    Glyph Rasterise(char32_t codepoint);
    static void Place(Glyph& g, const glm::ivec4& region, int w, int h, int xoff, int yoff);

    struct FaceInfo;
    std::unique_ptr<FaceInfo> face_;
    std::vector<unsigned char> data_;
    bool loaded_ = false;
    float emScale_ = 0.0f;  // font units to em
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    std::array<Glyph, 128> ascii_{};
    std::array<bool, 128> asciiReady_{};
    std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace engine
