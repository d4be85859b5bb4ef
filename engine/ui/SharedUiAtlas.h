// SharedUiAtlas: the one RGBA atlas every sprite and glyph of the interface lives in, with a shelf
// packer that hands out regions. Process-wide, created on first use; the UI system gives it to the
// renderer, which re-uploads it whenever its version changes. Main thread only.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/UiDrawList.h"

namespace engine {

class SharedUiAtlas {
public:
    static constexpr int width = 2048;
    static constexpr int height = 1024;
    static constexpr int gutter = 2;  // empty texels kept between regions so filtering never bleeds

    SharedUiAtlas() = delete;

    // The image, holding the rows handed out so far (rows below them are empty). Untouched texels
    // are white with alpha 0, so tinted edges stay clean.
    static UiAtlas& Atlas();

    // Without a renderer that puts pixels on screen (headless) regions are still handed out, but no
    // image is kept and the rasterisers skip their texels. The renderer sets it for its lifetime.
    static void KeepPixels(bool keep);
    static bool KeepsPixels();

    // Reserves a w x h region; false (and a one-time warning) when the atlas is full.
    // region = (x, y, w, h) in texels, y counted from the atlas's first row.
    static bool Allocate(int w, int h, glm::ivec4& region);
    // The texel at (x, y), four bytes RGBA; only while pixels are kept.
    static std::uint8_t* Texel(int x, int y);
    // Call after writing texels so the renderer uploads the new version.
    static void MarkChanged();

    // A texel-space point of an always-opaque white patch, for untextured quads.
    static glm::vec2 WhiteTexel();
    // Fraction of the atlas area handed out so far.
    static float Usage();
};

}  // namespace engine
