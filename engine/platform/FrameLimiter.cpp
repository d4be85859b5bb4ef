// FrameLimiter: deadline scheduling and the sleep.
#include "engine/platform/FrameLimiter.h"

#include <thread>

namespace engine {

FrameLimiter::Clock::duration FrameLimiter::Plan(Clock::time_point now, double fps) {
    if (!(fps > 0.0)) fps = 60.0;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (!started_ || period != period_) {
        // First frame, or a new rate: start the schedule now.
        started_ = true;
        period_ = period;
        deadline_ = now;
        return Clock::duration::zero();
    }
    deadline_ += period_;
    if (now > deadline_ + period_) {
        // More than a whole frame late (a hitch, a breakpoint, a hidden window): restart from now
        // rather than run the missed frames back to back.
        deadline_ = now;
        return Clock::duration::zero();
    }
    return deadline_ > now ? deadline_ - now : Clock::duration::zero();
}

void FrameLimiter::Wait(double fps) {
    const Clock::time_point now = Clock::now();
    const Clock::duration sleep = Plan(now, fps);
    if (sleep > Clock::duration::zero()) std::this_thread::sleep_until(now + sleep);
}

double FrameLimiter::Lap() {
    const Clock::time_point now = Clock::now();
    const double seconds = hasLapped_ ? std::chrono::duration<double>(now - lastLap_).count() : 0.0;
    lastLap_ = now;
    hasLapped_ = true;
    return seconds;
}

}  // namespace engine
