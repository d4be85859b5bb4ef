// GlRenderBackend: the renderer's backend on OpenGL ES 3.0 or desktop GL 3.3 core (functions through
// libepoxy), staying inside the ES 3.0 feature set. Made by the platform once its GL context is
// current; owned by the Renderer. Streams each pass's batch in one upload; large meshes keep their
// own buffers; interface atlases become textures.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Compiles the shaders and makes the buffers; false, with the reason in the log, when the
    // context cannot run them.
    bool Init();
    // "OpenGL ES 3.2 Mesa ... (llvmpipe ...)".
    const std::string& Description() const { return description_; }
    bool IsEs() const { return es_; }

    const char* Name() const override { return "gl"; }
    bool DrawsPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void DrawScene(const ScenePass& pass) override;
    void DrawUi(const UiPass& pass) override;
    int UpdateTexture(const void* key, const UiAtlas& atlas) override;
    bool ReadPixels(Image& out) override;
    void EndFrame() override;

private:
    struct Program {
        unsigned id = 0;
        int viewProj = -1, model = -1, normalMatrix = -1, tint = -1;
        int toLight = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        std::vector<std::uint32_t> firstIndex;  // per submesh
        std::vector<std::uint32_t> indexCount;
        std::uint64_t lastUsed = 0;
    };
    struct Texture {
        const void* key = nullptr;
        unsigned id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };

    bool BuildProgram(Program& p, const char* vertex, const char* fragment, const char* name);
    void SetPassUniforms(Program& p, const ScenePass& pass);
    void ApplyState(const DrawState& state, bool mirrored);
    GpuMesh* Upload(const Mesh& mesh);
    void EvictUnused();
    void EnsureTargets(int width, int height);
    void ReleaseTargets();

    bool es_ = false;
    bool ready_ = false;
    std::string description_;
    int width_ = 0, height_ = 0;
    std::uint64_t frame_ = 0;
    bool reportedError_ = false;

    Program lit_, unlit_, facade_;
    unsigned skyProgram_ = 0;
    int skyInverse_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyGround_ = -1, skyExponent_ = -1;
    unsigned uiProgram_ = 0;
    int uiScreen_ = -1, uiAtlas_ = -1;

    unsigned batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned whiteTexture_ = 0;

    // When the surface itself has no multisampling (offscreen surfaces), frames are drawn into a
    // multisampled target and resolved at the end of the frame, so edges stay smooth everywhere.
    int samples_ = 0;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool resolved_ = false;

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::vector<Texture> textures_;  // handle = index + 1; 0 is plain white
};

}  // namespace engine
