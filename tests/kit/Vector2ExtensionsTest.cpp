// Conversions, turning and clamping of 2-vectors.
#include "kit/Vector2Extensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Pins down the vector conversions, rotation and clamping with hand-worked values. Conversions and
// clamps are compared exactly, because their results are plain copies or bounds; only the rotation
// needs a tolerance. Cases that run from a table print their input through SCOPED_TRACE, so a
// failure names the row.
TEST(Vector2ExtensionsTest, Conversions) {
    EXPECT_EQ(Vector2Extensions::ToVector2(glm::vec3(1, 2, 3)), glm::vec2(1, 2));
    EXPECT_EQ(Vector2Extensions::ToVector3(glm::vec2(1, 2)), glm::vec3(1, 2, 0));
    EXPECT_EQ(Vector2Extensions::ToVector3(glm::vec2(1, 2), -4.0f), glm::vec3(1, 2, -4));
    EXPECT_EQ(Vector2Extensions::ToVector2(Int2(-3, 7)), glm::vec2(-3, 7));
}

TEST(Vector2ExtensionsTest, ToInt2TruncatesTowardsZero) {
    struct Case {
        glm::vec2 v;
        Int2 cell;
    };
    // The fraction is dropped, not floored: -1.7 becomes -1. Values outside the int range stop at
    // its ends and NaN becomes 0, inputs for which a bare float-to-int cast is undefined in C++.
    const std::vector<Case> cases = {
        {{-1.7f, 2.9f}, {-1, 2}},
        {{0.99f, -0.99f}, {0, 0}},
        {{3e9f, -3e9f}, {INT_MAX, INT_MIN}},
        {{std::nanf(""), 5.0f}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y);
        EXPECT_EQ(Vector2Extensions::ToInt2(c.v), c.cell);
    }
}

TEST(Vector2ExtensionsTest, RotateTurnsCounterClockwise) {
    struct Case {
        glm::vec2 v;
        float degrees;
        glm::vec2 expected;
    };
    const std::vector<Case> cases = {
        {{1, 0}, 90.0f, {0, 1}},  {{1, 0}, -90.0f, {0, -1}}, {{1, 0}, 180.0f, {-1, 0}},
        {{0, 2}, 90.0f, {-2, 0}}, {{3, 4}, 0.0f, {3, 4}},    {{1, 0}, 45.0f, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const glm::vec2 r = Vector2Extensions::Rotate(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
    }
}

TEST(Vector2ExtensionsTest, ClampEachComponent) {
    EXPECT_EQ(Vector2Extensions::Clamp(glm::vec2(-5, 0.5f), 0.0f, 1.0f), glm::vec2(0, 0.5f));
    EXPECT_EQ(Vector2Extensions::Clamp(glm::vec2(5, -0.5f), -1.0f, 1.0f), glm::vec2(1, -0.5f));
}

}  // namespace
