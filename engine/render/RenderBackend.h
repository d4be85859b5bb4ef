// RenderBackend: what the Renderer asks of a graphics API, one frame at a time — clear, draw a
// camera's scene pass (runs of placed submeshes, one draw call each), draw interface lists, read the
// frame back. The GL backend draws; the null backend only accepts and is never handed scene items.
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

// The fixed-function state a draw needs; draws with equal state can share a batch.
struct DrawState {
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool operator==(const DrawState&) const = default;
};

// One submesh of one mesh renderer in view, with its placement and its material's values. The
// geometry stays in the mesh: a backend keeps its own copy (uploaded once, while the key, mesh and
// version stay the same) and applies the matrix when it draws.
struct SceneItem {
    std::uint64_t key = 0;  // the renderer and submesh: stable while the renderer lives
    const Mesh* mesh = nullptr;
    int submesh = 0;
    bool mirrored = false;  // the matrix turns faces inside out
    glm::mat4 model{1.0f};
    std::uint32_t tint = 0xffffffffu;  // "_Color", RGBA8 (red in the lowest byte)
    std::uint32_t colors[2] = {0, 0};  // the shader's two colours
    float values[2] = {0.0f, 0.0f};    // and its two numbers
};

// One draw call: a run of items with equal state, drawn together.
struct SceneDraw {
    DrawState state;
    std::uint32_t firstItem = 0;
    std::uint32_t itemCount = 0;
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
    std::span<const SceneItem> items;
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
    // The next frames are stills to keep (screenshots): drawn at the best quality the backend has,
    // whatever a moving frame can afford.
    virtual void SetStillFrames(bool) {}
};

}  // namespace engine
