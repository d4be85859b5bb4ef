// Rendering cost per frame: a scene of 200 mesh renderers (lit boxes and cylinders, facade floors
// whose cut-offs change every frame) and 100 interface quads submitted through the renderer, drawn
// with the GL backend offscreen (SDL's offscreen driver) beside an empty clear-and-present loop in
// the same run, and the same scene on the null backend (the renderer's own CPU cost). Reports draw
// calls, triangles and heap allocations per steady frame (which must be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "content/Facade.h"
#include "engine/Application.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/Quat.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Color;
using engine::Material;
using engine::ShaderKind;

// The GL window and the null backend's screen both take this size, so the two runs of the scene
// share one aspect ratio.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Moves every floor's paint edge each frame, as the game does while painting.
struct Painting : engine::ComponentOf<Painting> {
    // Held as Refs and tested through Get() on each frame, so a renderer that no longer resolves
    // is skipped.
    std::vector<engine::Ref<engine::MeshRenderer>> floors;
    // The cut-off stays within 0 to 1, and the phase offsets give neighbouring columns and floors
    // different values. At t = 0, floor 4 and column 2 give 0.5 + 0.5 * sin(1.0), about 0.92.
    void Update() override {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        for (std::size_t i = 0; i < floors.size(); ++i)
            if (engine::MeshRenderer* r = floors[i].Get())
                for (int m = 0; m < r->MaterialCount(); ++m)
                    r->MaterialAt(m)->SetFloat("_Cutoff", 0.5f + 0.5f * std::sin(t + 0.3f * m + 0.1f * i));
    }
};

// Hands the renderer 100 quads of interface every frame, as the UI toolkit does.
struct UiFeeder : engine::WorldSystem {
    engine::Renderer* renderer = nullptr;
    engine::UiDrawList list;
    engine::UiAtlas atlas;
    // One opaque white 64 by 64 RGBA image, 16384 bytes. Its version is set here and not raised
    // again, since the pixels don't change.
    UiFeeder() {
        atlas.width = atlas.height = 64;
        atlas.rgba.assign(64 * 64 * 4, 255);
        atlas.version = 1;
    }
    void OnUi(engine::World&) override {
        list.Clear();
        // A grid of 10 by 10 squares, 40 wide and 50 apart: i = 37 runs from (370, 170) to (410,
        // 210). The last column ends at 510, inside the 540 width.
        for (int i = 0; i < 100; ++i) {
            const glm::vec2 p(20.0f + (i % 10) * 50.0f, 20.0f + (i / 10) * 50.0f);
            list.AddRect(p, p + glm::vec2(40.0f), {0, 0}, {1, 1}, engine::UiDrawList::Pack(Color(1, 1, 1, 0.6f)));
        }
        renderer->SubmitUi(list, atlas);
    }
};

// The camera and light are created even without content, so the empty run differs from the full
// one by the objects and the interface alone.
void BuildScene(engine::World& world, bool withContent) {
    auto* cam = world.CreateNode("Camera");
    cam->SetPosition({0, 26, -48});
    cam->LookAt({0, 0, -6});
    cam->AddComponent<engine::Camera>();
    auto* sun = world.CreateNode("Sun");
    sun->SetRotation(engine::Quat::Euler(45, -20, 0));
    sun->AddComponent<engine::Light>();
    if (!withContent) return;

    const auto box = engine::Meshes::Box();
    const auto cylinder = engine::Meshes::Cylinder(0.4f, 1.0f, 12);
    const auto floor = Facade::BoxFacade(4, 4, 1, 2);
    auto* painting = world.CreateNode("Painting")->AddComponent<Painting>();
    for (int i = 0; i < 200; ++i) {
        auto* n = world.CreateNode("Thing");
        std::vector<Material> materials;
        if (i < 40) {  // a building of 40 floors' worth of facade columns, 8 per floor
            // Four stacks of ten floors: i = 23 is in stack 2 at x = 2.5 and on floor 3 at y =
            // 3.5.
            n->SetPosition({(i / 10) * 5.0f - 7.5f, (i % 10) * 1.0f + 0.5f, 0});
            n->AddComponent<engine::MeshFilter>(floor);
            for (int m = 0; m < 8; ++m) {
                Material col(Facade::Shader(), Color(0.9f, 0.88f, 0.82f));
                col.SetColor("_FadeColor", Color(0.2f + 0.1f * m, 0.5f, 0.7f));
                materials.push_back(col);
            }
        } else {
            // Rows of 16 running away in z: i = 100 is column 4 of row 6, so x = -6 and z = -13.
            n->SetPosition({(i % 16) * 1.5f - 12.0f, 0.5f, -4.0f - (i / 16) * 1.5f});
            n->SetRotation(engine::Quat::Euler(0, i * 17.0f, 0));
            n->AddComponent<engine::MeshFilter>(i % 4 == 0 ? cylinder : box);
            materials.emplace_back(ShaderKind::Lit, Color((i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f));
        }
        auto* r = n->AddComponent<engine::MeshRenderer>(std::move(materials));
        // Only the facade floors are handed to Painting; the cut-offs of the other 160 objects are
        // left alone.
        if (i < 40) painting->floors.emplace_back(r);
    }
}

struct Harness {
    engine::World world;
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    UiFeeder ui;
    std::string error;

    // gl: the GL backend offscreen; otherwise the null backend.
    bool Open(bool gl, bool content) {
        // Terminal logging is switched off so that log lines don't mix with the benchmark's table.
        engine::Log::SetTerminal(false);
        world.Clock().SetFixedStep(1.0 / 60.0);
        if (gl) {
            engine::PlatformOptions options;
            options.headless = true;
            options.needPixels = true;
            options.width = kWidth;
            options.height = kHeight;
            platform = std::make_unique<engine::SdlPlatform>();
            if (!platform->Open(options, true, error)) return false;
            auto backend = platform->CreateRenderBackend();
            // The platform may hand back a backend that draws nothing. Treating that as a failure
            // keeps its times from being reported as GL times.
            if (!backend->DrawsPixels()) {
                error = "the GL backend did not start";
                return false;
            }
            renderer = std::make_unique<engine::Renderer>(std::move(backend));
            world.AddSystem(platform.get());
        } else {
            // No platform exists on this path to set the screen size, so it is set by hand.
            engine::Screen::SetSize(kWidth, kHeight);
            renderer = std::make_unique<engine::Renderer>(std::make_unique<engine::NullRenderBackend>());
        }
        // The world is given raw pointers while the harness keeps ownership, so the destructor has
        // to unregister the systems before freeing them.
        world.AddSystem(renderer.get());
        ui.renderer = renderer.get();
        if (content) world.AddSystem(&ui);
        world.BeginBuild();
        BuildScene(world, content);
        world.EndBuild();
        for (int i = 0; i < 60; ++i) Frame();  // warm up: uploads, scratch buffers, shader compiles
        return true;
    }
    // The step is a fixed 1/60 s however long the frame took. On the null backend there is no
    // platform and so nothing to present.
    void Frame() {
        world.Step(1.0 / 60.0);
        if (platform) platform->Present();
    }
    // The world is cleared while the renderer and platform still exist, then the systems are
    // unregistered, and the renderer goes before the platform that created its backend. The null
    // checks cover an Open that failed part way.
    ~Harness() {
        world.Clear();
        world.RemoveSystem(&ui);
        if (renderer) world.RemoveSystem(renderer.get());
        if (platform) world.RemoveSystem(platform.get());
        renderer.reset();
        platform.reset();
    }
};

void Run(benchmark::State& state, bool gl, bool content) {
    Harness h;
    if (!h.Open(gl, content)) {
        // SkipWithError only marks the run as skipped, so the return is needed to keep the
        // measuring loop from starting without a renderer.
        state.SkipWithError(("no offscreen GL: " + h.error).c_str());
        return;
    }
    gp_bench::MeasureFrames(state, [&](long long) { h.Frame(); });
    // Read once after the loop, so the counters describe the state left by the last frame and are
    // not averages.
    const engine::RenderStats& s = h.renderer->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["scene_draws"] = s.sceneDrawCalls;
    state.counters["ui_draws"] = s.uiDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["renderers"] = s.renderersDrawn;
}

// The baseline for the GL scene below: same platform, camera and light, without objects or
// interface quads.
void BM_GlEmptyClearAndPresent(benchmark::State& state) { Run(state, true, false); }
void BM_GlScene200RenderersAnd100UiQuads(benchmark::State& state) { Run(state, true, true); }
void BM_NullScene200RenderersAnd100UiQuads(benchmark::State& state) { Run(state, false, true); }

BENCHMARK(BM_GlEmptyClearAndPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlScene200RenderersAnd100UiQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullScene200RenderersAnd100UiQuads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
