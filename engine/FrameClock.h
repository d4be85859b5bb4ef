// FrameClock: the only place where frame time is computed — scaled and unscaled frame time, game time,
// time scale and frame count. Headless runs use a fixed step so every run is reproducible.
#pragma once

#include <cstdint>

namespace engine {

class FrameClock {
public:
    // A fixed step in seconds makes every frame last exactly that long; 0 means measured real time.
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }
    double FixedStep() const { return fixedStep_; }

    // Starts a new frame that lasted realSeconds (ignored with a fixed step).
    void Advance(double realSeconds);

    float DeltaTime() const { return static_cast<float>(delta_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double DeltaTimeExact() const { return delta_; }
    double UnscaledDeltaTimeExact() const { return unscaledDelta_; }
    double Time() const { return time_; }                  // scaled game time since start
    double UnscaledTime() const { return unscaledTime_; }  // real (or fixed-step) time since start
    double RealtimeSinceStartup() const { return realtime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::uint64_t FrameCount() const { return frameCount_; }
    float SmoothDeltaTime() const { return static_cast<float>(smoothDelta_); }

private:
    double fixedStep_ = 0.0;
    // Longest frame the game sees: a hitch must not make things jump (seconds).
    static constexpr double maximumDelta_ = 1.0 / 3.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double smoothDelta_ = 1.0 / 60.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
};

// Class-level access to the running world's clock, as game code reads it.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
double TimeSinceStart();
double UnscaledTime();
double RealtimeSinceStartup();
float TimeScale();
void SetTimeScale(float scale);
std::uint64_t FrameCount();
float SmoothDeltaTime();
}  // namespace Time

}  // namespace engine
