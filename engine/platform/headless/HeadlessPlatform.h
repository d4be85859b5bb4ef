// HeadlessPlatform: no window, no GPU, no device events — a virtual screen of a set size and frames
// of a fixed 1/60 s run back to back. Tests, benchmarks and the autoplay bot run on it.
#pragma once

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    // Sets the virtual screen (1080 x 1920 when a size is 0).
    explicit HeadlessPlatform(int width = 0, int height = 0);

    const char* Name() const override { return "headless"; }
    std::unique_ptr<RenderBackend> CreateRenderBackend() override;
    bool IsVisible() const override { return true; }
    double FixedStep() const override { return headlessStep; }
    void WaitForNextFrame() override {}
    double FrameSeconds() override { return headlessStep; }
    void Present() override {}
};

}  // namespace engine
