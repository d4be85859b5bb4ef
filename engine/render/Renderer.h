// Renderer: the frame's drawing, as a WorldSystem. In OnRender it draws every enabled camera of the
// world (sky, then the mesh renderers, sorted and batched) and the interface submitted so far; at the
// end of the frame it draws interface submitted later (immediate-mode overlays) and takes pending
// screenshots. The platform presents afterwards. main() owns one and adds it to its world;
// Renderer::Current() finds it there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/UiDrawList.h"
#include "engine/World.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class MeshRenderer;

class Renderer : public WorldSystem {
public:
    SystemRole Role() const override { return SystemRole::Render; }
    // Meshes with more vertices than this are drawn in a call of their own, not batched.
    static constexpr int batchVertexLimit = 2048;

    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the world whose frame runs (World::Current()); nullptr when it has none.
    static Renderer* Current();

    RenderBackend& Backend() { return *backend_; }
    bool DrawsPixels() const { return backend_->DrawsPixels(); }

    // What the last finished frame drew.
    const RenderStats& Stats() const { return lastStats_; }

    // Queues interface triangles for this frame, drawn over the scene in submission order: lists
    // submitted before rendering (the UI toolkit in OnUi) right after the scene, later ones (overlays
    // in the immediate-mode pass) at the end of the frame. The list is copied; the atlas is uploaded
    // now when its version changed.
    void SubmitUi(const UiDrawList& list, const UiAtlas& atlas);

    // While suspended (the window is hidden) nothing is drawn and submitted interface is dropped.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool Suspended() const { return suspended_; }

    // Writes the frame just drawn as PNG; call after World::Step and before the platform presents.
    // False, with the reason in the log, without a GPU or when the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Reads the frame just drawn (before the platform presents) into memory.
    bool ReadFrame(Image& out);
    // Draws the world as it stands now, outside the frame loop (a screenshot before any frame).
    void RenderNow(World& world);

    // Frames are counted (Stats) but not drawn, until the last one is wanted: a run that only keeps
    // its final picture. The interface lists of the latest frame are kept for that redraw.
    void SetCountOnly(bool countOnly) { countOnly_ = countOnly; }
    bool CountOnly() const { return countOnly_; }
    // Draws the latest frame's scene as it stands and the interface that frame submitted, as a still
    // (the backend's best quality); then SaveScreenshot or ReadFrame.
    void DrawLatestFrame(World& world);

    void OnRender(World& world) override;
    void OnEndOfFrame(World& world) override;

private:
    struct Instance {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        glm::mat4 model;
        bool mirrored;
    };
    struct Item {
        std::uint64_t key;
        std::uint64_t serial;
        int instance;
        int submesh;
    };
    struct QueuedUi {
        std::vector<UiVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<UiDrawCommand> commands;
        int texture = 0;
        const UiAtlas* atlas = nullptr;
    };

    // A camera's items in last frame's sorted order, to start this frame's sort from.
    struct SortCache {
        std::vector<std::uint64_t> identities;  // renderer and submesh of each item, as collected
        std::vector<std::uint32_t> order;       // collection indices, sorted
    };
    void DrawCamera(World& world, Camera& camera, SortCache& cache);
    void SortItems(SortCache& cache);
    void CollectItems(World& world, Camera& camera);
    void BuildDraws();
    void DrawQueuedUi();

    std::unique_ptr<RenderBackend> backend_;
    RenderStats stats_;
    RenderStats lastStats_;
    bool suspended_ = false;
    bool frameOpen_ = false;
    bool countOnly_ = false;
    int latestUiQueued_ = 0;  // interface lists the latest frame submitted

    // Per-frame scratch, kept between frames so a steady frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<Instance> instances_;
    std::vector<Item> items_;
    std::vector<Item> sorted_;
    std::vector<std::uint64_t> identities_;
    std::vector<SortCache> sortCaches_;
    std::vector<SceneItem> sceneItems_;
    std::vector<SceneDraw> draws_;
    std::vector<QueuedUi> uiQueue_;
    int uiQueued_ = 0;
    int uiDrawn_ = 0;
    std::vector<std::uint64_t> reportedInvalid_;  // meshes already reported as broken
};

}  // namespace engine
