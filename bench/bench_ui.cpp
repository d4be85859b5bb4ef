// The interface under load: a canvas of 100 elements (31 buttons, 36 further images — panels, icons,
// a filled bar — and 33 texts, 90 of the elements in layout groups), with a money text rewritten every
// frame. Reports CPU time per frame for the UI phase (layout, events, draw-list build, hand-over to
// a null renderer), heap allocations per steady frame (must be 0), draw calls and vertices; beside it
// the same world with no canvas, and the hover test that the game's tap filter runs.
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Color;
using engine::UiBuilder;
using Place = engine::UiBuilder::Place;

// Rewrites the money text every frame with a number of the same length, as a counting HUD does.
class MoneyTicker : public engine::ComponentOf<MoneyTicker> {
public:
    engine::Text* text = nullptr;
    engine::UiImage* bar = nullptr;
    int frame = 0;
    void Update() override {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d.%02dK", 100 + frame % 900, frame % 100);
        text->SetText(buffer);
        bar->SetFillAmount((frame % 120) / 120.0f);
        ++frame;
    }
};

struct UiScene {
    engine::World world;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    int elements = 0;

    explicit UiScene(bool withCanvas) {
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Reset();
        world.Clock().SetFixedStep(1.0 / 60.0);
        renderer = std::make_unique<engine::Renderer>(std::make_unique<engine::NullRenderBackend>());
        world.AddSystem(renderer.get());
        ui = std::make_unique<engine::UiSystem>(world);
        if (withCanvas) Build();
        world.StepFrames(120);  // warm up: glyphs, buffers, layout caches
    }
    ~UiScene() {
        world.Clear();
        ui.reset();
        world.RemoveSystem(renderer.get());
    }

    void Build() {
        world.BeginBuild();
        engine::Canvas* canvas = UiBuilder::CreateCanvas(world, "Canvas");
        engine::Node* root = canvas->GetNode();
        const engine::Sprite* rounded = engine::Sprites::Get("rounded");
        const char* icons[] = {"lightning", "coin", "painter", "star", "gear"};

        // Top bar: panel, coin, money text, level text, filled goal bar with its background.
        auto* top = UiBuilder::CreateImage(root, "top", Place::Top(160, 20), rounded, Color(0, 0, 0, 0.35f));
        UiBuilder::CreateIcon(top->GetNode(), "coin", engine::Sprites::Get("coin"), Color::White(), 110, {-420, 0});
        auto* money =
            UiBuilder::CreateText(top->GetNode(), "money", Place::At({0, 0.5f}, {150, 0}, {500, 120}, {0, 0.5f}),
                                  "100.00K", 90, Color::White(), engine::TextAnchor::MiddleLeft, true);
        money->SetShadow(Color(0, 0, 0, 0.4f), {4, -4});
        UiBuilder::CreateText(top->GetNode(), "level", Place::At({1, 0.5f}, {-40, 0}, {300, 120}, {1, 0.5f}),
                              "level 12", 60, Color::White(), engine::TextAnchor::MiddleRight, true);
        auto* barBg = UiBuilder::CreateImage(root, "goal_bg", Place::At({0.5f, 1}, {0, -230}, {800, 50}),
                                             engine::Sprites::Get("pill"), Color(0, 0, 0, 0.3f));
        auto* bar = UiBuilder::CreateImage(barBg->GetNode(), "goal", Place::Fill({5, 5, 5, 5}),
                                           engine::Sprites::Get("pill"), Color::Hex(0x4CD964));
        bar->SetType(engine::ImageType::Filled);
        auto* ticker = root->AddComponent<MoneyTicker>();
        ticker->text = money;
        ticker->bar = bar;
        // Pause button with its icon, and the tap-to-start prompt.
        engine::Button* pause = UiBuilder::CreateButton(root, "btn_pause", Place::At({1, 1}, {-40, -200}, {140, 140}),
                                                        engine::Sprites::Get("circle"), Color::Hex(0x2E86DE));
        UiBuilder::CreateIcon(pause->GetNode(), "icon", engine::Sprites::Get("pause"), Color::White(), 70);
        UiBuilder::CreateIcon(top->GetNode(), "level_up", engine::Sprites::Get("arrow_up"), Color::Hex(0x4CD964), 80,
                              {380, 0});
        UiBuilder::CreateText(root, "tap_to_start", Place::At({0.5f, 0}, {0, 260}, {900, 100}), "Tap to start", 72,
                              Color::White(), engine::TextAnchor::MiddleCenter, true);
        elements += 10;

        // Ten rows of three buttons (background, icon, label) in layout groups: 30 buttons, 30 icons, 30 texts.
        for (int r = 0; r < 10; ++r) {
            engine::UiRect* row = UiBuilder::CreateRect(
                root, "row", Place::At({0.5f, 1}, {0, -320.0f - r * 150}, {1040, 140}, {0.5f, 1}));
            auto* layout = row->GetNode()->AddComponent<engine::HorizontalLayoutGroup>();
            layout->SetSpacing(20);
            layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
            for (int c = 0; c < 3; ++c) {
                engine::Button* b = UiBuilder::CreateButton(
                    row->GetNode(), "btn", Place::At({0.5f, 0.5f}, {0, 0}, {320, 130}), rounded, Color::Hex(0xF39C12));
                b->onClick.AddListener([] {});
                UiBuilder::CreateIcon(b->GetNode(), "icon", engine::Sprites::Get(icons[(r + c) % 5]), Color::White(),
                                      80, {-100, 0});
                auto* label =
                    UiBuilder::CreateText(b->GetNode(), "cost", Place::At({0.5f, 0.5f}, {50, 0}, {200, 100}), "1.25K",
                                          56, Color::White(), engine::TextAnchor::MiddleCenter, true);
                label->SetOutline(Color(0, 0, 0, 0.4f), 3);
                elements += 3;
            }
        }
        world.EndBuild();
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiScene scene(true);
    gp_bench::MeasureFrames(state, [&](long long) { scene.world.Step(); });
    const auto& stats = scene.ui->LastStats();
    state.counters["elements"] = scene.elements;
    state.counters["graphics_drawn"] = stats.graphics;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a finger dragging across the buttons (pointer casting and dispatch included).
void BM_UiFrameWithTouch(benchmark::State& state) {
    UiScene scene(true);
    engine::Input::InjectTouchDown(0, {100, 1500});
    scene.world.StepFrames(2);
    gp_bench::MeasureFrames(state, [&](long long frame) {
        engine::Input::InjectTouchMove(0, {100.0f + (frame % 880), 1500.0f - (frame % 600)});
        scene.world.Step();
    });
}
BENCHMARK(BM_UiFrameWithTouch)->Unit(benchmark::kMicrosecond);

// Baseline: the world and UI system with nothing to lay out or draw.
void BM_UiEmptyFrame(benchmark::State& state) {
    UiScene scene(false);
    gp_bench::MeasureFrames(state, [&](long long) { scene.world.Step(); });
}
BENCHMARK(BM_UiEmptyFrame)->Unit(benchmark::kMicrosecond);

// One hover test ("is the pointer over the interface?") against the 100 elements.
void BM_IsPointerOverUi(benchmark::State& state) {
    UiScene scene(true);
    engine::EventSystem& events = scene.ui->Events();
    const long long before = gp_bench::Allocations();
    long long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.IsPointerOverUi({540.0f + (n % 7), 300.0f + (n % 900)}));
        ++n;
    }
    state.counters["allocs_per_call"] = n ? static_cast<double>(gp_bench::Allocations() - before) / n : 0.0;
}
BENCHMARK(BM_IsPointerOverUi)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
