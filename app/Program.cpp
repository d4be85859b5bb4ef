// Program: turns the options into a running world — headless or windowed — and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/InputScript.h"
#include "app/RunMonitor.h"
#include "app/SceneDump.h"
#include "app/Storage.h"
#include "app/UiLocator.h"
#include "content/BuildingPreview.h"
#include "content/GameScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/RandomSource.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace {

// The window, the offscreen surface or the headless screen the options ask for; nullptr (after
// printing why) when none can be opened.
std::unique_ptr<engine::Platform> OpenPlatform(const CommandLine& options) {
    engine::PlatformOptions platformOptions;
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

// Runs frames until a stop condition holds, presenting each; the last frame is written as the
// screenshot when one is asked for. Returns the exit status.
int RunFrames(engine::World& world, engine::Platform& platform, engine::Renderer& renderer, const CommandLine& options,
              const RunMonitor& monitor) {
    long long frame = 0;
    auto shouldStop = [&] {
        return engine::Application::QuitRequested() || (options.frames >= 0 && frame >= options.frames) ||
               (options.seconds >= 0 && world.Clock().Time() >= options.seconds) || monitor.Done();
    };
    const bool screenshot = !options.screenshotFile.empty();
    bool shotTaken = false;
    while (!shouldStop()) {
        const double seconds = platform.WaitForNextFrame();
        renderer.SetSuspended(!platform.IsVisible());
        world.Step(seconds);
        frame++;
        if (screenshot && shouldStop() && !renderer.Suspended()) {
            if (!renderer.SaveScreenshot(options.screenshotFile)) return 1;
            shotTaken = true;
        }
        platform.Present();
    }
    if (screenshot && !shotTaken) {
        // No frame was drawn to keep (none ran, or the window was hidden): draw the world as it is.
        renderer.SetSuspended(false);
        renderer.RenderNow(world);
        if (!renderer.SaveScreenshot(options.screenshotFile)) return 1;
    }
    return 0;
}

}  // namespace

int RunGondola(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options;
    if (auto error = CommandLine::Parse(args, options)) {
        std::fprintf(stderr, "gondola: %s\n%s\n", error->c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", CommandLine::Usage().c_str());
        return 0;
    }

    engine::Prefs prefs;
    if (auto status = OpenStorage(options, prefs)) return *status;
    if (options.printPrefs) {
        PrintPrefs(prefs);
        engine::Prefs::SetCurrent(nullptr);
        return 0;
    }
    ChooseStreamingFolder(options);

    // A script is read whole before the run, so a bad line stops nothing half-way.
    std::vector<InputScript::Action> script;
    if (!options.inputFile.empty()) {
        if (auto error = InputScript::Load(options.inputFile, script)) {
            std::fprintf(stderr, "gondola: %s\n", error->c_str());
            engine::Prefs::SetCurrent(nullptr);
            return 2;
        }
    }
    if (options.seed) engine::RandomSource::Shared().Seed(*options.seed);

    engine::World world;
    auto platform = OpenPlatform(options);
    if (!platform) {
        engine::Prefs::SetCurrent(nullptr);
        return 2;
    }
    world.Clock().SetFixedStep(platform->FixedStep());
    auto renderer = std::make_unique<engine::Renderer>(platform->CreateRenderBackend());
    world.AddSystem(platform.get());
    world.AddSystem(renderer.get());
    auto ui = std::make_unique<engine::UiSystem>(world);
    engine::AudioDevice::Shared().Attach(world);

    RunMonitor monitor(options.levels);
    world.AddSystem(&monitor);
    std::unique_ptr<InputScript> player;
    if (!options.inputFile.empty()) {
        player = std::make_unique<InputScript>(
            std::move(script), [](engine::World& w, std::string_view name) { return UiLocator::Centre(w, name); });
        world.AddSystem(player.get());
    }
    std::unique_ptr<Autoplay> bot;
    if (options.autoplay) {
        bot = std::make_unique<Autoplay>();
        world.AddSystem(bot.get());
    }

    RegisterScenes(world, options);
    world.LoadSceneNow(0);
    int status = RunFrames(world, *platform, *renderer, options, monitor);

    if (!options.dumpFile.empty() && !WriteSceneDump(world, options.dumpFile) && status == 0) status = 1;
    const std::string summary = monitor.Summary(world);
    if (bot) world.RemoveSystem(bot.get());
    if (player) world.RemoveSystem(player.get());
    world.RemoveSystem(&monitor);

    world.Clear();
    prefs.Flush();
    engine::Prefs::SetCurrent(nullptr);
    ui.reset();
    world.RemoveSystem(renderer.get());
    world.RemoveSystem(platform.get());
    renderer.reset();  // its GL objects go while the platform's context is still there
    platform.reset();
    if (options.headless) std::fprintf(stderr, "%s\n", summary.c_str());
    return status;
}
