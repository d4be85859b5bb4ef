// Edits of 3-vectors, including the random offset drawn from the engine's shared source.
#include "kit/Vector3Extensions.h"

#include <gtest/gtest.h>

#include "engine/RandomSource.h"

namespace {

// Checks component edits with exact values, then the random offset against a second generator
// given the same seed. The offset draws from process-wide state, so that test saves the shared
// source first and restores it last, leaving the sequence other code sees unchanged.
TEST(Vector3ExtensionsTest, ComponentEdits) {
    const glm::vec3 v(1, 2, 3);
    EXPECT_EQ(Vector3Extensions::ReplaceY(v, -7), glm::vec3(1, -7, 3));
    EXPECT_EQ(Vector3Extensions::Multiply(v, glm::vec3(2, 0, -1)), glm::vec3(2, 0, -3));
    EXPECT_EQ(Vector3Extensions::Multiply(v, 2, 0, -1), glm::vec3(2, 0, -3));
    EXPECT_EQ(Vector3Extensions::ToVector4(v, 9), glm::vec4(1, 2, 3, 9));
}

TEST(Vector3ExtensionsTest, RandomOffsetDrawsXThenYThenZFromTheSharedSource) {
    engine::RandomSource& shared = engine::RandomSource::Shared();
    const engine::RandomSource::Snapshot before = shared.Save();
    shared.Seed(77);
    engine::RandomSource reference(77);

    const glm::vec3 v(10, 20, 30);
    const glm::vec3 offset = Vector3Extensions::RandomOffset(v, 1.0f, 2.0f, 3.0f);
    // Drawn into named locals because C++ leaves the order of evaluating function arguments open,
    // while the order x, y, z is what is tested.
    const float x = reference.Range(-1.0f, 1.0f);
    const float y = reference.Range(-2.0f, 2.0f);
    const float z = reference.Range(-3.0f, 3.0f);
    EXPECT_EQ(offset, v + glm::vec3(x, y, z));

    // Both generators carry on from the first call, so this matches only if that call took exactly
    // three draws.
    const glm::vec3 even = Vector3Extensions::RandomOffset(v, 0.5f);
    const float ex = reference.Range(-0.5f, 0.5f);
    const float ey = reference.Range(-0.5f, 0.5f);
    const float ez = reference.Range(-0.5f, 0.5f);
    EXPECT_EQ(even, v + glm::vec3(ex, ey, ez));
    EXPECT_EQ(Vector3Extensions::RandomOffset(v, 0.0f), v);
    shared.Restore(before);
}

}  // namespace
