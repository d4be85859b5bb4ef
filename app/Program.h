// Program: one run of the game, from the command line to the exit status, cut into the three calls a
// host's main loop needs. Start() reads the options and opens everything; Tick() runs exactly one
// frame and returns; Finish() writes the dump and the summary and closes everything in order.
//
//   Program program;
//   if (auto status = program.Start(args)) return *status;
//   while (program.Tick()) program.WaitForNextFrame();   // the desktop loop: one frame, then pace
//   return program.Finish();
//
// A host that paces frames itself (a browser's animation frame, a phone's display link) calls Tick()
// from its callback instead, and Finish() once Tick() has returned false. RunGondola is the desktop
// loop above.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace engine {
class FolderAssets;
class FolderLock;
class Platform;
class Prefs;
class Renderer;
class UiSystem;
class World;
}  // namespace engine
class Autoplay;
class BalanceRecorder;
class InputScript;
class RunMonitor;

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Parses the options (program name not included), opens the store, the platform and the scene.
    // An exit status when the run ends here (help, --print-prefs, a bad option, script or folder);
    // nothing when frames are to run.
    std::optional<int> Start(const std::vector<std::string>& args);

    // One frame: input, the world's step, the screenshot on the last frame, presenting. False once
    // the run should stop (then Finish()); a call after that runs nothing and returns false again.
    bool Tick();
    // Sleeps until the next frame is due, where the platform paces its own loop (the desktop).
    void WaitForNextFrame();

    // The dump, the headless summary line, closing the store and the platform. The exit status.
    int Finish();

    // Frames run so far by Tick().
    long long Frames() const { return frame_; }
    engine::World& World() { return *world_; }

private:
    bool ShouldStop() const;

    CommandLine options_;
    std::unique_ptr<engine::FolderAssets> assets_;
    std::unique_ptr<engine::FolderLock> folderLock_;  // held until the store is closed
    std::unique_ptr<engine::Prefs> prefs_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<RunMonitor> monitor_;
    std::unique_ptr<InputScript> player_;
    std::unique_ptr<Autoplay> bot_;
    std::unique_ptr<BalanceRecorder> recorder_;
    long long frame_ = 0;
    int status_ = 0;
    bool shotTaken_ = false;
    bool stopped_ = false;
    bool finished_ = true;  // nothing to close until Start() opened it
};

// The whole program on the desktop: Start, Tick and pace until the run stops, Finish.
int RunGondola(int argc, char** argv);
