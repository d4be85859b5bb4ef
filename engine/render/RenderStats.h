// RenderStats: what one frame asked the GPU to do, counted by the Renderer the same way for every
// backend — draw calls (sky, scene, interface), triangles, and how well batching worked.
#pragma once

namespace engine {

struct RenderStats {
    int drawCalls = 0;       // every draw: sky + scene + interface
    int sceneDrawCalls = 0;  // batches and large meshes
    int uiDrawCalls = 0;
    int skyDrawCalls = 0;
    int triangles = 0;  // scene and interface
    int vertices = 0;   // scene vertices in batched runs this frame
    int cameras = 0;
    int renderersDrawn = 0;   // mesh renderers with at least one submesh in view
    int renderersCulled = 0;  // outside every camera's view
    int submeshesDrawn = 0;
};

}  // namespace engine
