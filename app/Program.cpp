// Program: turns the options into a running world — headless or windowed — and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Storage.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"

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

    engine::Application::SetHeadless(options.headless);
    engine::World world;
    world.Clock().SetFixedStep(options.headless ? 1.0 / 60.0 : 0.0);
    world.RegisterScene(0, [](engine::World&) {});
    world.LoadSceneNow(0);

    long long frame = 0;
    while (!engine::Application::QuitRequested()) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (options.seconds >= 0 && world.Clock().Time() >= options.seconds) break;
        world.Step(1.0 / 60.0);
        frame++;
    }
    world.Clear();
    prefs.Flush();
    engine::Prefs::SetCurrent(nullptr);
    return 0;
}
