// RoutineScheduler: runs the world's frame routines. Owned by the World; components start and stop
// their routines through it. Entries live in one vector in start order; a pass allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty handle when it ended there.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(std::uint64_t id);
    // Stops the routine only when it runs on that owner (a copied handle cannot stop another's routine).
    void StopOwned(std::uint64_t id, const Component* owner);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(std::uint64_t id) const;

    // One pass: resumes every routine whose wait is over, given this frame's time steps.
    void Pass(std::uint64_t frame, double scaledDelta, double unscaledDelta);

    // The frame now running: waits begun in it are first checked in the next one.
    void SetFrame(std::uint64_t frame) { frame_ = frame; }
    std::uint64_t Frame() const { return frame_; }
    int Count() const;  // live routines

private:
    struct Entry {
        Routine::Handle handle;
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        bool killed = false;  // stopped while running; destroyed once it suspends
    };

    int IndexOf(std::uint64_t id) const;
    void ResumeAt(std::size_t index);
    void Finish(std::size_t index);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> running_;   // stack of routines being resumed (routines start routines)
    std::vector<std::uint64_t> finished_;  // ids finished during a resume, whose waiters go on
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    bool inPass_ = false;
    int dead_ = 0;
};

}  // namespace engine
