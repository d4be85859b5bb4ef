// Random: seeding, state replay and the ranged draws.
#include "kit/Random.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Scalar.h"

namespace {

// The 64-bit count is cut to its low 32 bits through unsigned, so the result repeats about every
// 49.7 days and can be negative. Restart takes a seed of either sign.
std::int32_t TickCount() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

std::int32_t CheckedState(std::int32_t state) {
    if (state < 0) throw std::invalid_argument("Random: the state " + std::to_string(state) + " is negative");
    return state;
}

}  // namespace

Random::Random() : Random(TickCount()) {}
Random::Random(std::int32_t seed_) : seed(seed_) { Restart(0); }
Random::Random(std::string_view seed_) : Random(HashSeed(seed_)) {}
// The state is checked before Restart runs, because a negative one turned into the unsigned count
// for discard would ask for an enormous skip.
Random::Random(std::int32_t seed_, std::int32_t state) : seed(seed_) { Restart(CheckedState(state)); }
Random::Random(std::string_view seed_, std::int32_t state) : Random(HashSeed(seed_), state) {}

std::int32_t Random::HashSeed(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Going through unsigned char keeps bytes from 0x80 up positive. Where char is signed they
        // would otherwise sign-extend and change the hash between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

// Re-seeds first and then skips state outputs, so the result depends on seed and state alone and
// not on earlier draws. This relies on Next using one generator output per counted iteration.
void Random::Restart(std::int32_t state) {
    prng.seed(static_cast<std::uint32_t>(seed));
    prng.discard(static_cast<unsigned long long>(state));
    iterations = state;
}

void Random::OnAfterDeserialize() {
    if (iterations < 0) {
        engine::Log::Error("[RANDOM] ERROR: stored state " + std::to_string(iterations) +
                           " is negative, starting the sequence of seed " + std::to_string(seed) + " again.");
        Restart(0);
        return;
    }
    Restart(iterations);
}

std::int32_t Random::Next() { return Next(INT32_MIN, INT32_MAX); }

std::int32_t Random::Next(std::int32_t maxValue) { return Next(0, maxValue); }

std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue)
        throw std::invalid_argument("Random::Next: minValue " + std::to_string(minValue) +
                                    " is greater than maxValue " + std::to_string(maxValue));
    // Multiply-shift maps the 2^32 outputs onto the range; no value is favoured by more than
    // range / 2^32, and exactly one output is used.
    const std::uint64_t range = static_cast<std::uint64_t>(std::int64_t{maxValue} - minValue);
    // For Next(10, 20) the range is 10; an output of 2^31 gives (2^31 * 10) >> 32 = 5, so the
    // result is 15. An empty range gives offset 0 but still uses up an output.
    const std::uint64_t offset = (static_cast<std::uint64_t>(prng()) * range) >> 32;
    iterations = static_cast<std::int32_t>(static_cast<std::uint32_t>(iterations) + 1u);
    return static_cast<std::int32_t>(std::int64_t{minValue} + static_cast<std::int64_t>(offset));
}

float Random::NextF(float maxValue) { return NextF(0.0f, maxValue); }

float Random::NextF(float minValue, float maxValue) {
    // Next returns at most 2^31 - 2, which rounds to 2^31 as a float, so t can reach exactly 1 and
    // maxValue can come out.
    const float t = engine::Scalar::Clamp01(static_cast<float>(Next(0, INT32_MAX)) * 0x1p-31f);
    const float value = engine::Scalar::Lerp(minValue, maxValue, t);
    // Rounding in the lerp must not carry the result past either bound.
    const float lo = minValue < maxValue ? minValue : maxValue;
    const float hi = minValue < maxValue ? maxValue : minValue;
    return value < lo ? lo : (value > hi ? hi : value);
}
