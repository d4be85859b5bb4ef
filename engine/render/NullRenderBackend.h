// NullRenderBackend: the backend of headless runs — no GPU, no window. It accepts every pass and
// draws nothing; the Renderer still counts what it was asked to draw (Renderer::Stats()).
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(int, int) override {}
    void DrawScene(const ScenePass&) override {}
    void DrawUi(const UiPass&) override {}
    int UpdateTexture(const void*, const UiAtlas&) override { return 0; }
    bool ReadPixels(Image&) override { return false; }
};

}  // namespace engine
