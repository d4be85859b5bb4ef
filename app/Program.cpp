// Program: turns the options into a running world — headless or windowed — one frame per Tick.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"

#include "app/Autoplay.h"
#include "app/BalanceRecorder.h"
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/InputScript.h"
#include "app/RunMonitor.h"
#include "app/SceneDump.h"
#include "app/StopSignals.h"
#include "app/Storage.h"
#include "app/UiLocator.h"
#include "content/BuildingPreview.h"
#include "content/GameScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/RandomSource.h"
#include "engine/World.h"
#include "engine/assets/FolderAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"

namespace {

// The window, the offscreen surface or the headless screen the options ask for; nullptr (after
// printing why) when none can be opened.
std::unique_ptr<engine::Platform> OpenPlatform(const CommandLine& options) {
    engine::PlatformOptions platformOptions;
    platformOptions.title = "Gondola Painters";
    platformOptions.headless = options.headless;
    platformOptions.needPixels = !options.screenshotFile.empty();
    platformOptions.width = options.width;
    platformOptions.height = options.height;
    std::string error;
    auto platform = engine::Platform::Create(platformOptions, error);
    if (!platform) std::fprintf(stderr, "gondola: %s\n", error.c_str());
    return platform;
}

// The scenes by build index: the engine demo, or the game.
void RegisterScenes(engine::World& world, const CommandLine& options) {
    if (options.scene == "demo")
        world.RegisterScene(0, BuildDemoScene);
    else if (options.scene == "building")
        world.RegisterScene(0, BuildBuildingPreviewScene);
    else
        RegisterGameScenes(world);
}

}  // namespace

Program::Program() = default;

Program::~Program() {
    if (!finished_) Finish();
    // A Start() that ended after opening the store leaves it current; it goes with this program.
    if (prefs_ && &engine::Prefs::Current() == prefs_.get()) engine::Prefs::SetCurrent(nullptr);
    if (assets_) engine::Assets::SetCurrent(nullptr);
}

std::optional<int> Program::Start(const std::vector<std::string>& args) {
    if (auto error = CommandLine::Parse(args, options_)) {
        std::fprintf(stderr, "gondola: %s\n%s\n", error->c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options_.help) {
        std::printf("%s\n", CommandLine::Usage().c_str());
        return 0;
    }

    if (options_.printPrefs) return PrintPrefs(options_);

    // Every file the game reads comes from the data folder installed beside the program.
    assets_ = std::make_unique<engine::FolderAssets>(engine::Assets::DataFolderOf(engine::Platform::ProgramFolder()));
    engine::Assets::SetCurrent(assets_.get());

    prefs_ = std::make_unique<engine::Prefs>();
    if (auto status = OpenStorage(options_, *prefs_, folderLock_)) return *status;
    ChooseStreamingFolder(options_);

    // A script is read whole before the run, so a bad line stops nothing half-way.
    std::vector<InputScript::Action> script;
    if (!options_.inputFile.empty()) {
        if (auto error = InputScript::Load(options_.inputFile, script)) {
            std::fprintf(stderr, "gondola: %s\n", error->c_str());
            return 2;
        }
    }
    if (!options_.balanceCsv.empty()) {
        recorder_ = std::make_unique<BalanceRecorder>(options_.balanceCsv);
        if (!recorder_->Ok()) {
            std::fprintf(stderr, "gondola: cannot write the balance CSV '%s'\n", options_.balanceCsv.c_str());
            recorder_.reset();
            return 2;
        }
    }
    if (options_.seed) engine::RandomSource::Shared().Seed(*options_.seed);
    // The window build closes on these through its own quit event.
    if (options_.headless) StopSignals::Install();

    world_ = std::make_unique<engine::World>();
    platform_ = OpenPlatform(options_);
    if (!platform_) return 2;
    world_->Clock().SetFixedStep(platform_->FixedStep());
    renderer_ = std::make_unique<engine::Renderer>(platform_->CreateRenderBackend());
    // Headless with a screenshot: only the picture at the end is drawn.
    renderer_->SetCountOnly(options_.headless && !options_.screenshotFile.empty());
    world_->AddSystem(platform_.get());
    world_->AddSystem(renderer_.get());
    ui_ = std::make_unique<engine::UiSystem>(*world_);
    engine::AudioDevice::Shared().Attach(*world_);

    monitor_ = std::make_unique<RunMonitor>(options_.levels);
    world_->AddSystem(monitor_.get());
    if (!options_.inputFile.empty()) {
        player_ = std::make_unique<InputScript>(
            std::move(script), [](engine::World& w, std::string_view name) { return UiLocator::Centre(w, name); },
            [](engine::World&) {
                // The game takes its first touch once its start prompt shows; other scenes always do.
                const Game::State state = Game::StateCurrent();
                return Game::Hub() == nullptr || (state != Game::State::Awake && state != Game::State::Start);
            });
        world_->AddSystem(player_.get());
    }
    if (options_.autoplay) {
        bot_ = std::make_unique<Autoplay>(options_.botStyle, options_.seed.value_or(engine::RandomSource::DefaultSeed));
        world_->AddSystem(bot_.get());
    }
    if (recorder_) {
        recorder_->Watch(*monitor_);
        world_->AddSystem(recorder_.get());
    }

    RegisterScenes(*world_, options_);
    world_->LoadSceneNow(0);
    finished_ = false;
    return std::nullopt;
}

bool Program::ShouldStop() const {
    return engine::Application::QuitRequested() || StopSignals::Received() != 0 ||
           (options_.frames >= 0 && frame_ >= options_.frames) ||
           (options_.seconds >= 0 && world_->Clock().Time() >= options_.seconds) || monitor_->Done();
}

bool Program::Tick() {
    if (finished_ || stopped_) return false;
    if (ShouldStop()) {
        stopped_ = true;
        return false;
    }
    renderer_->SetSuspended(!platform_->IsVisible());
    world_->Step(platform_->FrameSeconds());
    frame_++;
    stopped_ = ShouldStop();
    // The last frame drawn is the screenshot, taken before it is presented. A headless run draws
    // only that one.
    if (stopped_ && !options_.screenshotFile.empty() && !renderer_->Suspended()) {
        if (renderer_->CountOnly()) renderer_->DrawLatestFrame(*world_);
        if (!renderer_->SaveScreenshot(options_.screenshotFile)) status_ = 1;
        shotTaken_ = true;
    }
    platform_->Present();
    return !stopped_;
}

void Program::WaitForNextFrame() {
    if (platform_ && !finished_) platform_->WaitForNextFrame();
}

int Program::Finish() {
    if (finished_) return status_;
    finished_ = true;
    if (!options_.screenshotFile.empty() && !shotTaken_) {
        // No frame was drawn to keep (none ran, or the window was hidden): draw the world as it is.
        renderer_->SetSuspended(false);
        renderer_->RenderNow(*world_);
        if (!renderer_->SaveScreenshot(options_.screenshotFile)) status_ = 1;
    }

    if (!options_.dumpFile.empty() && !WriteSceneDump(*world_, options_.dumpFile) && status_ == 0) status_ = 1;
    if (recorder_) {
        world_->RemoveSystem(recorder_.get());
        if (!recorder_->Finish(*world_) && status_ == 0) {
            std::fprintf(stderr, "gondola: writing the balance CSV '%s' failed\n", options_.balanceCsv.c_str());
            status_ = 1;
        }
    }
    const std::string summary = monitor_->Summary(*world_);
    if (bot_) world_->RemoveSystem(bot_.get());
    if (player_) world_->RemoveSystem(player_.get());
    world_->RemoveSystem(monitor_.get());

    world_->Clear();
    prefs_->Flush();
    engine::Prefs::SetCurrent(nullptr);
    ui_.reset();
    world_->RemoveSystem(renderer_.get());
    world_->RemoveSystem(platform_.get());
    renderer_.reset();  // its GL objects go while the platform's context is still there
    platform_.reset();
    if (options_.headless) std::fprintf(stderr, "%s\n", summary.c_str());
    bot_.reset();
    recorder_.reset();
    player_.reset();
    monitor_.reset();
    world_.reset();
    prefs_.reset();
    folderLock_.reset();
    if (const int signal = StopSignals::Received()) status_ = 128 + signal;
    return status_;
}

int RunGondola(int argc, char** argv) {
    Program program;
    if (auto status = program.Start(std::vector<std::string>(argv + 1, argv + argc))) return *status;
    while (program.Tick()) program.WaitForNextFrame();
    return program.Finish();
}
