// Angle normalisation.
#include "kit/floatExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(floatExtensionsTest, AngleNormalizeMovesByWholeTurns) {
    struct Case {
        float angle;
        float expected;
    };
    const std::vector<Case> cases = {
        {360.0f, 360.0f}, {-360.0f, -360.0f},
        {725.0f, 5.0f},   {-400.0f, -40.0f},
        {720.0f, 360.0f}, {-720.0f, -360.0f},
        {359.5f, 359.5f}, {0.0f, 0.0f},
        {-90.0f, -90.0f}, {360.25f, 0.25f},
        {1080.5f, 0.5f},  {-1000.0f, -280.0f},
        {1e9f, 280.0f},   {1e30f, std::fmod(1e30f, 360.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(floatExtensions::AngleNormalize(c.angle), c.expected);
    }
    EXPECT_TRUE(std::isnan(floatExtensions::AngleNormalize(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(floatExtensions::AngleNormalize(std::nanf(""))));
}

}  // namespace
