// RandomSource: PCG32 (permuted congruential generator, XSH RR output) and the mappings from its 32-bit
// draws onto floats, integer ranges, discs, spheres and rotations. Next, Value and both Range forms are
// the same to the bit everywhere; the shapes go through sin, cos and cbrt, whose last bit may differ
// between math libraries.
#include "engine/RandomSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Services.h"

namespace engine {
namespace {

constexpr std::uint64_t Multiplier = 6364136223846793005ull;
constexpr std::uint64_t Stream = 0xDA3E39CB94B95BDBull;  // fixed stream; the seed picks the position
constexpr float TwoPi = 6.28318530717958647692f;
constexpr float Max24 = 16777215.0f;  // 2^24 - 1

}  // namespace

RandomSource& RandomSource::Shared() { return ProcessServices::Get().State<RandomSource>(); }

void RandomSource::Seed(std::uint32_t seed) {
    state_ = 0;
    increment_ = (Stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

void RandomSource::Restore(const Snapshot& snapshot) {
    state_ = snapshot.state;
    increment_ = snapshot.increment | 1u;  // the increment must be odd for the full period
}

std::uint32_t RandomSource::Next() {
    const std::uint64_t old = state_;
    state_ = old * Multiplier + increment_;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

float RandomSource::Value() { return static_cast<float>(Next() >> 8u) / Max24; }

float RandomSource::Range(float min, float max) {
    const float t = Value();
    if (t >= 1.0f) return max;
    // In double: no overflow from max - min, and a compiler that fuses the multiply and add changes
    // the result only far below float precision.
    const double r = min + (static_cast<double>(max) - min) * t;
    return std::clamp(static_cast<float>(r), std::fmin(min, max), std::fmax(min, max));
}

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        Next();
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    const std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span: the draws that would bias
    std::uint32_t r = Next();
    while (r < threshold) r = Next();
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

glm::vec2 RandomSource::InsideUnitCircle() {
    const float angle = Value() * TwoPi;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec2 RandomSource::OnUnitCircle() {
    const float angle = Value() * TwoPi;
    return {std::cos(angle), std::sin(angle)};
}

glm::vec3 RandomSource::OnUnitSphere() {
    // Height uniform in [-1, 1] gives a uniform surface (Archimedes' hat-box theorem).
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * TwoPi;
    const float ring = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

glm::vec3 RandomSource::InsideUnitSphere() {
    const glm::vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

glm::quat RandomSource::Rotation() {
    // Shoemake's method: uniform over the unit 3-sphere of quaternions.
    const float u1 = Value();
    const float a = Value() * TwoPi;
    const float b = Value() * TwoPi;
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return glm::quat(s2 * std::cos(b), s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b));
}

}  // namespace engine
