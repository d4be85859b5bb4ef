// RandomSource: the engine's seedable random numbers. Shared() is the one engine-wide source that game
// code draws from (shakes, drifts, pauses, pitch variation); separate instances give independent streams.
// Main thread only.
//
// The generator is PCG32 (64-bit state, 32-bit output) with our own range mappings, so a seed gives the
// same sequence on every platform and standard library. Draws consumed per call, in call order:
//   Next, Value, Range(float, float), Range(int, int) ........ one (Range(int) very rarely more, see there)
//   InsideUnitCircle, OnUnitCircle: one for the angle, one for the radius (InsideUnitCircle only)
//   OnUnitSphere: two (height, then angle); InsideUnitSphere: those two, then one for the radius
//   Rotation: three
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RandomSource {
public:
    static constexpr std::uint32_t DefaultSeed = 0x6A09E667u;

    // The engine-wide source. It starts seeded with DefaultSeed, so runs that never seed it (headless
    // tests, the autoplay bot) repeat exactly; the application may seed it at start-up.
    static RandomSource& Shared();

    explicit RandomSource(std::uint32_t seed = DefaultSeed) { Seed(seed); }

    // Restarts the sequence: the same seed always gives the same draws.
    void Seed(std::uint32_t seed);

    // The generator's full position, to continue a sequence later exactly where it was.
    struct Snapshot {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Save() const { return {state_, increment_}; }
    void Restore(const Snapshot& snapshot);

    // 32 uniformly random bits.
    std::uint32_t Next();
    // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    float Value();
    // Uniform float between min and max, both included (also when min > max).
    float Range(float min, float max);
    // Uniform integer in [min, max): max is excluded. min when max <= min (a draw is still consumed).
    // Unbiased: a draw that would favour low results is rejected and redrawn, which happens for fewer
    // than (max - min) / 2^32 of the calls.
    int Range(int min, int max);

    // A point in the disc of radius 1 (length <= 1), uniform over its area.
    glm::vec2 InsideUnitCircle();
    // A point on the circle of radius 1, uniform over its angle.
    glm::vec2 OnUnitCircle();
    // A unit vector, uniform over the sphere's surface.
    glm::vec3 OnUnitSphere();
    // A point in the ball of radius 1 (length <= 1), uniform over its volume.
    glm::vec3 InsideUnitSphere();
    // A rotation uniform over all rotations.
    glm::quat Rotation();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

}  // namespace engine
