// The stored form of curve keys.
#include "kit/CurveId.h"

#include <gtest/gtest.h>

namespace {

// Turns a curve key into its stored form and back, using six different numbers so that two swapped
// fields would show up in the comparisons.
TEST(CurveIdTest, AKeyKeepsAllSixValuesThroughItsStoredForm) {
    const engine::Curve::Key key(0.25f, 2.0f, -1.5f, 3.0f, 0.1f, 0.9f);
    const CurveId::KeyFrameSerializable stored(key);
    EXPECT_EQ(stored.time, 0.25f);
    EXPECT_EQ(stored.value, 2.0f);
    EXPECT_EQ(stored.inTangent, -1.5f);
    EXPECT_EQ(stored.outTangent, 3.0f);
    EXPECT_EQ(stored.inWeight, 0.1f);
    EXPECT_EQ(stored.outWeight, 0.9f);
    EXPECT_EQ(stored.ToKeyFrame(), key);
}

}  // namespace
