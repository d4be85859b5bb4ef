// InstantiatedCoroutine: starting, stopping and the run itself.
#include "kit/InstantiatedCoroutine.h"

#include <utility>

#include "engine/FrameClock.h"
#include "engine/World.h"

bool InstantiatedCoroutine::WaitForSecondsRT::KeepWaiting() {
    m_Time -= engine::Time::UnscaledDeltaTime();
    return m_Time > 0.0f;
}

InstantiatedCoroutine::WaitForSecondsRT& InstantiatedCoroutine::WaitForSecondsRT::NewTime(float aTime) {
    m_Time = aTime;
    return *this;
}

InstantiatedCoroutine& InstantiatedCoroutine::Field::GetOrCreate(engine::Component* owner) {
    if (!helper_) helper_ = std::make_unique<InstantiatedCoroutine>(owner);
    return *helper_;
}

InstantiatedCoroutine::InstantiatedCoroutine(engine::Component* owner)
    : script(owner), token_(std::make_shared<Token>()) {}

InstantiatedCoroutine::~InstantiatedCoroutine() {
    token_->alive = false;
    Halt();
}

void InstantiatedCoroutine::Start(float time, StepFunction step, engine::Action callback, bool ignoreOldCallback) {
    StartRun(time, std::move(step), std::move(callback), ignoreOldCallback, false);
}

void InstantiatedCoroutine::StartRealtime(float time, StepFunction step, engine::Action callback,
                                          bool ignoreOldCallback) {
    StartRun(time, std::move(step), std::move(callback), ignoreOldCallback, true);
}

void InstantiatedCoroutine::StartRun(float time, StepFunction step, engine::Action newCallback, bool ignoreOldCallback,
                                     bool realtime) {
    Stop(ignoreOldCallback);
    // The old callback may itself have started a run; this start supersedes it.
    if (stored_) Stop(true);

    if (time > 0.0f) {
        engine::Component* owner = script.Get();
        callback = std::move(newCallback);
        stored_ = true;
        const std::uint64_t serial = ++token_->serial;
        engine::RoutineHandle handle;
        if (owner) handle = owner->StartRoutine(Run(this, token_, serial, time, std::move(step), realtime));
        if (token_->serial != serial) return;  // the first steps restarted or stopped this helper
        coroutine = handle;
        if (!handle) {
            // The owner is gone or inactive (the engine reported it): nothing runs.
            stored_ = false;
            callback = nullptr;
        }
        return;
    }

    coroutine = {};
    callback = nullptr;
    step(1.0f);
    if (newCallback) newCallback();
}

void InstantiatedCoroutine::Halt() {
    if (engine::Component* owner = script.Get(); owner && coroutine) owner->StopRoutine(coroutine);
}

void InstantiatedCoroutine::Stop(bool ignoreCallback) {
    if (stored_) {
        Halt();
        coroutine = {};
        stored_ = false;
        ++token_->serial;
    }
    // The stored callback is called (or dropped) once: a later Stop or Start does not repeat it.
    engine::Action old = std::move(callback);
    callback = nullptr;
    if (!ignoreCallback && old) old();
}

void InstantiatedCoroutine::Clear() {
    if (!stored_) return;
    Halt();
    ++token_->serial;  // a Clear from inside a step ends the run at once
}

engine::Routine InstantiatedCoroutine::Run(InstantiatedCoroutine* self, std::shared_ptr<Token> token,
                                           std::uint64_t serial, float time, StepFunction step, bool realtime) {
    auto current = [&token, serial] { return token->alive && token->serial == serial; };
    const engine::FrameClock& clock = self->script->GetWorld().Clock();
    WaitForSecondsRT wait(time);

    step(0.0f);
    if (!current()) co_return;
    float t = 0.0f;
    while (t <= 1.0f) {
        const float d = realtime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        t += d / time;
        step(t);
        if (!current()) co_return;
        if (realtime) {
            co_await engine::Poll(wait.NewTime(clock.UnscaledDeltaTime()));
        } else {
            co_await engine::NextFrame();
        }
    }
    step(1.0f);  // IsPlaying is still true here
    if (!current()) co_return;

    self->coroutine = {};
    self->stored_ = false;
    ++token->serial;
    engine::Action done = std::move(self->callback);
    self->callback = nullptr;
    if (done) done();  // IsPlaying is false: the callback may start a new run
}
