// Font: loading a face, rendering distance-field glyphs into the atlas, kerning.
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/assets/Assets.h"
#include "engine/ui/SharedUiAtlas.h"

namespace engine {

// Loads a TrueType face through stb_truetype and turns codepoints into distance-field glyphs on
// demand. Get builds one Font per style on first request; GetGlyph then serves cached glyphs and
// calls Rasterise for new ones, which writes into the shared atlas. Metrics are stored in ems, so
// callers can scale them to any text size. If loading fails, the font stays usable but yields
// blank glyphs and no kerning.
struct Font::FaceInfo {
    stbtt_fontinfo info{};
};

namespace {

std::string& FontPath(Font::Style style) {
    // Shipped in the data folder (copied there by the build).
    static std::string regular = "fonts/DejaVuSans.ttf";
    static std::string bold = "fonts/DejaVuSans-Bold.ttf";
    return style == Font::Style::Bold ? bold : regular;
}

}  // namespace

// Has an effect only before the first Get of that style, since the font is built once from the
// path set at that time.
void Font::SetFontFile(Style style, std::string path) { FontPath(style) = std::move(path); }

Font& Font::Get(Style style) {
    // Built on first use and kept for the whole run: glyphs in the shared atlas outlive every world.
    static Font* regular = nullptr;
    static Font* bold = nullptr;
    Font*& slot = style == Style::Bold ? bold : regular;
    if (!slot) slot = new Font(FontPath(style));
    return *slot;
}

Font::Font(const std::string& path) : face_(std::make_unique<FaceInfo>()) {
    const AssetRead file = Assets::Current().Read(path);
    if (file) data_.assign(file.bytes.begin(), file.bytes.end());
    if (data_.empty()) {
        Log::Error("[UI] Font file could not be read: " + path);
        return;
    }
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face_->info, data_.data(), offset)) {
        Log::Error("[UI] Font file is not a usable TrueType font: " + path);
        data_.clear();
        return;
    }
    loaded_ = true;
    emScale_ = stbtt_ScaleForMappingEmToPixels(&face_->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    ascent_ = ascent * emScale_;
    descent_ = descent * emScale_;
    lineGap_ = gap * emScale_;
    others_.reserve(64);
}

Font::~Font() = default;

const Glyph& Font::GetGlyph(char32_t codepoint) {
    if (codepoint < ascii_.size()) {
        if (!asciiReady_[codepoint]) {
            ascii_[codepoint] = Rasterise(codepoint);
            asciiReady_[codepoint] = true;
        }
        return ascii_[codepoint];
    }
    auto it = others_.find(codepoint);
    // Blank results are stored too, so a codepoint is rasterised once.
    if (it == others_.end()) it = others_.emplace(codepoint, Rasterise(codepoint)).first;
    return it->second;
}

void Font::Place(Glyph& g, const glm::ivec4& region, int w, int h, int xoff, int yoff) {
    g.region = region;
    g.offset = {xoff / rasterEm, -(yoff + h) / rasterEm};
    g.size = {w / rasterEm, h / rasterEm};
}

Glyph Font::Rasterise(char32_t codepoint) {
    Glyph g;
    if (!loaded_) return g;
    g.index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, g.index, &advance, &bearing);
    g.advance = advance * emScale_;
    if (codepoint == U' ' || codepoint == U'\t' || codepoint == 0xA0) return g;

    const float scale = emScale_ * rasterEm;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    if (!SharedUiAtlas::KeepsPixels()) {
        // Nothing is drawn: the glyph's place and size only, the box its distance field would have.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&face_->info, g.index, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
        if (x0 == x1 || y0 == y1) return g;
        xoff = x0 - sdfSpread;
        yoff = y0 - sdfSpread;
        w = x1 - x0 + 2 * sdfSpread;
        h = y1 - y0 + 2 * sdfSpread;
        glm::ivec4 region;
        if (SharedUiAtlas::Allocate(w, h, region)) Place(g, region, w, h, xoff, yoff);
        return g;
    }
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&face_->info, scale, g.index, sdfSpread, 128, 128.0f / sdfSpread, &w, &h, &xoff, &yoff);
    if (!sdf) return g;  // an empty glyph (a blank of some other kind)
    glm::ivec4 region;
    if (SharedUiAtlas::Allocate(w, h, region)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SharedUiAtlas::Texel(region.x + x, region.y + y)[3] = sdf[y * w + x];
        SharedUiAtlas::MarkChanged();
        Place(g, region, w, h, xoff, yoff);
    }
    stbtt_FreeSDF(sdf, nullptr);
    return g;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
    if (!loaded_ || left.index == 0 || right.index == 0) return 0.0f;
    return stbtt_GetGlyphKernAdvance(&face_->info, left.index, right.index) * emScale_;
}

std::vector<std::uint8_t> Font::RenderSdf(char32_t codepoint, float emPixels, int padding, int& w, int& h, int& xoff,
                                          int& yoff) const {
    std::vector<std::uint8_t> out;
    w = h = xoff = yoff = 0;
    if (!loaded_) return out;
    unsigned char* sdf = stbtt_GetCodepointSDF(&face_->info, emScale_ * emPixels, static_cast<int>(codepoint), padding,
                                               128, 128.0f / padding, &w, &h, &xoff, &yoff);
    if (!sdf) return out;
    out.assign(sdf, sdf + static_cast<std::size_t>(w) * h);
    stbtt_FreeSDF(sdf, nullptr);
    return out;
}

}  // namespace engine
