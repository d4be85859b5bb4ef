// UiDrawList: what the interface hands to the renderer each frame — textured, tinted triangles in
// screen pixels (origin bottom-left), all sampling one RGBA atlas of sprites and glyphs, so a whole
// frame of interface is a handful of draw calls. Filled by the UI toolkit; drawn by the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Color.h"

namespace engine {

struct UiVertex {
    glm::vec2 position;   // pixels, origin at the bottom-left corner of the screen
    glm::vec2 uv;         // into the atlas, 0..1, v = 0 at the atlas's first row
    std::uint32_t color;  // RGBA8, red in the lowest byte (premultiplied alpha is NOT used)
    // 0: the atlas texel's alpha is the coverage. > 0: the texel's alpha is a distance field with its
    // edge at 0.5, and this is the half-width of the smoothing band (crisp text and shapes at any size).
    float sdfSoftness;
};

// One draw call's worth: a range of indices and an optional scissor rectangle.
struct UiDrawCommand {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;
    glm::ivec4 clipRect{0};  // x, y, width, height in pixels (bottom-left origin)
};

// A CPU-side RGBA8 image that the renderer uploads as a texture whenever `version` changes.
struct UiAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * 4 bytes per row, row 0 first; rows past its end are empty
    std::uint64_t version = 0;
};

class UiDrawList {
public:
    UiDrawList() {
        vertices.reserve(4096);
        indices.reserve(6144);
        commands.reserve(16);
    }
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }

    static std::uint32_t Pack(const Color& c) {
        auto byte = [](float v) { return static_cast<std::uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
        return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
    }

    // A quad from four corners given counter-clockwise from the bottom-left.
    void AddQuad(const glm::vec2 p[4], const glm::vec2 uv[4], std::uint32_t color, float sdfSoftness = 0.0f) {
        if (commands.empty() || commands.back().clip != currentClip_ || commands.back().clipRect != clipRect_) {
            UiDrawCommand cmd;
            cmd.firstIndex = static_cast<std::uint32_t>(indices.size());
            cmd.clip = currentClip_;
            cmd.clipRect = clipRect_;
            commands.push_back(cmd);
        }
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color, sdfSoftness});
        const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices.insert(indices.end(), quad, quad + 6);
        commands.back().indexCount += 6;
    }
    // An axis-aligned rectangle [min, max] in pixels with its atlas rectangle [uvMin, uvMax].
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t color,
                 float sdfSoftness = 0.0f) {
        const glm::vec2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        const glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
        AddQuad(p, uv, color, sdfSoftness);
    }

    void SetClip(bool enabled, glm::ivec4 rect = glm::ivec4(0)) {
        currentClip_ = enabled;
        clipRect_ = enabled ? rect : glm::ivec4(0);
    }

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

private:
    bool currentClip_ = false;
    glm::ivec4 clipRect_{0};
};

}  // namespace engine
