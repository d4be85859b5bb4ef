// Frame routines: C++20 coroutines started on a component. They run at once up to their first wait,
// inside the call that starts them, then resume when their wait is over: the next frame, seconds of
// scaled or real time, a condition, a polled wait object, or another routine's end.
//
//     Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
//     RoutineHandle h = StartRoutine(Blink());
//
// A wait begun in frame F is first checked in frame F + 1. Stopping a routine destroys its frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include "engine/Portable.h"

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Condition, Routine };

// Fixed-size free lists for coroutine frames, so restarting a routine allocates nothing once warm.
namespace RoutineFrames {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);
}  // namespace RoutineFrames

class Routine {
public:
    struct promise_type {
        // Wait state, read by the scheduler.
        WaitKind waitKind = WaitKind::None;
        double remaining = 0.0;
        std::uint64_t eligibleFrame = 0;
        bool (*ready)(void*) = nullptr;  // for Condition waits: true when the routine may go on
        void* readyContext = nullptr;
        std::uint64_t awaitedId = 0;  // for Routine waits
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { RoutineFrames::Free(p, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine. Empty when the start failed or the routine ended inside the start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}

    bool IsRunning() const;
    std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle& other) const { return id_ == other.id_; }

    // co_await handle: resumes once that routine has ended (at once when it already has).
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

namespace detail {
std::uint64_t CurrentFrameForWaits(const Routine::promise_type& p);
inline void BeginWait(Routine::Handle h, WaitKind kind, double remaining) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.remaining = remaining;
    p.eligibleFrame = CurrentFrameForWaits(p) + 1;
}
}  // namespace detail

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::NextFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Resume once this many seconds of scaled game time have passed (at least one frame later).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::ScaledSeconds, seconds); }
    void await_resume() const noexcept {}
};

// The same in unscaled real time: goes on while the time scale is 0.
struct WaitSecondsRealtime {
    double seconds;
    explicit WaitSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

// Resume on the first later frame on which the predicate holds. The predicate lives in the frame.
template <class F>
struct WaitUntil {
    F predicate;
    explicit WaitUntil(F f) : predicate(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h, WaitKind::Condition, 0.0);
        h.promise().ready = [](void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); };
        h.promise().readyContext = this;
    }
    void await_resume() const noexcept {}
};

// Resume on the first later frame on which the predicate no longer holds.
template <class F>
struct WaitWhile {
    F predicate;
    explicit WaitWhile(F f) : predicate(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h, WaitKind::Condition, 0.0);
        h.promise().ready = [](void* self) { return !static_cast<bool>(static_cast<WaitWhile*>(self)->predicate()); };
        h.promise().readyContext = this;
    }
    void await_resume() const noexcept {}
};

// A wait object polled once per frame: the routine resumes on the first later frame on which
// object.KeepWaiting() returns false. The object is referenced, not copied, so one can be reused.
template <class W>
struct Poll {
    W& object;
    explicit Poll(W& w) : object(w) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h, WaitKind::Condition, 0.0);
        h.promise().ready = [](void* self) { return !static_cast<Poll*>(self)->object.KeepWaiting(); };
        h.promise().readyContext = this;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
