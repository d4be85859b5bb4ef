// GlRenderBackend: the renderer's backend on OpenGL ES 3.0 or desktop GL 3.3 core (functions through
// libepoxy), staying inside the ES 3.0 feature set. Made by the platform once its GL context is
// current; owned by the Renderer. Every scene item's vertices are uploaded once into one shared
// vertex buffer, each vertex naming its item's slot; a frame uploads only the items' matrices and
// material values (a small integer texture) and, when the drawing order changed, the index list.
// Interface atlases become textures.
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
    void SetStillFrames(bool still) override { still_ = still; }
    // Bytes of the buffers, textures and targets this backend asked the driver for (for benchmarks).
    std::size_t GpuBytes() const;

private:
    struct Program {
        unsigned id = 0;
        int viewProj = -1, items = -1;
        int toLight = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
        bool passReady = false;  // its pass uniforms are set for the pass being drawn
        bool failed = false;
    };
    // An item's geometry in the shared vertex buffer, and its slot in the item texture.
    struct Region {
        std::uint64_t meshId = 0;
        std::uint64_t meshVersion = 0;
        std::uint32_t firstVertex = 0;
        std::uint32_t firstIndex = 0;  // into regionIndices_, relative to firstVertex
        std::uint32_t indexCount = 0;
        std::uint32_t slot = 0;
    };
    struct Texture {
        const void* key = nullptr;
        unsigned id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };

    bool BuildProgram(Program& p, const char* vertex, const char* fragment, const char* name);
    // The program of a registered scene shader, built on first use; nullptr when it cannot be.
    Program* SceneProgram(ShaderKind kind);
    void SetPassUniforms(Program& p, const ScenePass& pass);
    void ApplyState(const DrawState& state);
    bool PrepareRegions(const ScenePass& pass);
    void ResetArena(std::uint32_t vertexCapacity, std::uint32_t slotCapacity);
    void WriteRegion(const SceneItem& item, Region& region);
    void WriteItemData(const SceneItem& item, std::uint32_t slot);
    void EnsureTargets(int width, int height);
    void ReleaseTargets();
    bool es_ = false;
    bool ready_ = false;
    std::string description_;
    int width_ = 0, height_ = 0;
    bool reportedError_ = false;

    std::vector<Program> scenePrograms_;  // by shader kind
    unsigned skyProgram_ = 0;
    int skyInverse_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyGround_ = -1, skyExponent_ = -1;
    unsigned uiProgram_ = 0;
    int uiScreen_ = -1, uiAtlas_ = -1;

    // The shared scene geometry: regions appended as items first show; when it is full, or mostly
    // holds items long gone, it starts over with the items of the pass at hand.
    unsigned sceneVao_ = 0, sceneVbo_ = 0, sceneIbo_ = 0, itemTexture_ = 0;
    std::uint32_t vertexCapacity_ = 0, verticesUsed_ = 0;
    std::uint32_t slotCapacity_ = 0, slotsUsed_ = 0;
    std::uint64_t arenaGeneration_ = 0;
    std::unordered_map<std::uint64_t, Region> regions_;
    std::vector<std::uint32_t> regionIndices_;
    std::vector<std::uint32_t> itemData_;          // the item texture's contents, 16 words per slot
    std::uint32_t dirtyFirst_ = 0, dirtyEnd_ = 0;  // slots changed since the last upload
    std::vector<const Region*> passRegions_;       // per item of the pass
    std::vector<std::uint32_t> frameIndices_;
    std::vector<std::uint64_t> indexSignature_;  // what the index buffer holds now
    std::vector<std::uint64_t> passSignature_;
    std::vector<std::uint32_t> drawFirst_, drawCount_;
    struct SceneVertex {
        float position[3];
        float normal[3];
        float uv[2];
        std::uint32_t color;
        std::uint32_t slot;
    };
    std::vector<SceneVertex> scratch_;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned whiteTexture_ = 0;

    // When the surface itself has no multisampling (offscreen surfaces), frames are drawn into a
    // multisampled target and resolved at the end of the frame, so edges stay smooth everywhere —
    // on a software renderer only for stills, where the cost of one frame does not matter.
    int samples_ = 0;
    bool software_ = false;
    bool still_ = false;
    bool multisampling_ = false;  // this frame draws into the multisampled target
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool resolved_ = false;

    std::vector<Texture> textures_;  // handle = index + 1; 0 is plain white
};

}  // namespace engine
