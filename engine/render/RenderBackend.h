// RenderBackend: what the Renderer asks of a graphics API, one frame at a time — clear, draw a
// camera's scene pass (batched world-space vertices plus large meshes from their own buffers), draw
// interface lists, read the frame back. The GL backend draws; the null backend only accepts.
#pragma once

#include <cstdint>
#include <span>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Color.h"
#include "engine/UiDrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// One vertex of a batch, already in world space, carrying its material's values so that every
// surface of one shader and blend mode goes out in a single draw call.
struct BatchVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    std::uint32_t color;   // vertex colour x "_Color", RGBA8 (red in the lowest byte)
    std::uint32_t paint;   // "_FadeColor"
    std::uint32_t detail;  // "_WindowColor"
    glm::vec4 params;      // "_Cutoff", "_Windows", 0, 0
};
static_assert(sizeof(BatchVertex) == 60);

// The fixed-function state a draw needs; draws with equal state can share a batch.
struct DrawState {
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool operator==(const DrawState&) const = default;
};

struct SceneDraw {
    DrawState state;
    // A batch: a range of the pass's index list.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Or a large mesh drawn from its own buffers (mesh set): one submesh, its matrix and its material.
    const Mesh* mesh = nullptr;
    int submesh = 0;
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    bool mirrored = false;  // the matrix turns faces inside out
    glm::vec4 tint{1.0f};   // "_Color"
    glm::vec4 paint{0.0f};
    glm::vec4 detail{0.0f};
    glm::vec4 params{0.0f};
};

struct ScenePass {
    glm::ivec4 viewport{0};  // pixels, bottom-left origin
    CameraClear clear = CameraClear::Sky;
    Color background;
    SkyGradient sky;
    glm::mat4 viewProjection{1.0f};
    glm::mat4 inverseViewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    LightingState lighting;
    std::span<const BatchVertex> vertices;
    std::span<const std::uint32_t> indices;
    std::span<const SceneDraw> draws;
};

struct UiPass {
    int screenWidth = 0;
    int screenHeight = 0;
    int texture = 0;  // from UpdateTexture
    std::span<const UiVertex> vertices;
    std::span<const std::uint32_t> indices;
    std::span<const UiDrawCommand> commands;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    virtual bool DrawsPixels() const = 0;  // false: nothing reaches the screen (headless)

    // Starts a frame on a surface of this size; the whole surface is cleared to opaque black.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawScene(const ScenePass& pass) = 0;
    virtual void DrawUi(const UiPass& pass) = 0;
    // Makes a texture of the atlas current for `key` (re-uploaded when its version or size changes);
    // returns the handle for UiPass::texture.
    virtual int UpdateTexture(const void* key, const UiAtlas& atlas) = 0;
    // The finished frame (valid after EndFrame until the next BeginFrame); false when there is
    // nothing to read (no GPU).
    virtual bool ReadPixels(Image& out) = 0;
    // Ends the frame: everything drawn is in the surface, ready for the platform to present.
    virtual void EndFrame() {}
};

}  // namespace engine
