// gamebench: the whole game measured in one run and printed as one table — CPU and heap allocations
// per frame in steady play and on a payment frame (headless, the largest building, every painter
// working), the GL backend against an empty clear-and-present loop, start-up, peak memory, executable
// size, simulation speed and the next-building reload. `make bench` runs it.
//
// The parent spawns itself once per in-process phase (each phase wants a fresh process: one platform,
// one store, one world) and the real gondola binary for the figures seen from outside the process.
// Children report `key=value` lines on standard output.
#include <execinfo.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <atomic>
#include <new>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "app/UiLocator.h"
#include "content/BuildingTable.h"
#include "content/GameScene.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/Player.h"
#include "ui/OptionsManager.h"

// POSIX leaves this declaration to the program; Run copies it so that children inherit the
// parent's environment.
extern char** environ;

// With GAMEBENCH_TRACE set, the call stacks of the frame loop's allocations in steady frames are
// printed, to find their sources.
namespace gp_bench {
// Guards against recursion: an allocation made while a stack is being captured would call Trace
// again. Being per thread, it doesn't silence other threads.
thread_local bool inTrace = false;
// Called from inside an allocation, so it writes straight to descriptor 2 and uses
// backtrace_symbols_fd, which, unlike backtrace_symbols, doesn't call malloc. Up to 24 stack
// levels are printed.
void Trace() {
    if (inTrace) return;
    inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char header[] = "---- allocation in a steady frame\n";
    (void)!write(2, header, sizeof header - 1);
    backtrace_symbols_fd(frames, n, 2);
    inTrace = false;
}
}  // namespace gp_bench

namespace {

// One frame at 60 Hz, about 16667 microseconds.
constexpr double kFrameBudgetUs = 1e6 / 60.0;

// CPU time summed over all threads of the process, so worker threads of a GL driver are included.
// It can grow faster than wall time.
double ProcessCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec * 1e-3;
}

// CPU time of the calling thread alone; set beside ProcessCpuUs it shows how much work ran on
// other threads.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec * 1e-3;
}

// On Linux the steady clock is the system-wide monotonic clock, so a value printed by a child can
// be compared with one read in the parent.
double WallUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Running figures of one kind of frame.
struct FrameStats {
    // One sample per frame, kept in full because Percentile needs the distribution; the other
    // figures are running sums or a maximum. Its size is also the frame count.
    std::vector<double> cpu;
    double wallSum = 0;
    double threadSum = 0;
    long long allocations = 0;
    long long maxAllocations = 0;
    long long mainAllocations = 0;
    // Wall and thread time default to 0: PhasePlay passes them for empty and steady frames only,
    // so those two figures read 0 in the payment and purchase reports.
    void Add(double us, long long allocs, long long mainAllocs, double wallUs = 0, double threadUs = 0) {
        wallSum += wallUs;
        threadSum += threadUs;
        cpu.push_back(us);
        allocations += allocs;
        mainAllocations += mainAllocs;
        maxAllocations = std::max(maxAllocations, allocs);
    }
    int Count() const { return static_cast<int>(cpu.size()); }
    double Mean() const {
        double sum = 0;
        for (double c : cpu) sum += c;
        return cpu.empty() ? 0.0 : sum / cpu.size();
    }
    // Sorts a copy and takes the element at floor(p * n): for p = 0.99, 250 samples give index
    // 247. With 50 samples it is index 49, the largest, so small sets report their maximum. The
    // clamp keeps p = 1 in range.
    double Percentile(double p) const {
        if (cpu.empty()) return 0.0;
        std::vector<double> sorted = cpu;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
    }
    double AllocsPerFrame() const { return cpu.empty() ? 0.0 : static_cast<double>(allocations) / cpu.size(); }
    // The prefix forms the keys, such as steady_cpu_us, which main looks up by name, so a key
    // renamed here must be renamed there too. With no frames the averages print as 0 instead of
    // dividing by zero.
    void Report(const char* prefix) const {
        std::printf("%s_wall_us=%.3f\n", prefix, cpu.empty() ? 0.0 : wallSum / cpu.size());
        std::printf("%s_thread_us=%.3f\n", prefix, cpu.empty() ? 0.0 : threadSum / cpu.size());
        std::printf("%s_main_allocs=%.4f\n", prefix,
                    cpu.empty() ? 0.0 : static_cast<double>(mainAllocations) / cpu.size());
        std::printf("%s_frames=%d\n%s_cpu_us=%.3f\n%s_cpu_p99_us=%.3f\n%s_allocs=%.4f\n%s_allocs_max=%lld\n", prefix,
                    Count(), prefix, Mean(), prefix, Percentile(0.99), prefix, AllocsPerFrame(), prefix,
                    maxAllocations);
    }
};

// The game as gondola runs it: platform, renderer, interface, audio, the bot, the game scene.
struct GameRig {
    // Declared before the other members, so the store and the world are destroyed last, after the
    // systems that work with them.
    engine::Prefs prefs;
    engine::World world;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<Autoplay> bot;

    // The data paths and the current store are set before the platform, renderer and interface are
    // built. If no platform can be created the rig stays half built, which the destructor's null
    // checks allow for.
    bool Open(const std::string& dataDir, bool headless) {
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Application::SetStreamingDataPath(dataDir + "/streaming");
        prefs.Open(dataDir + "/prefs.sqlite");
        engine::Prefs::SetCurrent(&prefs);
        engine::PlatformOptions options;
        options.headless = headless;
        std::string error;
        platform = engine::Platform::Create(options, error);
        if (!platform) {
            std::fprintf(stderr, "gamebench: %s\n", error.c_str());
            return false;
        }
        world.Clock().SetFixedStep(platform->FixedStep());
        renderer = std::make_unique<engine::Renderer>(platform->CreateRenderBackend());
        // The world gets raw pointers and the rig keeps ownership, so the destructor must
        // unregister them.
        world.AddSystem(platform.get());
        world.AddSystem(renderer.get());
        ui = std::make_unique<engine::UiSystem>(world);
        engine::AudioDevice::Shared().Attach(world);
        return true;
    }
    // Kept apart from Open so that PhasePlay can time the empty world first. The bot is registered
    // before the scene loads and so is present from its first frame.
    void StartGame() {
        bot = std::make_unique<Autoplay>();
        world.AddSystem(bot.get());
        RegisterGameScenes(world);
        world.LoadSceneNow(kGameSceneIndex);
    }
    // One frame as the program's loop runs it, without the limiter's sleep: frames run back to back.
    void Frame() {
        renderer->SetSuspended(!platform->IsVisible());
        // The same fixed step is used with GL as without, so a slow frame doesn't simulate more
        // game time than a fast one.
        world.Step(engine::Platform::headlessStep);
        platform->Present();
    }
    // The order matters. The world is cleared while the store is still current, and the flush
    // follows, so values set during the teardown are written too. The current-store pointer is
    // then reset before prefs dies, and the renderer goes before the platform that made its
    // backend.
    ~GameRig() {
        if (bot) world.RemoveSystem(bot.get());
        world.Clear();
        prefs.Flush();
        engine::Prefs::SetCurrent(nullptr);
        ui.reset();
        if (renderer) world.RemoveSystem(renderer.get());
        if (platform) world.RemoveSystem(platform.get());
        renderer.reset();
        platform.reset();
    }
};

// Stores progress that puts the player on the last (largest) building with a painter on every section.
void WriteLargestBuildingStore(const std::string& dataDir) {
    const int last = BuildingTable::Count() - 1;
    engine::Prefs store;
    // The same file name as in GameRig::Open; the game would start from an empty store if the two
    // differed.
    store.Open(dataDir + "/prefs.sqlite");
    store.SetInt(Game::keyLevelCurrent, last);
    // One unit level per section of the last building, which gives the painter on every section.
    store.SetInt(Player::keyUnitLevel, BuildingTable::At(last).Sections());
    store.SetInt(Player::keyPlayerLevel, 1);
    store.SetInt(Player::keySpeedLevel, 1);
    store.SetInt(Player::keyMoneyLevel, 1);
    store.SetFloat(Player::keyMoney, 0.0f);
    store.SetFloat(Player::keyXp, 0.0f);
    store.SetInt(OptionsManager::prefsVersionKey, 5);  // the current options layout: no wipe on start
    // Closed here because the rig opens the same file straight afterwards.
    store.Close();
}

// Steps the game until it enters Play. The limit turns a game that never gets there into a false
// result instead of an endless loop.
bool ReachPlay(GameRig& rig, int limit) {
    for (int i = 0; i < limit; ++i) {
        rig.Frame();
        if (Game::StateCurrent() == Game::State::Play) return true;
    }
    return false;
}

// The four upgrade levels as one value: PhasePlay compares a copy from before the frame with one
// from after it to spot a purchase.
struct Levels {
    int speed, money, unit, player;
    bool operator==(const Levels&) const = default;
};
Levels ReadLevels(const Player& p) { return {p.SpeedLvl(), p.MoneyLvl(), p.UnitLvl(), p.PlayerLevel()}; }

// The program's own paced loop for two seconds with the window shown, then two with it hidden: frames
// a second, CPU of the frame loop's thread and of the whole process per wall second, draw calls.
void PacedShownAndHidden(GameRig& rig) {
    // Runs for two seconds of wall time and divides by the time really taken, since the last frame
    // overruns the limit. 100000 us of thread CPU over 2 s prints as 50 ms per second.
    auto paced = [&](const char* prefix) {
        long long frames = 0, draws = 0;
        const double w0 = WallUs(), t0 = ThreadCpuUs(), p0 = ProcessCpuUs();
        while (WallUs() - w0 < 2e6) {
            rig.platform->WaitForNextFrame();
            rig.renderer->SetSuspended(!rig.platform->IsVisible());
            rig.world.Step(rig.platform->FrameSeconds());
            rig.platform->Present();
            // A suspended frame counts as zero draws without asking Stats, so figures left from an
            // earlier frame can't be added in.
            draws += rig.renderer->Suspended() ? 0 : rig.renderer->Stats().drawCalls;
            frames++;
        }
        const double wall = (WallUs() - w0) / 1e6;
        std::printf("%s_fps=%.1f\n%s_thread_cpu_ms_per_s=%.1f\n%s_process_cpu_ms_per_s=%.1f\n%s_draw_calls=%.1f\n",
                    prefix, frames / wall, prefix, (ThreadCpuUs() - t0) / 1e3 / wall, prefix,
                    (ProcessCpuUs() - p0) / 1e3 / wall, prefix, frames ? static_cast<double>(draws) / frames : 0.0);
    };
    paced("shown");
    // The window is found through the GL context current on this thread. Without one, nothing is
    // hidden and the second pass runs as the first did.
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_HideWindow(window);
    for (int i = 0; i < 2; ++i) {  // the hide event arrives with the next frame's events
        rig.platform->WaitForNextFrame();
        rig.Frame();
    }
    paced("hidden");
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_ShowWindow(window);
}

// Frames of play on the largest building sorted into steady frames, payment frames (money rose) and
// frames with a purchase (a level changed or money fell, reported apart).
int PhasePlay(const std::string& dataDir, bool headless, int frames) {
    gp_bench::isMainThread = true;
    // Must come before Open, which reads the store from this directory.
    WriteLargestBuildingStore(dataDir);
    GameRig rig;
    if (!rig.Open(dataDir, headless)) return 1;

    {
        // The empty loop first: the same platform and renderer clearing and presenting a world with
        // nothing in it — the floor the engine sets.
        for (int i = 0; i < 60; ++i) rig.Frame();
        // Measured before StartGame, while the world holds no scene; the 60 frames above it are
        // left out as warm-up.
        FrameStats empty;
        for (int i = 0; i < (headless ? 3000 : 300); ++i) {
            const double c0 = ProcessCpuUs(), w0 = WallUs(), t0 = ThreadCpuUs();
            const long long a0 = gp_bench::Allocations(), m0 = gp_bench::MainAllocations();
            rig.Frame();
            empty.Add(ProcessCpuUs() - c0, gp_bench::Allocations() - a0, gp_bench::MainAllocations() - m0,
                      WallUs() - w0, ThreadCpuUs() - t0);
        }
        empty.Report("empty");
        std::printf("empty_draw_calls=%d\n", rig.renderer->Stats().drawCalls);
    }

    rig.StartGame();
    // A failure here returns 1, which the parent reports together with the end of this process's
    // error output.
    if (!ReachPlay(rig, 60 * 60)) {
        std::fprintf(stderr, "gamebench: the game never reached play\n");
        return 1;
    }
    std::printf("building=%d sections=%d\n", Game::LevelCurrent(), BuildingTable::At(Game::LevelCurrent()).Sections());
    // Warm up past the first floor payment: painters out, effect pools and layout caches filled.
    for (int i = 0, paidAt = -1; i < 60 * 60 && (paidAt < 0 || i < paidAt + 120); ++i) {
        // The warm-up ends 120 frames after the money first rises, or after 3600 frames if it
        // never does. A payment in frame 500 makes frame 619 the last one.
        const float before = Game::Player()->Money();
        rig.Frame();
        if (paidAt < 0 && Game::Player() && Game::Player()->Money() > before) paidAt = i;
    }

    FrameStats steady, payment, purchase;
    const bool trace = std::getenv("GAMEBENCH_TRACE") != nullptr;
    long long drawCalls = 0;
    int drawFrames = 0;
    // Leaving Play ends the sampling early, so fewer than the requested frames may be counted; the
    // averages divide by the frames really taken.
    for (int i = 0; i < frames && Game::StateCurrent() == Game::State::Play; ++i) {
        Player* player = Game::Player();
        const float moneyBefore = player->Money();
        const Levels levelsBefore = ReadLevels(*player);
        // The clocks and counters are read right around the frame. Everything is read again before
        // Add is called, so the growth of the sample vectors isn't charged to the frame.
        const double c0 = ProcessCpuUs(), w0 = WallUs(), t0 = ThreadCpuUs();
        const long long a0 = gp_bench::Allocations(), m0 = gp_bench::MainAllocations();
        // The hook is set for the frame alone, so allocations of the measuring code itself print
        // no stacks.
        gp_bench::onMainAllocation = trace ? &gp_bench::Trace : nullptr;
        rig.Frame();
        gp_bench::onMainAllocation = nullptr;
        const double cpu = ProcessCpuUs() - c0, wall = WallUs() - w0, thread = ThreadCpuUs() - t0;
        const long long allocs = gp_bench::Allocations() - a0, mainAllocs = gp_bench::MainAllocations() - m0;
        drawCalls += rig.renderer->Stats().drawCalls;
        drawFrames++;
        // Fetched again because the frame may have replaced or removed the player. If there is
        // none, the frame can't be classified and sampling stops.
        player = Game::Player();
        if (!player) break;
        const char* kind = "steady";
        // Purchases are tested first, because a payment and a purchase can share a frame. If money
        // goes from 10 to 14 while a level rises, it is a purchase frame and not a payment.
        if (!(ReadLevels(*player) == levelsBefore) || player->Money() < moneyBefore) {
            purchase.Add(cpu, allocs, mainAllocs);
            kind = "purchase";
        } else if (player->Money() > moneyBefore) {
            payment.Add(cpu, allocs, mainAllocs);
            kind = "payment";
        } else {
            // Neither money nor levels changed. The report of these frames is the one checked for
            // zero allocations.
            steady.Add(cpu, allocs, mainAllocs, wall, thread);
        }
        if (trace && mainAllocs > 0)
            std::fprintf(stderr, "==== that was a %s frame (%lld) at %d\n", kind, mainAllocs, i);
    }
    steady.Report("steady");
    payment.Report("payment");
    purchase.Report("purchase");
    std::printf("draw_calls=%.1f\n", drawFrames ? static_cast<double>(drawCalls) / drawFrames : 0.0);
    // These counts come from the last frame, whereas draw_calls above is an average over the
    // sampled frames.
    const engine::RenderStats& last = rig.renderer->Stats();
    std::printf("renderers_drawn=%d\nrenderers_culled=%d\nsubmeshes_drawn=%d\ntriangles=%d\n", last.renderersDrawn,
                last.renderersCulled, last.submeshesDrawn, last.triangles);
    std::printf("heap_peak_bytes=%lld\n", gp_bench::PeakBytes());
    // Without a GL backend the cast yields null and gpu_bytes isn't printed; main reads that key
    // from the GL phase alone.
    if (auto* glBackend = dynamic_cast<engine::GlRenderBackend*>(&rig.renderer->Backend()))
        std::printf("gpu_bytes=%zu\n", glBackend->GpuBytes());
    // Comes last because it hides the window and plays on for four seconds, which would disturb
    // the figures above.
    if (!headless) PacedShownAndHidden(rig);
    return 0;
}

// Plays the first building from a fresh store with the bot and times the next-building press to the
// first presented frame of the reloaded scene.
int PhaseReload(const std::string& dataDir) {
    GameRig rig;
    if (!rig.Open(dataDir, true)) return 1;
    rig.StartGame();
    double clickedAt = -1;
    double clickedGameTime = 0;
    long long clickedFrame = 0;
    // The largest 64-bit value stands for "not subscribed yet", so the first check passes whatever
    // the load count is.
    std::uint64_t subscribedLoad = ~0ull;
    // Taken after StartGame, so it already includes the first scene; any other count means the
    // next building has loaded.
    const std::uint64_t firstLoad = rig.world.SceneLoadCount();
    // At most 108000 frames, so a bot that never finishes the building ends in an error instead of
    // a hang.
    for (long long i = 0; i < 60 * 60 * 30; ++i) {
        // The end-of-building panel sets the button's listeners as it opens: listen once it is shown.
        if (subscribedLoad != rig.world.SceneLoadCount() && UiLocator::Pressable(rig.world, "btn_nextBuilding")) {
            if (engine::Node* node = UiLocator::Find(rig.world, "btn_nextBuilding"))
                if (auto* button = node->GetComponent<engine::Button>()) {
                    // The captures by reference stay valid because the listener runs inside
                    // rig.Frame(), while i and the locals are alive. Only the first press sets the
                    // start time.
                    button->onClick.AddListener([&] {
                        if (clickedAt < 0) {
                            clickedAt = WallUs();
                            clickedGameTime = rig.world.Clock().UnscaledTime();
                            clickedFrame = i;
                        }
                    });
                    // Remembering the load count keeps the loop from adding another listener on
                    // each frame that the button stays pressable.
                    subscribedLoad = rig.world.SceneLoadCount();
                }
        }
        // Read before the frame, so the frame that performs the load doesn't count as one that ran
        // in the new scene. With a press in frame 900 and the load during frame 925, the report
        // comes after frame 926 and says 26 frames.
        const std::uint64_t loadsBefore = rig.world.SceneLoadCount();
        rig.Frame();
        if (clickedAt >= 0 && loadsBefore != firstLoad) {
            // This frame ran in the new scene and was presented.
            std::printf("reload_us=%.1f\nreload_game_s=%.3f\nreload_frames=%lld\n", WallUs() - clickedAt,
                        rig.world.Clock().UnscaledTime() - clickedGameTime, i - clickedFrame);
            return 0;
        }
    }
    std::fprintf(stderr, "gamebench: the next-building button was never pressed\n");
    return 1;
}

// Start-up as the program does it, timed to the first presented frame: prints the monotonic clock
// then, for the parent to set against the moment it started this process.
int PhaseStartup(const std::string& dataDir, bool headless) {
    GameRig rig;
    if (!rig.Open(dataDir, headless)) return 1;
    // The same scene load as in StartGame but without the bot, which this timing doesn't need.
    RegisterGameScenes(rig.world);
    rig.world.LoadSceneNow(kGameSceneIndex);
    rig.Frame();
    // An absolute clock value, not a duration; main subtracts the time at which it spawned this
    // process.
    std::printf("first_frame_us=%.1f\n", WallUs());
    // Standard output is a pipe here and so is buffered; flushing now gets the line out before the
    // rig is torn down.
    std::fflush(stdout);
    return 0;
}

// ---- the parent ----

struct ChildResult {
    // Stays -1 when the pipes or the process could not be created, which callers see as a failure
    // like any non-zero status.
    int status = -1;
    double startUs = 0;  // the monotonic clock just before the spawn
    double wallMs = 0;
    // Linux gives ru_maxrss in KiB, so dividing by 1024 yields MiB.
    long maxRssKiB = 0;
    std::string out;
    std::string err;
};

// Runs a program with extra environment entries; collects its output, wall time and peak memory.
ChildResult Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    ChildResult result;
    // Owns the text that the env pointers refer to. All strings are added before the first pointer
    // is taken, because growing the vector could move them.
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const std::string& e : extraEnv) envStore.push_back(e);
    std::vector<char*> env, argv;
    for (std::string& e : envStore) env.push_back(e.data());
    env.push_back(nullptr);
    // A copy, because the spawn call takes non-const char pointers; it must live until the child
    // has been started.
    std::vector<std::string> argStore = args;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error become the write ends of the two pipes, and the read
    // ends, which belong to the parent, are closed in the child.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    const double start = WallUs();
    result.startUs = start;
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, hence strerror(spawned)
    // below. It takes argv[0] as a path and doesn't search PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the write ends. While one stays open, read never reports
    // the end of the stream and the loop below would not finish.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        result.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    // Drain both pipes (the error stream can be long) without blocking on either.
    char buffer[65536];
    bool outOpen = true, errOpen = true;
    // Reading one pipe to its end first could deadlock: the child would block on the other once it
    // was full, and neither side would move. The descriptor set is rebuilt on each turn because
    // select overwrites it.
    while (outOpen || errOpen) {
        fd_set set;
        FD_ZERO(&set);
        if (outOpen) FD_SET(outPipe[0], &set);
        if (errOpen) FD_SET(errPipe[0], &set);
        // The first argument is the highest descriptor plus one, not a count of descriptors.
        if (select(std::max(outPipe[0], errPipe[0]) + 1, &set, nullptr, nullptr, nullptr) < 0) break;
        for (int which = 0; which < 2; ++which) {
            const int fd = which == 0 ? outPipe[0] : errPipe[0];
            bool& open = which == 0 ? outOpen : errOpen;
            if (!open || !FD_ISSET(fd, &set)) continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0)
                open = false;
            else
                (which == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    rusage usage{};
    // Reaps the child and returns its resource usage in one call, so the peak memory belongs to
    // this child alone and not to the largest of those run so far.
    wait4(pid, &status, 0, &usage);
    result.wallMs = (WallUs() - start) / 1000.0;
    result.maxRssKiB = usage.ru_maxrss;
    // A normal exit gives its own code and a signal gives 128 plus its number, as in a shell: a
    // segmentation fault, signal 11, becomes 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Splits at spaces and newlines and keeps the tokens that contain '=', so ordinary words in the
// output are ignored. "building=3 sections=8" yields two entries. If a key repeats, the last value
// wins.
std::map<std::string, double> Values(const std::string& text) {
    std::map<std::string, double> values;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(pos, end - pos);
        if (const std::size_t eq = token.find('='); eq != std::string::npos)
            values[token.substr(0, eq)] = std::strtod(token.c_str() + eq + 1, nullptr);
        pos = end + 1;
    }
    return values;
}

// Removes what an earlier run left under the same name, so the repeated start-up runs each begin
// without a store.
std::string FreshDir(const std::string& root, const std::string& name) {
    const std::string dir = root + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Takes its own copy to sort. Five samples give the third smallest; an even count gives the upper
// of the two middle values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Row {
    std::string figure, measured, reference, ratio;
};

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off.
std::string Fmt(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Plays both roles. Called with --phase it measures one thing and returns; otherwise it is the
// parent, which runs the phases and the real program one after another, so they don't compete for
// the processor, and then prints the goal table and the full table.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "--phase") {
        const std::string& phase = args[1];
        const std::string& dir = args[2];
        if (phase == "headless") return PhasePlay(dir, true, 3600);
        if (phase == "gl") return PhasePlay(dir, false, 240);
        if (phase == "reload") return PhaseReload(dir);
        if (phase == "startup-headless") return PhaseStartup(dir, true);
        if (phase == "startup-gl") return PhaseStartup(dir, false);
        std::fprintf(stderr, "gamebench: unknown phase %s\n", phase.c_str());
        // Differs from the 1 of a failed measurement, so the parent's message tells a mistyped
        // phase name from a phase that went wrong.
        return 2;
    }

    // The path fixed at build time, unless --gondola gives another; if the option is repeated, the
    // last one wins. The loop bound makes sure a value follows the option.
    std::string gondola = GP_GONDOLA_PATH;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--gondola") gondola = args[i + 1];
    char tmpl[] = "/tmp/gamebench-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    // The link names the running executable itself, so the phases use this same binary whatever
    // directory or name it was started with.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string offscreen = "SDL_VIDEODRIVER=offscreen";
    // Set by any failed run and never cleared. The remaining measurements still go ahead, and the
    // exit code reports it at the end.
    bool failed = false;
    double lastPhaseStartUs = 0;
    // Returns whatever the child printed, even after a failure; values that are absent become NaN
    // through get. Of the error output, the last 4000 characters are shown.
    auto phase = [&](const char* name, const std::vector<std::string>& env = {}) {
        ChildResult r = Run({self, "--phase", name, FreshDir(root, name)}, env);
        lastPhaseStartUs = r.startUs;
        if (r.status != 0) {
            std::fprintf(stderr, "gamebench: phase %s failed (status %d)\n%s\n", name, r.status,
                         r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0).c_str());
            failed = true;
        }
        return Values(r.out);
    };
    // Runs the real program on a fresh data directory and returns the whole result, because
    // callers need its wall time, peak memory or error text.
    auto game = [&](std::vector<std::string> extra, const std::vector<std::string>& env, const char* dirName) {
        std::vector<std::string> cmd = {gondola, "--data-dir", FreshDir(root, dirName)};
        cmd.insert(cmd.end(), extra.begin(), extra.end());
        ChildResult r = Run(cmd, env);
        if (r.status != 0) {
            std::fprintf(stderr, "gamebench: gondola %s failed (status %d)\n%s\n", dirName, r.status,
                         r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0).c_str());
            failed = true;
        }
        return r;
    };

    // A missing figure becomes NaN, and comparisons with NaN are false, so the tables show it as
    // FAIL or MISSED and never as a pass.
    auto get = [](const std::map<std::string, double>& m, const char* key) {
        auto it = m.find(key);
        return it == m.end() ? NAN : it->second;
    };
    std::fprintf(stderr, "gamebench: measuring (about a minute)...\n");
    std::printf("Machine load (1/5/15 min): %s\n",
                [] {
                    char text[128] = "?";
                    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                        if (!std::fgets(text, sizeof text, f)) text[0] = 0;
                        std::fclose(f);
                    }
                    std::string t = text;
                    while (!t.empty() && (t.back() == '\n')) t.pop_back();
                    return t;
                }()
                    .c_str());
    auto headless = phase("headless");
    auto gl = phase("gl", {offscreen});
    auto reload = phase("reload");

    // Start-up: process start to the first presented frame, marked inside the process; and the wall
    // time of a one-frame run of the real program (it includes the exit: an upper bound). Median of five.
    std::vector<double> startHeadless, startGl, markHeadless, markGl;
    for (int i = 0; i < 5; ++i) {
        auto mark = phase("startup-headless");
        // Both readings come from the same monotonic clock: a spawn at 5000000 us and a mark at
        // 5030000 us give 30 ms. It has to be worked out before the next phase call overwrites
        // lastPhaseStartUs.
        markHeadless.push_back((get(mark, "first_frame_us") - lastPhaseStartUs) / 1000.0);
        mark = phase("startup-gl", {offscreen});
        markGl.push_back((get(mark, "first_frame_us") - lastPhaseStartUs) / 1000.0);
        startHeadless.push_back(game({"--headless", "--frames", "1"}, {}, "start-headless").wallMs);
        startGl.push_back(game({"--frames", "1"}, {offscreen}, "start-gl").wallMs);
    }
    // A whole first building with the bot, headless: simulation speed and peak memory.
    ChildResult whole = game({"--headless", "--autoplay", "--levels", "1"}, {}, "whole");
    // The same program doing nothing but printing its usage: what the libraries and start-up take alone.
    ChildResult bare = game({"--help"}, {}, "bare");
    // Parses from the last "summary:" in the error output, so key=value text logged earlier
    // doesn't get in. Without that word the whole text is parsed.
    const auto summary =
        Values(whole.err.substr(whole.err.rfind("summary:") == std::string::npos ? 0 : whole.err.rfind("summary:")));
    // Game time is frames times the fixed step. 36000 frames of 1/60 s would be 600 s, and in 2 s
    // of wall time that is a speed of 300. No frame count gives 0.
    const double gameSeconds = summary.count("frames") ? summary.at("frames") * engine::Platform::headlessStep : 0.0;
    const double simSpeed = whole.wallMs > 0 ? gameSeconds / (whole.wallMs / 1000.0) : 0.0;
    // The window with the GL backend, two seconds of paced play: peak memory.
    ChildResult glRun = game({"--autoplay", "--frames", "120"}, {offscreen}, "gl-run");

    // A 20-second screenshot run at 1536x2048 against the same run without the picture.
    ChildResult shot =
        game({"--headless", "--autoplay", "--seconds", "20", "--size", "1536x2048", "--screenshot", root + "/shot.png"},
             {offscreen}, "shot");
    ChildResult noShot = game({"--headless", "--autoplay", "--seconds", "20", "--size", "1536x2048"}, {}, "no-shot");

    // The stripped executable.
    const std::string stripped = root + "/gondola.stripped";
    // strip rewrites its file, so it works on a copy and the real executable stays as it was.
    std::filesystem::copy_file(gondola, stripped, std::filesystem::copy_options::overwrite_existing);
    const std::string strip = "strip '" + stripped + "'";
    double strippedMiB = 0;
    if (std::system(strip.c_str()) == 0)
        strippedMiB = std::filesystem::file_size(stripped) / 1048576.0;
    else
        failed = true;
    const double unstrippedMiB = std::filesystem::file_size(gondola) / 1048576.0;

    std::vector<Row> rows;
    // The ratio is the share of one 60 Hz frame: 50 us gives 0.0030.
    auto cpuRow = [&](const std::string& name, double us) {
        rows.push_back({name, Fmt("%.1f us", us), "16667 us budget", Fmt("%.4f", us / kFrameBudgetUs)});
    };
    const double sections = get(headless, "sections");
    rows.push_back({"Headless play: building / painters",
                    Fmt("%.0f", get(headless, "building")) + " / " + Fmt("%.0f", sections), "last / all", ""});
    cpuRow("CPU/frame, steady play (mean)", get(headless, "steady_cpu_us"));
    cpuRow("CPU/frame, steady play (p99)", get(headless, "steady_cpu_p99_us"));
    cpuRow("CPU/frame, floor paid (mean)", get(headless, "payment_cpu_us"));
    cpuRow("CPU/frame, floor paid (p99)", get(headless, "payment_cpu_p99_us"));
    // The test is on the value itself, not on the printed text. One allocation in 3600 frames
    // arrives as 0.0003, which prints as 0.000 here and still says FAIL.
    rows.push_back({"Allocations/frame, steady play", Fmt("%.3f", get(headless, "steady_allocs")), "0",
                    get(headless, "steady_allocs") == 0 ? "ok" : "FAIL"});
    rows.push_back(
        {"Allocations/frame, floor paid (mean/max)",
         Fmt("%.1f", get(headless, "payment_allocs")) + " / " + Fmt("%.0f", get(headless, "payment_allocs_max")),
         "few, bounded", ""});
    rows.push_back(
        {"Allocations/frame, upgrade bought (mean/max)",
         Fmt("%.1f", get(headless, "purchase_allocs")) + " / " + Fmt("%.0f", get(headless, "purchase_allocs_max")),
         "few, bounded", ""});
    rows.push_back({"Frames measured: steady / paid / purchase",
                    Fmt("%.0f", get(headless, "steady_frames")) + " / " + Fmt("%.0f", get(headless, "payment_frames")) +
                        " / " + Fmt("%.0f", get(headless, "purchase_frames")),
                    "", ""});
    const double emptyUs = get(gl, "empty_cpu_us");
    const double glUs = get(gl, "steady_cpu_us");
    rows.push_back({"CPU/frame, GL offscreen, empty clear+present", Fmt("%.1f us", emptyUs), "16667 us budget",
                    Fmt("%.4f", emptyUs / kFrameBudgetUs)});
    // Set against the empty loop of the same process, so the ratio shows what the game adds to the
    // cost of clearing and presenting.
    rows.push_back({"CPU/frame, GL offscreen, steady play", Fmt("%.1f us", glUs), Fmt("%.1f us empty loop", emptyUs),
                    Fmt("%.2fx", glUs / emptyUs)});
    rows.push_back({"Wall/frame, GL offscreen, steady play", Fmt("%.1f us", get(gl, "steady_wall_us")),
                    Fmt("%.1f us empty loop", get(gl, "empty_wall_us")),
                    Fmt("%.2fx", get(gl, "steady_wall_us") / get(gl, "empty_wall_us"))});
    rows.push_back({"Paced GL play, window shown: frames/s", Fmt("%.1f", get(gl, "shown_fps")), "60 target",
                    Fmt("%.3f", get(gl, "shown_fps") / 60.0)});
    rows.push_back({"  frame-loop thread CPU per second", Fmt("%.1f ms/s", get(gl, "shown_thread_cpu_ms_per_s")),
                    "1000 ms/s = spinning", Fmt("%.3f", get(gl, "shown_thread_cpu_ms_per_s") / 1000.0)});
    rows.push_back({"Paced GL play, window hidden: frames/s", Fmt("%.1f", get(gl, "hidden_fps")), "10 target",
                    Fmt("%.3f", get(gl, "hidden_fps") / 10.0)});
    rows.push_back({"  process CPU per second, hidden", Fmt("%.1f ms/s", get(gl, "hidden_process_cpu_ms_per_s")),
                    Fmt("%.1f ms/s shown", get(gl, "shown_process_cpu_ms_per_s")),
                    Fmt("%.3f", get(gl, "hidden_process_cpu_ms_per_s") / get(gl, "shown_process_cpu_ms_per_s"))});
    rows.push_back({"  draw calls/frame, hidden", Fmt("%.1f", get(gl, "hidden_draw_calls")), "0", ""});
    rows.push_back({"Draw calls/frame, GL steady play", Fmt("%.1f", get(gl, "draw_calls")),
                    Fmt("%.0f empty loop", get(gl, "empty_draw_calls")), ""});
    rows.push_back({"Allocations/frame, GL steady play", Fmt("%.3f", get(gl, "steady_allocs")), "0",
                    get(gl, "steady_allocs") == 0 ? "ok" : "FAIL"});
    const double startRefMs = 1000.0;
    rows.push_back({"Start-up to first frame, headless", Fmt("%.1f ms", Median(markHeadless)), "1000 ms target",
                    Fmt("%.3f", Median(markHeadless) / startRefMs)});
    rows.push_back({"  gondola --frames 1 run, with exit", Fmt("%.1f ms", Median(startHeadless)), "1000 ms target",
                    Fmt("%.3f", Median(startHeadless) / startRefMs)});
    rows.push_back({"Start-up to first frame, GL offscreen", Fmt("%.1f ms", Median(markGl)), "1000 ms target",
                    Fmt("%.3f", Median(markGl) / startRefMs)});
    rows.push_back({"  gondola --frames 1 run, with exit", Fmt("%.1f ms", Median(startGl)), "1000 ms target",
                    Fmt("%.3f", Median(startGl) / startRefMs)});
    const double rssRefMiB = 256.0;
    rows.push_back({"Peak resident memory, headless (1 building)", Fmt("%.1f MiB", whole.maxRssKiB / 1024.0),
                    "256 MiB target", Fmt("%.3f", whole.maxRssKiB / 1024.0 / rssRefMiB)});
    rows.push_back({"Peak resident memory, GL offscreen (play)", Fmt("%.1f MiB", glRun.maxRssKiB / 1024.0),
                    "256 MiB target", Fmt("%.3f", glRun.maxRssKiB / 1024.0 / rssRefMiB)});
    rows.push_back({"Executable size, stripped", Fmt("%.2f MiB", strippedMiB),
                    Fmt("%.2f MiB unstripped", unstrippedMiB), Fmt("%.3f", strippedMiB / unstrippedMiB)});
    rows.push_back({"Simulation speed, headless, building 1", Fmt("%.1f game s/s", simSpeed), "1 game s/s (real time)",
                    Fmt("%.1fx", simSpeed)});
    rows.push_back({"  (game time / wall time)",
                    Fmt("%.1f s", gameSeconds) + " / " + Fmt("%.2f s", whole.wallMs / 1000.0), "", ""});
    const double reloadMs = get(reload, "reload_us") / 1000.0;
    rows.push_back({"Reload: next-building press to first frame", Fmt("%.2f ms", reloadMs), "16.67 ms (one frame)",
                    Fmt("%.3f", reloadMs / (kFrameBudgetUs / 1000.0))});
    rows.push_back({"  (game time of the cover in between)", Fmt("%.3f s", get(reload, "reload_game_s")), "", ""});

    // The goals first, each beside its measure and the floor it is set against; a ratio of 1 or less
    // meets the goal.
    struct Goal {
        std::string figure, measured, floor, goal;
        // Measured against the limit so that 1 or less meets the goal, whichever direction is
        // better for the figure.
        double ratio;
        std::string why = {};  // printed under the table when the goal is missed: where the rest goes
    };
    std::vector<Goal> goals;
    // For figures where lower is better: 24 us against a limit of 30 gives 0.80, which is met.
    auto atMost = [&](std::string figure, std::string measured, std::string floor, double value, double limit,
                      std::string goal) {
        goals.push_back({figure, measured, floor, goal, value / limit});
    };
    // The fraction is turned over for figures where higher is better: a speed of 400 against 500
    // gives 1.25 and is missed, while 625 gives 0.80. A speed of 0 gives infinity, so a failed run
    // is missed as well.
    auto atLeast = [&](std::string figure, std::string measured, std::string floor, double value, double limit,
                       std::string goal) {
        goals.push_back({figure, measured, floor, goal, limit / value});
    };
    const double emptyHeadlessUs = get(headless, "empty_cpu_us");
    atMost("Steady headless frame, largest building" + Fmt(" (%.0f painters)", sections),
           Fmt("%.1f us", get(headless, "steady_cpu_us")), Fmt("empty world %.1f us", emptyHeadlessUs),
           get(headless, "steady_cpu_us"), 30.0, "<= 30 us");
    // The floor turns the empty frame's time into a speed: 10 us of a 16667 us frame is about 1667
    // times real time, more than the game can reach with that engine cost.
    atLeast("Headless simulation, building 1 by the bot", Fmt("%.0fx real time", simSpeed),
            Fmt("empty world %.0fx", kFrameBudgetUs / emptyHeadlessUs), simSpeed, 500.0, ">= 500x");
    const double glThread = get(gl, "steady_thread_us"), emptyThread = get(gl, "empty_thread_us");
    // The goal is judged on the frame thread alone, with the process total in brackets. The limit
    // moves with the machine, being 1.5 times the empty loop measured in the same phase.
    atMost("GL frame, frame thread CPU (process total)",
           Fmt("%.0f us", glThread) + Fmt(" (%.0f us)", get(gl, "steady_cpu_us")),
           Fmt("empty loop %.0f us", emptyThread) + Fmt(" (%.0f us)", get(gl, "empty_cpu_us")), glThread,
           1.5 * emptyThread, "<= 1.5x empty loop");
    // Writes to the goal added last, so it must directly follow its atMost call; a goal put in
    // between would receive the wrong explanation.
    goals.back().why =
        "the process spends " + Fmt("%.0f us", get(gl, "steady_cpu_us")) + " per frame, the frame thread " +
        Fmt("%.0f us", glThread) +
        ": with llvmpipe the thread that calls GL also transforms and sets up every triangle; the game's "
        "own CPU per frame is the headless figure, " +
        Fmt("%.1f us", get(headless, "steady_cpu_us"));
    atMost("Draw calls per frame", Fmt("%.1f", get(gl, "draw_calls")), "", get(gl, "draw_calls"), 50.0, "<= 50");
    atMost("Start to first frame, headless", Fmt("%.1f ms", Median(markHeadless)),
           Fmt("whole run %.0f ms", Median(startHeadless)), Median(markHeadless), 30.0, "<= 30 ms");
    atMost("Start to first frame, GL (llvmpipe)", Fmt("%.1f ms", Median(markGl)),
           Fmt("whole run %.0f ms", Median(startGl)), Median(markGl), 100.0, "<= 100 ms");
    goals.back().why = "the same start headless takes " + Fmt("%.1f ms", Median(markHeadless)) +
                       "; the rest is the GL context and llvmpipe compiling the shaders with LLVM on first use";
    atMost("Peak RSS headless", Fmt("%.1f MiB", whole.maxRssKiB / 1024.0), "", whole.maxRssKiB / 1024.0, 12.0,
           "<= 12 MiB");
    goals.back().why = "the program printing only its usage peaks at " + Fmt("%.1f MiB", bare.maxRssKiB / 1024.0) +
                       " (shared libraries, start-up); the game's own heap peaks at " +
                       Fmt("%.1f MB", get(headless, "heap_peak_bytes") / 1e6);
    // Decimal megabytes, unlike the resident-memory rows, which use MiB. If either value is
    // missing the sum is NaN and the goal counts as missed.
    const double ownMB = (get(gl, "heap_peak_bytes") + get(gl, "gpu_bytes")) / 1e6;
    // The heap is counted through operator new: with GL it includes the driver's shader compiler
    // (LLVM, in C++); the headless run's heap is the game's alone.
    atMost("Own memory with GL: heap peak + own GPU buffers", Fmt("%.1f MB", ownMB),
           Fmt("heap %.1f MB", get(gl, "heap_peak_bytes") / 1e6) + Fmt(" + GPU %.1f MB", get(gl, "gpu_bytes") / 1e6) +
               Fmt("; game heap headless %.1f MB", get(headless, "heap_peak_bytes") / 1e6),
           ownMB, 20.0, "<= 20 MB");
    goals.back().why = std::string(
                           "the heap is counted through operator new, so with GL it holds the driver's C++ "
                           "shader compiler; the same game headless has a heap peak of ") +
                       Fmt("%.1f MB", get(headless, "heap_peak_bytes") / 1e6);
    // The limit sits half a frame below 60 to allow for timing jitter: 59.6 gives a ratio of 0.998
    // and is met.
    atLeast("Paced window 540x960: frames/s", Fmt("%.1f fps", get(gl, "shown_fps")), "", get(gl, "shown_fps"), 59.5,
            "60 fps held");
    // Milliseconds of CPU per second divided by 10 is a percentage: 200 ms/s is 20 %, and a share
    // of 0.20 against 0.25 gives 0.80.
    atMost("  frame thread share of a core", Fmt("%.1f %%", get(gl, "shown_thread_cpu_ms_per_s") / 10.0), "",
           get(gl, "shown_thread_cpu_ms_per_s") / 1000.0, 0.25, "< 25 %");
    // The compared value is itself a ratio of two wall times, so the limit of 2 means twice the
    // run without the picture.
    atMost("--screenshot of 20 s at 1536x2048", Fmt("%.2f s", shot.wallMs / 1000.0),
           Fmt("without it %.2f s", noShot.wallMs / 1000.0), shot.wallMs / noShot.wallMs, 2.0, "<= 2x without");
    goals.back().why = "the picture adds " + Fmt("%.2f s", (shot.wallMs - noShot.wallMs) / 1000.0) +
                       ": a GL context, the shaders compiled and one 1536x2048 frame drawn once, a fixed cost beside "
                       "a run that now takes " +
                       Fmt("%.2f s", noShot.wallMs / 1000.0);
    {
        // Starts from the lengths of the column titles, so a column of short values still fits its
        // heading.
        std::size_t g[4] = {4, 8, 5, 4};  // the last column goes unpadded
        for (const Goal& r : goals) {
            g[0] = std::max(g[0], r.figure.size());
            g[1] = std::max(g[1], r.measured.size());
            g[2] = std::max(g[2], r.floor.size());
            g[3] = std::max(g[3], r.goal.size());
        }
        // The widths are passed at run time through the asterisks; a minus sign aligns to the
        // left, so the measured column alone is set to the right.
        auto gline = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                         const std::string& e) {
            std::printf("%-*s  %*s  %-*s  %-*s  %s\n", static_cast<int>(g[0]), a.c_str(), static_cast<int>(g[1]),
                        b.c_str(), static_cast<int>(g[2]), c.c_str(), static_cast<int>(g[3]), d.c_str(), e.c_str());
        };
        gline("Goal", "Measured", "Floor", "Goal", "Ratio");
        gline(std::string(g[0], '-'), std::string(g[1], '-'), std::string(g[2], '-'), std::string(g[3], '-'),
              "------------");
        for (const Goal& r : goals)
            gline(r.figure, r.measured, r.floor, r.goal, Fmt("%.2f ", r.ratio) + (r.ratio <= 1.0 ? "met" : "MISSED"));
        std::printf("\n");
        bool header = false;
        for (const Goal& r : goals) {
            // Explanations are printed for missed goals that have one. The heading waits for the
            // first of these, so it doesn't appear when there is nothing to explain.
            if (r.ratio <= 1.0 || r.why.empty()) continue;
            if (!header) std::printf("Where the missed figures go:\n");
            header = true;
            std::printf("- %s: %s.\n", r.figure.c_str(), r.why.c_str());
        }
        if (header) std::printf("\n");
    }

    // The same widening as in the goal table, starting from the lengths of "Figure", "Measured",
    // "Reference" and "Ratio".
    std::size_t w[4] = {6, 8, 9, 5};
    for (const Row& r : rows) {
        w[0] = std::max(w[0], r.figure.size());
        w[1] = std::max(w[1], r.measured.size());
        w[2] = std::max(w[2], r.reference.size());
        w[3] = std::max(w[3], r.ratio.size());
    }
    auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        std::printf("%-*s  %*s  %-*s  %*s\n", static_cast<int>(w[0]), a.c_str(), static_cast<int>(w[1]), b.c_str(),
                    static_cast<int>(w[2]), c.c_str(), static_cast<int>(w[3]), d.c_str());
    };
    line("Figure", "Measured", "Reference", "Ratio");
    line(std::string(w[0], '-'), std::string(w[1], '-'), std::string(w[2], '-'), std::string(w[3], '-'));
    for (const Row& r : rows) line(r.figure, r.measured, r.reference, r.ratio);

    // Takes away the data directories, the stripped copy and the screenshot together, since all of
    // them were made under root.
    std::filesystem::remove_all(root);
    if (failed) std::fprintf(stderr, "gamebench: some measurements failed (see above)\n");
    // Only a failed measurement changes the exit code; a missed goal is printed in the table and
    // still returns 0.
    return failed ? 1 : 0;
}
