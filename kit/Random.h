// Random: a storable seeded random source for reproducible sequences. It keeps its seed and how many
// numbers it has drawn; a record made from a seed and a state, or loaded from storage, resumes its
// sequence exactly where that state left it. The same seed gives the same numbers on every platform.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

class Random {
public:
    // Seeded with the system's tick count (milliseconds since the system started).
    Random();
    explicit Random(std::int32_t seed);
    // Seeded with HashSeed(seed).
    explicit Random(std::string_view seed);
    explicit Random(const char* seed) : Random(std::string_view(seed ? seed : "")) {}
    // Continues the sequence of seed after state draws. Throws std::invalid_argument for a negative state.
    Random(std::int32_t seed, std::int32_t state);
    Random(std::string_view seed, std::int32_t state);
    Random(const char* seed, std::int32_t state) : Random(std::string_view(seed ? seed : ""), state) {}

    // Any 32-bit integer except the largest.
    std::int32_t Next();
    // Next(0, maxValue).
    std::int32_t Next(std::int32_t maxValue);
    // One draw in [minValue, maxValue); minValue when they are equal. Every draw of this record, integer or
    // float, comes through here and counts one iteration. Throws std::invalid_argument when minValue > maxValue.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    // NextF(0, maxValue).
    float NextF(float maxValue);
    // Between minValue and maxValue, both included: lerp(minValue, maxValue, t), t = Next(0, 2^31 - 1) * 2^-31.
    float NextF(float minValue, float maxValue);

    // How many numbers have been drawn.
    std::int32_t State() const { return iterations; }
    std::int32_t Seed() const { return seed; }

    // The fixed 32-bit hash of a text seed (FNV-1a over its bytes), the same on every run and platform.
    static std::int32_t HashSeed(std::string_view text);

    // Storage callbacks: nothing to prepare before storing; after loading, the generator is re-seeded
    // and advanced to the stored state. A negative stored state logs an error and starts from the seed.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

    // Persistent fields, written by storage; code changes them only through the operations above.
    std::int32_t seed = 0;
    std::int32_t iterations = 0;

private:
    void Restart(std::int32_t state);

    // One 32-bit output per draw, so a state is a count of outputs to skip.
    std::mt19937 prng;
};
