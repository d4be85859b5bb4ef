// FrameClock: frame time arithmetic and the class-level accessors.
#include "engine/FrameClock.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

// Turns one measured frame length into the clock's deltas and running totals; the Time functions
// read them from the current world's clock. A 2 s hitch at scale 0.5 with the default limit gives
// an unscaled delta of 1/3 s and a delta of 1/6 s.
void FrameClock::Advance(double realSeconds) {
    double step = fixedStep_ > 0.0 ? fixedStep_ : std::clamp(realSeconds, 0.0, maximumDelta_);
    // Keeps a measured first frame from lasting zero seconds.
    if (frameCount_ == 0 && fixedStep_ <= 0.0 && step <= 0.0) step = 1.0 / 60.0;
    // Real time takes the unclamped length, so that hitch adds the full 2 s here.
    realtime_ += fixedStep_ > 0.0 ? fixedStep_ : std::max(realSeconds, 0.0);
    unscaledDelta_ = step;
    delta_ = step * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    smoothDelta_ += (unscaledDelta_ - smoothDelta_) * 0.2;
    frameCount_++;
}

namespace Time {
namespace {
FrameClock& Clock() {
    static FrameClock idle;  // before any world exists everything reads 0
    World* w = World::Current();
    return w ? w->Clock() : idle;
}
}  // namespace
float DeltaTime() { return Clock().DeltaTime(); }
float UnscaledDeltaTime() { return Clock().UnscaledDeltaTime(); }
double TimeSinceStart() { return Clock().Time(); }
double UnscaledTime() { return Clock().UnscaledTime(); }
double RealtimeSinceStartup() { return Clock().RealtimeSinceStartup(); }
float TimeScale() { return Clock().TimeScale(); }
void SetTimeScale(float scale) { Clock().SetTimeScale(scale); }
std::uint64_t FrameCount() { return Clock().FrameCount(); }
float SmoothDeltaTime() { return Clock().SmoothDeltaTime(); }
}  // namespace Time

}  // namespace engine
