// FrameLimiter: keeps the frame loop at the target frame rate by sleeping until each frame's
// deadline — never spinning. Deadlines advance by whole periods, so sleep overshoot is paid back the
// next frame; after a hitch the schedule restarts instead of rushing frames to catch up.
// Owned by the platform layer.
#pragma once

#include <chrono>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until the next frame is due at `fps` frames per second (60 when fps <= 0).
    void Wait(double fps);
    // The seconds since the previous call (0 on the first): the length of the frame that ended.
    double Lap();

    // The scheduling alone, for a frame that starts at `now`: how long to sleep before it. Advances
    // the deadline. Wait() is this plus the sleep.
    Clock::duration Plan(Clock::time_point now, double fps);

    void Reset() { started_ = false; }

private:
    bool started_ = false;
    Clock::time_point deadline_{};
    Clock::duration period_{};
    Clock::time_point lastLap_{};
    bool hasLapped_ = false;
};

}  // namespace engine
