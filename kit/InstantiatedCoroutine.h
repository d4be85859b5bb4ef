// InstantiatedCoroutine: a restartable timed run — calls a step function with t going from 0 to 1
// over a duration, in scaled or real time, then an optional completion callback. An owner component
// keeps one per animated property (a fade, a shake) and runs it on its own frame routines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class InstantiatedCoroutine {
public:
    // The wait between real-time steps, polled once per frame; one instance serves a whole run.
    class WaitForSecondsRT {
    public:
        explicit WaitForSecondsRT(float aWaitTime) : m_Time(aWaitTime) {}
        // Takes this frame's unscaled time off the wait; true while some of it is left.
        bool KeepWaiting();
        WaitForSecondsRT& NewTime(float aTime);
        float TimeLeft() const { return m_Time; }

    private:
        float m_Time;
    };

    // A component field holding a helper made on first use. A copied component (a template copy)
    // starts with an empty field: a helper belongs to the one owner it was made for.
    class Field {
    public:
        Field() = default;
        Field(const Field&) {}
        Field& operator=(const Field&) { return *this; }
        explicit operator bool() const { return static_cast<bool>(helper_); }
        InstantiatedCoroutine* operator->() const { return helper_.get(); }
        InstantiatedCoroutine& operator*() const { return *helper_; }
        InstantiatedCoroutine* Get() const { return helper_.get(); }
        // The helper, made for `owner` when the field is still empty.
        InstantiatedCoroutine& GetOrCreate(engine::Component* owner);

    private:
        std::unique_ptr<InstantiatedCoroutine> helper_;
    };

    using StepFunction = std::function<void(float t)>;

    explicit InstantiatedCoroutine(engine::Component* owner);
    ~InstantiatedCoroutine();  // halts a run still going, without its callback
    InstantiatedCoroutine(const InstantiatedCoroutine&) = delete;
    InstantiatedCoroutine& operator=(const InstantiatedCoroutine&) = delete;

    // Stops a run in progress (calling its callback unless ignoreOldCallback), then runs step over
    // `time` seconds of scaled game time. time <= 0 calls step(1) and the callback at once.
    void Start(float time, StepFunction step, engine::Action callback = nullptr, bool ignoreOldCallback = false);
    // The same on unscaled real time: it goes on while the game's time scale is 0.
    void StartRealtime(float time, StepFunction step, engine::Action callback = nullptr,
                       bool ignoreOldCallback = false);
    // Ends the current run early; its callback is called unless ignoreCallback.
    void Stop(bool ignoreCallback = false);
    // Halts the current run's routine but keeps it stored: IsPlaying stays true, and the next Start
    // or Stop treats the run as interrupted.
    void Clear();

    bool IsPlaying() const { return stored_; }
    // Handle of the current run's routine (empty while the run's first part executes inside Start).
    const engine::RoutineHandle& Coroutine() const { return coroutine; }

private:
    // Shared with the runs: a run goes on only while the helper lives and the run is still its own.
    struct Token {
        std::uint64_t serial = 0;
        bool alive = true;
    };

    void StartRun(float time, StepFunction step, engine::Action callback, bool ignoreOldCallback, bool realtime);
    void Halt();
    static engine::Routine Run(InstantiatedCoroutine* self, std::shared_ptr<Token> token, std::uint64_t serial,
                               float time, StepFunction step, bool realtime);

    engine::Ref<engine::Component> script;
    engine::RoutineHandle coroutine;
    engine::Action callback;
    bool stored_ = false;  // a run is stored (set before its first part runs)
    std::shared_ptr<Token> token_;
};
